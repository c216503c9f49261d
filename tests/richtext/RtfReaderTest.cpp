/*
 * Runs the RTF reader over short literals and fixture files and checks the document it builds:
 * text, character and paragraph formats, kept objects and fields. Most tests go through one
 * helper, which parses into a fresh document and checks success and the document's invariants
 * before handing it back; the tests then look up formats, objects and fields by character
 * position, often found by searching the text first. The few tests that need a refused input, wide
 * text or options of their own call the reader directly. No state passes from one test to the
 * next, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "RtfTestSupport.h"
#include "richtext/RtfReader.h"

using namespace rt;
using rtftest::Fixture;

namespace {

// Parses into a new document and checks it on the way out, so a test that uses this helper also
// tests that the read succeeds and the invariants hold. The checks are EXPECT, not ASSERT: after a
// failed read the caller still gets the document and goes on, so its later failures may only
// follow from the first one.
Document Read(std::string_view rtf, RtfReader::Mode mode = RtfReader::Mode::Document) {
  Document doc;
  const RtfReadResult r = RtfReader().Read(rtf, doc, mode);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(doc.CheckInvariants(), "");
  return doc;
}

std::wstring TextOf(const Document& d) { return std::wstring(d.Text()); }

struct TextCase {
  const char* rtf;
  std::wstring text;
};

// Reads each case as a whole document, so a closing \par would not show up in the expected text.
// The source is added to the failure message because the cases share one line of code and could
// not be told apart otherwise.
void ExpectTexts(std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) EXPECT_EQ(TextOf(Read(c.rtf)), c.text) << c.rtf;
}

// The first position of what in the text (for format checks).
Pos At(const Document& d, std::wstring_view what) {
  // A text that is not found fails the test but does not stop it: npos is still cast and returned,
  // so the position means something only if the expectation held.
  const auto p = d.Text().find(what);
  EXPECT_NE(p, std::wstring_view::npos) << rtftest::Escaped(what);
  return static_cast<Pos>(p);
}

}  // namespace

TEST(RtfReader, RefusesTextThatIsNotRtf) {
  // Near misses of the opening: nothing at all, a control word one letter short, a space before
  // the brace, no RTF at all, and capitals, since RTF control words are case-sensitive.
  for (const char* input : {"", "{\\rt", " {\\rtf1 x}", "plain text", "{\\RTF1 x}"}) {
    Document doc;
    // Text is put in first so that the length check below shows that a refused read leaves the
    // document empty instead of leaving the old content in place.
    doc.AppendText(L"old", DefaultCharFormat());
    const RtfReadResult r = RtfReader().Read(std::string_view(input), doc);
    EXPECT_FALSE(r.ok) << input;
    EXPECT_EQ(r.error, "not RTF: the text does not begin with \"{\\rtf\"");
    EXPECT_EQ(doc.Length(), 0) << input;
  }
}

// ---------------------------------------------------------------- text and code pages

TEST(RtfReader, DecodesGbkTextByTheFontsCharset) {
  const Document d = Read(Fixture("gbk.rtf"));
  EXPECT_EQ(TextOf(d), L"中文ABC，测试");
  EXPECT_EQ(d.FormatAt(0).face, L"宋体");
  EXPECT_EQ(d.FormatAt(0).charset, 134);
  // Position 2 is the A after the two Chinese characters, so face and charset must change together
  // in the middle of the line.
  EXPECT_EQ(d.FormatAt(2).face, L"Arial");
  EXPECT_EQ(d.FormatAt(2).charset, 0);
  EXPECT_EQ(d.FormatAt(0).height, 200);
}

TEST(RtfReader, ChoosesTheCodePageOfHexBytes) {
  // The same bytes are used under different fonts to show that the font decides. C4 is Д under
  // charset 204 or \cpg1251, but under charset 134 it is the lead byte of the pair C4 E3, which is
  // 你. In the case with a raw @, that plain ASCII character is the trail byte of the escaped B0,
  // so a pending lead byte has to be kept across the change from escaped to raw input.
  ExpectTexts({
      // the font's charset
      {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset134 X;}}\\f0 \\'c4\\'e3}", L"你"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 X;}}\\f0 \\'82\\'a0}", L"あ"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset0 X;}}\\f0 \\'e9}", L"é"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset204 X;}}\\f0 \\'c4}", L"Д"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset222 Tahoma;}}\\f0 \\'e0}", L"\u0E40"},  // Thai
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset130 Batang;}}\\f0 \\'88\\'61}", L"\uAC00"},  // Johab
      // \cpg of the font wins over its charset
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset0\\cpg1251 X;}}\\f0 \\'c4}", L"Д"},
      // the symbol charset keeps the byte's number
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 \\'b7}", L"\u00B7"},
      // no font, or a font without a charset: the document's code page
      {"{\\rtf1\\ansi\\ansicpg1252 \\'e9}", L"é"},
      {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 X;}}\\f0 \\'c4}", L"Д"},
      // \deff names the font of text without \f
      {"{\\rtf1\\deff1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset134 B;}}\\'c4\\'e3}", L"你"},
      // double-byte text under \dbch takes the associated font's code page
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset134 B;}}\\f0\\af1\\dbch \\'c4\\'e3}", L"你"},
      // raw bytes above 0x7F are text in the same code page; a lead byte may come escaped
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset134 X;}}\\f0 \xc4\xe3\\'b0@}", L"你癅"},
      // control characters come through; line ends in the text never do
      {"{\\rtf1 a\\'07b\r\nc\\'0d\\'0ad}", L"a\u0007bcd"},
  });
}

TEST(RtfReader, TakesUnicodeEscapesAndSkipsTheirFallbacks) {
  EXPECT_EQ(TextOf(Read(Fixture("unicode.rtf"))), L"café中 x\U0001F600 \uFFFC end");
  ExpectTexts({
      {"{\\rtf1 \\u20013?\\u25991?}", L"中文"},
      {"{\\rtf1\\uc2 \\u20013\\'d6\\'d0!}", L"中!"},
      {"{\\rtf1\\uc0 \\u20013?}", L"中?"},
      {"{\\rtf1\\uc3 {\\u20013 ab}c}", L"中c"},         // a brace ends the skip
      {"{\\rtf1 {\\uc2 \\u20013??}\\u25991??}", L"中文?"},  // \uc is scoped by groups
      {"{\\rtf1 \\u-10179?\\u-8704?}", L"\U0001F600"},    // a surrogate pair
      {"{\\rtf1 a\\u-10179?b}", L"a\uFFFDb"},             // a lone high half
      {"{\\rtf1 a\\u-8704?b}", L"a\uFFFDb"},              // a lone low half
      {"{\\rtf1 \\u99999?x}", L"\uFFFDx"},
      {"{\\rtf1 \\u0?x}", L"x"},                          // NUL is no character
      // Long runs as our writer and other programs write them.
      {"{\\rtf1 \\u20013?\\u25991 ?\\u-24011?\\u20013?\\ul x}", L"中文\uA235中x"},
      {"{\\rtf1 \\u20013?\\u-10179?\\u-8704?\\u25991?}", L"中\U0001F600文"},
      {"{\\rtf1 \\u20013?\r\n\\u25991?\\u25991?abc}", L"中文文abc"},
      {"{\\rtf1 \\u20013?\\u1234567?\\u25991?x}", L"中\uFFFD文x"},
      {"{\\rtf1 \\u20013?\\u0?\\u25991?}", L"中文"},
  });
}

TEST(RtfReader, KeepsRawCharactersOfRtfHeldAsText) {
  Document d;
  // Wide input takes another path from bytes: characters such as 한 and é are already decoded and
  // must come through as they are, although code page 936 is declared. Only the escaped bytes C4
  // E3 go through that code page.
  ASSERT_TRUE(RtfReader().Read(std::wstring_view(L"{\\rtf1\\ansi\\ansicpg936 한국 \\'c4\\'e3 é}"), d).ok);
  EXPECT_EQ(TextOf(d), L"한국 你 é");
}

TEST(RtfReader, MapsSpecialCharactersAndBreaks) {
  const Document d = Read(
      "{\\rtf1 a\\~b\\-c\\_d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote"
      "\\enspace\\emspace\\zwj\\zwnj\\{\\}\\\\\\tab e\\line f\\page g\\par h}");
  // The single space after a control word ends the word and is not text, so "\tab e" gives a tab
  // followed directly by e. Breaks become single control characters: \line is \v, \page is \f and
  // \par is \r.
  EXPECT_EQ(TextOf(d),
            L"a\u00A0b\u00ADc\u2011d\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u2002\u2003"
            L"\u200D\u200C{}\\\te\vf\fg\rh");
}

// ---------------------------------------------------------------- formats

TEST(RtfReader, ReadsCharacterProperties) {
  struct Case {
    const char* words;
    std::uint32_t effect;  // expected on
  };
  const Case effects[] = {
      {"\\b", cf::Bold},          {"\\i", cf::Italic},         {"\\ul", cf::Underline},
      {"\\uldb", cf::Underline},  {"\\ulwave", cf::Underline}, {"\\strike", cf::Strikeout},
      {"\\striked1", cf::Strikeout}, {"\\sub", cf::Subscript}, {"\\super", cf::Superscript},
      {"\\caps", cf::AllCaps},    {"\\scaps", cf::SmallCaps},  {"\\v", cf::Hidden},
      {"\\protect", cf::Protected}, {"\\revised", cf::Revised}, {"\\deleted", cf::Deleted},
  };
  for (const Case& c : effects) {
    // The word stands in a group with "on", and "off" follows the closing brace, so one document
    // shows both that the effect starts and that the brace ends it.
    const Document d = Read(std::string("{\\rtf1 {") + c.words + " on}off}");
    EXPECT_TRUE(d.FormatAt(0).Is(c.effect)) << c.words;
    EXPECT_FALSE(d.FormatAt(At(d, L"off")).Is(c.effect)) << c.words << " is scoped by its group";
  }
  // Each entry switches something on and then off again, the last one with \plain for three
  // effects at once.
  const char* const offs[] = {"\\b\\b0", "\\ul\\ulnone", "\\ul\\ul0", "\\strike\\strike0",
                              "\\v\\v0", "\\protect\\protect0", "\\super\\nosupersub",
                              "\\b\\i\\v\\plain"};
  for (const char* words : offs) {
    const Document d = Read(std::string("{\\rtf1 ") + words + " x}");
    // The whole effects mask is compared, not one bit, so an off word that leaves or sets some
    // other flag fails as well.
    EXPECT_EQ(d.FormatAt(0).effects, DefaultCharFormat().effects) << words;
  }
  // Subscript and superscript exclude each other and the later word wins; setting one has to clear
  // the other.
  const Document sub = Read("{\\rtf1 \\super\\sub x}");
  EXPECT_TRUE(sub.FormatAt(0).Is(cf::Subscript));
  EXPECT_FALSE(sub.FormatAt(0).Is(cf::Superscript));
}

TEST(RtfReader, ReadsSizesOffsetsAndRevisionInfo) {
  const Document d = Read(
      "{\\rtf1 \\fs13 a\\fs0 b\\up6 c\\dn4 d\\up0\\revauth2\\revdttm-1569977344 e\\plain f}");
  EXPECT_EQ(d.FormatAt(0).height, 130);
  EXPECT_EQ(d.FormatAt(1).height, 130) << "\\fs0 is ignored";
  EXPECT_EQ(d.FormatAt(2).offset, 60);
  EXPECT_EQ(d.FormatAt(3).offset, -40);
  EXPECT_EQ(d.FormatAt(4).revAuthor, 2);
  // The signed number is taken modulo 2^32: 4294967296 - 1569977344 = 2724989952, which is
  // A26C0C00 in hex.
  EXPECT_EQ(d.FormatAt(4).revTime, 0xA26C0C00u) << "negative date words are 32-bit patterns";
  // \plain resets size, offset and revision author together; before it the size was still 130 from
  // \fs13.
  EXPECT_EQ(d.FormatAt(5).height, 200);
  EXPECT_EQ(d.FormatAt(5).offset, 0);
  EXPECT_EQ(d.FormatAt(5).revAuthor, 0);
}

// Double-byte text takes the size and font given after \dbch (\afs, \af), as LibreOffice writes
// Chinese runs; the associated words of right-to-left text and of other runs change nothing.
TEST(RtfReader, TakesTheSizeAndFontOfDoubleByteTextFromItsAssociatedWords) {
  struct Case {
    const char* run;
    std::int32_t height;
    const wchar_t* face;
  };
  // The size of double-byte text is the one set last: \fs24 then \afs21 gives 210, but \afs21 then
  // \fs28 gives 280, while the font from \af1 stays in both. \plain drops the associated values,
  // and \af9, which is not in the font table, leaves the font unchanged.
  const Case cases[] = {
      {"{\\loch\\f0\\fs24\\dbch\\afs21\\af1\\dbch X}", 210, L"SimSun"},
      {"{\\dbch\\af1\\loch\\fs21 X}", 210, L"Serif"},
      {"{\\rtlch\\af2\\afs30 \\ltrch\\loch\\fs24 X}", 240, L"Serif"},
      {"{\\dbch\\rtlch\\af2\\afs30 \\ltrch\\dbch X}", 240, L"Serif"},
      {"{\\dbch\\afs21\\af1\\plain\\dbch X}", 200, L"Serif"},
      {"{\\dbch\\af9\\dbch X}", 240, L"Serif"},
      {"{\\dbch\\afs21\\af1\\loch\\fs28\\dbch X}", 280, L"SimSun"},
  };
  for (const Case& c : cases) {
    // All runs start from \f0\fs24, so a result of 240 and Serif means that the associated words
    // had no effect.
    const std::string rtf =
        std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Serif;}{\\f1\\fcharset134 SimSun;}{\\f2 Arial;}}"
                    "\\pard\\plain\\f0\\fs24 ") +
        c.run + "\\par}";
    const Document d = Read(rtf);
    const Pos x = At(d, L"X");
    EXPECT_EQ(d.FormatAt(x).height, c.height) << c.run;
    EXPECT_EQ(d.FormatAt(x).face, c.face) << c.run;
  }
}

TEST(RtfReader, ResolvesColoursThroughTheTable) {
  // The lone semicolon at the start of the table makes entry 0 the automatic colour, so red is 1
  // and green is 2. Each letter is one position, from a at 0 to g at 6.
  const Document d = Read(
      "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;{\\red0\\green128\\blue0;}}"
      "\\cf1 a\\cf2 b\\cf0 c\\cf9 d\\highlight1 e\\cb2 f\\chcbpat0 g}");
  EXPECT_EQ(d.FormatAt(0).color, Rgb(255, 0, 0));
  EXPECT_FALSE(d.FormatAt(0).Is(cf::AutoColor));
  EXPECT_EQ(d.FormatAt(1).color, Rgb(0, 128, 0)) << "an entry in a nested group";
  // Position 2 uses \cf0, the automatic entry, and position 3 uses \cf9, which is past the end of
  // the table; both fall back to the automatic colour.
  for (const Pos p : {2, 3}) EXPECT_TRUE(d.FormatAt(p).Is(cf::AutoColor)) << p;
  EXPECT_EQ(d.FormatAt(4).backColor, Rgb(255, 0, 0));
  EXPECT_FALSE(d.FormatAt(4).Is(cf::AutoBackColor));
  // \highlight, \cb and \chcbpat all set the same background colour, the later one replacing the
  // earlier, and index 0 makes it automatic again.
  EXPECT_EQ(d.FormatAt(5).backColor, Rgb(0, 128, 0));
  EXPECT_TRUE(d.FormatAt(6).Is(cf::AutoBackColor));
  // Without the empty first entry, index 0 is a colour.
  const Document black = Read("{\\rtf1{\\colortbl\\red0\\green0\\blue0;}\\cf0 x}");
  EXPECT_FALSE(black.FormatAt(0).Is(cf::AutoColor));
}

TEST(RtfReader, GivesUnsetAttributesTheDefaultFormat) {
  CharFormat base = DefaultCharFormat();
  base.face = L"Courier New";
  base.charset = 0;
  base.height = 260;
  // Bold is part of the default here so that \plain has to turn it back on. A reader that merely
  // cleared the effects would pass with a plain default and fail with this one.
  base.effects |= cf::Bold;
  RtfReadOptions options;
  options.defaultFormat = base;
  Document d;
  ASSERT_TRUE(RtfReader(options).Read(std::string_view("{\\rtf1 a\\b0\\fs40 b\\plain c}"), d).ok);
  EXPECT_EQ(d.DefaultFormat().face, L"Courier New");
  EXPECT_EQ(d.FormatAt(0).height, 260);
  EXPECT_TRUE(d.FormatAt(0).Is(cf::Bold));
  EXPECT_FALSE(d.FormatAt(1).Is(cf::Bold));
  EXPECT_EQ(d.FormatAt(2).height, 260) << "\\plain goes back to the default";
  EXPECT_TRUE(d.FormatAt(2).Is(cf::Bold));
}

TEST(RtfReader, ReadsParagraphProperties) {
  const Document d = Read(Fixture("paragraphs.rtf"));
  EXPECT_EQ(TextOf(d).substr(0, 26), L"Centred\ttabbed\vbroken\fnext");
  ASSERT_EQ(d.ParagraphCount(), 2u);
  const ParaFormat& p = *d.Paragraph(0).format;
  EXPECT_EQ(p.alignment, Align::Center);
  EXPECT_EQ(p.startIndent, 100);
  EXPECT_EQ(p.rightIndent, 200);
  EXPECT_EQ(p.firstLineIndent, -50);
  EXPECT_EQ(p.spaceBefore, 120);
  EXPECT_EQ(p.spaceAfter, 240);
  // With the multiple flag set, RTF counts line spacing in 240ths of a line, so 360 stands for one
  // and a half lines.
  EXPECT_EQ(p.lineSpacing, 360);
  EXPECT_TRUE(p.lineSpacingMultiple);
  const std::vector<TabStop> tabs = {{5000, 2, 1}, {7000, 0, 0}};
  EXPECT_EQ(p.tabs, tabs);
  // Paragraph words without a field of their own are kept as text instead of being dropped.
  EXPECT_EQ(p.extraWords, "\\keepn");
  const ParaFormat& q = *d.Paragraph(1).format;
  EXPECT_EQ(q.alignment, Align::Justify) << "\\pard resets, then \\qj";
  EXPECT_EQ(q.startIndent, 0);
  EXPECT_TRUE(q.tabs.empty());
  // The \upr pair gives its Unicode half only.
  EXPECT_NE(TextOf(d).find(L"uni€"), std::wstring::npos);
  EXPECT_EQ(TextOf(d).find(L"ansi"), std::wstring::npos);
}

TEST(RtfReader, ReadsTableRowsAsParagraphsWithCellsEndingInTab) {
  const Document d = Read(Fixture("table.rtf"));
  // A row is one paragraph: each cell ends in a tab, the last one too, and \r ends the row. The
  // break inside cell B1 shows up as \v, because a \r there would split the row in two.
  EXPECT_EQ(TextOf(d), L"Above\rA1\tB1\vsecond line\t\rA2\tB2\t\rBelow");
  ASSERT_EQ(d.ParagraphCount(), 4u);
  const ParaFormat& row1 = *d.Paragraph(1).format;
  EXPECT_TRUE(row1.inTable);
  // The row definition is kept as its control words, borders included, and not broken up into
  // fields.
  EXPECT_EQ(row1.tableRow,
            "\\trowd\\irow0\\irowband0\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10"
            "\\clbrdrt\\brdrs\\brdrw10\\cellx4261\\clbrdrt\\brdrs\\brdrw10\\cellx8522");
  EXPECT_EQ(d.Paragraph(2).format->tableRow, "\\trowd\\cellx4261\\cellx8522")
      << "the definition just before \\row counts";
  EXPECT_FALSE(d.Paragraph(0).format->inTable);
  EXPECT_FALSE(d.Paragraph(3).format->inTable);
}

TEST(RtfReader, GivesRowsWithoutADefinitionADefaultOneAndKeepsAFinalParagraphAfterARow) {
  const Document d = Read("{\\rtf1\\intbl a\\cell b\\cell c\\cell\\row}");
  // As a whole document this would lose a closing \par, but the \r of a row stays. An empty
  // paragraph outside the table follows it and carries the final mark, which is why two paragraphs
  // are counted.
  EXPECT_EQ(TextOf(d), L"a\tb\tc\t\r") << "a row is never the final mark";
  ASSERT_EQ(d.ParagraphCount(), 2u);
  // The default definition has one \cellx for each cell found, 1440 twips apart: three cells give
  // 1440, 2880 and 4320.
  EXPECT_EQ(d.Paragraph(0).format->tableRow, "\\trowd\\trgaph108\\cellx1440\\cellx2880\\cellx4320");
  EXPECT_FALSE(d.Paragraph(1).format->inTable);
}

TEST(RtfReader, KeepsListsWithTheirLabelsAndGroupsInTheTextWhereTheyStand) {
  const Document d = Read(Fixture("list.rtf"));
  // Each U+FFFC holds the place of a group kept whole. The labels stand at 0 and 12, the first
  // character of their paragraphs, and the header and the footnote at 25 and 26, just before
  // "Plain".
  EXPECT_EQ(TextOf(d), L"\uFFFCFirst item\r\uFFFCSecond item\r\uFFFC\uFFFCPlain\u00A0end\u2014");
  EXPECT_EQ(d.FormatAt(1).face, L"Times New Roman");
  EXPECT_EQ(d.Paragraph(0).format->startIndent, 720) << "\\pard in the label's group is scoped";
  EXPECT_EQ(d.Paragraph(0).format->extraWords, "\\ls1\\ilvl0") << "the list is kept";
  struct Case {
    Pos at;
    const char* word;
    const char* raw;
  };
  const Case cases[] = {
      {0, "listtext", "{\\listtext\\pard\\plain\\f1000000\\fs24 \\'b7\\tab}"},
      {12, "listtext", nullptr},
      {25, "header", "{\\header Page header}"},
      {26, "footnote", "{\\footnote Note text}"},
  };
  for (const Case& c : cases) {
    const Object* o = d.FindObject(d.ObjectAt(c.at));
    ASSERT_NE(o, nullptr) << c.at;
    EXPECT_EQ(o->kind, Object::Kind::Kept) << c.at;
    EXPECT_EQ(o->keptWord, c.word) << c.at;
    // Only the first 18 characters are compared, which for the label reaches as far as
    // "{\listtext\pard\pl"; what comes after is not checked here. A null raw skips the comparison.
    if (c.raw) EXPECT_EQ(o->raw.substr(0, 18), std::string(c.raw).substr(0, 18)) << c.at;
  }
  // The style sheet and the document information give no text; they are kept aside as source,
  // apart from the objects in the story.
  EXPECT_NE(d.KeptHead().find("{\\stylesheet{\\s0 Normal;}"), std::string::npos);
  EXPECT_NE(d.KeptHead().find("{\\info{\\title Hidden title}"), std::string::npos);
}

TEST(RtfReader, ReadsHiddenAndProtectedRuns) {
  const Document hidden = Read(Fixture("hidden.rtf"));
  EXPECT_EQ(TextOf(hidden), L"visible {\\src|3|target/} \u0007end");
  const Pos head = At(hidden, L"{\\src|3|");
  // The opening mark is 8 characters long, "target" is 6 and the closing mark is 2, hence the
  // borders at 8, 14 and 16. Only the marks are hidden; the word between them must stay visible.
  EXPECT_TRUE(hidden.AllHaveEffect(head, head + 8, cf::Hidden));
  EXPECT_FALSE(hidden.AnyHasEffect(head + 8, head + 14, cf::Hidden));
  EXPECT_TRUE(hidden.AllHaveEffect(head + 14, head + 16, cf::Hidden));

  const Document d = Read(Fixture("protected.rtf"));
  EXPECT_EQ(TextOf(d), L"{0>Source text.<}95{>译文。<0} Next added and gone.");
  for (const std::wstring_view mark : {L"{0>", L"<}95{>", L"<0}"}) {
    const Pos p = At(d, mark);
    const CharFormat f = d.UniformFormat(p, p + static_cast<Pos>(mark.size()));
    // Has(cf::All) holds when no attribute differs within the range, so it must be true before the
    // values below say anything about the whole mark.
    EXPECT_TRUE(f.Has(cf::All)) << "one run: " << rtftest::Escaped(mark);
    EXPECT_EQ(f.face, L"Courier New");
    EXPECT_EQ(f.height, 130);
    EXPECT_EQ(f.color, Rgb(188, 60, 188));
    EXPECT_TRUE(f.Is(cf::Protected));
    EXPECT_FALSE(f.Is(cf::Bold));
  }
  // The opening mark takes positions 0 to 2, so the range from 3 up to the middle mark is the
  // source text, which must not take over the protection of its neighbours.
  EXPECT_FALSE(d.AnyHasEffect(3, At(d, L"<}95"), cf::Protected));
  const CharFormat added = d.FormatAt(At(d, L"added"));
  EXPECT_TRUE(added.Is(cf::Revised) && added.Is(cf::Underline));
  EXPECT_EQ(added.color, Rgb(255, 0, 0));
  const CharFormat gone = d.FormatAt(At(d, L"gone"));
  EXPECT_TRUE(gone.Is(cf::Deleted) && gone.Is(cf::Strikeout));
}

// ---------------------------------------------------------------- objects and fields

TEST(RtfReader, KeepsPicturesWithTheirOwnBytes) {
  const std::string rtf = Fixture("picture.rtf");
  const Document d = Read(rtf);
  EXPECT_EQ(TextOf(d), L"Before \uFFFC after \uFFFC.") << "the metafile fallback is left out";
  const std::vector<ObjectId> ids = d.ObjectsIn(0, d.Length());
  ASSERT_EQ(ids.size(), 2u);
  const Object& hex = *d.FindObject(ids[0]);
  EXPECT_EQ(hex.kind, Object::Kind::Picture);
  EXPECT_EQ(hex.pictureType, Object::PictureType::Png);
  EXPECT_EQ(hex.data.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(hex.data.size(), 69u);
  EXPECT_EQ(hex.widthTwips, 300) << "the goal size scaled by 50%";
  EXPECT_EQ(hex.heightTwips, 200);
  const auto from = rtf.find("{\\pict{\\*\\picprop");
  // The search finds two closing braces, and the + 1 takes only the first, the picture's own. The
  // raw text is thus the \pict group alone, without the brace of the group around it.
  EXPECT_EQ(hex.raw, rtf.substr(from, rtf.find("}}{\\nonshppict") + 1 - from));
  // Digits split by line ends, other bytes and an inner group still pair up in order; an odd
  // last digit is dropped.
  const Document odd = Read("{\\rtf1 {\\pict\\pngblip 4\r\n1 42x{\\*\\blipuid 00}4\r\n34 4 5}}");
  const std::vector<ObjectId> oddIds = odd.ObjectsIn(0, odd.Length());
  ASSERT_EQ(oddIds.size(), 1u);
  // The digits left over are 4 1 4 2 4 3 4 4 5. They pair up as 41 42 43 44, which is ABCD, and
  // the 5 has no partner. The zeros in the inner group must not be counted, or the pairs after it
  // would change.
  EXPECT_EQ(odd.FindObject(oddIds[0])->data, "ABCD");
  const Object& bin = *d.FindObject(ids[1]);
  EXPECT_EQ(bin.data, hex.data) << "\\bin data";
  EXPECT_EQ(bin.raw.substr(0, 7), "{\\pict\\");
  // \bin data is raw bytes taken by count, in which a brace is just a byte; the group has to end
  // at the real closing brace after them.
  EXPECT_EQ(bin.raw.back(), '}');
  EXPECT_EQ(bin.widthTwips, 300);
}

TEST(RtfReader, KeepsOleObjectsOpaqueAndShowsTheirResultPicture) {
  const std::string rtf = Fixture("object.rtf");
  const Document d = Read(rtf);
  EXPECT_EQ(TextOf(d), L"E = \uFFFC holds.");
  ASSERT_EQ(d.ObjectCount(), 1u);
  const Object& o = *d.FindObject(d.ObjectAt(4));
  EXPECT_EQ(o.kind, Object::Kind::Ole);
  EXPECT_EQ(o.className, L"Equation.3");
  EXPECT_EQ(o.pictureType, Object::PictureType::Wmf);
  // The length is given because the data contains zero bytes; without it the expected string would
  // stop after the first byte.
  EXPECT_EQ(o.data, std::string("\x01\x00\x09\x00\x00\x03", 6));
  EXPECT_EQ(o.widthTwips, 1200);
  EXPECT_EQ(o.heightTwips, 500);
  const auto from = rtf.find("{\\object");
  // The raw text runs from the opening brace to just before " holds", so the whole object group is
  // kept byte for byte, including the result whose picture is shown.
  EXPECT_EQ(o.raw, rtf.substr(from, rtf.find(" holds") - from));
}

TEST(RtfReader, PutsFieldResultsInTheStoryAndInstructionsInTheFieldTable) {
  const std::string rtf = Fixture("hyperlink.rtf");
  const Document d = Read(rtf);
  EXPECT_EQ(TextOf(d), L"See the site now.");
  const Pos p = At(d, L"the site");
  const FieldId id = d.FieldAt(p);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(d.FieldsIn(0, d.Length()), std::vector<FieldId>{id});
  // "the site" is 8 characters long, so p + 8 is the first position after the result, where the
  // field must have ended.
  EXPECT_EQ(d.FieldAt(p + 8), 0u);
  const Field& f = *d.FindField(id);
  // The instruction is kept in two forms: the plain text, without control words and the trailing
  // space, and below it the source group as it was written.
  EXPECT_EQ(f.instruction, L"HYPERLINK \"http://example.com/a?b=1\"");
  EXPECT_EQ(f.rawInstruction, "{\\*\\fldinst{\\rtlch HYPERLINK \"http://example.com/a?b=1\" }}");
  EXPECT_EQ(f.modifiers, "\\flddirty");
  const CharFormat result = d.UniformFormat(p, p + 8);
  EXPECT_TRUE(result.Has(cf::All));
  // Link comes from the instruction, as the text before the field does not have it.
  EXPECT_TRUE(result.Is(cf::Link) && result.Is(cf::Underline));
  EXPECT_EQ(result.color, Rgb(0, 0, 255));
  EXPECT_FALSE(d.FormatAt(0).Is(cf::Link));
}

TEST(RtfReader, ReadsUnusualFieldsAsWellAsItCan) {
  const Document d = Read(Fixture("bad-field.rtf"));
  EXPECT_EQ(TextOf(d), L"inside stray noinst \uFFFC");
  // A nested field adds its result to the outer one; its instruction is the outer's text.
  const Field& outer = *d.FindField(d.FieldAt(0));
  // Position 5 is the last letter of "inside", so the whole word belongs to one field although a
  // nested field had a part in it.
  EXPECT_EQ(d.FieldAt(5), d.FieldAt(0));
  EXPECT_NE(outer.instruction.find(L"HYPERLINK"), std::wstring::npos);
  EXPECT_FALSE(d.FormatAt(0).Is(cf::Link)) << "the instruction does not begin with HYPERLINK";
  EXPECT_EQ(d.FieldAt(At(d, L"stray")), 0u) << "a result outside a field is text";
  const Field& bare = *d.FindField(d.FieldAt(At(d, L"noinst")));
  EXPECT_EQ(bare.rawInstruction, "{\\*\\fldinst{}}") << "the group it is written with";
  // The two are the outer field and the one without an instruction. The nested field is merged
  // into the outer one, and the field without a result is an object, so neither has an id in the
  // text.
  EXPECT_EQ(d.FieldsIn(0, d.Length()).size(), 2u);
  // A field without a result has no text to stand on: it is kept whole where it stands.
  const Object* page = d.FindObject(d.ObjectAt(d.Length() - 1));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->keptWord, "field");
  EXPECT_EQ(page->raw, "{\\field{\\*\\fldinst PAGE}}");
}

// ---------------------------------------------------------------- whole documents and fragments

TEST(RtfReader, EndsAWholeDocumentWithItsLastParAndAFragmentWithEveryPar) {
  struct Case {
    const char* rtf;
    std::wstring document;
    std::wstring fragment;
  };
  // In a whole document the last \par becomes the final mark and leaves no \r, but only one is
  // taken: "a\par\par" keeps the first, giving "a\r". A fragment keeps both, since it is to end
  // just where its source does. \sect ends a paragraph like \par.
  const Case cases[] = {
      {"{\\rtf1 a\\par}", L"a", L"a\r"},
      {"{\\rtf1 a\\par b}", L"a\rb", L"a\rb"},
      {"{\\rtf1 a\\par\\par}", L"a\r", L"a\r\r"},
      {"{\\rtf1 a\\sect b\\par}", L"a\rb", L"a\rb\r"},
      {"{\\rtf1 }", L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(Read(c.rtf)), c.document) << c.rtf;
    EXPECT_EQ(TextOf(Read(c.rtf, RtfReader::Mode::Fragment)), c.fragment) << c.rtf;
  }
}

TEST(RtfReader, GivesTheFinalMarkTheFormatsOfTheLastPar) {
  const Document d = Read("{\\rtf1 a\\par\\qc\\fs40 b\\b\\par}");
  EXPECT_EQ(TextOf(d), L"a\rb");
  EXPECT_EQ(d.Paragraph(1).format->alignment, Align::Center);
  // The position one past the text is the final mark. \b comes after the letter b, so only the
  // mark is bold, while \fs40 applies to both and gives 400.
  EXPECT_TRUE(d.FormatAt(d.Length()).Is(cf::Bold));
  EXPECT_EQ(d.FormatAt(d.Length()).height, 400);
  // Without a closing \par the final mark has the format at the end of the document.
  const Document open = Read("{\\rtf1 {\\b a}\\qr\\i}");
  // The text is the single letter a, so position 1 is the mark. Bold ended with its group, whereas
  // \i and \qr came later at the outer level and apply.
  EXPECT_FALSE(open.FormatAt(1).Is(cf::Bold));
  EXPECT_TRUE(open.FormatAt(1).Is(cf::Italic));
  EXPECT_EQ(open.Paragraph(0).format->alignment, Align::Right);
}
