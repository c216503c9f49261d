// Untrusted RTF: every file of the fuzzing seed corpus, and inputs made to hurt.
#include <gtest/gtest.h>

#include "RtfTestSupport.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

using namespace rt;

namespace {

// What the fuzzer checks: a sound model, and writer output that reads back to itself.
void ExpectSoundAndStable(std::string_view input, RtfReader::Mode mode, const std::string& what) {
  Document doc;
  RtfReader().Read(input, doc, mode);
  ASSERT_EQ(doc.CheckInvariants(), "") << what;
  const std::string written = WriteRtf(doc);
  const Document again = ReadRtfDocument(written);
  ASSERT_EQ(again.CheckInvariants(), "") << what;
  EXPECT_EQ(WriteRtf(again), written) << what;
}

struct Outcome {
  std::wstring text;
  bool complete = true;
};

Outcome ReadOutcome(std::string_view input) {
  Document doc;
  const RtfReadResult r = RtfReader().Read(input, doc);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(doc.CheckInvariants(), "");
  return Outcome{std::wstring(doc.Text()), r.complete};
}

}  // namespace

TEST(RtfRobustness, ReadsEveryFileOfTheSeedCorpus) {
  const auto files = rtftest::FixtureFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    const std::string bytes = rtftest::Fixture(path.filename().string());
    ExpectSoundAndStable(bytes, RtfReader::Mode::Document, path.filename().string());
    ExpectSoundAndStable(bytes, RtfReader::Mode::Fragment, path.filename().string() + " (fragment)");
  }
}

TEST(RtfRobustness, GivesABestEffortDocumentForMalformedFiles) {
  struct Case {
    const char* file;
    std::wstring text;
    bool complete;
  };
  const Case cases[] = {
      {"bad-unbalanced.rtf", L"open bold deeper", false},
      {"bad-extra-close.rtf", L"text", true},  // what follows the last brace is not read
      {"bad-truncated-hex.rtf", L"half ", false},
      {"bad-truncated-picture.rtf", L"before \uFFFC", false},
      {"bad-huge-bin.rtf", L"x\uFFFC", false},
      {"bad-deep.rtf", L"deep after", true},  // 5000 levels, as mail programs write them
      {"bad-unknown-words.rtf", L"text keptzz\uFFFDAok", true},
      {"bad-surrogates.rtf", L"a\uFFFDb\uFFFDc\uFFFD\U0001F600", true},
      {"bad-object.rtf", L"\uFFFC", true},
  };
  for (const Case& c : cases) {
    const Outcome o = ReadOutcome(rtftest::Fixture(c.file));
    EXPECT_EQ(o.text, c.text) << c.file;
    EXPECT_EQ(o.complete, c.complete) << c.file;
  }
}

TEST(RtfRobustness, KeepsWhatACutShortPictureOrObjectHeld) {
  Document pict = ReadRtfDocument(rtftest::Fixture("bad-truncated-picture.rtf"));
  const Object& p = *pict.FindObject(pict.ObjectAt(7));
  EXPECT_EQ(p.data, std::string("\x89PNG\r\n\x1a\n\0", 9));
  EXPECT_EQ(p.raw, "{\\pict\\pngblip\\picw6\\pich6\\picwgoal100\\pichgoal100 89504e470d0a1a0a00}")
      << "a complete group of what was read";
  // The \bin count runs past the end: the data is what there is, nothing more.
  const std::string bin = rtftest::Fixture("bad-huge-bin.rtf");
  const Document big = ReadRtfDocument(bin);
  EXPECT_EQ(big.FindObject(big.ObjectAt(1))->data, "abc}} y}");
  // An object cut short keeps only its picture.
  const Document obj = ReadRtfDocument(
      "{\\rtf1 {\\object\\objemb{\\*\\objclass Equation.3}{\\result{\\pict\\pngblip 0102}}{\\*\\objdata 0105");
  ASSERT_EQ(obj.ObjectCount(), 1u);
  const Object& o = *obj.FindObject(obj.ObjectAt(0));
  EXPECT_EQ(o.kind, Object::Kind::Picture);
  EXPECT_EQ(o.data, "\x01\x02");
}

