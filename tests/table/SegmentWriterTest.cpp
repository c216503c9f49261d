// The document behind the table view: rows read from a bilingual file, rows written back into
// the right segment whatever the file holds, structural edits, the paragraph merge and saving.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "../platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/RtfTextFunctions.h"
#include "table/SegmentWriter.h"

namespace table {
namespace {

// Five "{0>" in two paragraphs: row 1, a malformed segment (no "<}"), row 2 with a picture and
// revisions beside a coloured underline, then a hidden segment and rows 3 and 4.
constexpr const char* kBilingual =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}\n"
    "\\pard\\f0\\fs20 \\{0>First source.<\\}85\\{>First target.<0\\} "
    "\\{0>Broken source\\{>lost<0\\} "
    "\\{0>Second {\\pict\\pngblip\\picw10\\pich10\\picwgoal150\\pichgoal150 89504e470d0a1a0a}"
    " source.<\\}70\\{>Second {\\deleted old}{\\revised new} {\\ul\\ulc1 under} target.<0\\}\\par\n"
    "{\\v \\{*>hidden note<*\\}}\\{0>Third source.<\\}100\\{>Third target.<0\\} "
    "\\{0>Fourth source.<\\}\\{><0\\}\\par\n}";

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class SegmentWriterTest : public ::testing::Test {
 protected:
  SegmentWriterTest() { previousUi_ = platform::SetUi(&ui_); }
  ~SegmentWriterTest() override { platform::SetUi(previousUi_); }

  std::wstring WriteFile(const std::string& bytes, const std::wstring& name = L"a_Bil.rtf") {
    const std::wstring path = folder_.Wide(name);
    std::ofstream(folder_.Path() / std::filesystem::path(name), std::ios::binary) << bytes;
    return path;
  }
  // The rows of the file as a new view would load them: plain source, value, plain target.
  static std::vector<std::array<std::wstring, 3>> PlainRows(const std::wstring& path) {
    SegmentWriter reader;
    EXPECT_TRUE(reader.Load(path));
    std::vector<std::array<std::wstring, 3>> out;
    for (const SegmentRow& row : reader.Rows()) {
      out.push_back({rt::RtfToPlainText(row.source), row.value, rt::RtfToPlainText(row.target)});
    }
    return out;
  }
  std::wstring Text(SegmentWriter& writer) { return writer.Editor().Text(); }

  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  platform_test::ScratchFolder folder_;
};

TEST_F(SegmentWriterTest, RowsAreTheWellFormedSegmentsWithMaskedObjectsAndParagraphBreaks) {
  SegmentWriter writer;
  ASSERT_TRUE(writer.Load(WriteFile(kBilingual)));
  const std::vector<SegmentRow> rows = writer.Rows();
  ASSERT_EQ(rows.size(), 4u);
  struct Expected {
    std::wstring source, value, target;
    bool endsParagraph;
  };
  const Expected expected[] = {
      {L"First source.", L"85", L"First target.", false},
      {L"Second {Picture#1} source.", L"70", L"Second oldnew under target.", true},
      {L"Third source.", L"100", L"Third target.", false},
      {L"Fourth source.", L"", L"", false},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(rt::RtfToPlainText(rows[i].source), expected[i].source);
    EXPECT_EQ(rows[i].value, expected[i].value);
    EXPECT_EQ(rt::RtfToPlainText(rows[i].target), expected[i].target);
    EXPECT_EQ(rows[i].endsParagraph, expected[i].endsParagraph);
  }
  // Revisions show as strike-through and underline, no cell keeps a revision word.
  EXPECT_NE(rows[1].target.find(L"\\strike"), std::wstring::npos);
  EXPECT_EQ(rows[1].target.find(L"\\deleted"), std::wstring::npos);
  EXPECT_EQ(rows[1].target.find(L"\\revised"), std::wstring::npos);
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(SegmentWriterTest, NoSegmentsNoRowsAndAMissingFileIsReported) {
  SegmentWriter plain;
  ASSERT_TRUE(plain.Load(WriteFile("{\\rtf1\\ansi Just text.\\par}")));
  EXPECT_TRUE(plain.Rows().empty());
  SegmentWriter missing;
  EXPECT_FALSE(missing.Load(folder_.Wide(L"none.rtf")));
  EXPECT_TRUE(missing.Rows().empty());
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"文件名不正确。"});
}

