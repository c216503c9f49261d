/*
 * Keeps the open document's text, its file and its current sentence in step, and passes work to
 * whichever surface is active: the own rich text, Word's document or the table. Opening reads a
 * file into text_ and binds it to a project; saving goes back through Serialize. GetASentOrPair is
 * the centre of sentence work: it takes the selection or the sentence at the caret and fills
 * sentence_, which the copy commands read. The mode operations near the end hide which surface is
 * in use. FindViews must run before work that relies on links_, which is why new and open call it
 * first.
 */
#include "document/KnowledgeBaseNames.h"
#include "document/VelumirDoc.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "document/PreTranslate.h"
#include "document/Projects.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "services/aids/IInterPart.h"
#include "services/AppCore.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"
#include "services/ICloudServices.h"
#include "common/Convert.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/DocConverter.h"
#include "document/DocGlobals.h"
#include "document/Options.h"
#include "services/editor/ICurSent.h"
#include "services/editor/ITargets.h"
#include "services/editor/IVelumirView.h"
#include "memory/MatchPopup.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/PlainText.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfReader.h"
#include "richtext/Placeholders.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/RtfWriter.h"
#include "richtext/segments/SegmentView.h"
#include "services/table/IMyGridView.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ITermTables.h"
#include "services/terms/ITermsSent.h"
#include "services/word/IWordFormView.h"

namespace cmd = common::cmd;

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;

// A reference and not a copy, so a reader sees the present content of memory::BracketText.
const std::wstring& CVelumirDoc::bracketPairs = memory::BracketText;

