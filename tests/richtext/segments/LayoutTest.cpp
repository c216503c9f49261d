// The bilingual layouts and the target file.
#include <filesystem>
#include <fstream>
#include <vector>

#include "SegmentTestSupport.h"
#include "common/Direction.h"
#include "platform/File.h"
#include "platform/Utf.h"

namespace {

using segtest::SegmentTest;
namespace fs = std::filesystem;

// Three pairs: two in the first paragraph, one in the second; a raw third paragraph.
const std::wstring kThreePairs =
    L"{0>A<}95{>X<0} {0>C<}00{>Y<0}\r{0>E<}88{>Z<0}\rraw tail";

enum class Layout { LinePairs, StackedLines, ParagraphSegments, StackedParagraphs };

// Runs one of the view's four conversions and passes on its result, so that a table or a loop can
// pick the layout by value. A value outside the enum converts nothing and gives false.
bool Convert(rt::seg::SegmentView& view, Layout layout) {
  switch (layout) {
    case Layout::LinePairs: return view.ConvertToLinePairs();
    case Layout::StackedLines: return view.ConvertToStackedLines();
    case Layout::ParagraphSegments: return view.ConvertToParagraphSegments();
    case Layout::StackedParagraphs: return view.ConvertToStackedParagraphs();
  }
  return false;
}

struct LayoutCase {
  const char* name;
  Layout layout;
  std::wstring direction;
  std::wstring text;
  std::wstring expected;
};

// What stands between the segments stays where it was. In "line pairs" the first pair becomes
// "A|^|X\r", the blank after it then leads the next line as " C|^|Y\r", and the paragraph's own
// "\r" follows, which makes the empty line before "E". The stacked layouts end each pair with two
// breaks instead of one, hence three in a row at a paragraph's end.
TEST_F(SegmentTest, LayoutsRewriteTheSegments) {
  // The paragraph layouts join a paragraph's pairs into one. The sources A and C become "A C"; the
  // targets become "X Y" or "XY", depending on the direction's target language. The joined pair 95
  // and 00 gets the value 00, while the lone pair of the second paragraph keeps its 88. An empty
  // first target adds no blank, so Y stays "Y". A text without segments still counts as converted.
  const LayoutCase cases[] = {
      {"line pairs", Layout::LinePairs, L"12", kThreePairs,
       L"A|^|X\r C|^|Y\r\rE|^|Z\r\rraw tail"},
      {"stacked lines", Layout::StackedLines, L"12", kThreePairs,
       L"A\rX\r\r C\rY\r\r\rE\rZ\r\r\rraw tail"},
      {"paragraph segments, spaced target", Layout::ParagraphSegments, L"21", kThreePairs,
       L"{0>A C<}00{>X Y<0}\r{0>E<}88{>Z<0}\rraw tail"},
      {"paragraph segments, Chinese target", Layout::ParagraphSegments, L"12", kThreePairs,
       L"{0>A C<}00{>XY<0}\r{0>E<}88{>Z<0}\rraw tail"},
      {"stacked paragraphs, spaced target", Layout::StackedParagraphs, L"21", kThreePairs,
       L"A C\rX Y\r\r\rE\rZ\r\r\rraw tail"},
      {"stacked paragraphs, Chinese target", Layout::StackedParagraphs, L"12", kThreePairs,
       L"A C\rXY\r\r\rE\rZ\r\r\rraw tail"},
      {"first target empty", Layout::ParagraphSegments, L"21", L"{0>A<}95{><0} {0>C<}00{>Y<0}",
       L"{0>A C<}00{>Y<0}"},
      {"working marks only", Layout::LinePairs, L"12", L"Plain {*]text[*} here",
       L"Plain text here"},
      {"no segments", Layout::StackedParagraphs, L"12", L"Just text.\rMore.", L"Just text.\rMore."},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.direction = common::Direction::FromCode(c.direction);
    LoadBilingual(c.text);
    // The caret starts away from 0 so that the check for an empty selection at 0 shows the
    // conversion has moved it.
    editor.SetSel(3, 3);
    EXPECT_TRUE(Convert(view, c.layout));
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Sel(), (rt::Range{0, 0}));
    EXPECT_TRUE(ui.shown.empty());
    // The markup guard has to be up again after the conversion, or the user's next edits could
    // damage marks.
    EXPECT_EQ(rt::ProtectMarkup(), 1);
  }
}