// Each digit lets one part through; the others stay as loaded.
TEST_F(SegmentWriterTest, FlagDigitsChooseThePartsWritten) {
  struct Case {
    std::wstring_view fields;
    std::array<std::wstring, 3> third;
  };
  const Case cases[] = {
      {L"1", {L"New source", L"100", L"Third target."}},
      {L"23", {L"Third source.", L"95K", L"New target"}},
      {L"3", {L"Third source.", L"100", L"New target"}},
      {L"123", {L"New source", L"95K", L"New target"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fields.begin(), c.fields.end()));
    const std::wstring path = WriteFile(kBilingual);
    SegmentWriter writer;
    ASSERT_TRUE(writer.Load(path));
    EXPECT_EQ(writer.UpdateSegmentRtf(L"New source", L"95K", L"New target", 3, c.fields, true),
              SegmentUpdate::Written);
    EXPECT_TRUE(writer.Written());
    const auto rows = PlainRows(path);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], c.third);
    EXPECT_EQ(rows[1][0], L"Second {Picture#1} source.");
    EXPECT_EQ(rows[3][0], L"Fourth source.");
  }
}

// After a malformed segment, after an inserted segment and walking back from a later row,
// each write lands in its own row's segment and nowhere else.
TEST_F(SegmentWriterTest, WritesReachTheRowsSegmentWhateverCameBefore) {
  const std::wstring path = WriteFile(kBilingual);
  SegmentWriter writer;
  ASSERT_TRUE(writer.Load(path));
  ASSERT_EQ(writer.Rows().size(), 4u);
  EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"T2", 2, L"3", true), SegmentUpdate::Written);
  EXPECT_NE(Text(writer).find(L"{0>Broken source{>lost<0}"), std::wstring::npos);
  EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"T4", 4, L"3", true), SegmentUpdate::Written);
  EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"T1", 1, L"3", true), SegmentUpdate::Written);
  // A blank segment above row 2: the old row 2 is row 3 now, also for the writer's memory.
  EXPECT_EQ(writer.InsertSegmentAbove(L"", L"00", L"", 2), SegmentUpdate::Written);
  EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"T3", 3, L"3", true), SegmentUpdate::Written);
  EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"T5", 5, L"3", true), SegmentUpdate::Written);
  const auto rows = PlainRows(path);
  const std::vector<std::array<std::wstring, 3>> expected = {
      {L"First source.", L"85", L"T1"},
      {L" ", L"00", L" "},
      {L"Second {Picture#1} source.", L"70", L"T3"},
      {L"Third source.", L"100", L"Third target."},
      {L"Fourth source.", L"", L"T5"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"x", 6, L"3", true), SegmentUpdate::Failed);
}

TEST_F(SegmentWriterTest, UnchangedRowsWriteNothingAndEmptyTextsFollowTheirRules) {
  const std::wstring path = WriteFile(kBilingual);
  SegmentWriter writer;
  ASSERT_TRUE(writer.Load(path));
  const std::vector<SegmentRow> rows = writer.Rows();
  std::filesystem::remove(folder_.Path() / "a_Bil.rtf");
  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    const SegmentRow& r = rows[row - 1];
    EXPECT_EQ(writer.UpdateSegmentRtf(r.source, r.value, r.target, row, L"123", true),
              SegmentUpdate::Unchanged);
    // Plain text equal to the segment's is no change either.
    EXPECT_EQ(writer.UpdateSegmentRtf(rt::RtfToPlainText(r.source), L"", rt::RtfToPlainText(r.target),
                                      row, L"123", true),
              SegmentUpdate::Unchanged);
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "a_Bil.rtf"));
  EXPECT_FALSE(writer.Written());
  // An empty source and value never replace theirs; an empty target does.
  EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"", 1, L"123", true), SegmentUpdate::Written);
  EXPECT_NE(Text(writer).find(L"{0>First source.<}85{><0}"), std::wstring::npos);
}

TEST_F(SegmentWriterTest, AnEditedSourceKeepsItsPicture) {
  const std::wstring path = WriteFile(kBilingual);
  SegmentWriter writer;
  ASSERT_TRUE(writer.Load(path));
  const std::wstring edited = L"{\\rtf1\\ansi Changed \\{Picture#1\\} source.}";
  EXPECT_EQ(writer.UpdateSegmentRtf(edited, L"", L"", 2, L"1", true), SegmentUpdate::Written);
  EXPECT_EQ(Text(writer).find(L"{Picture#1}"), std::wstring::npos);
  EXPECT_EQ(PlainRows(path)[1][0], L"Changed {Picture#1} source.");
  EXPECT_NE(Bytes(folder_.Path() / "a_Bil.rtf").find("\\pict"), std::string::npos);
}

