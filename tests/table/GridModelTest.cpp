// The segment grid's model without a window: the running sums of the row heights, counts and
// the focus across inserts and deletes, the key table, selection rules, a column selection
// past 65,536 rows, scroll arithmetic at the end, and fitting rows after a width change.
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "table/GridCellRich.h"
#include "table/GridModel.h"
#include "tests/table/FakeGridHost.h"

namespace {

using namespace table;

// What the model asked of its window. Shown scroll bars take their room from the client
// area, as a window's do, and the new size resets the bars again.
class RecordingWindow : public GridWindow {
 public:
  GridModel* grid = nullptr;
  int width = 0, height = 0;
  bool resizing = false;
  void ApplyScrollBars(const ScrollBars& bars) override {
    if (!grid || resizing) return;
    const int w = width - (bars.vertical ? 15 : 0), h = height - (bars.horizontal ? 15 : 0);
    if (w == grid->ClientWidth() && h == grid->ClientHeight()) return;
    resizing = true;
    grid->SetClientSize(w, h);
    grid->ResetScrollBars();
    resizing = false;
  }
  std::vector<std::pair<int, CCellID>> notes;
  std::vector<std::pair<int, int>> posted;
  std::vector<CellRect> invalidated;
  int invalidatedAll = 0;
  int translations = 0;
  int hidden = 0;
  int editorRow = -1;
  std::wstring editedRtf;
  std::vector<TrackerBand> tracker;
  void InvalidateRect(CellRect r) override { invalidated.push_back(r); }
  void InvalidateAll() override { ++invalidatedAll; }
  int Notify(int code, int row, int col) override {
    notes.emplace_back(code, CCellID(row, col));
    return 0;
  }
  void PostOwnerMessage(int w, int l) override { posted.emplace_back(w, l); }
  void HideEditors() override { ++hidden; }
  int ShownEditorRow() override { return editorRow; }
  bool EditedTarget(int row, std::wstring& rtf) override {
    if (row != editorRow || editedRtf.empty()) return false;
    rtf = editedRtf;
    return true;
  }
  void RowMadeCurrent() override { ++translations; }
  void ShowTracker(const TrackerBand& band) override { tracker.push_back(band); }
  void Clear() {
    notes.clear();
    posted.clear();
    invalidated.clear();
    invalidatedAll = translations = hidden = 0;
  }
};

// rows x cols with rowHeight and colWidth everywhere, the cell text "r,c", a client area of
// width x height with 15-pixel scroll bars.
struct TestGrid {
  table_test::TestFonts fonts;
  RecordingWindow window;
  GridModel grid;
  TestGrid(int rows, int cols, int fixedRows, int fixedCols, int rowHeight = 20,
           int colWidth = 100, int width = 400, int height = 200) {
    grid.SetWindow(&window);
    window.grid = &grid;
    window.width = width;
    window.height = height;
    grid.SetScrollBarSize(15, 15);
    grid.SetClientSize(width, height);
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(fixedRows);
    grid.SetFixedColumnCount(fixedCols);
    for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, colWidth);
    for (int r = 0; r < rows; ++r) {
      grid.SetRowHeight(r, rowHeight);
      for (int c = 0; c < cols; ++c)
        grid.SetItemText(r, c, std::to_wstring(r) + L"," + std::to_wstring(c));
    }
    grid.ResetScrollBars();
    window.Clear();
  }
};

// ---------------------------------------------------------------- running sums

TEST(SizeTreeTest, SumsAndLookupsMatchACountOverRandomSizes) {
  std::mt19937 random(7);
  SizeTree tree;
  std::vector<int> plain;
  tree.Resize(300, 0);
  plain.assign(300, 0);
  for (int step = 0; step < 2000; ++step) {
    const int op = random() % 10;
    if (op < 7 || plain.empty()) {
      if (plain.empty()) {
        tree.Insert(0, 5);
        plain.insert(plain.begin(), 5);
        continue;
      }
      const int i = random() % plain.size();
      const int size = random() % 4 == 0 ? 0 : random() % 40;
      tree.Set(i, size);
      plain[i] = size;
    } else if (op < 9) {
      const int i = random() % (plain.size() + 1);
      tree.Insert(i, 17);
      plain.insert(plain.begin() + i, 17);
    } else {
      const int i = random() % plain.size();
      tree.Erase(i);
      plain.erase(plain.begin() + i);
    }
  }
  std::vector<std::int64_t> before(plain.size() + 1, 0);
  for (std::size_t i = 0; i < plain.size(); ++i) before[i + 1] = before[i] + plain[i];
  ASSERT_EQ(tree.Count(), static_cast<int>(plain.size()));
  for (std::size_t i = 0; i <= plain.size(); ++i) ASSERT_EQ(tree.Before(i), before[i]) << i;
  for (std::int64_t y = 0; y <= before.back() + 3; ++y) {
    int expectAt = static_cast<int>(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (before[i + 1] > y) {
        expectAt = static_cast<int>(i);
        break;
      }
    }
    ASSERT_EQ(tree.ItemAt(y), expectAt) << y;
    int expectReach = static_cast<int>(plain.size());
    for (std::size_t i = 0; i <= plain.size(); ++i) {
      if (before[i] >= y) {
        expectReach = static_cast<int>(i);
        break;
      }
    }
    ASSERT_EQ(tree.FirstReaching(y), expectReach) << y;
  }
}

// ---------------------------------------------------------------- counts and storage

