// Cells drawn by a window's paint under Xvfb: a fixed header row with the sort mark, plain and
// rich cells, a selected row in the tint; the screenshot lands in build/screenshots/.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/window.h>

#include "app/gui/GuiInput.h"
#include "app/gui/GuiTestSupport.h"
#include "richtext/layout/LayoutTestSupport.h"
#include "table/GridCellRich.h"
#include "tests/table/FakeGridHost.h"

namespace {

using namespace table;
using app_test::WaitFor;

// The colour table starts with an empty entry 0, so \chcbpat1 gives "a spring" the background
// 246,185,77. The \v run is hidden text. The sentence has to be long enough to wrap in the
// 220-pixel source column, because the test compares row heights.
const wchar_t* kSource =
    L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red246\\green185\\blue77;}"
    L"\\f0\\fs20 A {\\b fastening} device{\\v  [hidden note]} with {\\i two} arms and {\\chcbpat1 a "
    L"spring} that holds the arms together.\\par\r\n}";
const wchar_t* kTarget =
    L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 SimSun;}}\\f0\\fs20 "
    L"\\u19968?\\u31181?\\u32039?\\u22266?\\u35013?\\u32622?\\uc1\\par\r\n}";

// Keeps only a reference to the grid, so the grid must outlive the window. The cells and heights
// have to be filled in step, four cells for each height, since painting indexes cells by r * 4 + c
// without a check.
class CellWindow : public wxWindow {
 public:
  CellWindow(wxWindow* parent, table_test::FakeGridHost& grid) : wxWindow(parent, wxID_ANY), grid_(grid) {
    // With this style wx doesn't erase the background itself, so OnPaint must fill the whole
    // window before it draws the cells.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CellWindow::OnPaint, this);
  }
  std::vector<std::unique_ptr<CGridCell>> cells;  // row-major, 4 columns
  std::vector<int> heights;
  int painted = 0;

 private:
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    auto* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
    // Returning before the count goes up leaves painted at 0, so the test's wait fails instead of
    // passing on an empty window.
    if (!cr) return;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    int top = 0;
    for (std::size_t r = 0; r < heights.size(); ++r) {
      int left = 0;
      for (int c = 0; c < 4; ++c) {
        const int w = grid_.GetColumnWidth(c);
        CGridCell& cell = *cells[r * 4 + c];
        // Right and bottom are inclusive, hence the -1: column 1 starts at 40, is 220 wide and
        // covers 40 to 259, and column 2 starts at 260.
        cell.Draw(cr, static_cast<int>(r), c, CellRect{left, top, left + w - 1, top + heights[r] - 1});
        left += w;
      }
      top += heights[r];
    }
    ++painted;
  }
  table_test::FakeGridHost& grid_;
};

TEST(CellWindowTest, HeaderPlainAndRichCellsOnScreen) {
  if (!app_test::EnsureWx()) GTEST_SKIP() << "no display";
  layouttest::UseTestFonts();
  table_test::FakeGridHost grid;
  grid.widths = {{0, 40}, {1, 220}, {2, 60}, {3, 200}};
  grid.normal.SetBackClr(RGB(214, 240, 238));
  grid.sortColumn = 2;
  grid.marks.column = 1;
  grid.marks.text = L"arms";
  grid.marks.markAll = true;
  grid.currentRow = 2;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "cells", wxPoint(0, 0), wxSize(540, 260));
  auto* window = new CellWindow(frame, grid);
  const wchar_t* header[] = {L"", L"Source", L"Match", L"Target"};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      std::unique_ptr<CGridCell> cell;
      if (r > 0 && (c == 1 || c == 3)) cell = std::make_unique<CGridCellRich>();
      else cell = std::make_unique<CGridCell>();
      cell->SetGrid(&grid);
      // The flags add up: the corner cell is fixed both as row and as column, while the number
      // cell of row 2 stays unselected.
      unsigned state = 0;
      if (r == 0) state |= GCS_FIXED | GCS_FIXEDROW;
      if (c == 0) state |= GCS_FIXED | GCS_FIXEDCOL;
      if (r == 2 && c > 0) state |= GCS_SELECTED;
      cell->SetState(state);
      cell->SetCoords(r, c);
      if (r == 0) cell->SetText(header[c]);
      else if (c == 0) cell->SetText(std::to_wstring(r));
      else if (c == 1) cell->SetText(kSource);
      else if (c == 2) cell->SetText(r == 1 ? L"100" : L"85");
      else cell->SetText(kTarget);
      window->cells.push_back(std::move(cell));
    }
    int h = 0;
    for (int c = 0; c < 4; ++c) h = std::max(h, window->cells[r * 4 + c]->GetCellExtent().cy);
    window->heights.push_back(h);
  }
  window->SetSize(540, 240);
  frame->Show();
  ASSERT_TRUE(WaitFor([&] { return window->IsShownOnScreen() && window->painted > 0; }));
  app_test::Pump();
  app_test::Screenshot(frame, "table-cells");
  // The wrapped source row is taller than one line; the selected row's editors were asked for.
  EXPECT_GT(window->heights[1], window->heights[0]);
  // A set, because a repeated paint may place the same column again.
  std::set<int> placedColumns;
  for (const auto& p : grid.placed)
    if (p.row == 2) placedColumns.insert(p.column);
  EXPECT_EQ(placedColumns, (std::set<int>{1, 3}));
  ASSERT_FALSE(grid.bars.empty());
  EXPECT_EQ(grid.bars.front(), std::make_pair(2, 2));
  // Destroy only queues the frame for deletion, so events are pumped while the grid, which the
  // window refers to, is still in scope.
  frame->Destroy();
  app_test::Pump();
}

}  // namespace
