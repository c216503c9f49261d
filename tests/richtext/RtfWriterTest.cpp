/*
 * Pins down the RTF that WriteRtf gives for small documents built in code. Tests in the default
 * font go through Body, which checks the fixed header and cuts it and the closing brace off,
 * leaving what the content added. Tests that bring fonts or colours of their own search the whole
 * output instead, because new table entries change the header. Some outputs are read back as well,
 * to show that text and formats survive.
 */
#include <gtest/gtest.h>

#include "RtfTestSupport.h"
#include "RtTestSupport.h"
#include "platform/PlatformTestSupport.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

using namespace rt;
using rttest::WithEffects;

namespace {

// Holds only for a document without a second font or a colour: the font table closes right after
// \f0, and no colour table stands before \viewkind4.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl"
    "{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n\\viewkind4\\uc1";

// The body between the header and the closing brace of a document in the default font.
std::string Body(const Document& d, const RtfWriteOptions& options = {}) {
  const std::string rtf = WriteRtf(d, options);
  // A function that returns a value cannot use ASSERT, so a wrong header is reported here and the
  // cut below still goes by the expected length. The last 1 taken off is the closing brace.
  EXPECT_EQ(rtf.substr(0, kHeader.size()), kHeader);
  return rtf.substr(kHeader.size(), rtf.size() - kHeader.size() - 1);
}

// Line feeds become paragraph marks before the text is appended, so Plain(L"a\nb") has two
// paragraphs and its text reads "a\rb".
Document Plain(std::wstring_view text) {
  Document d;
  d.AppendText(ToParagraphMarks(text), DefaultCharFormat());
  return d;
}

// GoogleTest builds a new fixture object for each test, so the member holds the variable for just
// as long as one test runs.
class RtfWriterTest : public ::testing::Test {
  // The header names the ANSI code page.
  platform_test::ScopedEnv codePage_{"VELUMIR_CODEPAGE", std::nullopt};
};

}  // namespace

TEST_F(RtfWriterTest, WritesAnEmptyDocumentAsCompleteRtf) {
  // A document without text still has its final paragraph mark, so paragraph and character
  // properties and one \par are written.
  EXPECT_EQ(WriteRtf(Document()), kHeader + "\\pard\\dbch\\af0\\loch\\f0\\fs20 \\par\r\n}");
}

