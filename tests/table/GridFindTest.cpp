// The find dialog over the table: a column searched cell by cell, the highlight in the grid's
// find settings, replacing written back through the row writer, marking in the cells.
#include "editor/GridFind.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/RecordingUi.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Protection.h"
#include "services/table/IEditGrid.h"

namespace {

using editor::GridFind;
using editor::GridFindDirection;
using table::SegmentUpdate;

constexpr rt::ColorRef kOrange = rt::Rgb(246, 185, 77);

// The text goes through a control and back, so the cells hold RTF as the control itself writes it.
// It is pasted in unescaped: a brace or backslash in it would be read as RTF.
std::wstring FindRtf(std::wstring_view plain) {
  rt::COleRichEditCtrl e;
  e.SetRtf(std::wstring(L"{\\rtf1 ") + std::wstring(plain) + L"}");
  std::wstring out;
  e.GetRtf(out, true);
  return out;
}

// Trailing CR and LF are cut off because the control may end the text with a paragraph break,
// which would make each comparison with a literal fail.
std::wstring Plain(const std::wstring& rtf) {
  rt::COleRichEditCtrl e;
  e.SetRtf(rtf);
  std::wstring text = e.Doc().TextRange(0, e.Doc().Length());
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
  return text;
}

// Rows of the table with the row writer behind them; row 0 is the heading.
class FakeGrid : public editor::GridFindTarget {
 public:
  // Each target lands one row below its index, so targets[0] is in row 1, column 3. Column 1 holds
  // the same "src" in each data row, which the scope test relies on.
  explicit FakeGrid(std::vector<std::wstring> targets) {
    rows.push_back({L"", L"原文", L"", L"译文"});
    for (const auto& t : targets) rows.push_back({L"", FindRtf(L"src"), L"00", FindRtf(t)});
  }
  // The count includes the heading: three targets give 4.
  int RowCount() override { return static_cast<int>(rows.size()); }
  // at() throws for a row or column outside the table, so a search that runs off the grid fails
  // the test instead of reading stray memory.
  std::wstring CellText(int row, int column) override { return rows.at(row).at(column); }
  // Changes the cell without an entry in written, which lets a test tell a mark put into the cell
  // from a write through WriteCell.
  void SetCellText(int row, int column, const std::wstring& rtf) override {
    rows.at(row).at(column) = rtf;
  }
  table::GridMarkSettings& Highlight() override { return marks; }
  void RedrawCell(int, int) override {}
  void RedrawColumn(int column) override { redrawnColumns.push_back(column); }
  void EnsureVisible(int row, int) override { shownRow = row; }
  // Bits add up over the calls, so a comparison with a single flag also proves that no other flag
  // was raised.
  void AddUnsavedFlags(int bits) override { unsaved |= bits; }
  // A refused row keeps its old text and gets no entry in written. The key alone decides: a row
  // stored in failingRows with the value false is refused too.
  SegmentUpdate WriteCell(int row, int column, const std::wstring& rtf) override {
    if (failingRows.count(row)) return SegmentUpdate::Failed;
    rows.at(row).at(column) = rtf;
    written.push_back({row, column});
    return SegmentUpdate::Written;
  }
  std::wstring Target(int row) { return Plain(rows.at(row).at(3)); }

