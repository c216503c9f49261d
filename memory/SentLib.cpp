// The life cycle of a sentence library and the reading and writing of its files.
#include "memory/SentLib.h"

#include <optional>

#include "common/Convert.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "dict/DictFiles.h"
#include "memory/BlockFile.h"
#include "memory/MemoryHost.h"
#include "memory/MemoryState.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"

namespace memory {
namespace {

namespace keys = common::settings::keys;

constexpr std::wstring_view kPecOpenFailed = L"未能打开指定的知识库文件！";
constexpr std::wstring_view kBlockIndexOpenFailed = L"未能打开指定的句库文件！";
constexpr std::wstring_view kFileMissing = L"文件不存在！";
constexpr std::wstring_view kSaveFilesMissing =
    L"指定的pec/pws文件不存在，请检查是否为只读介质或磁盘已满。";
constexpr std::wstring_view kTecSaveFailed = L"指定的.tec文件不存在!";
constexpr std::wstring_view kTwsSaveFailed = L"指定的.tws文件不存在!";
constexpr std::wstring_view kSatTecSaveFailed = L"指定的_sat.tec文件不存在!";
constexpr std::wstring_view kTecOpenFailed = L"指定的.tec文件不存在！";
constexpr std::wstring_view kTwsOpenFailed = L"指定的.tws文件不存在！";

std::size_t FileNameStart(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring_view::npos ? 0 : slash + 1;
}

// The path with its file name's extension replaced (or added): markers of the file name are
// never looked for in the folders above it.
std::wstring SiblingPath(std::wstring_view path, std::wstring_view extension) {
  const std::size_t nameStart = FileNameStart(path);
  const std::size_t dot = path.rfind(L'.');
  const std::size_t end = dot != std::wstring_view::npos && dot > nameStart ? dot : path.size();
  return std::wstring(path.substr(0, end)) + std::wstring(extension);
}

// <folder>/<name> of a project file: the path less its file name's extension, and without
// any "_Bil" of the file name when asked.
std::wstring ProjectBase(std::wstring_view path, bool dropBil) {
  std::wstring base = SiblingPath(path, L"");
  if (dropBil) {
    const std::size_t nameStart = FileNameStart(base);
    std::wstring name = base.substr(nameStart);
    for (std::size_t at; (at = name.find(L"_Bil")) != std::wstring::npos;) name.erase(at, 4);
    base = base.substr(0, nameStart) + name;
  }
  return base;
}

// An existing file under this name, also one that differs only in letter case.
std::wstring ExistingOr(const std::wstring& path) {
  return platform::FindExistingFile(path).value_or(path);
}

std::optional<std::wstring> ExistingWritable(const std::wstring& path) {
  auto found = platform::FindExistingFile(path);
  if (!found || !platform::IsWritable(*found)) return std::nullopt;
  return found;
}

void SetIndexLine(WordIndex& index, std::wstring_view line) {
  const std::size_t caret = line.find(L'^');
  const std::wstring_view key = line.substr(0, caret);
  std::wstring_view value = caret == std::wstring_view::npos ? L"" : line.substr(caret);
  while (!value.empty() && value.front() == L'^') value.remove_prefix(1);
  index.Set(key, std::wstring(value));
}

// Block-layout word index lines into index; false when the file cannot be read.
bool ReadBlockIndex(const std::wstring& path, WordIndex& index) {
  std::string bytes;
  if (!platform::ReadFileBytes(ExistingOr(path), bytes)) return false;
  ReadBlockLines(bytes, kIndexBlockSize,
                 [&](std::string_view line) { SetIndexLine(index, platform::Utf8ToWide(line)); });
  return true;
}

// No line break and no 0 character: the text stays one line of its file (keys that do not are
// left out; AddCodeToKey never makes them).
bool FitsOnLine(const std::wstring& text) {
  return text.find_first_of(std::wstring_view(L"\r\n\0", 3)) == std::wstring::npos;
}

std::string Utf16Lines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines)
    text.append(FitsOnLine(line) ? line : SentLib::OneLine(line)).push_back(L'\n');
  return "\xFF\xFE" + platform::WideToUtf16LE(text);
}

