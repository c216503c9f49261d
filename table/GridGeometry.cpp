// Geometry, scroll arithmetic and painting of the grid model. Scrolling moves in whole rows
// and columns: the top-left cell is the first whose start the scroll position reaches.
#include <algorithm>

#include <cairo.h>

#include "table/CellText.h"
#include "table/GridModel.h"

namespace table {
namespace {

// The first item at or after first whose start, counted from first, reaches offset; at most
// the last item.
int FirstAt(const SizeTree& sizes, int first, std::int64_t offset) {
  const int last = sizes.Count() - 1;
  if (first > last) return first;
  // With a fixed item of 20 and others of 30, items start at 0, 20, 50 and 80. From first 1,
  // offset 30 looks for 50 and gives item 2; offset 31 looks for 51 and already gives item 3, so a
  // position inside an item shows the next one.
  const int i = sizes.FirstReaching(sizes.Before(first) + offset);
  return std::clamp(i, first, last);
}

// The last item shown from first on when they start at start and the client ends at limit;
// edge: where the shown items end (cut to limit).
int LastShown(const SizeTree& sizes, int first, int start, int limit, int& edge) {
  const int n = sizes.Count();
  const std::int64_t base = sizes.Before(first);
  // The room left for items. With starts 0, 20, 50, 80 and 110, first 1, start 20 and limit 100,
  // it is 80, so the end looked for is 100. The item starting at 110 is the first to reach it, and
  // the one before, item 3, is the last shown, cut at the limit.
  const std::int64_t need = static_cast<std::int64_t>(limit) - start;
  // Nothing is left to show, so the result n - 1 lies before first and loops from first to the
  // result do not run.
  if (first >= n) {
    edge = start;
    return n - 1;
  }
  if (sizes.Total() - base < need) {
    edge = static_cast<int>(start + sizes.Total() - base);
    return n - 1;
  }
  // The first i >= first with the items [first, i] reaching the limit.
  const int i = std::max(first, sizes.FirstReaching(base + need) - 1);
  edge = limit;
  return std::min(i, n - 1);
}

}  // namespace

// ---------------------------------------------------------------- geometry

void GridModel::SetClientSize(int width, int height) {
  clientW_ = std::max(0, width);
  clientH_ = std::max(0, height);
  DropTopLeft();
}

// Gives the first scrolling cell from a cache that SetClientSize, SetScrollPos32 and
// ResetScrollBars drop. After any other change of sizes, drop it or pass force, or positions are
// worked out from a stale cell.
CCellID GridModel::GetTopleftNonFixedCell(bool force) {
  if (topLeft_.row >= 0 && topLeft_.col >= 0 && !force) return topLeft_;
  topLeft_.col = FirstAt(cols_, fixedCols_, bars_.hPos);
  topLeft_.row = FirstAt(rows_, fixedRows_, bars_.vPos);
  return topLeft_;
}

GridCellRange GridModel::GetVisibleNonFixedCellRange(CellRect* rect, bool force) {
  const CCellID tl = GetTopleftNonFixedCell(force);
  int bottom = 0, right = 0;
  const int maxRow = LastShown(rows_, tl.row, GetFixedRowHeight(), clientH_, bottom);
  const int maxCol = LastShown(cols_, tl.col, GetFixedColumnWidth(), clientW_, right);
  if (rect) *rect = CellRect{0, 0, right, bottom};
  return GridCellRange(tl.row, tl.col, maxRow, maxCol);
}

GridCellRange GridModel::GetVisibleFixedCellRange(CellRect* rect, bool force) {
  const CCellID tl = GetTopleftNonFixedCell(force);
  int bottom = 0;
  const int maxRow = LastShown(rows_, tl.row, GetFixedRowHeight(), clientH_, bottom);
  int right = 0;
  int i = 0;
  for (; i < fixedCols_; ++i) {
    right += cols_.Size(i);
    if (right >= clientW_) {
      right = clientW_;
      break;
    }
  }
  // A loop that ran to its end leaves i one past the last fixed column. Widths 50 and 60 in a
  // client of 80 stop it at 1; in a client of 200 it ends at 2 and is brought back to 1.
  const int maxCol = std::min(i, fixedCols_ - 1);
  if (rect) *rect = CellRect{0, 0, right, bottom};
  return GridCellRange(tl.row, 0, maxRow, maxCol);
}

// Gives the pixel where a cell starts, and fails for cells scrolled away above or to the left.
// Cells beyond the right or bottom edge still succeed with an origin outside the client, so
// callers test that themselves.
bool GridModel::GetCellOrigin(int row, int col, int& x, int& y) {
  if (!IsValid(row, col)) return false;
  const CCellID tl = GetTopleftNonFixedCell();
  if (col >= fixedCols_ && col < tl.col) return false;
  if (row >= fixedRows_ && row < tl.row) return false;
  // The 64-bit starts are subtracted before narrowing, so only the distance on screen has to fit
  // an int. With a fixed width of 40, a column starting at 300 and the top-left one at 200, x is
  // 140.
  x = static_cast<int>(col < fixedCols_ ? cols_.Before(col)
                                        : cols_.Before(fixedCols_) + cols_.Before(col) -
                                              cols_.Before(tl.col));
  y = static_cast<int>(row < fixedRows_ ? rows_.Before(row)
                                        : rows_.Before(fixedRows_) + rows_.Before(row) -
                                              rows_.Before(tl.row));
  return true;
}

bool GridModel::GetCellRect(int row, int col, CellRect& rect) {
  int x = 0, y = 0;
  if (!GetCellOrigin(row, col, x, y)) return false;
  // Right and bottom are one less than the next cell's start: a width of 50 at 40 gives 40 to 89,
  // and a hidden cell gets a right edge below its left.
  rect = CellRect{x, y, x + cols_.Size(col) - 1, y + rows_.Size(row) - 1};
  return true;
}

bool GridModel::GetTextRect(int row, int col, CellRect& rect) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell || !GetCellRect(row, col, rect)) return false;
  return cell->GetTextRect(rect);
}

