/*
 * Exercises tracked changes and segment markup, in the edit control and in the string functions
 * beside it. ConvertRevisionWords turns deletions and insertions into strikeout and underline for
 * display, and back again; the tests mostly read its output into a document and compare the
 * effects there, so they depend on what the RTF says and not on how it is spelled. The last two
 * tests reduce RTF to plain text and pick parts out of a segment.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "RtfTestSupport.h"
#include "richtext/Fragment.h"
#include "richtext/RichEditWnd.h"
#include "richtext/RtfTextFunctions.h"

using namespace rt;

namespace {

// Fragment reading keeps a closing \par as a character, so text read here can end in \r, while the
// control's SetRtf below yields none.
Document Read(const std::wstring& rtf) { return ReadFragment(rtf, DefaultCharFormat()); }

// Effects outside this mask, such as bold, drop out of the comparison; 0 means neither a tracked
// change, nor its display form, nor protection.
constexpr std::uint32_t kMarks =
    cf::Underline | cf::Strikeout | cf::Revised | cf::Deleted | cf::Protected;

// The revision-related effects of each character.
std::vector<std::uint32_t> Marks(const Document& d) {
  std::vector<std::uint32_t> out;
  for (Pos p = 0; p < d.Length(); ++p) out.push_back(d.FormatAt(p).effects & kMarks);
  return out;
}

}  // namespace

TEST(RichEditWnd, StripRevisionMarksEmptiesAndResetsTheTypingFormat) {
  CRichEditWnd w;
  // The marks are switched on again right before \par, so the final paragraph mark carries them
  // too, and text that took its format from there would come out marked.
  w.SetRtf(L"{\\rtf1 plain {\\ul\\strike\\revised marked}\\ul\\strike\\revised\\par}");
  ASSERT_EQ(w.Text(), L"plain marked");
  w.SetSel(-1, -1);
  // This removes the whole text, "plain " included, and not just the marked words.
  w.StripRevisionMarks();
  EXPECT_EQ(w.TextLength(), 0);
  ASSERT_TRUE(w.TypeText(L"new"));
  EXPECT_EQ(w.Doc().FormatAt(0).effects & kMarks, 0u);
  EXPECT_EQ(w.Doc().FormatAt(0).face, DefaultCharFormat().face);
}

TEST(RichEditWnd, SetRtfLeavesTheEventMaskAlone) {
  CRichEditWnd w;
  w.SetEventMask(ev::RequestResize);
  w.SetRtf(L"{\\rtf1 a\\par}");
  EXPECT_EQ(w.GetEventMask(), ev::RequestResize);
  w.AppendRtf(L"{\\rtf");  // five characters or fewer: text
  EXPECT_EQ(w.Text(), L"a{\\rtf");
}

TEST(RevisionWords, ToDisplayFormAndBack) {
  // As Word writes tracked changes, with segment markup protected.
  const std::wstring file =
      L"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\*\\revtbl{Unknown;}{Li;}}\\pard\\f0 "
      L"{\\protect \\{0>}a{\\deleted\\revauth1 old}b{\\revised\\revauth1 new}\\revised0 "
      L"c{\\protect <0\\}}\\par}";
  const std::wstring shown = ConvertRevisionWords(file, 1);
  const Document d = Read(shown);
  ASSERT_EQ(d.Text(), L"{0>aoldbnewc<0}\r");
  // Zeros at 0 to 2 and 12 to 14, where "{0>" and "<0}" stand, require that the display form has
  // lost their protection.
  std::vector<std::uint32_t> expected(static_cast<std::size_t>(d.Length()), 0);
  // After "{0>a", "old" takes positions 4 to 6; "b" is 7 and "new" takes 8 to 10.
  for (Pos p = 4; p < 7; ++p) expected[p] = cf::Strikeout;
  for (Pos p = 8; p < 11; ++p) expected[p] = cf::Underline;
  EXPECT_EQ(Marks(d), expected);

  const Document back = Read(ConvertRevisionWords(shown, 0));
  for (Pos p = 4; p < 7; ++p) expected[p] = cf::Deleted;
  for (Pos p = 8; p < 11; ++p) expected[p] = cf::Revised;
  EXPECT_EQ(Marks(back), expected);  // protection stays off
  EXPECT_EQ(back.Text(), d.Text());

  // The conversion editor's form of the same edit.
  std::wstring inPlace = file;
  // Here true selects the same direction as 1 above, and the argument itself is rewritten.
  CRichEditWnd::ConvertRevisionMarks(inPlace, true);
  EXPECT_EQ(inPlace, shown);
}

TEST(RevisionWords, EveryUnderlineGoesBackAsAnInsertionAndNothingElseChanges) {
  // A double underline and a literal "\ul" of the text are no revision words.
  const std::wstring cell =
      L"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0 {\\uldb typed} \\\\ul {\\b\\strike x}}";
  const Document d = Read(ConvertRevisionWords(cell, 0));
  ASSERT_EQ(d.Text(), L"typed \\ul x");
  EXPECT_TRUE(d.FormatAt(0).Is(cf::Revised));
  EXPECT_FALSE(d.FormatAt(0).Is(cf::Underline));
  EXPECT_FALSE(d.FormatAt(7).Is(cf::Revised));
  EXPECT_TRUE(d.FormatAt(10).Is(cf::Deleted));
  EXPECT_TRUE(d.FormatAt(10).Is(cf::Bold));
  // Plain text and text without anything to convert stay byte for byte.
  EXPECT_EQ(ConvertRevisionWords(L"a \\ul b", 0), L"a \\ul b");
  EXPECT_EQ(ConvertRevisionWords(L"{\\rtf1 {\\b x}}", 1), L"{\\rtf1 {\\b x}}");
}

TEST(RtfToPlainText, PlainTextUnchangedRtfTrimmed) {
  struct Case {
    std::wstring in;
    std::wstring out;
  };
  // Only RTF loses its outer line ends; the one between "one" and "two" stays. Hidden text is
  // kept, and a picture counts as U+FFFC.
  const Case cases[] = {
      {L"\r\nplain\r\n", L"\r\nplain\r\n"},
      {L"{\\rtf1 one\\par two\\par}", L"one\rtwo"},
      {L"{\\rtf1 \\par\\par mid\\par\\par}", L"mid"},
      {L"{\\rtf1 a{\\v hidden}b{\\pict\\pngblip 01}}", L"ahiddenb\uFFFC"},
      {L"{\\rtf", L"{\\rtf"},
  };
  for (const Case& c : cases) EXPECT_EQ(RtfToPlainText(c.in), c.out) << rtftest::Escaped(c.in);
}

TEST(GetSegmentPart, PartsOfTheLastSegment) {
  const std::wstring rtf =
      L"{\\rtf1 {\\protect \\{0>}Source {\\b text}.{\\protect <\\}95\\{>}Target.{\\protect <0\\}} "
      L"\\par}";
  struct Case {
    std::wstring text;
    int part;
    std::wstring out;
  };
  // Parts are 1 for the source, 2 for what stands between "<}" and "{>", and 3 for the target; 4
  // gives an empty result. RTF is reduced to its text first, so groups that split the markers do
  // no harm.
  const Case cases[] = {
      {rtf, 1, L"Source text."},
      {rtf, 2, L"95"},
      {rtf, 3, L"Target."},
      {rtf, 4, L""},
      {L"{0>a<}00{>b<0}{0>c<}{>d<0}", 1, L"c"},   // the last segment wins
      {L"{0>a<}00{>b<0}{0>c<}{>d<0}", 2, L"00"},  // an empty value keeps the earlier one
      {L"{0>a<}00{>b<0}{0>c<}{>d<0}", 3, L"d"},
      {L"{0>no value{>t<0}", 1, L""},  // without "<}" there is no source
      {L"{0>no value{>t<0}", 3, L"t"},
      {L"{0>s<}{><0}", 3, L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetSegmentPart(c.text, c.part), c.out) << rtftest::Escaped(c.text) << " " << c.part;
}
