/*
 * Exercises the undo and redo history together with the modified flag. Consecutive typing or
 * backspacing is gathered into one step, and the tests fix what ends a step: a caret move,
 * StopGroupTyping or a change from typing to deleting. Edits made with undo switched off and a
 * replacement of the whole text empty the history, and a limit drops its oldest steps. Restored
 * states are compared by text, selection, formats, objects and paragraphs.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;

TEST(Undo, TypingIsMergedIntoOneStepUntilTheCaretMoves) {
  Editor e;
  // Five calls at an advancing caret make one step. The SetSel after them ends it, so ">" and the
  // blank form a second step and two undos empty the text.
  for (wchar_t c : std::wstring(L"hello")) ASSERT_TRUE(e.TypeText(std::wstring(1, c)));
  e.SetSel(0, 0);
  ASSERT_TRUE(e.TypeText(L">"));
  ASSERT_TRUE(e.TypeText(L" "));
  EXPECT_EQ(e.Text(), L"> hello");
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), L"hello");
  EXPECT_EQ(e.GetSel(), (Range{0, 0}));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), L"");
  EXPECT_FALSE(e.CanUndo());
  ASSERT_TRUE(e.Redo());
  ASSERT_TRUE(e.Redo());
  EXPECT_EQ(e.Text(), L"> hello");
  EXPECT_EQ(e.GetSel(), (Range{2, 2}));
  ASSERT_TRUE(e.Undo());
  ASSERT_TRUE(e.TypeText(L"b"));  // a new edit drops the redo steps
  EXPECT_FALSE(e.CanRedo());
}

TEST(Undo, BackspacesMergeAndStopGroupTypingSplits) {
  Editor e;
  ASSERT_TRUE(e.TypeText(L"abc"));
  e.StopGroupTyping();
  ASSERT_TRUE(e.TypeText(L"def"));
  // The four backspaces take f, e, d and c, crossing the border that StopGroupTyping set between
  // the typed groups. They still form one step: the first Undo brings back all four letters, the
  // second takes away just "def".
  ASSERT_TRUE(e.DeleteBackward());
  ASSERT_TRUE(e.DeleteBackward());
  ASSERT_TRUE(e.DeleteBackward());
  ASSERT_TRUE(e.DeleteBackward());
  EXPECT_EQ(e.Text(), L"ab");
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), L"abcdef");
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), L"abc");
}

TEST(Undo, NonUndoableEditsClearTheHistory) {
  struct Case { const char* name; void (*edit)(Editor&); };
  const Case cases[] = {
      {"replace", [](Editor& e) { e.ReplaceSel(L"x", false); }},
      {"fragment", [](Editor& e) { e.InsertFragment(rttest::Build({{L"f"}}), false); }},
      {"format", [](Editor& e) {
         CharFormat b;
         // The mask names the attribute to set and the effects give its value, so this asks for
         // bold off. The selection 0-1 supplies a character for it to apply to.
         b.mask = cf::Bold;
         e.SetSel(0, 1);
         e.SetCharFormat(b, FormatScope::Selection, false);
       }},
      {"set text", [](Editor& e) { e.SetText(L"new"); }},
  };
  for (const Case& c : cases) {
    Editor e;
    ASSERT_TRUE(e.TypeText(L"abc"));
    ASSERT_TRUE(e.Undo());
    ASSERT_TRUE(e.Redo());
    ASSERT_TRUE(e.TypeText(L"d"));
    ASSERT_TRUE(e.CanUndo());
    c.edit(e);
    EXPECT_FALSE(e.CanUndo()) << c.name;
    EXPECT_FALSE(e.CanRedo()) << c.name;
    EXPECT_FALSE(e.Undo()) << c.name;
  }
}

TEST(Undo, UndoRestoresFormatsObjectsAndParagraphs) {
  Editor e;
  Document d = rttest::Build({{L"ab", cf::Bold}});
  d.AppendObject(rttest::Picture("pic"), DefaultCharFormat());
  d.AppendText(L"\rcd", DefaultCharFormat());
  ASSERT_TRUE(e.SetContent(d));
  // The positions are a 0, b 1, picture 2, \r 3, c 4 and d 5. Replacing 1-5 therefore removes a
  // bold letter, an object and a paragraph break in a single step, and Undo has to bring back all
  // three.
  e.SetSel(1, 5);
  ASSERT_TRUE(e.ReplaceSel(L"X", true));
  EXPECT_EQ(e.Text(), L"aXd");
  EXPECT_EQ(e.Doc().ObjectCount(), 0u);
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), L"ab\uFFFC\rcd");
  EXPECT_TRUE(e.Doc().FormatAt(1).Is(cf::Bold));
  ASSERT_EQ(e.Doc().ObjectCount(), 1u);
  EXPECT_EQ(e.Doc().FindObject(e.Doc().ObjectAt(2))->raw, "{\\pict\\pngblip pic}");
  EXPECT_EQ(e.Doc().ParagraphCount(), 2u);
  EXPECT_EQ(e.GetSel(), (Range{1, 5}));

  CharFormat italic;
  italic.mask = cf::Italic;
  italic.effects = cf::Italic;
  // Undo has restored the selection 1-5, so the italic goes to that range. Character and paragraph
  // formats are separate steps and come back newest first: the first Undo resets the alignment,
  // the second the italic, and one Redo then returns the italic.
  ASSERT_TRUE(e.SetCharFormat(italic));
  ParaFormat right;
  right.mask = pf::Alignment;
  right.alignment = Align::Right;
  ASSERT_TRUE(e.SetParaFormat(right));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Doc().ParaFormatAt(0).alignment, Align::Left);
  ASSERT_TRUE(e.Undo());
  EXPECT_FALSE(e.Doc().AnyHasEffect(0, 6, cf::Italic));
  ASSERT_TRUE(e.Redo());
  EXPECT_TRUE(e.Doc().AllHaveEffect(1, 5, cf::Italic));
  EXPECT_EQ(e.Doc().CheckInvariants(), "");
}

TEST(Undo, LimitDropsTheOldestSteps) {
  Editor e;
  e.SetUndoLimit(2);
  for (int i = 0; i < 3; ++i) {
    // Without this the three letters would merge into one step and the limit of 2 would not be
    // reached. As it is, the step of the first x is dropped, so two undos leave that x in place.
    e.StopGroupTyping();
    ASSERT_TRUE(e.TypeText(L"x"));
  }
  ASSERT_TRUE(e.Undo());
  ASSERT_TRUE(e.Undo());
  EXPECT_FALSE(e.Undo());
  EXPECT_EQ(e.Text(), L"x");
}

TEST(ModifiedFlag, SetByChangesClearedByTheOwnerAndByWholeReplacement) {
  Editor e;
  EXPECT_FALSE(e.IsModified());
  ASSERT_TRUE(e.ReplaceSel(L"a"));
  EXPECT_TRUE(e.IsModified());
  // After the owner clears the flag, a mere selection change must leave it clear, while a format
  // change sets it although the text stays the same. SetText counts as new content and ends with
  // the flag clear.
  e.SetModified(false);
  e.SetSel(0, 1);
  EXPECT_FALSE(e.IsModified());
  CharFormat b;
  b.mask = cf::Bold;
  b.effects = cf::Bold;
  ASSERT_TRUE(e.SetCharFormat(b));
  EXPECT_TRUE(e.IsModified());
  ASSERT_TRUE(e.SetText(L"fresh"));
  EXPECT_FALSE(e.IsModified());
}
