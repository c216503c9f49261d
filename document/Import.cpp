// The import commands of the knowledge-base menu and the document's TMX conversion.
#include "document/Import.h"

#include <optional>
#include <utility>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "common/StringUtil.h"
#include "dict/CDict.h"
#include "dict/IDict.h"
#include "document/ImportDialogs.h"
#include "document/Options.h"
#include "document/VelumirDoc.h"
#include "memory/PairImport.h"
#include "memory/TransLocal.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "services/IDocumentClient.h"

namespace cmd = common::cmd;

namespace doc {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

constexpr std::wstring_view kWordListExplanation =
    L"词库导入说明:\n\n请选择要导入的文件，其文件格式为“txt”，其中每行一个词条，例如“update^更新”";
constexpr std::wstring_view kUserDictionaryExplanation =
    L"用户词库导入说明:\n\n请选择要导入的文件，其文件格式为“.usr”，其中每行一个词条，例如“n^update^更新”";
constexpr std::wstring_view kTmxWordListExplanation =
    L"TMX词库导入说明:\n\n请选择要导入的文件，其文件格式为“.tmx”";
constexpr std::wstring_view kTxtSentencesExplanation =
    L"句库导入说明:\n\n请选择要导入的文件，其文件格式为“txt”，\n其中每行一个双语对，例如:\n"
    L"How are you?^你好吗？或\nHow are you?|^|你好吗？";
constexpr std::wstring_view kBilSentencesExplanation =
    L"句库导入说明:\n\n请选择要导入的文件，其文件格式为“bil”，其中每行一个双语对，例如:\n"
    L"“{0>Hallo!<}0{>^你好！<0}”";
constexpr std::wstring_view kAdvice =
    L"建议您先导入相关词汇和/或术语，以便更好地建立知识库。\n是否继续？";
constexpr std::wstring_view kImportFailed = L"导入失败！请与开发商联系，以便顺利完成本项工作。";
constexpr std::wstring_view kPairCount = L"本次导入的句对/句型数量为";
constexpr std::wstring_view kLongImport =
    L"，如需要很长时间，建议您与开发商联系，以便更好地完成该项工作。\n"
    L"点击“确定”继续，点击“取消”放弃本次导入。";
constexpr std::wstring_view kPleaseWait = L"，请耐心等候。";
constexpr std::wstring_view kWaitCaption = L"温馨提示";
// The local memory is off as a new installation starts; pairs just imported would go unused.
constexpr std::wstring_view kLocalTmOff =
    L"本地翻译记忆（TM）尚未开启，刚导入的句对不会用于TM匹配（Ctrl+J）和全文预译。\n"
    L"是否现在开启本地TM？\n（以后可在“设置 > TM匹配设置 > TM”或“本地TM”中切换。）";

constexpr int kNoticeAbove = 10000;
constexpr int kQuestionAbove = 100000;

// The pair file of a TMX file rewritten as a standard word list: "source^target" lines.
// Pairs with an empty side, or with "^" in a side, make no entry.
std::string WordListOfPairFile(const std::wstring& pairPath) {
  std::string bytes;
  platform::ReadFileBytes(pairPath, bytes);
  const std::wstring text = platform::DecodeMarkedText(bytes);
  std::wstring list;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    start = end + 1;
    common::TrimWhiteSpace(line);
    const std::size_t bar = line.find(L"|^|");
    if (bar == std::wstring::npos) continue;
    std::wstring source = line.substr(0, bar), target = line.substr(bar + 3);
    common::TrimWhiteSpace(source);
    common::TrimWhiteSpace(target);
    if (source.empty() || target.empty()) continue;
    if (source.find(L'^') != std::wstring::npos || target.find(L'^') != std::wstring::npos) continue;
    list.append(source).append(L"^").append(target).append(L"\r\n");
  }
  return "\xFF\xFE" + platform::WideToUtf16LE(list);
}

void ImportTmxWordList(dict::IDict& member, const std::wstring& path, int policy) {
  std::wstring pairPath;
  int count = 0;
  if (!memory::ConvertTmxToPairFile(path, pairPath, count)) {
    platform::ShowMessage(kImportFailed);
    return;
  }
  // The pair file is ours (created under a free name), so it may be rewritten as the list.
  if (platform::WriteFileAtomic(pairPath, WordListOfPairFile(pairPath)))
    member.ImportWordList(pairPath, kStandardEntries, policy);
  else
    platform::ShowMessage(kImportFailed);
  platform::RemoveFile(pairPath);
}

