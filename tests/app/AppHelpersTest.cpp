/*
 * Checks the application's helpers for hiding pop-ups, inserting text into the target editor and
 * finding the manual, and then how menu commands are enabled and routed. The fakes append each
 * call to a list, so a test can tell which object was reached, in what order and with what text.
 * The pop-up slots, the main frame, the application windows and the offered term list are
 * process-wide pointers to objects that live only as long as one test. Each test or its TearDown
 * therefore has to clear or restore them before those objects are destroyed.
 */
#include "app/AppHelpers.h"

#include "AppTestSupport.h"
#include "app/AppCommands.h"
#include "app/NullDocument.h"
#include "app/FrameSettingsCommands.h"
#include "app/MainFrameServices.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "fakes/FakeAppWindows.h"
#include "fakes/FakeDocumentClient.h"
#include "fakes/FakeEditor.h"
#include "fakes/FakeServices.h"
#include "services/ITermListCommands.h"
#include "services/TargetInsertModes.h"
#include "services/aids/IMeaningPopup.h"
#include "app/TermsClient.h"
#include "editor/VisiblePopups.h"
#include "services/ITermListCommands.h"
#include "services/TargetInsertModes.h"
#include "services/aids/IMeaningPopup.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IPopupWindow.h"

namespace cmd = common::cmd;

namespace {

using namespace app;

using fakes::FakePopup;

// Hiding a pop-up also empties its slot. A slot whose pop-up is already invisible is left alone,
// pointer included, so a non-null slot does not prove that something is on screen.
TEST(HidePopups, HidesTheNamedVisiblePopupsOnly) {
  FakePopup inter, source;
  editor::PopupIn(editor::PopupSlot::InterPartMeaning) = &inter;
  editor::PopupIn(editor::PopupSlot::SourceMeaning) = &source;
  app::HidePopups(editor::PopupSlot::SourceMeaning);
  EXPECT_TRUE(inter.visible);
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::InterPartMeaning), &inter);
  EXPECT_FALSE(source.visible);
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::SourceMeaning), nullptr);

  // A pop-up that is not visible keeps its pointer.
  source.visible = false;
  editor::PopupIn(editor::PopupSlot::SourceMeaning) = &source;
  app::HidePopups(editor::kMeaningPopups);
  EXPECT_FALSE(inter.visible);
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::InterPartMeaning), nullptr);
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::SourceMeaning), &source);
  // HidePopups leaves this slot filled because the pop-up is invisible, so it is emptied by hand
  // before the local object goes out of scope.
  editor::PopupIn(editor::PopupSlot::SourceMeaning) = nullptr;
  app::HidePopups(editor::kMeaningPopups);  // none open: nothing to do
}

// Writes each call as one line of text in call order. The brackets keep blanks visible, so
// replacing with two spaces reads "replace [  ]".
class RecordingEditor : public editor::IInPlaceRichEdit {
 public:
  std::vector<std::wstring> calls;
  // Handed back by SetPreferredWords, so a test can check that the caller passes the editor's own
  // result on.
  int preferredResult = 0;
  void Focus() override { calls.push_back(L"focus"); }
  int SetPreferredWords(std::wstring_view words) override {
    calls.push_back(L"preferred " + std::wstring(words));
    return preferredResult;
  }
  void CommitCandidate(std::wstring_view text) override {
    calls.push_back(L"commit [" + std::wstring(text) + L"]");
  }
  void ReplaceSelection(std::wstring_view text) override {
    calls.push_back(L"replace [" + std::wstring(text) + L"]");
  }
  // Required by the interface but not recorded; a call to either of these two leaves the list
  // unchanged.
  void InitInputMethod(common::Direction, editor::InputMethodSlot, bool) override {}
  void InsertMeaning(int, const std::wstring&, const std::wstring&, const std::wstring&) override {}
};

// Offers its editor through TargetEditor, while the grid below uses InPlaceEditor. Each has its
// own recorder, so the one that holds calls shows which pane was chosen.
class CurSentWithEditor : public fakes::FakeCurSent {
 public:
  RecordingEditor editor;
  editor::IInPlaceRichEdit* TargetEditor() override { return &editor; }
};

class GridWithEditor : public fakes::FakeGridView {
 public:
  RecordingEditor editor;
  editor::IInPlaceRichEdit* InPlaceEditor() override { return &editor; }
};

// Returns null for every other kind of pane, and for these two until a test sets them. Setting
// table back to null plays a frame without a table view.
class PanesFrame : public NullMainFrame {
 public:
  IPaneView* curSent = nullptr;
  IPaneView* table = nullptr;
  IPaneView* GetPane(PaneKind kind) override {
    if (kind == PaneKind::CurrentSentence) return curSent;
    if (kind == PaneKind::TableView) return table;
    return nullptr;
  }
};

class TargetEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_.curSent = &curSent_;
    frame_.table = &grid_;
    // SetMainFrame returns the frame that was active before; TearDown puts it back, since frame_
    // dies with the test.
    previous_ = SetMainFrame(&frame_);
  }
  void TearDown() override {
    SetMainFrame(previous_);
    SetAppWindows(nullptr);
  }
  PanesFrame frame_;
  CurSentWithEditor curSent_;
  GridWithEditor grid_;
  IMainFrame* previous_ = nullptr;
  fakes::FakeAppWindows windows_;
};

// Result 0 means the text was inserted and 1 that it was not. A single blank or an empty text is
// refused before the editor is touched, yet two blanks are inserted as they are. With the unknown
// mode 3 the editor has already received the focus when the call gives up.
TEST_F(TargetEditorTest, BlankTextsAndModes) {
  const struct {
    const wchar_t* text;
    int mode;
    int result;
    std::vector<std::wstring> calls;
  } cases[] = {
      {L"  ", kReplaceSelection, 0, {L"focus", L"replace [  ]"}},
      {L" ", kReplaceSelection, 1, {}},
      {L"", kCommitCandidate, 1, {}},
      {L"中国", kCommitCandidate, 0, {L"focus", L"commit [中国]"}},
      {L"中国", 3, 1, {L"focus"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode));
    curSent_.editor.calls.clear();
    EXPECT_EQ(InsertIntoTargetEditor(c.text, c.mode), c.result);
    EXPECT_EQ(curSent_.editor.calls, c.calls);
  }
  EXPECT_TRUE(grid_.editor.calls.empty());
}

TEST_F(TargetEditorTest, TableModeTakesTheGridEditor) {
  grid_.editor.preferredResult = 7;
  windows_.tableMode = true;
  SetAppWindows(&windows_);
  EXPECT_EQ(SetPreferredInputWords(L"China|中国"), 7);
  // Blank words give 1 without reaching the editor, which is why only one "preferred" entry is
  // expected below.
  EXPECT_EQ(SetPreferredInputWords(L" "), 1);
  EXPECT_EQ(InsertIntoTargetEditor(L"x", kReplaceSelection), 0);
  EXPECT_EQ(grid_.editor.calls,
            (std::vector<std::wstring>{L"preferred China|中国", L"focus", L"replace [x]"}));
  EXPECT_TRUE(curSent_.editor.calls.empty());
  // No table view: nothing to hand the words to.
  frame_.table = nullptr;
  EXPECT_EQ(InsertIntoTargetEditor(L"x", kReplaceSelection), 1);
}

TEST(ManualPath, ByTheExecutablesName) {
  EXPECT_EQ(ManualPath(L"/opt/velumir", L"Velumir-QEV 6.0"),
            L"/opt/velumir/澄澜智能QEV 60使用说明书.chm");
  EXPECT_EQ(ManualPath(L"/opt/velumir", L"Velumir-JUX 6.0.exe"),
            L"/opt/velumir/澄澜智能JUX 5.0使用说明书.chm");
  // A name without a known product part gives back the bare folder, so the result is not always
  // the path of a file.
  EXPECT_EQ(ManualPath(L"/opt/velumir", L"Velumir"), L"/opt/velumir");
}

class AppCommandsTest : public app_test::ProgramFolderTest {
 protected:
  void TearDown() override {
    SetAppWindows(nullptr);
    // Takes back whichever list is still on offer, because a test's list is a local object and a
    // failed test may not have withdrawn it.
    ProgramTermsClient().WithdrawTermListCommands(ProgramTermsClient().TermListCommands());
    ProgramFolderTest::TearDown();
  }
  CommandState State(int id) {
    CommandState state;
    // Starts as enabled, so a false afterwards can only come from the update handler; a true says
    // no more than that nothing switched it off.
    state.enabled = true;
    commands_.OnUpdateCommand(id, state);
    return state;
  }
  AppCore core_;
  NullMainFrame frame_;
  fakes::FrameClient client_{frame_};
  // Holds the core and the client, and the client holds the frame. Members are built in the order
  // of declaration, so these must stay above it.
  AppCommands commands_{core_, client_};
  fakes::FakeAppWindows windows_;
};

