// The rich-text cell: its height is the layout's height at the column's width, hidden text
// takes no room and is never drawn, the kept layout follows the text and the width, and the
// find marks colour the drawn text only.
#include <gtest/gtest.h>

#include "richtext/layout/Layout.h"
#include "table/GridCellRich.h"
#include "tests/table/FakeGridHost.h"

namespace {

using namespace table;
using table_test::Canvas;
using table_test::FakeGridHost;

// RTF counts font sizes in half points, so \fs24 is 12 point text. The group opened here is closed
// by Rtf, and a body must balance its own braces.
const std::wstring kRtfHead = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";

std::wstring Rtf(const std::wstring& body) { return kRtfHead + body + L"\\par\r\n}"; }

// One grid and one cell serve a whole test. Cell() sets the grid, the position and the text again,
// but a state or colour given to the cell earlier in the test stays.
class GridCellRichTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layouttest::UseTestFonts();
    // The ink scans below count each pixel that is not white, so grid lines are turned off.
    grid_.gridLines = 0;
  }
  // Returns the fixture's own cell, so a second call changes the cell an earlier reference points
  // to. Tests therefore copy a height out before they call it again.
  CGridCellRich& Cell(int row, int col, const std::wstring& text) {
    cell_.SetGrid(&grid_);
    cell_.SetCoords(row, col);
    cell_.SetText(text);
    return cell_;
  }
  FakeGridHost grid_;
  CGridCellRich cell_;
};

// The expected height comes straight from the layout engine at the width LayoutWidth gives, and
// the cell has to add one pixel each way: a column of 90 must report a width of 91.
TEST_F(GridCellRichTest, HeightIsTheLayoutsHeightAtTheColumnWidth) {
  struct Case {
    const char* name;
    std::wstring text;
    int width;
  };
  const Case cases[] = {
      {"plain", L"plain text without RTF", 200},
      {"bold wrapped", Rtf(L"{\\b a bold sentence} that wraps over a few lines in a narrow cell"), 90},
      {"two paragraphs", Rtf(L"first\\par second"), 150},
      {"large", Rtf(L"{\\fs48 large} type"), 60},
      {"chinese", Rtf(L"\\u26412?\\u21457?\\u26126?\\u28041?\\u21450?"), 40},
  };
  for (const Case& c : cases) {
    grid_.widths[3] = c.width;
    CGridCellRich& cell = Cell(4, 3, c.text);
    rt::LayoutOptions options;
    options.width = CGridCellRich::LayoutWidth(c.width);
    const int expected =
        rt::Layout::HeightForWidth(CGridCellRich::ReadCellText(c.text), options);
    EXPECT_EQ(cell.GetCellExtent(), (CellSize{c.width + 1, expected + 1})) << c.name;
    // Measuring a text passed in must agree with measuring the same text held by the cell.
    EXPECT_EQ(cell.GetTextExtent(&c.text), cell.GetCellExtent()) << c.name;
  }
}

TEST_F(GridCellRichTest, KeptLayoutFollowsTextAndWidth) {
  grid_.widths[1] = 300;
  CGridCellRich& cell = Cell(2, 1, Rtf(L"short"));
  const int one = cell.GetCellExtent().cy;
  EXPECT_TRUE(cell.HasLayout());
  // The cell is not told of the new width; it has to notice at the next measurement that its kept
  // layout was made for another one.
  grid_.widths[1] = 30;
  const int narrow = cell.GetCellExtent().cy;
  EXPECT_GT(narrow, one);  // re-laid at the new width
  cell.SetText(Rtf(L"short\\par second\\par third"));
  // A new text drops the layout at once, not at the next measurement.
  EXPECT_FALSE(cell.HasLayout());
  grid_.widths[1] = 300;
  EXPECT_GT(cell.GetCellExtent().cy, one * 2);
  cell.DropLayout();
  EXPECT_FALSE(cell.HasLayout());
  // Measuring after DropLayout lays the text out again and must reach the same result as before.
  EXPECT_GT(cell.GetCellExtent().cy, one * 2);
}

