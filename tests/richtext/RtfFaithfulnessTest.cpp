// RTF as other office programs write it: what is read is right, and what is written says the
// same thing. Each round trip also checks the bytes written, since read(write(x)) == x passes
// a loss that reader and writer share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtfTestSupport.h"
#include "platform/Utf.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfSyntax.h"
#include "richtext/RtfWriter.h"

using namespace rt;

namespace {

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto p = text.find(what); p != std::string_view::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

// The written body with its "\par" and "\row" line ends taken out: no CR or LF may be left.
std::string WithoutMarkLineEnds(const std::string& written) {
  std::string text = written.substr(written.find("\\viewkind4"));
  for (const char* mark : {"\\par\r\n", "\\row\r\n"})
    for (auto p = text.find(mark); p != std::string::npos; p = text.find(mark, p))
      text.erase(p + std::char_traits<char>::length(mark) - 2, 2);
  return text;
}

}  // namespace

TEST(RtfFaithfulness, ReadsRealWorldShapesAndWritesWhatItRead) {
  struct Case {
    const char* what;
    std::string rtf;
    std::wstring text;
    std::vector<std::pair<std::string, std::size_t>> written;  // token, times in the output
  };
  const Case cases[] = {
      {"a field whose result spans paragraphs is one field",
       "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt one\\par two}}\\par}",
       L"one\rtwo", {{"{\\field", 1}, {"\\fldrslt", 1}}},
      {"a tab in a cell is a tab, and two \\cellx make two cells",
       "{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl 1.\\tab A\\cell B\\cell\\row}",
       L"1.\tA\tB\t\r", {{"\\cellx", 2}, {"\\cell ", 2}, {"\\tab ", 1}, {"\\row", 1}}},
      {"\\* before a character style in the middle of a group is ignored",
       "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://a/\"}{\\fldrslt \\*\\cs13\\ul link text}} "
       "after\\par}",
       L"link text after", {{"{\\field", 1}}},
      {"\\* at the start of a group still leaves an unknown destination out",
       "{\\rtf1 a{\\*\\unknowndest gone}b\\par}", L"ab", {}},
      {"\\ansi without \\ansicpg is code page 1252",
       "{\\rtf1\\ansi \\'93hi\\'94 caf\\'e9\\par}", L"\u201Chi\u201D caf\u00E9", {}},
      {"\\ansicpg still decides", "{\\rtf1\\ansi\\ansicpg1251 \\'c4\\par}", L"\u0414", {}},
      {"a font charset still decides",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'c4\\'e3\\par}", L"\u4F60", {}},
      {"\\mac is Mac Roman", "{\\rtf1\\mac caf\\'8e\\par}", L"caf\u00E9", {}},
      {"\\ansicpg10000", "{\\rtf1\\ansi\\ansicpg10000 \\'a5\\par}", L"\u2022", {}},
      {"\\ansicpg10001", "{\\rtf1\\ansi\\ansicpg10001 \\'82\\'a0\\par}", L"\u3042", {}},
      {"Mac charset 77",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset77 Times;}}\\f0 caf\\'8e\\par}", L"caf\u00E9", {}},
      {"Mac charset 78",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset78 Osaka;}}\\f0 \\'82\\'a0\\par}", L"\u3042", {}},
      {"CR LF inside a field instruction",
       "{\\rtf1{\\field{\\*\\fldinst\r\nHYPERLINK\r\n \"http://a/\"}{\\fldrslt x}}\\par}", L"x",
       {{"{\\field", 1}, {"\\fldinst HYPERLINK \"http://a/\"", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RtfReadResult result;
    const Document first = ReadRtfDocument(c.rtf, {}, &result);
    EXPECT_TRUE(result.ok && result.complete);
    EXPECT_EQ(rtftest::Escaped(first.Text()), rtftest::Escaped(c.text));
    const std::string written = WriteRtf(first);
    for (const auto& [token, times] : c.written) EXPECT_EQ(Count(written, token), times) << token;
    EXPECT_EQ(WithoutMarkLineEnds(written).find_first_of("\r\n"), std::string::npos) << written;
    // Read back through the path for RTF held as text.
    Document second;
    ASSERT_TRUE(RtfReader().Read(std::wstring_view(platform::Utf8ToWide(written)), second).ok);
    EXPECT_EQ(rtftest::Describe(second), rtftest::Describe(first));
  }
}

TEST(RtfFaithfulness, KeepsAFieldOverParagraphsOfTheirOwnFormats) {
  // A table of contents: one field, each entry a paragraph with its own indent. The last one
  // ends after the field, where the properties from before the field hold again.
  const Document d = ReadRtfDocument(
      "{\\rtf1\\pard\\li50{\\field{\\*\\fldinst TOC \\\\o}{\\fldrslt\\pard\\li100 one\\par\\pard\\li200 two"
      "\\par\\pard\\li300 three}} tail\\par\\pard after\\par}");
  ASSERT_EQ(d.Text(), L"one\rtwo\rthree tail\rafter");
  EXPECT_EQ(d.FieldsIn(0, d.Length()).size(), 1u);
  const std::int32_t indents[] = {100, 200, 50, 0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(d.Paragraph(i).format->startIndent, indents[i]) << i;
  const std::string written = WriteRtf(d);
  EXPECT_EQ(Count(written, "{\\field"), 1u) << written;
  const Document back = ReadRtfDocument(written);
  EXPECT_EQ(rtftest::Describe(back), rtftest::Describe(d));
  EXPECT_EQ(WriteRtf(back), written);
}

TEST(RtfFaithfulness, KeepsCellEndsApartFromTabsThroughEditsAndFragments) {
  const Document d = ReadRtfDocument(
      "{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl 1.\\tab A\\cell B\\cell\\row after\\par}");
  ASSERT_EQ(d.Text(), L"1.\tA\tB\t\rafter");
  EXPECT_FALSE(d.IsCellEnd(2));
  EXPECT_TRUE(d.IsCellEnd(4));
  EXPECT_EQ(d.CountCellEnds(0, d.Length()), 2);
  // A copy of the row carries its cell ends; the written row still has two cells.
  Document copy;
  copy.Replace(0, 0, d.Copy(0, 8));
  EXPECT_EQ(copy.CountCellEnds(0, copy.Length()), 2);
  EXPECT_EQ(Count(WriteRtf(copy), "\\cell "), 2u);
  // A row without a definition gets one cell per cell end, not per TAB.
  const Document bare = ReadRtfDocument("{\\rtf1\\intbl a\\tab b\\cell\\row}");
  EXPECT_EQ(bare.Paragraph(0).format->tableRow, "\\trowd\\trgaph108\\cellx1440");
}

TEST(RtfFaithfulness, TakesBinaryDataByItsCountOnBothPaths) {
  // Characters after \binN are N bytes of data, however the RTF is held.
  const std::wstring wide = L"{\\rtf1 x\\bin3 \u00E9\u00E9\u00E9y{\\pict\\pngblip\\bin4 \u0089PNG}z\\par}";
  Document fromText;
  ASSERT_TRUE(RtfReader().Read(std::wstring_view(wide), fromText).ok);
  EXPECT_EQ(fromText.Text(), L"xy\uFFFCz");
  EXPECT_EQ(fromText.FindObject(fromText.ObjectAt(2))->data, "\x89PNG");
  const std::string bytes = "{\\rtf1 x\\bin3 \xE9\xE9\xE9y{\\pict\\pngblip\\bin4 \x89PNG}z\\par}";
  const Document fromBytes = ReadRtfDocument(bytes);
  EXPECT_EQ(rtftest::Describe(fromBytes), rtftest::Describe(fromText));
  // "\\bin" is text, not a count.
  Document escaped;
  RtfReader().Read(std::wstring_view(L"{\\rtf1 a\\\\bin2 \u00E9b\\par}"), escaped);
  EXPECT_EQ(escaped.Text(), L"a\\bin2 \u00E9b");
}

TEST(RtfFaithfulness, ReadsDeepNestingThatMailProgramsWrite) {
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 5000; ++i) rtf += "{\\b ";
  rtf += "deep";
  rtf.append(5000, '}');
  rtf += " after\\par}";
  RtfReadResult result;
  const Document d = ReadRtfDocument(rtf, {}, &result);
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(d.Text(), L"deep after");
  EXPECT_TRUE(d.FormatAt(0).Is(cf::Bold));
  EXPECT_FALSE(d.FormatAt(5).Is(cf::Bold));
}

TEST(RtfFaithfulness, EveryLoadingShorthandReportsACutShortFile) {
  const std::string cut = "{\\rtf1 {\\b half";
  RtfReadResult r;
  EXPECT_EQ(ReadRtfDocument(cut, {}, &r).Text(), L"half");
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.complete);
  r = {};
  ReadRtfFragment(cut, {}, &r);
  EXPECT_FALSE(r.complete);
  r = {};
  ReadRtfOrText(L"{\\rtf1 {\\b half", RtfReader::Mode::Document, {}, &r);
  EXPECT_FALSE(r.complete);
  r = {};
  ReadRtfOrText(L"plain", RtfReader::Mode::Document, {}, &r);
  EXPECT_TRUE(r.ok && r.complete);
  r = {};
  ReadRtfDocument("plain", {}, &r);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "not RTF: the text does not begin with \"{\\rtf\"");
}

TEST(RtfSyntax, TakesLineEndsOutOfRtfWithoutChangingWhatItSays) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"{\\*\\fldinst{HYPERLINK \"a\"}}", "{\\*\\fldinst{HYPERLINK \"a\"}}"},
      {"{\\*\\fldinst\r\nHYPERLINK}", "{\\*\\fldinst HYPERLINK}"},  // the line end closed the word
      {"{\\*\\fldinst \r\nX}", "{\\*\\fldinst X}"},
      {"{\\f12\r\n\r\nX}", "{\\f12 X}"},
      {"a\r\nb\\\\\r\nc", "ab\\\\c"},
      {"a\\\r\nb", "a\\par b"},  // "\<CR>" is a paragraph mark
      {"{\\bin2 \r\n}\r\n", "{\\bin2 \r\n}"},  // binary data stays
  };
  for (const Case& c : cases) EXPECT_EQ(rtf::WithoutLineEnds(c.in), c.out) << c.in;
}