TEST(GridModelTest, CountsSizesAndFixedStates) {
  TestGrid t(5, 3, 1, 1);
  GridModel& g = t.grid;
  EXPECT_EQ(g.GetItemState(0, 0) & (GCS_FIXED | GCS_FIXEDROW | GCS_FIXEDCOL), 0x70u);
  EXPECT_EQ(g.GetItemState(0, 2) & 0x70u, 0x30u);
  EXPECT_EQ(g.GetItemState(3, 0) & 0x70u, 0x50u);
  EXPECT_EQ(g.GetItemState(3, 2) & 0x70u, 0u);

  // New rows take the normal default height, new columns the fixed-column default width,
  // an inserted row without heading the fixed-row default height.
  g.GetDefaultCell(false, false)->SetHeight(31);
  g.GetDefaultCell(false, true)->SetWidth(44);
  g.GetDefaultCell(true, false)->SetHeight(27);
  g.SetRowCount(6);
  EXPECT_EQ(g.GetRowHeight(5), 31);
  g.SetColumnCount(4);
  EXPECT_EQ(g.GetColumnWidth(3), 44);
  EXPECT_EQ(g.InsertRow(L"", 2), 2);
  EXPECT_EQ(g.GetRowHeight(2), 27);

  EXPECT_EQ(g.InsertRow(L"x", 0), -1);                // inside the fixed rows
  EXPECT_EQ(g.InsertRow(L"x", g.GetRowCount()), -1);  // appending needs -1
  EXPECT_EQ(g.InsertRow(L"7", -1), 7);
  EXPECT_EQ(g.GetItemText(7, 0), L"7");

  // Rows that stop being fixed keep only what their fixed column gives them, and take the
  // default cell's colours.
  g.SetFixedRowCount(3);
  g.SetItemBkColour(2, 2, RGB(9, 9, 9));
  EXPECT_EQ(g.GetItemState(2, 2) & 0x70u, 0x30u);
  g.SetFixedRowCount(1);
  EXPECT_EQ(g.GetItemState(2, 2) & 0x70u, 0u);
  EXPECT_EQ(g.GetItemState(2, 0) & 0x70u, 0x50u);
  EXPECT_EQ(g.GetCell(2, 2)->GetBackClr(), CLR_DEFAULT);

  // Fewer rows than fixed rows lowers the fixed count; outside reads are refused.
  g.SetFixedRowCount(3);
  g.SetRowCount(2);
  EXPECT_EQ(g.GetFixedRowCount(), 2);
  EXPECT_EQ(g.GetRowHeight(2), -1);
  EXPECT_EQ(g.GetCell(2, 0), nullptr);
  EXPECT_FALSE(g.SetItemText(5, 0, L"no"));
  EXPECT_EQ(g.GetItemText(-1, 0), L"");
  EXPECT_FALSE(g.SetColumnWidth(9, 10));
  EXPECT_FALSE(g.SetColumnWidth(0, -1));

  // Deleting a fixed row lowers the fixed count.
  EXPECT_TRUE(g.DeleteRow(0));
  EXPECT_EQ(g.GetFixedRowCount(), 1);
  EXPECT_TRUE(g.DeleteAllItems());
  EXPECT_EQ(g.GetRowCount(), 0);
  EXPECT_EQ(g.GetColumnCount(), 0);
  EXPECT_EQ(g.GetFixedRowCount(), 0);
}

TEST(GridModelTest, InsertAndDeleteKeepTheFocusOnTheSameData) {
  struct Case {
    const char* what;
    bool insert;
    int at;
    int focusAfter;  // -1: cleared
  };
  const Case cases[] = {
      {"insert above", true, 2, 5},
      {"insert at the focus row", true, 4, 5},
      {"insert below", true, 6, 4},
      {"append", true, -1, 4},
      {"delete above", false, 1, 3},
      {"delete the focus row", false, 4, -1},
      {"delete below", false, 6, 4},
  };
  for (const Case& c : cases) {
    TestGrid t(8, 3, 1, 0);
    GridModel& g = t.grid;
    g.SetFocusCell(4, 1);
    const std::wstring data = g.GetItemText(4, 1);
    if (c.insert) g.InsertRow(L"new", c.at);
    else g.DeleteRow(c.at);
    EXPECT_EQ(g.GetFocusCell().row, c.focusAfter) << c.what;
    if (c.focusAfter >= 0) {
      EXPECT_EQ(g.GetItemText(g.GetFocusCell().row, 1), data) << c.what;
      EXPECT_TRUE(g.GetItemState(g.GetFocusCell().row, 1) & GCS_FOCUSED) << c.what;
    }
  }
}

TEST(GridModelTest, CellTypeKeepsTheCellsPropertiesAndModifiedMarksClearTheSort) {
  TestGrid t(4, 3, 1, 0);
  GridModel& g = t.grid;
  g.SetItemBkColour(2, 1, RGB(1, 2, 3));
  g.SetItemState(2, 1, GCS_READONLY);
  ASSERT_TRUE(g.SetCellType(2, 1, CellClass<CGridCellRich>()));
  auto* rich = dynamic_cast<CGridCellRich*>(g.GetCell(2, 1));
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->GetText(), L"2,1");
  EXPECT_EQ(rich->GetBackClr(), RGB(1, 2, 3));
  EXPECT_TRUE(rich->GetState() & GCS_READONLY);
  EXPECT_EQ(rich->GetGrid(), &g);
  EXPECT_FALSE(g.SetCellType(9, 1, CellClass<CGridCellRich>()));

  g.SetSortColumn(2);
  g.SetItemText(1, 1, L"other column");
  EXPECT_EQ(g.GetSortColumn(), 2);
  g.SetItemText(1, 2, L"sorted column");
  EXPECT_EQ(g.GetSortColumn(), -1);
  EXPECT_TRUE(g.GetItemState(1, 2) & GCS_MODIFIED);
  g.SetModified(false);
  EXPECT_FALSE(g.GetItemState(1, 2) & GCS_MODIFIED);
  EXPECT_FALSE(g.GetModified());
}