CCellID GridModel::GetCellFromPt(int x, int y, bool allowFixed) {
  const CCellID tl = GetTopleftNonFixedCell();
  if (!allowFixed && !IsValid(tl)) return CCellID();
  const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
  CCellID cell;
  if (x < 0 || (!allowFixed && x < fixedW)) {
    cell.col = -1;
  } else if (x < fixedW) {
    cell.col = cols_.ItemAt(x);
  } else {
    // The point is moved from the screen into the grid: with a fixed width of 40 and the top-left
    // column starting at 200, x 100 becomes 260.
    const int c = cols_.ItemAt(cols_.Before(tl.col) + (x - fixedW));
    cell.col = c < cols_.Count() ? c : -1;
  }
  if (y < 0 || (!allowFixed && y < fixedH)) {
    cell.row = -1;
  } else if (y < fixedH) {
    cell.row = rows_.ItemAt(y);
  } else {
    const int r = rows_.ItemAt(rows_.Before(tl.row) + (y - fixedH));
    cell.row = r < GetRowCount() ? r : -1;
  }
  return cell;
}

bool GridModel::IsCellVisible(int row, int col) {
  if (window_ == &noWindow_) return false;
  int x = 0, y = 0;
  if (!GetCellOrigin(row, col, x, y)) return false;
  // GetCellOrigin has already turned down cells before the top-left one, so only the far edges are
  // left to test.
  return x < clientW_ && y < clientH_;
}

bool GridModel::InvalidateCellRect(int row, int col) {
  if (window_ == &noWindow_ || !IsValid(row, col) || !IsCellVisible(row, col))
    return false;
  CellRect rect;
  if (!GetCellRect(row, col, rect)) return false;
  // GetCellRect ends one pixel early, so two more cover the whole cell and one pixel behind it: 40
  // to 89 becomes 40 to 91.
  window_->InvalidateRect(CellRect{rect.left, rect.top, rect.right + 2, rect.bottom + 2});
  return true;
}

// The window paints on its next paint event: drawing outside it is not possible on every
// platform, so a redraw is an invalidation.
bool GridModel::RedrawCell(int row, int col) { return InvalidateCellRect(row, col); }

bool GridModel::RedrawRow(int row) {
  bool all = true;
  // The call stands before "&& all" so that it still runs after a cell has failed; swapped, the
  // first failure would leave the rest of the row without a redraw.
  for (int c = 0; c < cols_.Count(); ++c) all = RedrawCell(row, c) && all;
  return all;
}

bool GridModel::RedrawColumn(int col) {
  bool all = true;
  for (int r = 0; r < GetRowCount(); ++r) all = RedrawCell(r, col) && all;
  return all;
}

