// The life cycle of a sentence library and the reading and writing of its files.
#include "memory/SentLib.h"

#include <optional>

#include "common/Convert.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Settings.h"
#include "dict/DictFiles.h"
#include "memory/BlockFile.h"
#include "memory/MemoryState.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "services/MemoryHost.h"
#include "memory/TextBasics.h"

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

constexpr std::wstring_view kNotReadAtOpen =
    L"打开知识库时未能读出它的文件，为免丢失数据，不改写这些文件";
constexpr std::wstring_view kIndexUnsaved =
    L"句库文件已保存，句库索引未能保存，下次打开知识库时将根据句库文件重建索引。";

constexpr std::wstring_view kDamagedFile =
    L"文件已损坏，为免丢失数据，不打开这个知识库，也不改写它的文件：";
constexpr std::wstring_view kIndexBeyondRecords =
    L"索引指向的句子多于句库文件中的句子（文件可能被截断），为免丢失数据，不打开这个知识库，"
    L"也不改写它的文件：";
constexpr std::wstring_view kProjectKept =
    L"项目句库的索引文件缺失或已损坏，为免丢失数据，不改写项目句库的文件：";
constexpr std::wstring_view kPairFileKept =
    L"项目句库文件的编码无法完整识别，为免丢失数据，不改写项目句库的文件：";

void SetIndexLine(WordIndex& index, std::wstring_view line) {
  const std::size_t caret = line.find(L'^');
  const std::wstring_view key = line.substr(0, caret);
  std::wstring_view value = caret == std::wstring_view::npos ? L"" : line.substr(caret);
  while (!value.empty() && value.front() == L'^') value.remove_prefix(1);
  index.Set(key, std::wstring(value));
}

// Block-layout word index lines into index; false when the file is not a sound block file.
bool ReadBlockIndex(std::string& bytes, WordIndex& index) {
  return ReadBlockLines(bytes, kIndexBlockSize,
                        [&](std::string_view line) { SetIndexLine(index, platform::Utf8ToWide(line)); });
}

// No line break and no 0 character: the text stays one line of its file (keys that do not are
// left out; AddCodeToKey never makes them).
bool FitsOnLine(std::wstring_view text) {
  return text.find_first_of(std::wstring_view(L"\r\n\0", 3)) == std::wstring::npos;
}

std::string Utf16Lines(const std::vector<std::wstring>& lines) {
  std::string out = "\xFF\xFE";
  for (const std::wstring& line : lines) {
    out += platform::WideToUtf16LE(FitsOnLine(line) ? line : SentLib::OneLine(line));
    out.append("\n\0", 2);
  }
  return out;
}

std::size_t IndexTextLength(const WordIndex& index) {
  std::size_t length = 0;
  index.ForEach([&](const std::wstring& key, const std::wstring& list) {
    length += key.size() + list.size() + 2;
  });
  return length;
}

// The knowledge-base files are tens of megabytes: they go to their file a megabyte at a time,
// never built whole in memory (fresh pages cost more than the writing itself).
constexpr std::size_t kWriteBytes = std::size_t{1} << 20;

bool WriteTextIndex(const std::wstring& path, const WordIndex& index, std::string& error) {
  platform::AtomicFileWriter file;
  if (!file.Open(path, &error)) return false;
  std::string buffer;
  buffer.reserve(kWriteBytes + 4096);
  buffer = "\xFF\xFE";
  bool written = true;
  index.ForEach([&](const std::wstring& key, const std::wstring& list) {
    if (!FitsOnLine(key) || !written) return;
    platform::AppendUtf16LE(buffer, key);
    buffer.append("^\0", 2);
    platform::AppendUtf16LE(buffer, list);
    buffer.append("\n\0", 2);
    if (buffer.size() >= kWriteBytes) {
      written = file.Write(buffer, &error);
      buffer.clear();
    }
  });
  return written && file.Write(buffer, &error) && file.Commit(&error);
}

bool WriteRecordFile(const std::wstring& path, const RecordList& records, std::string& error) {
  platform::AtomicFileWriter file;
  if (!file.Open(path, &error)) return false;
  BlockWriter writer(kRecordBlockSize,
                     [&](std::string_view bytes) { return file.Write(bytes, &error); });
  for (std::size_t i = 0; i < records.size(); ++i) writer.AddLine(records.Utf8(i));
  writer.Finish();
  return !writer.Failed() && file.Commit(&error);
}

std::string BlockIndex(const WordIndex& index) {
  BlockWriter writer(kIndexBlockSize);
  writer.Reserve(IndexTextLength(index));
  index.ForEach([&](const std::wstring& key, const std::wstring& list) {
    if (FitsOnLine(key)) writer.AddLine(platform::WideToUtf8(key + L'^' + list));
  });
  return writer.Finish();
}

