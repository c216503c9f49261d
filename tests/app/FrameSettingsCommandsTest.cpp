/*
 * Sends command ids to a FrameSettingsCommands object and checks what reaches the in-memory
 * settings, config.ini, the registry, the message record and the fake windows. Run goes through
 * OnCommand and State through OnUpdateCommand, so a test can compare what a command did with how
 * its item is then shown. The commands act on a recording frame, layout and document that the
 * fixture owns, while the settings and the window hooks are shared by the whole process. For that
 * reason SetUp reads the settings again and TearDown takes the hooks out. Within a test the steps
 * often build on each other: a toggle starts from the state the one before it left.
 */
#include "app/FrameSettings.h"
#include "app/FrameSettingsCommands.h"

#include <filesystem>
#include <map>
#include <tuple>

#include "AppTestSupport.h"
#include "app/MainFrameServices.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "fakes/FakeAppWindows.h"
#include "fakes/FakeEditor.h"
#include "fakes/FakeServices.h"
#include "platform/RecordingUi.h"
#include "app/TheApp.h"

namespace cmd = common::cmd;

namespace {

using namespace app;
using app_test::Events;

// A frame whose rows keep ideal and minimum, with the panes and box texts a test gives it.
class PaneFrame : public app_test::RecordingFrame {
 public:
  explicit PaneFrame(Events& events) : RecordingFrame(events) {}
  std::map<PaneKind, IPaneView*> panes;
  std::map<int, std::wstring> boxes;
  // Keyed by row, holding the ideal height and then the minimum. A closed row reads as {1, 0}.
  std::map<int, std::pair<int, int>> rowInfo;
  int layouts = 0;

  IPaneView* GetPane(PaneKind kind) override {
    auto it = panes.find(kind);
    return it == panes.end() ? nullptr : it->second;
  }
  // A box without a text given by the test reads as empty, so a missing entry does not fail here.
  std::wstring FormatBoxText(int id) const override {
    auto it = boxes.find(id);
    return it == boxes.end() ? std::wstring() : it->second;
  }
  // The base class still receives the values. The copy kept here lets a test compare the minimum
  // together with the ideal height.
  void SetWorkRowInfo(int row, int ideal, int minimum) override {
    NullMainFrame::SetWorkRowInfo(row, ideal, minimum);
    rowInfo[row] = {ideal, minimum};
  }
  void RecalcWorkLayout() override { ++layouts; }
};

// Stands in for the frame's layout with a screen 1000 wide and two columns that share it. It keeps
// the last scheme, column sizes and button faces for the test to look at.
class FakeLayout : public IFrameLayout {
 public:
  bool ribbon = true;
  // -1 means that no scheme was applied, since the schemes are kept as their enum numbers and 0 is
  // one of the expected values.
  int scheme = -1;
  int resultWidth = 300;
  std::pair<int, int> workColumn{0, 0};
  std::map<int, std::pair<int, std::wstring>> buttons;