void GridModel::EnsureVisible(int row, int col) {
  // The range is read once and all four distances are counted before any scrolling, which would
  // move it. Items of size 0 are left out because a line step passes over them: with rows 5 to 9
  // shown and row 12 wanted, that is three steps down.
  const GridCellRange visible = GetVisibleNonFixedCellRange();
  int right = 0, left = 0, down = 0, up = 0;
  for (int c = visible.maxCol + 1; c <= col && c < cols_.Count(); ++c) right += cols_.Size(c) > 0;
  for (int c = std::max(col, fixedCols_); c < visible.minCol; ++c) left += cols_.Size(c) > 0;
  for (int r = visible.maxRow + 1; r <= row && r < GetRowCount(); ++r) down += rows_.Size(r) > 0;
  for (int r = std::max(row, fixedRows_); r < visible.minRow; ++r) up += rows_.Size(r) > 0;
  while (right-- > 0) OnHScroll(sb::LineDown);
  while (left-- > 0) OnHScroll(sb::LineUp);
  while (down-- > 0) OnVScroll(sb::LineDown);
  while (up-- > 0) OnVScroll(sb::LineUp);

  CellRect rect;
  if (!GetCellRect(row, col, rect)) return;
  // The cell may still be cut at the edge. Scrolling goes on until it fits or stands right after
  // the fixed part, since one wider than the client cannot fit; the check on the position ends the
  // loop when the bar can go no further.
  while (rect.right > clientW_ && rect.left > GetFixedColumnWidth() && bars_.horizontal) {
    const int before = bars_.hPos;
    OnHScroll(sb::LineDown);
    if (bars_.hPos == before || !GetCellRect(row, col, rect)) return;
  }
  while (rect.bottom > clientH_ && rect.top > GetFixedRowHeight() && bars_.vertical) {
    const int before = bars_.vPos;
    OnVScroll(sb::LineDown);
    if (bars_.vPos == before || !GetCellRect(row, col, rect)) return;
  }
}

// ---------------------------------------------------------------- scrolling

void GridModel::ResetScrollBars() {
  DropTopLeft();
  if (window_ == &noWindow_ || clientW_ <= 0 || clientH_ <= 0) return;
  // The client size excludes bars that are shown, so they are added back and the choice below
  // starts from the whole area.
  const int width = clientW_ + (bars_.vertical ? vBarWidth_ : 0);
  const int height = clientH_ + (bars_.horizontal ? hBarHeight_ : 0);
  const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
  ScrollBars next;
  if (fixedW >= width || fixedH >= height) {
    bars_ = next;
    window_->ApplyScrollBars(bars_);
    return;
  }
  int visibleW = width - fixedW, visibleH = height - fixedH;
  const std::int64_t virtualW = GetVirtualWidth() - fixedW;
  const std::int64_t virtualH = GetVirtualHeight() - fixedH;
  // Each bar takes room from the other direction. With 300 by 200 left, bars of 17 and content of
  // 290 by 250, the height overflows, so the width shrinks to 283; now 290 overflows too, and the
  // height shrinks to 183.
  if (virtualH > visibleH) visibleW -= vBarWidth_;
  if (virtualW > visibleW) visibleH -= hBarHeight_;
  next.vertical = virtualH > visibleH;
  next.vMax = next.vertical ? static_cast<int>(virtualH - 1) : 0;
  next.horizontal = virtualW > visibleW;
  next.hMax = next.horizontal ? static_cast<int>(virtualW - 1) : 0;
  next.hPage = next.hMax ? visibleW : 0;
  next.vPage = next.vMax ? visibleH : 0;
  next.hPos = bars_.hPos;
  next.vPos = bars_.vPos;
  // bars_ is replaced before the positions are clamped, since SetScrollPos32 reads its range and
  // page from bars_.
  bars_ = next;
  SetScrollPos32(false, bars_.hPos);
  SetScrollPos32(true, bars_.vPos);
  window_->ApplyScrollBars(bars_);
}

void GridModel::SetScrollPos32(bool vertical, int position) {
  DropTopLeft();
  const int max = vertical ? bars_.vMax : bars_.hMax;
  const int page = vertical ? bars_.vPage : bars_.hPage;
  // The highest position leaves a full page showing: with max 249 and page 183 it is 67, the
  // content's 250 less 183.
  const int top = std::max(0, max - std::max(page - 1, 0));
  (vertical ? bars_.vPos : bars_.hPos) = std::clamp(position, 0, top);
}

void GridModel::OnVScroll(int code, int trackPos) {
  window_->HideMeaningPopups();
  ScrollAxis(true, code, trackPos);
  // Rows scrolled into view before the idle slices reached them are shown at their height.
  if (FitShownRows()) {
    ResetScrollBars();
    Refresh();
  }
}

