/*
 * Tests the conversions between strings and documents: reading RTF or plain text, flattening a
 * fragment to one paragraph, writing ranges or whole documents, and editing RTF text through its
 * model. Several checks watch the closing \par, because it decides whether the RTF ends its last
 * paragraph or leaves it open.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "RtfTestSupport.h"
#include "richtext/Fragment.h"
#include "richtext/RtfWriter.h"

using namespace rt;

TEST(Fragment, ReadsRtfAsAFragmentAndTextInTheGivenFormat) {
  const Document rtf = ReadFragment(L"{\\rtf1 {\\b a}\\par b}", DefaultCharFormat());
  EXPECT_EQ(rtf.Text(), L"a\rb");
  EXPECT_TRUE(rtf.FormatAt(0).Is(cf::Bold));
  const Document text = ReadFragment(L"x\r\ny", rttest::WithEffects(cf::Italic));
  EXPECT_EQ(text.Text(), L"x\ry");
  // The pair \r\n is read as a single \r, so y is at position 2.
  EXPECT_TRUE(text.FormatAt(2).Is(cf::Italic));
}

TEST(Fragment, FlattensToOneUnprotectedParagraph) {
  // As segment markup holds it: protected marks around a target of two paragraphs.
  const Document marked = ReadFragment(
      L"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0 {\\protect \\{>}one\\par "
      L"{\\b two}\\par\\pard\\qc three{\\protect <0\\}}\\par}",
      DefaultCharFormat());
  ASSERT_EQ(marked.Text(), L"{>one\rtwo\rthree<0}\r");
  const Document flat = FlattenFragment(marked);
  // All three paragraph marks go without a blank in their place, so "one" and "two" join directly.
  EXPECT_EQ(flat.Text(), L"{>onetwothree<0}");
  EXPECT_EQ(flat.ParagraphCount(), 1u);
  EXPECT_FALSE(flat.AnyHasEffect(0, flat.StoryLength(), cf::Protected));
  // After "{>one" position 5 is the t of "two": flattening removes the protection but keeps the
  // bold.
  EXPECT_TRUE(flat.FormatAt(5).Is(cf::Bold));
  EXPECT_EQ(flat.CheckInvariants(), "");
}

TEST(Fragment, WritesRangesAsRtfOrText) {
  const Document d = rttest::Build({{L"ab\rc", cf::Bold}});
  EXPECT_EQ(RangeToString(d, 0, 4, false), L"ab\r\nc");
  const std::wstring part = RangeToString(d, 0, 2, true);
  EXPECT_EQ(part, RtfBytesToText(WriteRtf(d, 0, 2)));
  EXPECT_EQ(ReadFragment(part, DefaultCharFormat()).Text(), L"ab");
  EXPECT_EQ(DocumentToString(Document(), false), L"");
  const std::wstring whole = DocumentToString(d, true);
  // The tail compared is seven characters long: four of \par, the line break pair and the closing
  // brace.
  EXPECT_EQ(whole.substr(whole.size() - 7), L"\\par\r\n}");
}

TEST(Fragment, EditsRtfTextOnItsModelKeepingItsShape) {
  // The callback's return value says whether it changed the model. On true the RTF is written
  // anew; on false the input comes back as it was, double blank included.
  const auto bold = [](Document& d) {
    CharFormat b;
    b.mask = b.effects = cf::Bold;
    d.FormatRange(0, d.Length(), b);
    return true;
  };
  const std::wstring open = EditRtfText(L"{\\rtf1 ab}", bold);
  EXPECT_EQ(open.back(), L'}');
  // The input had no \par, so the output must not gain one, or text that was open at its end would
  // become a paragraph of its own.
  EXPECT_EQ(open.find(L"\\par\r\n"), std::wstring::npos);
  EXPECT_NE(open.find(L"\\b "), std::wstring::npos);
  const std::wstring closed = EditRtfText(L"{\\rtf1 ab\\par}", bold);
  EXPECT_EQ(closed.substr(closed.size() - 7), L"\\par\r\n}");
  EXPECT_EQ(closed.find(L"\\par\r\n"), closed.size() - 7);  // one paragraph, not two
  // Nothing changed, or no RTF: the bytes stay as they were.
  EXPECT_EQ(EditRtfText(L"{\\rtf1  ab }", [](Document&) { return false; }), L"{\\rtf1  ab }");
  EXPECT_EQ(EditRtfText(L"plain \\ul", bold), L"plain \\ul");
}