  bool RibbonInterface() const override { return ribbon; }
  void ApplyRibbonScheme(RibbonScheme s) override { scheme = static_cast<int>(s); }
  int ResultColumnWidth() const override { return resultWidth; }
  // The result column gets what the work column leaves, so a second toggle sees the effect of the
  // first. An ideal width of 800 leaves 200, and one of 1000 leaves 0.
  void SetWorkColumnInfo(int ideal, int minimum) override {
    workColumn = {ideal, minimum};
    resultWidth = 1000 - ideal;
  }
  int ScreenWidth() const override { return 1000; }
  // The text is copied into a string of its own, because a view may not outlive the call.
  void SetPaneButton(int id, int image, std::wstring_view text) override {
    buttons[id] = {image, std::wstring(text)};
  }
};

class FakeImeDialog : public IChineseInputDialog {
 public:
  ChineseInputChoices choices;
  // Plays the user: it changes the choices in place and returns true to confirm or false to
  // cancel. It must be set before ShowModal, as calling an empty std::function throws.
  std::function<bool(ChineseInputChoices&)> user;
  ChineseInputChoices& Choices() override { return choices; }
  bool ShowModal() override { return user(choices); }
};

// The program's windows as the tests give them: the input-method dialog, the table switch.
fakes::FakeAppWindows& Windows() {
  // One object serves all the tests in this process, so whatever a test puts in it stays until
  // TearDown assigns a fresh one.
  static fakes::FakeAppWindows windows;
  return windows;
}

// Owns the fakes and the command object under test, and gives the tests short ways to run a
// command and read its state.
class FrameSettingsCommandsTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    common::InitProgramPaths();
    // Replaces the values an earlier test left in the process-wide settings, for example a work
    // mode of Doc, with those read for this test.
    ReadFrameSettings(TheApp().registryKey);
    frame_.panes = {{PaneKind::CurrentSentence, &curSent_},
                    {PaneKind::InteractiveArea, &interPart_}};
  }
  void TearDown() override {
    // The program lets go of the windows before they are reset. The reset also drops the dialog
    // factory, which holds a pointer to a local variable of the test that installed it.
    SetAppWindows(nullptr);
    Windows() = {};
    ProgramFolderTest::TearDown();
  }
  bool Run(int id) { return commands_.OnCommand(id); }
  // enabled starts as true, so a false in the result is the update handler's doing. A handler that
  // leaves the state alone reads as enabled.
  CommandState State(int id) {
    CommandState state;
    state.enabled = true;
    commands_.OnUpdateCommand(id, state);
    return state;
  }
  // A value that was never stored and a stored -1 both read as -1. The looks test relies on this
  // when it writes -1 to clear the look between rows.
  int StoredLook() const { return TheApp().Registry().WorkspaceInt(L"ApplicationLook", -1); }

  platform::ScopedRecordingUi ui_;
  Events events_;
  PaneFrame frame_{events_};
  FakeLayout layout_;
  app_test::FakeDocument document_{events_};
  RibbonFlags flags_;
  fakes::FakeCurSent curSent_;
  fakes::FakeInterPart interPart_;
  // Declared last because it is built from references to the frame, layout, document and flags
  // above it. Members are built in order of declaration and destroyed in reverse, so those four
  // outlive it.
  FrameSettingsCommands commands_{frame_, layout_, document_, flags_};
};

// A restart is announced just where the chosen look belongs to the other kind of interface than
// the one running. With the ribbon running, a ribbon look takes effect at once: blue writes 11,
// applies scheme 0 and stores 215. Under the classic interface silver writes 13 and asks for a
// restart, but applies and stores nothing.
TEST_F(FrameSettingsCommandsTest, LooksWriteTheInterfaceKindOrTakeARibbonScheme) {
  const struct {
    int id;
    // The interface that is running when the command arrives, not the one it asks for.
    bool ribbon;
    const wchar_t* written;  // [RQX60] RIBBON afterwards
    bool restart;
    int scheme;       // -1: none applied
    int storedLook;   // workspace "ApplicationLook", -1: not written
  } cases[] = {
      {cmd::ID_VIEW_APPLOOK_OFF_2007_AQUA, true, L"14", false, 3, 218},
      {cmd::ID_VIEW_APPLOOK_OFF_2007_AQUA, false, L"14", true, -1, -1},
      {cmd::ID_VIEW_APPLOOK_OFF_2007_BLUE, true, L"11", false, 0, 215},
      {cmd::ID_VIEW_APPLOOK_OFF_2007_SILVER, false, L"13", true, -1, -1},
      {cmd::ID_VIEW_APPLOOK_WIN_XP, true, L"0", true, -1, -1},
      {cmd::ID_VIEW_APPLOOK_WIN_XP, false, L"<missing>", false, -1, -1},
      {cmd::ID_VIEW_APPLOOK_OFF_2007_BLACK, true, L"<missing>", false, 1, 216},
      {210, false, L"<missing>", false, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.ribbon ? " ribbon" : " classic"));
    // Each row starts without a config file, a stored look, messages or a scheme. Otherwise a row
    // that expects nothing written would see the results of the row before it.
    std::filesystem::remove(folder_.Path() / "config.ini");
    TheApp().Registry().WriteWorkspaceInt(L"ApplicationLook", -1);
    ui_.Clear();
    layout_.scheme = -1;
    layout_.ribbon = c.ribbon;
    common::TheSettings().ribbonStyle = c.ribbon ? L"11" : L"0";

    ASSERT_TRUE(Run(c.id));
    EXPECT_EQ(Config(L"RQX60", L"RIBBON"), c.written);
    if (c.restart) {
      ASSERT_EQ(ui_.shown.size(), 1u);
      EXPECT_EQ(ui_.shown[0].text, L"此样式更新需要重启软件才能生效。");
      EXPECT_EQ(ui_.shown[0].caption, L"温馨提示");
      EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Information);
    } else {
      EXPECT_TRUE(ui_.shown.empty());
    }
    EXPECT_EQ(layout_.scheme, c.scheme);
    EXPECT_EQ(StoredLook(), c.storedLook);
    // The radio mark follows the chosen item; the interface kind in memory stays.
    EXPECT_EQ(common::TheSettings().applicationLook, c.id);
    EXPECT_TRUE(State(c.id).checked);
    // Picks an id other than the chosen one, to show that the mark is not simply set on each item.
    // Row 210 needs 209 here, since 210 is its own choice.
    EXPECT_FALSE(State(c.id == 210 ? 209 : 210).checked);
    EXPECT_EQ(common::TheSettings().ribbonStyle, c.ribbon ? L"11" : L"0");
  }
}

