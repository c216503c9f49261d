/*
 * Draws, measures and edits the cells of the grid. Draw paints the background, the borders of
 * fixed cells, the image, the sort mark and the text in that order, while TextWidthFor works out
 * the text width from a column width for measuring. Attributes a cell has not set are looked up in
 * the default cell its grid supplies, so a cell needs SetGrid before it can draw. The cells share
 * one open plain editor, which Edit opens and OnEndEdit clears.
 */
#include "table/GridCell.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "table/CellText.h"

namespace table {
namespace {

constexpr Colour kWindowText = RGB(0, 0, 0);
constexpr Colour kWindow = RGB(255, 255, 255);
constexpr Colour k3dLight = RGB(227, 227, 227);

// The font of cells without one of their own and without a default cell.
const rt::CharFormat& FallbackFont() {
  static const rt::CharFormat font = CellCharFormat(CellFont{});
  return font;
}

void SetCellColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// A one-pixel line from (x0, y0) towards (x1, y1), the end point left out; horizontal or
// vertical.
void Line(cairo_t* cr, int x0, int y0, int x1, int y1, Colour c) {
  if (x0 == x1) {
    // Drawn backwards from 10 to 5 this covers pixels 6 to 10, forwards from 5 to 10 it covers 5
    // to 9; equal ends still give one pixel.
    const int a = std::min(y0, y1 + (y1 < y0 ? 1 : 0));
    const int b = std::max(y0 + 1, y1);
    FillRect(cr, CellRect{x0, a, x0 + 1, b}, c);
  } else {
    const int a = std::min(x0, x1 + (x1 < x0 ? 1 : 0));
    const int b = std::max(x0 + 1, x1);
    FillRect(cr, CellRect{a, y0, b, y0 + 1}, c);
  }
}

void FrameRect(cairo_t* cr, CellRect r, Colour c) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  FillRect(cr, CellRect{r.left, r.top, r.right, r.top + 1}, c);
  FillRect(cr, CellRect{r.left, r.bottom - 1, r.right, r.bottom}, c);
  FillRect(cr, CellRect{r.left, r.top, r.left + 1, r.bottom}, c);
  FillRect(cr, CellRect{r.right - 1, r.top, r.right, r.bottom}, c);
}

void Polyline(cairo_t* cr, std::initializer_list<std::pair<int, int>> points, Colour c) {
  cairo_save(cr);
  SetCellColour(cr, c);
  cairo_set_line_width(cr, 1);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  bool first = true;
  // The path is not closed, so an outline must repeat its first point at the end.
  for (auto [x, y] : points) {
    if (first) cairo_move_to(cr, x + 0.5, y + 0.5);
    else cairo_line_to(cr, x + 0.5, y + 0.5);
    first = false;
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

bool HasImage(IGridHost* grid, int image) {
  IGridImageList* list = grid ? grid->GetImageList() : nullptr;
  return list && image >= 0 && image < list->GetImageCount();
}

// The height of the sort mark in a text rectangle of the given height (0: any).
int SortMarkHeight(const rt::CharFormat& font, int rectHeight) {
  constexpr int offset = 2;
  const int m = MeasureCellText(L"M", font, DT_SINGLELINE, -1).cy;
  int h = m - 2 * offset;
  // With an M of 16 pixels the mark is 12 high; in a rectangle of 10 it shrinks to 6.
  if (rectHeight > 0 && m >= rectHeight) h = rectHeight - 2 * offset;
  return h;
}

}  // namespace

IPlainInPlaceEdit*& OpenPlainEditor() {
  static IPlainInPlaceEdit* open = nullptr;
  return open;
}

// The channels are cut to whole numbers: white becomes 249, 252, 178. Blue loses most, which gives
// the yellow tint.
Colour SelectionTint(Colour c) {
  return RGB(static_cast<unsigned>(GetRValue(c) * 0.98), static_cast<unsigned>(GetGValue(c) * 0.99),
             static_cast<unsigned>(GetBValue(c) * 0.70));
}

// ---------------------------------------------------------------- base

CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
  IGridHost* grid = GetGrid();
  return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& source) {
  if (&source == this) return *this;
  SetGrid(source.GetGrid());
  SetText(source.GetText());
  SetImage(source.GetImage());
  SetData(source.GetData());
  SetState(source.GetState());
  SetFormat(source.GetFormat());
  SetTextClr(source.GetTextClr());
  SetBackClr(source.GetBackClr());
  // A source on the default font passes null, so an ordinary cell goes on following its default
  // cell's font.
  SetFont(source.IsDefaultFont() ? nullptr : source.GetFont());
  // Comes after SetFont because a default cell's SetFont sets a margin of its own.
  SetMargin(source.GetMargin());
  return *this;
}

void CGridCellBase::Reset() {
  state_ = 0;
  row_ = -1;
  col_ = -1;
}

bool CGridCellBase::Vertical() const {
  const CellFont* font = GetFont();
  return font && (font->escapement == 900 || font->escapement == -900);
}

// For a plain cell with margin 3, neither fixed nor focused, a column of 100 gives 99, then 94
// after the margins, then 95.
int CGridCellBase::TextWidthFor(int columnWidth) {
  IGridHost* grid = GetGrid();
  const int margin = static_cast<int>(GetMargin());
  // The drawing's rectangle: right inclusive, then each step's change to its width.
  int width = columnWidth - 1;
  const bool lines = grid && grid->GetGridLines() != 0;
  if ((IsFocused() || IsDropHighlighted()) && !lines) width += 1;
  if (IsFixed() && lines) {
    const CCellID focus = grid->GetFocusCell();
    const bool tracked = grid->GetTrackFocusCell() && grid->IsValid(focus) &&
                         (focus.row == row_ || focus.col == col_);
    // Matches the borders in Draw: shrinking by 1 on both sides takes 2 pixels, but the tracked
    // cell is first widened by 1 and so loses only 1.
    width -= tracked ? 1 : 2;
  }
  width += 1 - 2 * margin;
  if (row_ == 0 && grid && grid->GetSortColumn() == col_ && col_ >= 0 && !Vertical()) {
    const rt::CharFormat* font = GetFontObject();
    width -= SortMarkHeight(font ? *font : FallbackFont(), 0);
  }
  if (HasImage(grid, GetImage()))
    width -= grid->GetImageList()->GetImageSize().cx + 1 + margin;
  width += 1;
  // Draw moves the left edge of column 2's text 16 pixels to the left.
  if (col_ == 2) width += 16;
  // MeasureCellText reads a negative width as no limit, so a column too narrow for its insets must
  // still give 1.
  return std::max(1, width);
}

bool CGridCellBase::Draw(cairo_t* cr, int row, int col, CellRect rect, bool erase) {
  IGridHost* grid = GetGrid();
  // The early returns come before cairo_save, so that save and restore stay paired.
  if (!grid || !cr || rect.Width() <= 0 || rect.Height() <= 0) return false;
  CGridDefaultCell* def = GetDefaultCell();
  if (!def) return false;
  cairo_save(cr);

  const Colours colours = EffectiveColours(*def, erase);
  const Colour text = colours.text;
  const bool selected = IsSelected();
  const bool lines = grid->GetGridLines() != 0;
  auto widen = [&](int by) {
    rect.right += by;
    rect.bottom += by;
  };
  DrawBackground(cr, *grid, rect, colours);

  if (IsFixed() && lines) {
    const CCellID focus = grid->GetFocusCell();
    // The heading of the focused row or column gets dark top and left edges and looks pressed in;
    // other fixed cells get light ones there and look raised.
    if (grid->GetTrackFocusCell() && grid->IsValid(focus) &&
        (focus.row == row || focus.col == col)) {
      widen(1);
      Line(cr, rect.left, rect.bottom - 1, rect.left, rect.top, k3dDarkShadow);
      Line(cr, rect.left, rect.top, rect.right, rect.top, k3dDarkShadow);
      Line(cr, rect.right - 1, rect.top, rect.right - 1, rect.bottom, k3dLight);
      Line(cr, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, k3dLight);
    } else {
      Line(cr, rect.right, rect.top, rect.left, rect.top, kBtnHighlight);
      Line(cr, rect.left, rect.top, rect.left, rect.bottom, kBtnHighlight);
      Line(cr, rect.right, rect.top, rect.right, rect.bottom, k3dDarkShadow);
      Line(cr, rect.right, rect.bottom, rect.left, rect.bottom, k3dDarkShadow);
    }
    rect = CellRect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  }

  const rt::CharFormat* fontObject = GetFontObject();
  const rt::CharFormat& font = fontObject ? *fontObject : FallbackFont();

  const int margin = static_cast<int>(GetMargin());
  rect = CellRect{rect.left + margin, rect.top + margin, rect.right - margin + 1,
                  rect.bottom - margin + 1};

  if (IGridImageList* list = grid->GetImageList(); list && GetImage() >= 0) {
    // A selected cell shows the image two places further on: image 0 is drawn as image 2. One that
    // does not fit whole is left out.
    const int index = selected ? GetImage() + 2 : GetImage();
    const CellSize size = list->GetImageSize();
    if (index < list->GetImageCount() && rect.left + size.cx <= rect.right &&
        rect.top + size.cy <= rect.bottom)
      list->Draw(cr, index, rect.left, rect.top);
  }

  if (row == 0 && grid->GetSortColumn() == col) {
    constexpr int offset = 2;
    const int h = SortMarkHeight(font, rect.Height());
    const int w = h;
    const bool vertical = Vertical();
    if (rect.left + w < rect.right) {
      const int base = rect.bottom - offset - h;
      const int left = vertical ? (rect.right + rect.left - w) / 2 : rect.right - w;
      if (grid->GetSortAscending()) {
        // The light outline lies one pixel down and right and is drawn first, so the dark one
        // stays on top where they cross.
        Polyline(cr, {{left + 1, base + h + 1}, {left + w / 2 + 1, base + 1},
                      {left + w + 1, base + h + 1}, {left + 1, base + h + 1}}, kBtnHighlight);
        Polyline(cr, {{left, base + h}, {left + w / 2, base}, {left + w, base + h},
                      {left, base + h}}, kBtnShadow);
      } else {
        Polyline(cr, {{left + 1, base + 1}, {left + w / 2 + 1, base + h + 1},
                      {left + w + 1, base + 1}, {left + 1, base + 1}}, kBtnHighlight);
        Polyline(cr, {{left, base}, {left + w / 2, base + h}, {left + w, base},
                      {left, base}}, kBtnShadow);
      }
      // The text then ends where the mark begins; with a vertical font the mark is centred and
      // takes no width.
      if (!vertical) rect.right -= h;
    }
  }

  GetTextRect(rect);
  widen(1);
  if (col == 2) rect.left -= 16;
  DrawCellText(cr, GetText(), font, GetFormat() | DT_NOPREFIX, rect, text);
  cairo_restore(cr);

  // Drawing has a side effect here: a selected cell in column 2 or 4 also makes the grid place its
  // button bar.
  if ((col == 2 || col == 4) && selected) grid->PlaceButtonBar(row, col);
  return true;
}

// Takes the cell's own colour first, then the default cell's, then black on white. A background of
// its own or a selection forces the fill even when erase is false.
CGridCellBase::Colours CGridCellBase::EffectiveColours(const CGridDefaultCell& def,
                                                       bool erase) const {
  Colours c{GetTextClr() == CLR_DEFAULT ? def.GetTextClr() : GetTextClr(), def.GetBackClr(), erase};
  if (GetBackClr() != CLR_DEFAULT) {
    c.back = GetBackClr();
    c.erase = true;
  }
  if (c.text == CLR_DEFAULT) c.text = kWindowText;
  if (c.back == CLR_DEFAULT) c.back = kWindow;
  if (IsSelected()) {
    // The tint works on the three channels, so CLR_DEFAULT must have been replaced by a real
    // colour before this.
    c.back = SelectionTint(c.back);
    c.erase = true;
  }
  return c;
}

void CGridCellBase::DrawBackground(cairo_t* cr, IGridHost& grid, CellRect& rect,
                                   const Colours& colours) {
  const bool lines = grid.GetGridLines() != 0;
  auto widen = [&](int by) {
    rect.right += by;
    rect.bottom += by;
  };
  if (IsFocused() || IsDropHighlighted()) {
    widen(1);
    if (colours.erase) FillRect(cr, rect, colours.back);
    if (lines) widen(-1);
    if (grid.GetFrameFocusCell()) FrameRect(cr, rect, colours.text);
    if (!lines) widen(-1);
  } else if (colours.erase) {
    // FillRect leaves out right and bottom, which rect includes: 0 to 99 has to be passed as 0 to
    // 100.
    widen(1);
    FillRect(cr, rect, colours.back);
    widen(-1);
  }
}

// Moves the left edge past the image by its width, 1 and the margin, the same amount TextWidthFor
// takes off.
bool CGridCellBase::GetTextRect(CellRect& rect) {
  IGridHost* grid = GetGrid();
  if (HasImage(grid, GetImage()))
    rect.left += grid->GetImageList()->GetImageSize().cx + 1 + static_cast<int>(GetMargin());
  return true;
}

CellSize CGridCellBase::GetTextExtent(const std::wstring* text) {
  if (!text) {
    const CGridDefaultCell* def = GetDefaultCell();
    // A default cell may have no grid to ask and then answers for itself.
    if (!def) def = dynamic_cast<const CGridDefaultCell*>(this);
    return def ? CellSize{def->GetWidth(), def->GetHeight()} : CellSize{};
  }
  IGridHost* grid = GetGrid();
  const rt::CharFormat* fontObject = GetFontObject();
  const unsigned format = GetFormat();
  int width = -1;
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && col_ >= 0 && grid)
    width = TextWidthFor(grid->GetColumnWidth(col_));
  CellSize size = MeasureCellText(*text, fontObject ? *fontObject : FallbackFont(), format, width);
  const int margin = static_cast<int>(GetMargin());
  size.cx += 2 * margin;
  size.cy += 2 * margin;
  if (Vertical()) {
    std::swap(size.cx, size.cy);
    // With margin 3 a text of 50 by 12 is 56 by 18, then 18 by 56 once turned, and 18 by 68 with
    // the four extra margins.
    size.cy += 4 * margin;
  }
  return size;
}

