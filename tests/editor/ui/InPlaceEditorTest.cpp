// The in-place target editor's window under Xvfb: real keys from xdotool over hidden units,
// the right-click menu, the grid editor's first key and exit key, and a screenshot in
// build/screenshots/.
#include "app/ui/CommandBars.h"
#include "common/AppSettings.h"
#include "editor/ui/InPlaceRichEditWindow.h"

#include <wx/sizer.h>

#include "editor/ui/AppUi.h"
#include "editor/ui/CurSentWindow.h"

#include "common/Direction.h"
#include "document/DocGlobals.h"
#include "editor/FakeGrid.h"
#include "editor/TargetText.h"
#include "editor/VelumirView.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/ui/UiTestSupport.h"

namespace {

using editor::ui::InPlaceRichEditWindow;
using editor_test::LoadTarget;
using editor_test::Shown;
using uitest::WaitFor;

class InPlaceEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!uitest::EnsureWx()) GTEST_SKIP() << "no display";
    // The right-click menu is built by the program's GUI, as the start-up hands it over.
    editor::ui::UseAppUi(app::ui::TheAppUi());
    layouttest::UseTestFonts();
    doc::ResetDocumentGlobals();
    common::TheSettings().tmPlusPlus.Set(true);
    common::TheSettings().proofMark.Set(false);
    common::SetDirection(common::Direction::FromCode(L"12"));
    frame_ = new wxFrame(nullptr, wxID_ANY, "in-place", wxPoint(0, 0), wxSize(520, 200));
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    if (wxTheApp) uitest::Pump();
    common::TheSettings().tmPlusPlus.Set(false);
    doc::ResetDocumentGlobals();
  }
  void ShowFrame(wxWindow* focus) {
    frame_->Show();
    frame_->Raise();
    ASSERT_TRUE(WaitFor([&] { return uitest::XidOf(frame_) != 0 && focus->IsShownOnScreen(); }));
    uitest::Xdotool("windowfocus --sync " + std::to_string(uitest::XidOf(frame_)));
    focus->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return focus->HasFocus(); }));
  }
  int Send(wxWindow* focus, const std::string& commands) {
    focus->SetFocus();
    return uitest::Xdotool("windowfocus --sync " + std::to_string(uitest::XidOf(frame_)) + " " +
                           commands);
  }

  platform::ScopedRecordingUi ui_;
  editor_test::FakeGrid grid_;
  wxFrame* frame_ = nullptr;
};

TEST_F(InPlaceEditorTest, TypingAndBackspaceKeepTheUnitWholeUntilItsTargetIsGone) {
  auto* ed = new InPlaceRichEditWindow(frame_);
  LoadTarget(ed->Editor(), L"~{\\pump|=|泵/}~");
  ed->Editor().SetSel(-1, -1);
  ShowFrame(ed);
  ASSERT_EQ(Send(ed, "type --delay 40 'ab'"), 0);
  ASSERT_TRUE(WaitFor([&] { return Shown(ed->Editor()) == L"~{\\pump|=|泵/}~ab"; }))
      << Shown(ed->Editor()).size();
  uitest::Screenshot(frame_, "editor-in-place");

  // Two characters, the closing mark (stepped over), then the unit's only target character.
  ASSERT_EQ(Send(ed, "key --delay 60 BackSpace BackSpace BackSpace"), 0);
  ASSERT_TRUE(WaitFor([&] { return Shown(ed->Editor()) == L"~{\\pump|=|泵/}~"; }));
  EXPECT_EQ(ed->Editor().GetSel().start, ed->Editor().TextLength() - 1);
  ASSERT_EQ(Send(ed, "key BackSpace"), 0);
  EXPECT_TRUE(WaitFor([&] { return ed->Editor().Text().empty(); }))
      << Shown(ed->Editor()).size();
  EXPECT_TRUE(ui_.shown.empty());
}

// End and held Backspace over a word the translator clicked in: each press after the closing
// mark takes one letter of the word, never the text before the unit.
TEST_F(InPlaceEditorTest, EndThenBackspacesTakeTheUnitsLettersOneByOne) {
  auto* ed = new InPlaceRichEditWindow(frame_);
  LoadTarget(ed->Editor(), L"pump ~{\\valve|3|valve/}~");
  ed->Editor().SetSel(0, 0);
  ShowFrame(ed);
  ASSERT_EQ(Send(ed, "key --delay 40 End BackSpace BackSpace BackSpace BackSpace"), 0);
  ASSERT_TRUE(WaitFor([&] { return Shown(ed->Editor()) == L"pump ~{\\valve|3|va/}~"; }))
      << platform::WideToUtf8(Shown(ed->Editor()));
  ASSERT_EQ(Send(ed, "key --delay 40 BackSpace BackSpace"), 0);
  EXPECT_TRUE(WaitFor([&] { return Shown(ed->Editor()) == L"pump "; }))
      << platform::WideToUtf8(Shown(ed->Editor()));
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(InPlaceEditorTest, RightClickMenuRunsTheEditorsCommands) {
  auto* ed = new InPlaceRichEditWindow(frame_);
  ed->Editor().SetText(L"泵启动。");
  ShowFrame(ed);
  ed->Sync();
  const wxPoint at = ed->ClientToScreen(wxPoint(20, 10));
  // Down to the edit submenu, into it, its last item "全选".
  ASSERT_EQ(uitest::Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                            " click 3 sleep 0.6 key Down sleep 0.2 key Right sleep 0.3 key End "
                            "sleep 0.2 key Return"),
            0);
  EXPECT_TRUE(WaitFor([&] { return ed->Editor().GetSel() == rt::Range{0, 5}; }))
      << ed->Editor().GetSel().start << "-" << ed->Editor().GetSel().end;
}

