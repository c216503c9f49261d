// The Doc-mode file of the table in the table's own Word application: rows found with Find,
// value and target written (never the source), split, blank segment and merge, each saved to
// the file before it returns; a merge whose next segment lacks a mark changes nothing; a Word
// that cannot start is told; the clipboard is never used.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../platform/PlatformTestSupport.h"
#include "platform/Clipboard.h"
#include "platform/RecordingUi.h"
#include "richtext/Editor.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfTextFunctions.h"
#include "table/WordTableDocument.h"
#include "word/WordAutomation.h"
#include "word/WordFormView.h"

namespace table {
namespace {

// Marks as Doc mode writes them: small violet Courier New subscript.
#define MARK(m) "{\\f1\\fs20\\sub\\cf1 " m "}"
// Rows 1 and 2 in one paragraph with a malformed segment (no "<}") between them, row 3 in the
// next; row 2's target holds a tracked deletion.
constexpr const char* kWordTableBilingual =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}"
    "{\\colortbl;\\red128\\green0\\blue128;}\n"
    "\\pard\\f0\\fs24 " MARK("\\{0>") "First source." MARK("<\\}85\\{>") "First target." MARK(
        "<0\\}") " " MARK("\\{0>") "Broken" MARK("\\{>") "lost" MARK("<0\\}") " " MARK("\\{0>")
    "Second source." MARK("<\\}70\\{>") "Second {\\deleted old }target." MARK("<0\\}") "\\par\n"
    MARK("\\{0>") "Third source." MARK("<\\}100\\{>") "Third target." MARK("<0\\}") "\\par\n}";

using Rows = std::vector<std::array<std::wstring, 3>>;

// The malformed "Broken" segment is no row, so "Second source." is row 2. The tracked deletion
// counts as text here, which is why "old" appears in the second target.
const Rows kLoaded = {
    {L"First source.", L"85", L"First target."},
    {L"Second source.", L"70", L"Second old target."},
    {L"Third source.", L"100", L"Third target."},
};

// Read in binary, so that a comparison before and after an edit sees the file's exact bytes
// without line-end conversion.
std::string Bytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Source and target come as RTF and are reduced to plain text; the value is plain already and is
// taken as it is.
Rows Plain(const std::vector<SegmentRow>& rows) {
  Rows out;
  for (const SegmentRow& row : rows) {
    out.push_back({rt::RtfToPlainText(row.source), row.value, rt::RtfToPlainText(row.target)});
  }
  return out;
}

// The Ui and the application factory are shared beyond the test, so the constructor swaps both and
// the destructor puts the old ones back. The destructor's body runs before the members are
// destroyed, so the platform is never left pointing at a dead ui_.
class WordTableDocumentTest : public ::testing::Test {
 protected:
  WordTableDocumentTest() {
    previousUi_ = platform::SetUi(&ui_);
    // With an empty factory CreateWordApplication still yields an application, as DiskText relies
    // on. The last test installs a factory that returns null instead.
    previousFactory_ = word::SetApplicationFactory({});
    path_ = folder_.Wide(L"claims_Bil.rtf");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a test opens it.
    std::ofstream(folder_.Path() / "claims_Bil.rtf", std::ios::binary) << kWordTableBilingual;
  }
  ~WordTableDocumentTest() override {
    word::SetApplicationFactory(std::move(previousFactory_));
    platform::SetUi(previousUi_);
  }

