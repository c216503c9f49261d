// The document's cloud commands: the current sentence, the references and the back
// translation (from the current sentence or, in table mode, from the grid's current row), the
// switch toggles, the engine settings and the chat window.
#include "cloud/CloudAccount.h"
#include "cloud/SelectedEngines.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/CloudRequests.h"
#include "document/DocGlobals.h"
#include "document/PreTranslate.h"
#include "document/VelumirDoc.h"
#include "platform/ui.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/editor/ICurSent.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"
#include "richtext/Placeholders.h"

namespace cmd = common::cmd;

namespace doc {

namespace {

namespace keys = common::settings::keys;
using common::settings::WriteText;

// Ties a command to the purpose number its handler sends. A new row is registered by AddCommands
// without further code, but its purpose must also fall into a branch of CloudTranslateCurrent, or
// the command does nothing in table mode.
struct PurposeCommand {
  int id;
  int purpose;
};

// Source references into English .. Russian.
constexpr PurposeCommand kSourceReferences[] = {
    {cmd::ID_TRANSCLOUD_REF_EN, 1300}, {cmd::ID_TRANSCLOUD_REF_CN, 1301},
    {cmd::ID_TRANSCLOUD_REF_JP, 1302}, {cmd::ID_TRANSCLOUD_REF_KR, 1303},
    {cmd::ID_TRANSCLOUD_REF_DE, 1304}, {cmd::ID_TRANSCLOUD_REF_FR, 1305},
    {cmd::ID_TRANSCLOUD_REF_SP, 1306}, {cmd::ID_TRANSCLOUD_REF_IT, 1307},
    {cmd::ID_TRANSCLOUD_REF_RU, 1308},
};
// Target references, and the back translation.
constexpr PurposeCommand kTargetReferences[] = {
    {cmd::ID_TRANSCLOUD_REF_TAR_EN, 1400}, {cmd::ID_TRANSCLOUD_REF_TAR_CN, 1401},
    {cmd::ID_TRANSCLOUD_REF_TAR_JP, 1402}, {cmd::ID_TRANSCLOUD_REF_TAR_KR, 1403},
    {cmd::ID_TRANSCLOUD_REF_TAR_DE, 1404}, {cmd::ID_TRANSCLOUD_REF_TAR_FR, 1405},
    {cmd::ID_TRANSCLOUD_REF_TAR_SP, 1406}, {cmd::ID_TRANSCLOUD_REF_TAR_IT, 1407},
    {cmd::ID_TRANSCLOUD_REF_TAR_RU, 1408}, {cmd::ID_TRANSCLOUD_REVERSE, 11},
};
constexpr int kTranslateSentenceCommands[] = {cmd::IDC_TRANSCLOUD, cmd::ID_TRANSCLOUD_CURRENT,
                                              cmd::ID_TRANSCLOUD};

// A reference to the application's own switches, not a copy: what the toggles below write is at
// once what other readers see.
app::CloudSwitches& Switches() { return Client().App().cloudSwitches; }

void ShowTip(std::wstring_view text) {
  platform::ShowMessage(text, kTipCaption, platform::Buttons::Ok, platform::Icon::Information);
}

// The range covers the purposes of kSourceReferences, and three single numbers are accepted
// besides; 1309, for example, is not a source reference.
bool IsReferenceOfSource(unsigned purpose) {
  return (purpose >= 1300 && purpose <= 1308) || purpose == 1330 || purpose == 1334 ||
         purpose == 1361;
}

// The same numbers as for the source with 100 added, so 1334 becomes 1434. The back translation's
// 11 belongs to neither group and has its own branch in CloudTranslateCurrent.
bool IsReferenceOfTarget(unsigned purpose) {
  return (purpose >= 1400 && purpose <= 1408) || purpose == 1430 || purpose == 1434 ||
         purpose == 1461;
}

// f2TermEnabled is not counted, since ToggleF2Term turns it on only together with f2Enabled.
int CombinedSwitch() {
  const app::CloudSwitches& s = Switches();
  return (s.giftTrafficEnabled || s.f2Enabled || s.cloudApiEnabled) ? 1 : 0;
}

// Sets the explicit-command flag around one request.
class ExplicitCommand {
 public:
  ExplicitCommand() { SetCloudCurrentSentenceFlag(true); }
  // Runs on each way out of the scope, an exception included. It sets false and does not restore
  // an earlier value, so two of these must not be nested: the end of the inner one would clear the
  // flag for the outer one.
  ~ExplicitCommand() { SetCloudCurrentSentenceFlag(false); }
  ExplicitCommand(const ExplicitCommand&) = delete;
  ExplicitCommand& operator=(const ExplicitCommand&) = delete;
};

}  // namespace

// The handlers keep this, so the object must outlive their use by the table. Most commands are
// shown as enabled at all times, and their handlers check for a document, a selection or a text
// when they run.
void CloudRequests::AddCommands(app::CommandTable& table) {
  const auto enabled = [](app::CommandState& state) { state.enabled = true; };
  for (int id : kTranslateSentenceCommands)
    table.Add(id, [this] { OnCloudTranslateSentence(); }, enabled);
  // p copies the purpose into the handler, which runs after the loop is over.
  for (const PurposeCommand& command : kSourceReferences)
    table.Add(command.id, [this, p = command.purpose] { OnTranslateSource(p); }, enabled);
  for (const PurposeCommand& command : kTargetReferences)
    table.Add(command.id, [this, p = command.purpose] { OnTranslateTarget(p); }, enabled);
  table.Add(cmd::ID_TRANSCLOUD_REF, [this] { OnReferenceHint(false); }, enabled);
  table.Add(cmd::ID_TRANSCLOUD_REF_TAR, [this] { OnReferenceHint(true); }, enabled);
  table.Add(cmd::IDC_PRETRANS_CLOUDS, [this] { OnPreTranslationSettings(); },
            [](app::CommandState& state) {
              // The toggles below do not update the combined value, so it is worked out again
              // whenever the command's state is asked for; the check mark then follows them.
              Switches().anyCloudEngineOn = CombinedSwitch();
              state.enabled = true;
              state.checked = Switches().anyCloudEngineOn != 0;
            });
  const auto chat = [this](app::CommandState& state) { state.enabled = chat_ != nullptr; };
  table.Add(cmd::ID_CLOUD_CHATGPT40, [this] { OpenChat(L"Orlin_Chat_40.dll"); }, chat);
  table.Add(cmd::ID_CLOUD_CHATGPT, [this] { OpenChat(L"Orlin_35.dll"); }, chat);
}

// Lets a caller elsewhere make a request with the flag set, as the handlers here do for their own.
void CloudRequests::CloudTranslateForCommand(const std::wstring& text, int value, int purpose) {
  ExplicitCommand flag;
  CloudTranslate(text, value, purpose);
}

// Gives -1 when there is no grid, the same value that requests outside table mode pass.
int CloudRequests::TableRowValue() const {
  table::IMyGridView* view = doc_.Links().gridView;
  table::IGridCtrl* grid = view ? view->Grid() : nullptr;
  return grid ? grid->CurrentRow() : -1;
}

// Chooses the grid row's text by purpose: source references send the source, target references and
// the back translation the target. After normalising, a purpose that fits no branch sends nothing.
void CloudRequests::CloudTranslateCurrent(unsigned purpose, int value) {
  platform::BusyCursor busy;
  purpose = static_cast<unsigned>(NormalizedPurpose(static_cast<int>(purpose)));
  table::IMyGridView* view = doc_.Links().gridView;
  table::IGridCtrl* grid = view ? view->Grid() : nullptr;
  if (!grid) return;
  // With no current row both texts are empty. They come from row and not from the sentence editor,
  // so emptying the editor below does not lose the text to be sent.
  const table::SegmentTexts row = grid->GetCurrentSegment().value_or(table::SegmentTexts{});
  const std::wstring& source = row.source;
  const std::wstring& target = row.target;
  editor::ICurSent* curSent = doc_.Links().curSent;
  const auto translate = [&](const std::wstring& text, int requestPurpose, bool emptyEditor) {
    // The editor is emptied before the request; done afterwards, it could wipe a translation
    // already placed there.
    if (emptyEditor && curSent) curSent->LoadTranslationRtf(L"");
    ExplicitCommand flag;
    CloudTranslate(text, value, requestPurpose);
  };
  if (IsReferenceOfSource(purpose)) {
    translate(source, static_cast<int>(purpose), false);
  } else if (IsReferenceOfTarget(purpose)) {
    translate(target, static_cast<int>(purpose), true);
  } else if (purpose == 9) {
    // Purpose 9 stands for the whole sentence command only inside this method; the request goes
    // out as 1, as it does from the bilingual view.
    translate(source, 1, true);
  } else if (purpose == 11) {
    translate(target, 11, false);
  }
}

// In table mode the grid's row is the sentence and no selection is needed; otherwise the selection
// decides, and an empty one ends the command with a tip.
void CloudRequests::OnCloudTranslateSentence() {
  if (!doc_.CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    CloudTranslateCurrent(9, TableRowValue());
    Client().Frame().ShowBottomPanes();
    Client().Frame().ShowRightPane();
    return;
  }
  if (editor::ICurSent* curSent = doc_.Links().curSent) curSent->LoadTranslationRtf(L"");
  // Word mode does not exist here: the bilingual view's selection is the text.
  if (doc_.GetSelectedText().empty()) {
    ShowTip(kNoSelectionMessage);
    return;
  }
  doc_.GetASentOrPair(doc_.Switches().paragraphMode, true);
  // The masked source is sent when it holds placeholders, otherwise the plain one.
  const std::wstring& text = rt::HasPlaceholders(doc_.Sentence().curSourceMasked)
                                 ? doc_.Sentence().curSourceMasked
                                 : doc_.Sentence().curSource;
  {
    // The braces end the flag with the request, so it is off again before the sentence is marked
    // as analysed and the panes are shown.
    ExplicitCommand flag;
    CloudTranslate(text, -1, 1);
  }
  doc_.Sentence().SetAnalysed(true);
  Client().Frame().ShowBottomPanes();
  Client().Frame().ShowRightPane();
}

// Serves the target references and the back translation. Outside table mode the text is what the
// sentence editor holds now; without an editor it stays empty and is refused like an empty
// translation.
void CloudRequests::OnTranslateTarget(int purpose) {
  if (common::TableMode()) {
    CloudTranslateCurrent(static_cast<unsigned>(purpose), TableRowValue());
    return;
  }
  std::wstring text;
  if (editor::ICurSent* curSent = doc_.Links().curSent) curSent->GetTranslation(text, false);
  if (text.empty()) {
    platform::ShowMessage(kEmptyTargetMessage);
    return;
  }
  ExplicitCommand flag;
  CloudTranslate(text, -1, purpose);
}

void CloudRequests::OnTranslateSource(int purpose) {
  if (common::TableMode()) {
    CloudTranslateCurrent(static_cast<unsigned>(purpose), TableRowValue());
    return;
  }
  std::wstring source = doc_.Sentence().curWorkSource;
  // Only the copy is trimmed, to find out whether anything but blanks is there. A source of three
  // blanks is refused, while " Hello " is sent below with its blanks. Tabs are not trimmed and
  // count as text.
  common::TrimLeftChar(common::TrimRightChar(source, L' '), L' ');
  if (source.empty()) {
    platform::ShowMessage(kEmptySourceMessage);
    return;
  }
  ExplicitCommand flag;
  CloudTranslate(doc_.Sentence().curWorkSource, -1, purpose);
}

// Only shows where the reference languages are found; no request is made.
void CloudRequests::OnReferenceHint(bool target) {
  if (!common::TableMode()) {
    ShowTip(L"将本句原文翻译成右边任选一种文字作为参考。");
  } else if (target) {
    ShowTip(L"也可以右击译文格并在弹出菜单中选择所需文种进行相应操作。");
  } else {
    ShowTip(L"也可以右击原文格并在弹出菜单中选择相应操作。");
  }
}

void CloudRequests::OnPreTranslationSettings() {
  ShowCloudEngineChoice(doc_);
  // Worked out after the dialog has closed, so that switches changed in it are counted.
  Switches().anyCloudEngineOn = CombinedSwitch();
}

void CloudRequests::OpenChat(const std::wstring& engineFile) {
  if (!chat_) return;
  chat_->SetEngineFile(engineFile);
  const common::Direction direction = common::TheDirection();
  // Without a target language the chat window keeps the languages it has.
  if (direction.Target() != common::Lang::None) {
    const auto listIndex = [](common::Lang language) {
      // The list has its own order, so a language goes by way of its code character and its
      // language number to the index.
      return common::LanguageNumberToListIndex(
          common::CodeCharToLanguageNumber(common::CodeChar(language)));
    };
    chat_->SelectLanguages(listIndex(direction.Source()), listIndex(direction.Target()));
  }
  // The text is set before Prepare and Show, so the window opens with the current sentence.
  chat_->SetText(doc_.Sentence().curWorkSource);
  chat_->Prepare();
  chat_->Show();
}

void CloudRequests::HideChatDialog() {
  if (chat_) chat_->Hide();
}

// ---------------------------------------------------------------- switch toggles

void CloudRequests::DropAccountEngines() {
  // Switch, stored setting, saved selection and running client are cleared together, so that none
  // of them still names an engine after the others are off. The client may be missing.
  Switches().cloudApiEnabled = 0;
  common::settings::WriteNumber(keys::Api, 0);
  cloud::DeleteSelectedEngines(true, L"");
  if (app::ICloudClient* client = Client().App().cloud.get()) client->ApplyEngineSelection(L"");
}

void CloudRequests::ToggleCloudTranslation() {
  if (cloud::Account().balance <= 0 &&
      platform::ShowMessage(kZeroBalanceQuestion, {}, platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes) {
    Client().ShowRechargeModal();
  }
  // The balance is read again because the recharge window may have changed it. With a balance of 5
  // and the switch off the method goes on to turn the engines on; with 0, or with the switch
  // already on, it turns them off.
  if (cloud::Account().balance <= 0 || Switches().cloudApiEnabled) {
    DropAccountEngines();
    return;
  }
  app::ICloudClient* client = Client().App().cloud.get();
  std::wstring names = cloud::GetSelectedEngineNames();
  // The settings window is offered once. If still no engine is selected afterwards, the switch is
  // turned off instead of on, so it is never set here with an empty selection.
  if (names.empty()) {
    if (client) client->ShowCloudEngineSettings();
    names = cloud::GetSelectedEngineNames();
    if (names.empty()) {
      DropAccountEngines();
      return;
    }
  }
  Switches().cloudApiEnabled = 1;
  common::settings::WriteNumber(keys::Api, 1);
  if (client) client->ApplyEngineSelection(names);
}

void CloudRequests::ToggleF2Translation() {
  app::CloudSwitches& s = Switches();
  if (s.f2Enabled) {
    // Turning F2 off takes the term switch and the default engine's check with it, because terms
    // need F2. Turning it on leaves the term switch as it is.
    s.f2Enabled = 0;
    s.f2TermEnabled = 0;
    SetDefaultEngineQcOn(false);
    WriteText(keys::F2Term, L"0");
  } else {
    s.f2Enabled = 1;
  }
  WriteText(keys::F2, s.f2Enabled ? L"1" : L"0");
}

void CloudRequests::ToggleF2Term() {
  app::CloudSwitches& s = Switches();
  if (s.f2TermEnabled) {
    s.f2TermEnabled = 0;
    SetDefaultEngineQcOn(false);
    WriteText(keys::F2Term, L"0");
    return;
  }
  // The other half of that rule: terms on brings F2 on, and both settings are stored. Turning
  // terms off above leaves F2 running.
  s.f2Enabled = 1;
  s.f2TermEnabled = 1;
  SetDefaultEngineQcOn(true);
  WriteText(keys::F2, L"1");
  WriteText(keys::F2Term, L"1");
}

void CloudRequests::ToggleGiftTraffic() {
  app::CloudSwitches& s = Switches();
  // Below 0.01 the switch goes off whatever it was: 0.005 turns it off, 0.01 still lets it toggle.
  // The result is stored in both cases.
  if (cloud::ReadGiftTrafficBalance() < 0.01) {
    ShowTip(kGiftTrafficUsedUp);
    s.giftTrafficEnabled = 0;
  } else {
    s.giftTrafficEnabled = s.giftTrafficEnabled ? 0 : 1;
  }
  WriteText(keys::Traffic, s.giftTrafficEnabled ? L"1" : L"0");
}

}  // namespace doc
