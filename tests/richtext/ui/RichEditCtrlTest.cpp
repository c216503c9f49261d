// The editing window under Xvfb with real keys and mouse from xdotool and GTK's simple input
// method. Each case checks text and selection and leaves a screenshot in build/screenshots/.
#include "richtext/ui/RichEditCtrl.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "UiTestSupport.h"

namespace {

using rt::Pos;
using rt::Range;
using uitest::CtrlTest;
using uitest::WaitFor;

bool IsModifier(const wxKeyEvent& e) {
  const int k = e.GetKeyCode();
  return k == WXK_CONTROL || k == WXK_SHIFT || k == WXK_ALT || k == WXK_RAW_CONTROL;
}

rt::CharFormat Bold() {
  rt::CharFormat f;
  f.mask = rt::cf::Bold;
  f.effects = rt::cf::Bold;
  return f;
}

TEST_F(CtrlTest, TypingGoesInAtTheCaret) {
  ASSERT_EQ(Send("type --delay 30 'Hello world'"), 0);
  ASSERT_TRUE(TextIs(L"Hello world"));
  EXPECT_TRUE(SelIs(11, 11));
  ASSERT_EQ(Send("key Home shift+End BackSpace"), 0);
  ASSERT_TRUE(TextIs(L""));
  ASSERT_EQ(Send("type --delay 30 'ab' && xdotool key Return Tab"), 0);
  ASSERT_TRUE(TextIs(L"ab\r\t"));
  EXPECT_TRUE(SelIs(4, 4));
  uitest::Screenshot(frame_, "richedit-typing");
}

TEST_F(CtrlTest, ChineseTextArrivesAsCharacters) {
  ASSERT_EQ(Send("type --delay 60 '中文输入'"), 0);
  ASSERT_TRUE(TextIs(L"中文输入"));
  EXPECT_TRUE(SelIs(4, 4));
  uitest::Screenshot(frame_, "richedit-chinese");
}

TEST_F(CtrlTest, HexInputComposesThroughTheInputMethod) {
  std::vector<bool> composition;
  ctrl_->Hooks().composition = [&](bool starting) {
    composition.push_back(starting);
    return false;
  };
  int keyDowns = 0;
  ctrl_->Hooks().keyDown = [&](wxKeyEvent& e) {
    keyDowns += !IsModifier(e);
    return false;
  };
  ASSERT_EQ(Send("key --delay 60 ctrl+shift+u 4 e 2 d space"), 0);
  ASSERT_TRUE(TextIs(L"中"));
  EXPECT_TRUE(SelIs(1, 1));
  EXPECT_EQ(composition, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ctrl_->IsComposing());
  EXPECT_EQ(keyDowns, 1) << "the keys of the composition reached the key-down hook";
  uitest::Screenshot(frame_, "richedit-hex-input");
}

// The composition is drawn at the caret while it lasts and kept out of the text; its commit goes
// in once, whether the hex input ends on Space or on letting go of Ctrl and Shift (the last key
// pressed then still carries them, which must not make the character a command).
TEST_F(CtrlTest, HexInputShowsItsCompositionAtTheCaretAndCommitsOnce) {
  struct Case {
    const char* name;
    const char* compose;  // up to the composition standing
    const char* commit;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {"ended by Space", "key --delay 60 ctrl+shift+u e 9", "key space", L"ue9"},
      {"ended by letting go of Ctrl and Shift", "keydown ctrl+shift sleep 0.1 key --delay 60 u e 9",
       "keyup ctrl+shift", L"uE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ed().SetText(L"ab");
    Ed().SetSel(1, 1);
    ctrl_->Sync();
    ASSERT_EQ(Send(c.compose), 0);
    ASSERT_TRUE(WaitFor([&] { return ctrl_->Preedit() == c.shown; }))
        << "composition \"" << platform::WideToUtf8(ctrl_->Preedit()) << "\"";
    EXPECT_TRUE(ctrl_->IsComposing());
    EXPECT_EQ(Ed().Text(), L"ab");
    EXPECT_FALSE(Ed().CanUndo()) << "the composition went into the history";
    // The input method's window opens at the caret after the composition.
    const rt::Rect box = ctrl_->GetView().PreeditRect();
    EXPECT_EQ(box.x, ctrl_->GetView().CaretRect().x);
    EXPECT_NEAR(ctrl_->GetView().ShownCaretRect().x, box.x + box.width, 1);
    uitest::Screenshot(frame_, "richedit-composition");
    ASSERT_EQ(Send(c.commit), 0);
    ASSERT_TRUE(TextIs(L"a\u00e9b"));
    EXPECT_TRUE(SelIs(2, 2));
    EXPECT_TRUE(ctrl_->Preedit().empty());
    EXPECT_FALSE(ctrl_->IsComposing());
    // One step of the history takes it out again.
    ASSERT_TRUE(Ed().Undo());
    EXPECT_EQ(Ed().Text(), L"ab");
  }
}

// A click ends a composition: its text goes, nothing is committed, and keys are the text's again.
TEST_F(CtrlTest, AClickDropsTheComposition) {
  Ed().SetText(L"abc");
  Ed().SetSel(3, 3);
  ctrl_->Sync();
  ASSERT_EQ(Send("key --delay 60 ctrl+shift+u 4 e"), 0);
  ASSERT_TRUE(WaitFor([&] { return ctrl_->Preedit() == L"u4e"; }));
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(ScreenAt(1)) + " click 1"), 0);
  ASSERT_TRUE(SelIs(1, 1));
  EXPECT_TRUE(ctrl_->Preedit().empty());
  EXPECT_FALSE(ctrl_->IsComposing());
  ASSERT_EQ(Send("type --delay 40 x"), 0);
  EXPECT_TRUE(TextIs(L"axbc"));
}