std::string Utf16Index(const WordIndex& index) {
  std::wstring text;
  index.ForEach([&](const std::wstring& key, const std::wstring& list) {
    if (FitsOnLine(key)) text.append(key).append(L"^").append(list).push_back(L'\n');
  });
  return "\xFF\xFE" + platform::WideToUtf16LE(text);
}

std::string BlockIndex(const WordIndex& index) {
  BlockWriter writer(kIndexBlockSize);
  index.ForEach([&](const std::wstring& key, const std::wstring& list) {
    if (FitsOnLine(key)) writer.AddLine(platform::WideToUtf8(key + L'^' + list));
  });
  return writer.Finish();
}

bool HasByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xEF\xBB\xBF");
}

}  // namespace

SentLib::SentLib() {
  common::MatchRateText = common::settings::ReadText(keys::MatchRate);
  common::MatchThreshold = static_cast<float>(common::StringToInt(common::MatchRateText)) / 100;
  if (common::RibbonStyle != L"0") GetMemoryHost().ShowMatchRate(common::MatchRateText);
}

SentLib::~SentLib() { CloseLibrary(); }

bool SentLib::OpenLibrary(std::wstring_view indexPath) {
  LibraryPath = indexPath;
  WordIndexPath = SiblingPath(indexPath, L".pws");
  LibraryIndex = std::make_unique<WordIndex>();
  if (!LoadLibraryFiles(indexPath)) return false;
  ProjectPairs.clear();
  ProjectIndex = std::make_unique<WordIndex>();
  return true;
}

bool SentLib::LoadLibraryFiles(std::wstring_view indexPath) {
  loaded_ = false;
  Records.clear();  // positions must match the index read with them
  const std::wstring pecPath = SiblingPath(indexPath, L".pec");
  std::string bytes;
  if (!platform::ReadFileBytes(ExistingOr(pecPath), bytes)) {
    platform::ShowMessage(kPecOpenFailed);
    return false;
  }
  ReadBlockLines(bytes, kRecordBlockSize,
                 [&](std::string_view line) { Records.push_back(platform::Utf8ToWide(line)); });
  std::wstring flag;
  if (pecPath.find(L"英中") != std::wstring::npos)
    flag = common::settings::ReadText(keys::Pws12);
  else if (pecPath.find(L"中英") != std::wstring::npos)
    flag = common::settings::ReadText(keys::Pws21);
  if (!LoadWordIndex(flag)) return false;
  loaded_ = true;
  return true;
}

bool SentLib::LoadWordIndex(const std::wstring& flag) {
  if (!LibraryIndex) LibraryIndex = std::make_unique<WordIndex>();
  const std::wstring path = ExistingOr(WordIndexPath);
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) {
    platform::ShowMessage(flag == L"P" ? kBlockIndexOpenFailed : kFileMissing);
    return false;
  }
  // The file's own mark decides; the installation's flag only speaks for files without one.
  if (!HasByteOrderMark(bytes) && flag == L"P") {
    ReadBlockLines(bytes, kIndexBlockSize, [&](std::string_view line) {
      SetIndexLine(*LibraryIndex, platform::Utf8ToWide(line));
    });
    return true;
  }
  bytes.clear();
  const bool read = dict::ReadTextLines(path, [&](const std::wstring& line) {
    const std::size_t caret = line.find(L'^');
    if (line.empty() || caret == 0 || caret == std::wstring::npos ||
        line.find_first_not_of(L'^', caret) == std::wstring::npos)
      return;
    SetIndexLine(*LibraryIndex, line);
  });
  if (!read) platform::ShowMessage(kFileMissing);
  return read;
}

