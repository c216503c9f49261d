// What the model holds without editing it: headers and footers, notes, bookmarks, style sheet and
// lists, page setup and sections, shapes. Read from files LibreOffice wrote, written back in
// place, with font and colour numbers that name entries of the tables the writer writes.
#include <gtest/gtest.h>

#include <regex>

#include "RtfTestSupport.h"
#include "richtext/Editor.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

using namespace rt;

namespace {

// The entries of the written font table (faces) and colour table (as "r,g,b"; "" for auto).
struct Tables {
  std::vector<std::string> fonts;
  std::vector<std::string> colors;
};

Tables TablesOf(const std::string& rtf) {
  Tables t;
  const std::size_t fonttbl = rtf.find("{\\fonttbl");
  const std::size_t fontEnd = rtf.find("}\r\n", fonttbl);
  const std::regex font(R"(\{\\f(\d+)[^ ]* ([^;]*);\})");
  const std::string fontPart = rtf.substr(fonttbl, fontEnd - fonttbl);
  for (std::sregex_iterator it(fontPart.begin(), fontPart.end(), font), end; it != end; ++it)
    t.fonts.push_back((*it)[2]);
  const std::size_t colortbl = rtf.find("{\\colortbl ;");
  if (colortbl == std::string::npos) return t;
  t.colors.push_back("");
  const std::string colorPart = rtf.substr(colortbl, rtf.find('}', colortbl) - colortbl);
  const std::regex color(R"(\\red(\d+)\\green(\d+)\\blue(\d+);)");
  for (std::sregex_iterator it(colorPart.begin(), colorPart.end(), color), end; it != end; ++it)
    t.colors.push_back((*it)[1].str() + "," + (*it)[2].str() + "," + (*it)[3].str());
  return t;
}

// Every font and colour number of the written RTF names an entry of its tables.
std::string NumbersPastTheTables(const std::string& rtf) {
  const Tables t = TablesOf(rtf);
  const std::string body = rtf.substr(rtf.find("}\r\n", rtf.find("{\\fonttbl")));
  std::string faults;
  const std::regex word(
      R"(\\(f|af|cf|cb|highlight|chcbpat|chcfpat|clcbpat|clcfpat|brdrcf|trcbpat|cbpat|cfpat|ulc)(\d+))");
  for (std::sregex_iterator it(body.begin(), body.end(), word), end; it != end; ++it) {
    const bool isFont = (*it)[1] == "f" || (*it)[1] == "af";
    const std::size_t n = std::stoul((*it)[2]);
    const std::size_t size = isFont ? t.fonts.size() : t.colors.size();
    if (n >= size && !(n == 0 && !isFont)) faults += (*it)[0].str() + " ";
  }
  return faults;
}

// The colour table entry that the first "\word<N>" after `after` names.
std::string ColorNamedBy(const std::string& rtf, const std::string& word, const std::string& after = "") {
  const Tables t = TablesOf(rtf);
  const std::size_t from = after.empty() ? rtf.find("}\r\n") : rtf.find(after);
  const std::regex re("\\\\" + word + "(\\d+)");
  std::smatch m;
  const std::string rest = rtf.substr(from == std::string::npos ? 0 : from);
  if (!std::regex_search(rest, m, re)) return "no \\" + word;
  const std::size_t n = std::stoul(m[1]);
  if (n == 0) return "";  // automatic
  return n < t.colors.size() ? t.colors[n] : "past the table: " + m[0].str();
}

std::string FontNamedBy(const std::string& rtf, const std::string& after) {
  const Tables t = TablesOf(rtf);
  const std::regex re(R"(\\f(\d+))");
  std::smatch m;
  const std::string rest = rtf.substr(rtf.find(after));
  if (!std::regex_search(rest, m, re)) return "no \\f";
  const std::size_t n = std::stoul(m[1]);
  return n < t.fonts.size() ? t.fonts[n] : "past the table: " + m[0].str();
}

Pos KeptPos(const Document& d, std::wstring_view text) {
  const auto p = d.Story().find(text);
  return p == std::wstring::npos ? -1 : static_cast<Pos>(p);
}

const Object* KeptAt(const Document& d, Pos p) {
  const Object* o = d.FindObject(d.ObjectAt(p));
  return o && o->kind == Object::Kind::Kept ? o : nullptr;
}

}  // namespace