// The joined segment is written anew, so its marks need their format again: unprotected marks
// would be open to the user's edits, and a protected target could not be edited.
TEST_F(SegmentTest, ParagraphSegmentKeepsItsMarkupFormat) {
  settings.direction = common::Direction::FromCode(L"21");
  LoadBilingual(kThreePairs);
  ASSERT_TRUE(view.ConvertToParagraphSegments());
  EXPECT_TRUE(segtest::HasMarkupFormat(editor.Doc(), 0, 3));
  const rt::Pos o = PosOf(L"<}");
  // The text begins "{0>A C<}00{>X Y<0}", so o is 6 and the six characters "<}00{>" reach to 12.
  // The target "X Y" lies from 12 to 15, where "<0}" begins.
  EXPECT_TRUE(segtest::HasMarkupFormat(editor.Doc(), o, o + 6));
  EXPECT_FALSE(segtest::AnyProtected(editor.Doc(), o + 6, PosOf(L"<0}")));
}

TEST_F(SegmentTest, BrokenMarkupStopsALineLayoutAndKeepsTheText) {
  // No segment has a "{>": the first one's "<}" stays ahead of the second segment.
  const std::wstring text = L"{0>A<}95 X<0} {0>C<}00 Y<0}";
  for (Layout layout : {Layout::LinePairs, Layout::StackedLines}) {
    // Messages pile up in ui, so each round starts empty and can expect exactly one.
    ui.Clear();
    LoadBilingual(text);
    EXPECT_FALSE(Convert(view, layout));
    EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(rt::seg::msg::kLayoutBroken)});
    // A conversion that gives up halfway has to bring back the text together with the format of
    // its marks, and raise the guard again as after a success.
    EXPECT_EQ(Text(), text);
    EXPECT_TRUE(segtest::HasMarkupFormat(editor.Doc(), 0, 3));
    EXPECT_EQ(Sel(), (rt::Range{0, 0}));
    EXPECT_EQ(rt::ProtectMarkup(), 1);
  }
}

// ---------------------------------------------------------------- target file

class TargetFileTest : public SegmentTest {
 protected:
  void SetUp() override {
    SegmentTest::SetUp();
    dir = fs::temp_directory_path() /
          ("velumir-target-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left under the same name. The subfolder carries "_Bil."
    // in its own name, so that a replacement reaching beyond the file name would show.
    fs::remove_all(dir);
    fs::create_directories(dir / "x_Bil.old");
  }
  void TearDown() override { fs::remove_all(dir); }

  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so the file is closed before the next statement reads it. Binary
    // mode keeps each "\r\n" as it is.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const fs::path& path) {
    std::string bytes;
    platform::ReadFileBytes(path.wstring(), bytes);
    return bytes;
  }

  fs::path dir;
};