TEST(GridModelTest, DefaultFontAndSystemColoursLeaveWhatWasSetOnPurpose) {
  TestGrid t(3, 2, 1, 0);
  GridModel& g = t.grid;
  CellFont own;
  own.face = L"Liberation Mono";
  g.GetCell(2, 1)->SetFont(&own);
  CellFont font;
  font.face = L"Liberation Serif";
  font.height = -19;
  g.SetDefaultFont(font);
  for (bool row : {false, true})
    for (bool col : {false, true}) EXPECT_EQ(*g.GetDefaultCell(row, col)->GetFont(), font);
  EXPECT_EQ(g.GetCell(2, 1)->GetFont()->face, L"Liberation Mono");
  EXPECT_EQ(g.GetCell(1, 1)->GetFont()->face, L"Liberation Serif");  // from its default cell

  g.GetDefaultCell(true, false)->SetBackClr(RGB(10, 20, 30));
  g.SystemColoursChanged(RGB(1, 1, 1), RGB(250, 250, 240), RGB(200, 200, 200), RGB(90, 90, 90));
  EXPECT_EQ(g.GetDefaultCell(false, false)->GetBackClr(), RGB(250, 250, 240));
  EXPECT_EQ(g.GetDefaultCell(false, false)->GetTextClr(), RGB(1, 1, 1));
  EXPECT_EQ(g.GetDefaultCell(true, false)->GetBackClr(), RGB(10, 20, 30));
  EXPECT_EQ(g.GetGridBkColor(), RGB(90, 90, 90));
  g.SetGridBkColor(RGB(5, 5, 5));
  g.SystemColoursChanged(RGB(0, 0, 0), RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160));
  EXPECT_EQ(g.GetGridBkColor(), RGB(5, 5, 5));
  EXPECT_EQ(g.GetDefaultCell(false, false)->GetBackClr(), RGB(255, 255, 255));
}

// ---------------------------------------------------------------- keys

TEST(GridModelTest, KeyNavigationTable) {
  using namespace gridkey;
  struct Case {
    const char* what;
    int row, col, key;
    GridKeyMods mods;
    int toRow, toCol;
    bool withDefault;
  };
  // 8 rows (row 0 fixed), 4 columns (column 0 fixed), all shown on screen.
  const Case cases[] = {
      {"down", 2, 1, Down, {}, 3, 1, false},
      {"down from the last row", 7, 2, Down, {}, 7, 2, false},
      {"up from the first data row", 1, 2, Up, {}, 1, 2, false},
      {"right from the last column", 3, 3, Right, {}, 3, 3, false},
      {"left stays out of the fixed column", 3, 1, Left, {}, 3, 1, false},
      {"tab", 2, 1, Tab, {}, 2, 2, true},
      {"tab wraps to the next row", 2, 3, Tab, {}, 3, 1, false},
      {"tab in the last cell", 7, 3, Tab, {}, 7, 3, true},
      {"shift+tab", 2, 2, Tab, {false, true}, 2, 1, true},
      {"shift+tab wraps to the previous row", 2, 1, Tab, {false, true}, 1, 3, false},
      {"shift+tab on the first data row", 1, 1, Tab, {false, true}, 1, 1, true},
      {"home", 4, 3, Home, {}, 4, 1, false},
      {"ctrl+home", 4, 3, Home, {true, false}, 1, 1, false},
      {"end", 4, 1, End, {}, 4, 3, false},
      {"ctrl+end", 4, 1, End, {true, false}, 7, 3, false},
      {"page down with nothing to scroll goes to the last row", 2, 2, Next, {}, 7, 2, false},
      {"page up with nothing to scroll goes to the first data row", 5, 2, Prior, {}, 1, 2,
       false},
      {"F2 does nothing", 3, 2, F2, {}, 3, 2, false},
      {"Delete does nothing", 3, 2, Delete, {}, 3, 2, false},
      {"another key", 3, 2, 'X', {}, 3, 2, true},
  };
  for (const Case& c : cases) {
    TestGrid t(8, 4, 1, 1, 20, 80, 400, 400);
    GridModel& g = t.grid;
    g.SetFocusCell(c.row, c.col);
    EXPECT_EQ(g.OnKeyDown(c.key, c.mods), c.withDefault) << c.what;
    EXPECT_EQ(g.GetFocusCell(), CCellID(c.toRow, c.toCol)) << c.what;
    if (CCellID(c.toRow, c.toCol) != CCellID(c.row, c.col)) {
      EXPECT_EQ(g.currentRow, c.toRow) << c.what;
      ASSERT_EQ(t.window.notes.size(), 2u) << c.what;
      EXPECT_EQ(t.window.notes[0].first, GVN_SELCHANGING) << c.what;
      EXPECT_EQ(t.window.notes[1].first, GVN_SELCHANGED) << c.what;
      EXPECT_TRUE(g.IsCellSelected(c.toRow, c.toCol)) << c.what;
    }
  }
}

TEST(GridModelTest, KeysSkipHiddenRowsAndColumns) {
  TestGrid t(8, 5, 1, 1, 20, 60, 400, 400);
  GridModel& g = t.grid;
  g.SetRowHeight(3, 0);
  g.SetColumnWidth(2, 0);
  g.SetFocusCell(2, 1);
  g.OnKeyDown(gridkey::Down, {});
  EXPECT_EQ(g.GetFocusCell(), CCellID(4, 1));
  g.OnKeyDown(gridkey::Up, {});
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));
  g.OnKeyDown(gridkey::Right, {});
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 3));
  g.SetRowHeight(7, 0);
  g.SetColumnWidth(4, 0);
  g.OnKeyDown(gridkey::End, {true, false});
  EXPECT_EQ(g.GetFocusCell(), CCellID(6, 3));
}

TEST(GridModelTest, PageKeysMoveByTheRowsTheTopRowMoved) {
  // 1 header row and 100 rows of 20 pixels; 200 - 20 = 180 pixels below the header: a page
  // is 180 pixels, so the top row moves 9 rows.
  TestGrid t(101, 3, 1, 0, 20, 100, 315, 200);
  GridModel& g = t.grid;
  g.SetFocusCell(5, 1);
  g.OnKeyDown(gridkey::Next, {});
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 10);
  EXPECT_EQ(g.GetFocusCell(), CCellID(14, 1));
  g.OnKeyDown(gridkey::Prior, {});
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 1);
  EXPECT_EQ(g.GetFocusCell(), CCellID(5, 1));
  g.OnKeyDown(gridkey::End, {true, false});
  EXPECT_EQ(g.GetFocusCell(), CCellID(100, 2));
  EXPECT_TRUE(g.IsCellVisible(100, 2));
  // At the bottom the top row cannot move: Page Down goes to the last row, which it is on.
  g.SetFocusCell(95, 1);
  g.OnKeyDown(gridkey::Next, {});
  EXPECT_EQ(g.GetFocusCell(), CCellID(100, 1));
}

