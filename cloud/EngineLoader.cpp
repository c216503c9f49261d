#include "cloud/EngineLoader.h"

#include "cloud/EngineAbi.h"
#include "common/Globals.h"
#include "common/StringUtil.h"
#include "platform/Paths.h"

namespace cloud {

namespace {

// A character that no plug-in name needs: folder separators, controls, and what shells and
// the ini files treat specially.
bool IsPlainNameChar(wchar_t c) {
  return c >= 0x20 && c != 0x7F && c != L'/' && c != L'\\' && c != L':' && c != L'*' &&
         c != L'?' && c != L'"' && c != L'<' && c != L'>' && c != L'|';
}

}  // namespace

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
  return platform::JoinPath(common::ProgramFolder, name);
}

std::optional<std::string> PluginVersion(std::wstring_view fileName) {
  EnginePlugin plugin;
  if (!plugin.Load(fileName)) return std::nullopt;
  auto proc = plugin.Bind<EngineVersionProc>("Translate_GetVersion");
  if (!proc) return std::nullopt;
  char buffer[ENGINE_ANSWER_SIZE_VERSION] = {};
  if (proc(buffer) != ENGINE_CODE_SUCCESS) return std::nullopt;
  buffer[sizeof buffer - 1] = '\0';
  return std::string(buffer);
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
