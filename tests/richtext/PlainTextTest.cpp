/*
 * Converts plain text to a document and back in two layers. One maps characters: every kind of
 * line end becomes a single paragraph mark going in and CR LF coming out. The other maps file
 * bytes to text and back, choosing between Unicode encodings and the ANSI code page, so its tests
 * fix the code page setting first.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "platform/PlatformTestSupport.h"
#include "richtext/PlainText.h"

using namespace rt;

TEST(PlainText, MakesAParagraphOfEveryLineEnd) {
  struct Case {
    std::wstring text;
    std::wstring story;
    std::size_t paragraphs;
  };
  const Case cases[] = {
      {L"", L"", 1},
      {L"one", L"one", 1},
      {L"a\r\nb", L"a\rb", 2},
      {L"a\nb\rc", L"a\rb\rc", 3},
      {L"a\n\r\nb", L"a\r\rb", 3},
      {L"a\r\n", L"a\r", 2},  // a closing line end leaves an empty last paragraph
      {L"t\tv\vf\f\u0007", L"t\tv\vf\f\u0007", 1},
  };
  for (const Case& c : cases) {
    const Document d = PlainTextToDocument(c.text);
    EXPECT_EQ(d.Text(), c.story);
    EXPECT_EQ(d.ParagraphCount(), c.paragraphs);
    EXPECT_EQ(d.CheckInvariants(), "");
  }
}

TEST(PlainText, GivesTextMarksAndDefaultTheOneFormat) {
  CharFormat f = DefaultCharFormat();
  f.face = L"Arial";
  f.height = 240;
  const Document d = PlainTextToDocument(L"a\nb", f);
  // "a", the mark and "b" share one run; a mark with a format of its own would split it into
  // three.
  EXPECT_EQ(d.RunCount(), 1u);
  // Position 3, just past "a\rb", is the final paragraph mark.
  EXPECT_EQ(d.FormatAt(d.Length()).face, L"Arial");
  EXPECT_EQ(d.DefaultFormat().height, 240);
}

TEST(PlainText, WritesTextWithCrLfAndWithoutTheFinalMark) {
  Document d;
  d.AppendText(L"ab\rc", DefaultCharFormat());
  d.AppendText(L"hid", rttest::WithEffects(cf::Hidden));
  d.AppendObject(rttest::Picture("p"), DefaultCharFormat());
  EXPECT_EQ(DocumentToPlainText(d), L"ab\r\nchid\uFFFC");
  // Positions count a mark as one character, so 1 to 4 covers b, CR and c but yields four
  // characters.
  EXPECT_EQ(DocumentToPlainText(d, 1, 4), L"b\r\nc");
  EXPECT_EQ(DocumentToPlainText(d, 0, d.Length() + 1), L"ab\r\nchid\uFFFC") << "clamped";
  EXPECT_EQ(DocumentToPlainText(Document()), L"");
}

TEST(PlainText, DecodesFileBytesByMarkThenByContent) {
  platform_test::ScopedEnv codePage("VELUMIR_CODEPAGE", std::nullopt);
  struct Case {
    std::string bytes;
    std::wstring text;
  };
  // C4 E3 cannot be UTF-8, since C4 needs a following byte from 80 to BF; that sends it to the
  // code page.
  const Case cases[] = {
      {"\xEF\xBB\xBF\xED\x95\x9C", L"한"},
      {std::string("\xFF\xFE\x5C\xD5", 4), L"한"},
      {std::string("\xFE\xFF\xD5\x5C", 4), L"한"},
      {"\xED\x95\x9C x", L"한 x"},      // well-formed UTF-8
      {"\xC4\xE3\xBA\xC3", L"你好"},     // else the ANSI code page
      {"plain", L"plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodePlainTextBytes(c.bytes), c.text);
}

TEST(PlainText, EncodesInTheAnsiCodePageOnlyWhenNothingIsLost) {
  platform_test::ScopedEnv codePage("VELUMIR_CODEPAGE", std::nullopt);
  EXPECT_EQ(EncodePlainTextBytes(L"你好 a"), "\xC4\xE3\xBA\xC3 a");
  // The code page has no Hangul, so the whole text switches to UTF-8, with a mark that tells the
  // decoder so.
  EXPECT_EQ(EncodePlainTextBytes(L"你한"), "\xEF\xBB\xBF\xE4\xBD\xA0\xED\x95\x9C");
  EXPECT_EQ(DecodePlainTextBytes(EncodePlainTextBytes(L"Türkçe ğ")), L"Türkçe ğ");
}