// UTF-16LE after its mark FF FE, with no 0 character and no lone surrogate.
bool IsSoundUtf16Text(std::string_view bytes) {
  if (!bytes.starts_with("\xFF\xFE") || bytes.size() % 2 != 0) return false;
  bool high = false;
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    const unsigned unit =
        static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
    const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
    if (unit == 0 || (isLow && !high) || (high && !isLow)) return false;
    high = isHigh;
  }
  return !high;
}

// The highest sentence number that the index names; false when a list is no number list.
bool HighestCode(const WordIndex& index, long long& highest) {
  highest = -1;
  bool sound = true;
  index.ForEach([&](const std::wstring&, const std::wstring& list) {
    if (!sound || list.empty() || list == kDropped) return;
    if (list.front() != L'|' || list.back() != L'|') {
      sound = false;
      return;
    }
    std::wstring_view rest(list);
    for (std::size_t bar; (bar = rest.find(L'|')) != std::wstring_view::npos;
         rest.remove_prefix(bar + 1)) {
      if (bar == 0) continue;
      const long long n = SentLib::DecodeSentenceIndex(rest.substr(0, bar));
      if (n < 0) {
        sound = false;
        return;
      }
      highest = std::max(highest, n);
    }
  });
  return sound;
}

// A save writes the records and then the index, each file whole. Before it begins, the pair as
// it stands is noted beside them; the note goes once both are written. An open that finds the
// note, the records rewritten and the index still the one noted, knows that the save was cut
// off between the two files: that index lacks the newest records.
constexpr std::wstring_view kSaveNoteExtension = L".saving";
constexpr std::wstring_view kIndexRebuilt =
    L"上次保存知识库时被中断，句库索引与句库文件不一致，已根据句库文件重建索引：";

std::string SaveNote(const std::wstring& pecPath, const std::wstring& pwsPath) {
  return "pec " + platform::FileIdentity(pecPath) + "\npws " + platform::FileIdentity(pwsPath) +
         "\n";
}

bool SaveWasCutOff(const std::wstring& notePath, const std::wstring& pecPath,
                   const std::wstring& pwsPath) {
  std::string note;
  if (!platform::ReadFileBytes(notePath, note)) return false;
  const std::size_t lineEnd = note.find('\n');
  if (!note.starts_with("pec ") || lineEnd == std::string::npos ||
      note.compare(lineEnd + 1, 4, "pws ") != 0 || !note.ends_with("\n"))
    return false;
  const std::string pecBefore = note.substr(4, lineEnd - 4);
  const std::string pwsBefore = note.substr(lineEnd + 5, note.size() - lineEnd - 6);
  return !pwsBefore.empty() && platform::FileIdentity(pecPath) != pecBefore &&
         platform::FileIdentity(pwsPath) == pwsBefore;
}

}  // namespace

SentLib::SentLib() {
  common::MatchRate& rate = common::TheSettings().matchRate;
  rate.Load();
  if (common::TheSettings().Ribbon()) GetMemoryHost().ShowMatchRate(rate.Text());
}

SentLib::~SentLib() { CloseLibrary(); }

bool SentLib::OpenLibrary(std::wstring_view indexPath) {
  // A save that a kill cut off left its temporary files beside the library's files.
  platform::RemoveStaleTempFiles(platform::FolderOf(indexPath));
  LibraryPath = indexPath;
  WordIndexPath = SiblingPath(indexPath, L".pws");
  LibraryIndex = std::make_unique<WordIndex>();
  if (!LoadLibraryFiles(indexPath)) return false;
  ProjectPairs.clear();
  ProjectIndex = std::make_unique<WordIndex>();
  return true;
}

bool SentLib::LoadLibraryFiles(std::wstring_view indexPath) {
  state_ = State::Missing;
  Records.clear();  // positions must match the index read with them
  const std::wstring pecPath = ExistingOr(SiblingPath(indexPath, L".pec"));
  std::string bytes;
  if (!platform::ReadFileBytes(pecPath, bytes)) {
    platform::ShowMessage(kPecOpenFailed);
    return false;
  }
  const bool sound = ReadBlockLines(bytes, kRecordBlockSize,
                                    [&](std::string_view line) { Records.PushUtf8(line); });
  bytes = std::string();
  if (!sound) {
    RefuseDamaged(std::wstring(kDamagedFile) + pecPath);
    return false;
  }
  const std::wstring pwsPath = ExistingOr(WordIndexPath);
  if (SaveWasCutOff(SiblingPath(indexPath, kSaveNoteExtension), pecPath, pwsPath)) {
    RebuildLibraryIndex();
    platform::ShowMessage(std::wstring(kIndexRebuilt) + pwsPath);
    state_ = State::Loaded;
    PrepareRecordWords();
    return true;
  }
  std::wstring flag;
  if (pecPath.find(L"英中") != std::wstring::npos)
    flag = common::settings::ReadText(keys::Pws12);
  else if (pecPath.find(L"中英") != std::wstring::npos)
    flag = common::settings::ReadText(keys::Pws21);
  if (!LoadWordIndex(flag)) return false;
  long long highest = -1;
  if (!HighestCode(*LibraryIndex, highest)) {
    RefuseDamaged(std::wstring(kDamagedFile) + ExistingOr(WordIndexPath));
    return false;
  }
  if (highest >= static_cast<long long>(Records.size())) {
    RefuseDamaged(std::wstring(kIndexBeyondRecords) + pecPath);
    return false;
  }
  state_ = State::Loaded;
  PrepareRecordWords();
  return true;
}