  // The rows as a new table reads them from the file on disk.
  Rows OnDisk() {
    // A second document object reads the file, so an edit that exists only in the memory of the
    // one under test does not show up here.
    WordTableDocument reader(path_);
    const auto rows = reader.FillRowsFromWord();
    EXPECT_TRUE(rows.has_value());
    return rows ? Plain(*rows) : Rows{};
  }
  // The file's text as the layer reads it.
  std::wstring DiskText() {
    auto app = word::CreateWordApplication();
    // The text is returned by value and so outlives the application, which is released when the
    // function ends.
    return app->GetDocuments().Open(path_).Editor().Text();
  }
  // The text of the open document in memory, as against DiskText, which opens the file anew.
  std::wstring Text(WordTableDocument& document) { return document.Document()->Editor().Text(); }

  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  word::ApplicationFactory previousFactory_;
  platform_test::ScratchFolder folder_;
  std::wstring path_;
};

TEST_F(WordTableDocumentTest, RowsAreTheWellFormedSegmentsWithParagraphsAndNoClipboard) {
  // A known text is put on the clipboard first; finding it unchanged at the end shows that loading
  // the rows did not go through the clipboard.
  ASSERT_TRUE(platform::CopyTextToClipboard(L"the translator's clipboard"));
  WordTableDocument document(path_);
  const auto rows = document.FillRowsFromWord();
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(Plain(*rows), kLoaded);
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_FALSE((*rows)[0].endsParagraph);
  EXPECT_TRUE((*rows)[1].endsParagraph);
  // Row 3 is followed by a paragraph end as well, but it is the last row and its flag stays false.
  EXPECT_FALSE((*rows)[2].endsParagraph);
  // Cells are RTF from the model, tracked deletions in display form; the marks stay outside.
  EXPECT_TRUE(rt::IsRtfText((*rows)[0].source));
  EXPECT_NE((*rows)[1].target.find(L"\\strike"), std::wstring::npos);
  EXPECT_EQ((*rows)[1].target.find(L"\\deleted"), std::wstring::npos);
  // The marks are set in Courier New and the text in Times New Roman, so that font name in a cell
  // would mean that a mark's formatting had been taken along.
  EXPECT_EQ((*rows)[0].source.find(L"Courier"), std::wstring::npos);
  EXPECT_TRUE(ui_.shown.empty());

  platform::Clipboard& clipboard = platform::GetClipboard();
  ASSERT_TRUE(clipboard.Open());
  EXPECT_EQ(clipboard.GetText(), L"the translator's clipboard");
  clipboard.Close();
}

// No segments and no document are different answers: the first gives an empty list, the second no
// value at all. Callers must test has_value before reading the rows.
TEST_F(WordTableDocumentTest, AFileWithoutSegmentsOrWithABrokenLastOneAndAMissingFile) {
  std::ofstream(folder_.Path() / "plain_Bil.rtf", std::ios::binary)
      << "{\\rtf1\\ansi No segments here.\\par}";
  WordTableDocument plain(folder_.Wide(L"plain_Bil.rtf"));
  const auto none = plain.FillRowsFromWord();
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());

  // A last segment without its "<0}": Find going on at the top finds an earlier one, which is
  // not this segment's.
  std::ofstream(folder_.Path() / "open_Bil.rtf", std::ios::binary)
      << "{\\rtf1\\ansi \\{0>A.<\\}85\\{>Eins.<0\\} \\{0>B.<\\}70\\{>Zwei.\\par}";
  WordTableDocument open(folder_.Wide(L"open_Bil.rtf"));
  const auto one = open.FillRowsFromWord();
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(Plain(*one), (Rows{{L"A.", L"85", L"Eins."}}));
  // The unfinished segment B is not row 2, so the write fails. Taking the "<0}" found by going
  // round to the top would have paired it with segment A.
  EXPECT_EQ(open.UpdateSegmentWord(L"", L"x", 2, L"23"), SegmentUpdate::Failed);

  WordTableDocument missing(folder_.Wide(L"gone_Bil.rtf"));
  EXPECT_FALSE(missing.FillRowsFromWord().has_value());
  EXPECT_EQ(missing.UpdateSegmentWord(L"", L"x", 1, L"23"), SegmentUpdate::Failed);
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_NE(ui_.shown[0].text.find(L"打开文档失败"), std::wstring::npos);
}