namespace {

constexpr std::size_t kDocNpos = std::wstring::npos;
constexpr std::wstring_view kUntitled = L"无标题";

bool DocContains(std::wstring_view text, std::wstring_view part) { return text.find(part) != kDocNpos; }

using rt::FileFormat;

// What a person could have written: no zero, no control character but tabs, line and page
// ends and the old end-of-file mark.
bool ReadsAsText(std::wstring_view text) {
  for (wchar_t c : text) {
    // An empty text passes, so an empty file opens as an empty document.
    if (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r' && c != L'\v' && c != L'\f' && c != 0x1A)
      return false;
  }
  return true;
}

// The kind of what Word's finder found, told as the rich-text finder tells it.
rt::seg::NextSentence KindFoundInWord(const std::wstring& source, const std::wstring& pair) {
  using rt::seg::NextSentence;
  // The raw sentence is tested first and wins if both texts are filled; two empty texts mean the
  // end of the text.
  return !source.empty() ? NextSentence::RawSentence
         : !pair.empty() ? NextSentence::Segment
                         : NextSentence::EndOfText;
}

// The lists a direction's source language starts with when its [SP] / [NSP] key is empty;
// nullopt for languages without defaults (nothing is written for them).

std::optional<std::wstring> DefaultDelimiters(common::Lang language) {
  using common::Lang;
  switch (language) {
    case Lang::English: return L"|, characterized|, wherein|;|]|";
    case Lang::Chinese: return L"|，其特征在于|，其中|；|】";
    case Lang::Japanese: case Lang::Korean: case Lang::German: case Lang::French:
    case Lang::Spanish: case Lang::Italian: case Lang::Russian: case Lang::Portuguese:
      return L"|;|；|]|】";
    default: return std::nullopt;
  }
}

std::optional<std::wstring> DefaultNonDelimiters(common::Lang language) {
  using common::Lang;
  switch (language) {
    case Lang::English: case Lang::German: case Lang::French: case Lang::Spanish:
    case Lang::Italian: case Lang::Russian: case Lang::Portuguese:
      return std::wstring(dict::kEnglishNoSplitWords.substr(0, dict::kEnglishNoSplitWords.size() - 1));
    // An empty string is not the same as nullopt here: LoadDelimiterList writes it to the key,
    // while nullopt leaves the key alone. Both end in a list made from an empty value.
    case Lang::Chinese: case Lang::Japanese: case Lang::Korean: return L"";
    default: return std::nullopt;
  }
}

// Reads the list of the key for the language, writing the default when the key is empty.
std::vector<std::wstring> LoadDelimiterList(const settings::Key& key,
                                            std::optional<std::wstring> fallback) {
  std::wstring value = settings::ReadText(key);
  // A value that is already set wins. The default is written back, so the next read finds it in
  // the settings and a user can edit it there.
  if (value.empty() && fallback) {
    value = *fallback;
    settings::WriteText(key, value);
  }
  return DelimiterItems(value);
}

constexpr std::wstring_view kTipFile =
    L"；\n\n是您想要的吗？\n\nTip：点击“源语言”或“目标语言”按钮可更改翻译方向；\n"
    L"或通过“知识库”->“选用”菜单来选择所需的翻译方向（知识库）。";
constexpr std::wstring_view kTipUntitled =
    L"；\n\n是您想要的吗？\n\nTip: \n点击“原文”或“译文”按钮可更改翻译方向；\n"
    L"或通过“知识库”->“选用”菜单来选择所需的翻译方向（知识库）。";

}  // namespace


std::wstring CVelumirDoc::ProjectFile(std::wstring_view suffix) const {
  return ProjectFilePath(suffix);
}

// links_ has to be set before the body runs, because ReadSettings already uses links_.qc. The
// commands and createProject_ capture this, so the document must stay at its address as long as
// they can be called.
CVelumirDoc::CVelumirDoc(DocumentLinks links)
    : links_(links),
      transLocal_(std::make_unique<memory::TransLocal>()) {
  statisticsMap_.reserve(10001);
  // From here on edits of text_ meet the markup guard, which is why loading and clearing the whole
  // text lift it with ProtectMarkupOff.
  text_.SetProtectionHook(rt::MarkupGuardHook());
  ReadSettings();
  AddCommands();
  createProject_ = [this](const std::wstring& path, std::wstring_view marker) {
    return CreateProjectSilently(path, marker);
  };
}

CVelumirDoc::~CVelumirDoc() {
  transLocal_.reset();
  statisticsMap_.clear();
}

void CVelumirDoc::ReadSettings() {
  // The ini's 1 is on; the switches' readers took no other value for on.
  switches_.matchOnly100 = settings::ReadNumber(keys::MatchOnly100) == 1;
  switches_.termNew = settings::ReadNumber(keys::TermNew) == 1;
  switches_.termNewGen = settings::ReadNumber(keys::TermNewAgi) == 1;
  switches_.termToGen = settings::ReadNumber(keys::Term2Agi) == 1;
  SetNewWordCloud(true);
  sentenceQaText_.clear();
  common::TheSettings().qcOnConfirm.Load();
  // The quality control link may be null when the document is made, so its settings are loaded
  // only if it is there.
  if (links_.qc) links_.qc->LoadQcSettings();
  common::TheSettings().projectType.Load();
  common::TheSettings().matchRate.Load();
  common::TheSettings().autoPopMatch.Load();
  // These states are not read from the settings. They are shared with other parts of the program,
  // so making a document resets them: no table mode, no caret on a pair copy, markup protected, no
  // grid command running.
  common::SetTableMode(false);
  SetCaretOnPairCopy(false);
  rt::SetProtectMarkup(true);
  SetGridCommandRunning(0);
}

bool CVelumirDoc::NewWordCloud() const { return memory::NewWordCloudTranslation(); }
// The switch lives in the memory code and not in switches_, so it is not tied to one document
// object.
void CVelumirDoc::SetNewWordCloud(bool on) { memory::SetNewWordCloudTranslation(on); }

namespace {
// Gives a pointer to the member, so that reading and setting a switch share one mapping. ToGen
// leaves the switch statement and gets termToGen from the last return, as would a value not
// listed.
bool DocSwitches::*TermSwitchMember(IDocServices::TermSwitch which) {
  switch (which) {
    case IDocServices::TermSwitch::New: return &DocSwitches::termNew;
    case IDocServices::TermSwitch::NewGen: return &DocSwitches::termNewGen;
    case IDocServices::TermSwitch::ToGen: break;
  }
  return &DocSwitches::termToGen;
}
}  // namespace

bool CVelumirDoc::TermSwitchOn(TermSwitch which) const {
  return switches_.*TermSwitchMember(which);
}
void CVelumirDoc::SetTermSwitch(TermSwitch which, bool on) {
  switches_.*TermSwitchMember(which) = on;
}

// The classic edit menu has its own command numbers for the two copies, so both numbers of a pair
// lead to the same method. The remaining groups are added by their own methods.
void CVelumirDoc::AddCommands() {
  commands_.Add(cmd::ID_CURSENT_COPY_SOURCE, [this] { CopySourceToClipboard(); });
  commands_.Add(cmd::ID_CURSENT_COPY_TARGET, [this] { CopyTargetToClipboard(); });
  // The classic edit menu's copies of the two.
  commands_.Add(cmd::ID_EDIT_COPY_SOURCE, [this] { CopySourceToClipboard(); });
  commands_.Add(cmd::ID_EDIT_COPY_TARGET, [this] { CopyTargetToClipboard(); });
  AddSentenceCycleCommands();
  AddImportCommands();
  AddLookupCommands();
  AddOptionCommands();
  AddPreTranslateCommands();
  AddReviewCommands();
  AddStatisticsCommands();
}

// ---------------------------------------------------------------- sentence rules

common::Direction CVelumirDoc::TranslationDirection() const { return common::TheDirection(); }
std::vector<std::wstring> CVelumirDoc::UserDelimiters() const { return SentenceDelimiters(); }
std::vector<std::wstring> CVelumirDoc::NonBreakList() const { return dict::NspList(); }

// ---------------------------------------------------------------- views

void CVelumirDoc::AttachView(app::IPaneView* view) {
  // A null view is ignored here. A view attached twice does no harm, since FindViews would only
  // take the same pointers again.
  if (view) views_.push_back(view);
}

void CVelumirDoc::SetWorkViews(app::IPaneView* richTextView, app::IPaneView* tableView) {
  richTextView_ = richTextView;
  tableView_ = tableView;
  // The casts give null when a view lacks the interface, so this call also clears links left from
  // earlier work views.
  links_.view = dynamic_cast<editor::IVelumirView*>(richTextView);
  links_.gridView = dynamic_cast<table::IMyGridView*>(tableView);
}

template <typename Interface, typename Pointer>
static void TakeIf(app::IPaneView* view, Pointer& pointer) {
  // The pointer changes only on a match. Called over a row of views, this makes the last match
  // win.
  if (auto* found = dynamic_cast<Interface*>(view)) pointer = found;
}

void CVelumirDoc::FindViews() {
  // These three are cleared and end up null when no view offers them. The remaining links keep
  // their former pointer until another view is found.
  links_.view = nullptr;
  links_.gridView = nullptr;
  links_.interPart = nullptr;
  app::IMainFrame& frame = Client().Frame();
  // The frame's work view first: the work views given to the document take precedence.
  std::vector<app::IPaneView*> views = views_;
  // Since the last match wins, the front is the weakest place: attached views, then the given work
  // views, then the panes override what the frame's work view offered.
  views.insert(views.begin(), frame.GetWorkView());
  views.push_back(richTextView_);
  views.push_back(tableView_);
  for (app::PaneKind kind : {app::PaneKind::CurrentSentence, app::PaneKind::InteractiveArea,
                             app::PaneKind::ResultPanes, app::PaneKind::TermTables}) {
    views.push_back(frame.GetPane(kind));
  }
  for (app::IPaneView* view : views) {
    if (!view) continue;
    TakeIf<editor::IVelumirView>(view, links_.view);
    TakeIf<editor::ICurSent>(view, links_.curSent);
    TakeIf<aids::IInterPart>(view, links_.interPart);
    TakeIf<editor::ITargets>(view, links_.targets);
    TakeIf<terms::ITermsSent>(view, links_.termsSent);
    TakeIf<table::IMyGridView>(view, links_.gridView);
    TakeIf<terms::ITermTables>(view, links_.termTables);
    // A term tables view can hold the sentence terms as a part of its own, which the cast above
    // does not see. When it has one, that part replaces the sentence terms found so far.
    if (auto* tables = dynamic_cast<terms::ITermTables*>(view)) {
      if (terms::ITermsSent* sentence = tables->SentenceTerms()) links_.termsSent = sentence;
    }
  }
}

bool CVelumirDoc::OnNewDocument() {
  // The views are looked up first because forgetting the sentence empties panes reached through
  // links_.
  FindViews();
  ForgetLastDocumentsSentence();
  // An untitled text belongs to no project.
  BindProjectToFile(L"");
  // The change flag is 0 while the text is replaced and goes back to 1 afterwards, so the clearing
  // is not handled like a change the user typed.
  if (links_.view) links_.view->SetChangeFlag(0);
  {
    // Lifts the guard for this block only; its destructor ends the exception before the view is
    // activated.
    rt::ProtectMarkupOff unprotected;
    text_.SetText(L"");
  }
  if (links_.view) {
    links_.view->SetChangeFlag(1);
    links_.view->Activate();
  }
  // An empty path is the sign of an untitled document that saving and the translation check look
  // for. The notes on the last file go with it, so the new text is not met with questions about an
  // old file.
  pathName_.clear();
  partlyReadFile_.clear();
  droppedNotice_.clear();
  Client().Frame().SetTitleText(kUntitled);
  return true;
}

// ---------------------------------------------------------------- files

void CVelumirDoc::SetPathName(const std::wstring& path, bool addToRecent) {
  std::error_code error;
  // With an error code a failing call does not throw, and the path is then kept as given. From the
  // folder /home/u the name "docs/../a.rtf" becomes "/home/u/a.rtf".
  const auto full = std::filesystem::absolute(platform::NativePath(path), error);
  pathName_ = error ? path : platform::Utf8ToWide(full.lexically_normal().string());
  if (addToRecent) Client().App().recentFiles.Add(pathName_);
}

bool CVelumirDoc::OnOpenDocument(const std::wstring& path) { return OpenCopyAs(path, path); }

// Reads the content from copy but gives the document the name path, so later saves go to path. For
// an ordinary open the two are the same.
bool CVelumirDoc::OpenCopyAs(const std::wstring& copy, const std::wstring& path) {
  if (!platform::FileExists(copy)) {
    platform::ShowMessage(L"无法打开文件：" + copy, {}, platform::Buttons::Ok,
                          platform::Icon::Error);
    return false;
  }
  // A file given at start-up is opened without a new document first: the views and panes
  // the results go to are found here too.
  FindViews();
  // A failed load returns before the sentence, the name and the title are changed, so they still
  // describe the document that was open.
  if (!Serialize(copy, false)) return false;
  ForgetLastDocumentsSentence();
  SetPathName(path, true);
  currentFilePath_ = pathName_;
  // Filling the text is not an edit by the user; without this SaveModified would ask about a
  // document just opened.
  text_.SetModified(false);
  Client().Frame().SetTitleText(pathName_);
  // Comes after SetPathName because the project is bound to the full path made there.
  ProjectCreation(*this, *projectRuns_).BindOpenedFile(pathName_);
  return true;
}

bool CVelumirDoc::Serialize(const std::wstring& path, bool storing) {
  if (storing) {
    // Done before the table test, so the last position is also written in table mode. In that mode
    // loading and storing both report success without touching the file.
    WriteLastPosition();
    rt::seg::SetLastSelStart(0);
  }
  // The table view holds the rows; the text behind it is written by the table view itself.
  if (common::TableMode()) return true;
  return storing ? StoreFile(path) : LoadFile(path);
}

void CVelumirDoc::WriteLastPosition() {
  // The position belongs to a project's settings; without a project there is nowhere to keep it.
  if (common::ProjectInfoPath().empty()) return;
  settings::WriteNumber(keys::LastPos, static_cast<int>(text_.GetSel().start), common::ProjectInfoPath());
}

// Builds the new document in loaded and puts it into text_ only at the end, so a file that cannot
// be read leaves the present text in place. The extension picks the route, but the first bytes
// decide whether RTF is really read.
bool CVelumirDoc::LoadFile(const std::wstring& path) {
  std::optional<rt::Document> loaded;
  std::wstring notice;
  std::uint32_t dropped = 0;
  const FileFormat format = rt::FileFormatOfName(path);
  switch (format) {
    case FileFormat::Rtf:
    case FileFormat::Plain: {
      std::string bytes;
      if (!platform::FileExists(path) || !platform::ReadFileBytes(path, bytes)) {
        platform::ShowMessage(L"打开文档失败。");
        return false;
      }
      rt::RtfReadResult result;
      // A plain text name is never read as RTF, even if its bytes begin like RTF. An RTF name
      // without the RTF start goes on to the text route below.
      if (format == FileFormat::Rtf && rt::IsRtfFileStart(bytes)) {
        loaded = rt::ReadRtfDocument(bytes, {}, &result);
        dropped = result.dropped;
        if (!result.complete)
          notice = L"文件" + path + L"的RTF内容不完整（文件在格式组结束之前中断），部分内容未能读出。";
      }
      // For a plain text name loaded is still empty here, so the first test is enough and result
      // is not looked at.
      if (!loaded || !result.ok) {
        // Not RTF, whatever the name says: text only when it reads as text.
        const platform::DecodedText decoded = platform::DecodeTextFile(bytes);
        if (!ReadsAsText(decoded.text)) {
          platform::ShowMessage(L"无法打开文件：" + path + L"\n该文件既不是RTF文档，也不是可识别的文本文件。",
                                {}, platform::Buttons::Ok, platform::Icon::Error);
          return false;
        }
        loaded = rt::PlainTextToDocument(decoded.text);
        // One notice is shown at most from this step: unreadable characters come before the wrong
        // format, because they mean that content was replaced.
        if (!decoded.clean) {
          notice = L"文件" + path + L"中有部分字符无法识别，已显示为替换符号。";
        } else if (format == FileFormat::Rtf) {
          notice = L"文件" + path + L"不是RTF格式，已作为纯文本打开。";
        }
      }
      break;
    }
    case FileFormat::Word: {
      // A file of ours that only carries a Word name holds RTF; a real Word file is converted.
      std::string bytes;
      if (!platform::FileExists(path) || !platform::ReadFileBytes(path, bytes)) {
        platform::ShowMessage(L"打开文档失败。");
        return false;
      }
      if (!rt::IsRtfFileStart(bytes)) {
        // When the converter gives nothing the load ends without a message from this method.
        std::optional<std::string> rtf = Client().DocConverter().ToRtf(path);
        if (!rtf) return false;
        bytes = std::move(*rtf);
      }
      rt::RtfReadResult result;
      loaded = rt::ReadRtfDocument(bytes, {}, &result);
      dropped = result.dropped;
      break;
    }
  }
  if (!loaded) return false;
  {
    rt::ProtectMarkupOff unprotected;
    if (!text_.SetContent(*loaded)) return false;
  }
  // Set for each kind of notice, including a file named RTF that was opened as plain text.
  // OnSaveDocument then asks before that file is overwritten. Dropped content is kept in a
  // separate note and not shown now.
  partlyReadFile_ = notice.empty() ? std::wstring() : path;
  droppedNotice_ = rt::DroppedContentNotice(dropped, path);
  if (!notice.empty()) platform::ShowMessage(notice, L"温馨提示", platform::Buttons::Ok, platform::Icon::Warning);
  return true;
}

// The format follows the name of the target and not the format that was loaded, so saving under
// another extension converts the document.
bool CVelumirDoc::StoreFile(const std::wstring& path) {
  switch (rt::FileFormatOfName(path)) {
    case FileFormat::Rtf: return rt::SaveDocumentFile(path, text_.Doc(), true);
    case FileFormat::Plain: return rt::SaveDocumentFile(path, text_.Doc(), false);
    case FileFormat::Word: return Client().DocConverter().FromRtf(rt::WriteRtf(text_.Doc()), path);
  }
  return false;
}

// Saving over a file that was not fully read needs a yes first. Saving to another file passes
// without the question and leaves the note in place for the original file.
bool CVelumirDoc::OnSaveDocument(const std::wstring& path) {
  if (!partlyReadFile_.empty() && platform::IsSameFile(path, partlyReadFile_)) {
    if (platform::ShowMessage(L"文件" + partlyReadFile_ +
                                  L"打开时未能完整读入，保存将以当前内容替换该文件，未读出的内容将丢失。\n是否仍要保存？",
                              L"温馨提示", platform::Buttons::YesNo,
                              platform::Icon::Question) != platform::Answer::Yes)
      return false;
    // Clearing the note records the answer, so the next save of the same file does not ask again.
    partlyReadFile_.clear();
  }
  // Compared with the document's own path, so SaveDocumentAs must call this before it sets the new
  // name; otherwise a new file would be taken for the opened one.
  if (!droppedNotice_.empty() && platform::IsSameFile(path, pathName_)) {
    if (platform::ShowMessage(droppedNotice_ + L"\n是否仍要保存？", L"温馨提示", platform::Buttons::YesNo,
                              platform::Icon::Question) != platform::Answer::Yes)
      return false;
    droppedNotice_.clear();
  }
  if (!Serialize(path, true)) return false;
  // Reached only after a successful store. After a failure the document still counts as changed,
  // so closing it asks again.
  text_.SetModified(false);
  return true;
}

bool CVelumirDoc::SaveCurrentDocument() {
  // Untitled is a state of the document, not a name: a project's "英中-无标题_Bil.rtf" has a path.
  if (pathName_.empty()) return SaveDocumentAs();
  return OnSaveDocument(pathName_);
}

std::wstring CVelumirDoc::DefaultSaveAsPath() const {
  if (!pathName_.empty()) return pathName_;
  std::wstring candidate;
  // Offers the first free name: with "Velumir Doc1.rtf" present it is "Velumir Doc2". When all 19
  // are taken the last one is returned.
  for (int n = 1; n <= 19; ++n) {
    candidate = platform::JoinPath(common::ProgramFolder(), L"Velumir Doc" + std::to_wstring(n));
    // The dialog adds ".rtf" to the name, so a saved document of that name counts as well.
    if (!platform::FileExists(candidate) && !platform::FileExists(candidate + L".rtf")) break;
  }
  return candidate;
}

bool CVelumirDoc::SaveDocumentAs() {
  const std::vector<platform::FileFilter> filters = {{L"Rtf File(*.rtf)", L"*.rtf"},
                                                     {L"Txt File(*.txt)", L"*.txt"}};
  std::optional<std::wstring> chosen =
      platform::GetUi().ChooseSaveFile(L"另存为", filters, DefaultSaveAsPath());
  if (!chosen || chosen->empty()) return false;
  std::wstring path = *chosen;
  // The extension has to be there before saving, because StoreFile chooses the format by it:
  // "report" becomes "report.rtf".
  if (platform::ExtensionOf(path).empty()) path += L".rtf";
  // The document takes the new name only after the file has been written. A cancelled dialog, a
  // declined question or a failed write leaves the old name.
  if (!OnSaveDocument(path)) return false;
  SetPathName(path, true);
  currentFilePath_ = pathName_;
  Client().Frame().SetTitleText(pathName_);
  return true;
}

// True means the caller may go on and replace or close the document. A cancelled question gives
// false.
bool CVelumirDoc::SaveModified() {
  // In table mode the work is in the table, which writes the file itself; the text behind it
  // is not saved (Serialize leaves it), so the question is the table's.
  if (common::TableMode()) {
    table::IMyGridView* grid = Links().gridView;
    return !grid || grid->QueryCloseTable();
  }
  if (!text_.IsModified()) return true;
  const std::wstring name =
      pathName_.empty() ? std::wstring(kUntitled) : platform::FileNameOf(pathName_);
  switch (platform::ShowMessage(L"是否保存对 " + name + L" 的更改？", {},
                                platform::Buttons::YesNoCancel, platform::Icon::Question)) {
    // The result of the save is passed on, so cancelling the save dialog of an untitled document
    // also stops the close.
    case platform::Answer::Yes: return SaveCurrentDocument();
    case platform::Answer::No: return true;
    default: return false;
  }
}

void CVelumirDoc::LoadSentenceDelimiters() {
  // Without a direction there is no source language to choose defaults for. Both lists are
  // emptied, so those of an earlier direction do not stay in force.
  if (common::TheDirection().Empty()) {
    SetSentenceDelimiters({});
    dict::SetNspList({});
    return;
  }
  const common::Lang language = common::TheDirection().Source();
  SetSentenceDelimiters(LoadDelimiterList(keys::SentenceDelimiters, DefaultDelimiters(language)));
  dict::SetNspList(LoadDelimiterList(keys::NonDelimiters, DefaultNonDelimiters(language)));
}

// ---------------------------------------------------------------- knowledge base and panes

// The analysis follows common::TheDirection().
void CVelumirDoc::NormalizePhrase(std::wstring_view text, int keep, int refresh) {
  // The analysis works on this copy, so the caller's text stays as it was. Its results come back
  // through shared state in the memory code and have to be fetched before another analysis runs.
  std::wstring sentence(text);
  transLocal_->NormalizePhrase(sentence, keep != 0, refresh != 0);
  sentence_.curUnits = memory::JoinedSentenceUnits();
  // The join count adds up over calls until the sentence is reset, whereas the units are replaced
  // by those of this call.
  sentence_.curUnitJoinCount += memory::SentenceJoinCount();
}

void CVelumirDoc::ResetCurrentSentence() {
  sentence_.Reset();
  SetCaretOnPairCopy(false);
  memory::LastMatchResult().Clear();
  // Zero for both ends means that no sentence is remembered; AcceptPlainSelection reads it that
  // way.
  rt::seg::SetLastSelStart(0);
  rt::seg::SetLastSelEnd(0);
}

// Removes what the last document left behind in the sentence, the panes and the analysis. The
// interactive area is refreshed last, when the entries and units it follows are already empty.
void CVelumirDoc::ForgetLastDocumentsSentence() {
  ResetCurrentSentence();
  ClearResultPanes();
  transLocal_->Entries.clear();
  memory::SetSentenceUnitList({});
  if (links_.interPart) links_.interPart->RefreshAfterAnalysis(true);
}

void CVelumirDoc::ClearResultPanes() {
  if (editor::ITargets* targets = links_.targets) {
    // Text is set only where there is some, which spares an empty pane a needless update.
    if (!targets->MemoryText().empty()) targets->SetMemoryText(L"");
    if (!targets->CloudText().empty()) targets->SetCloudText(L"");
  }
  common::MatchRate& rate = common::TheSettings().matchRate;
  // The match rate text goes back to the user's threshold, replacing what the last sentence
  // showed. The format box is updated only when the ribbon is in use.
  rate.TextFromThreshold();
  if (common::TheSettings().Ribbon()) {
    Client().Frame().SetFormatBoxText(cmd::ID_COMBO_MATCHFACTOR, rate.Text());
  }
  if (links_.view) links_.view->SetEditedBeforeSentence(false);
  dict::SetReanalysisFlag(false);
  if (links_.cloud) links_.cloud->ClearLastCloudAnswer();
  if (links_.curSent) links_.curSent->LoadTranslationRtf(L"");
  sentence_.tmTarget.clear();
  if (links_.matchPopup) links_.matchPopup->Hide();
  if (links_.cloud) links_.cloud->HideChatDialog();
  if (links_.targets) links_.targets->SetQaText(L"");
}

// ---------------------------------------------------------------- the current sentence

std::wstring CVelumirDoc::GetPairField(std::wstring_view pair, int field) {
  if (pair.empty()) return L"";
  static const std::wstring kBroken = L"格式错误";
  const std::size_t open = pair.find(L"{0>");
  const std::size_t middle = open == kDocNpos ? kDocNpos : pair.find(L"<}", open + 3);
  if (middle == kDocNpos) return kBroken;
  if (field == 1) return std::wstring(pair.substr(open + 3, middle - open - 3));
  const std::size_t target = pair.find(L"{>");
  // The search for "{>" starts at the front of the pair, so a mark standing before the end of "<}"
  // has to be turned away here.
  if (target == kDocNpos || target < middle + 2) return kBroken;
  if (field == 2) return std::wstring(pair.substr(middle + 2, target - middle - 2));
  const std::size_t close = pair.find(L"<0}");
  if (field != 3 || close == kDocNpos || close < target + 2) return kBroken;
  return std::wstring(pair.substr(target + 2, close - target - 2));
}

// True for a text without a single mark as well as for exactly one pair, so the caller must still
// tell the two apart. Two pairs in a row fail, because the first "<0}" is then not at the end.
bool CVelumirDoc::IsWholePair(std::wstring_view text) {
  const std::size_t open = text.find(L"{0>");
  const std::size_t middle = text.find(L"<}");
  const std::size_t target = text.find(L"{>");
  const std::size_t close = text.find(L"<0}");
  if (open == kDocNpos && middle == kDocNpos && target == kDocNpos && close == kDocNpos) return true;
  return open == 0 && middle != kDocNpos && target != kDocNpos && close != kDocNpos && middle < target &&
         target < close && close + 3 == text.size();
}

bool CVelumirDoc::CheckSelectedPairMarkup(const std::wstring& text) {
  // A text shorter than three characters cannot hold "{0>" or "<0}".
  if (text.size() < 3) return true;
  const std::size_t open = text.find(L"{0>");
  const std::size_t close = text.find(L"<0}");
  std::wstring_view refusal;
  if (open == kDocNpos) {
    if (close == kDocNpos) return true;
    refusal = L"所选内容包含双语格式符，但双语格式符不全，请重新选择。";
  } else if (open != 0) {
    refusal = L"所选双语句对格式符之前对包含多余内容，请重新选择。";
  } else {
    // A pair that begins correctly passes only if its first "<0}" ends the text. A missing end
    // mark and text after the end get the same message.
    if (close != kDocNpos && close + 3 == text.size()) return true;
    refusal = L"所选双语句对格式符之后对包含多余内容，请重新选择。";
  }
  platform::ShowMessage(refusal);
  return false;
}

// The match field of a pair: the text between its first "<}" and its first "{>".
void CVelumirDoc::TakePairFields(const std::wstring& pair) {
  // For "{0>Hello<}85{>Bonjour<0}" the front part is "{0>Hello<}85" and the match field "85".
  // Without "{>" the earlier match field stays; without "<}" the whole front part is taken.
  const std::size_t target = pair.find(L"{>", 1);
  if (target == kDocNpos) return;
  std::wstring before = pair.substr(0, target);
  sentence_.matchField = before;
  const std::size_t middle = before.find(L"<}", 1);
  if (middle != kDocNpos) sentence_.matchField = before.substr(middle + 2);
}

namespace {

// The places of a pair's four marks in order; close is npos when one is missing.
struct PairMarks {
  std::size_t open, middle, target, close;
};

// Looks for each mark behind the one before it and carries npos on from the first that is missing.
// Testing close alone therefore tells whether all four are there in order.
PairMarks FindPairMarks(const std::wstring& pair) {
  const std::size_t open = pair.find(L"{0>");
  const std::size_t middle = open == kDocNpos ? kDocNpos : pair.find(L"<}", open + 3);
  const std::size_t target = middle == kDocNpos ? kDocNpos : pair.find(L"{>", middle + 2);
  const std::size_t close = target == kDocNpos ? kDocNpos : pair.find(L"<0}", target + 2);
  return {open, middle, target, close};
}

}  // namespace

void CVelumirDoc::FillSourceRtf() {
  // Word's sentence comes as plain text, and as RTF where it holds an object (a footnote with
  // its mark, a bookmark, a picture), so that the object stands in as a placeholder and the
  // confirm puts it back into the target.
  sentence_.curSourceRtf = InDocMode() ? WordRangeRtfWithObjects() : GetSelectionRtf();
  // The masked text is made from the RTF set just above, and the analysis then works on the masked
  // text; the order of the three steps matters.
  sentence_.curSourceMasked =
      rt::MaskRtfPictures(sentence_.curSourceRtf, sentence_.curSourceRtfMasked);
  sentence_.curAnalysisSource = sentence_.curSourceMasked;
}

// The pair is the selection of the bilingual text: the RTF of its source and of its target is
// that of the text between the marks.
std::wstring CVelumirDoc::WordRangeRtfWithObjects(rt::Pos start, rt::Pos end) {
  word::IWordFormView* word = WordView();
  if (!word) return {};
  // A negative start stands for the selection, whose range is then filled in by Word. Other
  // callers pass the range of a pair's source.
  if (start < 0) word->GetSelectedTextAndRange(start, end);
  if (start >= end) return {};
  const std::wstring rtf = word->GetRangeRtf(start, end);
  // Returns the RTF only if its plain text has an object character. An empty result therefore
  // means ordinary text, and FillWordPairRtf relies on that.
  return rt::RtfToPlainText(rtf).find(rt::kObjectChar) == kDocNpos ? std::wstring() : rtf;
}

void CVelumirDoc::FillPairRtf() {
  // Word's pair with an object is tried first. If that fails, the branch below clears the RTF
  // fields, so nothing of the previous sentence is left in them.
  if (InDocMode() && FillWordPairRtf()) return;
  if (InDocMode()) {
    // Word's pair comes as plain text: no RTF of its parts, its target as it reads.
    sentence_.curPairRtf.clear();
    sentence_.curSourceRtf.clear();
    sentence_.curTargetRtf.clear();
    sentence_.curSourceRtfMasked.clear();
    sentence_.curSourceMasked.clear();
    sentence_.curAnalysisSource.clear();
    sentence_.curTargetRtfMasked.clear();
    sentence_.curTarget = GetPairField(sentence_.curPair, 3);
    sentence_.curTargetMasked = sentence_.curTarget;
    return;
  }
  const rt::Range sel = text_.GetSel();
  const std::wstring pair = text_.TextRange(sel.start, sel.end);
  sentence_.curPairRtf = GetSelectionRtf();
  const auto [open, middle, target, close] = FindPairMarks(pair);
  sentence_.curSourceRtf.clear();
  sentence_.curTargetRtf.clear();
  if (close != kDocNpos) {
    // Offsets in the pair's text are added to the start of the selection: with the selection at
    // 100 and "<}" at 8 the source runs from 103 to 108. This relies on one character of text for
    // one position.
    const auto at = [&](std::size_t offset) { return sel.start + static_cast<rt::Pos>(offset); };
    sentence_.curSourceRtf = text_.GetRangeRtf(at(open + 3), at(middle), true);
    sentence_.curTargetRtf = text_.GetRangeRtf(at(target + 2), at(close), true);
  }
  sentence_.curSourceMasked =
      rt::MaskRtfPictures(sentence_.curSourceRtf, sentence_.curSourceRtfMasked);
  sentence_.curAnalysisSource = sentence_.curSourceMasked;
  // The target is masked with the source's RTF at hand, so curSourceRtf must be filled before this
  // call.
  sentence_.curTargetMasked = rt::MaskRtfObjects(
      sentence_.curTargetRtf, sentence_.curTargetRtfMasked, sentence_.curSourceRtf);
  sentence_.curTarget = rt::RtfToPlainText(sentence_.curTargetRtf);
}

// Word's pair whose source holds an object: the RTF of its source and target, as the own view
// reads them. False for any other pair, which comes as plain text.
bool CVelumirDoc::FillWordPairRtf() {
  word::IWordFormView* word = WordView();
  if (!word) return false;
  rt::Pos start = 0, end = 0;
  const std::wstring pair = word->GetSelectedTextAndRange(start, end);
  const auto [open, middle, target, close] = FindPairMarks(pair);
  if (close == kDocNpos) return false;
  const auto at = [&](std::size_t offset) { return start + static_cast<rt::Pos>(offset); };
  const std::wstring sourceRtf = WordRangeRtfWithObjects(at(open + 3), at(middle));
  // A source without an object ends here, before a field of sentence_ has been changed, so
  // FillPairRtf can take the plain route.
  if (sourceRtf.empty()) return false;
  sentence_.curPairRtf.clear();
  sentence_.curSourceRtf = sourceRtf;
  sentence_.curTargetRtf = word->GetRangeRtf(at(target + 2), at(close));
  sentence_.curSourceMasked =
      rt::MaskRtfPictures(sentence_.curSourceRtf, sentence_.curSourceRtfMasked);
  sentence_.curAnalysisSource = sentence_.curSourceMasked;
  sentence_.curTargetMasked = rt::MaskRtfObjects(
      sentence_.curTargetRtf, sentence_.curTargetRtfMasked, sentence_.curSourceRtf);
  // Taken from the pair's plain text and not from the RTF, so curPair must already hold this pair
  // when the method is called.
  sentence_.curTarget = GetPairField(sentence_.curPair, 3);
  return true;
}

// Takes selected plain text as the current sentence if it touches the remembered one. With 10 to
// 20 remembered, 15 to 18 overlaps and 10 to 12 shares the start, but 20 to 25 is refused. With
// nothing remembered a selection at 0 passes the first test and a later one the last. Standing on
// a pair, or a caller's wish, refuses it in any case.
bool CVelumirDoc::AcceptPlainSelection() {
  // The selection of the text the mode works on: Word's document in mode "Doc".
  rt::Range sel;
  const std::wstring selected = GetSelectionAndText(sel.start, sel.end);
  const bool remembered = rt::seg::LastSelStart() != 0 || rt::seg::LastSelEnd() != 0;
  const bool accepted =
      !refusePlainSelectionNow_ && !sentence_.caretOnPair && !CaretOnPairCopy() &&
      (sel.start == rt::seg::LastSelStart() || sel.end == rt::seg::LastSelEnd() ||
       (sel.start < rt::seg::LastSelEnd() && sel.end > rt::seg::LastSelStart()) || (!remembered && sel.start > 0));
  if (!accepted) {
    // Lets the caller tell a refused selection from a sentence that was not found. caretOnPair is
    // cleared as well, so it does not refuse the next attempt.
    sentence_.selectionRefused = true;
    sentence_.caretOnPair = false;
    return false;
  }
  sentence_.curSource = sentence_.curWorkSource = selected;
  // Source and pair exclude each other as the current sentence, so the former pair is removed
  // together with its selected text.
  sentence_.curPair.clear();
  sentence_.curWorkPair.clear();
  SetSelectedPairText({});
  rt::seg::SetLastSelStart(sel.start);
  rt::seg::SetLastSelEnd(sel.end);
  sentence_.caretOnPair = false;
  return true;
}

bool CVelumirDoc::TakeSelectedPair(const std::wstring& selection) {
  sentence_.curPair = sentence_.curWorkPair = selection;
  sentence_.curWorkPair = TrimSelectionText(sentence_.curWorkPair);
  SetSelectedPairText(selection);
  // The selected pair is the current sentence: the confirm finds it by this range.
  rt::Pos start = 0, end = 0;
  // The range is read after the trimming above, which may have moved the selection in the text.
  GetSelectionAndText(start, end);
  rt::seg::SetLastSelStart(start);
  rt::seg::SetLastSelEnd(end);
  sentence_.curSource = GetPairField(sentence_.curPair, 1);
  sentence_.curWorkSource = sentence_.curSource;
  TakePairFields(sentence_.curWorkPair);
  // A pair without a source to translate is reported as not found, although its fields have been
  // taken by now.
  if (sentence_.curSource.empty() || sentence_.curSource == L" ") return false;
  sentence_.caretOnPair = true;
  return true;
}

// Finds the sentence to work on in one of three ways: a selection without marks, a selection that
// is one whole pair, or the sentence or pair at the caret. sentence_ receives the result, and
// withRtf adds the formatted and masked forms. False means that there is nothing to work on;
// selectionRefused tells whether a plain selection was turned down.
bool CVelumirDoc::GetASentOrPair(bool refusePlainSelection, bool withRtf) {
  sentence_.selectionRefused = false;
  refusePlainSelectionNow_ = refusePlainSelection;
  std::wstring selected = GetSelectedText();
  if (!selected.empty()) {
    if (!CheckSelectedPairMarkup(selected)) return false;
    if (IsWholePair(selected)) {
      // IsWholePair also accepts text without marks, so this test separates plain text from a real
      // pair.
      if (selected.find(L"{0>") == kDocNpos) {
        if (!AcceptPlainSelection()) return false;
        if (withRtf) FillSourceRtf();
        return true;
      }
      if (!TakeSelectedPair(selected)) return false;
      if (withRtf) FillPairRtf();
      return true;
    }
    // Part of a pair: the pair at the start of the selection is meant.
    rt::Pos start = 0, end = 0;
    GetSelectionAndText(start, end);
    if (InDocMode()) {
      if (word::IWordFormView* word = WordView()) word->SetSelectionRange(start, start);
    } else {
      text_.SetSel(start, start);
    }
    // If the selection could not be collapsed, the search at the caret would start from the wrong
    // state, so the method gives up.
    if (!GetSelectedText().empty()) return false;
  }
  // When nobody was asked, as in table mode, the source and pair already in sentence_ stay and are
  // used below.
  if (SentenceAtCaret at = FindSentenceAtCaret(withRtf); at.asked) {
    sentence_.curSource = std::move(at.source);
    sentence_.curPair = std::move(at.pair);
  }
  // A raw sentence goes before a pair, in the same order as KindFoundInWord.
  if (!sentence_.curSource.empty()) {
    sentence_.curWorkSource = sentence_.curSource;
    sentence_.caretOnPair = false;
    if (withRtf) FillSourceRtf();
    return true;
  }
  if (sentence_.curPair.empty()) return false;
  sentence_.curWorkPair = sentence_.curPair;
  sentence_.curSource = GetPairField(sentence_.curPair, 1);
  sentence_.curWorkSource = sentence_.curSource;
  TakePairFields(sentence_.curWorkPair);
  sentence_.caretOnPair = true;
  if (withRtf) FillPairRtf();
  return true;
}

bool CVelumirDoc::AskDirection(std::wstring_view tip) {
  const std::wstring question =
      L"当前翻译方向为：" + DirectionName(common::TheDirection()) + std::wstring(tip);
  return platform::ShowMessage(question, L"温馨提示", platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes;
}

// Lets translation start only on a bilingual file, and makes one from a source document or an
// untitled text after the user has confirmed the direction. Outside the RTF mode there is nothing
// to check.
bool CVelumirDoc::CheckTranslatableDocument() {
  if (!common::TheSettings().InRtfMode()) return true;
  const std::wstring path = pathName_;
  if (!path.empty()) {
    std::wstring_view refusal;
    // The markers are looked for in this order, and the first one found decides. A path with none
    // of them is taken as a source document.
    if (DocContains(path, L"_Ori.")) {
      refusal = L"原文状态不允许翻译，请回到双语状态再翻译。";
    } else if (DocContains(path, L"_Tar.")) {
      refusal = L"译文状态不允许翻译，请回到双语状态再翻译。";
    } else if (DocContains(path, L"_Ref.")) {
      refusal = L"双语参考对照格式状态不允许翻译，请回到双语状态再翻译。";
    } else if (DocContains(path, L"_Bil.")) {
      return true;
    } else {
      if (!AskDirection(kTipFile)) return false;
      // False as well when no project maker is set, so the caller does not go on without a
      // bilingual file.
      return createProject_ && createProject_(path, L"_Bil");
    }
    platform::ShowMessage(refusal);
    return false;
  }
  std::wstring tip(kTipUntitled);
  // The ribbon names its two language buttons differently, so the tip is changed to the words the
  // user sees there.
  if (ribbonCommand_) {
    common::ReplaceAllWide(tip, L"原文", L"源语言");
    common::ReplaceAllWide(tip, L"译文", L"目标语言");
  }
  if (!AskDirection(tip)) return false;
  const std::wstring untitled = UntitledDocumentPath(common::TheDirection());
  // The project is made from a path, so the untitled text first needs a file, and the file needs
  // its folder. If saving fails the document stays untitled.
  platform::CreateFolders(platform::FolderOf(untitled));
  if (!OnSaveDocument(untitled)) return false;
  SetPathName(untitled, true);
  currentFilePath_ = pathName_;
  return createProject_ && createProject_(untitled, L"_Bil");
}

void CVelumirDoc::CopyToClipboard(const std::wstring& text, std::wstring_view missingMessage) {
  platform::Clipboard& clipboard = platform::GetClipboard();
  if (!clipboard.Open()) return;
  // With nothing to copy the user gets a message and SetText is not called. Both branches go on to
  // Close, so the clipboard is not left open.
  if (text.empty()) {
    platform::ShowMessage(missingMessage);
  } else {
    clipboard.SetText(text);
  }
  clipboard.Close();
}

void CVelumirDoc::CopySourceToClipboard() {
  CopyToClipboard(sentence_.curSource, L"未找到当前句原文");
}
void CVelumirDoc::CopyTargetToClipboard() {
  CopyToClipboard(sentence_.curTarget, L"未找到当前句译文");
}

// ---------------------------------------------------------------- mode operations

bool CVelumirDoc::InDocMode() const { return common::TheSettings().InDocMode(); }

word::IWordFormView* CVelumirDoc::WordView() const {
  // A view linked to the document goes first, else the frame's work view is tried. The result is
  // null when neither is a Word view, so callers test it.
  if (links_.wordView) return links_.wordView;
  return dynamic_cast<word::IWordFormView*>(Client().Frame().GetWorkView());
}

void CVelumirDoc::LeaveSegmentMarks() {
  if (common::TableMode()) return;
  if (InDocMode()) {
    if (word::IWordFormView* word = WordView()) word->LeaveCurrentSegment();
  } else if (links_.view) {
    links_.view->RemoveProtectMarks();
  } else {
    // Without a bilingual view a temporary SegmentView works directly on the same text.
    rt::seg::SegmentView(text_, *this).RemoveProtectMarks();
  }
}

std::wstring CVelumirDoc::GetSelectedText() {
  if (common::TableMode()) return L"";
  if (InDocMode()) {
    word::IWordFormView* word = WordView();
    return word ? word->GetSelectedText() : L"";
  }
  return text_.GetSelText();
}

// Leaves start and end as they were in table mode and when no Word view is found, so callers
// should set them beforehand.
std::wstring CVelumirDoc::GetSelectionAndText(rt::Pos& start, rt::Pos& end) {
  if (common::TableMode()) return L"";
  if (InDocMode()) {
    word::IWordFormView* word = WordView();
    return word ? word->GetSelectedTextAndRange(start, end) : L"";
  }
  const rt::Range sel = text_.GetSel();
  start = sel.start;
  end = sel.end;
  return text_.GetSelText();
}

void CVelumirDoc::RestoreSelection(rt::Pos start, rt::Pos end) {
  if (common::TableMode()) return;
  if (InDocMode()) {
    word::IWordFormView* word = WordView();
    // With an empty window text Word has nothing to select in, and the selection is left alone.
    if (word && !word->WindowText().empty()) word->SetSelectionRange(start, end);
    return;
  }
  // The final paragraph mark is not counted in the length, so a range may end at it.
  if (end <= text_.TextLength()) text_.SetSel(start, end);
}

void CVelumirDoc::MoveCaretToStart() {
  if (common::TableMode()) return;
  if (InDocMode()) {
    if (word::IWordFormView* word = WordView()) word->SetSelectionRange(0, 0);
    return;
  }
  text_.SetSel(0, 0);
}

void CVelumirDoc::SaveWorkingFile(const std::wstring& path) {
  if (common::TableMode()) return;
  if (InDocMode()) {
    // Word saves its own document under its own name, so path plays no part in this mode.
    if (word::IWordFormView* word = WordView()) word->RunFileSave();
    return;
  }
  OnSaveDocument(path);
}

rt::seg::FoundSentence CVelumirDoc::FindNextSentence() {
  rt::seg::FoundSentence next;
  if (common::TableMode()) return next;
  if (InDocMode()) {
    if (word::IWordFormView* word = WordView()) {
      if (auto found = word->FindCurrentSentence(SentenceDelimiters(), dict::NspList(),
                                                 word::kSentenceLimit)) {
        next.sentence = std::move(found->source);
        next.pair = std::move(found->pair);
      }
      // Also runs when Word found nothing: both texts are then empty and the kind becomes
      // EndOfText, which can end a walk through the sentences.
      next.kind = KindFoundInWord(next.sentence, next.pair);
    }
    return next;
  }
  return FindInRichText(false);
}

// Through the bilingual view when one shows the text, else on the text directly.
rt::seg::FoundSentence CVelumirDoc::FindInRichText(bool withRtf) {
  if (links_.view) return links_.view->GetNextSentence(withRtf);
  // On this route withRtf has no effect; the formatted forms are asked for only from the view.
  return rt::seg::SegmentView(text_, *this).GetNextSentence();
}

void CVelumirDoc::FocusWorkView() {
  if (common::TableMode() || InDocMode()) return;
  if (links_.view) links_.view->Activate();
}

// Unlike FindNextSentence, a Word search without a result returns with asked still unset.
// GetASentOrPair then keeps the sentence it has instead of overwriting it with empty texts.
SentenceAtCaret CVelumirDoc::FindSentenceAtCaret(bool withRtf) {
  SentenceAtCaret at;
  if (common::TableMode()) return at;
  if (InDocMode()) {
    word::IWordFormView* word = WordView();
    auto found = word ? word->FindCurrentSentence(SentenceDelimiters(), dict::NspList(),
                                                  word::kSentenceLimit)
                      : std::nullopt;
    if (!found) return at;
    at.source = std::move(found->source);
    at.pair = std::move(found->pair);
    at.kind = KindFoundInWord(at.source, at.pair);
    at.asked = true;
    return at;
  }
  rt::seg::FoundSentence next = FindInRichText(withRtf);
  at.kind = next.kind;
  at.source = std::move(next.sentence);
  at.pair = std::move(next.pair);
  at.asked = true;
  return at;
}

// ---------------------------------------------------------------- selection operations

void CVelumirDoc::CollapseSelectionToEnd() {
  if (InDocMode()) {
    if (word::IWordFormView* word = WordView()) word->CollapseSelectionToEnd();
    return;
  }
  const rt::Range sel = text_.GetSel();
  text_.SetSel(sel.end, sel.end);
}

// Removes leading blanks and one line end, and narrows the selection in text_ by the same amount
// so that both stay in step. "  Hi" with CR LF, selected from 10 to 16, becomes "Hi" selected from
// 12 to 14.
std::wstring CVelumirDoc::TrimSelectionText(std::wstring text) {
  while (!text.empty() && text.front() == L' ') {
    text.erase(0, 1);
    const rt::Range sel = text_.GetSel();
    text_.SetSel(sel.start + 1, sel.end);
  }
  // A paragraph mark is one position here; a text that holds CR LF gives up both.
  rt::Pos lineEnd = 0;
  // CR LF is tested before a single line end; otherwise only the LF would go and the CR would
  // remain.
  if (text.size() >= 2 && text.ends_with(L"\r\n")) {
    lineEnd = 2;
  } else if (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) {
    lineEnd = 1;
  }
  if (lineEnd > 0) {
    text.resize(text.size() - static_cast<std::size_t>(lineEnd));
    const rt::Range sel = text_.GetSel();
    text_.SetSel(sel.start, sel.end - lineEnd);
  }
  return text;
}

std::wstring CVelumirDoc::GetSelectionRtf() const {
  std::wstring rtf;
  // Reads the own text and not Word's document, so FillSourceRtf uses WordRangeRtfWithObjects in
  // Word's mode.
  text_.GetSelectedRtf(rtf, true);
  return rtf;
}

}  // namespace doc