TEST_F(InPlaceEditorTest, GridEditorTakesItsFirstKeyAndLeavesOnTab) {
  editor_test::FakeGrid& grid = grid_;
  auto* ed = new InPlaceRichEditWindow(frame_, grid, &grid, {10, 10, 300, 40}, 0, wxID_ANY, 'x',
                                       false);
  ed->SaveEdit(1, 3, L"旧译文", {10, 10, 300, 40}, true);
  ShowFrame(ed);
  ASSERT_TRUE(WaitFor([&] { return ed->Editor().Text() == L"x"; }));
  ASSERT_EQ(Send(ed, "type --delay 40 'y'"), 0);
  ASSERT_TRUE(WaitFor([&] { return ed->Editor().Text() == L"xy"; }));
  ASSERT_EQ(Send(ed, "key Tab"), 0);
  EXPECT_TRUE(WaitFor([&] { return ed->exitKey == editor::vk::Tab; }));
  EXPECT_GE(grid.focused, 1);
  EXPECT_EQ(ed->Editor().Text(), L"xy");
}

}  // namespace

namespace {

TEST_F(InPlaceEditorTest, CurrentSentenceShowsATranslationWithItsUnits) {
  auto* view = new editor::ui::CurSentWindow(frame_);
  view->SetTranslation(L"{\\pump|=|泵/}{\\starts|1|启动/}。", editor::kTranslationResult);
  frame_->SetSizer(new wxBoxSizer(wxVERTICAL));
  frame_->GetSizer()->Add(view, 1, wxEXPAND);
  frame_->Layout();
  ShowFrame(&view->EditorWindow());
  view->EditorWindow().Sync();
  EXPECT_EQ(Shown(view->Target().Editor()), L"~{\\pump|=|泵/}~~{\\starts|1|启动/}~。");
  // Typing after the last unit goes in after its mark.
  view->Target().Editor().SetSel(-1, -1);
  ASSERT_EQ(Send(&view->EditorWindow(), "type --delay 40 'ok'"), 0);
  EXPECT_TRUE(WaitFor([&] { return Shown(view->Target().Editor()).ends_with(L"。ok"); }));
  uitest::Screenshot(frame_, "editor-current-sentence");
}

}  // namespace

namespace {

// Punctuation keys report characters whose codes are those of Delete, Insert and the arrows:
// typed into a target between two letters, each must go in as itself and delete nothing.
TEST_F(InPlaceEditorTest, CurrentSentenceTakesTypedPunctuation) {
  struct Case {
    const char* keys;
    std::wstring shown;
  };
  const Case cases[] = {
      {"'.'", L"A.B"},  {"','", L"A,B"},  {"'-'", L"A-B"},   {"'!'", L"A!B"},  {"'('", L"A(B"},
      {"')'", L"A)B"},  {"'%'", L"A%B"},  {"'$'", L"A$B"},   {"'#'", L"A#B"},  {"'&'", L"A&B"},
      {"\"'\"", L"A'B"}, {"'\"'", L"A\"B"}, {"'/'", L"A/B"}, {"'?'", L"A?B"},  {"':;'", L"A:;B"},
  };
  auto* view = new editor::ui::CurSentWindow(frame_);
  frame_->SetSizer(new wxBoxSizer(wxVERTICAL));
  frame_->GetSizer()->Add(view, 1, wxEXPAND);
  frame_->Layout();
  ShowFrame(&view->EditorWindow());
  rt::COleRichEditCtrl& ed = view->Target().Editor();
  for (const Case& c : cases) {
    ed.SetText(L"AB");
    ed.SetSel(1, 1);
    view->EditorWindow().Sync();
    ASSERT_EQ(Send(&view->EditorWindow(), std::string("type --delay 40 ") + c.keys), 0);
    EXPECT_TRUE(WaitFor([&] { return ed.Text() == c.shown; })) << c.keys << " gave " << ed.Text().size();
  }
  // The period at the end of a typed sentence, as a translator types it.
  ed.SetText(L"");
  view->EditorWindow().Sync();
  ASSERT_EQ(Send(&view->EditorWindow(), "type --delay 40 'Typed target three.'"), 0);
  EXPECT_TRUE(WaitFor([&] { return ed.Text() == L"Typed target three."; }));
  EXPECT_TRUE(ui_.shown.empty());
}

}  // namespace
