/*
 * Binds the frame's look, Word-mode, font-size, input-method and pane commands to their handlers.
 * The constructor fills the command table group by group; a command then runs its handler, while a
 * separate state function sets the check mark or the enabling from the current settings. Handlers
 * look their pane up at the time of the call and cast it to the interface they need, so a missing
 * pane gives null and that step is left out. The process-wide settings and the frame's RibbonFlags
 * hold the shared state, so a change made elsewhere shows in the marks as well.
 */
#include "app/FrameSettingsCommands.h"

#include <cwchar>

#include "app/AppWindows.h"
#include "app/FrameSettings.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/ui.h"
#include "services/aids/IInterPart.h"
#include "services/IChineseInputDialog.h"
#include "app/TheApp.h"
#include "services/IDocumentServices.h"
#include "services/ICommandTarget.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"
#include "services/editor/ICurSent.h"
#include "services/word/IWordFormView.h"

namespace cmd = common::cmd;

namespace app {

namespace {

namespace k = common::settings::keys;
using common::settings::WriteNumber;
using common::settings::WriteText;

// A row or column this small counts as closed.
constexpr int kClosedSize = 20;

// The number a ribbon size box shows; 0 for a text that is no positive number.
int BoxNumber(const std::wstring& text) {
  wchar_t* end = nullptr;
  // Reads the leading digits and ignores what follows: "12pt" gives 12, while "abc" leaves end at
  // the start and gives 0.
  const long value = std::wcstol(text.c_str(), &end, 10);
  // The upper bound also catches numbers too large for a long, which wcstol returns as the largest
  // long; it also keeps the cast to int in range.
  if (end == text.c_str() || value <= 0 || value > 1000) return 0;
  return static_cast<int>(value);
}

}  // namespace

// Decides without side effects what a look command has to do; OnApplicationLook carries it out.
// With the ribbon, Silver gives the value "13" and a scheme; without it, the same "13" and a
// restart message but no scheme.
LookOutcome ApplicationLookOutcome(int id, bool ribbonInterface) {
  LookOutcome outcome;
  auto officeLook = [&](const wchar_t* value, RibbonScheme scheme) {
    outcome.ribbonValue = value;
    if (!ribbonInterface) {
      outcome.restartMessage = true;
      return;
    }
    outcome.hasScheme = true;
    outcome.scheme = scheme;
  };
  switch (id) {
    // With the classic interface this look leaves the outcome empty, so just the setting in memory
    // changes.
    case cmd::ID_VIEW_APPLOOK_WIN_XP:
      if (ribbonInterface) {
        outcome.ribbonValue = L"0";
        outcome.restartMessage = true;
      }
      break;
    case cmd::ID_VIEW_APPLOOK_OFF_2007_BLUE: officeLook(L"11", RibbonScheme::Blue); break;
    case cmd::ID_VIEW_APPLOOK_OFF_2007_SILVER: officeLook(L"13", RibbonScheme::Silver); break;
    case cmd::ID_VIEW_APPLOOK_OFF_2007_AQUA: officeLook(L"14", RibbonScheme::Aqua); break;
    // Black does not go through officeLook: it takes its scheme under either interface, writes no
    // ribbon value and asks for no restart.
    case cmd::ID_VIEW_APPLOOK_OFF_2007_BLACK:
      outcome.hasScheme = true;
      outcome.scheme = RibbonScheme::Black;
      break;
    default: break;  // the other looks only move the radio mark
  }
  return outcome;
}

bool InTableMode() {
  IAppWindows* windows = AppWindows();
  return windows && windows->TableModeOn();
}

// The array length is part of the type here and in the header, so a new size needs both changed. A
// length larger than the list would leave entries with id 0 and size 0, which AddSizeCommands
// would register too.
const std::array<SizeCommand, 8>& CurrentSentenceSizeCommands() {
  static const std::array<SizeCommand, 8> commands = {{{cmd::ID_CURSENT_FONTSIZE_8, 8},
                                                       {cmd::ID_CURSENT_FONTSIZE_10, 10},
                                                       {cmd::ID_CURSENT_FONTSIZE_12, 12},
                                                       {cmd::ID_CURSENT_FONTSIZE_14, 14},
                                                       {cmd::ID_CURSENT_FONTSIZE_16, 16},
                                                       {cmd::ID_CURSENT_FONTSIZE_18, 18},
                                                       {cmd::ID_CURSENT_FONTSIZE_22, 22},
                                                       {cmd::ID_CURSENT_FONTSIZE_26, 26}}};
  return commands;
}

// Same form as the table above, but these sizes go to the interactive area through
// SetInteractiveFontHeight. The steps are uneven (12, then 14), so the id cannot be worked out
// from the size.
const std::array<SizeCommand, 13>& InteractiveHeightCommands() {
  static const std::array<SizeCommand, 13> commands = {{{cmd::ID_INTERPART_FONTSIZE_5, 5},
                                                        {cmd::ID_INTERPART_FONTSIZE_6, 6},
                                                        {cmd::ID_INTERPART_FONTSIZE_7, 7},
                                                        {cmd::ID_INTERPART_FONTSIZE_8, 8},
                                                        {cmd::ID_INTERPART_FONTSIZE_9, 9},
                                                        {cmd::ID_INTERPART_FONTSIZE_10, 10},
                                                        {cmd::ID_INTERPART_FONTSIZE_11, 11},
                                                        {cmd::ID_INTERPART_FONTSIZE_12, 12},
                                                        {cmd::ID_INTERPART_FONTSIZE_14, 14},
                                                        {cmd::ID_INTERPART_FONTSIZE_16, 16},
                                                        {cmd::ID_INTERPART_FONTSIZE_18, 18},
                                                        {cmd::ID_INTERPART_FONTSIZE_20, 20},
                                                        {cmd::ID_INTERPART_FONTSIZE_22, 22}}};
  return commands;
}

// The four arguments are kept as references and must outlive this object. The handlers capture
// this, so they are valid no longer than the object itself.
FrameSettingsCommands::FrameSettingsCommands(IMainFrame& frame, IFrameLayout& layout,
                                             IDocumentServices& document, RibbonFlags& flags)
    : frame_(frame), layout_(layout), document_(document), flags_(flags) {
  AddLookCommands();
  AddWordCommands();
  AddSizeCommands();
  AddInputCommands();
  AddPaneCommands();
}

// --- looks -----------------------------------------------------------------------------------

void FrameSettingsCommands::AddLookCommands() {
  // Covers the whole id range, both ends included, so the ids between the two constants must all
  // be looks. Each lambda copies id, because it runs long after the loop variable is gone.
  for (int id = cmd::kFirstLookCommand; id <= cmd::kLastLookCommand; ++id) {
    Add(
        id, [this, id] { OnApplicationLook(id); },
        [id](CommandState& state) { state.checked = common::TheSettings().applicationLook == id; });
  }
}

void FrameSettingsCommands::OnApplicationLook(int id) {
  platform::BusyCursor busy;
  // Set before the outcome is worked out, so the radio mark moves even for a look that has no
  // further effect.
  common::TheSettings().applicationLook = id;
  const LookOutcome outcome = ApplicationLookOutcome(id, layout_.RibbonInterface());
  if (!outcome.ribbonValue.empty()) WriteText(k::Ribbon, outcome.ribbonValue);
  if (outcome.restartMessage) {
    platform::ShowMessage(kRestartMessage, L"温馨提示", platform::Buttons::Ok,
                          platform::Icon::Information);
  }
  // Without a scheme the look is not stored in the workspace. Silver on the classic interface
  // therefore writes "13" and shows the message, then ends here; on the ribbon it goes on to the
  // scheme and the stored id.
  if (!outcome.hasScheme) return;
  layout_.ApplyRibbonScheme(outcome.scheme);
  TheApp().Registry().WriteWorkspaceInt(L"ApplicationLook", id);
}

// --- Word mode -------------------------------------------------------------------------------

void FrameSettingsCommands::AddWordCommands() {
  // Looks the view up at each call instead of keeping a pointer, since switching the work view can
  // change what the pane is.
  auto wordView = [this] { return dynamic_cast<word::IWordFormView*>(frame_.GetPane(PaneKind::WordView)); };
  // Shared state rule of the toolbar and hidden-source commands: enabled in Doc mode outside the
  // table view. The mark is set even while the command is disabled.
  auto inWord = [](CommandState& state, bool checked) {
    state.enabled = common::TheSettings().InDocMode() && !InTableMode();
    state.checked = checked;
  };
  Add(
      cmd::ID_VIEW_WORD_MODE, [this] { OnWorkEnvironment(); },
      [](CommandState& state) {
        state.enabled = !InTableMode();
        state.checked = common::TheSettings().InDocMode();
      });
  Add(
      cmd::ID_VIEW_WORD_TOOLBARS,
      [wordView] {
        // A reference, so the flip changes the setting itself. It happens even when no Word view
        // exists to be told.
        bool& shown = common::TheSettings().wordToolbarsShown;
        shown = !shown;
        if (auto* word = wordView()) word->ShowWordToolbars(shown);
      },
      [inWord](CommandState& state) { inWord(state, common::TheSettings().wordToolbarsShown); });
  Add(
      cmd::ID_VIEW_HIDE_SOURCE,
      [] {
        common::TheSettings().hideSourceInWord.Toggle();
      },
      [inWord](CommandState& state) { inWord(state, common::TheSettings().hideSourceInWord.On()); });
  Add(
      cmd::ID_TRANS_CHECKSTATE,
      [wordView] {
        // In Doc mode the Word view handles its own proof mode and the proofMark setting is not
        // touched here; without that view the command does nothing. In the other modes the switch
        // itself is flipped.
        if (common::TheSettings().InDocMode()) {
          if (auto* word = wordView()) word->ToggleProofMode();
          return;
        }
        common::TheSettings().proofMark.Toggle();
      },
      [](CommandState& state) { state.checked = common::TheSettings().proofMark.On(); });
}

// Chooses the direction from the mode in memory: Rtf enters Word, any other mode leaves it. The
// path is taken first, so both branches work with the document that was open when the command
// came.
void FrameSettingsCommands::OnWorkEnvironment() {
  platform::BusyCursor busy;
  const std::wstring path = document_.GetPathName();
  if (common::TheSettings().InRtfMode()) {
    EnterWordEnvironment(path);
  } else {
    LeaveWordEnvironment(path);
  }
}

// Switches the view, works out the mode, reopens the current document in Word and stores the mode
// last. Each early return skips SaveWorkMode, so a failed step does not make Doc the stored mode.
void FrameSettingsCommands::EnterWordEnvironment(const std::wstring& path) {
  frame_.SwitchWorkView(WorkViewKind::Word);
  // Must follow SwitchWorkView: wordStartFailed may be set by ReportWordUnavailable while the Word
  // view is starting.
  common::TheSettings().workMode =
      common::TheSettings().wordStartFailed ? common::WorkMode::Rtf : common::WorkMode::Doc;
  // Word did not start: its view has stored "Rtf" itself.
  if (!common::TheSettings().InDocMode()) return;
  // A document without a path has nothing to open in Word, so the mode is stored straight away.
  if (!path.empty()) {
    auto* word = dynamic_cast<word::IWordFormView*>(frame_.GetPane(PaneKind::WordView));
    if (!word) return;
    if (!word->OpenDocument(path)) return;
    std::wstring folder, name;
    // An empty result counts as a failed opening, even though OpenDocument reported success.
    if (word->GetDocumentPath(folder, name).empty()) return;
  }
  common::TheSettings().SaveWorkMode();
}

// Asks Word first, then switches the view, sets the mode, loads a document and stores the mode.
// The question has to come before the switch, because a refusal must leave view, mode and document
// as they were.
void FrameSettingsCommands::LeaveWordEnvironment(const std::wstring& path) {
  // A document with unsaved changes whose question was cancelled keeps the view.
  if (auto* word = dynamic_cast<word::IWordFormView*>(frame_.GetPane(PaneKind::WordView))) {
    if (!word->QueryCloseDocuments()) return;
  }
  frame_.SwitchWorkView(WorkViewKind::RichText);
  // Set before the document calls below, so that code they run already finds Rtf mode.
  common::TheSettings().workMode = common::WorkMode::Rtf;
  // An empty path means an unsaved document, so the rich-text view starts with a new one.
  if (path.empty()) {
    document_.OnNewDocument();
  } else if (path.find(L".doc") != std::wstring::npos || path.find(L".Doc") != std::wstring::npos ||
             path.find(L".DOC") != std::wstring::npos) {
    // Word's own file cannot be shown here: the user gets an empty document instead.
    document_.OnNewDocument();
    frame_.SetTitleText(L"无标题");
  } else {
    document_.OnOpenDocument(path);
  }
  common::TheSettings().SaveWorkMode();
}

// --- font sizes ------------------------------------------------------------------------------

void FrameSettingsCommands::AddSizeCommands() {
  // These lookups serve the state functions, which may run while a pane is missing; the size is
  // then shown unchecked.
  auto curSent = [this] {
    return dynamic_cast<editor::ICurSent*>(frame_.GetPane(PaneKind::CurrentSentence));
  };
  auto interPart = [this] {
    return dynamic_cast<aids::IInterPart*>(frame_.GetPane(PaneKind::InteractiveArea));
  };
  for (const SizeCommand& command : CurrentSentenceSizeCommands()) {
    // The command is copied into both lambdas, as the loop's reference ends with its iteration.
    Add(
        command.id, [this, command] { SetCurrentSentenceFontSize(command.size); },
        [curSent, command](CommandState& state) {
          auto* view = curSent();
          // The mark comes from the view's actual size, not from the stored key. A size typed into
          // the box that is not in the table, such as 13, leaves all of these commands unchecked.
          state.checked = view && view->FontSize() == command.size;
        });
  }
  for (const SizeCommand& command : InteractiveHeightCommands()) {
    Add(
        command.id, [this, command] { SetInteractiveFontHeight(command.size); },
        [interPart, command](CommandState& state) {
          auto* area = interPart();
          state.checked = area && area->FontHeight() == command.size;
        });
  }
  // This box is read on the ribbon interface alone; the second box below has no such condition.
  Add(cmd::ID_COMBO_FONTSIZE_DEFAULT1, [this] {
    if (!layout_.RibbonInterface()) return;
    // A text that BoxNumber turns into 0 leaves the size and its key unchanged.
    if (int size = BoxNumber(frame_.FormatBoxText(cmd::ID_COMBO_FONTSIZE_DEFAULT1))) {
      SetCurrentSentenceFontSize(size);
    }
  });
  Add(cmd::ID_COMBO_FONTSIZE_DEFAULT2, [this] {
    if (int height = BoxNumber(frame_.FormatBoxText(cmd::ID_COMBO_FONTSIZE_DEFAULT2))) {
      SetInteractiveFontHeight(height);
    }
  });
}

// Stores the size even when the pane is missing, so the choice is kept without a view to show it.
void FrameSettingsCommands::SetCurrentSentenceFontSize(int size) {
  auto* view = dynamic_cast<editor::ICurSent*>(frame_.GetPane(PaneKind::CurrentSentence));
  WriteNumber(k::CurSentFontSize, size);
  if (view) view->SetFontSize(size);
}

// Does nothing while the area is switched off: neither the view nor the key changes.
void FrameSettingsCommands::SetInteractiveFontHeight(int height) {
  if (!common::TheSettings().interactiveAreaShown) return;
  auto* area = dynamic_cast<aids::IInterPart*>(frame_.GetPane(PaneKind::InteractiveArea));
  if (area) area->SetFontHeight(height);
  // Written before LoadFontSettings, so the key already holds the new height when the area loads
  // its fonts. It is also written when the switch is on but the pane is missing.
  WriteNumber(k::InterPartFontSize, height);
  if (!area) return;
  area->LoadFontSettings();
  area->ResetLayout();
}

// --- input method ----------------------------------------------------------------------------

void FrameSettingsCommands::AddInputCommands() {
  Add(
      cmd::ID_VELUMIR_CHINESE_INPUT, [this] { OnChineseInputSettings(); },
      [](CommandState& state) { state.enabled = AppWindows() != nullptr; });
  Add(
      cmd::ID_INPUT_PROMPT,
      [] { common::TheSettings().englishPrompt.Toggle(); },
      [](CommandState& state) { state.checked = common::TheSettings().englishPrompt.On(); });
  Add(
      cmd::IDC_CHECK_VELUMIR_CHNINPUT,
      [] {
        common::Switch& enabled = common::TheSettings().inputMethod.enabled;
        // A value edited by hand is left as it is.
        if (enabled.Understood()) enabled.Toggle();
      },
      [](CommandState& state) { state.checked = common::TheSettings().inputMethod.enabled.On(); });
}

namespace {

// Copies the settings into the dialog's choices. The three input boxes exist once per scheme, and
// scheme 1 uses boxes[0]; a scheme outside 1 to 6 fills none of them, which keeps the index in
// range.
void FillImeDialog(ChineseInputChoices& choices) {
  const common::InputMethodSettings& ime = common::TheSettings().inputMethod;
  choices.scheme = ime.scheme;
  if (choices.scheme >= 1 && choices.scheme <= 6) {
    ImeSchemeBoxes& boxes = choices.boxes[choices.scheme - 1];
    boxes.abbreviatedPinyin = ime.abbreviatedPinyin.On();
    boxes.fullPinyin = ime.fullPinyin.On();
    boxes.wubi = ime.wubi.On();
  }
  // The dialog knows five or ten: any stored count other than 5, say 7, is shown as ten and comes
  // back from ApplyImeDialog as 10.
  choices.tenCandidates = ime.candidateCount != 5;
  choices.enabled = ime.enabled.On();
  choices.digitKeys = ime.digitKeys.On();
  choices.punctuation = ime.punctuation.On();
  choices.singleCandidate = ime.singleCandidate.On();
}

// A box left as the dialog showed it writes its key back as the file held it.
void ApplyImeDialog(const ChineseInputChoices& choices) {
  common::InputMethodSettings& ime = common::TheSettings().inputMethod;
  // With no valid scheme chosen, the scheme and its three switches stay as they are; the settings
  // further down are still applied.
  if (choices.scheme >= 1 && choices.scheme <= 6) {
    ime.scheme = choices.scheme;
    ime.SaveScheme();
    const ImeSchemeBoxes& boxes = choices.boxes[choices.scheme - 1];
    ime.abbreviatedPinyin.Put(boxes.abbreviatedPinyin);
    ime.fullPinyin.Put(boxes.fullPinyin);
    ime.wubi.Put(boxes.wubi);
  }
  ime.candidateCount = choices.tenCandidates ? 10 : 5;
  WriteNumber(k::ImeFiveTen, ime.candidateCount);
  ime.digitKeys.Put(choices.digitKeys);
  ime.punctuation.Put(choices.punctuation);
  ime.singleCandidate.Put(choices.singleCandidate);
  // Put is called for a real change alone, so confirming the dialog does not touch an enabled key
  // that was left as it was.
  if (ime.enabled.On() != choices.enabled) ime.enabled.Put(choices.enabled);
}

}  // namespace

// Reads the settings again first, so the dialog starts from what is stored now. The same Choices()
// carry the values in and out, and a cancelled dialog applies nothing.
void FrameSettingsCommands::OnChineseInputSettings() {
  ReadImeSettings();
  IAppWindows* windows = AppWindows();
  if (!windows) return;
  std::unique_ptr<IChineseInputDialog> dialog = windows->MakeChineseInputDialog();
  if (!dialog) return;
  FillImeDialog(dialog->Choices());
  if (!dialog->ShowModal()) return;
  ApplyImeDialog(dialog->Choices());
}

// --- panes -----------------------------------------------------------------------------------

void FrameSettingsCommands::AddPaneCommands() {
  // The two pane buttons have no state function; their handlers show open or closed through the
  // button's image and text.
  Add(cmd::ID_START_INTERPART, [this] { OnToggleTopPanes(); });
  Add(cmd::ID_START_RIGHT, [this] { OnToggleRightPane(); });
  Add(
      cmd::ID_CHECK_TARGET, [this] { OnToggleCurSentView(); },
      [this](CommandState& state) { state.checked = flags_.currentSentView != 0; });
  Add(
      cmd::ID_CHECK_INTERPART, [this] { OnToggleInteractiveView(); },
      [this](CommandState& state) { state.checked = flags_.interPartView != 0; });
  // The classic menu's switch opens and closes the row at once, as the ribbon's check box does:
  // flipping the flag alone left an opened area closed until the next sentence was analysed.
  Add(
      cmd::ID_VIEW_INTERPART,
      [this] { ShowInteractiveArea(!common::TheSettings().interactiveAreaShown); },
      [](CommandState& state) { state.checked = common::TheSettings().interactiveAreaShown; });
}

// Goes by the measured heights, not by the flags. If either row is above 20 both are closed:
// heights 60 and 1 close, 20 and 20 open. Opening gives the space to row 0 and leaves row 1 at 1.
void FrameSettingsCommands::OnToggleTopPanes() {
  if (frame_.GetWorkRowHeight(0) > kClosedSize || frame_.GetWorkRowHeight(1) > kClosedSize) {
    frame_.SetWorkRowInfo(0, 1, 0);
    frame_.SetWorkRowInfo(1, 1, 0);
    layout_.SetPaneButton(cmd::ID_START_INTERPART, 5, L"点击打开");
  } else {
    frame_.SetWorkRowInfo(0, 60, 10);
    frame_.SetWorkRowInfo(1, 1, 1);
    layout_.SetPaneButton(cmd::ID_START_INTERPART, 4, L"点击关闭");
  }
  // One new layout after both rows are set, so they change together.
  frame_.RecalcWorkLayout();
}

void FrameSettingsCommands::OnToggleRightPane() {
  const int screen = layout_.ScreenWidth();
  if (layout_.ResultColumnWidth() <= kClosedSize) {
    // Column 0 gets four fifths of the screen, cut to whole pixels, and the results get the rest:
    // 1920 gives 1536, 1366 gives 1092. SetWorkColumnInfo lays the splitter out itself, so no
    // further call is needed.
    layout_.SetWorkColumnInfo(static_cast<int>(screen * 0.8), 10);
    layout_.SetPaneButton(cmd::ID_START_RIGHT, 6, L"点击关闭");
  } else {
    // Giving column 0 the full screen width is what closes the result column.
    layout_.SetWorkColumnInfo(screen, 10);
    layout_.SetPaneButton(cmd::ID_START_RIGHT, 7, L"点击打开");
  }
}

// The flag, not the measured height, decides between opening and closing. It is flipped along with
// the row and stored once the new layout is made.
void FrameSettingsCommands::OnToggleCurSentView() {
  currentSentenceRowHeight_ = frame_.GetWorkRowHeight(0);
  if (flags_.currentSentView) {
    frame_.SetWorkRowInfo(0, 1, 0);
    flags_.currentSentView = 0;
  } else {
    frame_.SetWorkRowInfo(0, currentSentenceRowHeight_ > 50 ? currentSentenceRowHeight_ : 60, 20);
    flags_.currentSentView = 1;
  }
  frame_.RecalcWorkLayout();
  WriteNumber(k::CurSentView, flags_.currentSentView);
}

void FrameSettingsCommands::OnToggleInteractiveView() {
  // Brings any non-zero value read from the settings back to 0 or 1: a stored 5 becomes 0, then 1
  // at the next toggle.
  flags_.interPartView = flags_.interPartView ? 0 : 1;
  ShowInteractiveArea(flags_.interPartView != 0);
  WriteNumber(k::InterPartView, flags_.interPartView);
}

// Changes the row and the switch in memory; storing the ribbon flag is left to
// OnToggleInteractiveView. The switch also decides whether SetInteractiveFontHeight has an effect.
void FrameSettingsCommands::ShowInteractiveArea(bool show) {
  if (show) {
    const int wanted = frame_.InteractiveRowHeight();
    // A wanted height of 30 becomes 50, while 120 stays 120.
    frame_.SetWorkRowInfo(1, wanted > 50 ? wanted : 50, 20);
    if (auto* area = dynamic_cast<aids::IInterPart*>(frame_.GetPane(PaneKind::InteractiveArea))) {
      area->ResetLayout();
    }
  } else {
    frame_.SetWorkRowInfo(1, 1, 0);
  }
  common::TheSettings().interactiveAreaShown = show;
  frame_.RecalcWorkLayout();
}

}  // namespace app