// A dialog that records what it was filled with and lets the user change it.
void InstallImeDialog(std::function<bool(ChineseInputChoices&)> user,
                      ChineseInputChoices* filled) {
  // The factory builds a new dialog each time the command asks for one. It keeps the bare pointer,
  // so the variable behind filled must live as long as the command can be run.
  Windows().chineseInput = [user, filled] {
    auto dialog = std::make_unique<FakeImeDialog>();
    dialog->choices.boxes[0] = {true, true, true};  // the dialog's own defaults
    // The copy is taken before the user's part runs, so filled holds what the command put into the
    // dialog and not what was changed there.
    dialog->user = [user, filled](ChineseInputChoices& c) {
      *filled = c;
      return user(c);
    };
    return dialog;
  };
  SetAppWindows(&Windows());
}

// The boxes belong to schemes by position, scheme n using boxes[n - 1], so the stored Option2
// fills boxes[1]. Leaving the dialog with scheme 0 keeps the stored scheme and its three pinyin
// and wubi values, while the candidate count and the other switches are still saved.
TEST_F(FrameSettingsCommandsTest, InputMethodDialogWithoutSchemeKeepsSchemeAndWritesTheRest) {
  SetConfig(L"CHINESEINPUT", L"OPTION", L"Option2");
  SetConfig(L"CHINESEINPUT", L"QP", L"No");
  SetConfig(L"CHINESEINPUT", L"DIGITS", L"Yes");
  EXPECT_FALSE(State(cmd::ID_VELUMIR_CHINESE_INPUT).enabled);  // no dialog yet
  ChineseInputChoices filled;
  InstallImeDialog(
      [](ChineseInputChoices& c) {
        // 0 means that no scheme is chosen. The changes made to boxes[1] on the next line
        // therefore must not reach the file, which the checks on QP, JP and WB below confirm.
        c.scheme = 0;
        c.boxes[1] = {false, true, false};
        c.tenCandidates = true;
        c.digitKeys = false;
        c.singleCandidate = true;
        return true;
      },
      &filled);
  EXPECT_TRUE(State(cmd::ID_VELUMIR_CHINESE_INPUT).enabled);
  ASSERT_TRUE(Run(cmd::ID_VELUMIR_CHINESE_INPUT));

  // Filled from the file as it stands now.
  EXPECT_EQ(filled.scheme, 2);
  // JP and WB are not in the file and come out as on, whereas QP was set to No above and comes out
  // as off.
  EXPECT_TRUE(filled.boxes[1].abbreviatedPinyin);
  EXPECT_FALSE(filled.boxes[1].fullPinyin);
  EXPECT_TRUE(filled.boxes[1].wubi);
  EXPECT_TRUE(filled.boxes[0].fullPinyin);  // another scheme keeps the dialog's defaults
  EXPECT_FALSE(filled.tenCandidates);
  EXPECT_TRUE(filled.enabled);
  EXPECT_TRUE(filled.digitKeys);

  EXPECT_EQ(common::TheSettings().inputMethod.scheme, 2);
  EXPECT_EQ(Config(L"CHINESEINPUT", L"OPTION"), L"Option2");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"QP"), L"No");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"JP"), L"<missing>");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"WB"), L"<missing>");
  // The ten-candidates choice is written as the number 10, and the count in memory follows it.
  EXPECT_EQ(Config(L"CHINESEINPUT", L"FIVETEN"), L"10");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"DIGITS"), L"No");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"SYMBOLDEFAULT"), L"No");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"SINGLEIN"), L"Yes");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"ENABLE"), L"<missing>");  // unchanged: not written
  EXPECT_EQ(common::TheSettings().inputMethod.candidateCount, 10);
  EXPECT_TRUE(common::TheSettings().inputMethod.singleCandidate.On());
}

