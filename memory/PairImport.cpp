// The sentence-pair import runs, the admission of an imported pair and the target of a record.
#include "memory/PairImport.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/Direction.h"
#include "common/Slot.h"
#include "common/StdioFileEx.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/IDict.h"
#include "memory/ParseFile.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {


constexpr std::wstring_view kInputMissing = L"要导入的文件不存在!";
constexpr std::wstring_view kTmxFailed = L"解晰tmx文件失败！";
constexpr std::wstring_view kImported = L"句库导入成功，共导入句对：";
constexpr std::wstring_view kCancelled = L"句库导入已取消，共导入句对：";
constexpr std::wstring_view kNotSaved =
    L"句库导入的句对未能保存到知识库文件，目前只在内存中，请检查知识库文件后再保存。共导入句对：";
constexpr std::wstring_view kSeeErrors = L"未导入的内容请见文件：\n";
constexpr std::wstring_view kSeeWords = L"未导入的单词（单元）请见文件：\n";
constexpr std::wstring_view kUnknownKind = L"无法识别要导入的文件类型，未导入任何句对：\n";
constexpr std::wstring_view kProgressTitle = L"VELUMIR";
constexpr std::wstring_view kTotalPairs = L"总句对数：";
constexpr std::wstring_view kFileSize = L"文件大小：";

class DefaultHost : public PairImportHost {};

DefaultHost defaultPairHost;
common::Slot<PairImportHost> installedPairHost;

enum class FileKind { Text, Bilingual, Tmx, Unknown };

// Whether the file (found in any letter case) opens for reading.
bool Opens(std::wstring_view path) {
  platform::ReadOnlyFile file;
  return file.Open(platform::ExistingFileOr(path));
}

// By the file name's extension, in any letter case.
FileKind KindOf(std::wstring_view path) {
  const std::wstring extension = common::ToLowerText(platform::ExtensionOf(path));
  if (extension == L".txt") return FileKind::Text;
  if (extension == L".bil") return FileKind::Bilingual;
  if (extension == L".tmx") return FileKind::Tmx;
  return FileKind::Unknown;
}

// The path with marker inserted before the file name's extension; extension, when given,
// replaces the file's own.
std::wstring SidePath(std::wstring_view path, std::wstring_view marker,
                      std::optional<std::wstring_view> extension = std::nullopt) {
  const std::wstring own = platform::ExtensionOf(path);
  const std::wstring_view stem = path.substr(0, path.size() - own.size());
  return std::wstring(stem) + std::wstring(marker) + std::wstring(extension.value_or(own));
}

// One report file: created empty when the run starts, written at its end in the ANSI code page
// (UTF-8 with its mark when that cannot hold a line) with CR LF, removed when nothing went in.
class ReportFile {
 public:
  bool Create(const std::wstring& path) {
    path_ = CreateFreshFile(path);
    return !path_.empty();
  }
  void Add(const std::wstring& line) {
    text_.append(line).append(L"\r\n");
    ++lines_;
  }
  int Lines() const { return lines_; }
  // The path of the file kept, or empty when it was removed (or never made).
  std::wstring Finish() {
    if (path_.empty()) return {};
    if (lines_ == 0) {
      platform::RemoveFile(path_);
      return {};
    }
    if (!platform::WriteFileAtomic(path_, platform::EncodeAnsiOrUtf8(text_)))
      platform::ShowMessage(kCannotCreate);
    return path_;
  }

 private:
  std::wstring path_;
  std::wstring text_;
  int lines_ = 0;
};

