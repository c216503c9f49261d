// The segment grid's window under Xvfb, set up as the table view sets it up (list mode, one
// header row, rich source and target cells, the editors made): real clicks and drags from
// xdotool, the refresh timer, rows fitted when idle, and a screenshot of 10,000 rows.
#include <gtest/gtest.h>

#include <gdk/gdk.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "app/gui/GuiInput.h"
#include "app/gui/GuiTestSupport.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "richtext/layout/LayoutTestSupport.h"
#include "table/GridCellRich.h"
#include "table/ui/GridCtrl.h"

namespace {

using namespace table;
using app_test::WaitFor;
using table::ui::CGridCtrl;

std::wstring SourceRtf(int row) {
  return L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 Row " +
         std::to_wstring(row) + L": a {\\b fastening} device with two arms" +
         (row % 3 == 0 ? L" and a spring that holds the arms together in the closed position" : L"") +
         L".\\par\r\n}";
}

class GridCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app_test::EnsureWx()) GTEST_SKIP() << "no display";
    layouttest::UseTestFonts();
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    if (wxTheApp) app_test::Pump();
  }

  // The grid as the table view fills it: columns number, source, match, target, aux.
  CGridCtrl* Show(int rows) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(700, 500));
    grid_ = new CGridCtrl(frame_);
    GridModel& g = grid_->Model();
    g.SetListMode(true);
    g.SetSingleRowSelection(true);
    g.SetSingleColSelection(true);
    g.SetColumnCount(5);
    g.SetRowCount(rows + 1);
    g.SetFixedRowCount(1);
    const int widths[] = {50, 250, 50, 250, 30};
    const wchar_t* heads[] = {L"", L"Source", L"Match", L"Target", L""};
    for (int c = 0; c < 5; ++c) {
      g.SetColumnWidth(c, widths[c]);
      g.SetItemText(0, c, heads[c]);
    }
    for (int r = 1; r <= rows; ++r) {
      g.SetCellType(r, 1, CellClass<CGridCellRich>());
      g.SetCellType(r, 3, CellClass<CGridCellRich>());
      g.SetItemText(r, 0, std::to_wstring(r));
      g.SetItemText(r, 1, SourceRtf(r));
      g.SetItemText(r, 2, r % 2 ? L"00" : L"85");
      g.SetItemText(r, 3, L"一种紧固装置");
      for (int c : {0, 2, 4}) g.SetItemState(r, c, GCS_READONLY);
    }
    grid_->CreateEditors(nullptr);
    grid_->Owner().notify = [this](int code, int row, int col) {
      notes_.push_back({code, row, col});
      return 0;
    };
    grid_->Owner().clickCommand = [this] { ++clickCommands_; };
    grid_->Owner().userMessage2 = [this](int w, int l) { messages_.push_back({w, l}); };
    frame_->Show();
    frame_->Raise();
    EXPECT_TRUE(WaitFor([&] { return app_test::XidOf(frame_) != 0 && grid_->IsShownOnScreen(); }));
    g.FitRowHeightsToContent();
    EXPECT_TRUE(WaitFor([&] { return g.PendingFitCount() == 0; }));
    app_test::Pump();
    return grid_;
  }
  // A screen point of a client point of the grid.
  std::string At(int x, int y) {
    const wxPoint p = grid_->ClientToScreen(wxPoint(x, y));
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
  std::string Centre(int row, int col) {
    CellRect r;
    EXPECT_TRUE(grid_->Model().GetCellRect(row, col, r));
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  int Send(const std::string& commands) {
    return app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) + " " +
                             commands);
  }

  struct Note {
    int code, row, col;
  };
  wxFrame* frame_ = nullptr;
  CGridCtrl* grid_ = nullptr;
  std::vector<Note> notes_;
  std::vector<std::pair<int, int>> messages_;
  int clickCommands_ = 0;
};