// Confirming with scheme 5 writes Option5 and takes the three values from boxes[4]: {true, false,
// false} gives JP Yes, QP No and WB No. The second half cancels, which must leave no trace of the
// user's choices in the file or in memory.
TEST_F(FrameSettingsCommandsTest, InputMethodDialogSchemeAndCancel) {
  ChineseInputChoices filled;
  InstallImeDialog(
      [](ChineseInputChoices& c) {
        c.scheme = 5;
        c.boxes[4] = {true, false, false};
        c.enabled = false;
        return true;
      },
      &filled);
  ASSERT_TRUE(Run(cmd::ID_VELUMIR_CHINESE_INPUT));
  EXPECT_EQ(Config(L"CHINESEINPUT", L"OPTION"), L"Option5");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"JP"), L"Yes");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"QP"), L"No");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"WB"), L"No");
  EXPECT_EQ(Config(L"CHINESEINPUT", L"ENABLE"), L"No");
  EXPECT_FALSE(common::TheSettings().inputMethod.enabled.On());

  // Memory still holds scheme 5 from the first half. With the file gone, the read before the
  // dialog falls back to scheme 1, so a final 1 rules out both the old 5 and the cancelled 3.
  std::filesystem::remove(folder_.Path() / "config.ini");
  InstallImeDialog(
      [](ChineseInputChoices& c) {
        c.scheme = 3;
        c.digitKeys = true;
        return false;
      },
      &filled);
  // A cancelled dialog still counts as a handled command, so Run returns true.
  ASSERT_TRUE(Run(cmd::ID_VELUMIR_CHINESE_INPUT));
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "config.ini"));
  EXPECT_EQ(common::TheSettings().inputMethod.scheme, 1);  // re-read from the file before the dialog
}

