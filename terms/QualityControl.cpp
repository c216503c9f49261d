/*
 * Connects the sentence checks to the open document, the QA pane and the user. The check methods
 * add the process-wide switches and direction to the caller's units and text, and the confirm
 * turns findings into a yes or no, asking only when no choice is remembered. The commands at the
 * end edit the switches, turn the check on confirm on or off and open the project's report. The
 * document, the pane and the terms client may each be absent, and the code then skips the step or
 * falls back to a platform call.
 */
#include "terms/QualityControl.h"

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "editor/DocumentLink.h"
#include "memory/TransLocal.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/ui.h"
#include "services/aids/IInterPart.h"
#include "services/ICommandTarget.h"
#include "services/document/IDocServices.h"
#include "services/editor/ITargets.h"
#include "services/ITermsClient.h"

namespace cmd = common::cmd;

namespace terms {

namespace {

namespace settings = common::settings;
namespace keys = common::settings::keys;

// What GetPairField answers for broken markup; such a pair has no target to check.
constexpr std::wstring_view kBrokenPair = L"格式错误";

editor::ITargets* QaPane() {
  doc::IDocServices* document = editor::Document();
  return document ? document->Links().targets : nullptr;
}

// A clean result is shown too, as information, so the pane does not keep the findings of an
// earlier sentence.
void ShowFindings(editor::ITargets* pane, const std::wstring& qaText, bool found) {
  if (!pane) return;
  pane->SetQaText(qaText);
  if (found) {
    pane->ShowQaError(qaText);
  } else {
    pane->ShowQaInfo(qaText);
  }
}

// The document's own area comes first; the frame's is asked for only without one, and an empty
// source gives null.
aids::IInterPart* InteractiveArea(const InteractiveAreaSource& frameArea) {
  doc::IDocServices* document = editor::Document();
  if (document && document->Links().interPart) return document->Links().interPart;
  return frameArea ? frameArea() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- checks

void QualityControl::LoadQcSettings() { terms::LoadQcSettings(); }

// The terms:: prefix is needed here: inside the class the plain name finds this member, which
// takes no switches or direction.
bool QualityControl::QcCloudResult(const QcUnits& units, const std::wstring& result,
                                   std::wstring& repaired, std::wstring& qaText) {
  return terms::QcCloudResult(units, result, repaired, qaText, QcSettings(), common::TheDirection());
}

bool QualityControl::QcCurrentSentence(const QcUnits& units, const std::wstring& target,
                                       std::wstring& qaText) {
  return terms::QcCurrentSentence(units, target, qaText, QcSettings(), common::TheDirection());
}

bool QualityControl::QcSentencePair(const QcUnits& units, const std::wstring& target) {
  std::wstring qaText;
  const bool found =
      terms::QcSentencePair(units, target, qaText, QcSettings(), common::TheDirection());
  // Without a pane nothing is shown, but the caller still gets the result.
  ShowFindings(QaPane(), qaText, found);
  return found;
}

void QualityControl::ShowSentenceQc() {
  doc::IDocServices* document = editor::Document();
  if (!document) return;
  editor::ITargets* pane = document->Links().targets;
  if (pane) pane->SetQaText(L"");
  // The masked target is filled before the text to check is chosen below. Broken markup leaves it
  // empty, and the check then runs on the empty text.
  if (document->CurTargetMasked().empty()) {
    const std::wstring target = document->PairField(document->CurPair(), 3);
    if (target != kBrokenPair) document->CurTargetMasked() = target;
  }
  // Cleared before the check, so a clean sentence, or any sentence in table mode, leaves no stored
  // findings behind.
  document->SentenceQaText().clear();
  const std::wstring& target = common::TableMode() ? document->CurTarget() : document->CurTargetMasked();
  std::wstring qaText;
  const bool found = QcCurrentSentence(document->Knowledge().Entries, target, qaText);
  ShowFindings(pane, qaText, found);
  if (found && !common::TableMode()) {
    document->SentenceQaText() = qaText;
    // The stored copy loses the blank lines between findings, while the pane has already received
    // the text with them: "A\n\nB\n\n" is kept as "A\nB\n".
    common::ReplaceAllWide(document->SentenceQaText(), L"\n\n", L"\n");
  }
}

// ---------------------------------------------------------------- the confirm

bool QualityControl::AskSaveDespiteFindings() {
  // A remembered choice repeats the last answer without asking; if none was given yet, doNotSave
  // is still false and the translation is saved.
  if (QcPrompt().rememberChoice) return !QcPrompt().doNotSave;
  bool save;
  if (ITermsClient* client = TermsClient()) {
    save = client->AskSaveDespiteFindings();
  } else {
    // Any answer other than Ok counts as not saving.
    save = platform::ShowMessage(kQcPromptQuestion, L"VELUMIR", platform::Buttons::OkCancel,
                                 platform::Icon::Question) == platform::Answer::Ok;
  }
  // Stored after every prompt, even when the choice is not to be remembered, so the answer is
  // there if remembering is turned on.
  SetQcDoNotSave(!save);
  return save;
}

// True means the pair may be saved. With the check on confirm turned off, the method returns
// before any rule runs and the QA pane stays as it was.
bool QualityControl::ConfirmWithQc(const QcUnits& units, const std::wstring& target) {
  if (!QcOnConfirmIsOn()) return true;
  if (!QcSentencePair(units, target)) return true;
  return AskSaveDespiteFindings();
}

// ---------------------------------------------------------------- commands

void OnQcOptions() {
  // The dialog shows and uses the file's values, whatever the process held.
  LoadQcSettings();
  // The dialog edits a copy, so cancelling writes nothing and leaves the values just loaded in
  // use.
  QcSwitches switches = QcSettings();
  ITermsClient* client = TermsClient();
  if (client && client->EditQcOptions(switches)) SaveQcSettings(switches);
}

bool QcOnConfirmIsOn() { return common::TheSettings().qcOnConfirm.On(); }

void OnToggleQcOnConfirm(const InteractiveAreaSource& frameArea) {
  // Tested before the toggle, while the setting still has its old value: turning the check off
  // forgets the remembered choice, so the prompt asks again once the check is back on.
  if (QcOnConfirmIsOn()) SetQcRememberChoice(false);
  common::TheSettings().qcOnConfirm.Toggle();
  if (aids::IInterPart* area = InteractiveArea(frameArea)) area->ResetLayout();
}

std::wstring QaReportPath(const std::wstring& projectInfoPath) {
  const std::wstring extension = platform::ExtensionOf(projectInfoPath);
  if (common::ToLowerText(extension) != L".vlp") return {};
  // The length comes from the extension as written, so case does not matter: "pump.VLP" has 8
  // characters, loses 4 and becomes "pump.qat". Any other extension, or an empty path, has already
  // returned an empty text.
  return projectInfoPath.substr(0, projectInfoPath.size() - extension.size()) + L".qat";
}

void OnShowQaReport() {
  const std::wstring path = QaReportPath(common::ProjectInfoPath());
  // An empty path is never looked up, so having no project and having no report end in the same
  // message.
  const std::optional<std::wstring> found =
      path.empty() ? std::nullopt : platform::FindExistingFile(path);
  if (!found) {
    platform::ShowMessage(kQaReportMissing);
    return;
  }
  if (ITermsClient* client = TermsClient()) {
    client->OpenTextFile(*found);
  } else {
    platform::ShellOpen(*found);
  }
}

void AddQcCommands(app::CommandTable& commands, InteractiveAreaSource frameArea) {
  commands.Add(cmd::ID_QC_OPTIONS, [] { OnQcOptions(); });
  // The source is captured by value, because the command runs after this function has returned.
  // The second function takes the check mark from the setting itself, so the two cannot disagree.
  commands.Add(cmd::ID_TRANS_BUTTON_21, [frameArea] { OnToggleQcOnConfirm(frameArea); },
               [](app::CommandState& state) { state.checked = QcOnConfirmIsOn(); });
  commands.Add(cmd::ID_QA_ALLSENTS_REPORT, [] { OnShowQaReport(); });
}

}  // namespace terms