// Pairs with a value give their target. An empty target and one of two blanks give the source
// instead, "Empty" and "Blank", so that no sentence is lost. The segment without a value stays
// whole with its marks, and so do the working marks and the hidden segment.
TEST_F(TargetFileTest, TargetFileHoldsTheTargetsBesideTheBilingualFile) {
  rt::Document doc = segtest::MarkedUp(
      L"{0>A<}95{>X<0} {0>Empty<}00{><0} {0>Blank<}00{>  <0}\r"
      L"{0>No value<}{>kept<0} {0>Src<}88{>Tgt<0} {*]work[*} ");
  rt::CharFormat hidden = rt::DefaultCharFormat();
  doc.AppendText(L"{*>H<}", hidden);
  hidden.effects |= rt::cf::Hidden;
  doc.AppendText(L"hidden", hidden);
  doc.AppendText(L"<*}", rt::DefaultCharFormat());
  const fs::path bil = dir / "x_Bil.old" / "doc_Bil.rtf";
  WriteBytes(bil, rt::WriteRtf(doc));
  // A longer target from before is replaced whole.
  const fs::path tar = dir / "x_Bil.old" / "doc_Tar.rtf";
  // Longer than the new file, so that writing over it without truncation would leave x's at the
  // end; the check of the last seven bytes, "\par", a line end and "}", would catch them.
  WriteBytes(tar, std::string(100000, 'x'));
  // The view holds another text, which shows that the targets come from the file and not from the
  // editor.
  LoadPlain(L"The view's own text.");

  EXPECT_EQ(view.UpdateTargetFile(bil.wstring()), 1);
  EXPECT_TRUE(ui.shown.empty());
  const std::string bytes = ReadBytes(tar);
  EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "\\par\r\n}");
  EXPECT_EQ(rt::ReadRtfDocument(bytes).Text(),
            L"X Empty Blank\r{0>No value<}{>kept<0} Tgt {*]work[*} {*>H<}hidden<*}");
  // Only the file name changes; the view is not touched.
  EXPECT_FALSE(fs::exists(dir / "x_Tar.old"));
  EXPECT_EQ(Text(), L"The view's own text.");
  EXPECT_EQ(ReadBytes(bil), rt::WriteRtf(doc));
}

// A bilingual file made from a document that LibreOffice wrote: the target keeps the document's
// header, footer, style sheet and sections, and the footnote that the translation carries;
// the source's copy of it goes with the source.
TEST_F(TargetFileTest, TargetFileKeepsWhatTheDocumentHoldsBesideItsText) {
  std::string source;
  ASSERT_TRUE(platform::ReadFileBytes(
      platform::Utf8ToWide(std::string(VELUMIR_FIXTURES) + "/rtf/lo-every-kind.rtf"), source));
  rt::Document doc = rt::ReadRtfDocument(source);
  const std::wstring story = doc.Story();
  const rt::Pos s = static_cast<rt::Pos>(story.find(L"The device holds"));
  const rt::Pos e = static_cast<rt::Pos>(story.find(L" It is cheap"));
  ASSERT_GT(e, s);
  // "{0>" source "<}00{>" translation "<0}", the translation holding a copy of the footnote.
  rt::Document translation = doc.Copy(s, e);
  translation.ReplaceText(0, static_cast<rt::Pos>(std::wstring_view(translation.Text()).find(L"\uFFFC")),
                          L"装置无需工具将两块面板固定在一起", rt::DefaultCharFormat());
  const rt::CharFormat markup = rt::seg::MarkupFormat();
  // The pieces go in from back to front: each insertion at e pushes the earlier ones to the right,
  // so e stays valid. The open mark at s comes last, because it moves what follows by three
  // characters.
  doc.ReplaceText(e, e, L"<0}", markup);
  doc.Replace(e, e, translation);
  doc.ReplaceText(e, e, L"<}00{>", markup);
  doc.ReplaceText(s, s, L"{0>", markup);
  const fs::path bil = dir / "patent_Bil.rtf";
  WriteBytes(bil, rt::WriteRtf(doc));

  ASSERT_EQ(view.UpdateTargetFile(bil.wstring()), 1);
  const std::string bytes = ReadBytes(dir / "patent_Tar.rtf");
  const rt::Document target = rt::ReadRtfDocument(bytes);
  const std::wstring text(target.Text());
  EXPECT_EQ(text.find(L"The device holds"), std::wstring::npos) << "the source is gone";
  EXPECT_NE(text.find(L"装置无需工具将两块面板固定在一起\uFFFC without tools."), std::wstring::npos);
  // Counts in the raw RTF, as these parts are not in the document's plain text. The source and its
  // translation both held the footnote, so a count of 2 would mean that the source's copy was left
  // behind.
  const auto count = [&](std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("FOOTNOTETEXT See also"), 1u) << "the translation's footnote";
  EXPECT_EQ(count("{\\stylesheet"), 1u);
  EXPECT_EQ(count("HEADERTEXT}"), 2u);
  EXPECT_EQ(count("\\sect\\sectd"), 1u);
  EXPECT_EQ(count("LANDFOOTER page"), 2u);
  EXPECT_EQ(count("{\\*\\bkmkstart fastener}"), 1u);
  EXPECT_EQ(target.KeptHead(), rt::ReadRtfDocument(source).KeptHead());
}