TEST_F(CtrlTest, ClicksLandOnTheLayoutsCaretPositions) {
  Ed().SetText(L"alpha beta gamma\rsecond line");
  ctrl_->Sync();
  for (Pos p : {Pos{0}, Pos{6}, Pos{11}, Pos{16}, Pos{17}, Pos{24}}) {
    ASSERT_EQ(uitest::Xdotool("mousemove " + At(ScreenAt(p)) + " click 1"), 0);
    EXPECT_TRUE(SelIs(p, p)) << p;
    EXPECT_TRUE(ctrl_->HasFocus());
  }
  // Shift+click extends from the caret; a double click takes the word.
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(ScreenAt(2)) + " click 1"), 0);
  ASSERT_TRUE(SelIs(2, 2));
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(ScreenAt(8)) +
                            " keydown shift click 1 keyup shift"), 0);
  EXPECT_TRUE(SelIs(2, 8));
  // (after the double-click time, so the clicks before do not count)
  ASSERT_EQ(uitest::Xdotool("sleep 1 mousemove " + At(ScreenAt(13)) + " click --repeat 2 --delay 40 1"), 0);
  EXPECT_TRUE(SelIs(11, 16));
  uitest::Screenshot(frame_, "richedit-clicks");
}

TEST_F(CtrlTest, DragSelectsFromThePressToTheRelease) {
  Ed().SetText(L"drag over these words please");
  ctrl_->Sync();
  const wxPoint from = ScreenAt(5), to = ScreenAt(21);
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(from) + " mousedown 1 sleep 0.2 mousemove " +
                            At(wxPoint((from.x + to.x) / 2, from.y)) + " sleep 0.2 mousemove " +
                            At(to) + " sleep 0.2 mouseup 1"), 0);
  EXPECT_TRUE(SelIs(5, 21));
  EXPECT_EQ(ctrl_->GetView().Anchor(), 5);
  // Dragging back past the anchor reverses the selection around it (from a caret: a press in
  // the selection would drag the selection itself).
  Ed().SetSel(10, 10);
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(ScreenAt(10)) + " mousedown 1 sleep 0.2 mousemove " +
                            At(ScreenAt(0)) + " sleep 0.2 mouseup 1"), 0);
  EXPECT_TRUE(SelIs(0, 10));
  EXPECT_EQ(ctrl_->GetView().Anchor(), 10);
  uitest::Screenshot(frame_, "richedit-drag");
}