// A target that names its source's placeholder gets the source's picture, whether the row's
// editor gave it as RTF or a pre-translation or an engine put it into the cell as plain text.
TEST_F(SegmentWriterTest, ATargetsPlaceholderIsWrittenAsTheSourcesPicture) {
  const std::wstring targets[] = {L"{\\rtf1\\ansi Target \\{Picture#1\\} here.}",
                                  L"Target {Picture#1} here."};
  for (const std::wstring& target : targets) {
    SCOPED_TRACE(platform::WideToUtf8(target));
    const std::wstring path = WriteFile(kBilingual);
    SegmentWriter writer;
    ASSERT_TRUE(writer.Load(path));
    EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", target, 2, L"3", true), SegmentUpdate::Written);
    EXPECT_EQ(Text(writer).find(L"{Picture#1}"), std::wstring::npos);
    EXPECT_EQ(PlainRows(path)[1][2], L"Target {Picture#1} here.");
    const std::string bytes = Bytes(folder_.Path() / "a_Bil.rtf");
    const std::size_t first = bytes.find("\\pict");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(bytes.find("\\pict", first + 1), std::string::npos) << "the target's picture";
  }
}

// The table's save writes every row, and a value column that still shows the loaded "00"
// leaves the stored value alone.
TEST_F(SegmentWriterTest, SavingTheTableKeepsStoredValues) {
  const std::wstring path = WriteFile(kBilingual);
  SegmentWriter writer;
  ASSERT_TRUE(writer.Load(path));
  std::vector<SegmentRow> cells;
  for (const SegmentRow& row : writer.Rows()) {
    cells.push_back(CellsForWrite(row.source + L"\\par\r\n}", L"00", row.target));
  }
  cells[0] = CellsForWrite(cells[0].source, L"00K", L"{\\rtf1\\ansi Confirmed.\\par\r\n}");
  const SegmentWriter::RowsWritten written = writer.WriteRows(cells);
  EXPECT_TRUE(written.changed);
  EXPECT_TRUE(written.saved);
  EXPECT_EQ(written.firstFailed, -1);
  const auto rows = PlainRows(path);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::array<std::wstring, 3>{L"First source.", L"85K", L"Confirmed."}));
  EXPECT_EQ(rows[1][1], L"70");
  EXPECT_EQ(rows[2][1], L"100");
  EXPECT_EQ(rows[3][1], L"");
}

// A loaded row shows "00" whatever its segment holds; confirming it must not wipe the match value.
TEST_F(SegmentWriterTest, AConfirmedLoadedRowKeepsItsStoredMatchValue) {
  struct Case {
    int row;
    const wchar_t* value;
    const wchar_t* stored;
  };
  const Case cases[] = {
      {1, L"00K", L"85K"},   // stored 85
      {3, L"00K", L"100K"},  // stored 100
      {4, L"00K", L"00K"},   // nothing stored
      {1, L"70", L"70"},     // a value the grid gave is written as given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::wstring path = WriteFile(kBilingual);
    SegmentWriter writer;
    ASSERT_TRUE(writer.Load(path));
    const SegmentRow row = writer.Rows()[c.row - 1];
    EXPECT_EQ(writer.UpdateSegmentRtf(row.source, c.value, row.target, c.row, L"23", true),
              SegmentUpdate::Written);
    EXPECT_EQ(PlainRows(path)[c.row - 1][1], c.stored);
    // Confirming again keeps the one mark.
    const std::wstring stored = c.stored;
    if (stored.back() == L'K') EXPECT_EQ(ConfirmedValue(L"00K", stored), stored);
  }
}