int CGridCellBase::ColumnWidthForOneLine(const std::wstring& text) {
  const rt::CharFormat* font = GetFontObject();
  const unsigned format = (GetFormat() & ~DT_WORDBREAK) | DT_SINGLELINE;
  const int width = MeasureCellText(text, font ? *font : FallbackFont(), format, -1).cx;
  // The drawing's text width is the column's width less a fixed amount.
  constexpr int kProbe = 1000;
  // If 1000 leaves 995 for text, the insets take 5 and a text of 60 needs 66. The final 1 is there
  // because MeasureNow skips wrapping only for lines narrower than the width.
  return width + kProbe - TextWidthFor(kProbe) + 1;
}

CellSize CGridCellBase::GetCellExtent() {
  const std::wstring text = GetText();
  const CellSize t = GetTextExtent(&text);
  CellSize image;
  IGridHost* grid = GetGrid();
  if (HasImage(grid, GetImage())) {
    image = grid->GetImageList()->GetImageSize();
    const int margin = static_cast<int>(GetMargin());
    // An image without text needs no gap. With margin 3, a text extent of 56 by 18 and a 16 by 16
    // image give 76 by 23, or 77 by 24 when fixed.
    if (t.cx > 2 * margin) image.cx += margin;
    image.cy += 2 * margin;
  }
  CellSize size{t.cx + image.cx + 1, std::max(t.cy, image.cy) + 1};
  if (IsFixed()) {
    ++size.cx;
    ++size.cy;
  }
  return size;
}