TEST_F(CtrlTest, WheelScrollsWithoutMovingTheSelection) {
  std::wstring text;
  for (int i = 0; i < 120; ++i) text += L"paragraph " + std::to_wstring(i) + L"\r";
  Ed().SetText(text);
  Ed().SetSel(3, 3);
  ctrl_->Sync();
  ASSERT_EQ(ctrl_->GetViewStart().y, 0);
  const wxPoint middle = ctrl_->ClientToScreen(wxPoint(100, 100));
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(middle) + " click --repeat 3 --delay 30 5"), 0);
  ASSERT_TRUE(WaitFor([&] { return ctrl_->GetViewStart().y > 0; }));
  EXPECT_EQ(ctrl_->GetView().ViewTop(), ctrl_->GetViewStart().y);
  EXPECT_EQ(Ed().GetSel(), (Range{3, 3}));
  const int down = ctrl_->GetViewStart().y;
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(middle) + " click 4"), 0);
  EXPECT_TRUE(WaitFor([&] { return ctrl_->GetViewStart().y < down; }));
  // A consumed wheel scrolls nothing.
  ctrl_->Hooks().mouseWheel = [](wxMouseEvent&) { return true; };
  const int now = ctrl_->GetViewStart().y;
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(middle) + " click --repeat 2 5"), 0);
  uitest::Pump();
  EXPECT_EQ(ctrl_->GetViewStart().y, now);
  uitest::Screenshot(frame_, "richedit-wheel");
}

// With wrapping off the window scrolls sideways after the caret, and clicks still land on the
// characters drawn under them.
TEST_F(CtrlTest, WrapOffScrollsTheWindowSideways) {
  std::wstring line;
  for (int i = 0; i < 60; ++i) line += L"word" + std::to_wstring(i) + L" ";
  Ed().SetText(line + L"\rnext");
  ctrl_->SetWordWrap(false);
  ctrl_->Sync();
  ASSERT_EQ(Send("key End"), 0);
  ASSERT_TRUE(WaitFor([&] { return ctrl_->GetViewStart().x > 0; }));
  EXPECT_EQ(ctrl_->GetView().ViewLeft(), ctrl_->GetViewStart().x);
  EXPECT_TRUE(SelIs(static_cast<Pos>(line.size()), static_cast<Pos>(line.size())));
  const Pos near = static_cast<Pos>(line.size()) - 12;
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(ScreenAt(near)) + " click 1"), 0);
  EXPECT_TRUE(SelIs(near, near));
  uitest::Screenshot(frame_, "richedit-wrap-off");
  ASSERT_EQ(Send("key Home"), 0);
  EXPECT_TRUE(WaitFor([&] { return ctrl_->GetViewStart().x == 0; }));
}

// The mouse drags the selection to another place of the text; a press and release inside it
// without moving is a click.
TEST_F(CtrlTest, DraggingTheSelectionMovesIt) {
  Ed().SetText(L"move these words here");
  Ed().SetSel(5, 11);  // "these "
  ctrl_->Sync();
  const wxPoint from = ScreenAt(7), to = ScreenAt(21);
  std::string path = "mousemove " + At(from) + " mousedown 1";
  for (int k = 1; k <= 8; ++k)
    path += " sleep 0.05 mousemove " + At(wxPoint(from.x + (to.x - from.x) * k / 8, from.y));
  ASSERT_EQ(uitest::Xdotool(path + " sleep 0.2 mouseup 1"), 0);
  EXPECT_TRUE(TextIs(L"move words herethese "));
  EXPECT_TRUE(SelIs(15, 21));
  uitest::Screenshot(frame_, "richedit-drag-move");
  ASSERT_EQ(uitest::Xdotool("sleep 1 mousemove " + At(ScreenAt(17)) + " click 1"), 0);
  EXPECT_TRUE(SelIs(17, 17));
}

