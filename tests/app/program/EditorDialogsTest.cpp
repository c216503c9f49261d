// The find/replace/mark dialog, the table settings and the translation settings as the started
// program opens them through its frame's commands, and the classic edit menu's copy commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "StartedProgram.h"
#include "common/AppSettings.h"
#include "app/TheApp.h"
#include "services/ICloudClient.h"
#include "common/CommandId.h"
#include "app/ui/MainFrame.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/PreTransSettingBoxes.h"
#include "document/VelumirDoc.h"
#include "editor/ui/AutoReplaceTansDlg.h"
#include "editor/VelumirView.h"
#include "editor/ui/RichTextReplaceDlg.h"
#include "fakes/FakeClipboard.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "support/ProgramDocument.h"

namespace {

using editor::ui::CRichTextReplaceDlg;

// Drives the started program's dialogs through the frame's commands and compares the boxes with
// the settings, the document and config.ini. SetUp starts the program, lets it settle and then
// puts a recording UI in place, so the message texts raised by a test can be read from ui_. A
// modeless dialog is fetched once its command has returned and its buttons are pressed directly. A
// modal dialog holds its command until it closes, so RunModal works it from a timer. Document and
// settings belong to the program, not to the fixture, so the tests set, check or read their
// starting values first.
class EditorDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(program_.Start());
    program_.Settle();
    // Created after the start has settled: some tests compare the whole list of recorded texts,
    // and a message from the start would otherwise be in it.
    ui_ = std::make_unique<platform::ScopedRecordingUi>();
  }
  // Runs after a skipped or failed SetUp too, where ui_ is still null and the reset does nothing.
  // The recorder goes here, before program_ is destroyed with the fixture.
  void TearDown() override { ui_.reset(); }

  // Valid only after a successful start, when the top window is the CMainFrame that the cast
  // expects.
  app::ui::CMainFrame& Frame() {
    return *dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
  }
  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  // Reads the file on disk rather than the settings in memory, so a test can tell a value already
  // written from one merely changed. The "<missing>" fallback keeps an absent key apart from an
  // empty value.
  std::wstring Config(const wchar_t* section, const wchar_t* key) {
    const std::wstring path = platform::Utf8ToWide((program_.Home() / "config.ini").string());
    return platform::ReadProfileString(section, key, L"<missing>", 100, path);
  }

  // Runs the command; inside the modal loop of its dialog act runs, then the dialog's button
  // with that id is pressed.
  void RunModal(int command, const wxString& title, const std::function<void(wxDialog&)>& act,
                int button) {
    bool acted = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      // The timer keeps ticking until the command returns, and a tick may arrive while act lets
      // events through. The flag is therefore set before act is called, which keeps act and the
      // button press to a single run.
      if (acted) return;
      for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        // A dialog that is not yet in its modal loop is passed over and tried again at the next
        // tick, because the closing button has to end that loop.
        if (!dialog || !dialog->IsModal() || dialog->GetTitle() != title) continue;
        acted = true;
        act(*dialog);
        Press(*dialog, button);
        return;
      }
    });
    // Has to start before the command: ExecuteCommand does not return while the modal dialog is
    // open, so only events handled inside its loop can reach the dialog.
    timer.Start(20);
    EXPECT_TRUE(Frame().ExecuteCommand(command));
    timer.Stop();
    // Without this check a command that returned without opening the dialog would skip everything
    // in act and still pass.
    EXPECT_TRUE(acted) << title;
  }

  // Sends the click straight to the button's handlers, so they have run by the time this returns.
  // A missing id fails the test but leaves only this function; the caller goes on.
  static void Press(wxWindow& parent, int id) {
    wxWindow* button = parent.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
  }
  static void Click(wxCheckBox* box) {
    ASSERT_NE(box, nullptr);
    // SetValue sends no event of its own, so the event follows by hand. The order matters: as with
    // a real click, the handler finds the box already in its new state, and an unchecked box
    // arrives as checked with 1 in the event.
    box->SetValue(!box->GetValue());
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(box->GetValue());
    box->ProcessWindowEvent(click);
  }
  static bool Checked(wxDialog& dialog, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(id));
    // False stands for an unchecked button as well as for an id without a radio button.
    return radio && radio->GetValue();
  }

  app_test::StartedProgram program_;
  std::unique_ptr<platform::ScopedRecordingUi> ui_;
};