void SentLib::CloseLibrary() {
  SaveLibrary();
  Records.clear();
  LibraryIndex.reset();
  if (!ProjectLibraryPath.empty()) SaveProjectLibrary(ProjectLibraryPath);
  ProjectPairs.clear();
  ProjectIndex.reset();
  LibraryPath.clear();
  WordIndexPath.clear();
  loaded_ = false;
}

bool SentLib::SaveLibrary() {
  if (LibraryPath.empty() || WordIndexPath.empty()) return false;
  const auto pecPath = ExistingWritable(SiblingPath(LibraryPath, L".pec"));
  const auto pwsPath = ExistingWritable(WordIndexPath);
  // Files that could not be read when the library was opened are not overwritten with the
  // little that is in memory.
  if (!pecPath || !pwsPath || !loaded_) {
    platform::ShowMessage(kSaveFilesMissing);
    return false;
  }
  BlockWriter records(kRecordBlockSize);
  for (const std::wstring& record : Records)
    records.AddLine(platform::WideToUtf8(FitsOnLine(record) ? record : OneLine(record)));
  if (!platform::WriteFileAtomic(*pecPath, records.Finish())) {
    platform::ShowMessage(kSaveFilesMissing);
    return false;
  }
  if (!LibraryIndex || !platform::WriteFileAtomic(*pwsPath, Utf16Index(*LibraryIndex))) {
    platform::ShowMessage(kFileMissing);
    return false;
  }
  if (common::DirectionCode == L"12")
    common::settings::WriteText(keys::Pws12, L"L");
  else if (common::DirectionCode == L"21")
    common::settings::WriteText(keys::Pws21, L"L");
  return true;
}

bool SentLib::SaveAfterConfirm() { return GetPairCount() <= kConfirmSaveLimit && SaveLibrary(); }

bool SentLib::WritePairFiles(const std::wstring& tecPath, const std::wstring& twsPath,
                             const std::vector<std::wstring>& pairs, const WordIndex& index,
                             std::wstring_view tecMessage, std::wstring_view twsMessage) {
  if (!platform::WriteFileAtomic(ExistingOr(tecPath), Utf16Lines(pairs))) {
    platform::ShowMessage(tecMessage);
    return false;
  }
  if (!platform::WriteFileAtomic(ExistingOr(twsPath), BlockIndex(index))) {
    platform::ShowMessage(twsMessage);
    return false;
  }
  return true;
}

bool SentLib::SaveProjectLibrary(std::wstring_view projectPath) {
  if (!ProjectIndex || projectPath.empty()) return false;
  const std::wstring base = ProjectBase(projectPath, true);
  return WritePairFiles(base + L".tec", base + L".tws", ProjectPairs, *ProjectIndex, kTecSaveFailed,
                        kTwsSaveFailed);
}

bool SentLib::SaveStatisticsLibrary(std::wstring_view projectPath) {
  if (!StatisticsIndex || projectPath.empty()) return false;
  const std::wstring base = ProjectBase(projectPath, true);
  return WritePairFiles(base + L"_sat.tec", base + L"_sat.tws", StatisticsPairs, *StatisticsIndex,
                        kSatTecSaveFailed, kTwsSaveFailed);
}

bool SentLib::OpenProjectLibrary(std::wstring_view projectPath) {
  const std::wstring base = ProjectBase(projectPath, false);
  ProjectPairs.clear();
  if (!dict::ReadTextLines(base + L".tec",
                     [&](const std::wstring& line) { ProjectPairs.push_back(line); })) {
    platform::ShowMessage(kTecOpenFailed);
    return false;
  }
  if (ProjectIndex)
    ProjectIndex->Clear();
  else
    ProjectIndex = std::make_unique<WordIndex>();
  if (!ReadBlockIndex(base + L".tws", *ProjectIndex)) {
    platform::ShowMessage(kTwsOpenFailed);
    return false;
  }
  return true;
}

}  // namespace memory