TEST_F(CtrlTest, ShiftArrowsPassOverAHiddenRun) {
  Ed().SetText(L"abXYZcd");
  Ed().SetSel(2, 5);
  rt::CharFormat hidden;
  hidden.mask = rt::cf::Hidden;
  hidden.effects = rt::cf::Hidden;
  Ed().SetCharFormat(hidden, rt::FormatScope::Selection, false);
  Ed().SetSel(2, 2);
  ctrl_->Sync();
  ASSERT_EQ(Send("key shift+Right"), 0);
  EXPECT_TRUE(SelIs(2, 6));
  ASSERT_EQ(Send("key shift+Left"), 0);  // only the hidden run is left: it collapses
  EXPECT_TRUE(SelIs(2, 2));
  ASSERT_EQ(Send("key shift+Left"), 0);
  EXPECT_TRUE(SelIs(1, 2));
  ASSERT_EQ(Send("key Right Right"), 0);  // to the selection's end, then over the run and "c"
  EXPECT_TRUE(SelIs(6, 6));
  ASSERT_EQ(Send("key Left Left"), 0);
  EXPECT_TRUE(SelIs(1, 1));
  uitest::Screenshot(frame_, "richedit-hidden-run");
}

TEST_F(CtrlTest, ConsumedPreKeyReachesNoAccelerator) {
  constexpr int kCommand = wxID_HIGHEST + 7;
  int commands = 0;
  frame_->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, kCommand);
  wxAcceleratorEntry entry(wxACCEL_CTRL, 'K', kCommand);
  wxAcceleratorTable table(1, &entry);
  frame_->SetAcceleratorTable(table);
  ASSERT_EQ(Send("key ctrl+k"), 0);
  ASSERT_TRUE(WaitFor([&] { return commands == 1; }));

  int seen = 0, keyDowns = 0;
  ctrl_->Hooks().preKey = [&](wxKeyEvent& e) {
    if (e.GetKeyCode() != 'K' || !e.ControlDown()) return false;
    ++seen;
    return true;
  };
  ctrl_->Hooks().keyDown = [&](wxKeyEvent& e) {
    keyDowns += !IsModifier(e);
    return false;
  };
  ASSERT_EQ(Send("key ctrl+k"), 0);
  ASSERT_TRUE(WaitFor([&] { return seen == 1; }));
  ASSERT_EQ(Send("type x"), 0);  // a later key shows the earlier one was handled through
  ASSERT_TRUE(TextIs(L"x"));
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(keyDowns, 1);  // only the x
  EXPECT_TRUE(SelIs(1, 1));
  uitest::Screenshot(frame_, "richedit-prekey");
}

// A letter held with Alt or Ctrl belongs to a menu or a command: it never goes into the text,
// whether or not anything takes the key.
TEST_F(CtrlTest, LettersWithAltOrCtrlAreNoText) {
  const char* const keys[] = {"alt+j", "alt+shift+l", "ctrl+alt+j", "ctrl+q", "alt+2"};
  std::wstring expected;
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    ASSERT_EQ(Send(std::string("key ") + key), 0);
    ASSERT_EQ(Send("type x"), 0);  // a later key shows the earlier one was handled through
    expected += L"x";
    ASSERT_TRUE(TextIs(expected));
  }
  EXPECT_TRUE(SelIs(5, 5));
}