// Only a save that worked counts: a folder standing where the file was makes it fail.
TEST_F(SegmentWriterTest, AFailedSaveIsAFailedWrite) {
  const std::wstring path = WriteFile(kBilingual);
  SegmentWriter writer;
  ASSERT_TRUE(writer.Load(path));
  std::filesystem::remove(folder_.Path() / "a_Bil.rtf");
  std::filesystem::create_directory(folder_.Path() / "a_Bil.rtf");
  EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"New", 1, L"3", true), SegmentUpdate::Failed);
  EXPECT_FALSE(writer.Written());
  EXPECT_FALSE(writer.SaveDocumentFile());
  EXPECT_EQ(writer.InsertSegmentAbove(L"", L"00", L"", 1), SegmentUpdate::Failed);
  EXPECT_FALSE(writer.Written());
  // The message names the file and the system's reason.
  EXPECT_TRUE(ui_.LastText().starts_with(L"保存文档失败。\n")) << platform::WideToUtf8(ui_.LastText());
  EXPECT_NE(ui_.LastText().find(path), std::wstring::npos);
  // The edit stays in the document for a later save elsewhere.
  EXPECT_TRUE(writer.WriteDocumentFile(folder_.Wide(L"b_Bil.rtf")));
  EXPECT_TRUE(writer.Written());
  EXPECT_EQ(PlainRows(folder_.Wide(L"b_Bil.rtf"))[1][2], L"New");
}

// The table's save after a failed one: the rows are in the document already and so unchanged,
// and the file still gets them.
TEST_F(SegmentWriterTest, ASaveAfterAFailedOneWritesWhatTheFailedOneLeft) {
  const std::wstring path = WriteFile(kBilingual);
  SegmentWriter writer;
  ASSERT_TRUE(writer.Load(path));
  std::vector<SegmentRow> rows = writer.Rows();
  rows[0].target = L"New";
  std::filesystem::remove(folder_.Path() / "a_Bil.rtf");
  std::filesystem::create_directory(folder_.Path() / "a_Bil.rtf");
  const SegmentWriter::RowsWritten failed = writer.WriteRows(rows);
  EXPECT_TRUE(failed.changed);
  EXPECT_FALSE(failed.saved);
  std::filesystem::remove(folder_.Path() / "a_Bil.rtf");
  const SegmentWriter::RowsWritten again = writer.WriteRows(rows);
  EXPECT_FALSE(again.changed);
  EXPECT_TRUE(again.saved);
  ASSERT_TRUE(std::filesystem::is_regular_file(folder_.Path() / "a_Bil.rtf"));
  EXPECT_EQ(PlainRows(path)[0][2], L"New");
  // Once written, an unchanged table writes nothing more.
  std::filesystem::remove(folder_.Path() / "a_Bil.rtf");
  EXPECT_TRUE(writer.WriteRows(rows).saved);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "a_Bil.rtf"));
}