// The command needs both a dialog and a document to be enabled. Values edited in the dialog reach
// the settings only when it returns true.
TEST_F(AppCommandsTest, TableSettingsTakeEffectOnlyOnOk) {
  EXPECT_FALSE(State(cmd::ID_TABLE_SETTING).enabled);  // no dialog
  bool ok = false;
  // Called twice, writing 2 and 0 each time. The second call must again see the start values 0 and
  // 1, which proves that the cancelled first round changed nothing.
  windows_.tableSettings = [&ok](int& replace, int& toBil) {
    EXPECT_EQ(replace, 0);
    EXPECT_EQ(toBil, 1);
    replace = 2;
    toBil = 0;
    return ok;
  };
  SetAppWindows(&windows_);
  EXPECT_FALSE(State(cmd::ID_TABLE_SETTING).enabled);  // no document
  core_.document = std::make_unique<NullDocument>();
  EXPECT_TRUE(State(cmd::ID_TABLE_SETTING).enabled);
  commands_.OnCommand(cmd::ID_TABLE_SETTING);
  EXPECT_EQ(common::TheSettings().cloudReplace, 0);
  EXPECT_TRUE(common::TheSettings().tableToBilFile.On());
  ok = true;
  commands_.OnCommand(cmd::ID_TABLE_SETTING);
  EXPECT_EQ(common::TheSettings().cloudReplace, 2);
  EXPECT_FALSE(common::TheSettings().tableToBilFile.On());
  // Written at exit, not here.
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"<missing>");
}

// Each method notes its own word, so a command routed to the wrong method shows up in the
// comparison.
class RecordingTerms : public ITermListCommands {
 public:
  std::vector<std::string> calls;
  void OnSaveTermsAs() override { calls.push_back("save as"); }
  void OnAddTerm() override { calls.push_back("add"); }
  void OnModifyTerm() override { calls.push_back("modify"); }
  void OnDeleteTerm() override { calls.push_back("delete"); }
  void OnCopySource() override { calls.push_back("copy source"); }
  void OnCopyTarget() override { calls.push_back("copy target"); }
  void OnCopyPreferredTarget() override { calls.push_back("copy preferred"); }
  void OnClearTerms() override { calls.push_back("clear"); }
};

TEST_F(AppCommandsTest, TermCommandsGoToTheTermListOnceItExists) {
  const std::pair<int, const char*> commands[] = {
      {cmd::ID_PROJECT_TERM_SAVE_AS, "save as"},      {cmd::ID_PROJECT_TERM_ADD, "add"},
      {cmd::ID_PROJECT_TERM_MODIFY, "modify"},        {cmd::ID_PROJECT_TERM_DELETE, "delete"},
      {cmd::ID_PROJECT_TERM_COPY_SOURCE, "copy source"},
      {cmd::ID_PROJECT_TERM_COPY_TARGET, "copy target"},
      {cmd::ID_PROJECT_TERM_COPY_PREFERRED, "copy preferred"},
      {cmd::ID_PROJECT_TERM_CLEAR, "clear"}};
  RecordingTerms terms;
  for (const auto& [id, call] : commands) {
    SCOPED_TRACE(call);
    EXPECT_FALSE(State(id).enabled);
    EXPECT_TRUE(commands_.OnCommand(id));  // served, but nothing happens
    ProgramTermsClient().OfferTermListCommands(&terms);
    EXPECT_TRUE(State(id).enabled);
    terms.calls.clear();
    commands_.OnCommand(id);
    EXPECT_EQ(terms.calls, std::vector<std::string>{call});
    // Withdrawn on every pass, so the next command again starts without a list and its disabled
    // state can be checked.
    ProgramTermsClient().WithdrawTermListCommands(&terms);
  }
}

TEST_F(AppCommandsTest, DialogCommandsAreDisabledUntilTheirDialogsExist) {
  int shown = 0;
  for (int id : {cmd::ID_APP_ABOUT, cmd::IDD_SHORTCUT_LIST, cmd::ID_PRETRANS_SETTING}) {
    EXPECT_FALSE(State(id).enabled) << id;
  }
  windows_.about = [&shown] { ++shown; };
  windows_.preTranslationSettings = [&shown] { shown += 10; };
  SetAppWindows(&windows_);
  EXPECT_TRUE(State(cmd::ID_APP_ABOUT).enabled);
  commands_.OnCommand(cmd::ID_APP_ABOUT);
  commands_.OnCommand(cmd::ID_PRETRANS_SETTING);
  commands_.OnCommand(cmd::IDD_SHORTCUT_LIST);
  // About adds 1 and the pre-translation settings add 10, so 11 means each ran exactly once. The
  // shortcut list was given no callback here and adds nothing.
  EXPECT_EQ(shown, 11);
}

}  // namespace