TEST(RtfKept, WritesBackEveryKindLibreOfficeWrote) {
  struct Case {
    const char* file;
    std::vector<const char*> kept;  // in the written RTF
  };
  const Case cases[] = {
      {"lo-header-footer.rtf",
       {"{\\header", "HEADERTEXT7 application", "{\\footer", "FOOTERTEXT7 page",
        "{\\field{\\*\\fldinst  PAGE }", "\\paperh16834\\paperw11909", "{\\stylesheet", "{\\info"}},
      {"lo-notes.rtf",
       {"\\chftn {\\*\\footnote \\chftn", "FOOTNOTETEXT7 note.", "{\\*\\footnote\\ftnalt",
        "ENDNOTETEXT7 note.", "{\\*\\atnauthor Rev}\\chatn {\\*\\annotation", "COMMENTTEXT7"}},
      {"lo-bookmark-list.rtf",
       {"{\\*\\bkmkstart bm7}The", "{\\*\\bkmkend bm7}", "{\\*\\listtable", "{\\listoverridetable",
        "\\ls1", "\\ls2", "{\\listtext"}},
      {"lo-shaded-table.rtf", {"\\trowd", "CELL00", "\\clcbpat"}},
      {"lo-picture.rtf", {"{\\shp{\\*\\shpinst", "\\pngblip", "{\\sv Img}"}},
      // A DOCX's text box, which LibreOffice writes without a result: kept whole, text and all.
      {"lo-text-box.rtf",
       {"{\\field{\\*\\fldinst SHAPE }", "{\\shp{\\*\\shpinst", "{\\loch Text in the box}\\par",
        "Before the box.", "After the box."}},
      {"lo-sections.rtf",
       {"LANDBODY7", "\\par\r\n\\pard", "\\sect\\sectd", "\\lndscpsxn", "LANDHEADER7", "LANDFOOTER7",
        "HEADERTEXT7"}},
  };
  for (const Case& c : cases) {
    const std::string source = rtftest::Fixture(c.file);
    const std::string written = WriteRtf(ReadRtfDocument(source));
    for (const char* kept : c.kept) EXPECT_NE(written.find(kept), std::string::npos) << c.file << ": " << kept;
    EXPECT_EQ(NumbersPastTheTables(written), "") << c.file;
    EXPECT_EQ(written.substr(written.size() - 7), "\\par\r\n}") << c.file;
  }
}