TEST_F(RtfWriterTest, EscapesTextToSevenBits) {
  struct Case {
    std::wstring text;
    std::string body;
  };
  // A space ends the control words before text; escapes need none.
  const Case cases[] = {
      {L"a{b}c\\d", " a\\{b\\}c\\\\d"},
      {L"\u0007x", "\\'07x"},
      {L"中文", "\\u20013?\\u25991?"},
      {L"\uFF0C\uFFFC", "\\u-244?\\u-4?"},
      {L"\U0001F600", "\\u-10179?\\u-8704?"},
      {L"a\tb\vc\fd", " a\\tab b\\line c\\page d"},
      {L" lead", "  lead"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Body(Plain(c.text)), "\\pard\\dbch\\af0\\loch\\f0\\fs20" + c.body + "\\par\r\n")
        << rtftest::Escaped(c.text);
}

TEST_F(RtfWriterTest, PutsCrLfOnlyAfterParagraphMarksAndASpaceAfterEveryControlWord) {
  Document d;
  d.AppendText(L"one ", WithEffects(0));
  d.AppendText(L"bold", WithEffects(cf::Bold));
  // A "\r" appended as text makes a paragraph mark just as AppendParagraphMark does. This one is
  // not bold, which is why \b0 stands before \par and not after it.
  d.AppendText(L"\r", WithEffects(0));
  d.AppendText(L"old", WithEffects(cf::Underline));
  d.AppendParagraphMark(WithEffects(0), ParaFormat{});
  // Without the blank after the control word, the digit would be read as its parameter, \i7, and
  // the text would be lost.
  d.AppendText(L"7", WithEffects(cf::Italic));
  EXPECT_EQ(Body(d),
            "\\pard\\dbch\\af0\\loch\\f0\\fs20 one \\b bold\\b0 \\par\r\n"
            "\\ul old\\ulnone \\par\r\n"
            "\\i 7\\i0 \\par\r\n");
}

// Callers that join a fragment into one paragraph delete every "\par" CR LF and then every
// CR LF of the RTF; no control word may run into the text that follows.
TEST_F(RtfWriterTest, SurvivesDeletingParagraphMarksAndLineEndsFromTheString) {
  Document d;
  d.AppendText(L"first", WithEffects(cf::Underline));
  d.AppendText(L"\r", WithEffects(0));
  d.AppendText(L"old", WithEffects(0));
  // With the mark cut out, the word that ends its bold stands right before "9 lives" and must not
  // take the 9 as its number.
  d.AppendText(L"\r", WithEffects(cf::Bold));
  d.AppendText(L"9 lives", WithEffects(0));
  std::string rtf = WriteRtf(d);
  // The longer string has to go first: once the bare line ends were gone, "\par" CR LF would no
  // longer be found and the marks would stay. Each search starts again at the front, so a match
  // formed by an earlier cut is removed too.
  for (const std::string& cut : {std::string("\\par\r\n"), std::string("\r\n")})
    for (auto p = rtf.find(cut); p != std::string::npos; p = rtf.find(cut)) rtf.erase(p, cut.size());
  const Document joined = ReadRtfDocument(rtf);
  EXPECT_EQ(joined.Text(), L"firstold9 lives");
  EXPECT_TRUE(joined.AllHaveEffect(0, 5, cf::Underline));
  EXPECT_FALSE(joined.AnyHasEffect(5, joined.Length(), cf::Underline | cf::Bold));
}

TEST_F(RtfWriterTest, EndsWholeContentWithTheFinalMarkOrWithoutIt) {
  const Document d = Plain(L"a\nb");
  const std::string whole = WriteRtf(d);
  ASSERT_GE(whole.size(), 7u);
  // find gives the first match, so this one comparison shows both that the output ends in these
  // seven bytes and that they stand nowhere earlier. The size check above keeps the subtraction
  // from wrapping around.
  EXPECT_EQ(whole.find("\\par\r\n}"), whole.size() - 7) << "the first \\par CR LF } is the end";
  RtfWriteOptions noMark;
  noMark.withFinalMark = false;
  const std::string cut = WriteRtf(d, noMark);
  EXPECT_EQ(cut.substr(cut.size() - 9), "a\\par\r\nb}");
  EXPECT_EQ(cut, whole.substr(0, whole.size() - 7) + "}");
  // Read as a fragment, it inserts its paragraphs without one of its own at the end.
  Document target = Plain(L"[]");
  target.Replace(1, 1, ReadRtfFragment(cut));
  EXPECT_EQ(target.Text(), L"[a\rb]");
}

TEST_F(RtfWriterTest, MergesRunsOfEqualFormat) {
  CharFormat markup = DefaultCharFormat();
  markup.face = L"Courier New";
  markup.charset = 0;
  markup.height = 130;
  markup.color = Rgb(188, 60, 188);
  markup.effects = (markup.effects & ~cf::AutoColor) | cf::Protected;
  Document d;
  d.AppendText(L"{0", markup);
  // The same format as the run before, so "{0" and ">" have to come out as \{0> with no control
  // words between them.
  d.AppendText(L">", markup);
  d.AppendText(L"src", DefaultCharFormat());
  const std::string rtf = WriteRtf(d);
  EXPECT_NE(rtf.find("{\\f1\\fnil\\fcharset0 Courier New;}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\colortbl ;\\red188\\green60\\blue188;}\r\n"), std::string::npos);
  // A height of 130 becomes \fs13, ten units to the half point. The colour table starts with an
  // empty entry for the automatic colour, so the first real colour is \cf1 and \cf0 goes back to
  // automatic. The default font keeps \f0 even though the markup font is used first.
  EXPECT_NE(rtf.find("\\pard\\dbch\\af1\\loch\\f1\\fs13\\cf1\\protect\\{0>\\dbch\\af0\\loch\\f0\\fs20\\cf0\\protect0 src\\par"),
            std::string::npos);
}

TEST_F(RtfWriterTest, WritesFontNamesInTheirOwnCodePageOrAsUnicode) {
  CharFormat latin = DefaultCharFormat();
  latin.face = L"Ärial;x";
  latin.charset = 0;
  CharFormat korean = DefaultCharFormat();
  korean.face = L"굴림";
  korean.charset = 0;  // not in CP1252
  Document d;
  d.AppendText(L"a", latin);
  d.AppendText(L"b", korean);
  const std::string rtf = WriteRtf(d);
  // The semicolon ends a font table entry, so one inside a name has to be escaped as \'3b or the
  // name would stop there.
  EXPECT_NE(rtf.find("{\\f1\\fnil\\fcharset0 \\'c4rial\\'3bx;}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f2\\fnil\\fcharset0 \\u-21132?\\u-17988?;}"), std::string::npos);
  const Document back = ReadRtfDocument(rtf);
  EXPECT_EQ(back.FormatAt(0).face, L"Ärial;x");
  EXPECT_EQ(back.FormatAt(1).face, L"굴림");
}

TEST_F(RtfWriterTest, WritesASelectionWithItsOwnTables) {
  CharFormat red = DefaultCharFormat();
  red.face = L"Arial";
  red.color = Rgb(255, 0, 0);
  red.effects &= ~cf::AutoColor;
  CharFormat blue = red;
  blue.face = L"Times New Roman";
  blue.color = Rgb(0, 0, 255);
  Document d;
  d.AppendText(L"red ", red);
  d.AppendText(L"blue", blue);
  d.AppendText(L"\rmore", red);
  const std::string rtf = WriteRtf(d, 4, 8);
  EXPECT_EQ(rtf.find("Arial"), std::string::npos);
  EXPECT_EQ(rtf.find("\\red255"), std::string::npos);
  // Fonts are numbered from what the range uses: without Arial, this one gets the first number
  // after the default font. Its charset comes from the default format, as only the face was
  // changed.
  EXPECT_NE(rtf.find("{\\f1\\fnil\\fcharset134 Times New Roman;}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green0\\blue255;}"), std::string::npos);
  EXPECT_EQ(rtf.find("\\par\r\n"), std::string::npos) << "no mark inside the range";
  EXPECT_EQ(rtf.substr(rtf.size() - 6), " blue}");
  const Document piece = ReadRtfFragment(rtf);
  EXPECT_EQ(piece.Text(), L"blue");
  EXPECT_EQ(piece.FormatAt(0).color, Rgb(0, 0, 255));
  // Select-all (the final mark included) is the whole content.
  EXPECT_EQ(WriteRtf(d, 0, -1), WriteRtf(d));
  // Length() leaves out the final mark, so the range has to go one position further to take it in.
  EXPECT_EQ(WriteRtf(d, 0, d.Length() + 1), WriteRtf(d));
}

TEST_F(RtfWriterTest, WritesParagraphPropertiesWhenTheyChange) {
  ParaFormat centred;
  centred.alignment = Align::Center;
  centred.startIndent = 360;
  // Position, kind and leader: the first stop becomes \tqr\tldot\tx720, the second \tb1440. Leader
  // 0 writes no word.
  centred.tabs = {{720, 2, 1}, {1440, 4, 0}};
  centred.extraWords = "\\keepn";
  Document d;
  d.AppendText(L"a", DefaultCharFormat());
  d.AppendParagraphMark(DefaultCharFormat(), centred);
  d.AppendText(L"b", DefaultCharFormat());
  d.AppendParagraphMark(DefaultCharFormat(), centred);
  d.AppendText(L"c", DefaultCharFormat());
  // The second paragraph has the properties of the first, so nothing is repeated. The third
  // returns to the defaults, for which \pard is enough; it leaves character formatting alone, so
  // font and size are not written again.
  EXPECT_EQ(Body(d),
            "\\pard\\qc\\li360\\tqr\\tldot\\tx720\\tb1440\\keepn\\dbch\\af0\\loch\\f0\\fs20 a\\par\r\n"
            "b\\par\r\n"
            "\\pard c\\par\r\n");
}

TEST_F(RtfWriterTest, WritesTableParagraphsAsRowsExceptTheFinalOne) {
  // No tableRow is given, so the writer makes the row definition itself, one \cellx for each cell
  // end at steps of 1440.
  ParaFormat row;
  row.inTable = true;
  Document d;
  d.AppendText(L"1.\ta", DefaultCharFormat());
  d.AppendCellEnd(DefaultCharFormat());
  d.AppendText(L"b", DefaultCharFormat());
  d.AppendCellEnd(DefaultCharFormat());
  d.AppendParagraphMark(DefaultCharFormat(), row);
  d.AppendText(L"x\ty", DefaultCharFormat());
  d.SetFinalMark(DefaultCharFormat(), row);
  // A TAB in a cell is a tab; only the cell ends count as cells.
  EXPECT_EQ(Body(d),
            "\\trowd\\trgaph108\\cellx1440\\cellx2880\\pard\\intbl\\dbch\\af0\\loch\\f0\\fs20 1.\\tab a\\cell b\\cell \\row\r\n"
            "\\pard x\\tab y\\par\r\n");
}

TEST_F(RtfWriterTest, WritesFieldsAndObjectsMadeInCode) {
  // Neither the field nor the picture has raw RTF to copy, so both groups are built from their
  // members, and the braces in the address are escaped. The Link effect adds no control word to
  // the result.
  Document d;
  Field link;
  link.instruction = L"HYPERLINK \"http://a/{x}\"";
  const FieldId id = d.AddField(link);
  d.AppendText(L"go", WithEffects(cf::Link), id);
  Object picture;
  picture.pictureType = Object::PictureType::Png;
  picture.data = std::string("\x89PN", 3);
  // The goal sizes are these twips as they stand; \picw and \pich are pixels at 15 twips each, so
  // 150 gives 10 and 300 gives 20.
  picture.widthTwips = 150;
  picture.heightTwips = 300;
  d.AppendObject(picture, DefaultCharFormat());
  EXPECT_EQ(Body(d),
            "\\pard{\\field{\\*\\fldinst{HYPERLINK \"http://a/\\{x\\}\"}}{\\fldrslt{\\dbch\\af0\\loch\\f0\\fs20 go}}}"
            "{\\pict\\pngblip\\picw10\\pich20\\picwgoal150\\pichgoal300 89504e}\\par\r\n");
}

TEST_F(RtfWriterTest, GivesTheSameBytesForTheSameModelHoweverItWasBuilt) {
  Document appended;
  appended.AppendText(L"ab", WithEffects(cf::Bold));
  appended.AppendText(L"cd", WithEffects(0));
  Document edited = Plain(L"xabcd");
  CharFormat bold;
  // The mask limits the change to this one effect, so font, size and colour stay as they were.
  bold.mask = cf::Bold;
  bold.effects = cf::Bold;
  edited.FormatRange(1, 3, bold);
  // Putting an empty document in place of the "x" deletes it. That leaves bold "ab" and plain
  // "cd", the runs the other document got by appending.
  edited.Replace(0, 1, Document());
  EXPECT_EQ(WriteRtf(edited), WriteRtf(appended));
}
