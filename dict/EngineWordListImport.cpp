#include "dict/EngineWordListImport.h"

#include <algorithm>
#include <vector>

#include "common/Convert.h"
#include "common/Direction.h"
#include "common/Log.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/BaseListFormat.h"
#include "dict/SpacedText.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"

namespace dict {
namespace {

constexpr std::size_t kLongLine = 300;
constexpr std::size_t kLongLineTranslations = 260;

// A reject log: created empty at the start of the import, its lines written at the end.
struct RejectLog {
  explicit RejectLog(std::wstring logPath) : path(std::move(logPath)) {}

  std::wstring path;
  bool created = false;
  std::wstring text;

  void Add(const std::wstring& line) {
    text += line;
    text += L"\r\n";
  }
};

// Reports are narrow text in the ANSI code page; one that holds a character the code page
// lacks is written as UTF-8 with its mark instead, so that no character is lost.
std::string EncodeReport(const std::wstring& text) { return platform::EncodeAnsiOrUtf8(text); }

void CreateLog(RejectLog& log) {
  log.created = platform::WriteFileAtomic(log.path, {});
  if (!log.created)
    platform::ShowMessage(L"无法创建文件" + log.path + L"，请检查是否为只读介质或磁盘已满。");
}

void WriteLog(const RejectLog& log) {
  if (!log.created || log.text.empty()) return;
  std::string error;
  if (!platform::WriteFileAtomic(log.path, EncodeReport(log.text), &error))
    common::LogError(errno, error, "dict::RunWordListImport", std::to_string(__LINE__));
}

void TabsToCarets(std::wstring& line) {
  if (line.find(L'^') == std::wstring::npos) std::replace(line.begin(), line.end(), L'\t', L'^');
}

// The lines of one import through the member's tables, one line step per policy.
class WordListImporter {
 public:
  WordListImporter(DictBase& dict, int kind, int policy) : dict_(dict), kind_(kind), policy_(policy) {}

  // Returns the number of lines handed to a line step.
  int Import(std::vector<std::wstring>& lines, RejectLog& longLog, RejectLog& oneLog) {
    int count = 0;
    for (std::wstring& line : lines) {
      if (kind_ == 1 && line.starts_with(L"d^")) {
        // The head ends at the next "^", as the user file reads the same line; a head holding
        // "^" could never be written back.
        std::wstring head = common::ToOneLine(line.substr(2, line.find(L'^', 2) - 2));
        if (!head.empty()) dict_.DeleteEntry(head, true);
        continue;
      }
      if (kind_ == 1) DropFlagField(line);
      TabsToCarets(line);
      if (line.size() >= kLongLine) {
        longLog.Add(line);
        Shorten(line);
      }
      if (line.find_first_of(L"^\t") == std::wstring::npos) {
        oneLog.Add(line);
        continue;
      }
      // A policy outside 0 to 2 is counted; what it stores is the member's rule.
      dict_.ImportLine(std::move(line), policy_);
      ++count;
    }
    return count;
  }

 private:
  static void DropFlagField(std::wstring& line) {
    std::size_t caret = line.find(L'^');
    if (caret == std::wstring::npos) return;
    line.erase(0, std::min(line.find_first_not_of(L'^', caret), line.size()));
  }

  // The first four fields, the translations cut to their first kLongLineTranslations.
  static void Shorten(std::wstring& line) {
    auto [head, translations, association, tags] = common::SplitCaretFields(line).fields;
    if (translations.size() > kLongLineTranslations) translations.resize(kLongLineTranslations);
    line = head + L"^" + translations + L"^" + association + L"^" + tags;
  }

  DictBase& dict_;
  int kind_;
  int policy_;
};

// The head with " <mark> " joined to one blank, as the text normalisation leaves names.
void StoreMarkVariant(DictBase& dict, const std::wstring& head, std::wstring_view mark,
                      std::wstring& value, int policy) {
  if (head.find(mark) == std::wstring::npos || head.size() <= 2) return;
  std::wstring variant = head;
  common::ReplaceAllWide(variant, L" " + std::wstring(mark) + L" ", L" ");
  dict.StoreUserEntry(variant, value, policy);
}

}  // namespace

// Every head of the line gets the value; under first and append the merged value carries on
// to the later heads of the line. Any other policy stores nothing.
void DictBase::ImportLine(std::wstring line, int policy) {
  TabsToCarets(line);
  std::size_t caret = line.find(L'^');
  std::wstring headField = line.substr(0, caret);
  std::wstring value = caret == std::wstring::npos ? std::wstring() : line.substr(caret);
  common::TrimLeftChar(value, L'^');
  common::TrimWhiteSpace(headField);
  while (!headField.empty()) {
    // A lone CR inside a line would end the head's line in the user file.
    std::wstring head = common::ToOneLine(common::PopToken(headField, L'|'));
    common::TrimWhiteSpace(head);
    head = common::TheDirection().SourceCjk() ? RemoveBlanks(head) : NormalizeText(head);
    // An empty head is no entry.
    if (value.empty() || head.empty()) continue;
    StoreUserEntry(head, value, policy);
    StoreMarkVariant(*this, head, L"\u00B7", value, policy);
    StoreMarkVariant(*this, head, L"\uFF0E", value, policy);
  }
}

void RunWordListImport(DictBase& dict, const std::wstring& path, int kind, int policy,
                       ImportMessage message) {
  if (kind != 0 && kind != 1) return;
  std::string bytes;
  if (path.empty() || !platform::ReadFileBytes(platform::FindExistingFile(path).value_or(path), bytes)) {
    platform::ShowMessage(L"无法打开指定文件!");
    return;
  }
  platform::BusyCursor busy;
  // Whole lines, however long: the long-line rule needs every line in one piece.
  std::vector<std::wstring> lines = DecodeTextList(bytes);
  bytes.clear();

  std::wstring folder = platform::FolderOf(dict.userFilePath.empty() ? path : dict.userFilePath);
  std::wstring name = platform::FileNameOf(path);
  RejectLog errorLog{platform::JoinPath(folder, name + L"_err.txt")};
  RejectLog longLog{platform::JoinPath(folder, name + L"_long.txt")};
  RejectLog oneLog{platform::JoinPath(folder, name + L"_One.txt")};
  for (RejectLog* log : {&errorLog, &longLog, &oneLog}) CreateLog(*log);

  int count = WordListImporter(dict, kind, policy).Import(lines, longLog, oneLog);
  WriteLog(longLog);
  WriteLog(oneLog);

  std::wstring text = (kind == 0 || message == ImportMessage::Standard)
                          ? L"标准词条导入成功，共导入词条："
                          : L"用户词条导入成功，共导入词条：";
  platform::ShowMessage(text + common::IntToString(count));
}

}  // namespace dict