TEST(RtfKept, KeepsEachKindWhereItStands) {
  const Document d = ReadRtfDocument(rtftest::Fixture("lo-every-kind.rtf"));
  ASSERT_EQ(d.CheckInvariants(), "");
  // The style sheet, lists, info, page setup and the first section's header and footer stand
  // before the text; none of it is text of the story.
  for (const char* head : {"{\\stylesheet", "{\\*\\listtable", "{\\listoverridetable", "{\\info",
                           "\\paperh15840\\paperw12240", "{\\header", "FOOTERTEXT Page", "{\\*\\ftnsep"})
    EXPECT_NE(d.KeptHead().find(head), std::string::npos) << head;
  EXPECT_EQ(KeptPos(d, L"HEADERTEXT"), -1);
  EXPECT_EQ(KeptPos(d, L"FOOTNOTETEXT"), -1);

  // The footnote and its mark are one object, after the words it belongs to.
  const Object* note = KeptAt(d, KeptPos(d, L" without tools") - 1);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->keptWord, "footnote");
  EXPECT_EQ(note->raw.rfind("\\chftn {\\*\\footnote \\chftn", 0), 0u) << note->raw;
  EXPECT_NE(note->raw.find("FOOTNOTETEXT See also"), std::string::npos);
  EXPECT_GT(note->widthTwips, 0) << "the editor shows the mark";
  EXPECT_TRUE(d.FormatAt(KeptPos(d, L" without tools") - 1).Is(cf::Superscript));

  // Bookmarks stand around their words, invisible.
  const Object* start = KeptAt(d, KeptPos(d, L"fastening device") - 1);
  const Object* end = KeptAt(d, KeptPos(d, L" for panels") - 1);
  ASSERT_TRUE(start && end);
  EXPECT_EQ(start->raw, "{\\*\\bkmkstart fastener}");
  EXPECT_EQ(end->raw, "{\\*\\bkmkend fastener}");
  EXPECT_EQ(start->widthTwips, 0);

  // A list paragraph keeps its list and its label as written for other readers.
  const Pos bullet = KeptPos(d, L"BULLETONE");
  const Object* label = KeptAt(d, bullet - 1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->keptWord, "listtext");
  EXPECT_NE(d.ParaFormatAt(bullet).extraWords.find("\\ls2"), std::string::npos);
  EXPECT_NE(d.ParaFormatAt(bullet).extraWords.find("\\ilvl0"), std::string::npos);
  EXPECT_NE(d.ParaFormatAt(KeptPos(d, L"1. A fastening")).extraWords.find("\\s26"), std::string::npos);
  EXPECT_EQ(d.ParaFormatAt(KeptPos(d, L"1. A fastening")).lineSpacing, 480) << "the style's spacing as read";

  // The picture is a shape: kept whole, shown by its picture at the shape's size.
  const Object* shape = KeptAt(d, KeptPos(d, L" in front view") - 1);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->keptWord, "shp");
  EXPECT_EQ(shape->pictureType, Object::PictureType::Png);
  EXPECT_EQ(shape->data.substr(1, 3), "PNG");
  EXPECT_EQ(shape->widthTwips, 1439);
  EXPECT_EQ(shape->heightTwips, 1079);

  // The landscape section begins after the mark that ends the first one.
  const std::size_t before = d.ParagraphIndexAt(KeptPos(d, L"LANDSCAPEBODY")) - 1;
  const std::string& section = d.Paragraph(before).format->sectionBreak;
  EXPECT_EQ(section.rfind("\\sect\\sectd", 0), 0u) << section;
  for (const char* word : {"\\pgwsxn15840\\pghsxn12240", "LANDHEADER second section", "LANDFOOTER page"})
    EXPECT_NE(section.find(word), std::string::npos) << word;
  for (std::size_t i = 0; i < d.ParagraphCount(); ++i)
    if (i != before) EXPECT_EQ(d.Paragraph(i).format->sectionBreak, "") << i;
}