// The switch turns exact forms into each other: Yes becomes No and No becomes Yes. A lower-case
// yes is neither of them, so it shows as unchecked and stays as it is, in memory and in the file.
TEST_F(FrameSettingsCommandsTest, ChineseInputToggleLeavesAHandEditedValueAlone) {
  const struct {
    const wchar_t* before;
    const wchar_t* after;
    const wchar_t* written;
    bool checkedBefore;
  } cases[] = {{L"Yes", L"No", L"No", true}, {L"No", L"Yes", L"Yes", false},
               {L"yes", L"yes", L"yes", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    SetConfig(L"CHINESEINPUT", L"ENABLE", c.before);
    // SetConfig changes the file alone, so the settings have to be loaded again before the toggle
    // can see the new value.
    common::TheSettings().inputMethod.Load();
    EXPECT_EQ(State(cmd::IDC_CHECK_VELUMIR_CHNINPUT).checked, c.checkedBefore);
    Run(cmd::IDC_CHECK_VELUMIR_CHNINPUT);
    EXPECT_EQ(common::TheSettings().inputMethod.enabled.Text(), c.after);
    EXPECT_EQ(Config(L"CHINESEINPUT", L"ENABLE"), c.written);
  }
}

// The toggles run in one sequence and share the rows, the flags and the layout. Moving a step
// changes what the next one starts from, so the order is part of the test.
TEST_F(FrameSettingsCommandsTest, PaneTogglesFollowTheirPixelRules) {
  // Upper rows: open (60 and 1) -> closed; closed -> 60/10 and 1/1.
  Run(cmd::ID_START_INTERPART);
  EXPECT_EQ(frame_.rowInfo[0], std::make_pair(1, 0));
  EXPECT_EQ(frame_.rowInfo[1], std::make_pair(1, 0));
  EXPECT_EQ(layout_.buttons[cmd::ID_START_INTERPART], std::make_pair(5, std::wstring(L"点击打开")));
  Run(cmd::ID_START_INTERPART);
  EXPECT_EQ(frame_.rowInfo[0], std::make_pair(60, 10));
  EXPECT_EQ(frame_.rowInfo[1], std::make_pair(1, 1));
  EXPECT_EQ(layout_.buttons[cmd::ID_START_INTERPART], std::make_pair(4, std::wstring(L"点击关闭")));
  // One layout pass for each of the two toggles, although each of them sets two rows.
  EXPECT_EQ(frame_.layouts, 2);

  // Result column: wider than 20 closes (column 0 takes the screen), 20 or less opens at 80 %.
  layout_.resultWidth = 21;
  // 21 is the narrowest width that still counts as open. Column 0 gets the whole 1000, and the
  // button then offers to open.
  Run(cmd::ID_START_RIGHT);
  EXPECT_EQ(layout_.workColumn, std::make_pair(1000, 10));
  EXPECT_EQ(layout_.buttons[cmd::ID_START_RIGHT], std::make_pair(7, std::wstring(L"点击打开")));
  layout_.resultWidth = 20;
  Run(cmd::ID_START_RIGHT);
  // 80 percent of the screen width of 1000. The minimum of 10 is the same whether the result
  // column is opened or closed.
  EXPECT_EQ(layout_.workColumn, std::make_pair(800, 10));
  EXPECT_EQ(layout_.buttons[cmd::ID_START_RIGHT], std::make_pair(6, std::wstring(L"点击关闭")));

  // Current-sentence row: a closed row of height 1 opens at 60, a taller one keeps its height.
  frame_.SetWorkRowInfo(0, 1, 0);
  Run(cmd::ID_CHECK_TARGET);
  EXPECT_EQ(frame_.rowInfo[0], std::make_pair(60, 20));
  EXPECT_EQ(Config(L"RIBBON", L"CURSENTVIEW"), L"1");
  EXPECT_TRUE(State(cmd::ID_CHECK_TARGET).checked);
  Run(cmd::ID_CHECK_TARGET);
  EXPECT_EQ(frame_.rowInfo[0], std::make_pair(1, 0));
  EXPECT_EQ(Config(L"RIBBON", L"CURSENTVIEW"), L"0");
  frame_.SetWorkRowInfo(0, 120, 0);
  // The row is 120 high, yet the command opens it, because the toggle before left the view
  // switched off. The direction comes from that state and not from the height, and only the
  // minimum changes, to 20.
  Run(cmd::ID_CHECK_TARGET);
  EXPECT_EQ(frame_.rowInfo[0], std::make_pair(120, 20));

  // Interactive row: 50 until the area reported more; closing hides the area.
  common::TheSettings().interactiveAreaShown = false;
  Run(cmd::ID_CHECK_INTERPART);
  EXPECT_EQ(frame_.rowInfo[1], std::make_pair(50, 20));
  EXPECT_TRUE(common::TheSettings().interactiveAreaShown);
  EXPECT_EQ(interPart_.layoutResets, 1);
  EXPECT_EQ(Config(L"RIBBON", L"INTERPARTVIEW"), L"1");
  Run(cmd::ID_CHECK_INTERPART);
  EXPECT_EQ(frame_.rowInfo[1], std::make_pair(1, 0));
  EXPECT_FALSE(common::TheSettings().interactiveAreaShown);
  EXPECT_EQ(Config(L"RIBBON", L"INTERPARTVIEW"), L"0");
  // Gives the area a height of 80, which the next opening uses in place of 50.
  frame_.SetInteractiveRowHeight(80);
  Run(cmd::ID_CHECK_INTERPART);
  EXPECT_EQ(frame_.rowInfo[1], std::make_pair(80, 20));
}

// Font commands for the interactive area work only while it is shown, and the boxes count only
// under the ribbon and with a usable size. The current sentence has its own config section and its
// own fake.
TEST_F(FrameSettingsCommandsTest, FontSizesAndHeights) {
  // The interactive area hidden: a height command writes nothing and changes nothing.
  common::TheSettings().interactiveAreaShown = false;
  Run(cmd::ID_INTERPART_FONTSIZE_5);
  EXPECT_EQ(Config(L"INTERPART", L"FontSize"), L"<missing>");
  EXPECT_EQ(interPart_.fontHeight, 12);
  EXPECT_EQ(interPart_.layoutResets, 0);
  EXPECT_TRUE(State(cmd::ID_INTERPART_FONTSIZE_12).checked);

  common::TheSettings().interactiveAreaShown = true;
  Run(cmd::ID_INTERPART_FONTSIZE_11);
  EXPECT_EQ(Config(L"INTERPART", L"FontSize"), L"11");
  EXPECT_EQ(interPart_.fontHeight, 11);
  EXPECT_EQ(interPart_.layoutResets, 1);
  EXPECT_TRUE(State(cmd::ID_INTERPART_FONTSIZE_11).checked);

  // written is what the file holds after the row, not always what the row wrote. The rows run in
  // order: the second leaves the 16 of the first, and the last two leave the 22 of the third, one
  // for the classic interface and one for the size 0.
  const struct {
    int box;
    const wchar_t* text;
    bool ribbon;
    const wchar_t* section;
    const wchar_t* written;
  } boxes[] = {{cmd::ID_COMBO_FONTSIZE_DEFAULT2, L"16", true, L"INTERPART", L"16"},
               {cmd::ID_COMBO_FONTSIZE_DEFAULT2, L"大", true, L"INTERPART", L"16"},
               {cmd::ID_COMBO_FONTSIZE_DEFAULT1, L"22", true, L"CURSNET", L"22"},
               {cmd::ID_COMBO_FONTSIZE_DEFAULT1, L"18", false, L"CURSNET", L"22"},
               {cmd::ID_COMBO_FONTSIZE_DEFAULT1, L"0", true, L"CURSNET", L"22"}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.text);
    frame_.boxes[b.box] = b.text;
    layout_.ribbon = b.ribbon;
    Run(b.box);
    EXPECT_EQ(Config(b.section, L"FontSize"), b.written);
  }
  EXPECT_EQ(interPart_.fontHeight, 16);
  EXPECT_EQ(curSent_.fontSize, 22);

  Run(cmd::ID_CURSENT_FONTSIZE_14);
  EXPECT_EQ(Config(L"CURSNET", L"FontSize"), L"14");
  EXPECT_EQ(curSent_.fontSize, 14);
  EXPECT_TRUE(State(cmd::ID_CURSENT_FONTSIZE_14).checked);
  EXPECT_FALSE(State(cmd::ID_CURSENT_FONTSIZE_12).checked);
}