TEST_F(CtrlTest, CutAndPasteKeepFormats) {
  Ed().SetText(L"plain BOLD tail");
  Ed().SetSel(6, 10);
  Ed().SetCharFormat(Bold(), rt::FormatScope::Selection, false);
  Ed().SetSel(6, 11);
  ctrl_->Sync();
  ASSERT_EQ(Send("key ctrl+x"), 0);
  ASSERT_TRUE(TextIs(L"plain tail"));
  EXPECT_TRUE(SelIs(6, 6));
  EXPECT_TRUE(ctrl_->CanPaste());
  ASSERT_EQ(Send("key ctrl+End ctrl+v"), 0);
  ASSERT_TRUE(TextIs(L"plain tailBOLD "));
  EXPECT_TRUE(SelIs(15, 15));
  for (Pos p = 10; p < 14; ++p) EXPECT_TRUE(Ed().Doc().FormatAt(p).Is(rt::cf::Bold)) << p;
  EXPECT_FALSE(Ed().Doc().FormatAt(14).Is(rt::cf::Bold));
  EXPECT_FALSE(Ed().Doc().FormatAt(3).Is(rt::cf::Bold));
  ASSERT_EQ(Send("key ctrl+z"), 0);
  EXPECT_TRUE(TextIs(L"plain tail"));
  uitest::Screenshot(frame_, "richedit-cut-paste");
}

TEST_F(CtrlTest, ReadOnlyRefusesKeysWithABeep) {
  platform::ScopedRecordingUi ui;
  Ed().SetText(L"fixed");
  Ed().SetReadOnly(true);
  Ed().SetSel(5, 5);
  ctrl_->Sync();
  ASSERT_EQ(Send("type --delay 30 ab && xdotool key BackSpace"), 0);
  ASSERT_TRUE(WaitFor([&] { return ui.beeps >= 3; }));
  EXPECT_EQ(Ed().Text(), L"fixed");
  EXPECT_EQ(Ed().GetSel(), (Range{5, 5}));
  EXPECT_FALSE(ctrl_->CanPaste());
}

TEST_F(CtrlTest, ResizeIsReportedOnlyWhenTheHeightChanges) {
  std::vector<int> heights;
  ctrl_->Hooks().requestResize = [&](int h) {
    heights.push_back(h);
    return false;
  };
  ASSERT_EQ(Send("type --delay 30 abc"), 0);
  ASSERT_TRUE(TextIs(L"abc"));
  EXPECT_TRUE(heights.empty());
  ASSERT_EQ(Send("key Return"), 0);
  ASSERT_TRUE(TextIs(L"abc\r"));
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_EQ(heights[0], ctrl_->GetView().ContentHeight());
}

TEST_F(CtrlTest, ContextMenuHookHearsTheRightButtonAndTheMenuKey) {
  Ed().SetText(L"menu here");
  ctrl_->Sync();
  std::vector<bool> fromKeyboard;
  ctrl_->Hooks().contextMenu = [&](const wxPoint&, bool keyboard) {
    fromKeyboard.push_back(keyboard);
    return true;
  };
  ASSERT_EQ(uitest::Xdotool("mousemove " + At(ScreenAt(3)) + " click 3"), 0);
  ASSERT_TRUE(WaitFor([&] { return fromKeyboard.size() == 1; }));
  ASSERT_EQ(Send("key Menu"), 0);
  ASSERT_TRUE(WaitFor([&] { return fromKeyboard.size() == 2; }));
  EXPECT_EQ(fromKeyboard, (std::vector<bool>{false, true}));
  EXPECT_EQ(Ed().Text(), L"menu here");
}

TEST_F(CtrlTest, ReplayedFirstKeyTypesLikeAKey) {
  Ed().SetText(L"old");
  Ed().SelectAll();
  ctrl_->ReplayFirstKey(L'中');
  EXPECT_EQ(Ed().Text(), L"中");
  EXPECT_EQ(Ed().GetSel(), (Range{1, 1}));
}

}  // namespace