TEST(RtfKept, NumbersKeptFontsAndColoursIntoTheWrittenTables) {
  // The source's tables: colour 1 black, 2 light blue, 3 green; font 0 Arial, 5 Courier New.
  const std::string tables =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f5\\fmodern Courier New;}}"
      "{\\colortbl;\\red0\\green0\\blue0;\\red173\\green216\\blue230;\\red0\\green160\\blue0;}";
  struct Case {
    const char* what;
    std::string body;
    std::string word;
    std::string after;  // where the word is looked for in the written RTF
    std::string color;
  };
  const Case cases[] = {
      {"a shaded cell", "\\trowd\\clcbpat2\\cellx2000\\pard\\intbl a\\cell\\row\\pard z\\par}", "clcbpat",
       "\\trowd", "173,216,230"},
      {"a cell border", "\\trowd\\clbrdrt\\brdrs\\brdrcf3\\cellx2000\\pard\\intbl a\\cell\\row z\\par}",
       "brdrcf", "\\trowd", "0,160,0"},
      {"a footnote's text", "a{\\*\\footnote \\pard{\\cf2 note}}b\\par}", "cf", "\\footnote", "173,216,230"},
      {"a header", "{\\header \\pard{\\cf3 head}\\par}\\pard body\\par}", "cf", "{\\header", "0,160,0"},
      {"a section's footer",
       "a\\sect\\sectd\\lndscpsxn{\\footer \\pard{\\cf2 foot}\\par}\\pard b\\par}", "cf", "{\\footer",
       "173,216,230"},
      {"a colour past the source's table", "\\trowd\\clcbpat9\\cellx2000\\pard\\intbl a\\cell\\row z\\par}",
       "clcbpat", "\\trowd", ""},
  };
  for (const Case& c : cases) {
    const std::string written = WriteRtf(ReadRtfDocument(tables + c.body));
    EXPECT_EQ(ColorNamedBy(written, c.word, c.after), c.color) << c.what << "\n" << written;
    EXPECT_EQ(NumbersPastTheTables(written), "") << c.what;
  }
  const std::string header =
      WriteRtf(ReadRtfDocument(tables + "{\\header \\pard{\\f5 head}\\par}\\pard\\f0 body\\par}"));
  EXPECT_EQ(FontNamedBy(header, "{\\header"), "Courier New");
  // A kept group moves to another document with its own fonts and colours.
  const Document from = ReadRtfDocument(tables + "a{\\*\\footnote \\pard{\\f5\\cf2 note}}b\\par}");
  Document to = ReadRtfDocument(
      "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x\\par}");
  to.Replace(1, 1, from.Copy(0, 3));
  const std::string moved = WriteRtf(to);
  EXPECT_EQ(ColorNamedBy(moved, "cf", "\\footnote"), "173,216,230") << moved;
  EXPECT_EQ(FontNamedBy(moved, "\\footnote"), "Courier New") << moved;
}

TEST(RtfKept, EditsKeepOneSectionBreakAndTheHeadStaysWithTheWholeContent) {
  const Document d = ReadRtfDocument(rtftest::Fixture("lo-sections.rtf"));
  const std::size_t sections = [&] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < d.ParagraphCount(); ++i) n += !d.Paragraph(i).format->sectionBreak.empty();
    return n;
  }();
  ASSERT_EQ(sections, 1u);
  Editor editor;
  ASSERT_TRUE(editor.SetContent(d));
  EXPECT_EQ(editor.Doc().KeptHead(), d.KeptHead());
  // Enter inside the paragraph that ends the section: the break stays with the second half.
  std::size_t last = 0;
  for (std::size_t i = 0; i < d.ParagraphCount(); ++i)
    if (!d.Paragraph(i).format->sectionBreak.empty()) last = i;
  const ParagraphInfo p = d.Paragraph(last);
  Document copy = d;
  copy.ReplaceText(p.start, p.start, L"new\r", DefaultCharFormat());
  EXPECT_EQ(copy.Paragraph(last).format->sectionBreak, "");
  EXPECT_EQ(copy.Paragraph(last + 1).format->sectionBreak, p.format->sectionBreak);

  // A range is written without the head; the whole content with it.
  const std::string whole = WriteRtf(d);
  const std::string part = WriteRtf(d, 0, 10);
  EXPECT_NE(whole.find("{\\stylesheet"), std::string::npos);
  EXPECT_EQ(part.find("{\\stylesheet"), std::string::npos);
  EXPECT_EQ(d.Copy(0, 10).KeptHead(), "");
  EXPECT_EQ(d.Copy(0, d.StoryLength()).KeptHead(), d.KeptHead());
}