TEST(GridModelTest, CtrlAAndArrowsInListModeSelectRowsAndTranslateNewRows) {
  TestGrid t(6, 5, 1, 0);
  GridModel& g = t.grid;
  g.SetListMode(true);
  g.SetSingleRowSelection(true);
  g.SetFocusCell(2, 1);
  g.OnKeyDown(gridkey::A, {true, false});
  EXPECT_EQ(g.SelectedCount(), 5u * 5u);
  ASSERT_FALSE(t.window.notes.empty());
  EXPECT_EQ(t.window.notes.front().first, GVN_SELCHANGING);
  EXPECT_EQ(t.window.notes.back().first, GVN_SELCHANGED);

  g.OnKeyDown(gridkey::Down, {});
  EXPECT_EQ(g.currentRow, 3);
  EXPECT_EQ(g.SelectedCount(), 5u);  // the one row, every column
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(g.IsCellSelected(3, c));
  EXPECT_EQ(t.window.translations, 1);
  EXPECT_EQ(g.markedRow, 3);
  g.OnKeyDown(gridkey::Down, {});
  EXPECT_EQ(t.window.translations, 2);
}

// ---------------------------------------------------------------- selection by the mouse

// The table view's grid: list mode, single row and column selection, a header row, five
// columns; the point in the middle of a cell.
struct TableGrid : TestGrid {
  TableGrid() : TestGrid(8, 5, 1, 0, 20, 70, 400, 300) {
    grid.SetListMode(true);
    grid.SetSingleRowSelection(true);
    grid.SetSingleColSelection(true);
    grid.SetRowResize(false);
  }
  void Click(int row, int col, GridKeyMods mods = {}) {
    CellRect r;
    ASSERT_TRUE(grid.GetCellRect(row, col, r));
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    grid.OnLButtonDown(x, y, mods);
    grid.OnLButtonUp(x, y);
  }
};

TEST(GridModelTest, HeaderAndRowClicksFollowTheTableViewRules) {
  struct Case {
    const char* what;
    int col;
    int chosen;
  };
  for (const Case& c : {Case{"source header", 1, 1}, Case{"target header", 3, 3},
                        Case{"number header", 0, -1}, Case{"match header", 2, -1},
                        Case{"aux header", 4, -1}}) {
    TableGrid t;
    t.Click(3, 2);
    t.window.Clear();
    t.Click(0, c.col);
    EXPECT_EQ(t.grid.chosenColumn, c.chosen) << c.what;
    EXPECT_EQ(t.grid.markedCol, c.chosen) << c.what;
    EXPECT_EQ(t.grid.currentRow, -1) << c.what;
    EXPECT_EQ(t.window.hidden, 1) << c.what;
    EXPECT_EQ(t.window.posted, (std::vector<std::pair<int, int>>{{0, 98}, {0, 96}})) << c.what;
    EXPECT_EQ(t.grid.SelectedCount(), 7u) << c.what;
    for (int r = 1; r < 8; ++r) EXPECT_TRUE(t.grid.IsCellSelected(r, c.col)) << c.what;
    EXPECT_FALSE(t.grid.IsCellSelected(0, c.col)) << c.what;
  }

  TableGrid t;
  t.Click(0, 1);
  ASSERT_EQ(t.grid.chosenColumn, 1);
  t.Click(4, 3);
  EXPECT_EQ(t.grid.chosenColumn, -1);  // any other selection drops the chosen column
  EXPECT_EQ(t.grid.currentRow, 4);
  EXPECT_EQ(t.grid.SelectedCount(), 5u);
  EXPECT_EQ(t.window.translations, 1);
  t.Click(4, 1);  // the same row: no new translation
  EXPECT_EQ(t.window.translations, 1);
  t.Click(5, 1);
  EXPECT_EQ(t.window.translations, 2);
  ASSERT_GE(t.window.notes.size(), 3u);
  const std::vector<int> codes{t.window.notes[t.window.notes.size() - 3].first,
                               t.window.notes[t.window.notes.size() - 2].first,
                               t.window.notes.back().first};
  EXPECT_EQ(codes, (std::vector<int>{GVN_SELCHANGING, GVN_SELCHANGED, NM_CLICK}));
}

TEST(GridModelTest, SelectionRangesAreClampedAndDeselectingTheTargetKeepsItsEdit) {
  TableGrid t;
  GridModel& g = t.grid;
  g.SetListMode(false);
  g.SetFixedColumnCount(1);
  g.SetSelectedRange(0, 0, 2, 2);
  EXPECT_FALSE(g.IsCellSelected(0, 1));
  EXPECT_FALSE(g.IsCellSelected(1, 0));
  EXPECT_TRUE(g.IsCellSelected(1, 1));
  EXPECT_EQ(g.SelectedCount(), 4u);
  g.SetSelectedRange(3, 3, 9, 3);  // past the last row: nothing new, the old range goes
  EXPECT_EQ(g.SelectedCount(), 0u);

  g.SetListMode(true);
  t.Click(2, 1);
  t.window.editorRow = 2;
  t.window.editedRtf = L"{\\rtf1 typed}";
  t.Click(3, 1);
  EXPECT_EQ(g.GetItemText(2, 3), L"{\\rtf1 typed}");
  EXPECT_EQ(g.GetItemText(2, 1), L"2,1");
}

TEST(GridModelTest, ColumnSelectionPast65536RowsKeepsEveryRowApart) {
  table_test::TestFonts fonts;
  RecordingWindow window;
  GridModel g;
  g.SetWindow(&window);
  g.SetClientSize(400, 300);
  g.SetColumnCount(2);
  g.SetRowCount(70001);
  g.SetFixedRowCount(1);
  g.SetSingleColSelection(true);
  g.OnLButtonDown(5, 2, {});  // the header of column 0
  g.OnLButtonUp(5, 2);
  EXPECT_EQ(g.SelectedCount(), 70000u);
  EXPECT_TRUE(g.IsCellSelected(1 + 65536, 0));
  EXPECT_TRUE(g.IsCellSelected(70000, 0));
  // A new selection of one cell leaves nothing of the column selected.
  g.SetSelectedRange(5, 1, 5, 1);
  EXPECT_EQ(g.SelectedCount(), 1u);
  EXPECT_FALSE(g.IsCellSelected(1 + 65536, 0));
  EXPECT_FALSE(g.IsCellSelected(5 + 65536, 0));
  EXPECT_TRUE(g.IsCellSelected(5, 1));
}

