#include "cloud/EngineLoader.h"

#include <elf.h>

#include <cstring>

#include "common/Globals.h"
#include "common/StringUtil.h"
#include "platform/Paths.h"
#include "services/EngineAbi.h"

namespace cloud {

namespace {

// A character that no plug-in name needs: folder separators, controls, and what shells and
// the ini files treat specially.
bool IsPlainNameChar(wchar_t c) {
  return c >= 0x20 && c != 0x7F && c != L'/' && c != L'\\' && c != L':' && c != L'*' &&
         c != L'?' && c != L'"' && c != L'<' && c != L'>' && c != L'|';
}

// offset + count * size lies inside a file of length bytes, without overflow.
bool InsideFile(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t length) {
  if (offset > length) return false;
  if (count == 0 || size == 0) return true;
  return count <= (length - offset) / size;
}

#if defined(__x86_64__)
constexpr std::uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kMachine = EM_AARCH64;
#else
#error "no ELF machine number for this processor"
#endif

// What the loaded plug-in's version export reports; nullopt without the export or on failure.
std::optional<std::string> VersionOf(EnginePlugin& plugin) {
  auto proc = plugin.Bind<EngineVersionProc>("Translate_GetVersion");
  if (!proc) return std::nullopt;
  char buffer[ENGINE_ANSWER_SIZE_VERSION] = {};
  if (proc(buffer) != ENGINE_CODE_SUCCESS) return std::nullopt;
  buffer[sizeof buffer - 1] = '\0';
  return std::string(buffer);
}

}  // namespace

bool IsWholeSharedObject(std::string_view bytes) {
  const std::uint64_t length = bytes.size();
  Elf64_Ehdr header;
  if (length < sizeof header) return false;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_ident[EI_VERSION] != EV_CURRENT ||
      header.e_type != ET_DYN || header.e_machine != kMachine || header.e_version != EV_CURRENT ||
      header.e_ehsize != sizeof header)
    return false;
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
      header.e_phnum == PN_XNUM || !InsideFile(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr), length))
    return false;
  bool loads = false, dynamic = false;
  for (std::uint16_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (!InsideFile(segment.p_offset, 1, segment.p_filesz, length)) return false;
    if (segment.p_type == PT_LOAD) {
      if (segment.p_filesz > segment.p_memsz) return false;
      loads = true;
    }
    if (segment.p_type == PT_DYNAMIC) dynamic = true;
  }
  if (!loads || !dynamic) return false;
  // A library without section headers is allowed; with them, they and their data are whole.
  if (header.e_shnum == 0) return header.e_shoff == 0;
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum ||
      !InsideFile(header.e_shoff, header.e_shnum, sizeof(Elf64_Shdr), length))
    return false;
  for (std::uint16_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section;
    std::memcpy(&section, bytes.data() + header.e_shoff + i * sizeof section, sizeof section);
    if (section.sh_type != SHT_NOBITS && !InsideFile(section.sh_offset, 1, section.sh_size, length))
      return false;
  }
  return true;
}

std::optional<std::string> PluginVersionApart(const std::wstring& path, std::uint64_t timeoutMs) {
  return platform::AnswerOfChild(
      [&path]() -> std::optional<std::string> {
        EnginePlugin plugin;
        if (!plugin.LoadPath(path)) return std::nullopt;
        return VersionOf(plugin);
      },
      ENGINE_ANSWER_SIZE_VERSION, timeoutMs);
}

std::optional<std::wstring> PluginPath(std::wstring_view fileName) {
  constexpr std::wstring_view kDll = L".dll";
  constexpr std::wstring_view kSo = L".so";
  if (fileName.find(L"..") != std::wstring_view::npos || fileName.starts_with(L'.')) return std::nullopt;
  for (wchar_t c : fileName)
    if (!IsPlainNameChar(c)) return std::nullopt;
  std::wstring name(fileName);
  if (name.size() > kDll.size() &&
      common::ToLowerText(std::wstring_view(name).substr(name.size() - kDll.size())) == kDll)
    name.replace(name.size() - kDll.size(), kDll.size(), kSo);
  // Only a library: the server names the file a download is written to, and nothing else of
  // the program folder (config.ini, data.tc, the log, the program) ends in ".so".
  if (name.size() <= kSo.size() || !name.ends_with(kSo)) return std::nullopt;
  return platform::JoinPath(common::ProgramFolder(), name);
}

std::optional<std::string> PluginVersion(std::wstring_view fileName) {
  EnginePlugin plugin;
  if (!plugin.Load(fileName)) return std::nullopt;
  return VersionOf(plugin);
}

bool EnginePlugin::Load(std::wstring_view fileName) {
  const std::optional<std::wstring> path = PluginPath(fileName);
  if (!path) {
    library_.Close();
    return false;
  }
  return library_.Open(*path);
}

}  // namespace cloud