bool CGridCellBase::Edit(int, int, CellRect, int, int, int, int) { return false; }

// ---------------------------------------------------------------- ordinary cell

CGridCell::CGridCell() { CGridCell::Reset(); }

CGridCell::~CGridCell() = default;

// ~0u, CLR_DEFAULT and an empty font mark attributes as unset. The grid goes too, so SetGrid must
// follow before the cell can draw.
void CGridCell::Reset() {
  CGridCellBase::Reset();
  text_.clear();
  image_ = -1;
  data_ = 0;
  grid_ = nullptr;
  editing_ = false;
  format_ = ~0u;
  backColour_ = CLR_DEFAULT;
  textColour_ = CLR_DEFAULT;
  margin_ = ~0u;
  font_.reset();
}

void CGridCell::SetFont(const CellFont* font) {
  if (!font) {
    font_.reset();
    return;
  }
  if (!font_) font_ = std::make_unique<CellFont>();
  *font_ = *font;
}

unsigned CGridCell::GetFormat() const {
  if (format_ != ~0u) return format_;
  const CGridDefaultCell* def = GetDefaultCell();
  // The grid may hand the default cell itself here; without the test against this, an unset format
  // would recurse without end.
  return def && def != this ? def->GetFormat() : 0;
}

unsigned CGridCell::GetMargin() const {
  if (margin_ != ~0u) return margin_;
  const CGridDefaultCell* def = GetDefaultCell();
  return def && def != this ? def->GetMargin() : 0;
}