// The marks here are hidden runs in a character style of another file, with braces escaped as RTF
// needs. The blank between the two pairs stays, which gives "Un. Deux.", and no hidden character
// may remain once the marks are gone.
TEST_F(TargetFileTest, ForeignBilingualFileGivesItsTargets) {
  const fs::path bil = dir / "memo_Bil.rtf";
  WriteBytes(bil,
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}"
             "{\\stylesheet{\\*\\cs20\\additive\\v\\f1 Seg Hidden;}}\\pard\\plain "
             "{\\cs20\\v\\f1\\protect \\{0>}One.{\\cs20\\v\\f1\\protect <\\}90\\{>}Un.{\\cs20\\v\\f1"
             "\\protect <0\\}} {\\cs20\\v\\f1\\protect \\{0>}Two.{\\cs20\\v\\f1\\protect <\\}91"
             "\\{>}Deux.{\\cs20\\v\\f1\\protect <0\\}}\\par\r\n}");
  EXPECT_EQ(view.UpdateTargetFile(bil.wstring()), 1);
  const rt::Document target = rt::ReadRtfDocument(ReadBytes(dir / "memo_Tar.rtf"));
  EXPECT_EQ(target.Text(), L"Un. Deux.");
  EXPECT_FALSE(target.AnyHasEffect(0, target.Length(), rt::cf::Hidden));
}

TEST_F(TargetFileTest, RefusalsAndFailures) {
  // No "_Bil." in the file name, even when a folder has it: nothing is touched.
  const fs::path plain = dir / "x_Bil.old" / "notes.rtf";
  WriteBytes(plain, "{\\rtf1 {\\{0>a<\\}00\\{>b<0\\}}\\par}");
  EXPECT_EQ(view.UpdateTargetFile(plain.wstring()), 0);
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(rt::seg::msg::kNotBilingual)});
  EXPECT_FALSE(fs::exists(dir / "x_Tar.old"));

  // A bilingual file that cannot be read leaves the old target as it was.
  ui.Clear();
  const fs::path tar = dir / "gone_Tar.rtf";
  WriteBytes(tar, "old target");
  // No gone_Bil.rtf exists. The old target has to survive this, so the bilingual file must be read
  // before the target is opened for writing.
  EXPECT_EQ(view.UpdateTargetFile((dir / "gone_Bil.rtf").wstring()), 0);
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(rt::seg::msg::kTargetNotWritten)});
  EXPECT_EQ(ReadBytes(tar), "old target");
  EXPECT_EQ(rt::ProtectMarkup(), 1);
}

// Each "_Bil." after the last slash is replaced, even two in one name, and folders are left alone.
// A file name without the marker gives an empty path, also when a folder has it.
TEST(TargetFilePath, ReplacesTheMarkerInTheFileNameOnly) {
  EXPECT_EQ(rt::seg::TargetFilePath(L"/p/x_Bil.rtf"), L"/p/x_Tar.rtf");
  EXPECT_EQ(rt::seg::TargetFilePath(L"/p/a_Bil.old/x_Bil.rtf"), L"/p/a_Bil.old/x_Tar.rtf");
  EXPECT_EQ(rt::seg::TargetFilePath(L"x_Bil.a_Bil.rtf"), L"x_Tar.a_Tar.rtf");
  EXPECT_EQ(rt::seg::TargetFilePath(L"/p/a_Bil.old/x.rtf"), L"");
  EXPECT_EQ(rt::seg::TargetFilePath(L"x.rtf"), L"");
}

}  // namespace