// ---------------------------------------------------------------- geometry and scrolling

TEST(GridModelTest, PointsMapToRowsThroughTheRowTops) {
  TestGrid t(400, 2, 1, 0, 20, 100, 215, 300);
  GridModel& g = t.grid;
  std::mt19937 random(3);
  for (int r = 1; r < 400; ++r) g.SetRowHeight(r, r % 17 == 0 ? 0 : 5 + random() % 40);
  for (int scroll : {0, 137, 4000}) {
    g.OnVScroll(sb::ThumbTrack, scroll);
    const int top = g.GetTopleftNonFixedCell().row;
    // Counted the slow way: rows from the top row on, below the header.
    int y = g.GetFixedRowHeight();
    for (int r = top; r < 400 && y < 300; ++r) {
      const int h = g.GetRowHeight(r);
      for (int dy = 0; dy < h; ++dy) ASSERT_EQ(g.GetCellFromPt(3, y + dy).row, r) << scroll;
      CellRect rect;
      if (h > 0) {
        ASSERT_TRUE(g.GetCellRect(r, 1, rect));
        EXPECT_EQ(rect.top, y);
        EXPECT_EQ(rect.bottom, y + h - 1);
      }
      y += h;
    }
    EXPECT_EQ(g.GetCellFromPt(3, 5).row, 0);  // the header row
    EXPECT_EQ(g.GetCellFromPt(3, 5, false).row, -1);
  }
  // A height change moves every row below it.
  const std::int64_t before = g.RowTop(300);
  g.SetRowHeight(10, g.GetRowHeight(10) + 11);
  EXPECT_EQ(g.RowTop(300), before + 11);
}

TEST(GridModelTest, ScrollArithmeticAtTheLastRow) {
  // 1 header + 30 rows of 20 pixels, 200 pixels of client: 180 below the header, so the
  // last nine rows fill the screen when the view is at the bottom.
  TestGrid t(31, 2, 1, 0, 20, 100, 300, 200);
  GridModel& g = t.grid;
  ASSERT_TRUE(g.Bars().vertical);
  EXPECT_EQ(g.Bars().vMax, 30 * 20 - 1);
  EXPECT_EQ(g.Bars().vPage, 180);
  for (int i = 0; i < 40; ++i) g.OnVScroll(sb::LineDown);
  EXPECT_EQ(g.GetScrollPos32(true), 600 - 180);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 22);
  const GridCellRange visible = g.GetVisibleNonFixedCellRange();
  EXPECT_EQ(visible.maxRow, 30);
  CellRect last;
  ASSERT_TRUE(g.GetCellRect(30, 0, last));
  EXPECT_EQ(last.bottom, 199);

  struct Case {
    const char* what;
    int start;
    int code;
    int track;
  };
  for (const Case& c : {Case{"line down at the end", 420, sb::LineDown, 0},
                        Case{"line up at the top", 0, sb::LineUp, 0},
                        Case{"thumb inside the top row", 0, sb::ThumbTrack, 0},
                        Case{"end of scroll", 200, sb::EndScroll, 0}}) {
    g.OnVScroll(sb::ThumbTrack, c.start);
    t.window.Clear();
    g.OnVScroll(c.code, c.track);
    EXPECT_EQ(g.GetScrollPos32(true), c.start) << c.what;
    EXPECT_TRUE(t.window.invalidated.empty()) << c.what;
    EXPECT_EQ(t.window.invalidatedAll, 0) << c.what;
  }
  // A line up moves by the height of the row above the top row.
  g.OnVScroll(sb::ThumbTrack, 420);
  g.SetRowHeight(21, 35);
  g.OnVScroll(sb::LineUp);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 21);

  // Bringing the first and the last row into view.
  g.EnsureVisible(1, 0);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 1);
  g.EnsureVisible(30, 1);
  ASSERT_TRUE(g.GetCellRect(30, 1, last));
  EXPECT_LE(last.bottom, 199);
  EXPECT_TRUE(g.IsCellVisible(30, 1));
}

TEST(GridModelTest, ScrollBarsFollowTheClientArea) {
  {
    // The fixed part fills the whole client area: no bars.
    TestGrid t(10, 2, 1, 1, 20, 100, 100, 20);
    EXPECT_EQ(t.grid.Bars(), ScrollBars{});
  }
  {
    // One very wide column and more rows than fit: both bars; the vertical page is the
    // height left above the horizontal bar.
    TestGrid t(30, 2, 1, 0, 20, 100, 300, 200);
    t.grid.SetColumnWidth(1, 1000);
    const ScrollBars& bars = t.grid.Bars();
    EXPECT_TRUE(bars.horizontal);
    EXPECT_TRUE(bars.vertical);
    EXPECT_EQ(bars.vPage, 200 - t.grid.GetFixedRowHeight() - 15);
    EXPECT_EQ(bars.hPage, 300 - 15);
    EXPECT_EQ(bars.hMax, 1099);
  }
  {
    // Hidden rows count nothing; a partly shown cell counts as visible.
    TestGrid t(12, 2, 1, 0, 20, 100, 300, 200);
    t.grid.SetRowHeight(3, 0);
    t.grid.SetRowHeight(4, 0);
    EXPECT_FALSE(t.grid.Bars().vertical);
    EXPECT_TRUE(t.grid.IsCellVisible(11, 1));
    EXPECT_EQ(t.grid.GetCellFromPt(5, 200 - 1).row, 11);
  }
}

