// The typing aids' pop-ups under Xvfb with real keys: "zhong" in a Chinese target offers the
// candidates at the caret while the editor keeps the focus and "1" picks; in an English target
// the completion of "de" is taken with Enter; and a click on a candidate row picks it.
#include <wx/frame.h>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "document/DocGlobals.h"
#include "editor/FakeEditorClient.h"
#include "editor/TypingAids.h"
#include "editor/ui/CurSentWindow.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "editor/ui/ListPopupWindow.h"
#include "platform/RecordingUi.h"
#include "richtext/ui/UiTestSupport.h"

namespace {

using editor::PopupSlot;
using editor::ui::InPlaceRichEditWindow;
using uitest::WaitFor;

// Every code of z... offers two candidates.
class CannedEngine : public editor::IImeEngine {
 public:
  std::wstring GetPinyinKeyCandidates(std::wstring_view) override { return L""; }
  std::wstring GetWubiKeyCandidates(std::wstring_view) override { return L""; }
  // Candidates travel as one string with a bar before, between and after them, so the answer makes
  // row 0 中 and row 1 种. The emptiness test must come first, because code[0] may not be read from
  // an empty view. A typed "zhong" matches from its first letter on, since "z", "zh" and the
  // longer codes share that start.
  std::wstring GetPreferredQuanpinCandidates(std::wstring_view code) override {
    return !code.empty() && code[0] == L'z' ? L"|中|种|" : L"";
  }
  std::wstring GetPreferredJianpinCandidates(std::wstring_view) override { return L""; }
  std::wstring GetPreferredWubiCandidates(std::wstring_view) override { return L""; }
  std::wstring LookupPinyinPhrases(std::wstring_view, int) override { return L""; }
  std::wstring LookupWubiPhrases(std::wstring_view, int) override { return L""; }
  void SetPreferredWords(std::wstring_view) override {}
};

class TypingAidsWindowTest : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from here at once, so without a display frame_ stays null and nothing below
  // has run. TearDown still runs after a skip and has to cope with that state.
  void SetUp() override {
    if (!uitest::EnsureWx()) GTEST_SKIP() << "no display";
    layouttest::UseTestFonts();
    doc::ResetDocumentGlobals();
    common::TheSettings().tmPlusPlus.Set(false);
    common::TheSettings().proofMark.Set(false);
    common::TheSettings().inputMethod.enabled.Set(true);
    common::TheSettings().englishPrompt.Set(true);
    editor::ForgetAllPopups();
    client_.imeEngine = [] { return std::make_unique<CannedEngine>(); };
    common::CDictEntry entry;
    entry.translations = L"device|apparatus";
    entries_ = {entry};
    // The lambda keeps this and hands out the address of entries_, so the provider can be used
    // only while the fixture lives. The one entry holds two translations, and "device" is the one
    // that continues the typed "de".
    editor::ui::InstallTypingAidWindows({.entries = [this] { return &entries_; }});
    frame_ = new wxFrame(nullptr, wxID_ANY, "aids", wxPoint(0, 0), wxSize(520, 240));
  }
  // Null checks cover the skipped case. wxWidgets defers the deletion of a top-level window, so
  // the events are pumped right after Destroy, while the client and the hooks that the editor may
  // still use are in place.
  void TearDown() override {
    if (frame_) frame_->Destroy();
    if (wxTheApp) uitest::Pump();
    client_.imeEngine = {};
    editor::UseInputAids({});
    editor::ForgetAllPopups();
    common::SetDirection({});
    doc::ResetDocumentGlobals();
  }
  // The direction is set before the editor is built, so the editor starts out with it. The editor
  // is a child of the frame and is deleted with it, so callers must not delete it.
  InPlaceRichEditWindow* Show(const wchar_t* direction) {
    common::SetDirection(common::Direction::FromCode(direction));
    auto* ed = new InPlaceRichEditWindow(frame_);
    frame_->Show();
    frame_->Raise();
    // The X window id goes into the xdotool command below, so the frame must have a nonzero one
    // first. X focus for the frame and wx focus for the editor are separate steps, and keys arrive
    // only when both are set.
    EXPECT_TRUE(WaitFor([&] { return uitest::XidOf(frame_) != 0 && ed->IsShownOnScreen(); }));
    uitest::Xdotool("windowfocus --sync " + std::to_string(uitest::XidOf(frame_)));
    ed->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return ed->HasFocus(); }));
    return ed;
  }
  // Focus is renewed before the commands because synthetic keys go to the window that has it. The
  // focus step and the commands run in one xdotool call, and the result is its exit status, 0 on
  // success.
  int Send(wxWindow* focus, const std::string& commands) {
    focus->SetFocus();
    return uitest::Xdotool("windowfocus --sync " + std::to_string(uitest::XidOf(frame_)) + " " +
                           commands);
  }
  // Gives null both for an empty slot and for a pop-up of another class. A non-null answer tells
  // only that the slot is filled, so visibility needs its own check.
  static editor::ui::ListPopupWindow* Shown(PopupSlot slot) {
    return dynamic_cast<editor::ui::ListPopupWindow*>(editor::PopupIn(slot));
  }

  platform::ScopedRecordingUi ui_;
  std::vector<common::CDictEntry> entries_;
  editor_test::FakeEditorClient client_;
  wxFrame* frame_ = nullptr;
};