TEST_F(GridCtrlTest, AClickMakesTheRowCurrentAndPutsTheTargetEditorOverIt) {
  CGridCtrl* grid = Show(40);
  GridModel& g = grid->Model();
  ASSERT_EQ(Send("mousemove " + Centre(3, 2) + " click 1"), 0);
  ASSERT_TRUE(WaitFor([&] { return clickCommands_ == 1; }));
  EXPECT_EQ(g.currentRow, 3);
  EXPECT_EQ(grid->CurrentRow(), 3);
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(g.IsCellSelected(3, c)) << c;
  ASSERT_FALSE(notes_.empty());
  EXPECT_EQ(notes_.back().code, NM_CLICK);
  EXPECT_EQ(notes_.back().row, 3);

  // The selected row's paint places the target editor over its target cell, and the match
  // cell asks for the button bar there.
  editor::ui::InPlaceRichEditWindow* target = grid->TargetEditor();
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(WaitFor([&] { return target->IsShown() && target->Row() == 3; }));
  CellRect cell;
  ASSERT_TRUE(g.GetCellRect(3, 3, cell));
  EXPECT_EQ(target->GetPosition(), wxPoint(cell.left, cell.top));
  EXPECT_EQ(target->Column(), 3);
  ASSERT_TRUE(WaitFor([&] {
    for (auto m : messages_)
      if (m == std::make_pair(3, 2)) return true;
    return false;
  }));

  // Scrolled out of view, the row's editors go and the owner hides its bars.
  messages_.clear();
  g.OnVScroll(sb::Bottom);
  ASSERT_TRUE(WaitFor([&] { return !target->IsShown(); }));
  ASSERT_TRUE(WaitFor([&] { return messages_.size() >= 2; }));
  EXPECT_EQ(messages_[0], std::make_pair(0, 98));
  EXPECT_EQ(messages_[1], std::make_pair(0, 96));

  // A header click chooses the target column.
  ASSERT_EQ(Send("mousemove " + Centre(0, 3) + " click 1"), 0);
  ASSERT_TRUE(WaitFor([&] { return clickCommands_ == 2; }));
  EXPECT_EQ(g.chosenColumn, 3);
  EXPECT_EQ(g.currentRow, -1);
}

TEST_F(GridCtrlTest, DraggingAHeaderEdgeResizesTheColumnAndRefitsTheRows) {
  CGridCtrl* grid = Show(60);
  GridModel& g = grid->Model();
  const int before = g.GetColumnWidth(1);
  const int rowHeight = g.GetRowHeight(3);
  CellRect header;
  ASSERT_TRUE(g.GetCellRect(0, 1, header));
  const int y = (header.top + header.bottom) / 2;
  const int x = header.right - 1;
  ASSERT_EQ(Send("mousemove " + At(x - 20, y) + " mousemove --sync " + At(x, y) +
                 " mousedown 1 mousemove --sync " + At(x - 80, y) + " mousemove --sync " +
                 At(x - 120, y) + " mouseup 1"),
            0);
  ASSERT_TRUE(WaitFor([&] { return g.GetColumnWidth(1) != before; }));
  EXPECT_EQ(g.GetColumnWidth(1), before - 2 - 120);
  EXPECT_EQ(g.GetMouseMode(), mouse::Nothing);
  // The narrower source column wraps row 3's long sentence on more lines.
  ASSERT_TRUE(WaitFor([&] { return g.PendingFitCount() == 0; }));
  EXPECT_GT(g.GetRowHeight(3), rowHeight);
  int expected = 0;
  for (int c = 0; c < 5; ++c) expected = std::max(expected, g.GetCell(60, c)->GetCellExtent().cy);
  EXPECT_EQ(g.GetRowHeight(60), expected);  // a row far below the screen, fitted when idle
}