// Word as the work view, with the path Word reports for its active document.
class WordWithPath : public fakes::FakeWordView {
 public:
  std::wstring activePath;
  // Leaves both output strings untouched and returns the path alone. An empty path stands for Word
  // showing no document.
  std::wstring GetDocumentPath(std::wstring&, std::wstring&) override { return activePath; }
};

// Follows one command through entering and leaving Word. The mode in memory changes as soon as the
// view does, but Doc reaches the file only once Word reports the document, so the two can differ
// for a while.
TEST_F(FrameSettingsCommandsTest, WorkEnvironmentInAndOut) {
  WordWithPath word;
  frame_.panes[PaneKind::WordView] = &word;

  // Word does not start: the view stored "Rtf" itself, nothing more is written.
  frame_.onSwitch = [](app::WorkViewKind) { common::TheSettings().wordStartFailed = true; };
  Run(cmd::ID_VIEW_WORD_MODE);
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Rtf);
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"<missing>");
  EXPECT_TRUE(word.opened.empty());

  // Word starts but shows no document: the mode is not stored.
  common::TheSettings().wordStartFailed = false;
  // Without the hook nothing sets the failure flag during the switch, so this run counts as a
  // successful start.
  frame_.onSwitch = nullptr;
  Run(cmd::ID_VIEW_WORD_MODE);
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
  EXPECT_EQ(word.opened, std::vector<std::wstring>{L"/p/a_Bil.rtf"});
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"<missing>");
  EXPECT_TRUE(State(cmd::ID_VIEW_WORD_MODE).checked);
  EXPECT_TRUE(State(cmd::ID_VIEW_WORD_TOOLBARS).enabled);

  // Leaving with a Word file gives a new untitled document, not the file.
  events_.clear();
  document_.path = L"/p/report.docx";
  Run(cmd::ID_VIEW_WORD_MODE);
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Rtf);
  // The order matters: the rich-text view is in place before the document is asked for a new text.
  EXPECT_EQ(events_, (Events{L"SwitchWorkView RichText", L"OnNewDocument"}));
  EXPECT_NE(frame_.GetTitleText().find(L"无标题"), std::wstring::npos);
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Rtf");
  EXPECT_FALSE(State(cmd::ID_VIEW_WORD_TOOLBARS).enabled);

  // Any other file is opened again.
  word.activePath = L"/p/a_Bil.rtf";
  document_.path = L"/p/a_Bil.rtf";
  Run(cmd::ID_VIEW_WORD_MODE);
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Doc");
  events_.clear();
  Run(cmd::ID_VIEW_WORD_MODE);
  EXPECT_EQ(events_, (Events{L"SwitchWorkView RichText", L"OnOpenDocument /p/a_Bil.rtf"}));

  // A file Word could not open (it said why): the mode is not stored.
  word.opens = false;
  Run(cmd::ID_VIEW_WORD_MODE);
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
  EXPECT_EQ(word.opened.back(), L"/p/a_Bil.rtf");
  // This Rtf was written when the previous step left Word. The failed opening adds nothing, so
  // memory says Doc while the file still says Rtf.
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Rtf");

  // Table mode disables the command.
  Windows().tableMode = true;
  // The windows have to be installed for the command to see the table switch, as no earlier step
  // of this test did so.
  SetAppWindows(&Windows());
  EXPECT_FALSE(State(cmd::ID_VIEW_WORD_MODE).enabled);
  SetAppWindows(nullptr);
  Windows().tableMode = false;
}