const CellFont* CGridCell::GetFont() const {
  if (font_) return font_.get();
  const CGridDefaultCell* def = GetDefaultCell();
  return def && def != this ? def->GetFont() : nullptr;
}

const rt::CharFormat* CGridCell::GetFontObject() const {
  if (!font_) {
    const CGridDefaultCell* def = GetDefaultCell();
    return def && def != this ? def->GetFontObject() : nullptr;
  }
  // One font object serves every cell with a font of its own, rebuilt on each call.
  static rt::CharFormat shared;
  // The next cell with its own font overwrites this object, so finish with the pointer before
  // asking another cell.
  shared = CellCharFormat(*font_);
  return &shared;
}

bool CGridCell::Edit(int row, int col, CellRect rect, int, int, int id, int firstChar) {
  if (editing_) {
    // A typed character goes to the open editor. Without one the flag is only cleared, and the
    // next call opens an editor.
    if (IPlainInPlaceEdit* open = OpenPlainEditor()) open->SendChar(firstChar);
    else editing_ = false;
    return true;
  }
  // Another cell's editor has to close first, since the pointer assigned below has room for one.
  if (IPlainInPlaceEdit* open = OpenPlainEditor()) open->Close();
  editing_ = true;
  OpenPlainEditor() = grid_ ? grid_->CreatePlainEditor(rect, id, row, col, GetText(), firstChar)
                            : nullptr;
  return true;
}

