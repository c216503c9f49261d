/*
 * Checks how character and paragraph formats are set and read back. A format carries a mask that
 * names the attributes it speaks for; setting changes just those, and reading clears the bits of
 * attributes that differ across the selection. FormatScope decides what a character format
 * reaches: the selection, the surrounding word, the whole text or the default format.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;
using rttest::Load;

namespace {

// A bit set in mask but not in effects switches that effect off; a bit missing from mask leaves
// the effect as it was.
CharFormat Change(std::uint32_t mask, std::uint32_t effects) {
  CharFormat f;
  f.mask = mask;
  f.effects = effects;
  return f;
}

}  // namespace

TEST(CharFormatMask, GetReportsOnlyAttributesUniformOverTheSelection) {
  Editor e;
  Load(e, {{L"ab", cf::Bold | cf::Underline}, {L"cd", cf::Bold}});
  CharFormat big;
  big.mask = cf::Size;
  big.height = 400;
  // Only "d" gets the larger size. The range 1 to 3 ("bc") is therefore uniform in size but mixed
  // in underline, while 0 to 4 is mixed in both.
  e.SetSel(3, 4);
  ASSERT_TRUE(e.SetCharFormat(big));
  struct Case { Pos start, end; std::uint32_t uniform, varying; };
  const Case cases[] = {
      {0, 2, cf::Bold | cf::Underline | cf::Size, 0},
      {0, 4, cf::Bold | cf::Face | cf::Color, cf::Underline | cf::Size},
      {1, 3, cf::Bold | cf::Size, cf::Underline},
      {0, -1, cf::Bold, cf::Underline | cf::Size},  // the final mark does not count
  };
  for (const Case& c : cases) {
    e.SetSel(c.start, c.end);
    const CharFormat f = e.GetCharFormat();
    // Has asks whether the attribute is declared in the mask, which here means uniform; Is asks
    // whether the effect is on.
    EXPECT_TRUE(f.Has(c.uniform)) << c.start << "," << c.end;
    EXPECT_EQ(f.mask & c.varying, 0u) << c.start << "," << c.end;
  }
  e.SetSel(0, 2);
  EXPECT_TRUE(e.GetCharFormat().Is(cf::Bold | cf::Underline));
}

TEST(CharFormatMask, SetChangesOnlyTheDeclaredAttributes) {
  Editor e;
  Load(e, {{L"ab", cf::Bold}, {L"cd", cf::Italic}});
  CharFormat markup;  // the segment-mark format: exactly five attributes
  markup.mask = cf::Face | cf::Size | cf::Color | cf::Bold | cf::Protected;
  markup.face = L"Courier New";
  markup.height = 130;
  markup.color = Rgb(188, 60, 188);
  // Bold is in the mask but not here, so "ab" loses it. Italic is not in the mask, so "cd" keeps
  // it.
  markup.effects = cf::Protected;
  e.SelectAll();
  ASSERT_TRUE(e.SetCharFormat(markup));
  for (Pos p = 0; p < 4; ++p) {
    const CharFormat& f = e.Doc().FormatAt(p);
    EXPECT_EQ(f.face, L"Courier New");
    EXPECT_EQ(f.height, 130);
    EXPECT_EQ(f.color, Rgb(188, 60, 188));
    EXPECT_FALSE(f.Is(cf::AutoColor | cf::Bold));
    EXPECT_TRUE(f.Is(cf::Protected));
    EXPECT_EQ(f.Is(cf::Italic), p >= 2);
    EXPECT_EQ(f.charset, 134);
  }
}

TEST(CharFormatMask, FaceIsCutTo31CharactersAndScriptsExcludeEachOther) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"x2"));
  e.SetSel(1, 2);
  CharFormat face;
  face.mask = cf::Face;
  face.face = std::wstring(40, L'F');
  ASSERT_TRUE(e.SetCharFormat(face));
  EXPECT_EQ(e.Doc().FormatAt(1).face, std::wstring(31, L'F'));
  ASSERT_TRUE(e.SetCharFormat(Change(cf::Subscript, cf::Subscript)));
  // The mask names only superscript, yet subscript has to go as well, since a character cannot
  // carry both.
  ASSERT_TRUE(e.SetCharFormat(Change(cf::Superscript, cf::Superscript)));
  EXPECT_TRUE(e.Doc().FormatAt(1).Is(cf::Superscript));
  EXPECT_FALSE(e.Doc().FormatAt(1).Is(cf::Subscript));
}

TEST(CharFormatWord, WordScopeFormatsTheWordAroundTheCaretOrElseTheTypingFormat) {
  // The word field is the range expected to turn bold. It is empty where the caret is not inside a
  // word, and then no character may change.
  struct Case { std::wstring text; Pos caret; Range word; };
  const Case cases[] = {
      {L"one two three", 5, {4, 7}},
      {L"one two three", 4, {4, 4}},  // at a word's edge: typing format only
      {L"one two three", 7, {7, 7}},
      {L"ab中文字cd", 3, {2, 5}},     // a run of ideographs is a word
      {L"x, y", 2, {2, 2}},
  };
  for (const Case& c : cases) {
    Editor e;
    ASSERT_TRUE(e.SetText(c.text));
    e.SetSel(c.caret, c.caret);
    ASSERT_TRUE(e.SetCharFormat(Change(cf::Bold, cf::Bold), FormatScope::Word));
    for (Pos p = 0; p < e.TextLength(); ++p)
      EXPECT_EQ(e.Doc().FormatAt(p).Is(cf::Bold), p >= c.word.start && p < c.word.end)
          << c.caret << " at " << p;
    EXPECT_TRUE(e.GetCharFormat().Is(cf::Bold));  // the word, or the typing format
  }
}

TEST(CharFormatWord, WordScopeWidensASelectionToTheWordsItTouches) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"alpha beta gamma"));
  // The selection "ha be" touches "alpha" (0 to 5) and "beta" (6 to 10), so the format spreads
  // over 0 to 10, including the space between them, and stops before the space at 10.
  e.SetSel(3, 8);
  ASSERT_TRUE(e.SetCharFormat(Change(cf::Italic, cf::Italic), FormatScope::Word));
  e.SetSel(0, 10);
  EXPECT_TRUE(e.GetCharFormat().Has(cf::Italic));
  EXPECT_TRUE(e.GetCharFormat().Is(cf::Italic));
  EXPECT_FALSE(e.Doc().FormatAt(10).Is(cf::Italic));
}

TEST(CharFormatScopes, AllIncludesTheFinalMarkAndDefaultLeavesTheText) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"ab"));
  ASSERT_TRUE(e.SetCharFormat(Change(cf::Underline, cf::Underline), FormatScope::All));
  // Position 2 is the final paragraph mark behind "ab", which the All scope formats along with the
  // text.
  EXPECT_TRUE(e.Doc().FormatAt(2).Is(cf::Underline));
  CharFormat size;
  size.mask = cf::Size;
  size.height = 240;
  ASSERT_TRUE(e.SetCharFormat(size, FormatScope::Default));
  EXPECT_EQ(e.GetDefaultCharFormat().height, 240);
  // Existing characters hold their own height, so a new default does not reach them.
  EXPECT_EQ(e.Doc().FormatAt(0).height, 200);
}

TEST(ParagraphFormat, AlignmentAppliesToTheTouchedParagraphsAndReportsUniformity) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"one\rtwo\rthree"));
  ParaFormat centre;
  centre.mask = pf::Alignment;
  centre.alignment = Align::Center;
  e.SetSel(1, 5);  // "ne\rt": paragraphs one and two
  ASSERT_TRUE(e.SetParaFormat(centre));
  EXPECT_EQ(e.Doc().ParaFormatAt(0).alignment, Align::Center);
  EXPECT_EQ(e.Doc().ParaFormatAt(4).alignment, Align::Center);
  EXPECT_EQ(e.Doc().ParaFormatAt(8).alignment, Align::Left);
  e.SelectAll();
  // The paragraphs are now centred, centred and left, so alignment is mixed and its bit is left
  // out of the mask.
  EXPECT_FALSE(e.GetParaFormat().Has(pf::Alignment));
  e.SetSel(5, 5);
  EXPECT_TRUE(e.GetParaFormat().Has(pf::Alignment));
  EXPECT_EQ(e.GetParaFormat().alignment, Align::Center);
  // Position 4 is just behind the first paragraph's mark and belongs to the second paragraph, so
  // the first one stays centred.
  e.SetSel(4, 4);  // a paragraph start: only that paragraph
  centre.alignment = Align::Right;
  ASSERT_TRUE(e.SetParaFormat(centre));
  EXPECT_EQ(e.Doc().ParaFormatAt(0).alignment, Align::Center);
  EXPECT_EQ(e.Doc().ParaFormatAt(4).alignment, Align::Right);
}