// Each switch has its own pair of words in the file, YES and NO or 1 and 0, so each row is run
// twice to see both.
TEST_F(FrameSettingsCommandsTest, SwitchesWriteTheirForms) {
  const struct {
    int id;
    // A reference to the live setting, so the checks after Run see the new value and not a copy
    // made when the table was built.
    common::Switch& setting;
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* on;
    const wchar_t* off;
  } cases[] = {
      {cmd::ID_TRANS_CHECKSTATE, common::TheSettings().proofMark, L"RQX60", L"ProofMark", L"YES", L"NO"},
      {cmd::ID_VIEW_HIDE_SOURCE, common::TheSettings().hideSourceInWord, L"WORDMODE", L"OriHide", L"YES", L"NO"},
      {cmd::ID_INPUT_PROMPT, common::TheSettings().englishPrompt, L"ENGLISEINPUT", L"PROMPT", L"1", L"0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Starts from off whatever the default is, so that the first run must switch on. The English
    // prompt, for one, is on by default.
    c.setting.Set(false);
    Run(c.id);
    EXPECT_TRUE(c.setting.On());
    EXPECT_EQ(Config(c.section, c.key), c.on);
    EXPECT_TRUE(State(c.id).checked);
    Run(c.id);
    EXPECT_FALSE(c.setting.On());
    EXPECT_EQ(Config(c.section, c.key), c.off);
  }
  // The interactive flag lives in memory only.
  Run(cmd::ID_VIEW_INTERPART);
  // The area counts as shown once SetUp has read the settings, so a single toggle hides it.
  EXPECT_FALSE(common::TheSettings().interactiveAreaShown);
}

}  // namespace
