/*
 * Checks how Editor changes its text: replacing the selection, loading whole text, inserting
 * fragments, typing and deleting. Each test fills an Editor through SetText, ReplaceSel, TypeText
 * or the Load helper, places the selection, edits at it, then reads back text, formats and
 * selection. Edits made as the user obey read-only mode and the text limit, while edits made as
 * the program pass both.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;
using rttest::Load;
using rttest::WithEffects;

TEST(Edit, ReplaceSelPutsTheCaretAfterTheTextAndMakesParagraphs) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"hello world"));
  e.SetSel(6, 11);
  ASSERT_TRUE(e.ReplaceSel(L"there\r\nand\nmore"));
  EXPECT_EQ(e.Text(), L"hello there\rand\rmore");
  // CRLF and LF each become a single \r, so the 15 characters passed in are stored as 14 and the
  // caret lands at 6 + 14 = 20.
  EXPECT_EQ(e.GetSel(), (Range{20, 20}));
  EXPECT_EQ(e.Doc().ParagraphCount(), 3u);
  EXPECT_TRUE(e.IsModified());
}

TEST(Edit, ReplacingEverythingKeepsTheFinalMark) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"abc"));
  e.SelectAll();
  ASSERT_TRUE(e.ReplaceSel(L""));
  EXPECT_EQ(e.TextLength(), 0);
  // The story ends in a paragraph mark that TextLength leaves out and that survives even when
  // SelectAll is followed by a deletion.
  EXPECT_EQ(e.Doc().Story(), L"\r");
  EXPECT_EQ(e.Doc().CheckInvariants(), "");
}

TEST(Edit, SetTextAndSetContentResetHistoryAndModifiedFlag) {
  Editor e;
  // The second argument makes the edit undoable, which gives SetText a history to drop.
  ASSERT_TRUE(e.ReplaceSel(L"x", true));
  ASSERT_TRUE(e.CanUndo());
  ASSERT_TRUE(e.SetText(L"line1\r\nline2"));
  EXPECT_EQ(e.Text(), L"line1\rline2");
  EXPECT_FALSE(e.CanUndo());
  EXPECT_FALSE(e.IsModified());
  EXPECT_EQ(e.GetSel(), (Range{0, 0}));
}

TEST(Edit, InsertFragmentMovesFormattedTextBetweenEditors) {
  Editor source;
  Load(source, {{L"plain "}, {L"bold", cf::Bold}, {L" tail"}});
  Editor target;
  ASSERT_TRUE(target.SetText(L"[]"));
  target.SetSel(1, 1);
  // "bold" fills 6 to 10 of the source, so four characters go in at 1 and the caret ends at 5, in
  // front of the "]".
  ASSERT_TRUE(target.InsertFragment(source.CopyFragment(6, 10)));
  EXPECT_EQ(target.Text(), L"[bold]");
  EXPECT_TRUE(target.Doc().FormatAt(1).Is(cf::Bold));
  EXPECT_FALSE(target.Doc().FormatAt(5).Is(cf::Bold));
  EXPECT_EQ(target.GetSel(), (Range{5, 5}));
}

TEST(Edit, InsertingAnEditorsOwnFragmentIsSafe) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"abc"));
  e.SetSel(3, 3);
  // The source is the very document being changed, so the insertion has to work from its content
  // as it was before the edit.
  ASSERT_TRUE(e.InsertFragment(e.Doc()));
  EXPECT_EQ(e.Text(), L"abcabc");
}

class TypingFormatTest : public ::testing::Test {
 protected:
  Editor e;
};

TEST_F(TypingFormatTest, TypedTextInheritsTheCharacterBeforeExceptHiddenProtectedLink) {
  struct Case { std::uint32_t before; std::uint32_t typed; };
  const Case cases[] = {
      {cf::Bold, cf::Bold},
      {cf::Bold | cf::Hidden, cf::Bold},
      {cf::Italic | cf::Protected, cf::Italic},
      {cf::Underline | cf::Link, cf::Underline},
      {cf::Strikeout, cf::Strikeout},
  };
  for (const Case& c : cases) {
    Load(e, {{L"x"}, {L"ab", c.before}, {L"y"}});
    // The caret sits between "b" at 2 and the plain "y" at 3, so the typed character becomes
    // position 3.
    e.SetSel(3, 3);
    ASSERT_TRUE(e.ReplaceSel(L"T"));
    EXPECT_EQ(e.Doc().FormatAt(3).effects & cf::Effects, c.typed) << c.before;
  }
}

TEST_F(TypingFormatTest, AtAParagraphStartTheFollowingCharacterGivesTheFormat) {
  Load(e, {{L"a\r", cf::Italic}, {L"b", cf::Bold}});
  // Position 2 follows the italic \r. Taking the format from the character before would carry it
  // over from the previous paragraph.
  e.SetSel(2, 2);
  ASSERT_TRUE(e.TypeText(L"T"));
  EXPECT_TRUE(e.Doc().FormatAt(2).Is(cf::Bold));
  EXPECT_FALSE(e.Doc().FormatAt(2).Is(cf::Italic));
}

TEST_F(TypingFormatTest, EmptySelectionSetsTheTypingFormatUntilTheCaretMoves) {
  ASSERT_TRUE(e.SetText(L"abc"));
  e.SetSel(3, 3);
  CharFormat hidden;
  hidden.mask = cf::Hidden;
  hidden.effects = cf::Hidden;
  ASSERT_TRUE(e.SetCharFormat(hidden));
  EXPECT_FALSE(e.IsModified());
  EXPECT_TRUE(e.GetCharFormat().Is(cf::Hidden));
  ASSERT_TRUE(e.TypeText(L"h"));
  ASSERT_TRUE(e.TypeText(L"i"));  // an explicit typing format lasts while typing goes on
  EXPECT_TRUE(e.Doc().AllHaveEffect(3, 5, cf::Hidden));
  // Leaving and coming back ends the explicit typing format, and the hidden "i" before the caret
  // does not pass its hidden effect on.
  e.SetSel(1, 1);
  e.SetSel(5, 5);
  ASSERT_TRUE(e.TypeText(L"v"));
  EXPECT_FALSE(e.Doc().FormatAt(5).Is(cf::Hidden));
}

TEST(UserEdits, ReadOnlyRefusesTheUserButNotTheProgram) {
  Editor e;
  e.SetReadOnly(true);
  EXPECT_FALSE(e.TypeText(L"a"));
  EXPECT_FALSE(e.ReplaceSel(L"a", false, Origin::User));
  EXPECT_TRUE(e.ReplaceSel(L"prog"));
  EXPECT_FALSE(e.DeleteBackward());
  EXPECT_EQ(e.Text(), L"prog");
}

TEST(UserEdits, TextLimitCutsTypingButNeverTheProgram) {
  Editor e;
  e.SetLimitText(5);
  // Typing that fits only in part still succeeds with what fits; it fails once there is no room at
  // all.
  ASSERT_TRUE(e.TypeText(L"abcdefg"));
  EXPECT_EQ(e.Text(), L"abcde");
  EXPECT_FALSE(e.TypeText(L"x"));
  ASSERT_TRUE(e.ReplaceSel(L"12345"));
  EXPECT_EQ(e.Text(), L"abcde12345");
}

TEST(UserEdits, DeleteKeysSkipHiddenText) {
  Editor e;
  Load(e, {{L"ab"}, {L"HID", cf::Hidden}, {L"cd"}});
  // The caret is right behind "HID", which fills 2 to 5, so the character removed is "b" at 1.
  e.SetSel(5, 5);
  ASSERT_TRUE(e.DeleteBackward());
  EXPECT_EQ(e.Text(), L"aHIDcd");
  e.SetSel(1, 1);
  ASSERT_TRUE(e.DeleteForward());
  EXPECT_EQ(e.Text(), L"aHIDd");
  e.SetSel(0, 0);
  EXPECT_FALSE(e.DeleteBackward());
}