TEST(GridModelTest, WheelNotchesBecomeLineOrPageRequests) {
  struct Case {
    int lines, delta, code, count;
  };
  const Case cases[] = {{3, 120, sb::LineUp, 3},   {3, -120, sb::LineDown, 3},
                        {3, -240, sb::LineDown, 6}, {-1, -120, sb::PageDown, 1},
                        {-1, 240, sb::PageUp, 2},   {1, 60, sb::LineDown, 0}};
  GridModel g;
  for (const Case& c : cases) {
    g.SetWheelLines(c.lines);
    EXPECT_EQ(g.WheelScroll(c.delta), std::make_pair(c.code, c.count)) << c.lines << " " << c.delta;
  }
}

// ---------------------------------------------------------------- sizes

// Cells as tall as their text needs at 7 pixels a character in their column's width.
CellSize TextMeasure(GridModel& g, CGridCellBase& cell, int, int col) {
  const int width = std::max(1, g.GetColumnWidth(col));
  const int chars = static_cast<int>(cell.GetText().size());
  return CellSize{chars * 7, 12 * std::max(1, (chars * 7 + width - 1) / width)};
}

TEST(GridModelTest, AWidthChangeFitsTheScreenAtOnceAndTheRestWhenIdle) {
  auto make = [](TestGrid& t) {
    t.grid.SetMeasurer([&t](CGridCellBase& c, int r, int col) { return TextMeasure(t.grid, c, r, col); });
    for (int r = 1; r < t.grid.GetRowCount(); ++r)
      t.grid.SetItemText(r, 1, std::wstring(10 + (r * 37) % 90, L'x'));
    t.grid.AutoSizeRows();
  };
  TestGrid idle(300, 2, 1, 0, 20, 200, 400, 300);
  TestGrid whole(300, 2, 1, 0, 20, 200, 400, 300);
  make(idle);
  make(whole);
  idle.grid.OnVScroll(sb::ThumbTrack, 2000);
  const int top = idle.grid.GetTopleftNonFixedCell().row;
  ASSERT_GT(top, 1);

  idle.grid.SetColumnWidth(1, 90);
  const GridCellRange visible = idle.grid.GetVisibleNonFixedCellRange();
  EXPECT_GT(idle.grid.PendingFitCount(), 0);
  EXPECT_LT(idle.grid.PendingFitCount(), 300 - (visible.maxRow - visible.minRow));
  for (int r = visible.minRow; r <= visible.maxRow; ++r)
    EXPECT_EQ(idle.grid.GetRowHeight(r), idle.grid.GetItemText(r, 1).size() * 7 / 90 * 12 +
                                             (idle.grid.GetItemText(r, 1).size() * 7 % 90 ? 12 : 0))
        << r;
  int slices = 0;
  while (idle.grid.FitPendingRows(std::chrono::microseconds(1))) ++slices;
  EXPECT_GT(slices, 0);
  EXPECT_EQ(idle.grid.PendingFitCount(), 0);
  // The rows above the screen grew, yet the same row stays at the top.
  EXPECT_EQ(idle.grid.GetTopleftNonFixedCell().row, top);

  whole.grid.SetColumnWidth(1, 90);
  whole.grid.AutoSizeRows();
  for (int r = 0; r < 300; ++r) ASSERT_EQ(idle.grid.GetRowHeight(r), whole.grid.GetRowHeight(r)) << r;
}

TEST(GridModelTest, AutoSizeColumnTakesTheWidestCellOfTheStyledRows) {
  TestGrid t(4, 2, 1, 0);
  t.grid.SetMeasurer([](CGridCellBase& c, int, int) {
    return CellSize{static_cast<int>(c.GetText().size()) * 10, 12};
  });
  t.grid.SetItemText(0, 1, L"a long header");
  t.grid.SetItemText(2, 1, L"middle");
  struct Case {
    unsigned style;
    int width;
  };
  for (const Case& c : {Case{1, 130}, Case{2, 60}, Case{3, 130}}) {
    EXPECT_TRUE(t.grid.AutoSizeColumn(1, c.style));
    EXPECT_EQ(t.grid.GetColumnWidth(1), c.width) << c.style;
  }
  t.grid.SetColumnWidth(0, 0);
  EXPECT_FALSE(t.grid.AutoSizeColumn(0));  // hidden stays hidden
  EXPECT_EQ(t.grid.GetColumnWidth(0), 0);
}

// ---------------------------------------------------------------- resizing by the edges

TEST(GridModelTest, DraggingAHeaderEdgeResizesTheColumn) {
  struct Case {
    const char* what;
    int pressX, releaseX;
    int column, width;
  };
  // Columns of 100 pixels; column 1 spans 100..199. A right edge within 3 pixels.
  const Case cases[] = {
      {"right edge of column 1 dragged right", 198, 260, 1, 160},
      {"left edge of column 2 sizes column 1", 201, 150, 1, 50},
      {"dragged left of the column's start hides it", 198, 40, 1, 0},
      {"released at the press point", 198, 198, 1, 100},
      {"column 0 has no left edge", 1, 50, 0, 100},
  };
  for (const Case& c : cases) {
    TestGrid t(6, 3, 1, 0, 20, 100, 400, 300);
    t.grid.OnMouseMove(c.pressX, 10, false);
    t.grid.OnLButtonDown(c.pressX, 10, {});
    t.grid.OnMouseMove(c.releaseX, 10, true);
    t.grid.OnLButtonUp(c.releaseX, 10);
    EXPECT_EQ(t.grid.GetColumnWidth(c.column), c.width) << c.what;
    EXPECT_EQ(t.grid.GetMouseMode(), mouse::Nothing) << c.what;
    EXPECT_FALSE(t.grid.IsLeftButtonDown()) << c.what;
  }
  // The band follows the mouse and goes at the release.
  TestGrid t(6, 3, 1, 0, 20, 100, 400, 300);
  t.grid.OnMouseMove(198, 10, false);
  EXPECT_EQ(t.grid.GetMouseMode(), mouse::OverColDivide);
  t.grid.OnLButtonDown(198, 10, {});
  EXPECT_EQ(t.grid.GetMouseMode(), mouse::SizingCol);
  t.grid.OnMouseMove(230, 10, true);
  t.grid.OnLButtonUp(230, 10);
  ASSERT_GE(t.window.tracker.size(), 3u);
  EXPECT_EQ(t.window.tracker[1].at, 230);
  EXPECT_FALSE(t.window.tracker.back().shown);
}