// Heights are compared with those of an empty and a one-line cell, so hidden text that took part
// in wrapping would show up as extra height.
TEST_F(GridCellRichTest, HiddenTextTakesNoRoomAndIsNeverDrawn) {
  grid_.widths[3] = 120;
  const int empty = Cell(1, 3, Rtf(L"")).GetCellExtent().cy;
  const int oneLine = Cell(1, 3, Rtf(L"visible")).GetCellExtent().cy;
  EXPECT_EQ(Cell(1, 3, Rtf(L"{\\v hidden only, however long it is, never wraps}")).GetCellExtent().cy,
            empty);
  EXPECT_EQ(Cell(1, 3, Rtf(L"visible{\\v  and a long hidden tail that would wrap twice over}"))
                .GetCellExtent()
                .cy,
            oneLine);

  Canvas canvas(160, 80);
  CGridCellRich& hidden = Cell(1, 3, Rtf(L"{\\v hidden words}"));
  ASSERT_TRUE(hidden.Draw(canvas.cr(), 1, 3, CellRect{10, 10, 129, 60}, false));
  // The whole canvas is scanned, so -1 means that nothing was inked, inside or outside the cell's
  // rectangle.
  EXPECT_EQ(canvas.LastInkRow(0, 160, RGB(255, 255, 255)), -1);
}

TEST_F(GridCellRichTest, DrawnTextStaysWithinTheReportedHeight) {
  grid_.widths[1] = 110;
  for (const std::wstring& text :
       {Rtf(L"one line"), Rtf(L"{\\b several} words {\\i that} wrap over three or four lines here"),
        Rtf(L"{\\fs40 big}\\par small\\par {\\super up} {\\sub down}"),
        std::wstring(L"plain text that wraps in the narrow cell")}) {
    CGridCellRich& cell = Cell(3, 1, text);
    const CellSize extent = cell.GetCellExtent();
    Canvas canvas(150, 400);
    // The rectangle is far taller than the text needs, so text running past the reported height
    // would show up in the scan and not be clipped away. Its right edge is the last pixel: 10 +
    // 110 - 1 = 119.
    ASSERT_TRUE(cell.Draw(canvas.cr(), 3, 1, CellRect{10, 10, 10 + 110 - 1, 390}, false));
    const int ink = canvas.LastInkRow(0, 150, RGB(255, 255, 255));
    // Without this lower bound a cell that drew nothing (-1) would pass the check below.
    EXPECT_GE(ink, 10);
    EXPECT_LT(ink, 10 + extent.cy);
  }
}

TEST_F(GridCellRichTest, MarksOverTheText) {
  // Colour table: 1 the note background, 2 another.
  const std::wstring rtf =
      L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red246\\green185\\blue77;"
      L"\\red0\\green200\\blue0;}\\f0\\fs24 the {\\chcbpat1 the} there The {\\v the} {\\chcbpat2 the}"
      L"\\par\r\n}";
  const rt::Document doc = CGridCellRich::ReadCellText(rtf);
  ASSERT_EQ(doc.Text(), L"the the there The the the");
  grid_.marks.column = 3;
  grid_.marks.text = L"the";
  grid_.marks.markAll = true;
  struct Case {
    const char* name;
    bool wholeWord;
    bool matchCase;
    std::vector<CellMark> marks;
  };
  // The positions count hidden characters too: the hidden "the" is 18 to 21 and is listed. The
  // last "the", 22 to 25, stands on the second background colour and gets no mark. The one at 4 to
  // 7 is on the note background and gets its own colour.
  const std::vector<CellMark> all = {{0, 3, kMarkGrey},   {4, 7, kMarkOnNote}, {8, 11, kMarkGrey},
                                     {14, 17, kMarkGrey}, {18, 21, kMarkGrey}};
  // Whole word drops 8 to 11, the start of "there"; match case drops 14 to 17, the capitalised
  // "The".
  const Case cases[] = {
      {"loose", false, false, all},
      {"whole word", true, false,
       {{0, 3, kMarkGrey}, {4, 7, kMarkOnNote}, {14, 17, kMarkGrey}, {18, 21, kMarkGrey}}},
      {"match case", false, true,
       {{0, 3, kMarkGrey}, {4, 7, kMarkOnNote}, {8, 11, kMarkGrey}, {18, 21, kMarkGrey}}},
  };
  for (const Case& c : cases) {
    grid_.marks.wholeWord = c.wholeWord;
    grid_.marks.matchCase = c.matchCase;
    EXPECT_EQ(CellMarks(doc, 5, 3, grid_), c.marks) << c.name;
    EXPECT_TRUE(CellMarks(doc, 5, 1, grid_).empty()) << c.name;
  }

  // The current match colours even with mark-all off, in its own row only.
  grid_.marks.markAll = false;
  grid_.marks.column = 1;
  grid_.marks.matchRow = 5;
  grid_.marks.matchStart = 3;
  grid_.marks.matchEnd = 7;
  // The match from 3 to 7 is split where the background changes: the space at 3 is plain and turns
  // grey, while 4 to 7 lies on the note background.
  EXPECT_EQ(CellMarks(doc, 5, 1, grid_),
            (std::vector<CellMark>{{3, 4, kMarkGrey}, {4, 7, kMarkOnNote}}));
  EXPECT_TRUE(CellMarks(doc, 6, 1, grid_).empty());

  // The found mark: once when found, then while no search runs.
  grid_.marks = {};
  // The order of the next calls matters, since CellMarks changes the search record. The first call
  // leaves found at 0, after the second running is 1, and the third gives no mark.
  grid_.search = GridMarkSearch{3, 4, 8, 13, 1, 0};
  EXPECT_EQ(CellMarks(doc, 4, 3, grid_), (std::vector<CellMark>{{8, 13, kMarkOnNote}}));
  EXPECT_EQ(grid_.search.found, 0);
  EXPECT_EQ(CellMarks(doc, 4, 3, grid_), (std::vector<CellMark>{{8, 13, kMarkOnNote}}));
  EXPECT_EQ(grid_.search.running, 1);
  EXPECT_TRUE(CellMarks(doc, 4, 3, grid_).empty());
}