TEST(RtfKept, LeavesACutShortGroupOutAndKeepsTextBoxesAsText) {
  RtfReadResult r;
  const Document cut = ReadRtfDocument("{\\rtf1 a{\\*\\footnote b", {}, &r);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(cut.Text(), L"a");
  // A text box's shape gives its result text to the story, as before; its frame is dropped, and
  // the user is told so.
  RtfReadResult boxRead;
  const Document box = ReadRtfDocument(
      "{\\rtf1 x{\\shp{\\*\\shpinst{\\shptxt inner}}{\\shprslt fallback}}y\\par}", {}, &boxRead);
  EXPECT_EQ(box.Text(), L"xfallbacky");
  struct Case {
    const char* rtf;
    std::uint32_t dropped;
  };
  const Case cases[] = {
      {"{\\rtf1 x{\\shp{\\*\\shpinst{\\shptxt inner}}{\\shprslt fallback}}y\\par}", dropped::TextBoxFrames},
      {"{\\rtf1\\intbl a\\nestcell{\\*\\nesttableprops\\nestrow}\\cell\\row}", dropped::NestedTables},
      {"{\\rtf1 a{\\*\\footnote b}{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 00}}}}}\\par}", 0},
      {"{\\rtf1 x{\\shp{\\*\\shpinst{\\shptxt inner\\par}}}y\\par}", 0},
  };
  for (const Case& c : cases) {
    RtfReadResult read;
    ReadRtfDocument(c.rtf, {}, &read);
    EXPECT_EQ(read.dropped, c.dropped) << c.rtf;
  }
  EXPECT_EQ(DroppedContentNotice(0, L"a.rtf"), L"");
  EXPECT_EQ(DroppedContentNotice(boxRead.dropped, L"a.rtf"),
            L"文件a.rtf中的以下内容无法保留，保存后将不再存在：文本框的边框和位置（其中的文字保留）。");
  // A section that nothing follows ends the last paragraph only.
  const Document trailing = ReadRtfDocument("{\\rtf1 a\\sect\\sectd\\lndscpsxn}");
  EXPECT_EQ(trailing.Text(), L"a");
  EXPECT_EQ(trailing.ParaFormatAt(0).sectionBreak, "");
  EXPECT_EQ(WriteRtf(trailing).substr(WriteRtf(trailing).size() - 7), "\\par\r\n}");
}

// A field whose result shows nothing has no text to stand on: it is kept whole where it stands,
// written back as read, and read back to the same model. A field that shows text stays a field.
TEST(RtfKept, KeepsAFieldThatShowsNothingWhereItStands) {
  struct Case {
    const char* rtf;
    std::wstring text;
    const char* written;  // "" where the field is a field of the story
  };
  const Case cases[] = {
      {"{\\rtf1 a{\\field{\\*\\fldinst PAGE }{\\fldrslt}}b\\par}", L"a\uFFFCb",
       "a{\\field{\\*\\fldinst PAGE }{\\fldrslt}}b"},
      {"{\\rtf1 a{\\field{\\*\\fldinst SHAPE }{\\fldrslt}}b\\par}", L"a\uFFFCb",
       "{\\field{\\*\\fldinst SHAPE }{\\fldrslt}}"},
      {"{\\rtf1 a{\\field{\\*\\fldinst NUMPAGES }}b\\par}", L"a\uFFFCb", "{\\field{\\*\\fldinst NUMPAGES }}"},
      {"{\\rtf1 a{\\field{\\*\\fldinst PAGE\r\n}{\\fldrslt {\\b }}}b\\par}", L"a\uFFFCb",
       "{\\field{\\*\\fldinst PAGE}{\\fldrslt {\\b }}}"},
      {"{\\rtf1 a{\\field\\flddirty{\\*\\fldinst PAGE }{\\fldrslt}}{\\field{\\*\\fldinst SHAPE }{\\fldrslt}}b\\par}",
       L"a\uFFFC\uFFFCb", "{\\field\\flddirty{\\*\\fldinst PAGE }{\\fldrslt}}{\\field{\\*\\fldinst SHAPE }"},
      {"{\\rtf1 a{\\field{\\*\\fldinst PAGE }{\\fldrslt 7}}b\\par}", L"a7b", ""},
      {"{\\rtf1 a{\\field{\\*\\fldinst PAGE }{\\fldrslt}}\\par}", L"a\uFFFC", "a{\\field{\\*\\fldinst PAGE }{\\fldrslt}}"},
  };
  for (const Case& c : cases) {
    const Document d = ReadRtfDocument(c.rtf);
    ASSERT_EQ(d.CheckInvariants(), "") << c.rtf;
    EXPECT_EQ(d.Text(), c.text) << c.rtf;
    const std::string written = WriteRtf(d);
    const Document again = ReadRtfDocument(written);
    EXPECT_EQ(rtftest::Describe(again), rtftest::Describe(d)) << c.rtf;
    EXPECT_EQ(WriteRtf(again), written) << c.rtf;
    if (*c.written == '\0') {
      EXPECT_EQ(KeptAt(d, 1), nullptr) << c.rtf;
      EXPECT_NE(d.FindField(d.Run(d.RunIndexAt(1)).field), nullptr) << c.rtf;
      continue;
    }
    const Object* field = KeptAt(d, 1);
    ASSERT_NE(field, nullptr) << c.rtf;
    EXPECT_EQ(field->keptWord, "field");
    EXPECT_EQ(field->widthTwips, 0) << "it shows nothing";
    EXPECT_NE(written.find(c.written), std::string::npos) << c.rtf << "\n" << written;
  }

  // Its font numbers name the fonts of the table the writer writes.
  const std::string fonts = WriteRtf(ReadRtfDocument(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f7 Courier New;}}\\f0 a{\\field{\\*\\fldinst {\\f7 PAGE}}{\\fldrslt}}b\\par}"));
  EXPECT_EQ(FontNamedBy(fonts, "{\\*\\fldinst {"), "Courier New") << fonts;
  EXPECT_EQ(NumbersPastTheTables(fonts), "");
}