void CGridCell::EndEdit() {
  if (IPlainInPlaceEdit* open = OpenPlainEditor()) open->EndEdit();
}

// Must run when the editor ends; otherwise the next Edit would send its character to the old
// editor instead of opening a new one.
void CGridCell::OnEndEdit() {
  editing_ = false;
  OpenPlainEditor() = nullptr;
}

// ---------------------------------------------------------------- default cell

CGridDefaultCell::CGridDefaultCell() {
  SetFormat(DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  SetTextClr(CLR_DEFAULT);
  SetBackClr(CLR_DEFAULT);
  size_ = CellSize{30, 10};
  // The desktop's message font.
  const CellFont message;
  SetFont(&message);
}

// Null is ignored, so the default cell never loses its font. Margin and size are worked out anew,
// so set either by hand only after this call.
void CGridDefaultCell::SetFont(const CellFont* font) {
  if (!font) return;
  fontObject_ = CellCharFormat(*font);
  CGridCell::SetFont(font);
  const int blank = MeasureCellText(L" ", *fontObject_, DT_SINGLELINE, -1).cx;
  const CellSize ext = MeasureCellText(L" XXXXXXXXXXXX ", *fontObject_, DT_SINGLELINE, -1);
  if (blank <= 0 || ext.cx <= 0 || ext.cy <= 0) {
    // No fonts to measure with.
    SetMargin(3);
    size_ = CellSize{40, 16};
    return;
  }
  SetMargin(static_cast<unsigned>(blank));
  // A line height of 16 gives a cell height of 24.
  size_ = CellSize{ext.cx, ext.cy * 3 / 2};
}

// Built once per SetFont, so unlike the shared object of ordinary cells it is not overwritten when
// another cell is asked.
const rt::CharFormat* CGridDefaultCell::GetFontObject() const {
  return fontObject_ ? &*fontObject_ : nullptr;
}

}  // namespace table