TEST_F(GridCtrlTest, RefreshTimersTickOnce) {
  CGridCtrl* grid = Show(10);
  ASSERT_TRUE(WaitFor([&] { return !grid->TimerRunning(kRefreshTimer); }));
  for (int id : {kRefreshTimer, table::ui::kRowsTimer}) {
    const int ticks = grid->TimerTicks();
    grid->SetTimer(id, 30);
    EXPECT_TRUE(grid->TimerRunning(id));
    ASSERT_TRUE(WaitFor([&] { return grid->TimerTicks() == ticks + 1; })) << id;
    EXPECT_FALSE(grid->TimerRunning(id)) << id;
  }
}

TEST_F(GridCtrlTest, TenThousandRowsScrolledToTheMiddleOnScreen) {
  CGridCtrl* grid = Show(10000);
  GridModel& g = grid->Model();
  ASSERT_TRUE(g.Bars().vertical);
  ASSERT_EQ(Send("mousemove " + Centre(2, 1) + " click 1"), 0);
  ASSERT_TRUE(WaitFor([&] { return g.currentRow == 2; }));
  // Down to row 5,000 by the keyboard, as a translator would go with Ctrl+End and back.
  g.SetFocusCell(5000, 1);
  g.EnsureVisible(5000, 1);
  ASSERT_EQ(Send("key Down"), 0);
  ASSERT_TRUE(WaitFor([&] { return g.currentRow == 5001; }));
  const int paints = grid->Paints();
  ASSERT_TRUE(WaitFor([&] { return grid->Paints() > paints; }));
  EXPECT_TRUE(g.IsCellVisible(5001, 3));
  CellRect row;
  ASSERT_TRUE(g.GetCellRect(5001, 1, row));
  EXPECT_LT(row.bottom, grid->GetClientSize().GetHeight());
  EXPECT_EQ(g.GetCellFromPt(row.left + 5, row.top + 2).row, 5001);
  app_test::Pump();
  app_test::Screenshot(frame_, "table-grid-10000");
  EXPECT_TRUE(std::filesystem::exists(app_test::ScreenshotPath("table-grid-10000")));

  // The selected row is drawn in the tint of its cells' background on screen.
  ASSERT_TRUE(g.GetCellRect(5001, 4, row));
  const wxPoint at = grid->ClientToScreen(wxPoint(row.left + 4, row.bottom - 2));
  GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y, 1, 1);
  ASSERT_NE(pixel, nullptr);
  const guchar* p = gdk_pixbuf_get_pixels(pixel);
  const Colour tint = SelectionTint(RGB(255, 255, 255));
  EXPECT_EQ(RGB(p[0], p[1], p[2]), tint);
  g_object_unref(pixel);
}

}  // namespace

namespace {

// One wheel notch away from the user scrolls three rows; the window's bar follows the model.
TEST_F(GridCtrlTest, TheWheelScrollsThreeRowsAndTheBarFollows) {
  CGridCtrl* grid = Show(300);
  GridModel& g = grid->Model();
  ASSERT_EQ(g.GetTopleftNonFixedCell().row, 1);
  EXPECT_EQ(grid->GetScrollRange(wxVERTICAL), g.Bars().vMax + 1);
  EXPECT_EQ(grid->GetScrollThumb(wxVERTICAL), g.Bars().vPage);
  ASSERT_EQ(Send("mousemove " + Centre(4, 1) + " click 5"), 0);
  ASSERT_TRUE(WaitFor([&] { return g.GetTopleftNonFixedCell().row == 4; }));
  EXPECT_EQ(g.GetScrollPos32(true), g.RowTop(4) - g.RowTop(1));
  EXPECT_EQ(grid->GetScrollPos(wxVERTICAL), g.GetScrollPos32(true));
  ASSERT_EQ(Send("click 4"), 0);
  ASSERT_TRUE(WaitFor([&] { return g.GetTopleftNonFixedCell().row == 1; }));
  EXPECT_EQ(grid->GetScrollPos(wxVERTICAL), 0);
}

}  // namespace