TEST(GridModelTest, DoubleClickOnAHeaderEdgeFitsTheColumn) {
  TestGrid t(4, 3, 1, 0, 20, 100, 400, 300);
  t.grid.SetMeasurer([](CGridCellBase& c, int, int) {
    return CellSize{static_cast<int>(c.GetText().size()) * 9, 12};
  });
  t.grid.SetItemText(2, 1, L"twelve chars");
  t.grid.OnMouseMove(198, 10, false);
  t.grid.OnLButtonDblClk(198, 10);
  EXPECT_EQ(t.grid.GetColumnWidth(1), 12 * 9);
}

}  // namespace

namespace {

using namespace table;

// Rich cells of long and short sentences: the idle slices first give every row its layout's
// estimate, then its exact height, the same as fitting every row at once.
TEST(GridModelFitTest, RichRowsAreEstimatedFirstThenExact) {
  auto fill = [](TestGrid& t) {
    for (int r = 1; r < t.grid.GetRowCount(); ++r) {
      t.grid.SetCellType(r, 1, CellClass<CGridCellRich>());
      std::wstring words;
      for (int w = 0; w < 5 + (r * 13) % 60; ++w) words += L"fastening ";
      t.grid.SetItemText(r, 1, L"{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 " +
                                   words + L"\\par\r\n}");
    }
  };
  TestGrid idle(120, 2, 1, 0, 20, 220, 400, 200);
  TestGrid whole(120, 2, 1, 0, 20, 220, 400, 200);
  fill(idle);
  fill(whole);
  whole.grid.AutoSizeRows();
  idle.grid.SetFitThreads(0);  // helpers would make rows exact before their estimate

  idle.grid.FitRowHeightsToContent();
  const GridCellRange visible = idle.grid.GetVisibleNonFixedCellRange();
  for (int r = visible.minRow; r <= visible.maxRow; ++r)
    EXPECT_EQ(idle.grid.GetRowHeight(r), whole.grid.GetRowHeight(r)) << r;
  const int pending = idle.grid.PendingFitCount();
  EXPECT_TRUE(idle.grid.FitPendingRows(std::chrono::seconds(10)));  // the estimates, all of them
  EXPECT_EQ(idle.grid.PendingFitCount(), pending);
  // Estimated: no row far below is left at the height it had, each within twice its height.
  for (int r = 100; r < 120; ++r) {
    const int exact = whole.grid.GetRowHeight(r);
    EXPECT_NE(idle.grid.GetRowHeight(r), 20) << r;
    EXPECT_GE(idle.grid.GetRowHeight(r), exact / 2) << r;
    EXPECT_LE(idle.grid.GetRowHeight(r), exact * 2) << r;
  }
  while (idle.grid.FitPendingRows(std::chrono::milliseconds(2))) {
  }
  for (int r = 0; r < 120; ++r) ASSERT_EQ(idle.grid.GetRowHeight(r), whole.grid.GetRowHeight(r)) << r;
}

// Pairs as the table view holds them: a number, an English source with bold and hidden words,
// a value and a Chinese target.
void FillPairs(GridModel& g) {
  const wchar_t* words[] = {L"substrate", L"layer", L"electrode", L"wherein", L"insulating",
                            L"surface", L"disposed", L"between"};
  const std::wstring han = L"一种半导体装置其包括衬底设置在所述衬底上的第一电极层以及绝缘膜";
  for (int r = 1; r < g.GetRowCount(); ++r) {
    g.SetCellType(r, 1, CellClass<CGridCellRich>());
    g.SetCellType(r, 3, CellClass<CGridCellRich>());
    std::wstring source = L"{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 ";
    for (int w = 0; w < 4 + (r * 7) % 45; ++w) {
      const std::wstring word = words[(r + w) % 8];
      source += w % 9 == 2 ? L"{\\b " + word + L"} " : w % 13 == 4 ? L"{\\v " + word + L"} " : word + L" ";
    }
    std::wstring target = L"{\\rtf1\\ansi{\\fonttbl{\\f0 SimSun;}}\\f0\\fs20 ";
    for (int c = 0; c < 3 + (r * 11) % 90; ++c)
      target += L"\\u" + std::to_wstring(static_cast<int>(han[(r + c) % han.size()])) + L"?";
    g.SetItemText(r, 0, std::to_wstring(r));
    g.SetItemText(r, 1, source + L"\\par\r\n}");
    g.SetItemText(r, 2, L"00");
    g.SetItemText(r, 3, target + L"\\par\r\n}");
  }
}

void FitWhenIdle(GridModel& g) {
  while (g.FitPendingRows(std::chrono::milliseconds(2))) {
  }
}

// Whether the rows are measured by the slices alone or with helper threads, every height comes
// out as fitting every row at once gives it.
TEST(GridModelFitTest, HelperThreadsGiveTheHeightsOfFittingEveryRowAtOnce) {
  TestGrid whole(150, 4, 1, 0, 20, 180, 700, 200);
  FillPairs(whole.grid);
  whole.grid.AutoSizeRows();
  for (int threads : {0, 1, 3}) {
    TestGrid idle(150, 4, 1, 0, 20, 180, 700, 200);
    FillPairs(idle.grid);
    idle.grid.SetFitThreads(threads);
    idle.grid.FitRowHeightsToContent();
    FitWhenIdle(idle.grid);
    for (int r = 0; r < 150; ++r)
      ASSERT_EQ(idle.grid.GetRowHeight(r), whole.grid.GetRowHeight(r)) << threads << " row " << r;
  }
  // Every row went to the helpers at once; once they are done, one slice of a microsecond
  // takes all their heights.
  TestGrid idle(150, 4, 1, 0, 20, 180, 700, 200);
  FillPairs(idle.grid);
  idle.grid.SetFitThreads(3);
  idle.grid.FitRowHeightsToContent();
  idle.grid.WaitForMeasuringThreads();
  EXPECT_FALSE(idle.grid.FitPendingRows(std::chrono::microseconds(1)));
  EXPECT_EQ(idle.grid.PendingFitCount(), 0);
  for (int r = 0; r < 150; ++r) ASSERT_EQ(idle.grid.GetRowHeight(r), whole.grid.GetRowHeight(r)) << r;
}

// Rows scrolled into view before the idle slices reached them get their heights at once.
TEST(GridModelFitTest, RowsScrolledIntoViewAreExactAtOnce) {
  TestGrid whole(150, 4, 1, 0, 20, 180, 700, 200);
  FillPairs(whole.grid);
  whole.grid.AutoSizeRows();
  struct Case {
    const char* what;
    int code;
    int track;  // for the thumb: a share of the virtual height in percent
    int times;
  };
  const Case cases[] = {{"thumb to the middle", sb::ThumbTrack, 50, 1},
                        {"thumb released near the end", sb::ThumbPosition, 90, 1},
                        {"pages down", sb::PageDown, 0, 6},
                        {"lines down", sb::LineDown, 0, 12},
                        {"to the bottom", sb::Bottom, 0, 1}};
  for (const Case& c : cases) {
    TestGrid idle(150, 4, 1, 0, 20, 180, 700, 200);
    FillPairs(idle.grid);
    idle.grid.SetFitThreads(0);
    idle.grid.FitRowHeightsToContent();
    const int pending = idle.grid.PendingFitCount();
    for (int i = 0; i < c.times; ++i)
      idle.grid.OnVScroll(c.code, static_cast<int>(idle.grid.GetVirtualHeight() * c.track / 100));
    const GridCellRange visible = idle.grid.GetVisibleNonFixedCellRange();
    EXPECT_GT(visible.minRow, 1) << c.what;
    EXPECT_LT(idle.grid.PendingFitCount(), pending) << c.what;
    for (int r = visible.minRow; r <= visible.maxRow; ++r)
      EXPECT_EQ(idle.grid.GetRowHeight(r), whole.grid.GetRowHeight(r)) << c.what << " row " << r;
  }
}

// What changes while the helpers measure is measured again: no row keeps a height of the text,
// cell or place it had when it was handed over.
TEST(GridModelFitTest, RowsChangedWhileHelpersMeasureThemAreMeasuredAgain) {
  const std::wstring longer = L"{\\rtf1\\ansi\\f0\\fs20 " + std::wstring(900, L'w') + L" end\\par\r\n}";
  struct Case {
    const char* what;
    std::function<void(GridModel&)> change;
  };
  const Case cases[] = {
      {"source edited", [&](GridModel& g) { g.SetItemText(60, 1, longer); }},
      {"target edited to a short text", [](GridModel& g) { g.SetItemText(61, 3, L"short"); }},
      {"rich cell made plain", [](GridModel& g) { g.SetCellType(62, 3, CellClass<CGridCell>()); }},
      {"row inserted above", [](GridModel& g) { g.InsertRow(L"", 30); }},
      {"row deleted above", [](GridModel& g) { g.DeleteRow(40); }},
      {"column narrowed", [](GridModel& g) { g.SetColumnWidth(1, 120); }},
      {"row hidden", [](GridModel& g) { g.SetRowHeight(63, 0); }},
  };
  for (const Case& c : cases) {
    TestGrid whole(150, 4, 1, 0, 20, 180, 700, 200);
    FillPairs(whole.grid);
    const int before = whole.grid.GetRowCount();
    c.change(whole.grid);
    whole.grid.AutoSizeRows();

    TestGrid idle(150, 4, 1, 0, 20, 180, 700, 200);
    FillPairs(idle.grid);
    idle.grid.SetFitThreads(2);
    idle.grid.FitRowHeightsToContent();
    c.change(idle.grid);
    idle.grid.WaitForMeasuringThreads();  // the handed-over copies are all measured
    FitWhenIdle(idle.grid);
    // A row inserted by hand gets its heading's height, not its cells'.
    const int inserted = whole.grid.GetRowCount() > before ? 30 : -1;
    for (int r = 0; r < whole.grid.GetRowCount(); ++r) {
      if (r != inserted)
        ASSERT_EQ(idle.grid.GetRowHeight(r), whole.grid.GetRowHeight(r)) << c.what << " row " << r;
    }
  }
  // A height given on purpose (a dragged edge, a growing editor) is not fitted over.
  TestGrid idle(150, 4, 1, 0, 20, 180, 700, 200);
  FillPairs(idle.grid);
  idle.grid.SetFitThreads(2);
  idle.grid.FitRowHeightsToContent();
  idle.grid.SetRowHeight(70, 33);
  idle.grid.WaitForMeasuringThreads();
  FitWhenIdle(idle.grid);
  EXPECT_EQ(idle.grid.GetRowHeight(70), 33);
}

}  // namespace