// ---------------------------------------------------------------- find, replace, mark

TEST_F(EditorDialogsTest, FindAndReplaceOpenOneModelessDialogOverTheView) {
  {
    // The guard lives only in this block, so it is gone before the dialog works on the text.
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(Doc().Text().SetText(L"abc Abc abc"));
  }
  Doc().Text().SetSel(0, 0);
  ASSERT_TRUE(Frame().ExecuteCommand(common::cmd::ID_EDIT_FIND));
  CRichTextReplaceDlg* dialog = editor::ui::OpenFindReplaceDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_FALSE(dialog->IsModal());
  EXPECT_EQ(dialog->GetTitle(), L"查找/替换/标记");
  auto* find = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CRichTextReplaceDlg::kFindField));
  auto* replace =
      dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CRichTextReplaceDlg::kReplaceField));
  auto* status = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CRichTextReplaceDlg::kStatus));
  ASSERT_TRUE(find && replace && status);
  find->SetValue(L"abc");
  replace->SetValue(L"X");
  Press(*dialog, CRichTextReplaceDlg::kReplaceAll);
  // The capitalised word in the middle stays, so the search matched case here: two of the three
  // words are replaced and the count says 2.
  EXPECT_EQ(Doc().Text().Text(), L"X Abc X");
  EXPECT_EQ(status->GetValue(), L"已替换2个匹配项");
  EXPECT_EQ(ui_->Texts(), (std::vector<std::wstring>{L"已完成对文档的搜索", L"已替换2个匹配项"}));

  ui_->Clear();
  find->SetValue(L"Abc");
  Press(*dialog, CRichTextReplaceDlg::kMarkAll);
  EXPECT_EQ(status->GetValue(), L"查找标记匹配字符串共 1个");
  // In "X Abc X" the match covers positions 2 to 4, so 3 lies inside the marked word. The
  // automatic back colour must be off for the mark's own colour to count.
  const rt::CharFormat marked = Doc().Text().Doc().FormatAt(3);
  EXPECT_FALSE(marked.Is(rt::cf::AutoBackColor));
  EXPECT_EQ(marked.backColor, editor::kMarkColor);

  // The replace command opens the one dialog anew, with the last searched text.
  Doc().Text().SetSel(0, 0);
  ASSERT_TRUE(Frame().ExecuteCommand(common::cmd::ID_EDIT_REPLACE));
  program_.Settle();
  int shown = 0;
  // Only visible windows count, so a closed dialog still waiting for its deletion would not be
  // taken for a second one.
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown() && window->GetLabel() == L"查找/替换/标记") ++shown;
  EXPECT_EQ(shown, 1);
  // Dialog and field are fetched again because the command opened the dialog anew; the earlier
  // pointers may belong to a window that is gone.
  dialog = editor::ui::OpenFindReplaceDialog();
  ASSERT_NE(dialog, nullptr);
  find = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CRichTextReplaceDlg::kFindField));
  EXPECT_EQ(find->GetValue(), L"Abc");
  Press(*dialog, wxID_CANCEL);
  program_.Settle();
  EXPECT_EQ(editor::ui::OpenFindReplaceDialog(), nullptr);
}