TEST(RtfRobustness, BoundsDepthAndWorkOnHostileInput) {
  std::string open = "{\\rtf1 a";
  open.append(200000, '{');
  EXPECT_EQ(ReadOutcome(open).text, L"a");

  std::string nested = "{\\rtf1 ";
  for (int i = 0; i < 150; ++i) nested += "{\\b ";
  nested += "kept";
  nested.append(150, '}');
  nested += "}";
  const Document d = ReadRtfDocument(nested);
  EXPECT_EQ(d.Text(), L"kept") << "groups within the depth limit are read";
  EXPECT_TRUE(d.FormatAt(0).Is(cf::Bold));

  std::string words = "{\\rtf1 ";
  for (int i = 0; i < 20000; ++i) words += "\\u20013\\uc9999999 \\bin-5 \\'";
  words += "}";
  ExpectSoundAndStable(words, RtfReader::Mode::Document, "many words");

  std::string skipped = "{\\rtf1 {\\*\\datastore ";
  skipped.append(1 << 20, 'f');
  skipped += "{\\bin3 }}}}}x}";
  EXPECT_EQ(ReadOutcome(skipped).text, L"x") << "\\bin data never closes a skipped group";
}

TEST(RtfRobustness, NeverLetsAGroupThatIsNotItsOwnGoOut) {
  // A destination word in the document's own group, or a table inside an object, changes nothing
  // outside its place.
  EXPECT_EQ(ReadOutcome("{\\rtf1 a\\pict 00 b\\fonttbl x}").text, L"a00 bx");
  const Document d = ReadRtfDocument(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a{\\object{\\fonttbl{\\f0 Courier;}}}b}");
  EXPECT_EQ(d.FormatAt(2).face, L"Arial");
}