void ImportSelectedPolicies(dict::IDict& member, const DictImportChoices& choices) {
  const std::pair<int, int> policies[] = {
      {0, choices.FirstChoice}, {1, choices.ReplaceChoice}, {2, choices.AppendChoice}};
  for (const auto& [policy, flag] : policies) {
    if (flag == 0) ImportWordListFile(member, choices.FilePath, policy);
  }
}

bool ExplanationAccepted(std::wstring_view explanation) {
  return platform::ShowMessage(explanation, {}, Buttons::OkCancel, Icon::Information) == Answer::Ok;
}

bool AdviceAccepted() {
  return platform::ShowMessage(kAdvice, {}, Buttons::YesNo, Icon::Information) == Answer::Yes;
}

// What the memory's imports ask of the program while an import command runs.
class CommandImportHost : public memory::PairImportHost {
 public:
  bool AskImportOptions(memory::ImportSettings& settings) override {
    if (!Client().Has(BrowserDialog::SentImport)) return true;
    SentImportPresenter options(nullptr);
    options.optionsOnly = true;
    options.SetOptions(settings);
    if (!Client().ShowSentImport(options)) return false;
    settings = options.Options();
    return true;
  }
  bool ConvertTmxToPairFile(const std::wstring& tmxPath, std::wstring& pairPath,
                            int& count) override {
    return doc::ConvertTmxToPairFile(tmxPath, pairPath, &count);
  }
};

// Everything an import command installs for its run: the command's questions in the memory's
// import and the import progress dialog.
class ImportScope {
 public:
  ImportScope() : previousHost_(memory::SetPairImportHost(&host_)) {}
  ~ImportScope() { memory::SetPairImportHost(previousHost_); }
  ImportScope(const ImportScope&) = delete;
  ImportScope& operator=(const ImportScope&) = delete;

 private:
  CommandImportHost host_;
  memory::PairImportHost* previousHost_;
  ScopedImportProgress progress_;
};

}  // namespace

int WordListKindOf(std::wstring_view path) {
  const std::wstring extension = common::ToLowerText(platform::ExtensionOf(path));
  if (extension == L".usr") return kUserEntries;
  if (extension == L".tmx") return kTmxWordList;
  return kStandardEntries;
}

void ImportWordListFile(dict::IDict& member, const std::wstring& path, int policy) {
  const int kind = WordListKindOf(path);
  if (kind == kTmxWordList)
    ImportTmxWordList(member, path, policy);
  else
    member.ImportWordList(path, kind, policy);
}

bool ConfirmTmxPairCount(int count) {
  const std::wstring counted = std::wstring(kPairCount) + std::to_wstring(count);
  if (count > kQuestionAbove) {
    return platform::ShowMessage(counted + std::wstring(kLongImport), {}, Buttons::OkCancel,
                                 Icon::Information) == Answer::Ok;
  }
  if (count > kNoticeAbove)
    platform::ShowMessage(counted + std::wstring(kPleaseWait), kWaitCaption, Buttons::Ok,
                          Icon::Information);
  return true;
}

// ---------------------------------------------------------------- the TMX corpus import

TmxCorpusImport::TmxCorpusImport(memory::SentLib* library, dict::IDict* dictionary,
                                 std::function<void()> turnLocalTmOn)
    : library_(library), dictionary_(dictionary), turnLocalTmOn_(std::move(turnLocalTmOn)) {}

bool TmxCorpusImport::Run(const std::wstring& tmxPath) {
  if (!library_) return true;
  std::wstring pairPath;
  int count = 0;
  if (!memory::ConvertTmxToPairFile(tmxPath, pairPath, count)) {
    platform::ShowMessage(kImportFailed);
    return true;
  }
  if (!ConfirmTmxPairCount(count)) return false;
  // The library's run saves the library and the user entries whatever it imported, also when
  // it was stopped; a second rewrite of a large library would only cost time.
  const memory::ImportOutcome outcome = library_->ImportPairFile(pairPath, count);
  platform::RemoveFile(pairPath);
  if (dictionary_) dictionary_->SaveUserFile();
  if (outcome.imported > 0 && !common::TheSettings().localTmFirst.On() &&
      platform::AskYesNo(kLocalTmOff, kWaitCaption))
    turnLocalTmOn_();
  return true;
}

// ---------------------------------------------------------------- commands