  // Open to the tests, which change a cell behind the finder's back or append a row with RTF of
  // their own.
  std::vector<std::vector<std::wstring>> rows;
  table::GridMarkSettings marks;
  std::vector<int> redrawnColumns;
  std::vector<std::pair<int, int>> written;
  std::map<int, bool> failingRows;
  int shownRow = -1;
  int unsaved = 0;
};

class GridFindTest : public ::testing::Test {
 protected:
  void Make(std::vector<std::wstring> targets) {
    grid = std::make_unique<FakeGrid>(std::move(targets));
    find = std::make_unique<GridFind>(*grid, kOrange);
    // Set directly, since a new finder has no earlier highlight to drop; switching the column of a
    // running search goes through OnScope.
    find->scopeColumn = 3;
  }
  // One recorder serves the whole test, however often Make is called. Messages pile up over the
  // cases of a loop, so the checks look at the last one.
  platform::ScopedRecordingUi ui;
  std::unique_ptr<FakeGrid> grid;
  // Declared after grid, so at the end of a test it is destroyed before the grid it was built on.
  std::unique_ptr<GridFind> find;
};

struct FindCase {
  const char* name;
  std::wstring text;
  bool matchCase, wholeWord;
  GridFindDirection direction;
  // (row, start) of each hit in turn, until the rows are exhausted.
  std::vector<std::pair<int, int>> hits;
};

// The four rows are chosen to separate the options. "ab" without case hits row 1 at 0 and 3, row 2
// at 2, and rows 3 and 4 at 0. Matching case drops {1, 3} and {3, 0}; whole word drops row 4,
// where "abc" runs on.
TEST_F(GridFindTest, FindsCellByCellInEachDirectionAndEndsWhenTheRowsAreSearched) {
  const FindCase cases[] = {
      {"down, every hit in a cell", L"ab", false, false, GridFindDirection::Down,
       {{1, 0}, {1, 3}, {2, 2}, {3, 0}, {4, 0}}},
      {"match case", L"ab", true, false, GridFindDirection::Down, {{1, 0}, {2, 2}, {4, 0}}},
      {"whole word", L"ab", false, true, GridFindDirection::Down,
       {{1, 0}, {1, 3}, {2, 2}, {3, 0}}},
      {"up from the last row", L"ab", false, false, GridFindDirection::Up,
       {{4, 0}, {3, 0}, {2, 2}, {1, 3}, {1, 0}}},
      {"all goes down", L"AB", true, false, GridFindDirection::All, {{1, 3}, {3, 0}}},
      {"the heading is not searched", L"译文", false, false, GridFindDirection::Down, {}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    Make({L"ab AB", L"x ab", L"AB", L"abc"});
    find->findText = c.text;
    find->matchCase = c.matchCase;
    find->wholeWord = c.wholeWord;
    find->OnDirection(c.direction);
    std::vector<std::pair<int, int>> hits;
    while (find->OnFindNext()) {
      hits.push_back({grid->marks.matchRow, grid->marks.matchStart});
      EXPECT_EQ(grid->marks.column, 3);
      // The end lies one past the last character: for "ab" found at 3 the highlight is 3 to 5.
      EXPECT_EQ(grid->marks.matchEnd - grid->marks.matchStart, static_cast<int>(c.text.size()));
      EXPECT_EQ(grid->shownRow, grid->marks.matchRow);
      // The longest case has 5 hits. A search that wrapped round to the top would never return
      // false, and this bound stops the loop.
      ASSERT_LT(hits.size(), 10u);
    }
    EXPECT_EQ(hits, c.hits);
    ASSERT_FALSE(ui.shown.empty());
    // The end message is due even without a single hit, as in the heading case, where the text
    // stands in row 0 alone.
    EXPECT_EQ(ui.shown.back().text, L"查询结束！");
    EXPECT_FALSE(find->Found());
  }
}

TEST_F(GridFindTest, EmptyTextsAreRefusedWithTheirMessages) {
  struct Case {
    const char* name;
    std::wstring text;
    // A common int result lets one table hold calls that return bool and calls that return a
    // count; a refusal is 0 for both. The lambdas capture nothing, so they convert to this pointer
    // type.
    int (*run)(GridFind&);
    std::wstring message;
  };
  const Case cases[] = {
      {"find, empty", L"", [](GridFind& f) { return int(f.OnFindNext()); },
       L"请输入需要查找（替换）的字符串！"},
      {"find, white space", L"  ", [](GridFind& f) { return int(f.OnFindNext()); },
       L"请输入需要查找（替换）的字符串！"},
      {"replace", L"", [](GridFind& f) { return int(f.OnReplace()); }, L"请输入需要查找的字符串！"},
      {"replace all", L"", [](GridFind& f) { return f.OnReplaceAll(); },
       L"请输入需要替换的字符串！"},
      {"mark all", L"", [](GridFind& f) { return f.OnMarkAll(); }, L"请输入需要查找的字符串！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table holds searchable text, so the 0 comes from the refused find text and not from a
    // grid without matches.
    Make({L"ab"});
    find->findText = c.text;
    EXPECT_EQ(c.run(*find), 0);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, c.message);
    EXPECT_TRUE(grid->written.empty());
  }
}

// "cats" contains "cat", so a search resumed at the old start would find its own insertion again.
// After the second press row 2 reads "cats cat" and the next match is at 5, past the four inserted
// letters and the space.
TEST_F(GridFindTest, ReplaceWritesTheCellThroughTheRowWriterAndGoesOnAfterTheInsertedText) {
  Make({L"a cat", L"cat cat"});
  find->findText = L"cat";
  find->replaceText = L"cats";
  // The first press finds the first match and replaces it; each press then the next one.
  EXPECT_TRUE(find->OnReplace());
  EXPECT_EQ(grid->Target(1), L"a cats");
  EXPECT_EQ(grid->written, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(grid->marks.matchRow, 2);
  EXPECT_EQ(grid->marks.matchStart, 0);
  EXPECT_TRUE(find->OnReplace());
  EXPECT_EQ(grid->marks.matchStart, 5);
  // The last press still returns true because it replaced something, although no further match
  // follows and the end message appears.
  EXPECT_TRUE(find->OnReplace());
  EXPECT_EQ(grid->Target(2), L"cats cats");
  EXPECT_EQ(grid->Target(1), L"a cats");
  EXPECT_EQ(ui.shown.back().text, L"查询结束！");
  // A cell changed since its match was found is not replaced at the old place.
  find->findText = L"a c";
  ASSERT_TRUE(find->OnFindNext());
  // Six letters, as many as in "a cats", so the old match range 0 to 3 still exists in the cell.
  // Only a look at the text itself can show that the match is gone.
  grid->rows[1][3] = FindRtf(L"zzzzzz");
  EXPECT_FALSE(find->OnReplace());
  EXPECT_EQ(grid->Target(1), L"zzzzzz");
}

// In the first case "ab ab" gives two replacements and the last row one, 3 in all. The inserted
// "abab" is not searched again, otherwise the run would not end.
TEST_F(GridFindTest, ReplaceAllCountsWhatWasReplacedAndWritesEachChangedRowOnce) {
  struct Case {
    const char* name;
    std::vector<std::wstring> targets;
    std::wstring find, replace;
    bool matchCase;
    std::vector<std::wstring> after;
    std::wstring message;
  };
  const Case cases[] = {
      {"a replacement holding the find text ends", {L"ab ab", L"x", L"ab"}, L"ab", L"abab", false,
       {L"abab abab", L"x", L"abab"}, L"替换3个匹配项！"},
      {"match case leaves the other case", {L"Ab ab"}, L"ab", L"c", true, {L"Ab c"},
       L"替换1个匹配项！"},
      {"match case off takes both", {L"Ab ab"}, L"ab", L"c", false, {L"c c"}, L"替换2个匹配项！"},
      {"nothing found", {L"x"}, L"ab", L"c", false, {L"x"}, L"替换0个匹配项！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.targets);
    find->findText = c.find;
    find->replaceText = c.replace;
    find->matchCase = c.matchCase;
    const int count = find->OnReplaceAll();
    for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(grid->Target(int(i) + 1), c.after[i]);
    EXPECT_EQ(find->statusText, c.message);
    // Dropping the first two characters leaves the number in front, and stoi stops at the
    // character after it: "替换3个匹配项！" gives 3.
    EXPECT_EQ(count, std::stoi(std::wstring(c.message.substr(2))));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, c.message);
    EXPECT_EQ(ui.shown.back().caption, L"信息提示");
    EXPECT_EQ(ui.shown.back().icon, platform::Icon::Information);
    for (const auto& [row, column] : grid->written) EXPECT_EQ(column, 3);
  }
}

// Equal texts end the run silently, with neither a message nor a write. With row 1 refused, two
// cells match but just the one in row 2 counts, so both the result and the message say 1.
TEST_F(GridFindTest, ReplaceAllWithEqualTextsDoesNothingAndARowTheFileRefusedIsNotCounted) {
  Make({L"ab", L"ab"});
  find->findText = L"ab";
  find->replaceText = L"ab";
  EXPECT_EQ(find->OnReplaceAll(), 0);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_TRUE(grid->written.empty());

  grid->failingRows[1] = true;
  find->replaceText = L"c";
  EXPECT_EQ(find->OnReplaceAll(), 1);
  EXPECT_EQ(ui.shown.back().text, L"替换1个匹配项！");
}

TEST_F(GridFindTest, ProtectedMarkupInACellIsNeverReplaced) {
  // Leaves the heading alone in the table, so the row appended next becomes row 1.
  Make({});
  // The cell holds "ab" as protected markup and "ab" as plain text.
  grid->rows.push_back({L"", FindRtf(L"src"), L"00", L"{\\rtf1 {\\protect ab}ab}"});
  find->findText = L"ab";
  find->replaceText = L"X";
  EXPECT_EQ(find->OnReplaceAll(), 1);
  // The visible text is "abab"; the first pair is protected and stays, the second becomes "X".
  EXPECT_EQ(grid->Target(1), L"abX");
}

// "ab x ab" holds two matches and "ab" one, hence 3. Two things are told apart here: the
// background colour stored in the cells, and the markAll switch in the grid's settings.
TEST_F(GridFindTest, MarkWritesTheMarkIntoTheCellAndMarkAllSwitchesTheLiveMarks) {
  Make({L"ab x ab", L"ab"});
  find->findText = L"ab";
  EXPECT_EQ(find->OnMarkAll(), 3);
  EXPECT_TRUE(grid->marks.markAll);
  EXPECT_EQ(find->statusText, L"查找标记匹配字符串共 3个");
  EXPECT_EQ(grid->unsaved, table::kTargetUnsaved);
  EXPECT_TRUE(grid->written.empty());  // marks reach the file with the column's save
  rt::COleRichEditCtrl cell;
  cell.SetRtf(grid->rows[1][3]);
  EXPECT_EQ(cell.Doc().FormatAt(0).backColor, kOrange);
  // The automatic background flag must be cleared as well, since a run that carries it does not
  // show its own colour. Position 3 is the unmarked "x" and keeps the flag.
  EXPECT_FALSE(cell.Doc().FormatAt(0).Is(rt::cf::AutoBackColor));
  EXPECT_TRUE(cell.Doc().FormatAt(3).Is(rt::cf::AutoBackColor));

  // A second press takes the live marks away; the marks in the cells stay.
  find->OnMarkAll();
  EXPECT_FALSE(grid->marks.markAll);
  cell.SetRtf(grid->rows[2][3]);
  EXPECT_EQ(cell.Doc().FormatAt(0).backColor, kOrange);

  find->Close();
  EXPECT_FALSE(grid->marks.markAll);
  EXPECT_EQ(grid->marks.matchRow, -1);
}

// The live marks follow each press, whatever mark or an earlier mark all left behind.
TEST_F(GridFindTest, EveryPressOfMarkAllSwitchesTheLiveMarks) {
  Make({L"ab", L"x ab"});
  find->findText = L"ab";
  // Two single marks move the search to row 2 and leave coloured cells behind, so the first press
  // of mark all starts from a used state and not from a new finder.
  find->OnMark();
  find->OnMark();
  ASSERT_EQ(find->Row(), 2);
  const bool live[] = {true, false, true, false};
  for (int press = 0; press < 4; ++press) {
    SCOPED_TRACE(press);
    find->OnMarkAll();
    EXPECT_EQ(grid->marks.markAll, live[press]);
    EXPECT_EQ(grid->marks.column, 3);
  }
  // A new search over the grid starts with the live marks off: the first press shows them.
  find->Close();
  // A second finder on the same grid shares its settings and the cells already marked, yet its
  // first press has to switch the live marks on.
  GridFind again(*grid, kOrange);
  again.scopeColumn = 3;
  again.findText = L"ab";
  again.OnMarkAll();
  EXPECT_TRUE(grid->marks.markAll);
}

// "src" stands in both rows, so a hit in row 1 proves the restart: a search carried on from the
// old match in row 2 could not return there.
TEST_F(GridFindTest, AnotherScopeDropsTheOldHighlightAndSearchesFromTheTop) {
  Make({L"ab", L"ab"});
  find->findText = L"ab";
  ASSERT_TRUE(find->OnFindNext());
  ASSERT_TRUE(find->OnFindNext());
  EXPECT_EQ(grid->marks.matchRow, 2);
  find->OnScope(1);
  find->findText = L"src";
  ASSERT_TRUE(find->OnFindNext());
  EXPECT_EQ(grid->marks.matchRow, 1);
  EXPECT_EQ(grid->marks.column, 1);
}

}  // namespace