TEST_F(GridCellRichTest, MarksOnHiddenTextShowNothing) {
  grid_.widths[3] = 200;
  grid_.marks.column = 3;
  grid_.marks.text = L"the";
  grid_.marks.markAll = true;
  // Draws the body on a fresh canvas and looks for a pixel of exactly the mark's grey.
  auto greyShown = [&](const std::wstring& body) {
    Canvas canvas(240, 60);
    CGridCellRich& cell = Cell(1, 3, Rtf(body));
    cell.SetTextClr(RGB(255, 0, 0));  // its edges never look like the grey mark
    cell.Draw(canvas.cr(), 1, 3, CellRect{0, 0, 199, 50}, false);
    return canvas.Has(kMarkGrey, CellRect{0, 0, 200, 50});
  };
  // This positive case proves that the grey can be seen at all; without it the two checks below
  // could pass for a cell that draws no marks.
  EXPECT_TRUE(greyShown(L"see the end"));
  EXPECT_FALSE(greyShown(L"see {\\v the} end"));
  EXPECT_FALSE(greyShown(L"see a end"));
  // Drawing marks leaves the cell's text and its height alone.
  cell_.SetTextClr(CLR_DEFAULT);
  const int before = Cell(1, 3, Rtf(L"see the end")).GetCellExtent().cy;
  EXPECT_EQ(cell_.GetText(), Rtf(L"see the end"));
  EXPECT_EQ(cell_.GetCellExtent().cy, before);
}

TEST_F(GridCellRichTest, SelectedCellOfTheCurrentRowPlacesTheEditors) {
  grid_.currentRow = 5;
  grid_.normal.SetBackClr(RGB(255, 255, 255));
  struct Case {
    int col;
    unsigned state;
    int current;
    bool placed;
  };
  // Placing needs all three: the selected state, column 1 or 3, and a current row equal to the
  // drawn row 5. The last three cases each break one of them.
  for (const Case& c : {Case{1, GCS_SELECTED, 5, true}, Case{3, GCS_SELECTED, 5, true},
                        Case{2, GCS_SELECTED, 5, false}, Case{3, 0, 5, false},
                        Case{3, GCS_SELECTED, -1, false}}) {
    grid_.placed.clear();
    grid_.currentRow = c.current;
    Canvas canvas(120, 40);
    CGridCellRich& cell = Cell(5, c.col, Rtf(L"target"));
    cell.SetState(c.state);
    ASSERT_TRUE(cell.Draw(canvas.cr(), 5, c.col, CellRect{0, 0, 99, 30}));
    ASSERT_EQ(grid_.placed.size(), c.placed ? 1u : 0u) << c.col;
    if (c.placed) {
      EXPECT_EQ(grid_.placed[0].text, Rtf(L"target"));
      EXPECT_EQ(grid_.placed[0].rect, (CellRect{0, 0, 99, 30}));
      // This is white after the selection tint, so the editors match the selected cell around
      // them.
      EXPECT_EQ(grid_.placed[0].background, RGB(249, 252, 178));
    }
  }
  CGridCellRich& cell = Cell(5, 3, L"x");
  // Edit reports success although the cell itself does not go into editing; the editors were asked
  // for by drawing, above.
  EXPECT_TRUE(cell.Edit(5, 3, CellRect{}, 0, 0, 8, 'a'));
  EXPECT_FALSE(cell.IsEditing());
}

}  // namespace
