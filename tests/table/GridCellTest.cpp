// The grid's cells: positions, attributes taken from the default cells, measuring at the
// column's width, and drawing into an image (tint, images, column 2, the button bar, and that
// drawn text stays inside the height the cell reported).
#include <gtest/gtest.h>

#include "platform/Utf.h"

#include "table/CellText.h"
#include "tests/table/FakeGridHost.h"

namespace {

using namespace table;
using table_test::Canvas;
using table_test::FakeGridHost;

// As the cell is shared by all Cell() calls of a test, format, margin, image and state carry over
// from one call to the next unless they are set again.
class GridCellTest : public ::testing::Test {
 protected:
  void SetUp() override { layouttest::UseTestFonts(); }
  CGridCell& Cell(int row, int col, const std::wstring& text = L"") {
    cell_.SetGrid(&grid_);
    cell_.SetCoords(row, col);
    cell_.SetText(text);
    return cell_;
  }
  FakeGridHost grid_;
  CGridCell cell_;
};

TEST(GridPositionTest, IdsAndRanges) {
  EXPECT_TRUE(CCellID(0, 0).IsValid());
  EXPECT_FALSE(CCellID(-1, 3).IsValid());
  EXPECT_FALSE(CCellID().IsValid());
  EXPECT_EQ(CCellID(2, 1), CCellID(2, 1));
  EXPECT_NE(CCellID(2, 1), CCellID(1, 2));

  struct Case {
    GridCellRange range;
    bool valid;
  };
  // The invalid ranges have a maximum below its minimum, as in rows 2 to 1, or a negative bound. A
  // single cell, where both are equal, is valid.
  for (const Case& c : {Case{{2, 1, 2, 1}, true}, Case{{2, 1, 1, 1}, false},
                        Case{{0, 0, -1, 3}, false}, Case{{0, 0, 3, 3}, true},
                        Case{{-1, 0, 2, 2}, false}, Case{{0, 2, 0, 1}, false}})
    EXPECT_EQ(c.range.IsValid(), c.valid) << c.range.minRow << "," << c.range.minCol << ","
                                          << c.range.maxRow << "," << c.range.maxCol;
  const GridCellRange one(2, 1, 2, 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(one.InRange(r, c), r == 2 && c == 1);
  EXPECT_TRUE(one.InRange(CCellID(2, 1)));
  GridCellRange copy;
  copy.Set(1, 2, 3, 4);
  // Assigning a range to itself must leave it as it was.
  copy = copy;
  EXPECT_EQ(copy, GridCellRange(1, 2, 3, 4));
}

TEST(GridCellTintTest, SelectedBackground) {
  struct Case {
    Colour in, out;
  };
  // The expected values fit a scaling of each channel by the tint (249, 252, 178) over 255: 214 *
  // 249 / 255 is 208.96, so 209; 240 gives 237 and 238 gives 166. Black stays black.
  for (const Case& c : {Case{RGB(255, 255, 255), RGB(249, 252, 178)},
                        Case{RGB(214, 240, 238), RGB(209, 237, 166)},
                        Case{RGB(0, 0, 0), RGB(0, 0, 0)}})
    EXPECT_EQ(SelectionTint(c.in), c.out);
}

TEST_F(GridCellTest, AttributesComeFromTheRightDefaultCell) {
  grid_.fixedRow.SetFormat(DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  grid_.fixedRow.SetMargin(7);
  grid_.fixedCol.SetMargin(5);
  grid_.normal.SetMargin(2);
  CellFont fixedFont;
  fixedFont.face = L"Liberation Serif";
  grid_.fixedCol.SetFont(&fixedFont);
  // Set again after the font, so the 5 expected below holds whatever SetFont does to the margin.
  grid_.fixedCol.SetMargin(5);
  struct Case {
    const char* name;
    unsigned state;
    unsigned ownFormat;
    unsigned ownMargin;
    unsigned format;
    unsigned margin;
  };
  // ~0u stands for an unset format or margin, which is then taken from the default cell the state
  // selects. Zero is a value of its own, as the last case shows: it must not fall back to 0x2810
  // and 5.
  const Case cases[] = {
      {"normal, unset", 0, ~0u, ~0u, 0x2810, 2},
      {"normal, own", 0, DT_RIGHT, 9, DT_RIGHT, 9},
      {"fixed row, unset", GCS_FIXED | GCS_FIXEDROW, ~0u, ~0u,
       DT_SINGLELINE | DT_CENTER | DT_VCENTER, 7},
      {"fixed column, unset", GCS_FIXED | GCS_FIXEDCOL, ~0u, ~0u, 0x2810, 5},
      {"fixed column, own 0", GCS_FIXED | GCS_FIXEDCOL, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A new cell for each case, so that no format or margin is left over from the case before.
    CGridCell cell;
    cell.SetGrid(&grid_);
    cell.SetState(c.state);
    cell.SetFormat(c.ownFormat);
    cell.SetMargin(c.ownMargin);
    EXPECT_EQ(cell.GetFormat(), c.format) << c.name;
    EXPECT_EQ(cell.GetMargin(), c.margin) << c.name;
    // Unlike format and margin, an unset colour is reported as CLR_DEFAULT and not resolved by the
    // getter.
    EXPECT_EQ(cell.GetTextClr(), CLR_DEFAULT) << c.name;
    EXPECT_TRUE(cell.IsDefaultFont()) << c.name;
  }
  CGridCell fixedCol;
  fixedCol.SetGrid(&grid_);
  fixedCol.SetState(GCS_FIXED | GCS_FIXEDCOL);
  ASSERT_NE(fixedCol.GetFont(), nullptr);
  EXPECT_EQ(fixedCol.GetFont()->face, L"Liberation Serif");
  // A cell without a font of its own hands out the default cell's font object itself, not an equal
  // copy.
  EXPECT_EQ(fixedCol.GetFontObject(), grid_.fixedCol.GetFontObject());
  CellFont own;
  own.face = L"DejaVu Sans";
  fixedCol.SetFont(&own);
  EXPECT_FALSE(fixedCol.IsDefaultFont());
  EXPECT_EQ(fixedCol.GetFontObject()->face, L"DejaVu Sans");
  // Null takes the cell's own font away, and the default cell's font applies again.
  fixedCol.SetFont(nullptr);
  EXPECT_TRUE(fixedCol.IsDefaultFont());

  // Without a grid there is no default cell to ask, so unset values come back as zero or null.
  CGridCell orphan;
  EXPECT_EQ(orphan.GetFormat(), 0u);
  EXPECT_EQ(orphan.GetMargin(), 0u);
  EXPECT_EQ(orphan.GetFont(), nullptr);
  EXPECT_EQ(orphan.GetFontObject(), nullptr);
  EXPECT_EQ(orphan.GetDefaultCell(), nullptr);
}

TEST_F(GridCellTest, ColoursResolveWhenDrawn) {
  grid_.normal.SetBackClr(RGB(214, 240, 238));
  grid_.fixedCol.SetBackClr(RGB(192, 192, 192));
  grid_.gridLines = 0;
  struct Case {
    const char* name;
    unsigned state;
    Colour own;
    Colour filled;
  };
  // The tint applies to a colour of the cell's own as much as to one from the default cell:
  // selected white becomes (249, 252, 178) in the last case.
  const Case cases[] = {
      {"default", 0, CLR_DEFAULT, RGB(214, 240, 238)},
      {"own", 0, RGB(10, 20, 30), RGB(10, 20, 30)},
      {"fixed column default", GCS_FIXED | GCS_FIXEDCOL, CLR_DEFAULT, RGB(192, 192, 192)},
      {"selected default", GCS_SELECTED, CLR_DEFAULT, RGB(209, 237, 166)},
      {"selected own white", GCS_SELECTED, RGB(255, 255, 255), RGB(249, 252, 178)},
  };
  for (const Case& c : cases) {
    Canvas canvas(60, 30);
    CGridCell& cell = Cell(1, 1);
    cell.SetState(c.state);
    // Colour and state are both set in each round because the cell is the same one throughout.
    cell.SetBackClr(c.own);
    ASSERT_TRUE(cell.Draw(canvas.cr(), 1, 1, CellRect{5, 5, 40, 20}, true)) << c.name;
    // The cell has no text, so (10, 10) shows the bare background. The point (50, 25) lies outside
    // the rectangle and has to stay white.
    EXPECT_EQ(canvas.At(10, 10), c.filled) << c.name;
    EXPECT_EQ(canvas.At(50, 25), RGB(255, 255, 255)) << c.name;
  }
}

TEST_F(GridCellTest, DrawRefusesWithoutGridDefaultCellOrArea) {
  Canvas canvas(40, 40);
  CGridCell& cell = Cell(1, 1, L"x");
  // Left equals right, so the area is empty although it has a height.
  EXPECT_FALSE(cell.Draw(canvas.cr(), 1, 1, CellRect{5, 5, 5, 20}));
  EXPECT_FALSE(cell.Draw(nullptr, 1, 1, CellRect{5, 5, 20, 20}));
  // The checks for the area and the context come first, while the default cells are still there,
  // so each refusal has one cause.
  grid_.withDefaults = false;
  EXPECT_FALSE(cell.Draw(canvas.cr(), 1, 1, CellRect{5, 5, 20, 20}));
  CGridCell orphan;
  EXPECT_FALSE(orphan.Draw(canvas.cr(), 1, 1, CellRect{5, 5, 20, 20}));
  // A refused draw must not leave a partly drawn cell behind.
  EXPECT_EQ(canvas.LastInkRow(0, 40, RGB(255, 255, 255)), -1);
}

TEST_F(GridCellTest, DefaultCellIsAlwaysReadOnlyAndKeepsItsPlace) {
  // Whatever state is asked for, GCS_READONLY alone remains, so a default cell can't become
  // selected, fixed or focused.
  for (unsigned state : {0u, GCS_SELECTED, GCS_FIXED | GCS_FIXEDROW, GCS_MODIFIED | GCS_FOCUSED}) {
    CGridDefaultCell def;
    def.SetState(state);
    EXPECT_EQ(def.GetState(), GCS_READONLY) << state;
    EXPECT_TRUE(def.IsReadOnly());
  }
  CGridDefaultCell def;
  // Data and position are ignored as well: they still read 0 and -1 afterwards.
  def.SetData(42);
  def.SetCoords(3, 4);
  EXPECT_EQ(def.GetData(), 0);
  EXPECT_EQ(def.Row(), -1);
  EXPECT_EQ(def.GetFormat(), 0x2810u);

  CGridCell source;
  source.SetGrid(&grid_);
  source.SetCoords(5, 6);
  source.SetState(GCS_SELECTED | GCS_MODIFIED);
  source.SetData(7);
  source.SetText(L"copied");
  // Assignment from an ordinary cell brings the text over, but not the state, the data or the
  // position.
  def = source;
  EXPECT_EQ(def.GetText(), L"copied");
  EXPECT_EQ(def.GetState(), GCS_READONLY);
  EXPECT_EQ(def.GetData(), 0);
  EXPECT_EQ(def.Row(), -1);
  EXPECT_EQ(def.Col(), -1);
}

TEST_F(GridCellTest, CopyHoldsEffectiveFormatAndMargin) {
  grid_.normal.SetMargin(4);
  CGridCell source;
  source.SetGrid(&grid_);
  source.SetText(L"t");
  source.SetImage(3);
  source.SetData(9);
  source.SetState(GCS_MODIFIED);
  source.SetTextClr(RGB(1, 2, 3));
  CGridCell copy;
  // The copy takes the margin and format in force at this moment, here the default cell's 4 and
  // 0x2810, and not the fact that they were unset. Colour and font stay unset in the copy.
  copy = source;
  EXPECT_EQ(copy.GetText(), L"t");
  EXPECT_EQ(copy.GetImage(), 3);
  EXPECT_EQ(copy.GetData(), 9);
  EXPECT_EQ(copy.GetState(), GCS_MODIFIED);
  EXPECT_EQ(copy.GetTextClr(), RGB(1, 2, 3));
  EXPECT_EQ(copy.GetBackClr(), CLR_DEFAULT);
  EXPECT_TRUE(copy.IsDefaultFont());
  // Changing the default cell now tells the two apart: the source follows to 11, the copy keeps 4.
  grid_.normal.SetMargin(11);
  grid_.normal.SetFormat(DT_SINGLELINE);
  EXPECT_EQ(copy.GetMargin(), 4u);
  EXPECT_EQ(copy.GetFormat(), 0x2810u);
  EXPECT_EQ(source.GetMargin(), 11u);

  // Assigning a cell to itself must not lose its text or data.
  copy = copy;
  EXPECT_EQ(copy.GetText(), L"t");
  EXPECT_EQ(copy.GetData(), 9);
}

TEST_F(GridCellTest, DefaultSizeFromTheMeasuringText) {
  CGridDefaultCell& def = grid_.normal;
  const rt::CharFormat font = *def.GetFontObject();
  // The default cell's size rests on this sample with its spaces at both ends: the width is taken
  // as it is, the height one and a half times in whole numbers, so 15 would give 22.
  const CellSize x = MeasureCellText(L" XXXXXXXXXXXX ", font, DT_SINGLELINE, -1);
  // Guards against a measurement of zero, which would let the equalities below hold without
  // meaning anything.
  EXPECT_GT(x.cx, 0);
  EXPECT_EQ(def.GetWidth(), x.cx);
  EXPECT_EQ(def.GetHeight(), x.cy * 3 / 2);
  EXPECT_EQ(def.GetMargin(), static_cast<unsigned>(MeasureCellText(L" ", font, DT_SINGLELINE, -1).cx));
  EXPECT_GT(def.GetMargin(), 0u);
  // With no text to measure, a cell reports the default cell's size.
  EXPECT_EQ(Cell(1, 1).GetTextExtent(nullptr), (CellSize{def.GetWidth(), def.GetHeight()}));
  // A default cell has no other cell to fall back on, so null leaves its font alone, where an
  // ordinary cell would drop its own.
  def.SetFont(nullptr);  // changes nothing
  EXPECT_EQ(def.GetWidth(), x.cx);
}

TEST_F(GridCellTest, WrappedTextIsMeasuredAtItsColumnsWidth) {
  const std::wstring text = L"the quick brown fox jumps over the lazy dog again and again";
  grid_.widths[1] = 200;
  grid_.widths[3] = 80;
  CGridCell& cell = Cell(1, 1, text);
  const CellSize wide = cell.GetCellExtent();
  // Moving the cell is enough to change its extent, as the width is looked up by column: 200 for
  // column 1, 80 for column 3.
  cell.SetCoords(1, 3);
  const CellSize narrow = cell.GetCellExtent();
  EXPECT_GT(narrow.cy, wide.cy * 2);
  EXPECT_LE(narrow.cx, 80 + 2);  // the margins and the border pixel
  // At -1, -1 there is no column to take a width from, so the text is not wrapped and the extent
  // is that of one long line.
  cell.SetCoords(-1, -1);
  const CellSize unplaced = cell.GetCellExtent();
  EXPECT_GT(unplaced.cx, wide.cx);  // the widest line
  // This call puts another text into the same cell; unplaced was copied before and is not
  // affected.
  EXPECT_EQ(unplaced.cy, Cell(-1, -1, L"one line").GetCellExtent().cy);

  // Not wrapped: one line whatever the column.
  CGridCell& single = Cell(1, 3, text);
  // The format stays on the shared cell, so this check comes last.
  single.SetFormat(DT_SINGLELINE);
  EXPECT_EQ(single.GetCellExtent().cy, unplaced.cy);
}

// The narrowest column for a text on one line: at that width a wrapping cell keeps it on one
// line, a few pixels less and it wraps (a row number in the row-number column).
TEST_F(GridCellTest, TheNarrowestColumnForOneLineHoldsTheTextOnOneLine) {
  const std::wstring one = L"1";
  for (const std::wstring text : {L"10000", L"999999", L"7"}) {
    SCOPED_TRACE(platform::WideToUtf8(text));
    CGridCell& cell = Cell(5, 0, text);
    cell.SetFormat(DT_CENTER | DT_WORDBREAK);
    // The width is asked for first and only then given to the column, so the measurements below
    // run at exactly that width.
    const int width = cell.ColumnWidthForOneLine(text);
    grid_.widths[0] = width;
    // The height of a single "1" in the same font and format serves as the height of one line.
    const int lineHeight = cell.GetTextExtent(&one).cy;
    EXPECT_EQ(cell.GetTextExtent(&text).cy, lineHeight) << "wraps at " << width;
    // A single character can't be broken over two lines, so "7" has no narrower width to try.
    if (text.size() < 2) continue;
    // Trying four pixels less and not one leaves a little room for rounding. The texts hold no
    // spaces, so the extra height comes from a break inside the number.
    grid_.widths[0] = width - 4;
    EXPECT_GT(cell.GetTextExtent(&text).cy, lineHeight) << "not the narrowest: " << width;
  }
}

TEST_F(GridCellTest, VerticalFontSwapsTheExtent) {
  CGridCell& cell = Cell(-1, -1, L"vertical text");
  const std::wstring text = L"vertical text";
  const CellSize flat = cell.GetTextExtent(&text);
  CellFont up;
  // The escapement is in tenths of a degree, so 900 turns the text by 90 degrees.
  up.escapement = 900;
  cell.SetFont(&up);
  const CellSize turned = cell.GetTextExtent(&text);
  // For a flat size of 60 by 14 and a margin of 3, the turned cell has to report 14 by 60 + 4 * 3
  // = 72.
  const int m = static_cast<int>(cell.GetMargin());
  EXPECT_EQ(turned.cx, flat.cy);
  EXPECT_EQ(turned.cy, flat.cx + 4 * m);
}

// Whatever the text, column and state, a cell drawn in a row as tall as its extent shows every
// line, and nothing lands below that extent when the row is taller.
TEST_F(GridCellTest, DrawnTextStaysWithinTheMeasuredHeight) {
  // The colours are set for all cases; an image number of -1 is what leaves the image out.
  grid_.images.colours = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  grid_.widths = {{1, 90}, {2, 70}, {3, 150}};
  struct Case {
    const char* name;
    int col;
    std::wstring text;
    int image;
    unsigned state;
  };
  const Case cases[] = {
      {"short", 1, L"short", -1, 0},
      {"long wrapped", 1, L"a long sentence that must wrap over several lines of the cell", -1, 0},
      {"column 2 shifted", 2, L"match value wraps too when it is long enough", -1, 0},
      {"with an image", 3, L"an image on the left makes the text narrower still, so it wraps", 0, 0},
      {"focused", 1, L"the focus frame around this text that wraps", -1, GCS_FOCUSED},
      {"fixed column", 1, L"fixed cells have borders and wrap like the others", -1,
       GCS_FIXED | GCS_FIXEDCOL},
      {"line feeds", 3, L"one\ntwo\nthree", -1, 0},
      {"chinese", 1, L"本发明涉及一种用于处理专利文本的翻译方法和装置，包括多个步骤。", -1, 0},
  };
  for (const Case& c : cases) {
    CGridCell& cell = Cell(1, c.col, c.text);
    cell.SetImage(c.image);
    cell.SetState(c.state);
    // Measured before drawing: both drawings below are judged against this one extent.
    const CellSize extent = cell.GetCellExtent();
    const int left = 10;
    const int top = 10;
    const int width = grid_.GetColumnWidth(c.col);
    // The same cell is drawn twice. The tall row shows where the text ends when it has room; the
    // fitted row, exactly as high as the extent, must show the same pixels.
    Canvas tall(width + 40, 400);
    ASSERT_TRUE(cell.Draw(tall.cr(), 1, c.col, CellRect{left, top, left + width - 1, 390}, false));
    const int ink = tall.LastInkRow(0, width + 40, RGB(255, 255, 255));
    // The focus frame and fixed borders reach the rectangle's bottom; look at the text alone.
    if (!(c.state & (GCS_FOCUSED | GCS_FIXED))) {
      EXPECT_GE(ink, top) << c.name;
      EXPECT_LT(ink, top + extent.cy) << c.name;
    }
    Canvas fitted(width + 40, 400);
    cell.SetState(c.state);
    ASSERT_TRUE(cell.Draw(fitted.cr(), 1, c.col,
                          CellRect{left, top, left + width - 1, top + extent.cy - 1}, false));
    // With top 10 and a height of 30 this compares rows 10 to 38. Focused and fixed cells are left
    // out, since their frames follow the rectangle's bottom and differ between the two drawings.
    for (int y = top; y < top + extent.cy - 1; ++y)
      for (int x = 0; x < width + 40; ++x)
        if (!(c.state & (GCS_FOCUSED | GCS_FIXED)) && fitted.At(x, y) != tall.At(x, y)) {
          ADD_FAILURE() << c.name << ": the fitted row lost ink at " << x << "," << y;
          // break leaves the inner loop alone; moving y past the end stops the outer one too, so a
          // case reports one failure and not one per pixel.
          y = top + extent.cy;
          break;
        }
  }
}

TEST_F(GridCellTest, SelectedCellShowsTheImageTwoFurther) {
  grid_.images.colours = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  struct Case {
    const char* name;
    unsigned state;
    CellRect rect;
    Colour at;
  };
  // The cell's image is 0 throughout. Selected it shows image 0 + 2, the blue one, so the list
  // needs three entries. In a rectangle 4 high the 8 pixel image is not drawn, and the point stays
  // white.
  const Case cases[] = {
      {"unselected", 0, {0, 0, 40, 30}, RGB(255, 0, 0)},
      {"selected", GCS_SELECTED, {0, 0, 40, 30}, RGB(0, 0, 255)},
      {"too small", 0, {0, 0, 40, 4}, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    Canvas canvas(60, 40);
    CGridCell& cell = Cell(1, 1);
    cell.SetImage(0);
    cell.SetState(c.state);
    cell.SetMargin(2);
    ASSERT_TRUE(cell.Draw(canvas.cr(), 1, 1, c.rect, false));
    // With a margin of 2 this point lies inside the image's 8 by 8 square.
    EXPECT_EQ(canvas.At(4, 3), c.at) << c.name;
  }
}

TEST_F(GridCellTest, ColumnTwoTextStartsSixteenPixelsLeft) {
  // Searches column by column from the left, so the result is the x of the leftmost inked pixel,
  // or -1 for an empty canvas. The rectangle starts at 40, which leaves room for a shift of 16 to
  // the left.
  auto firstInk = [&](int col) {
    Canvas canvas(200, 40);
    CGridCell& cell = Cell(1, col, L"IIII");
    cell.SetMargin(2);
    cell.Draw(canvas.cr(), 1, col, CellRect{40, 5, 180, 30}, false);
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 40; ++y)
        if (canvas.At(x, y) != RGB(255, 255, 255)) return x;
    return -1;
  };
  const int normal = firstInk(1);
  // Rules out -1, with which the next comparison would hold for cells that draw nothing.
  ASSERT_GT(normal, 0);
  EXPECT_EQ(firstInk(3), normal);
  EXPECT_EQ(firstInk(2), normal - 16);
}

TEST_F(GridCellTest, SelectedCellsOfColumnsTwoAndFourPlaceTheButtonBar) {
  struct Case {
    int col;
    unsigned state;
    bool bar;
  };
  // The bar needs the selected state and column 2 or 4; selected cells of columns 1 and 3 ask for
  // none.
  for (const Case& c : {Case{2, GCS_SELECTED, true}, Case{4, GCS_SELECTED, true},
                        Case{2, 0, false}, Case{3, GCS_SELECTED, false},
                        Case{1, GCS_SELECTED, false}}) {
    // The grid keeps its record across cases, so it is emptied before each draw.
    grid_.bars.clear();
    Canvas canvas(60, 30);
    CGridCell& cell = Cell(6, c.col, L"x");
    cell.SetState(c.state);
    cell.Draw(canvas.cr(), 6, c.col, CellRect{0, 0, 50, 20});
    EXPECT_EQ(grid_.bars.size(), c.bar ? 1u : 0u) << c.col << " " << c.state;
    if (c.bar) {
      EXPECT_EQ(grid_.bars.front(), std::make_pair(6, c.col));
    }
  }
}

TEST_F(GridCellTest, SortMarkPointsTheSortWay) {
  grid_.sortColumn = 1;
  // Returns the number of shadow pixels in each row that has some, from top to bottom. Rows
  // without any are skipped, so front() and back() are the mark's first and last rows.
  auto shadowRows = [&](bool ascending, int row) {
    grid_.ascending = ascending;
    Canvas canvas(120, 40);
    CGridCell& cell = Cell(row, 1, L"");
    cell.SetState(GCS_FIXED | GCS_FIXEDROW);
    cell.Draw(canvas.cr(), row, 1, CellRect{0, 0, 100, 30});
    // Widths of the shadow colour per pixel row: an upward triangle widens downwards.
    std::vector<int> widths;
    for (int y = 0; y < 30; ++y) {
      int n = 0;
      // The comparison adds 1 or 0. Counting starts at x = 60 to look at the right part of the
      // cell.
      for (int x = 60; x < 100; ++x) n += canvas.At(x, y) == kBtnShadow;
      if (n) widths.push_back(n);
    }
    return widths;
  };
  const std::vector<int> up = shadowRows(true, 0);
  // The mark has to span several rows for a comparison of its first and last widths to say which
  // way it points.
  ASSERT_GE(up.size(), 3u);
  EXPECT_LT(up.front(), up.back());
  const std::vector<int> down = shadowRows(false, 0);
  ASSERT_GE(down.size(), 3u);
  EXPECT_GT(down.front(), down.back());
  // Row 1 of the sort column gets no mark, although its state is that of a fixed row too.
  EXPECT_TRUE(shadowRows(true, 1).empty());
}

}  // namespace

namespace {

// Short texts are measured once per font, format and width: each of those still tells sizes
// apart, and a wrapped text that fits measures as the unwrapped one.
TEST(CellTextMeasureTest, KeptSizesFollowFontFormatAndWidth) {
  // No host is created in this test, so the fonts have to be set up here before the first
  // measurement.
  table_test::TestFonts fonts;
  const rt::CharFormat normal = table::CellCharFormat(table::CellFont{});
  table::CellFont bigFont;
  bigFont.height = -24;
  const rt::CharFormat big = table::CellCharFormat(bigFont);
  table::CellFont boldFont;
  boldFont.weight = 700;
  const rt::CharFormat bold = table::CellCharFormat(boldFont);
  const unsigned wrap = table::DT_WORDBREAK;
  const std::wstring text = L"two words";
  const table::CellSize line = table::MeasureCellText(text, normal, table::DT_SINGLELINE, -1);
  for (int pass = 0; pass < 2; ++pass) {  // the second pass reads what the first kept
    // Each pass mixes fonts, formats and widths for one text, so a kept size returned for the
    // wrong combination would fail one of these checks.
    EXPECT_EQ(table::MeasureCellText(text, normal, table::DT_SINGLELINE, -1), line);
    EXPECT_GT(table::MeasureCellText(text, big, table::DT_SINGLELINE, -1).cy, line.cy);
    EXPECT_GT(table::MeasureCellText(text, bold, table::DT_SINGLELINE, -1).cx, line.cx);
    // The result is the size of the text and not of the room offered: 20 spare pixels must not
    // widen it.
    EXPECT_EQ(table::MeasureCellText(text, normal, wrap, line.cx + 20), line);
    // Half the line's width forces a second line, which must also stay within that width.
    const table::CellSize narrow = table::MeasureCellText(text, normal, wrap, line.cx / 2);
    EXPECT_GT(narrow.cy, line.cy);
    EXPECT_LE(narrow.cx, line.cx / 2);
  }
}

}  // namespace
