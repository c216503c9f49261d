// A grid for the cells: four real default cells, settings the test sets, and a record of what
// the cells told the grid.
#pragma once
#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "richtext/layout/LayoutTestSupport.h"
#include "table/GridCell.h"

namespace table_test {

using namespace table;

// Solid squares, one colour per index.
class FakeImageList : public IGridImageList {
 public:
  std::vector<Colour> colours;
  CellSize size{8, 8};
  int GetImageCount() const override { return static_cast<int>(colours.size()); }
  CellSize GetImageSize() const override { return size; }
  void Draw(cairo_t* cr, int index, int x, int y) override {
    // index is not checked here: it must be from 0 to GetImageCount() - 1.
    const Colour c = colours[index];
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_rectangle(cr, x, y, size.cx, size.cy);
    cairo_fill(cr);
  }
};

// The test fonts before any default cell measures its font.
struct TestFonts {
  TestFonts() { layouttest::UseTestFonts(); }
};

// TestFonts is a base because C++ constructs bases before members; as a member declared after the
// four default cells it would run too late.
class FakeGridHost : private TestFonts, public IGridHost {
 public:
  FakeGridHost() {
    fixedRow.SetBackClr(RGB(192, 192, 192));
    fixedCol.SetBackClr(RGB(192, 192, 192));
    fixedCorner.SetBackClr(RGB(192, 192, 192));
    for (CGridDefaultCell* d : {&normal, &fixedRow, &fixedCol, &fixedCorner}) d->SetGrid(this);
  }
  CGridDefaultCell* GetDefaultCell(bool row, bool col) override {
    if (!withDefaults) return nullptr;
    // The corner needs both flags; a row flag alone gives fixedRow, a column flag alone fixedCol,
    // and neither gives normal.
    return row && col ? &fixedCorner : row ? &fixedRow : col ? &fixedCol : &normal;
  }
  CCellID GetFocusCell() override { return focus; }
  // There is no upper bound, so a cell at row 6 is valid here whatever GetColumnCount or the maps
  // say.
  bool IsValid(const CCellID& c) override { return c.row >= 0 && c.col >= 0; }
  int GetGridLines() override { return gridLines; }
  bool GetFrameFocusCell() override { return frameFocus; }
  bool GetTrackFocusCell() override { return trackFocus; }
  // Filling images.colours is what switches images on; with no colours the cells get a null list.
  IGridImageList* GetImageList() override { return images.colours.empty() ? nullptr : &images; }
  int GetSortColumn() override { return sortColumn; }
  bool GetSortAscending() override { return ascending; }
  int GetColumnWidth(int column) override {
    auto it = widths.find(column);
    // A column the test did not set is 100 pixels wide, and a row it did not set is 20 high.
    return it == widths.end() ? 100 : it->second;
  }
  int GetColumnCount() override { return 5; }
  int GetRowHeight(int row) override {
    auto it = heights.find(row);
    return it == heights.end() ? 20 : it->second;
  }
  // Writes the map GetRowHeight reads, so a height set by a cell is what the next query returns.
  void SetRowHeight(int row, int height) override { heights[row] = height; }
  void PlaceButtonBar(int row, int column) override { bars.push_back({row, column}); }
  int GetCurrentRow() override { return currentRow; }
  void PlaceRichEditors(int row, int column, const std::wstring& text, CellRect rect,
                        Colour background) override {
    // Nothing is shown: the request is kept in call order for the test to inspect. A test that
    // counts requests over several draws has to clear the list between them, as with bars.
    placed.push_back({row, column, text, rect, background});
  }
  const GridMarkSettings& MarkSettings() override { return marks; }
  GridMarkSearch& MarkSearch() override { return search; }
  IPlainInPlaceEdit* CreatePlainEditor(CellRect, int, int, int, const std::wstring&,
                                       int) override {
    return nullptr;
  }
  void OnEndCellEdit(const GridDispInfo& info) override { ended.push_back(info); }

  struct Placement {
    int row;
    int column;
    std::wstring text;
    CellRect rect;
    Colour background;
  };

  CGridDefaultCell normal, fixedRow, fixedCol, fixedCorner;
  bool withDefaults = true;
  // A default id is not valid, so the host names no focus cell until the test sets one.
  CCellID focus;
  int gridLines = 3;
  bool frameFocus = true;
  bool trackFocus = false;
  FakeImageList images;
  // No column has the number -1, so no sort column is set at first; currentRow below starts the
  // same way.
  int sortColumn = -1;
  bool ascending = true;
  std::map<int, int> widths;
  std::map<int, int> heights;
  std::vector<std::pair<int, int>> bars;
  int currentRow = -1;
  std::vector<Placement> placed;
  GridMarkSettings marks;
  GridMarkSearch search;
  std::vector<GridDispInfo> ended;
};

// An image surface to draw cells into, white at first.
class Canvas {
 public:
  // RGB24 surfaces use four bytes a pixel with the top byte unused, which is the layout At relies
  // on.
  Canvas(int w, int h)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), cr_(cairo_create(surface_)) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* cr() { return cr_; }
  Colour At(int x, int y) {
    // Cairo may still hold drawing back; the flush brings it into memory before the bytes are read
    // directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // The stride is in bytes, so with a stride of 240 the pixel (10, 2) starts at byte 2 * 240 +
    // 10 * 4 = 520. Neither x nor y is checked, so both must lie on the surface.
    const auto px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  }
  // The lowest row (from top to bottom) holding a pixel that is not the colour back, within
  // the columns [x0, x1); -1 when none.
  int LastInkRow(int x0, int x1, Colour back) {
    // Scans the full height and overwrites last on each hit, so the final value is the lowest
    // inked row. The caller keeps x0 and x1 within the surface's width.
    const int h = cairo_image_surface_get_height(surface_);
    int last = -1;
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y) != back) last = y;
    return last;
  }
  // The right and bottom edges are left out: {0, 0, 200, 50} looks at columns 0 to 199 and rows 0
  // to 49. This differs from the rectangles the tests pass to Draw, where a 200 pixel column ends
  // at 199.
  bool Has(Colour c, CellRect r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (At(x, y) == c) return true;
    return false;
  }
  void Save(const std::string& path) { cairo_surface_write_to_png(surface_, path.c_str()); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace table_test