void GridModel::OnHScroll(int code, int trackPos) { ScrollAxis(false, code, trackPos); }

void GridModel::ScrollAxis(bool vertical, int code, int trackPos) {
  const SizeTree& sizes = vertical ? rows_ : cols_;
  const int fixed = vertical ? fixedRows_ : fixedCols_;
  const int pos = GetScrollPos32(vertical);
  const CCellID tl = GetTopleftNonFixedCell();
  const int first = vertical ? tl.row : tl.col;
  const int max = vertical ? bars_.vMax : bars_.hMax;
  const int fixedSize = vertical ? GetFixedRowHeight() : GetFixedColumnWidth();
  const int page = (vertical ? clientH_ : clientW_) - fixedSize;
  if (code > sb::Bottom) return;
  switch (code) {
    // Hidden items are passed over so that a step reaches the next shown one; with rows of 30 the
    // position goes from 60 to 90. At the end of the range the position stays and nothing is
    // painted.
    case sb::LineDown: {
      if (pos >= max || first >= sizes.Count()) return;
      int i = first;
      while (i < sizes.Count() - 1 && sizes.Size(i) == 0) ++i;
      SetScrollPos32(vertical, pos + sizes.Size(i));
      if (GetScrollPos32(vertical) == pos) return;
      break;
    }
    case sb::LineUp: {
      if (pos < 1 || first <= fixed) return;
      int i = first - 1;
      while (i > fixed && sizes.Size(i) == 0) --i;
      SetScrollPos32(vertical, std::max(0, pos - sizes.Size(i)));
      break;
    }
    case sb::PageDown:
      if (pos >= max) return;
      SetScrollPos32(vertical, std::min(max, pos + page));
      break;
    case sb::PageUp:
      if (pos < 1) return;
      SetScrollPos32(vertical, std::max(0, pos - page));
      break;
    case sb::ThumbPosition:
    case sb::ThumbTrack:
      SetScrollPos32(vertical, trackPos);
      // The view moves by whole cells, so a drag that leaves the same cell at the top needs no
      // paint; the new position is kept all the same.
      if (GetTopleftNonFixedCell() == tl) return;
      break;
    case sb::Top:
      if (pos > 0) {
        SetScrollPos32(vertical, 0);
        window_->ApplyScrollBars(bars_);
        Refresh();
      }
      return;
    case sb::Bottom:
      if (pos < max) {
        SetScrollPos32(vertical, max);
        window_->ApplyScrollBars(bars_);
        Refresh();
      }
      return;
    default:
      return;
  }
  window_->ApplyScrollBars(bars_);
  // Cells before fixedSize do not move on this axis and are left alone; the fixed cells of the
  // other axis scroll along and are painted again.
  if (vertical) window_->InvalidateRect(CellRect{0, fixedSize, clientW_, clientH_});
  else window_->InvalidateRect(CellRect{fixedSize, 0, clientW_, clientH_});
}

std::pair<int, int> GridModel::WheelScroll(int delta) const {
  // Only the low 16 bits count, read as signed: 65416 is -120, which at 3 wheel lines gives
  // LineDown with a count of 3. Division drops the remainder, so a small delta can give a count of
  // 0.
  const int d = static_cast<std::int16_t>(delta);
  if (wheelLines_ == -1) {
    const int n = d / 120;
    return n > 0 ? std::make_pair(sb::PageUp, n) : std::make_pair(sb::PageDown, -n);
  }
  const int n = d * wheelLines_ / 120;
  return n > 0 ? std::make_pair(sb::LineUp, n) : std::make_pair(sb::LineDown, -n);
}

void GridModel::OnTimer() {
  ResetScrollBars();
  Refresh();
}

// ---------------------------------------------------------------- painting

namespace {
Colour Back(CGridDefaultCell* cell) {
  const Colour c = cell->GetBackClr();
  return c == CLR_DEFAULT ? RGB(255, 255, 255) : c;
}
}  // namespace