// The lines of an input file as CStdioFileEx reads them (line ends removed). A file marked
// UTF-16LE, as the pair file of a TMX file always is, is read here in large pieces and cut at
// its line feeds: reading a character at a time took a good part of a large import.
class InputLines {
 public:
  bool Open(const std::wstring& path) {
    Close();
    char start[3];
    if (raw_.Open(platform::ExistingFileOr(path))) {
      const std::size_t got = raw_.ReadAt(0, start, sizeof start);
      utf16_ = platform::ByteOrderMarkOf(std::string_view(start, got)) ==
               platform::TextMark::Utf16Le;
      if (utf16_) {
        offset_ = 2;
        return true;
      }
      raw_.Close();
    }
    return text_.Open(path, common::CStdioFileEx::modeRead);
  }
  void Close() {
    raw_.Close();
    text_.Close();
    utf16_ = false;
    buffer_.clear();
    at_ = 0;
    offset_ = 0;
  }
  bool HasUtf16Mark() const { return utf16_ || text_.HasUtf16Mark(); }
  // False at the end of the file; a read error ends it too (common::FileException from the
  // text reader).
  bool ReadLine(std::wstring& line) {
    if (!utf16_) return text_.ReadLine(line);
    std::size_t end = FindLineFeed();
    while (end == npos && Refill()) end = FindLineFeed();
    if (end == npos) end = buffer_.size();  // the last line, without a line feed
    if (end == at_) return false;
    line = platform::Utf16LEToWide(std::string_view(buffer_).substr(at_, end - at_));
    at_ = end;
    if (line.ends_with(L"\r\n"))
      line.resize(line.size() - 2);
    else if (!line.empty() && (line.back() == L'\r' || line.back() == L'\n'))
      line.pop_back();
    return true;
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;

  // The end of the line at at_, after its line feed; npos when the buffer holds no whole line.
  std::size_t FindLineFeed() const {
    for (std::size_t i = at_; i + 1 < buffer_.size(); i += 2)
      if (buffer_[i] == '\n' && buffer_[i + 1] == 0) return i + 2;
    return npos;
  }
  // More of the file after what the buffer holds; false at its end.
  bool Refill() {
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t held = buffer_.size();
    buffer_.resize(held + kPiece);
    const std::size_t got = raw_.ReadAt(offset_, buffer_.data() + held, kPiece);
    buffer_.resize(held + got);
    offset_ += static_cast<long long>(got);
    return got > 0;
  }

  platform::ReadOnlyFile raw_;
  common::CStdioFileEx text_;
  bool utf16_ = false;
  std::string buffer_;
  std::size_t at_ = 0;
  long long offset_ = 0;
};

// A source as the import analyses it: normalised by the dictionary member, then split into
// words and units (spaced sources, or a text that holds units) or analysed by the dictionary.
struct ImportedSource {
  std::wstring normalised;
  std::vector<std::wstring> first;   // the words, or the dictionary's units
  std::vector<std::wstring> second;  // the units of a split text
  int joins = 0;
  bool split = false;
};

bool HoldsUnits(std::wstring_view text) {
  return text.find(kJoiner) != npos && text.find(L' ') != npos;
}

// The analysis of source into analysed, whose lists are reused.
void AnalyseSource(SentLib& library, std::wstring_view source, ImportedSource& analysed) {
  dict::IDict* member = library.Dictionary();
  if (member)
    analysed.normalised = member->NormalizeText(std::wstring(source));
  else
    analysed.normalised.assign(source);
  analysed.joins = 0;
  analysed.split =
      HoldsUnits(analysed.normalised) || common::TheDirection().SourceSpaced();
  if (analysed.split) {
    analysed.joins = SentLib::SplitWordsAndUnits(analysed.normalised, analysed.first,
                                                 analysed.second, 0);
    return;
  }
  analysed.first.clear();
  analysed.second.clear();
  if (member) analysed.first = member->TranslateSentence(analysed.normalised).units;
}

// What the admission keeps from one pair to the next of a run: the header's tail (the account
// and the date, read once) and the source's analysis, whose lists are reused.
struct AdmitScratch {
  std::wstring headerTail = SentLib::HeaderTail();
  ImportedSource source;
  bool analysed = false;  // source holds the analysis of the pair's source already
};

// The record source: the normalised text, or for an analysed sentence of a language written
// without blanks its units joined by blanks.
std::wstring RecordSource(const ImportedSource& analysed) {
  if (analysed.split || analysed.first.empty()) return analysed.normalised;
  std::wstring joined;
  for (std::wstring unit : analysed.first) {
    std::erase(unit, L' ');
    joined.append(L" ").append(unit);
  }
  return joined.substr(1);
}

bool IsEmptySide(std::wstring_view text) { return text.empty() || text == L" "; }

bool AdmitImportedPair(SentLib& library, std::wstring_view source, std::wstring_view target,
                       AdmitScratch& scratch) {
  const bool ready = std::exchange(scratch.analysed, false);
  if (IsEmptySide(source) || IsEmptySide(target)) return false;
  ImportedSource* analysed = &scratch.source;
  if (!ready) AnalyseSource(library, source, *analysed);
  const bool dedupe = library.importSettings.dedupe == 1;
  auto stored = [&](std::wstring_view from) {
    for (std::wstring_view separator : {L"^", L"|^|"}) {
      std::wstring key(from);
      key.append(separator).append(target);
      if (library.importKeys.Contains(library.Records, key)) return true;
    }
    return false;
  };
  if (dedupe && (stored(source) || stored(analysed->normalised))) return false;
  const std::wstring recordSource = RecordSource(*analysed);
  // A source written without blanks is stored as its units: compare that form as well, or a
  // second import of the same file would add every pair again.
  if (dedupe && recordSource != analysed->normalised && stored(recordSource)) return false;
  std::wstring record = SentLib::MakeHeader(static_cast<int>(analysed->first.size()),
                                            analysed->joins, scratch.headerTail);
  record.append(L"|  ").append(SentLib::JoinRecordTexts(recordSource, target));
  library.AppendRecord(std::move(record));
  library.IndexLibraryUnits(analysed->first);
  // Words and units are the same list for a sentence without multiword units.
  if (analysed->second != analysed->first) library.IndexLibraryUnits(analysed->second);
  return true;
}

// The options and behaviour that tell the two runs apart.
struct RunSpec {
  bool allowTmx = false;
  int pairCount = 0;            // 1 or more: the progress follows the pairs imported
  bool alwaysSave = false;      // else only after at least one imported pair
  bool askOptions = false;
  // A bilingual line holding both segment kinds is read as a hidden segment.
  bool hiddenFirst = false;
};

class ImportRun {
 public:
  ImportRun(SentLib& library, std::wstring path, RunSpec spec)
      : library_(library), path_(std::move(path)), spec_(spec) {}