TEST_F(SegmentWriterTest, StructuralEditsChangeTheRightSegments) {
  struct Case {
    const char* name;
    std::function<SegmentUpdate(SegmentWriter&)> edit;
    std::vector<std::array<std::wstring, 3>> rows;
  };
  const std::array<std::wstring, 3> first{L"First source.", L"85", L"First target."};
  const std::array<std::wstring, 3> second{L"Second {Picture#1} source.", L"70",
                                           L"Second oldnew under target."};
  const std::array<std::wstring, 3> third{L"Third source.", L"100", L"Third target."};
  const std::array<std::wstring, 3> fourth{L"Fourth source.", L"", L""};
  const Case cases[] = {
      {"below", [](SegmentWriter& w) { return w.InsertSegmentBelow(L"", L"00", L"", 2); },
       {first, second, {L" ", L"00", L" "}, third, fourth}},
      {"delete", [](SegmentWriter& w) { return w.DeleteSegment(2); }, {first, third, fourth}},
      {"split",
       [](SegmentWriter& w) {
         SegmentRow firstPart = CellsForWrite(L"Third", L"00", L"Third target.");
         return w.SplitSegmentRtf(firstPart, L"source.", L"00", L"", 4);
       },
       {first, second, {L"Third", L"100", L"Third target."}, {L"source.", L"00", L" "}, fourth}},
      {"merge",
       [](SegmentWriter& w) {
         return w.MergeWithNextSegmentRtf(L"{\\rtf1\\ansi Third source. Fourth source.\\par\r\n}",
                                          L"00", L"Third target.", 3);
       },
       {first, second, {L"Third source. Fourth source.", L"00", L"Third target."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = WriteFile(kBilingual);
    SegmentWriter writer;
    ASSERT_TRUE(writer.Load(path));
    EXPECT_EQ(writer.UpdateSegmentRtf(L"", L"", L"Third target.", 3, L"3", false),
              SegmentUpdate::Unchanged);  // the writer remembers row 3
    EXPECT_EQ(c.edit(writer), SegmentUpdate::Written);
    EXPECT_EQ(PlainRows(path), c.rows);
    EXPECT_NE(Text(writer).find(L"{0>Broken source{>lost<0}"), std::wstring::npos);
  }
  SegmentWriter writer;
  ASSERT_TRUE(writer.Load(WriteFile(kBilingual)));
  EXPECT_EQ(writer.DeleteSegment(5), SegmentUpdate::Failed);
  EXPECT_EQ(writer.MergeWithNextSegmentRtf(L"a", L"00", L"b", 4), SegmentUpdate::Failed);
  EXPECT_NE(Text(writer).find(L"{0>Fourth source.<}{><0}"), std::wstring::npos);
}

TEST_F(SegmentWriterTest, ParagraphMergeJoinsEachParagraphIntoItsLastSegment) {
  struct Case {
    bool spaced;
    std::wstring joined;
  };
  for (const Case& c : {Case{true, L"a b c"}, Case{false, L"abc"}}) {
    const std::wstring path = WriteFile(
        "{\\rtf1\\ansi \\{0>A.<\\}90\\{>a<0\\} \\{0>B.<\\}80\\{>b<0\\}\\{0>C.<\\}70\\{>c<0\\}\\par\n"
        "\\{0>D.<\\}60\\{>{\\b d}<0\\}\\par\n}");
    SegmentWriter writer;
    ASSERT_TRUE(writer.Load(path));
    EXPECT_TRUE(writer.MergeSegmentsIntoParagraphs(c.spaced));
    EXPECT_TRUE(writer.SaveDocumentFile());
    const std::vector<std::array<std::wstring, 3>> expected = {{L"A. B.C.", L"00", c.joined},
                                                               {L"D.", L"60", L"d"}};
    EXPECT_EQ(PlainRows(path), expected);
    // A paragraph of one segment keeps its formatting.
    EXPECT_NE(Bytes(folder_.Path() / "a_Bil.rtf").find("\\b"), std::string::npos);
  }
  EXPECT_TRUE(ui_.shown.empty());
  SegmentWriter broken;
  ASSERT_TRUE(broken.Load(WriteFile(kBilingual)));
  EXPECT_FALSE(broken.MergeSegmentsIntoParagraphs(true));
  EXPECT_EQ(ui_.LastText(), std::wstring(kMergeFormatBroken));
  EXPECT_EQ(broken.Rows().size(), 3u);  // rows 3 and 4 joined; row 1 and 2 stay apart
}

// A working file is written in the format its name says: a file of a plain-text name is read
// back as text, so RTF in it would turn its pairs into codes.
TEST_F(SegmentWriterTest, TheFileIsWrittenInTheFormatOfItsName) {
  constexpr const char* kPlain =
      "{0>First source.<}85{>First target.<0} {0>Second source.<}70{>Second target.<0}\r\n"
      "{0>Third source.<}100{>Third target.<0}\r\n";
  struct Case {
    std::wstring name;
    const char* content;
    bool rtf;  // written as RTF
  };
  const Case cases[] = {
      {L"t_Bil.txt", kPlain, false},      {L"t_Bil.TXT", kPlain, false},
      {L"t_Bil", kPlain, false},          {L"t_Bil.rtf", kBilingual, true},
      {L"t_Bil.RTF", kBilingual, true},   {L"t_Bil.doc", kBilingual, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.name));
    const std::wstring path = WriteFile(c.content, c.name);
    SegmentWriter writer;
    ASSERT_TRUE(writer.Load(path));
    ASSERT_EQ(writer.UpdateSegmentRtf(L"", L"", L"{\\rtf1\\ansi {\\b New} target.}", 1, L"3", true),
              SegmentUpdate::Written);
    const std::string bytes = Bytes(folder_.Path() / std::filesystem::path(c.name));
    EXPECT_EQ(bytes.starts_with("{\\rtf"), c.rtf) << bytes.substr(0, 60);
    const auto rows = PlainRows(path);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::array<std::wstring, 3>{L"First source.", L"85", L"New target."}));
    EXPECT_EQ(rows[2][2], L"Third target.");
    if (!c.rtf) {
      // Everything but the row written is as it was, byte for byte.
      std::string expected = c.content;
      const std::string old = "First target.";
      expected.replace(expected.find(old), old.size(), "New target.");
      EXPECT_EQ(bytes, expected);
    }
  }
  EXPECT_TRUE(ui_.shown.empty()) << platform::WideToUtf8(ui_.LastText());
}

}  // namespace
}  // namespace table