void GridModel::FillBackground(cairo_t* cr, CellRect clip) {
  CellRect cells;
  GetVisibleNonFixedCellRange(&cells);
  const int w = GetFixedColumnWidth(), h = GetFixedRowHeight();
  auto fill = [&](CellRect r, Colour c) {
    if (r.right > r.left && r.bottom > r.top) FillRect(cr, r, c);
  };
  if (clip.left < w && clip.top < h)
    fill(CellRect{clip.left, clip.top, w, h}, Back(GetDefaultCell(true, true)));
  if (clip.left < w && clip.top < cells.bottom)
    fill(CellRect{clip.left, clip.top, w, cells.bottom}, Back(GetDefaultCell(false, true)));
  if (clip.top < h && clip.right > w && clip.left < cells.right)
    fill(CellRect{w - 1, clip.top, cells.right, h}, Back(GetDefaultCell(true, false)));
  const CellRect inner{std::max({cells.left, clip.left, w}), std::max({cells.top, clip.top, h}),
                       std::min(cells.right, clip.right), std::min(cells.bottom, clip.bottom)};
  fill(inner, Back(GetDefaultCell(false, false)));
  if (cells.right < clip.right)
    fill(CellRect{cells.right, clip.top, clip.right, clip.bottom}, gridBk_);
  if (cells.bottom < clip.bottom && clip.left < cells.right)
    fill(CellRect{clip.left, cells.bottom, cells.right, clip.bottom}, gridBk_);
}

void GridModel::DrawCellsPass(cairo_t* cr, CellRect clip, int r0, int r1, int c0, int c1, int x0,
                              int y0, bool clipTest) {
  int top = y0;
  for (int r = r0; r <= r1 && r < GetRowCount(); ++r) {
    const int h = rows_.Size(r);
    if (h <= 0) continue;
    const int rowTop = top;
    top += h;
    // Rows come top to bottom, so one below the clip ends the loop, while one above it is only
    // skipped, after top has moved on.
    if (clipTest && rowTop > clip.bottom) break;
    if (clipTest && rowTop + h - 1 < clip.top) continue;
    int left = x0;
    for (int c = c0; c <= c1 && c < cols_.Count(); ++c) {
      const int w = cols_.Size(c);
      if (w <= 0) continue;
      const int colLeft = left;
      left += w;
      if (clipTest && colLeft > clip.right) break;
      if (clipTest && colLeft + w - 1 < clip.left) continue;
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      cell->SetCoords(r, c);
      // The rectangle stops a pixel short of the cell's size, at the pixel where OnDraw puts the
      // grid line.
      cell->Draw(cr, r, c, CellRect{colLeft, rowTop, colLeft + w - 1, rowTop + h - 1}, false);
    }
  }
}

void GridModel::OnDraw(cairo_t* cr, CellRect clip) {
  if (!cr || clip.right <= clip.left || clip.bottom <= clip.top) return;
  FillBackground(cr, clip);
  const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
  const CCellID tl = GetTopleftNonFixedCell();
  CellRect cells;
  const GridCellRange visible = GetVisibleNonFixedCellRange(&cells);

  DrawCellsPass(cr, clip, 0, fixedRows_ - 1, 0, fixedCols_ - 1, 0, 0, false);
  DrawCellsPass(cr, clip, tl.row, visible.maxRow, 0, fixedCols_ - 1, 0, fixedH, true);
  DrawCellsPass(cr, clip, 0, fixedRows_ - 1, tl.col, visible.maxCol, fixedW, 0, true);
  DrawCellsPass(cr, clip, tl.row, visible.maxRow, tl.col, visible.maxCol, fixedW, fixedH, true);
  KeepLayoutsNear(tl.row, visible.maxRow);

  // The editors must not float over rows that are no longer shown.
  const int editorRow = window_->ShownEditorRow();
  if (editorRow >= 0 && (editorRow < tl.row || editorRow > visible.maxRow)) {
    window_->HideEditors();
    window_->PostOwnerMessage(0, 98);
    window_->PostOwnerMessage(0, 96);
  }

  if (gridLines_ == 2 || gridLines_ == 3) {
    // x follows the right edge of each column: with a fixed width of 40 and a column of 50 it
    // becomes 90, and the line takes pixel 89, the column's last.
    int x = fixedW;
    for (int c = tl.col; c <= visible.maxCol && c < cols_.Count(); ++c) {
      if (cols_.Size(c) <= 0) continue;
      x += cols_.Size(c);
      if (cells.bottom > fixedH) FillRect(cr, CellRect{x - 1, fixedH, x, cells.bottom}, gridLine_);
    }
  }
  if (gridLines_ == 1 || gridLines_ == 3) {
    int y = fixedH;
    for (int r = tl.row; r <= visible.maxRow && r < GetRowCount(); ++r) {
      if (rows_.Size(r) <= 0) continue;
      y += rows_.Size(r);
      if (cells.right > fixedW) FillRect(cr, CellRect{fixedW, y - 1, cells.right, y}, gridLine_);
    }
  }
}

}  // namespace table