namespace {

using namespace table;

// Painting keeps the laid-out text of the rows near the screen only.
TEST(GridModelPaintTest, RowsFarFromTheScreenLetTheirLayoutsGo) {
  TestGrid t(200, 2, 1, 0, 20, 200, 400, 200);
  for (int r = 1; r < 200; ++r) {
    t.grid.SetCellType(r, 1, CellClass<CGridCellRich>());
    t.grid.SetItemText(r, 1, L"{\\rtf1\\ansi\\f0\\fs20 a short sentence\\par\r\n}");
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 200);
  cairo_t* cr = cairo_create(surface);
  auto rich = [&](int r) { return dynamic_cast<CGridCellRich*>(t.grid.GetCell(r, 1)); };
  t.grid.OnDraw(cr, CellRect{0, 0, 400, 200});
  EXPECT_TRUE(rich(2)->HasLayout());
  t.grid.OnVScroll(sb::Bottom);
  t.grid.OnDraw(cr, CellRect{0, 0, 400, 200});
  EXPECT_FALSE(rich(2)->HasLayout());
  EXPECT_TRUE(rich(199)->HasLayout());
  // Rows inserted above keep the record on the same rows.
  t.grid.InsertRow(L"", 5);
  t.grid.OnDraw(cr, CellRect{0, 0, 400, 200});
  EXPECT_TRUE(rich(200)->HasLayout());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