// Inputs the fuzzer once found: each read was sound, but its RTF did not read back the same.
TEST(RtfRobustness, ReadsBackWhatItWroteForOnceUnstableInputs) {
  struct Case {
    const char* rtf;
    std::wstring text;
  };
  const Case cases[] = {
      // text after "\*" ends it, so the picture that follows is not "\*"-marked
      {"{\\rtf1 a{\\*hs\\pict\\pngblip 00}b}", L"ahs00b"},
      // a destination word in the middle of a group is no destination
      {"{\\rtf1 a{\\b x\\pict 00}b}", L"ax00b"},
      {"{\\rtf1 {\\object\\objemb\\objclass Eq {\\result{\\pict\\pngblip 01}}}}", L"\uFFFC"},
      // a half surrogate does not outlive its group
      {"{\\rtf1 a{\\object{\\result \\u-10179?}}b}", L"a\uFFFCb"},
      {"{\\rtf1 a{\\u-10179?}b}", L"a\uFFFDb"},
      // a font table inside an object does not redefine the document's fonts
      {"{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 a{\\object{\\fonttbl{\\f0 B;}}}b}", L"a\uFFFCb"},
      // header words count in the document's own group only
      {"{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}}a{\\field{\\*\\fldinst\\deff0 X}{\\fldrslt r}}b}",
       L"arb"},
      // a row definition inside an instruction does not define the row
      {"{\\rtf1\\trowd\\cellx99\\intbl a\\cell{\\field{\\*\\fldinst\\trowd X}{\\fldrslt r}}\\row}",
       L"a\tr\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadOutcome(c.rtf).text, c.text) << c.rtf;
    ExpectSoundAndStable(c.rtf, RtfReader::Mode::Document, c.rtf);
  }
  const Document row = ReadRtfDocument(cases[7].rtf);
  EXPECT_EQ(row.Paragraph(0).format->tableRow, "\\trowd\\cellx99");
  EXPECT_EQ(ReadRtfDocument(cases[6].rtf).FormatAt(2).face, L"B");
}

// Rows stand outside fields: a field result that goes on past a row end reads as one field up
// to the row end and one of the same instruction after it, as it is written and read back.
TEST(RtfRobustness, AFieldResultPastARowEndReadsAsItIsWritten) {
  struct Case {
    const char* rtf;
    std::size_t fields;
  };
  const Case cases[] = {
      {"{\\rtf1 {\\field{\\fldrslt{l\\row}1", 2},
      {"{\\rtf1 {\\field{\\*\\fldinst X}{\\fldrslt a\\row b\\row c}}}", 3},
      {"{\\rtf1\\trowd\\cellx99\\intbl{\\field\\fldlock{\\*\\fldinst HYPERLINK \"u\"}"
       "{\\fldrslt a\\cell b\\row c}}\\par}",
       2},
      {"{\\rtf1 {\\field{\\*\\fldinst X}{\\fldrslt a\\row}}b}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    Document first;
    RtfReader().Read(c.rtf, first);
    ASSERT_EQ(first.CheckInvariants(), "");
    const std::vector<FieldId> parts = first.FieldsIn(0, first.Length());
    EXPECT_EQ(parts.size(), c.fields);
    for (const FieldId id : parts) {
      EXPECT_EQ(first.FindField(id)->instruction, first.FindField(parts[0])->instruction);
      EXPECT_EQ(first.FindField(id)->modifiers, first.FindField(parts[0])->modifiers);
    }
    const std::string written = WriteRtf(first);
    const Document second = ReadRtfDocument(written);
    EXPECT_EQ(rtftest::Describe(second), rtftest::Describe(first));
    EXPECT_EQ(second.FieldsIn(0, second.Length()).size(), c.fields);
    EXPECT_EQ(WriteRtf(second), written);
  }
}

// A field whose result runs over a paragraph end into a table row: the row cannot stand inside
// the field, so the mark before it ends the field, as the second reading writes it too.
TEST(RtfRobustness, AFieldResultOverAParagraphEndIntoARowIsWrittenOnceAsAlways) {
  const char* const cases[] = {
      "{\\rtf1 {\\field{\\fldrslt d\\par{l\\row",
      "{\\rtf1 {\\field{\\*\\fldinst X}{\\fldrslt d\\par l}}\\row}",
      "{\\rtf1 {\\field{\\*\\fldinst X}{\\fldrslt d\\par\\intbl l\\cell\\row e}}}",
      "{\\rtf1 {\\field{\\*\\fldinst X}{\\fldrslt a\\par b\\par c\\row}}}",
  };
  for (const char* rtf : cases) {
    SCOPED_TRACE(rtf);
    Document first;
    RtfReader().Read(rtf, first);
    ASSERT_EQ(first.CheckInvariants(), "");
    const std::string written = WriteRtf(first);
    EXPECT_NE(written.find("}}}\\par"), std::string::npos) << written;
    const Document second = ReadRtfDocument(written);
    EXPECT_EQ(rtftest::Describe(second), rtftest::Describe(first));
    EXPECT_EQ(WriteRtf(second), written);
  }
  // Where no row follows, the mark stays inside the field, which goes on as one.
  const Document plain = ReadRtfDocument("{\\rtf1 {\\field{\\*\\fldinst X}{\\fldrslt d\\par l}}}");
  EXPECT_EQ(plain.FieldsIn(0, plain.Length()).size(), 1u);
  EXPECT_NE(WriteRtf(plain).find("d\\par\r\nl}}}"), std::string::npos) << WriteRtf(plain);
}

TEST(RtfRobustness, GivesAnObjectTheFormatWhereItBegins) {
  const Document d = ReadRtfDocument(
      "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f0 x{\\object\\objemb{\\result\\f1\\b{\\pict\\pngblip 01}}}z}");
  ASSERT_EQ(d.Text(), L"x\uFFFCz");
  EXPECT_EQ(d.FormatAt(1).face, L"A") << "not the format inside its result";
  EXPECT_FALSE(d.FormatAt(1).Is(cf::Bold));
}