TEST_F(TypingAidsWindowTest, ZhongOffersCandidatesAtTheCaretAndOnePicks) {
  InPlaceRichEditWindow* ed = Show(L"12");
  ASSERT_EQ(Send(ed, "type --delay 40 'zhong'"), 0);
  // The pop-up can already be up after the "z", so the wait also asks for the whole code to be
  // selected. That keeps the "1" from being sent while letters are still arriving.
  ASSERT_TRUE(WaitFor([&] { return Shown(PopupSlot::Candidates) && ed->Editor().GetSelText() == L"zhong"; }));
  editor::ui::ListPopupWindow* popup = Shown(PopupSlot::Candidates);
  EXPECT_TRUE(popup->IsShownOnScreen());
  EXPECT_TRUE(ed->HasFocus());
  const wxRect caret = ed->CaretClientRect();
  const wxPoint at = ed->ClientToScreen(caret.GetTopLeft());
  // The caret rectangle is in client coordinates and the pop-up's position in screen ones, hence
  // the conversion. A caret at screen (100, 50) puts the pop-up at (110, 70).
  EXPECT_EQ(popup->GetScreenPosition(), wxPoint(at.x + 10, at.y + 20));
  uitest::Screenshot(frame_, "editor-candidates");

  ASSERT_EQ(Send(ed, "key 1"), 0);
  // The pick replaces the five selected letters, so 中 is the whole text and neither "zhong" nor
  // the "1" remains.
  ASSERT_TRUE(WaitFor([&] { return ed->Editor().Text() == L"中"; }));
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(ed->candidateStart, -1);
}

TEST_F(TypingAidsWindowTest, ClickOnACandidateRowPicksIt) {
  InPlaceRichEditWindow* ed = Show(L"12");
  ASSERT_EQ(Send(ed, "type --delay 40 'z'"), 0);
  ASSERT_TRUE(WaitFor([&] { return Shown(PopupSlot::Candidates) != nullptr; }));
  editor::ui::ListPopupWindow* popup = Shown(PopupSlot::Candidates);
  // The click reaches the editor through the target-editor helper, which has no view here:
  // the row's pick is checked through the pop-up's own action.
  std::wstring picked;
  popup->onPick = [&](int row) { picked = popup->RowText(row); };
  uitest::Pump();
  const editor::ListExtent extent = popup->CalcListExtent();
  // Aims at the middle of the second row, below a one-pixel offset. With a line height of 18 the
  // vertical offset is 1 + 18 + 9 = 28, inside the row that spans 19 to 36.
  const wxPoint second = popup->GetScreenPosition() + wxPoint(30, 1 + extent.lineHeight + extent.lineHeight / 2);
  ASSERT_EQ(uitest::Xdotool("mousemove --sync " + std::to_string(second.x) + " " +
                            std::to_string(second.y) + " click 1"),
            0);
  EXPECT_TRUE(WaitFor([&] { return picked == L"种"; }));
}

TEST_F(TypingAidsWindowTest, EnterTakesTheCompletion) {
  InPlaceRichEditWindow* ed = Show(L"21");
  ASSERT_EQ(Send(ed, "type --delay 40 'a de'"), 0);
  ASSERT_TRUE(WaitFor([&] { return Shown(PopupSlot::Completion) != nullptr; }));
  EXPECT_TRUE(ed->HasFocus());
  uitest::Screenshot(frame_, "editor-completion");
  ASSERT_EQ(Send(ed, "key Return"), 0);
  // Only the "de" is replaced and the Enter adds no line break, so the text is "a device". It has
  // 8 characters, which puts the caret at 8, right after the word.
  ASSERT_TRUE(WaitFor([&] { return ed->Editor().Text() == L"a device"; }));
  EXPECT_EQ(ed->Editor().GetSel().start, 8);
}

}  // namespace