void SentLib::PrepareRecordWords() {
  if (RecordForms* forms = LibraryForms(kLibraryPass)) forms->Cover(Records);
}

void SentLib::RebuildLibraryIndex() {
  platform::BusyCursor busy;
  LibraryIndex->Clear();
  // Each record is filed as it was added: as the newest line, under the words and units of
  // its source.
  RecordList all = std::move(Records);
  Records.clear();
  Records.reserve(all.size());
  std::wstring record;
  std::vector<std::wstring> words, units;
  for (std::size_t i = 0; i < all.size(); ++i) {
    Records.PushUtf8(all.Utf8(i));
    all.Wide(i, record);
    SplitWordsAndUnits(GetRecordFields(record).source, words, units, 0);
    IndexLibraryUnits(words);
    if (units != words) IndexLibraryUnits(units);
  }
}

void SentLib::RefuseDamaged(std::wstring_view message) {
  platform::ShowMessage(message);
  Records.clear();
  if (LibraryIndex) LibraryIndex->Clear();
  state_ = State::Damaged;
}

bool SentLib::LoadWordIndex(const std::wstring& flag) {
  if (!LibraryIndex) LibraryIndex = std::make_unique<WordIndex>();
  const std::wstring path = ExistingOr(WordIndexPath);
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) {
    platform::ShowMessage(flag == L"P" ? kBlockIndexOpenFailed : kFileMissing);
    return false;
  }
  // The content decides the layout; the installation's flags are one per direction and can be
  // wrong for this file. Our block files are sound as such, so they are tried first.
  const bool utf16 = bytes.starts_with("\xFF\xFE");
  const bool utf16Sound = utf16 && IsSoundUtf16Text(bytes);
  const bool marked = utf16 || bytes.starts_with("\xEF\xBB\xBF");
  {
    std::string copy = utf16 ? bytes : std::move(bytes);
    WordIndex blocks;
    if (ReadBlockIndex(copy, blocks)) {
      *LibraryIndex = std::move(blocks);
      return true;
    }
  }
  if (utf16 && !utf16Sound) {
    RefuseDamaged(std::wstring(kDamagedFile) + path);
    return false;
  }
  // A text index: lines without a key or a list are passed over as the layout allows; in a
  // file without any byte-order mark such a line means the file is no index at all.
  bytes = std::string();
  bool stray = false;
  const bool read = dict::ReadTextLines(path, [&](const std::wstring& line) {
    const std::size_t caret = line.find(L'^');
    if (line.empty()) return;
    if (caret == 0 || caret == std::wstring::npos ||
        line.find_first_not_of(L'^', caret) == std::wstring::npos) {
      if (caret == std::wstring::npos) stray = true;
      return;
    }
    SetIndexLine(*LibraryIndex, line);
  });
  if (!read) {
    platform::ShowMessage(kFileMissing);
    return false;
  }
  if (stray && !marked) {
    RefuseDamaged(std::wstring(kDamagedFile) + path);
    return false;
  }
  return true;
}

void SentLib::CloseLibrary() {
  SaveLibrary();
  Records.clear();
  libraryForms_.Clear();
  LibraryIndex.reset();
  if (!ProjectLibraryPath().empty()) SaveProjectLibrary(ProjectLibraryPath());
  ProjectPairs.clear();
  ProjectIndex.reset();
  LibraryPath.clear();
  WordIndexPath.clear();
  state_ = State::Closed;
}