// Widow control, on or off for a paragraph and for the document, is written back as read.
TEST(RtfKept, KeepsWidowControl) {
  struct Case {
    const char* rtf;
    std::string first;   // the first paragraph's kept words
    std::string second;  // the second's
  };
  const Case cases[] = {
      {"{\\rtf1\\pard\\nowidctlpar a\\par b\\par}", "\\nowidctlpar", "\\nowidctlpar"},
      {"{\\rtf1\\pard\\nowidctlpar a\\par\\pard b\\par}", "\\nowidctlpar", ""},
      {"{\\rtf1\\pard\\widctlpar a\\par\\pard\\nowidctlpar\\qc b\\par}", "\\widctlpar", "\\nowidctlpar"},
      {"{\\rtf1\\pard\\nowidctlpar\\widctlpar a\\par\\widctlpar\\nowidctlpar b\\par}", "\\widctlpar", "\\nowidctlpar"},
      {"{\\rtf1\\pard\\s2\\nowidctlpar\\keepn a\\par\\pard b\\par}", "\\s2\\nowidctlpar\\keepn", ""},
  };
  for (const Case& c : cases) {
    const Document d = ReadRtfDocument(c.rtf);
    ASSERT_EQ(d.ParagraphCount(), 2u) << c.rtf;
    EXPECT_EQ(d.Paragraph(0).format->extraWords, c.first) << c.rtf;
    EXPECT_EQ(d.Paragraph(1).format->extraWords, c.second) << c.rtf;
    const std::string written = WriteRtf(d);
    const Document again = ReadRtfDocument(written);
    EXPECT_EQ(rtftest::Describe(again), rtftest::Describe(d)) << c.rtf << "\n" << written;
  }
  const Document doc = ReadRtfDocument("{\\rtf1\\ansi\\widowctrl\\ftnbj a\\par}");
  EXPECT_NE(doc.KeptHead().find("\\widowctrl"), std::string::npos) << doc.KeptHead();
  EXPECT_NE(WriteRtf(doc).find("\\widowctrl"), std::string::npos);
}