  ImportOutcome Run() {
    const FileKind kind = KindOf(path_);
    if (kind == FileKind::Unknown || (kind == FileKind::Tmx && !spec_.allowTmx)) {
      platform::ShowMessage(std::wstring(kUnknownKind) + path_);
      return outcome_;
    }
    // A TMX file is read whole by its own reader: here it only has to open.
    InputLines input;
    if (kind == FileKind::Tmx ? !Opens(path_) : !input.Open(path_)) {
      platform::ShowMessage(kInputMissing);
      return outcome_;
    }
    // Reports of a TMX file are text files, whatever the input's ending.
    const std::optional<std::wstring_view> reportExtension =
        kind == FileKind::Tmx ? std::optional<std::wstring_view>(L".txt") : std::nullopt;
    if (!words_.Create(SidePath(path_, L"_Word", reportExtension)) ||
        !errors_.Create(SidePath(path_, L"_Err", reportExtension))) {
      platform::ShowMessage(kCannotCreate);
      return Finish();
    }
    if (spec_.askOptions && !GetPairImportHost().AskImportOptions(library_.importSettings))
      return Finish();
    library_.importKeys.Clear();
    platform::BusyCursor busy;
    kind_ = kind;
    if (kind == FileKind::Tmx) {
      input.Close();
      std::wstring pairPath;
      int count = 0;
      if (!GetPairImportHost().ConvertTmxToPairFile(path_, pairPath, count)) {
        platform::ShowMessage(kTmxFailed);
        return Finish();
      }
      InputLines pairs;
      const bool opened = pairs.Open(pairPath);
      if (opened) ReadLines(pairs, pairPath);
      if (opened) pairs.Close();
      platform::RemoveFile(pairPath);
      if (!opened) {
        platform::ShowMessage(kInputMissing);
        return Finish();
      }
    } else {
      ReadLines(input, path_);
      input.Close();
    }
    return End();
  }

 private:
  void ReadLines(InputLines& file, const std::wstring& path) {
    const long long size = platform::FileSize(path).value_or(0);
    const std::wstring total = spec_.pairCount >= 1
                                   ? std::wstring(kTotalPairs) + std::to_wstring(spec_.pairCount)
                                   : std::wstring(kFileSize) + std::to_wstring(size);
    std::unique_ptr<platform::Progress> progress =
        platform::GetUi().BeginProgress(kProgressTitle, true);
    progress->Update(0, total);
    int shown = 0;
    long long position = file.HasUtf16Mark() ? 2 : 0;
    std::wstring line;
    try {
      while (file.ReadLine(line)) {
        // The bytes the line took in the file, near enough for the progress.
        position += file.HasUtf16Mark() ? 2 * (static_cast<long long>(line.size()) + 1)
                                        : static_cast<long long>(platform::WideToUtf8(line).size()) + 1;
        common::TrimWhiteSpace(line);
        if (line.empty()) continue;
        scratch_.analysed = false;  // no analysis of an earlier line is taken for this one
        if (!(kind_ == FileKind::Bilingual ? ReadBilingualLine(line) : ReadTextLine(line))) continue;
        int percent = 0;
        if (spec_.pairCount >= 1) {
          if (outcome_.imported <= spec_.pairCount)
            percent = static_cast<int>(outcome_.imported * 100LL / spec_.pairCount);
        } else if (size > 0) {
          percent = static_cast<int>(static_cast<double>(std::min(position, size)) * 100 / size);
        }
        if (percent > shown && percent < 100) {
          shown = percent;
          if (!progress->Update(percent, total)) {
            outcome_.cancelled = true;
            break;
          }
        }
      }
    } catch (const common::FileException&) {
      // A read error ends the file like its end does; what was read is kept.
    }
    if (!outcome_.cancelled) progress->Update(100, total);
  }

