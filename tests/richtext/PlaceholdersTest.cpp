/*
 * Tests the round trip that replaces pictures, objects and fields in an RTF sentence with markers
 * such as {Picture#1} and later puts the original RTF back. The source sentence settles the
 * numbers: restoring looks each marker up there, so a translation may reorder them, and a target
 * can be masked with the same numbers again. Most tests share one source built from the constants
 * below. Further tests cover plain text, a source that is no RTF, link runs and the listing of
 * lost markers.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "RtfTestSupport.h"
#include "platform/RecordingUi.h"
#include "richtext/Fragment.h"
#include "richtext/PlainText.h"
#include "richtext/Placeholders.h"

using namespace rt;

namespace {

// The tests search the restored RTF for these groups literally, so they must come back byte for
// byte. The two pictures differ in size and data, which lets a swapped pair be noticed.
const std::wstring kPicture1 =
    L"{\\pict\\pngblip\\picw10\\pich10\\picwgoal150\\pichgoal150 89504e470d0a1a0a0001}";
const std::wstring kPicture2 = L"{\\pict\\pngblip\\picw20\\pich20 89504e470d0a1a0a0002}";
const std::wstring kField =
    L"{\\field{\\*\\fldinst{HYPERLINK \"http://a.example/\"}}{\\fldrslt{\\ul\\cf1 the site}}}";
// The object contains a picture as its result. The pair counts as one object, so the inner picture
// gets no number of its own.
const std::wstring kEquation =
    L"{\\object\\objemb{\\*\\objclass Equation.3}\\objw300\\objh200{\\*\\objdata 01050000}"
    L"{\\result{\\pict\\wmetafile8\\picw30\\pich20 0100090000}}}";

// A source sentence as a word processor writes it.
std::wstring Sentence(const std::wstring& body) {
  // The body is put in unescaped, so it has to be valid RTF itself. The closing \par makes the
  // sentence a finished paragraph.
  return L"{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
         L"{\\colortbl ;\\red0\\green0\\blue255;}\\viewkind4\\uc1\\pard\\f0\\fs20 " +
         body + L"\\par}";
}

// Built from the constants above when the program starts. Within one source file such constants
// are initialised in the order they are defined, so this one has to stay below them.
const std::wstring kSource =
    Sentence(L"See " + kPicture1 + L" and " + kPicture2 + L", " + kField + L" and " + kEquation + L".");

// A translation as the memory or an engine hands it back: plain text put into RTF.
std::wstring Translation(const std::wstring& text) {
  return DocumentToString(PlainTextToDocument(text), true);
}

}  // namespace

TEST(Placeholders, MaskingNumbersObjectsAndFieldsWithinTheSentence) {
  std::wstring masked;
  // Pictures and objects share one count while fields have their own: the pictures take 1 and 2,
  // so the equation is Object#3 and the link is Field#1.
  EXPECT_EQ(MaskRtfPictures(kSource, masked),
            L"See {Picture#1} and {Picture#2}, {Field#1} and {Object#3}.");
  EXPECT_EQ(ReadFragment(masked, DefaultCharFormat()).ObjectCount(), 0u);
  EXPECT_NE(masked.find(L"\\{Picture#1\\}"), std::wstring::npos);
  // The next sentence counts from 1 again.
  EXPECT_EQ(MaskRtfPictures(Sentence(L"Only " + kPicture2), masked), L"Only {Picture#1}");
}

TEST(Placeholders, MaskThenRestoreGivesBackEveryObjectByteForByte) {
  std::wstring masked;
  MaskRtfPictures(kSource, masked);
  // The translation reorders the placeholders.
  const std::wstring translated =
      Translation(L"见{Picture#2}和{Picture#1}，{Field#1}与{Object#3}。");
  std::wstring restored;
  const std::wstring plain = RestoreRtfObjects(translated, restored, kSource);
  // The returned text ends in \r\r, whereas the document read back from the restored RTF below has
  // a single \r.
  EXPECT_EQ(plain, L"见\uFFFC和\uFFFC，the site与\uFFFC。\r\r");
  for (const std::wstring& group : {kPicture1, kPicture2, kEquation})
    EXPECT_NE(restored.find(group), std::wstring::npos) << rtftest::Escaped(group);
  // The translation names picture 2 first, so its data must come first. This shows that the number
  // decides and not the order of appearance.
  EXPECT_LT(restored.find(kPicture2), restored.find(kPicture1));
  EXPECT_NE(restored.find(L"HYPERLINK \"http://a.example/\""), std::wstring::npos);
  const Document d = ReadFragment(restored, DefaultCharFormat());
  EXPECT_EQ(d.Text(), L"见\uFFFC和\uFFFC，the site与\uFFFC。\r");
  EXPECT_EQ(d.FieldsIn(0, d.Length()).size(), 1u);
  EXPECT_FALSE(HasPlaceholders(d.Text()));
  // Masking the restored text again numbers by the source: the same placeholders come back.
  std::wstring again;
  EXPECT_EQ(MaskRtfObjects(restored, again, kSource),
            L"见{Picture#2}和{Picture#1}，{Field#1}与{Object#3}。");
  EXPECT_EQ(RestoreRtfObjectsInGrid(translated, again, kSource), plain);
  EXPECT_EQ(again, restored);
}

TEST(Placeholders, ATargetIsNumberedByItsSource) {
  std::wstring masked;
  // The sentence has a single picture, but it is the second one of the source and so gets 2 and
  // not 1.
  EXPECT_EQ(MaskRtfObjects(Sentence(L"Only " + kPicture2 + L" here."), masked, kSource),
            L"Only {Picture#2} here.");
  // A picture the source lacks stays where it is, so it cannot be lost on restore.
  const std::wstring foreign = L"{\\pict\\pngblip 77}";
  // The same field written by another program is the same field.
  const std::wstring oneLine =
      L"{\\field{\\*\\fldinst HYPERLINK \"http://a.example/\"}{\\fldrslt \\ul\\cf1 the site}}";
  EXPECT_EQ(MaskRtfObjects(Sentence(L"x" + foreign + oneLine), masked, kSource),
            L"x\uFFFC{Field#1}");
  EXPECT_NE(masked.find(foreign), std::wstring::npos);
  // Numbers found in the source start at 1, and -1 means that the source has no such picture or
  // field.
  EXPECT_EQ(FindPictureNumber(kPicture2, kSource), 2);
  EXPECT_EQ(FindPictureNumber(foreign, kSource), -1);
  EXPECT_EQ(FindFieldNumber(kField, kSource), 1);
  EXPECT_EQ(FindFieldNumber(kField, Sentence(L"none")), -1);
}

TEST(Placeholders, EveryNumberIsRestoredAndALostPlaceholderCostsNoOther) {
  std::wstring body;
  std::wstring expected;
  // Ten pictures bring in a number of two digits: {Picture#10} has to fetch the tenth picture and
  // not the first.
  for (int i = 1; i <= 10; ++i) {
    body += L"{\\pict\\pngblip " + std::to_wstring(1000 + i) + L"}";
    expected += L"{Picture#" + std::to_wstring(i) + L"}";
  }
  const std::wstring source = Sentence(body);
  std::wstring masked;
  EXPECT_EQ(MaskRtfPictures(source, masked), expected);
  std::wstring restored;
  // Pictures 2 and 4 to 9 have no valid marker here, yet 10, 1 and 3 still get their own data. The
  // source has no picture 11, and the other three are malformed by a minus sign, a small letter
  // and a trailing x, so all four stay as text.
  RestoreRtfObjects(Translation(L"{Picture#10} {Picture#1} {Picture#3} {Picture#11} "
                                L"{Picture#-1} {picture#2} {Picture#2x}"),
                    restored, source);
  const Document d = ReadFragment(restored, DefaultCharFormat());
  EXPECT_EQ(d.Text(),
            L"\uFFFC \uFFFC \uFFFC {Picture#11} {Picture#-1} {picture#2} {Picture#2x}\r");
  const auto raw = [&](Pos p) { return d.FindObject(d.ObjectAt(p))->raw; };
  // Each restored picture takes one position and a blank follows it, so the three are at 0, 2 and
  // 4.
  EXPECT_EQ(raw(0), "{\\pict\\pngblip 1010}");
  EXPECT_EQ(raw(2), "{\\pict\\pngblip 1001}");
  EXPECT_EQ(raw(4), "{\\pict\\pngblip 1003}");
}

TEST(Placeholders, PlainTextPassesAndASourceThatIsNoRtfIsReported) {
  platform::ScopedRecordingUi ui;
  std::wstring out;
  // For plain input the returned text loses its trailing line break, while the output string keeps
  // the input unchanged.
  EXPECT_EQ(MaskRtfPictures(L"plain {Picture#1}\r\n", out), L"plain {Picture#1}");
  EXPECT_EQ(out, L"plain {Picture#1}\r\n");
  EXPECT_EQ(MaskRtfObjects(L"plain", out, kSource), L"plain");
  // A target that is not RTF passes through with its marker, even though the source does have a
  // picture 1.
  EXPECT_EQ(RestoreRtfObjects(L"{Picture#1}", out, kSource), L"{Picture#1}");
  EXPECT_EQ(out, L"{Picture#1}");
  EXPECT_TRUE(ui.Texts().empty());

  const std::wstring rtf = Sentence(L"a" + kPicture1);
  // Without an RTF source no number can be given, so the sentence is handed on unchanged and the
  // picture shows as U+FFFC in the returned text. This call and the restore below each report one
  // message.
  EXPECT_EQ(MaskRtfObjects(rtf, out, L"plain source"), L"a\uFFFC");
  EXPECT_EQ(out, rtf);
  const std::wstring translated = Translation(L"b{Picture#1}");
  EXPECT_EQ(RestoreRtfObjects(translated, out, L"plain source"), L"b{Picture#1}\r\r");
  EXPECT_EQ(out, translated);
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{L"实际原文不是Rtf格式", L"实际原文不是Rtf格式"}));
  // Without a placeholder nothing is read from the source, which need not be RTF then.
  ui.Clear();
  EXPECT_EQ(RestoreRtfObjects(Translation(L"none"), out, L"plain source"), L"none\r\r");
  EXPECT_TRUE(ui.Texts().empty());
}

TEST(Placeholders, LinkRunsOutsideFieldsAreRestoredFromTheModel) {
  const Document source =
      rttest::Build({{L"go to ", 0}, {L"www.a.example", cf::Link}, {L" or ", 0}, {L"b.example", cf::Link}});
  Document target = PlainTextToDocument(L"{Link#2}, {Link#1}, {Link#3}");
  EXPECT_EQ(RestoreObjects(target, source), 2);
  EXPECT_EQ(target.Text(), L"b.example, www.a.example, {Link#3}");
  EXPECT_TRUE(target.FormatAt(0).Is(cf::Link));
  // "b.example" fills positions 0-8, so 9 is the comma, which must not take over the link format.
  EXPECT_FALSE(target.FormatAt(9).Is(cf::Link));
  // Masking leaves link runs alone: they have no RTF of their own.
  Document copy = source;
  EXPECT_EQ(MaskObjects(copy), 0);
}

TEST(Placeholders, MissingOnesAreListedOnceInTheSourcesOrder) {
  struct Case {
    const char* name;
    // The views refer to string literals, which live as long as the program, so the table may hold
    // them without copies.
    std::wstring_view source, target;
    std::vector<std::wstring> missing;
  };
  const Case cases[] = {
      {"all kept", L"a{Object#1} b{Picture#2}", L"x{Picture#2} y{Object#1}", {}},
      {"a footnote mark left out", L"valve 3{Object#1}.", L"阀3。", {L"{Object#1}"}},
      {"in the source's order, each once", L"{Field#2}a{Object#1}b{Field#2}", L"",
       {L"{Field#2}", L"{Object#1}"}},
      {"another number is no match", L"a{Object#1}", L"a{Object#11}", {L"{Object#1}"}},
      {"braces that are no placeholder", L"{Object#}{Object#x} {Picture#0} {b}", L"", {}},
      {"a plain source", L"A valve (3).", L"阀（3）。", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // {Field#2} occurs twice in a source but is listed once, at its first place. Numbers are
    // compared whole, so {Object#11} does not stand for {Object#1}, and {Picture#0} is no marker
    // because counting starts at 1.
    EXPECT_EQ(rt::MissingPlaceholders(c.source, c.target), c.missing);
  }
}