TEST_F(EditorDialogsTest, TheWholeTextSearchTakesTheWordTheCaretStandsIn) {
  {
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(Doc().Text().SetText(L"a housing"));
  }
  // The caret inside "housing" when the dialog opens.
  Doc().Text().SetSel(5, 5);
  ASSERT_TRUE(Frame().ExecuteCommand(common::cmd::ID_EDIT_REPLACE));
  CRichTextReplaceDlg* dialog = editor::ui::OpenFindReplaceDialog();
  ASSERT_NE(dialog, nullptr);
  dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CRichTextReplaceDlg::kFindField))
      ->SetValue(L"housing");
  dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CRichTextReplaceDlg::kReplaceField))
      ->SetValue(L"case");
  Press(*dialog, CRichTextReplaceDlg::kFindNext);
  // "housing" spans 2 to 9 and the caret stood at 5, so a search starting exactly there would miss
  // the only match. The hit shows that the start moved back to the beginning of the word.
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{2, 9}));
  Press(*dialog, CRichTextReplaceDlg::kFindNext);
  EXPECT_EQ(ui_->LastText(), L"已完成对文档的搜索");
  // Replace all from the caret inside the word again: replaced once, and the round ends.
  Doc().Text().SetSel(5, 5);
  wxWindow* all = dialog->FindWindow(CRichTextReplaceDlg::kAll);
  ASSERT_NE(all, nullptr);
  // The pick reaches the dialog as the radio button's event; the button's own value is not set
  // here.
  wxCommandEvent pick(wxEVT_RADIOBUTTON, CRichTextReplaceDlg::kAll);
  pick.SetEventObject(all);
  all->ProcessWindowEvent(pick);
  ui_->Clear();
  Press(*dialog, CRichTextReplaceDlg::kReplaceAll);
  EXPECT_EQ(Doc().Text().Text(), L"a case");
  EXPECT_EQ(ui_->Texts(), (std::vector<std::wstring>{L"已完成对文档的搜索", L"已替换1个匹配项"}));
  editor::ui::CloseFindReplaceDialog();
}

TEST_F(EditorDialogsTest, ReplaceAllInTheProgramLeavesTheSegmentMarkupAlone) {
  // Segment markup as the bilingual file holds it: protected.
  rt::Document pair;
  rt::CharFormat mark = rt::DefaultCharFormat();
  mark.effects |= rt::cf::Protected;
  const rt::CharFormat plain = rt::DefaultCharFormat();
  // The runs join to "{0>a<}0{>a<0}". Each of the three zeros sits in a protected run and none in
  // a plain one, so a single replacement would already damage the markup.
  for (auto [text, format] : {std::pair{L"{0>", mark}, {L"a", plain}, {L"<}0{>", mark},
                              {L"a", plain}, {L"<0}", mark}})
    pair.AppendText(text, format);
  {
    // The guard must end before the replacement, or the test would run with the very protection it
    // checks switched off.
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(Doc().Text().SetContent(pair));
  }
  Doc().Text().SetSel(0, 0);
  ASSERT_TRUE(Frame().ExecuteCommand(common::cmd::ID_EDIT_FIND));
  CRichTextReplaceDlg* dialog = editor::ui::OpenFindReplaceDialog();
  ASSERT_NE(dialog, nullptr);
  dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CRichTextReplaceDlg::kFindField))->SetValue(L"0");
  dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CRichTextReplaceDlg::kReplaceField))
      ->SetValue(L"1");
  Press(*dialog, CRichTextReplaceDlg::kReplaceAll);
  EXPECT_EQ(Doc().Text().Text(), L"{0>a<}0{>a<0}");
  EXPECT_EQ(ui_->LastText(), L"已替换0个匹配项");
}

// ---------------------------------------------------------------- table settings