  // One trimmed line of source, separator and target; true when a pair went to the library's
  // admission (accepted or not).
  bool ReadTextLine(const std::wstring& line) {
    std::size_t separator = line.find(L"|^|"), length = 3;
    if (separator == npos) {
      separator = line.find(L'^');
      length = 1;
    }
    if (separator == npos) separator = line.find(L'\t');
    if (separator == npos || separator == 0) return Reject(line);
    const std::wstring source = line.substr(0, separator);
    if (library_.importSettings.wordsApart == 1 && IsSingleWord(source)) {
      words_.Add(line);
      ++outcome_.setAside;
      return false;
    }
    // Only the separator goes: a target may begin or end with "|" or "^" of its own. One of
    // nothing but bars, carets and blanks holds no text.
    const std::wstring_view target = std::wstring_view(line).substr(separator + length);
    if (target.find_first_not_of(L"|^ ") == npos) return Reject(line);
    if (AdmitImportedPair(library_, source, target, scratch_))
      ++outcome_.imported;
    else
      Reject(line);
    return true;
  }

  // One trimmed line of a bilingual file: a normal segment "{0>" source "<}" rate "{>" target
  // "<0}" or a hidden one "{*>" ... "<*}", after any text; the rate is not imported.
  bool ReadBilingualLine(const std::wstring& line) {
    const bool normal = line.find(L"{0>") != npos, hidden = line.find(L"{*>") != npos;
    if (!normal && !hidden) return Reject(line);
    const bool asHidden = hidden && (spec_.hiddenFirst || !normal);
    const std::wstring_view open = asHidden ? L"{*>" : L"{0>";
    const std::wstring_view close = asHidden ? L"<*}" : L"<0}";
    const std::size_t from = line.find(open) + open.size();
    const std::size_t sourceEnd = line.find(L"<}", from);
    const std::wstring source =
        sourceEnd == npos ? std::wstring() : line.substr(from, sourceEnd - from);
    if (IsEmptySide(source)) return Reject(line);
    // Only a hidden segment holds a single word apart.
    if (asHidden && library_.importSettings.wordsApart == 1 && IsSingleWord(source)) {
      words_.Add(line);
      ++outcome_.setAside;
      return false;
    }
    const std::size_t targetMark = line.find(L"{>", sourceEnd);
    if (targetMark == npos) return Reject(line);
    const std::size_t targetStart = targetMark + 2;
    const std::size_t targetEnd = line.find(close, targetStart);
    const std::wstring target = line.substr(
        targetStart, targetEnd == npos ? std::wstring::npos : targetEnd - targetStart);
    if (IsEmptySide(target)) return Reject(line);
    if (AdmitImportedPair(library_, source, target, scratch_))
      ++outcome_.imported;
    else
      Reject(line);
    return true;
  }

  // A word of a spaced language is a source without blanks; for a language written without
  // blanks it is a source that the dictionary analyses as one unit, so that whole sentences
  // are never set aside as words.
  // The analysis made for that is kept in the scratch for the pair's admission.
  bool IsSingleWord(const std::wstring& source) {
    scratch_.analysed = false;
    if (source.find(L' ') != npos) return false;
    if (common::TheDirection().SourceSpaced()) return true;
    if (!library_.Dictionary()) return false;
    AnalyseSource(library_, source, scratch_.source);
    scratch_.analysed = true;
    return scratch_.source.first.size() <= 1;
  }

  bool Reject(const std::wstring& line) {
    errors_.Add(line);
    ++outcome_.rejected;
    return false;
  }