bool SentLib::SaveLibrary() {
  if (LibraryPath.empty() || WordIndexPath.empty()) return false;
  // Damaged files are kept as they are; the user was told when the library was opened.
  if (state_ == State::Damaged) return false;
  const std::wstring pecName = SiblingPath(LibraryPath, L".pec");
  const auto pecPath = ExistingWritable(pecName);
  const auto pwsPath = ExistingWritable(WordIndexPath);
  // Files that could not be read when the library was opened are not overwritten with the
  // little that is in memory.
  if (state_ != State::Loaded) {
    platform::ShowMessage(WriteFailure(kSaveFilesMissing, ExistingOr(pecName), kNotReadAtOpen));
    return false;
  }
  if (!pecPath || !pwsPath) {
    const std::wstring file = ExistingOr(!pecPath ? pecName : WordIndexPath);
    platform::ShowMessage(WriteFailure(kSaveFilesMissing, file, platform::FileWriteError(file)));
    return false;
  }
  // The note of a save cut off earlier still tells how the files stand, so it is kept.
  const std::wstring notePath = SiblingPath(LibraryPath, kSaveNoteExtension);
  std::string error;
  if (!SaveWasCutOff(notePath, *pecPath, *pwsPath) &&
      !platform::WriteFileAtomic(notePath, SaveNote(*pecPath, *pwsPath), &error)) {
    platform::ShowMessage(WriteFailure(kSaveFilesMissing, notePath, error));
    return false;
  }
  if (!WriteRecordFile(*pecPath, Records, error)) {
    platform::ShowMessage(WriteFailure(kSaveFilesMissing, *pecPath, error));
    return false;
  }
  // The note stays: the next open finds the records newer than the index and rebuilds it.
  if (!LibraryIndex || !WriteTextIndex(*pwsPath, *LibraryIndex, error)) {
    platform::ShowMessage(WriteFailure(kIndexUnsaved, *pwsPath, error));
    return false;
  }
  platform::RemoveFile(notePath);
  if (common::TheDirection().IsEnglishToChinese())
    common::settings::WriteText(keys::Pws12, L"L");
  else if (common::TheDirection().IsChineseToEnglish())
    common::settings::WriteText(keys::Pws21, L"L");
  return true;
}

bool SentLib::SaveAfterConfirm() { return GetPairCount() <= kConfirmSaveLimit && SaveLibrary(); }

bool SentLib::WritePairFiles(const std::wstring& tecPath, const std::wstring& twsPath,
                             const std::vector<std::wstring>& pairs, const WordIndex& index,
                             std::wstring_view tecMessage, std::wstring_view twsMessage) {
  std::string error;
  const std::wstring tec = ExistingOr(tecPath), tws = ExistingOr(twsPath);
  if (!platform::WriteFileAtomic(tec, Utf16Lines(pairs), &error)) {
    platform::ShowMessage(WriteFailure(tecMessage, tec, error));
    return false;
  }
  if (!platform::WriteFileAtomic(tws, BlockIndex(index), &error)) {
    platform::ShowMessage(WriteFailure(twsMessage, tws, error));
    return false;
  }
  return true;
}

bool SentLib::SaveProjectLibrary(std::wstring_view projectPath) {
  if (!ProjectIndex || projectPath.empty()) return false;
  const std::wstring base = ProjectBase(projectPath, true);
  if (!keptProjectBase_.empty() && base == keptProjectBase_) return false;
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
  keptProjectBase_.clear();
  ProjectPairs.clear();
  const std::wstring tecPath = ExistingOr(base + L".tec");
  dict::TextFileRead read;
  if (!dict::ReadTextLines(tecPath, [&](const std::wstring& line) { ProjectPairs.push_back(line); },
                           {}, &read)) {
    platform::ShowMessage(kTecOpenFailed);
    return false;
  }
  if (!read.clean) {
    // What garbled bytes read as must not replace them.
    keptProjectBase_ = ProjectBase(projectPath, true);
    platform::ShowMessage(std::wstring(kPairFileKept) + tecPath);
    return false;
  }
  if (ProjectIndex)
    ProjectIndex->Clear();
  else
    ProjectIndex = std::make_unique<WordIndex>();
  // From here on the pairs are read: an index that is missing or does not fit them must not be
  // replaced by one that knows only the pairs added from now on. The save drops "_Bil" from
  // the name, so the kept name is the one it will form.
  const std::wstring twsPath = ExistingOr(base + L".tws");
  std::string bytes;
  if (!platform::ReadFileBytes(twsPath, bytes)) {
    keptProjectBase_ = ProjectBase(projectPath, true);
    platform::ShowMessage(kTwsOpenFailed);
    return false;
  }
  long long highest = -1;
  if (!ReadBlockIndex(bytes, *ProjectIndex) || !HighestCode(*ProjectIndex, highest) ||
      highest >= static_cast<long long>(ProjectPairs.size())) {
    keptProjectBase_ = ProjectBase(projectPath, true);
    ProjectIndex->Clear();
    platform::ShowMessage(std::wstring(kProjectKept) + twsPath);
    return false;
  }
  return true;
}

}  // namespace memory