TEST_F(EditorDialogsTest, TableSettingsShowTheChoicesAndOkTakesThePickedButtons) {
  using Dlg = editor::ui::CAutoReplaceTansDlg;
  // The first dialog's expected buttons rest on these two values: 0 checks kReplaceEveryTime, and
  // On checks kSaveYes.
  ASSERT_EQ(common::TheSettings().cloudReplace, 0);
  ASSERT_TRUE(common::TheSettings().tableToBilFile.On());
  RunModal(common::cmd::ID_TABLE_SETTING, L"双语表格设置项", [](wxDialog& dialog) {
    EXPECT_TRUE(Checked(dialog, Dlg::kReplaceEveryTime));
    // The button for 0 is checked but hidden, so a user sees neither Yes nor No chosen.
    EXPECT_FALSE(dialog.FindWindow(Dlg::kReplaceEveryTime)->IsShown());
    EXPECT_FALSE(Checked(dialog, Dlg::kReplaceYes));
    EXPECT_FALSE(Checked(dialog, Dlg::kReplaceNo));
    EXPECT_TRUE(Checked(dialog, Dlg::kSaveYes));
    EXPECT_FALSE(Checked(dialog, Dlg::kSaveNo));
    // SetValue sends no event, so the dialog has to read the buttons themselves when OK is
    // pressed.
    dynamic_cast<wxRadioButton*>(dialog.FindWindow(Dlg::kReplaceYes))->SetValue(true);
    dynamic_cast<wxRadioButton*>(dialog.FindWindow(Dlg::kSaveNo))->SetValue(true);
  }, wxID_OK);
  EXPECT_EQ(common::TheSettings().cloudReplace, 1);
  EXPECT_FALSE(common::TheSettings().tableToBilFile.On());
  // Written at exit, not now.
  EXPECT_NE(Config(L"RQX60", L"CLOUDREPLACE"), L"1");

  RunModal(common::cmd::ID_TABLE_SETTING, L"双语表格设置项", [](wxDialog& dialog) {
    EXPECT_TRUE(Checked(dialog, Dlg::kReplaceYes));
    EXPECT_FALSE(Checked(dialog, Dlg::kReplaceEveryTime));
    EXPECT_TRUE(Checked(dialog, Dlg::kSaveNo));
    dynamic_cast<wxRadioButton*>(dialog.FindWindow(Dlg::kReplaceNo))->SetValue(true);
    dynamic_cast<wxRadioButton*>(dialog.FindWindow(Dlg::kSaveYes))->SetValue(true);
  }, wxID_CANCEL);
  // Still 1 and off: the opposite buttons picked before Cancel were dropped.
  EXPECT_EQ(common::TheSettings().cloudReplace, 1);
  EXPECT_FALSE(common::TheSettings().tableToBilFile.On());

  // A value without a button checks none of its set and OK keeps it.
  common::TheSettings().cloudReplace = 3;
  RunModal(common::cmd::ID_TABLE_SETTING, L"双语表格设置项", [](wxDialog& dialog) {
    for (int id : {Dlg::kReplaceEveryTime, Dlg::kReplaceYes, Dlg::kReplaceNo})
      EXPECT_FALSE(Checked(dialog, id)) << id;
  }, wxID_OK);
  EXPECT_EQ(common::TheSettings().cloudReplace, 3);
}

// ---------------------------------------------------------------- translation settings