// In the fields, 2 lets the value through and 3 the target; 1, the source, writes nothing here. An
// empty value keeps the stored one, while an empty target does replace the old text. "00K" only
// confirms: the stored 100 becomes 100K.
TEST_F(WordTableDocumentTest, WritingARowChangesValueAndTargetOnDiskNeverTheSource) {
  struct Case {
    const char* name;
    int row;
    std::wstring value, target, fields;
    SegmentUpdate result;
    std::array<std::wstring, 3> rowAfter;  // the row's plain texts on disk
  };
  const Case cases[] = {
      {"target", 2, L"", L"{\\rtf1\\ansi New {\\b second}.}", L"23", SegmentUpdate::Written,
       {L"Second source.", L"70", L"New second."}},
      {"value and target", 1, L"92", L"Eins.", L"23", SegmentUpdate::Written,
       {L"First source.", L"92", L"Eins."}},
      {"a loaded row confirmed keeps its value", 3, L"00K", L"Third target.", L"23",
       SegmentUpdate::Written, {L"Third source.", L"100K", L"Third target."}},
      {"the same texts", 1, L"", L"First target.", L"23", SegmentUpdate::Unchanged,
       kLoaded[0]},
      {"the source column only", 1, L"", L"Other.", L"1", SegmentUpdate::Unchanged, kLoaded[0]},
      {"the target to empty", 2, L"", L"", L"3", SegmentUpdate::Written,
       {L"Second source.", L"70", L""}},
      {"a row past the end", 4, L"", L"Vier.", L"23", SegmentUpdate::Failed, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, since the case before may have changed the file.
    std::ofstream(folder_.Path() / "claims_Bil.rtf", std::ios::binary | std::ios::trunc)
        << kWordTableBilingual;
    const std::string before = Bytes(path_);
    WordTableDocument document(path_);
    ASSERT_TRUE(document.FillRowsFromWord().has_value());
    EXPECT_EQ(document.UpdateSegmentWord(c.value, c.target, c.row, c.fields), c.result);
    if (c.result != SegmentUpdate::Written) {
      EXPECT_EQ(Bytes(path_), before);
      EXPECT_FALSE(document.Written());
      // Besides having no new row to compare, the case for row 4 must stop here, as kLoaded has
      // three entries and the index below would run past them.
      continue;
    }
    EXPECT_TRUE(document.Written());
    Rows expected = kLoaded;
    // Rows count from 1 and the vector from 0. The other entries stay as loaded, so a write that
    // strayed into a neighbouring row fails the comparison.
    expected[c.row - 1] = c.rowAfter;
    EXPECT_EQ(OnDisk(), expected);
  }
}

// With the source hidden (its marks too, as Doc mode hides them), Find still finds every mark,
// and a written value stays hidden with the marks around it.
TEST_F(WordTableDocumentTest, ASegmentWithAHiddenSourceIsFoundAndWrittenInItsLook) {
  // Everything but the two targets is hidden, so a search that passed over hidden text would find
  // no mark at all.
  std::ofstream(folder_.Path() / "claims_Bil.rtf", std::ios::binary | std::ios::trunc)
      << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0 "
         "{\\v \\{0>Hidden source.<\\}85\\{>}Shown target.{\\v <0\\}} "
         "{\\v \\{0>Second.<\\}70\\{>}Zwei.{\\v <0\\}}\\par}";
  WordTableDocument document(path_);
  const auto rows = document.FillRowsFromWord();
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(Plain(*rows), (Rows{{L"Hidden source.", L"85", L"Shown target."},
                                {L"Second.", L"70", L"Zwei."}}));
  ASSERT_EQ(document.UpdateSegmentWord(L"92", L"Neu.", 2, L"23"), SegmentUpdate::Written);
  EXPECT_EQ(OnDisk(), (Rows{{L"Hidden source.", L"85", L"Shown target."},
                            {L"Second.", L"92", L"Neu."}}));
  // The application is kept in a variable because the editor reference below leads into a document
  // it holds.
  auto app = word::CreateWordApplication();
  const rt::Editor& saved = app->GetDocuments().Open(path_).Editor();
  const std::wstring text = saved.Text();
  // 92 is the value just written and occurs nowhere else in the text, so the first hit is the
  // right one.
  const rt::Pos value = static_cast<rt::Pos>(text.find(L"92"));
  const rt::Pos target = static_cast<rt::Pos>(text.find(L"Neu."));
  // The new value takes the place of 70 inside the hidden run and must be hidden too, or it would
  // show up alone between the targets. The target beside it has to stay visible.
  EXPECT_TRUE(saved.Doc().FormatAt(value).Is(rt::cf::Hidden));
  EXPECT_FALSE(saved.Doc().FormatAt(target).Is(rt::cf::Hidden));
}

// The target stands directly between two marks in subscript Courier New, so new text could easily
// pick up their format. It has to match the Times New Roman of the target it replaces.
TEST_F(WordTableDocumentTest, AWrittenTargetTakesTheLookOfTheTextNotOfTheMarks) {
  WordTableDocument document(path_);
  ASSERT_TRUE(document.FillRowsFromWord().has_value());
  ASSERT_EQ(document.UpdateSegmentWord(L"", L"Neu.", 1, L"23"), SegmentUpdate::Written);
  auto app = word::CreateWordApplication();
  const rt::Editor& saved = app->GetDocuments().Open(path_).Editor();
  const rt::Pos at = static_cast<rt::Pos>(saved.Text().find(L"Neu."));
  // Besides proving that the text was found, this makes sure that at - 1 below is a valid
  // position.
  ASSERT_GT(at, 0);
  EXPECT_EQ(saved.Doc().FormatAt(at).face, L"Times New Roman");
  EXPECT_FALSE(saved.Doc().FormatAt(at).Is(rt::cf::Subscript));
  // The character before the target is the last one of the "{>" mark, which must keep its own
  // look.
  EXPECT_EQ(saved.Doc().FormatAt(at - 1).face, L"Courier New");
}

TEST_F(WordTableDocumentTest, RowsWrittenTogetherAreSavedOnce) {
  WordTableDocument document(path_);
  ASSERT_TRUE(document.FillRowsFromWord().has_value());
  // One row of each kind: the first changes its target and has a source that must not be written,
  // the second repeats its loaded text, the third changes value and target. The empty values leave
  // 85 and 70 as they are.
  const std::vector<SegmentRow> rows = {
      {L"ignored", L"", L"One.", false},
      {L"", L"", L"Second old target.", false},
      {L"", L"75", L"Three.", false},
  };
  const SegmentWriter::RowsWritten written = document.WriteRows(rows);
  EXPECT_TRUE(written.changed);
  EXPECT_TRUE(written.saved);
  EXPECT_EQ(written.firstFailed, -1);
  EXPECT_EQ(OnDisk(), (Rows{{L"First source.", L"85", L"One."},
                            {L"Second source.", L"70", L"Second old target."},
                            {L"Third source.", L"75", L"Three."}}));
  // More rows than segments: the first missing one is named.
  std::vector<SegmentRow> more = rows;
  more.push_back({L"", L"", L"Four.", false});
  // firstFailed counts rows from 1 and is -1 when none failed. The file has three segments, so the
  // fourth row is the first without one.
  EXPECT_EQ(document.WriteRows(more).firstFailed, 4);
}

// No save is called between the edit and the reading from disk, so the edit itself must have
// written the file by the time it returns.
TEST_F(WordTableDocumentTest, StructuralEditsReachTheFileAtOnce) {
  struct Case {
    const char* name;
    std::function<SegmentUpdate(WordTableDocument&)> edit;
    Rows after;
  };
  // A split is told the source text after the point. "source." is the end of "First source.",
  // which leaves "First " with the old value and target, while the new segment gets "00" and an
  // empty target. With an empty text the point is the end of the source. The blank segment goes
  // directly before row 2's, beyond the malformed one, and holds a space on each side.
  const Case cases[] = {
      {"split at the source's end text",
       [](WordTableDocument& d) { return d.SplitSegmentWord(L"{\\rtf1\\ansi source.}", L"00", 1); },
       {{L"First ", L"85", L"First target."},
        {L"source.", L"00", L""},
        kLoaded[1],
        kLoaded[2]}},
      {"split with nothing after the point",
       [](WordTableDocument& d) { return d.SplitSegmentWord(L"", L"00", 3); },
       {kLoaded[0], kLoaded[1], kLoaded[2], {L"", L"00", L""}}},
      {"blank row before the clicked row's segment",
       [](WordTableDocument& d) { return d.InsertBlankSegmentWord(L"00", 2); },
       {kLoaded[0], {L" ", L"00", L" "}, kLoaded[1], kLoaded[2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder_.Path() / "claims_Bil.rtf", std::ios::binary | std::ios::trunc)
        << kWordTableBilingual;
    WordTableDocument document(path_);
    ASSERT_TRUE(document.FillRowsFromWord().has_value());
    EXPECT_EQ(c.edit(document), SegmentUpdate::Written);
    EXPECT_EQ(OnDisk(), c.after);
    EXPECT_TRUE(ui_.shown.empty());
  }
}

// The space between the segments moves into the joined source, while the targets meet without one:
// "Eins.Zwei.". The first segment's value 85 stays and 70 is dropped.
TEST_F(WordTableDocumentTest, MergeJoinsTheSourcesWithTheTextBetweenAndTheTargetsWithout) {
  std::ofstream(folder_.Path() / "claims_Bil.rtf", std::ios::binary | std::ios::trunc)
      << "{\\rtf1\\ansi \\{0>A one.<\\}85\\{>Eins.<0\\} \\{0>B two.<\\}70\\{>Zwei.<0\\}"
         " tail\\par}";
  WordTableDocument document(path_);
  ASSERT_TRUE(document.FillRowsFromWord().has_value());
  ASSERT_EQ(document.MergeWithNextSegmentWord(1), SegmentUpdate::Written);
  // The whole text is compared, not the rows, because rows would show neither a mark left behind
  // nor a change to " tail".
  EXPECT_EQ(DiskText(), L"{0>A one. B two.<}85{>Eins.Zwei.<0} tail");
}

// All marks have to be checked before the first edit, since a merge broken off halfway would leave
// a damaged pair. In the first case a later segment does have a "{>", which must not be taken for
// the missing one.
TEST_F(WordTableDocumentTest, AMergeWhoseNextSegmentLacksAMarkChangesNothing) {
  struct Case {
    const char* name;
    const char* rtf;
  };
  const Case cases[] = {
      {"no {> in the next segment",
       "{\\rtf1\\ansi \\{0>A.<\\}85\\{>Eins.<0\\} \\{0>B.<\\}70 Zwei.<0\\} "
       "\\{0>C.<\\}90\\{>Drei.<0\\}\\par}"},
      {"no <} in the next segment",
       "{\\rtf1\\ansi \\{0>A.<\\}85\\{>Eins.<0\\} \\{0>B. 70\\{>Zwei.<0\\}\\par}"},
      {"no next segment", "{\\rtf1\\ansi \\{0>A.<\\}85\\{>Eins.<0\\} tail\\par}"},
      {"a malformed segment before the next row's", kWordTableBilingual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by all the cases; without clearing it, the check for exactly one
    // message would fail from the second case on.
    ui_.Clear();
    std::ofstream(folder_.Path() / "claims_Bil.rtf", std::ios::binary | std::ios::trunc) << c.rtf;
    const std::string before = Bytes(path_);
    WordTableDocument document(path_);
    ASSERT_TRUE(document.FillRowsFromWord().has_value());
    const std::wstring text = Text(document);
    EXPECT_EQ(document.MergeWithNextSegmentWord(1), SegmentUpdate::Failed);
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{std::wstring(kMergeMarksBroken)});
    // Memory and file are both compared: a half-done edit left in the open document would reach
    // the file with the next successful save.
    EXPECT_EQ(Text(document), text);
    EXPECT_EQ(Bytes(path_), before);
  }
}

TEST_F(WordTableDocumentTest, AWordThatCannotStartIsToldAndEveryOperationFindsNothing) {
  // The factory runs but returns null, which is how a failed start looks to the document. The
  // fixture's destructor puts the former factory back, so other tests are not affected.
  word::SetApplicationFactory([]() -> std::unique_ptr<word::IWordApplication> { return nullptr; });
  const std::string before = Bytes(path_);
  WordTableDocument document(path_);
  EXPECT_EQ(document.StartWord(), -1);
  EXPECT_FALSE(document.FillRowsFromWord().has_value());
  EXPECT_EQ(document.UpdateSegmentWord(L"", L"x", 1, L"23"), SegmentUpdate::Failed);
  EXPECT_EQ(document.MergeWithNextSegmentWord(1), SegmentUpdate::Failed);
  // Needed before the loop, which would pass without checking anything if no message had been
  // shown.
  ASSERT_FALSE(ui_.shown.empty());
  // All the messages must name the failed start; one about opening the file would point the user
  // to the wrong cause.
  for (const auto& shown : ui_.shown) EXPECT_EQ(shown.text, kWordStartFailed);
  EXPECT_EQ(Bytes(path_), before);
}

}  // namespace
}  // namespace table
