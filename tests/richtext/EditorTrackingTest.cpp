// Revision tracking in the editor: the user's edits keep what they take away, marked deleted,
// and mark what they put in as inserted; the program's edits, undo and redo are not tracked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;
using rttest::Load;

namespace {

// Each character as '.' (untouched), '-' (marked deleted) or '+' (marked inserted).
std::wstring Marks(const Editor& e) {
  std::wstring out;
  for (Pos p = 0; p < e.TextLength(); ++p) {
    const CharFormat f = e.Doc().FormatAt(p);
    out += f.Is(cf::Deleted) ? L'-' : f.Is(cf::Revised) ? L'+' : L'.';
  }
  return out;
}

}  // namespace

TEST(Tracking, TheUsersEditsKeepWhatTheyTakeAwayAndMarkWhatTheyPutIn) {
  struct Case {
    const char* name;
    Range sel;
    std::function<bool(Editor&)> edit;
    std::wstring text, marks;
    Range after;
  };
  const Case cases[] = {
      {"typing at a caret", {3, 3}, [](Editor& e) { return e.TypeText(L"XY"); },
       L"abcXY def", L"...++....", {5, 5}},
      {"typing over a selection", {0, 3}, [](Editor& e) { return e.TypeText(L"X"); },
       L"abcX def", L"---+....", {4, 4}},
      {"Backspace marks the character before and goes on before it", {3, 3},
       [](Editor& e) { return e.DeleteBackward(); }, L"abc def", L"..-....", {2, 2}},
      {"Delete marks the character after and goes on behind it", {3, 3},
       [](Editor& e) { return e.DeleteForward(); }, L"abc def", L"...-...", {4, 4}},
      {"deleting a selection", {1, 5}, [](Editor& e) { return e.DeleteForward(); },
       L"abc def", L".----..", {5, 5}},
      {"pasting over a selection", {4, 7}, [](Editor& e) { return e.PasteText(L"x\r\ny"); },
       L"abc defx\ry", L"....---+++", {10, 10}},
      {"the user's replace", {0, 7}, [](Editor& e) { return e.Clear(Origin::User); },
       L"abc def", L"-------", {7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e;
    ASSERT_TRUE(e.SetText(L"abc def"));
    e.SetTrackChanges(true);
    e.SetSel(c.sel.start, c.sel.end);
    EXPECT_TRUE(c.edit(e));
    EXPECT_EQ(e.Text(), c.text);
    EXPECT_EQ(Marks(e), c.marks);
    EXPECT_EQ(e.GetSel(), c.after);
    EXPECT_EQ(e.Doc().CheckInvariants(), "");
  }
}

TEST(Tracking, ATrackedInsertionTakenAwayGoesAndDeletedTextIsOnlyPassed) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"ab"));
  e.SetTrackChanges(true);
  e.SetSel(1, 1);
  ASSERT_TRUE(e.TypeText(L"XYZ"));
  ASSERT_EQ(Marks(e), L".+++.");
  // Backspace over the own typing takes it out for good.
  ASSERT_TRUE(e.DeleteBackward());
  EXPECT_EQ(e.Text(), L"aXYb");
  EXPECT_EQ(Marks(e), L".++.");
  EXPECT_EQ(e.GetSel(), (Range{3, 3}));
  // A selection over old and new text: the old is marked, the new goes.
  e.SetSel(0, 3);
  ASSERT_TRUE(e.DeleteForward());
  EXPECT_EQ(e.Text(), L"ab");
  EXPECT_EQ(Marks(e), L"-.");
  // Backspace over text already marked deleted changes nothing but the caret.
  e.SetSel(1, 1);
  const std::uint64_t revision = e.Revision();
  ASSERT_TRUE(e.DeleteBackward());
  EXPECT_EQ(e.Text(), L"ab");
  EXPECT_EQ(Marks(e), L"-.");
  EXPECT_EQ(e.GetSel(), (Range{0, 0}));
  EXPECT_EQ(e.Revision(), revision);
}

TEST(Tracking, UndoRestoresTheTextAndTheProgramsEditsAreNotTracked) {
  Editor e;
  Load(e, {{L"plain "}, {L"bold", cf::Bold}});
  e.SetTrackChanges(true);
  e.SetSel(6, 10);
  ASSERT_TRUE(e.TypeText(L"new"));
  EXPECT_EQ(e.Text(), L"plain boldnew");
  // What stays keeps its own look besides the mark.
  EXPECT_TRUE(e.Doc().FormatAt(6).Is(cf::Bold));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), L"plain bold");
  EXPECT_EQ(Marks(e), L"..........");
  ASSERT_TRUE(e.Redo());
  EXPECT_EQ(Marks(e), L"......----+++");

  // The program's own edits go in as they are.
  e.SetSel(0, 5);
  ASSERT_TRUE(e.ReplaceSel(L"PLAIN", true));
  EXPECT_EQ(e.Text(), L"PLAIN boldnew");
  EXPECT_EQ(Marks(e), L"......----+++");

  // Tracking off again: the user's edits are plain.
  e.SetTrackChanges(false);
  e.SetSel(0, 0);
  ASSERT_TRUE(e.TypeText(L">"));
  EXPECT_EQ(Marks(e), L".......----+++");
}

TEST(Tracking, ReadOnlyAndTheTextLimitStillHold) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"abc"));
  e.SetTrackChanges(true);
  e.SetReadOnly(true);
  e.SetSel(1, 1);
  EXPECT_FALSE(e.TypeText(L"x"));
  EXPECT_FALSE(e.DeleteBackward());
  EXPECT_EQ(Marks(e), L"...");
  e.SetReadOnly(false);
  // The text that stays takes no room: only the new text is cut to the limit.
  e.SetLimitText(5);
  e.SetSel(0, 3);
  ASSERT_TRUE(e.TypeText(L"wxyz"));
  EXPECT_EQ(e.Text(), L"abcwx");
  EXPECT_EQ(Marks(e), L"---++");
  EXPECT_FALSE(e.TypeText(L"q"));
}

TEST(Tracking, TheProgramsTrackedReplaceGivesTheInsertedRange) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"old text"));
  Document fragment;
  fragment.AppendText(L"new", DefaultCharFormat());
  const std::optional<Range> in = e.ReplaceRangeTracked(0, 3, fragment);
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(*in, (Range{3, 6}));
  EXPECT_EQ(e.Text(), L"oldnew text");
  EXPECT_EQ(Marks(e), L"---+++.....");
  EXPECT_TRUE(e.CanUndo());
}