TEST_F(EditorDialogsTest, EachTranslationSettingsBoxRunsItsToggleAtOnce) {
  namespace box = doc::prebox;
  app::CloudSwitches& cloud = app::TheApp().cloudSwitches;
  // Both switches start at 0 so that the first click on the terms box has to turn on two of them.
  cloud.f2Enabled = 0;
  cloud.f2TermEnabled = 0;
  // The starting values are remembered instead of assumed; the later checks expect their
  // opposites.
  const bool localTm = common::TheSettings().localTmFirst.On();
  const bool wordDirect = Doc().Switches().wordDirect;
  // The zero-balance question of the account engines: no recharge now.
  ui_->answers = {platform::Answer::No, platform::Answer::No};
  RunModal(common::cmd::ID_PRETRANS_SETTING, L"翻译设置", [&](wxDialog& dialog) {
    const auto boxOf = [&](int id) { return dynamic_cast<wxCheckBox*>(dialog.FindWindow(id)); };
    Click(boxOf(box::kF2Term));
    // F2 terms switch the default engine on with them.
    EXPECT_EQ(cloud.f2TermEnabled, 1);
    EXPECT_EQ(cloud.f2Enabled, 1);
    // This box got no click, so its new state shows that the dialog refreshed it after the other
    // box's toggle.
    EXPECT_TRUE(boxOf(box::kF2)->GetValue());
    // Already on disk while the dialog is open, unlike the table settings.
    EXPECT_EQ(Config(L"RQX60", L"F2TERM"), L"1");
    Click(boxOf(box::kF2));
    // The default engine off takes its terms along.
    EXPECT_EQ(cloud.f2Enabled, 0);
    EXPECT_EQ(cloud.f2TermEnabled, 0);
    EXPECT_FALSE(boxOf(box::kF2Term)->GetValue());
    EXPECT_EQ(Config(L"RQX60", L"F2"), L"0");
    Click(boxOf(box::kLocalTm));
    EXPECT_EQ(common::TheSettings().localTmFirst.On(), !localTm);
    EXPECT_EQ(Config(L"PRETRANS", L"LOCALTM"), localTm ? L"0" : L"1");
    Click(boxOf(box::kWordDirect));
    EXPECT_EQ(Doc().Switches().wordDirect, !wordDirect);
    // Without gift traffic and without a balance these toggles refuse, and the boxes say so.
    Click(boxOf(box::kGiftTraffic));
    // Click flips the box before the handler runs, so a refused toggle also has to set the box
    // back to unchecked.
    EXPECT_EQ(cloud.giftTrafficEnabled, 0);
    EXPECT_FALSE(boxOf(box::kGiftTraffic)->GetValue());
    Click(boxOf(box::kAccountEngines));
    EXPECT_EQ(cloud.cloudApiEnabled, 0);
    EXPECT_FALSE(boxOf(box::kAccountEngines)->GetValue());
  }, wxID_CANCEL);
  // The toggles took effect as they ran.
  EXPECT_EQ(common::TheSettings().localTmFirst.On(), !localTm);
  EXPECT_EQ(Doc().Switches().wordDirect, !wordDirect);
}

// ---------------------------------------------------------------- copy source and target

TEST_F(EditorDialogsTest, ClassicCopySourceAndTargetCopyAsTheViewsCommandsDo) {
  fakes::ScopedFakeClipboard clipboard;
  struct Case {
    int command;
    std::wstring source, target;
    // An empty optional means that nothing may reach the clipboard, which differs from copying an
    // empty text.
    std::optional<std::wstring> copied;
    std::vector<std::wstring> messages;
  };
  const Case cases[] = {
      {common::cmd::ID_EDIT_COPY_SOURCE, L"源句", L"", L"源句", {}},
      {common::cmd::ID_CURSENT_COPY_SOURCE, L"源句", L"", L"源句", {}},
      {common::cmd::ID_EDIT_COPY_TARGET, L"源句", L"", std::nullopt, {L"未找到当前句译文"}},
      {common::cmd::ID_CURSENT_COPY_TARGET, L"源句", L"", std::nullopt, {L"未找到当前句译文"}},
      {common::cmd::ID_EDIT_COPY_TARGET, L"", L"target", L"target", {}},
      {common::cmd::ID_EDIT_COPY_SOURCE, L"", L"target", std::nullopt, {L"未找到当前句原文"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The first two cases expect the same text, so a copy left from one would hide a failure of
    // the next.
    clipboard.text.reset();
    ui_->Clear();
    Doc().Sentence().curSource = c.source;
    Doc().Sentence().curTarget = c.target;
    // True in the refused cases too: the command was handled, and the refusal shows only in its
    // message.
    EXPECT_TRUE(Frame().ExecuteCommand(c.command));
    EXPECT_EQ(clipboard.text, c.copied);
    EXPECT_EQ(ui_->Texts(), c.messages);
    // Checked after refusals as well as copies, so neither path may leave the clipboard open.
    EXPECT_FALSE(clipboard.isOpen);
  }
}

}  // namespace