dict::IDict* CVelumirDoc::DictionaryMember() const {
  return transLocal_->Dictionary ? transLocal_->Dictionary->member.get() : nullptr;
}

memory::SentLib* CVelumirDoc::OpenSentenceLibrary() const {
  memory::SentLib* library = transLocal_->Library.get();
  return library && !library->LibraryPath.empty() ? library : nullptr;
}

void CVelumirDoc::AddImportCommands() {
  const auto wordLists = [this](app::CommandState& state) {
    state.enabled = Client().Has(BrowserDialog::DictImport) && DictionaryMember();
  };
  const auto sentences = [this](app::CommandState& state) {
    state.enabled = Client().Has(BrowserDialog::SentImport) && OpenSentenceLibrary();
  };
  // The library and the dictionary member as they are when the command runs.
  const auto imports = [this] {
    return KnowledgeImports(OpenSentenceLibrary(), DictionaryMember(),
                            [this] { CycleOptions(*this).ToggleLocalTm(); });
  };
  commands_.Add(cmd::ID_DICT_IMPORT, [imports] { imports().WordList(); }, wordLists);
  commands_.Add(cmd::ID_DICT_IMPORT_USER, [imports] { imports().UserDictionary(); }, wordLists);
  commands_.Add(cmd::ID_DICT_IMPORT_TMX, [imports] { imports().TmxWordList(); }, wordLists);
  commands_.Add(cmd::ID_SENT_Import, [imports] { imports().TxtSentences(); }, sentences);
  commands_.Add(cmd::ID_SENT_Import_BIL, [imports] { imports().BilSentences(); }, sentences);
  commands_.Add(cmd::ID_SENT_IMPORT_TMX, [imports] { imports().TmxCorpus(); }, sentences);
}

KnowledgeImports::KnowledgeImports(memory::SentLib* library, dict::IDict* member,
                                   std::function<void()> turnLocalTmOn)
    : library_(library), member_(member), turnLocalTmOn_(std::move(turnLocalTmOn)) {}

void KnowledgeImports::WordList() { RunWordListImport(kWordListExplanation); }
void KnowledgeImports::UserDictionary() { RunWordListImport(kUserDictionaryExplanation); }
void KnowledgeImports::TmxWordList() { RunWordListImport(kTmxWordListExplanation); }

// Each command only explains its format: every file is imported by its own kind, so a user
// file chosen under the standard command does not become entries headed by its flags.
void KnowledgeImports::RunWordListImport(std::wstring_view explanation) {
  if (!ExplanationAccepted(explanation)) return;
  dict::IDict* member = member_;
  if (!member) return;
  DictImportChoices choices;
  const DictImportStart start = [member](const DictImportChoices& now) {
    ImportSelectedPolicies(*member, now);
    member->SaveUserFile();
  };
  if (Client().ShowDictImport(choices, start)) ImportSelectedPolicies(*member, choices);
  member->SaveUserFile();
}

void KnowledgeImports::TxtSentences() {
  if (!ExplanationAccepted(kTxtSentencesExplanation)) return;
  ImportScope scope;
  ShowSentenceImportDialog(L"txt");
}

void KnowledgeImports::BilSentences() {
  if (!AdviceAccepted() || !ExplanationAccepted(kBilSentencesExplanation)) return;
  ImportScope scope;
  ShowSentenceImportDialog(L"bil");
}

void KnowledgeImports::TmxCorpus() {
  if (!AdviceAccepted()) return;
  ImportScope scope;
  const std::optional<std::wstring> tmx =
      platform::GetUi().ChooseOpenFile({}, {{L"TMX Files (*.tmx)", L"*.tmx"}}, {});
  if (tmx) {
    TmxCorpusImport import(library_, member_, turnLocalTmOn_);
    if (!import.Run(*tmx)) return;
  }
  ShowSentenceImportDialog(L"tmx");
}

void KnowledgeImports::ShowSentenceImportDialog(std::wstring_view fileType) {
  SentImportPresenter presenter(library_, std::wstring(fileType));
  Client().ShowSentImport(presenter);
}

bool ConvertTmxToPairFile(const std::wstring& tmxPath, std::wstring& pairPath, int* count) {
  int units = 0;
  if (!memory::ConvertTmxToPairFile(tmxPath, pairPath, units)) return false;
  if (count) *count = units;
  return ConfirmTmxPairCount(units);
}

}  // namespace doc