  // The end of a run that read its input.
  ImportOutcome End() {
    if (spec_.alwaysSave || outcome_.imported > 0) {
      outcome_.saved = library_.SaveLibrary();
      if (dict::IDict* member = library_.Dictionary()) member->SaveUserFile();
    }
    library_.importKeys.Clear();
    // The new records' word lists and forms now, not in the first lookup after the import.
    if (outcome_.imported > 0) library_.PrepareRecordWords();
    Finish();
    const bool unsaved = outcome_.imported > 0 && !outcome_.saved;
    const std::wstring_view summary = unsaved              ? kNotSaved
                                      : outcome_.cancelled ? kCancelled
                                                           : kImported;
    platform::ShowMessage(std::wstring(summary) + std::to_wstring(outcome_.imported), {},
                          platform::Buttons::Ok,
                          unsaved ? platform::Icon::Warning : platform::Icon::Information);
    if (!outcome_.errorPath.empty()) platform::ShowMessage(std::wstring(kSeeErrors) + outcome_.errorPath);
    if (!outcome_.wordPath.empty()) platform::ShowMessage(std::wstring(kSeeWords) + outcome_.wordPath);
    return outcome_;
  }

  // Writes the report files, or removes them when they stayed empty.
  ImportOutcome Finish() {
    outcome_.wordPath = words_.Finish();
    outcome_.errorPath = errors_.Finish();
    return outcome_;
  }

  SentLib& library_;
  std::wstring path_;
  RunSpec spec_;
  FileKind kind_ = FileKind::Text;
  ReportFile words_;
  ReportFile errors_;
  ImportOutcome outcome_;
  AdmitScratch scratch_;
};

}  // namespace

bool PairImportHost::ConvertTmxToPairFile(const std::wstring& tmxPath, std::wstring& pairPath,
                                          int& count) {
  return memory::ConvertTmxToPairFile(tmxPath, pairPath, count);
}

PairImportHost& GetPairImportHost() { return installedPairHost.GetOr(defaultPairHost); }

PairImportHost* SetPairImportHost(PairImportHost* host) { return installedPairHost.Install(host); }

std::wstring CreateFreshFile(std::wstring_view path) {
  const std::wstring extension = platform::ExtensionOf(path);
  const std::wstring_view stem = path.substr(0, path.size() - extension.size());
  for (int n = 1; n <= 999; ++n) {
    const std::wstring candidate =
        n == 1 ? std::wstring(path)
               : std::wstring(stem) + L"(" + std::to_wstring(n) + L")" + extension;
    // A name that differs only in letter case is taken as well: it may be the user's file.
    if (platform::FindExistingFile(candidate)) continue;
    const platform::NewFileResult made = platform::CreateNewFile(candidate);
    if (made == platform::NewFileResult::Created) return candidate;
    if (made == platform::NewFileResult::Failed) return {};
  }
  return {};
}

bool ConvertTmxToPairFile(std::wstring_view tmxPath, std::wstring& pairPath, int& count) {
  count = 0;
  pairPath = CreateFreshFile(SidePath(tmxPath, L"_Kx", L".txt"));
  if (pairPath.empty()) {
    platform::ShowMessage(kCannotCreate);
    return false;
  }
  CParseFile reader;
  if (reader.ImportTmx(tmxPath, pairPath, count)) return true;
  platform::RemoveFile(pairPath);
  pairPath.clear();
  return false;
}

ImportOutcome ImportSentencePairs(SentLib& library, std::wstring_view path,
                                  const ImportSettings& options) {
  library.importSettings = options;
  return ImportRun(library, std::wstring(path), RunSpec{.allowTmx = true}).Run();
}

ImportOutcome SentLib::ImportPairFile(std::wstring_view path, int pairCount) {
  return ImportRun(*this, std::wstring(path),
                   RunSpec{.pairCount = pairCount, .alwaysSave = true, .askOptions = true,
                           .hiddenFirst = true})
      .Run();
}

bool SentLib::AddImportedPair(std::wstring_view source, std::wstring_view target) {
  AdmitScratch scratch;
  return AdmitImportedPair(*this, source, target, scratch);
}

std::wstring SentLib::GetRecordTarget(std::wstring_view record) {
  const std::size_t blank = record.find(L' ');
  if (blank == npos) return {};
  std::wstring_view rest = record.substr(blank);
  rest.remove_prefix(std::min(rest.find_first_not_of(L' '), rest.size()));
  std::size_t separator = rest.find(L"|^|"), length = 3;
  if (separator == npos) {
    separator = rest.find(L'^');
    length = 1;
  }
  if (separator == npos) return {};
  return common::StripUnitHeads(rest.substr(separator + length));
}

}  // namespace memory
