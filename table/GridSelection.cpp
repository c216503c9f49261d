// Focus, selection, keys and mouse of the grid model.
#include <algorithm>

#include "table/GridModel.h"

namespace table {

// ---------------------------------------------------------------- focus

void GridModel::RedrawFocusHeaders(CCellID cell, CCellID other) {
  // Headers are repainted only along an axis that changed: a move within one column leaves its
  // column headers as they are. SetFocusCell calls this twice with the arguments swapped, once for
  // the headers left and once for those entered.
  if (cell.col != other.col) {
    for (int r = 0; r < fixedRows_; ++r) RedrawCell(r, cell.col);
  }
  if (cell.row != other.row) {
    for (int c = 0; c < fixedCols_; ++c) RedrawCell(cell.row, c);
  }
}

// Returns the cell that had the focus before. An invalid cell such as (-1, -1) is stored too and
// leaves the grid without a focus, which OnKeyDown tests for.
CCellID GridModel::SetFocusCell(CCellID cell) {
  if (cell == focus_) return focus_;
  const CCellID old = focus_;
  focus_ = cell;
  // focus_ already holds the new cell here. The old one may be out of range by now, for example
  // after rows were removed, so it is checked before its state bit is cleared.
  if (CGridCellBase* c = IsValid(old) ? GetCell(old.row, old.col) : nullptr) {
    c->SetState(c->GetState() & ~GCS_FOCUSED);
    RedrawCell(old.row, old.col);
    if (trackFocus_) RedrawFocusHeaders(old, cell);
  }
  if (CGridCellBase* c = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr) {
    c->SetState(c->GetState() | GCS_FOCUSED);
    RedrawCell(cell.row, cell.col);
    if (trackFocus_) RedrawFocusHeaders(cell, old);
  }
  return old;
}

// ---------------------------------------------------------------- selection

bool GridModel::IsCellSelected(int row, int col) const {
  return (GetItemState(row, col) & GCS_SELECTED) != 0;
}

bool GridModel::IsCellEditable(int row, int col) const {
  // Three conditions must hold: the whole grid is editable, a cell object exists at this place,
  // and that cell is not read-only.
  return editable_ && GetCell(row, col) && !(GetItemState(row, col) & GCS_READONLY);
}

void GridModel::RepaintIfVisible(int row, int col, const GridCellRange& a,
                                 const GridCellRange& b) {
  if (a.InRange(row, col) || b.InRange(row, col)) InvalidateCellRect(row, col);
}

// With select true the range replaces the selection: old cells are cleared, the Ctrl snapshot in
// previous_ is put back, then the range is set. With select false the old selection stays and only
// the range is taken out of it.
void GridModel::SetSelectedRange(int r1, int c1, int r2, int c2, bool force, bool select) {
  (void)force;  // every repaint goes through the window's next paint
  // Without a window there is nothing to repaint, so the visible ranges are not worked out.
  const bool window = window_ != &noWindow_;
  const GridCellRange visible = window ? GetVisibleNonFixedCellRange() : GridCellRange();
  const GridCellRange visibleFixed = window ? GetVisibleFixedCellRange() : GridCellRange();
  // A start or end inside the headers is lifted to the first scrolling row or column: with 1 fixed
  // row, row 0 becomes 1. Negative values pass unchanged, because -1 means that no range is given.
  auto clamp = [](int& v, int fixed) {
    if (v >= 0 && v < fixed) v = fixed;
  };
  clamp(r1, fixedRows_);
  clamp(r2, fixedRows_);
  clamp(c1, fixedCols_);
  clamp(c2, fixedCols_);
  const GridCellRange range(r1, c1, r2, c2);

  if (select) {
    std::unordered_map<std::uint64_t, CCellID> old;
    // Swapping empties selected_ first, so the loop walks a local map that later state changes
    // cannot disturb.
    old.swap(selected_);
    std::wstring rtf;
    for (const auto& [key, cell] : old) {
      CGridCellBase* c = GetCell(cell.row, cell.col);
      if (!c || !IsValid(cell)) continue;
      c->SetState(c->GetState() & ~GCS_SELECTED);
      // Cells inside the new range are not repainted here, since the loop at the end sets their
      // bit again and repaints them. Cells out of sight need no repaint.
      if (range.InRange(cell) || !(visible.InRange(cell) || visibleFixed.InRange(cell))) continue;
      // Deselecting the edited target cell keeps what was typed.
      if (cell.col == 3 && window_->EditedTarget(cell.row, rtf)) c->SetText(rtf);
      InvalidateCellRect(cell.row, cell.col);
    }
  }
  const bool allSet = r1 >= 0 && c1 >= 0 && r2 >= 0 && c2 >= 0;
  // previous_ holds what was selected when a Ctrl press began, so each step of the drag gives that
  // selection plus the current range. A one-row list does not add up selections, and a call with
  // -1 coordinates only clears.
  if (!(singleRowSelection_ && listMode_) && allSet) {
    for (const auto& [key, cell] : previous_) {
      if (!IsValid(cell)) continue;
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GCS_SELECTED);
      RepaintIfVisible(cell.row, cell.col, visible, visibleFixed);
    }
  }
  // The far end is not cut to the grid: with 10 rows, r2 = 10 selects nothing, although the old
  // selection has been cleared by then.
  if (range.IsValid() && r2 < GetRowCount() && c2 < cols_.Count()) {
    for (int r = r1; r <= r2; ++r) {
      for (int c = c1; c <= c2; ++c) {
        const unsigned state = GetItemState(r, c);
        // Cells already in the wanted state are skipped, which saves repaints where the range
        // overlaps the cells restored from previous_.
        if (((state & GCS_SELECTED) != 0) == select) continue;
        SetItemState(r, c, select ? state | GCS_SELECTED : state & ~GCS_SELECTED);
        RepaintIfVisible(r, c, visible, visibleFixed);
      }
    }
  }
}

void GridModel::SelectAllCells() {
  // With one fixed row and no other, the last row 0 is lifted to 1 by SetSelectedRange and fails
  // its row check, so nothing is selected.
  SetSelectedRange(fixedRows_, fixedCols_, GetRowCount() - 1, cols_.Count() - 1);
}

void GridModel::SelectColumns(CCellID cell, bool force, bool select) {
  if (!IsValid(cell) || cell.col < fixedCols_) return;
  if (singleColSelection_) {
    SetSelectedRange(fixedRows_, cell.col, GetRowCount() - 1, cell.col, force, select);
  } else {
    // The range runs from the anchor to the cell in either direction: anchor column 4 and cell
    // column 2 select columns 2 to 4. Only the anchor's column counts here, not its row.
    SetSelectedRange(fixedRows_, std::min(selectionStart_.col, cell.col), GetRowCount() - 1,
                     std::max(selectionStart_.col, cell.col), force, select);
  }
}

void GridModel::SelectRows(CCellID cell, bool force, bool select) {
  if (!IsValid(cell) || cell.row < fixedRows_) return;
  // Selecting a single row needs both the flag and list mode; with the flag alone the rows from
  // the anchor to the cell are still selected.
  if (singleRowSelection_ && listMode_) {
    SetSelectedRange(cell.row, fixedCols_, cell.row, cols_.Count() - 1, force, select);
  } else {
    SetSelectedRange(std::min(selectionStart_.row, cell.row), fixedCols_,
                     std::max(selectionStart_.row, cell.row), cols_.Count() - 1, force, select);
  }
}

void GridModel::SelectCells(CCellID cell, bool force, bool select) {
  // A header cell is refused here, so a cell drag that passes over the headers keeps the last
  // rectangle.
  if (!IsValid(cell) || cell.row < fixedRows_ || cell.col < fixedCols_) return;
  SetSelectedRange(std::min(selectionStart_.row, cell.row), std::min(selectionStart_.col, cell.col),
                   std::max(selectionStart_.row, cell.row), std::max(selectionStart_.col, cell.col),
                   force, select);
}

void GridModel::ClearSelection() {
  // The snapshot must go as well, or the next SetSelectedRange with a real range would bring the
  // old Ctrl selection back.
  previous_.clear();
  SetSelectedRange(-1, -1, -1, -1, false, true);
}

void GridModel::ResetSelectedRange() {
  ClearSelection();
  SetFocusCell(-1, -1);
}

void GridModel::SelectAll() {
  // The owner is told before and after the change; its answers are not used.
  Notify(GVN_SELCHANGING, clickDown_);
  SelectAllCells();
  Notify(GVN_SELCHANGED, focus_);
}

// Applies the current mouse mode to a cell, for presses, drags and keys alike. Callers set
// mouseMode_ first, and currentRow too when the row is to become current, because the row case
// compares it with the row remembered from the last call.
void GridModel::OnSelecting(CCellID cell) {
  chosenColumn = -1;
  switch (mouseMode_) {
    case mouse::SelectAll:
      SelectAllCells();
      break;
    case mouse::SelectCols:
      window_->HideEditors();
      window_->PostOwnerMessage(0, 98);
      window_->PostOwnerMessage(0, 96);
      // Only odd columns become the chosen one: column 3 gives 3, while column 2 leaves -1, which
      // is then copied into markedCol.
      if (cell.col % 2 == 1) chosenColumn = cell.col;
      // With no current row, rememberedRow_ also becomes -1 below, so a later press on the same
      // row counts as a change and calls RowMadeCurrent again.
      currentRow = -1;
      SelectColumns(cell, false, true);
      markedCol = chosenColumn;
      break;
    case mouse::SelectRows:
      SelectRows(cell, false, true);
      // The check keeps RowMadeCurrent, which has the sentence translated, from running again
      // while the selection changes but the current row does not.
      if (currentRow != rememberedRow_) window_->RowMadeCurrent();
      markedRow = currentRow;
      markedCol = -1;
      break;
    case mouse::SelectCells:
      SelectCells(cell, false, true);
      markedCol = -1;
      break;
    default:
      break;
  }
  rememberedRow_ = currentRow;
}

bool GridModel::OnFixedRowClick(CCellID cell) {
  if (!IsValid(cell)) return false;
  // The corner selects everything. The mode stays set after the return, so OnMouseMove can extend
  // the column selection until OnLButtonUp resets it.
  mouseMode_ = cell.col < fixedCols_ ? mouse::SelectAll : mouse::SelectCols;
  OnSelecting(cell);
  return true;
}

bool GridModel::OnFixedColumnClick(CCellID cell) {
  if (!IsValid(cell) || !fixedColSelection_) return false;
  // OnLButtonDown tests the fixed rows first and sends the corner to OnFixedRowClick, so the
  // corner case here serves direct calls.
  mouseMode_ = cell.row < fixedRows_ ? mouse::SelectAll : mouse::SelectRows;
  OnSelecting(cell);
  return true;
}

// ---------------------------------------------------------------- editing hooks

bool GridModel::ValidateEdit(int row, int col, const std::wstring& text) {
  CGridCellBase* cell = GetCell(row, col);
  // A place without a cell object has nothing to check the text, so the text is accepted.
  return cell ? cell->ValidateEdit(text) : true;
}

// ---------------------------------------------------------------- keys

int GridModel::NextShownRow(int row, int step, int stop) const {
  // stop is included, and the sign of step chooses the comparison. Hidden rows have height 0 and
  // are passed over: from row 4 with rows 5 and 6 hidden the result is 7. The result is -1 when no
  // shown row is left.
  for (int r = row + step; step > 0 ? r <= stop : r >= stop; r += step) {
    if (rows_.Size(r) > 0) return r;
  }
  return -1;
}

int GridModel::NextShownCol(int col, int step, int stop) const {
  for (int c = col + step; step > 0 ? c <= stop : c >= stop; c += step) {
    if (cols_.Size(c) > 0) return c;
  }
  return -1;
}

// Where a key moves the focus, and how the view follows when the cell is out of sight.
struct GridModel::KeyMove {
  // Must stay the first member: OnKeyDown builds the struct as KeyMove{focus_}. It therefore
  // starts at the focus, and a step that finds no target leaves it there, which reads as no move.
  CCellID next;
  bool withDefault = false;  // the key also gets the default handling
  int wrap = 0;  // 1 Tab wrapped to the next row, -1 Shift+Tab to the previous one
  enum class Line { None, Across, UpDown } line = Line::None;  // the line the view scrolls by
  bool back = false;  // left or up
};

bool GridModel::OnKeyDown(int key, GridKeyMods mods) {
  // Without a focus there is no place to move from, so the key is left to the default handling.
  if (!IsValid(focus_)) return true;
  // This does not return: A and Add match no movement key below, so they end in the last branch
  // and also get the default handling.
  if (mods.ctrl && key == gridkey::A) SelectAll();
  if (mods.ctrl && key == gridkey::Add) {
    AutoSizeColumns(0);
    Refresh();
  }
  const bool tab = key == gridkey::Tab;
  KeyMove move{focus_};
  if (key == gridkey::Down || key == gridkey::Up) {
    MoveUpDown(key == gridkey::Down, move);
  } else if (key == gridkey::Right || key == gridkey::Left || tab) {
    MoveAcross(key == gridkey::Right || (tab && !mods.shift), tab, move);
  } else if (key == gridkey::Next || key == gridkey::Prior) {
    MoveByPage(key == gridkey::Next, move);
  } else if (key == gridkey::Home) {
    MoveHome(mods.ctrl, move);
  } else if (key == gridkey::End) {
    MoveEnd(mods.ctrl, move);
  } else if (key == gridkey::F2 || key == gridkey::Delete) {
    return false;
  } else {
    return true;
  }

  // At the end of the grid Tab finds no cell; withDefault is then true, so the default handling
  // still gets the key.
  if (move.next == focus_) return move.withDefault;
  // While a mouse mode is active the key moves the focus but leaves the selection alone. Shift
  // keeps the anchor and extends the selection, except with Tab, where Shift only means backwards.
  if (mouseMode_ == mouse::Nothing) SelectForKey(move.next, !mods.shift || tab);
  SetFocusCell(move.next);
  if (!IsCellVisible(move.next.row, move.next.col)) ScrollToKeyMove(move);
  EnsureVisible(move.next.row, move.next.col);
  return move.withDefault;
}

void GridModel::MoveUpDown(bool down, KeyMove& move) const {
  const int r = down ? NextShownRow(focus_.row, 1, GetRowCount() - 1)
                     : NextShownRow(focus_.row, -1, fixedRows_);
  // At the edge the search gives -1 and the row stays. Going up stops at fixedRows_, so the focus
  // does not enter the headers.
  if (r >= 0) move.next.row = r;
  move.line = KeyMove::Line::UpDown;
  move.back = !down;
}

void GridModel::MoveAcross(bool forward, bool tab, KeyMove& move) const {
  const int lastRow = GetRowCount() - 1, lastCol = cols_.Count() - 1;
  move.line = KeyMove::Line::Across;
  move.back = !forward;
  if (forward) {
    if (int c = NextShownCol(focus_.col, 1, lastCol); c >= 0) {
      // Tab first looks for a shown column in the same row. Only when there is none does it wrap,
      // to the first scrolling column of the next shown row; the arrow keys stay where they are.
      move.next.col = c;
    } else if (int r = tab ? NextShownRow(focus_.row, 1, lastRow) : -1; r >= 0) {
      move.next = CCellID(r, fixedCols_);
      move.wrap = 1;
    }
  } else {
    if (int c = NextShownCol(focus_.col, -1, fixedCols_); c >= 0) {
      move.next.col = c;
    } else if (int r = tab && focus_.row > fixedRows_ ? NextShownRow(focus_.row, -1, fixedRows_)
                                                      : -1;
               r >= 0) {
      move.next = CCellID(r, lastCol);
      move.wrap = -1;
    }
  }
  // A Tab that did not wrap also gets the default handling, whether it moved within the row or
  // found no cell.
  if (tab && move.wrap == 0) move.withDefault = true;
}

void GridModel::MoveByPage(bool down, KeyMove& move) {
  const int lastRow = GetRowCount() - 1;
  // The view is scrolled first and the focus then moves by as many rows as the top row did: if the
  // top goes from 10 to 18, a focus on 12 goes to 20. If the view cannot scroll, the focus jumps
  // to the last or first scrolling row.
  const int before = GetTopleftNonFixedCell().row;
  OnVScroll(down ? sb::PageDown : sb::PageUp);
  const int moved = GetTopleftNonFixedCell().row - before;
  if (down) move.next.row = moved != 0 ? std::min(lastRow, focus_.row + moved) : lastRow;
  else move.next.row = moved != 0 ? std::max(fixedRows_, focus_.row + moved) : fixedRows_;
}

void GridModel::MoveHome(bool ctrl, KeyMove& move) {
  const int lastRow = GetRowCount() - 1, lastCol = cols_.Count() - 1;
  // The scrolling is done here, so move.line stays None. The loops after it step over hidden
  // columns and rows, and stop at the last one even if that is hidden.
  if (ctrl) {
    OnVScroll(sb::Top);
    OnHScroll(sb::Top);
    move.next = CCellID(fixedRows_, fixedCols_);
  } else {
    OnHScroll(sb::Top);
    move.next.col = fixedCols_;
  }
  while (move.next.col < lastCol && cols_.Size(move.next.col) == 0) ++move.next.col;
  while (move.next.row < lastRow && rows_.Size(move.next.row) == 0) ++move.next.row;
}

void GridModel::MoveEnd(bool ctrl, KeyMove& move) {
  const int lastRow = GetRowCount() - 1, lastCol = cols_.Count() - 1;
  // The mirror of MoveHome: without Ctrl the view scrolls only sideways, and the loops walk back
  // from the last column and row over hidden ones.
  if (ctrl) {
    OnVScroll(sb::Bottom);
    OnHScroll(sb::Bottom);
    move.next = CCellID(lastRow, lastCol);
  } else {
    OnHScroll(sb::Bottom);
    move.next.col = lastCol;
  }
  while (move.next.col > fixedCols_ + 1 && cols_.Size(move.next.col) == 0) --move.next.col;
  while (move.next.row > fixedRows_ + 1 && rows_.Size(move.next.row) == 0) --move.next.row;
}

void GridModel::SelectForKey(CCellID next, bool restart) {
  // A key selection does not add to an earlier Ctrl selection, so the snapshot is dropped.
  previous_.clear();
  // OnSelecting chooses its work by the mouse mode, so the mode is borrowed for this call and
  // given back at the end. It runs before SetFocusCell, so focus_ is still the old cell during the
  // notifications.
  mouseMode_ = listMode_ ? mouse::SelectRows : mouse::SelectCells;
  // With Shift the old anchor stays: anchor row 3 and next row 4 select rows 3 to 4 in a list.
  if (restart) selectionStart_ = next;
  currentRow = next.row;
  Notify(GVN_SELCHANGING, next);
  OnSelecting(next);
  Notify(GVN_SELCHANGED, next);
  mouseMode_ = mouse::Nothing;
}

void GridModel::ScrollToKeyMove(const KeyMove& move) {
  // A wrap scrolls on both axes: one line up or down, and sideways to the opposite end. Passing
  // hMax relies on SetScrollPos32 cutting it to the largest allowed position.
  if (move.wrap == 1) {
    OnVScroll(sb::LineDown);
    SetScrollPos32(false, 0);
  } else if (move.wrap == -1) {
    OnVScroll(sb::LineUp);
    SetScrollPos32(false, bars_.hMax);
  } else if (move.line == KeyMove::Line::Across) {
    OnHScroll(move.back ? sb::LineUp : sb::LineDown);
  } else if (move.line == KeyMove::Line::UpDown) {
    OnVScroll(move.back ? sb::LineUp : sb::LineDown);
  }
  // One line may not be enough, for instance after hidden rows or with a focus scrolled far away,
  // so EnsureVisible does the rest.
  EnsureVisible(move.next.row, move.next.col);
  Refresh();
}

// ---------------------------------------------------------------- resize zones

bool GridModel::IsOnColumnResizeZone(int x, int y) {
  if (y >= GetFixedRowHeight()) return false;
  const CCellID cell = GetCellFromPt(x, y);
  int ox = 0, oy = 0;
  if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, ox, oy)) return false;
  // With a range of 3, a column starting at 100 and 80 wide reacts at x 100 to 102 and 178 to 179.
  // The left edge of column 0 divides nothing and is left out.
  return (x - ox < resizeCaptureRange_ && cell.col != 0) ||
         (ox + cols_.Size(cell.col) - x < resizeCaptureRange_);
}

bool GridModel::IsOnRowResizeZone(int x, int y) {
  if (x >= GetFixedColumnWidth()) return false;
  const CCellID cell = GetCellFromPt(x, y);
  int ox = 0, oy = 0;
  if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, ox, oy)) return false;
  // The same test as for columns, along y: the first and last pixels of a row's header count,
  // except the top of row 0.
  return (y - oy < resizeCaptureRange_ && cell.row != 0) ||
         (oy + rows_.Size(cell.row) - y < resizeCaptureRange_);
}

// ---------------------------------------------------------------- mouse

// The drag may not leave the band from the sized item's start that is as long as the
// scrolling part of the client area; at its start the item is hidden.
int GridModel::ClampTracker(int value, bool column) const {
  const int span = column ? clientW_ - GetFixedColumnWidth() : clientH_ - GetFixedRowHeight();
  // The maximum with 0 keeps the upper limit above the lower one, as std::clamp requires, even
  // when the headers fill the client area. With a client width of 600, fixed columns of 40 and a
  // start of 100, the range is 100 to 661.
  return std::clamp(value, sizedOrigin_, sizedOrigin_ + 1 + std::max(0, span));
}

void GridModel::StartResize(int x, int y, bool column) {
  SizeTree& sizes = column ? cols_ : rows_;
  const int last = sizes.Count() - 1;
  // A reference into clickDown_: correcting the index here also changes which column or row
  // EndResize will size.
  int& index = column ? clickDown_.col : clickDown_.row;
  const int at = column ? x : y;
  CellRect cells;
  GetVisibleNonFixedCellRange(&cells);
  const int edge = column ? cells.right : cells.bottom;
  // A last column or row narrower than the capture range, even one of size 0, can hardly be hit
  // directly. A press near the end of the visible cells picks it, so it can be dragged open again.
  if (last >= 0 && sizes.Size(last) < resizeCaptureRange_ && std::abs(at - edge) < resizeCaptureRange_)
    index = last;
  int ox = 0, oy = 0;
  if (!(column ? GetCellOrigin(0, index, ox, oy) : GetCellOrigin(index, 0, ox, oy))) return;
  int origin = column ? ox : oy;
  // A press just after a divider belongs to the item before it: with a column starting at 180, a
  // press at 181 sizes the column to its left. A tiny last item is exempt, since its whole width
  // lies in that zone.
  if (at - origin < resizeCaptureRange_ && index > 0 &&
      !(index == last && sizes.Size(last) < resizeCaptureRange_)) {
    const int before = index - 1;
    int bx = 0, by = 0;
    if (column ? GetCellOrigin(0, before, bx, by) : GetCellOrigin(before, 0, bx, by)) {
      index = before;
      origin = column ? bx : by;
    }
  }
  // sizedOrigin_ must be set before ClampTracker is called below, which takes its limits from it.
  sizedIndex_ = index;
  sizedOrigin_ = origin;
  mouseMode_ = column ? mouse::SizingCol : mouse::SizingRow;
  tracker_ = TrackerBand{true, column, ClampTracker(at, column)};
  window_->ShowTracker(tracker_);
}

void GridModel::EndResize(int x, int y, bool column) {
  tracker_.shown = false;
  window_->ShowTracker(tracker_);
  // A release at the point of the press changes no size, so a plain click on a divider is harmless
  // to the width. The point (0, 0) is treated the same way.
  if ((x == downX_ && y == downY_) || (x == 0 && y == 0)) return;
  int ox = 0, oy = 0;
  if (!GetCellOrigin(clickDown_.row, clickDown_.col, ox, oy)) return;
  const int at = ClampTracker(column ? x : y, column);
  if (column) {
    // The size is the distance from the item's start to the release: start 100 and release at 250
    // give 150. A release at the start gives 0, which hides the item.
    const int width = std::max(at - ox, 0);
    SetColumnWidth(clickDown_.col, width);
  } else {
    const int height = std::max(at - oy, 0);
    SetRowHeight(clickDown_.row, height);
  }
  // The new size changes the total extent, so the scroll bars are worked out again before the
  // repaint.
  ResetScrollBars();
  Refresh();
}

void GridModel::OnLButtonDown(int x, int y, GridKeyMods mods) {
  window_->TakeKeyboardFocus();
  leftDown_ = true;
  downX_ = x;
  downY_ = y;
  clickDown_ = GetCellFromPt(x, y);
  // A press outside the cells leaves the selection and the mode alone; OnMouseMove then ignores
  // the drag because clickDown_ is invalid.
  if (!IsValid(clickDown_)) return;
  currentRow = clickDown_.row;
  // A plain press sets the anchor from which drags and Shift presses extend. With Shift the old
  // anchor is kept, or the focus is used when there is none.
  if (!mods.shift) selectionStart_ = clickDown_;
  else if (!IsValid(selectionStart_)) selectionStart_ = focus_;

  CellRect text;
  const bool onText = GetTextRect(clickDown_.row, clickDown_.col, text) && x >= text.left &&
                      x <= text.right && y >= text.top && y <= text.bottom;
  // A press on the text of the cell that already has the focus starts no selection and takes no
  // capture; OnLButtonUp sees this mode and leaves out the selection and click notifications.
  if (clickDown_ == focus_ && !mods.ctrl && onText &&
      IsCellEditable(clickDown_.row, clickDown_.col)) {
    mouseMode_ = mouse::PrepareEdit;
    return;
  }
  if (IsCellSelected(clickDown_.row, clickDown_.col)) {
    SetFocusCell(clickDown_);
    // Ctrl on a selected cell takes it out of the selection, and the press ends there without a
    // capture.
    if (mods.ctrl) {
      if (listMode_) SelectRows(clickDown_, true, false);
      else SelectCells(clickDown_, true, false);
      return;
    }
  } else if (mouseMode_ != mouse::OverColDivide && mouseMode_ != mouse::OverRowDivide) {
    // A header press takes the focus away. The test around this leaves the focus alone when the
    // press is on a divider, so resizing does not lose it.
    if (clickDown_.row < fixedRows_ || clickDown_.col < fixedCols_) SetFocusCell(-1, -1);
    else SetFocusCell(clickDown_);
  }
  window_->Capture(true);
  // The divider mode usually comes from an earlier OnMouseMove; a press without one tests the
  // zones itself.
  if (mouseMode_ == mouse::Nothing) {
    if (IsOnColumnResizeZone(x, y)) {
      window_->SetGridCursor(GridCursor::SizeWE);
      mouseMode_ = mouse::OverColDivide;
    } else if (allowRowResize_ && IsOnRowResizeZone(x, y)) {
      window_->SetGridCursor(GridCursor::SizeNS);
      mouseMode_ = mouse::OverRowDivide;
    }
  }
  if (mouseMode_ == mouse::OverColDivide) {
    StartResize(x, y, true);
  } else if (mouseMode_ == mouse::OverRowDivide) {
    StartResize(x, y, false);
  } else {
    Notify(GVN_SELCHANGING, clickDown_);
    previous_.clear();
    // The snapshot is taken once per press, before the selection changes; SetSelectedRange adds it
    // again at every step of the drag.
    if (mods.ctrl) previous_ = selected_;
    if (clickDown_.row < fixedRows_) {
      OnFixedRowClick(clickDown_);
    } else if (clickDown_.col < fixedCols_) {
      OnFixedColumnClick(clickDown_);
    } else {
      mouseMode_ = listMode_ ? mouse::SelectRows : mouse::SelectCells;
      OnSelecting(clickDown_);
    }
  }
  lastX_ = x;
  lastY_ = y;
}

void GridModel::OnMouseMove(int x, int y, bool leftDown) {
  window_->HideMeaningPopups();
  // Both the event and the model must say that the button is down. If they disagree the move
  // counts as hovering, which also clears a mode left over from a drag.
  if (!(leftDown && leftDown_) || mouseMode_ == mouse::Nothing) {
    int mode = mouse::Nothing;
    if (IsOnColumnResizeZone(x, y)) mode = mouse::OverColDivide;
    else if (allowRowResize_ && IsOnRowResizeZone(x, y)) mode = mouse::OverRowDivide;
    if (mode != mouseMode_ && (mode != mouse::Nothing || mouseMode_ != mouse::Nothing)) {
      mouseMode_ = mode;
      window_->SetGridCursor(mode == mouse::OverColDivide   ? GridCursor::SizeWE
                             : mode == mouse::OverRowDivide ? GridCursor::SizeNS
                                                            : GridCursor::Arrow);
    }
    lastX_ = x;
    lastY_ = y;
    return;
  }
  if (!IsValid(clickDown_)) {
    lastX_ = x;
    lastY_ = y;
    return;
  }
  switch (mouseMode_) {
    case mouse::SelectCols:
    case mouse::SelectRows:
    case mouse::SelectCells: {
      const CCellID cell = GetCellFromPt(x, y);
      if (!IsValid(cell)) return;
      // The selection is worked out again only when the pointer is over a cell other than the
      // focus, not at every pixel.
      if (cell != focus_) {
        // A press dragged into another row of a one-row list selects that row: it becomes
        // the current row, as a press on it would make it, so the editors come over it.
        if (mouseMode_ == mouse::SelectRows && listMode_ && singleRowSelection_ &&
            cell.row >= fixedRows_)
          currentRow = cell.row;
        OnSelecting(cell);
        // Column and row drags may put the focus on a header cell, so the test above can tell when
        // the pointer enters another cell. A cell drag moves it only among scrolling cells.
        if ((cell.row >= fixedRows_ && cell.col >= fixedCols_) ||
            mouseMode_ == mouse::SelectCols || mouseMode_ == mouse::SelectRows)
          SetFocusCell(cell);
      }
      break;
    }
    case mouse::SizingRow:
    case mouse::SizingCol: {
      const bool column = mouseMode_ == mouse::SizingCol;
      // Only the tracker band follows the pointer; the size itself is set once, by EndResize at
      // the release.
      tracker_.at = ClampTracker(column ? x : y, column);
      window_->ShowTracker(tracker_);
      break;
    }
    default:
      break;
  }
  lastX_ = x;
  lastY_ = y;
}

void GridModel::OnLButtonUp(int x, int y) {
  leftDown_ = false;
  window_->Capture(false);
  if (mouseMode_ == mouse::SizingCol || mouseMode_ == mouse::SizingRow) {
    const bool column = mouseMode_ == mouse::SizingCol;
    int ox = 0, oy = 0;
    // This repeats the tests of EndResize, which would return without a sign; here the missing
    // origin has to be known so that the mode is not reset.
    if ((x != downX_ || y != downY_) && !(x == 0 && y == 0) &&
        !GetCellOrigin(clickDown_.row, clickDown_.col, ox, oy)) {
      tracker_.shown = false;
      window_->ShowTracker(tracker_);
      return;  // no origin: the size and the mode stay
    }
    EndResize(x, y, column);
  } else if (mouseMode_ != mouse::PrepareEdit) {
    Notify(GVN_SELCHANGED, focus_);
    Notify(NM_CLICK, clickDown_);
  }
  // The mode is reset only now, because the branches above choose by it.
  mouseMode_ = mouse::Nothing;
  window_->SetGridCursor(GridCursor::Arrow);
  // This is posted after any release that gets here with a valid pressed cell, including those
  // that ended a resize or prepared an edit.
  if (IsValid(clickDown_)) window_->PostClickCommand();
}

void GridModel::OnLButtonDblClk(int x, int y) {
  const CCellID cell = GetCellFromPt(x, y);
  if (!IsValid(cell)) return;
  int ox = 0, oy = 0;
  if (mouseMode_ == mouse::OverColDivide) {
    if (!GetCellOrigin(0, cell.col, ox, oy)) return;
    int col = cell.col;
    // A double-click just after a divider means the column before it, and hidden columns are then
    // passed over: 1 pixel into column 4 with column 3 hidden fits column 2. Below 0 there is
    // nothing to fit.
    if (x - ox < resizeCaptureRange_) --col;
    while (col >= 0 && cols_.Size(col) == 0) --col;
    if (col < 0) return;
    AutoSizeColumn(col, autoSizeStyle_, true);
    Refresh();
  } else if (mouseMode_ == mouse::OverRowDivide) {
    if (!GetCellOrigin(cell.row, 0, ox, oy)) return;
    int row = cell.row;
    // The same choice for rows: near the top edge the row above is meant, then the nearest shown
    // one.
    if (y - oy < resizeCaptureRange_) --row;
    while (row >= 0 && rows_.Size(row) == 0) --row;
    if (row < 0) return;
    AutoSizeRow(row, true);
    Refresh();
  } else if (mouseMode_ == mouse::Nothing) {
    CellRect text;
    const bool onText = GetTextRect(cell.row, cell.col, text) && x >= text.left &&
                        x <= text.right && y >= text.top && y <= text.bottom;
    // A double-click on the text of a scrolling cell sends nothing when the last press was on a
    // valid cell; headers and the space beside the text send NM_DBLCLK.
    if (onText && cell.row >= fixedRows_ && cell.col >= fixedCols_ && IsValid(clickDown_)) return;
    Notify(NM_DBLCLK, cell);
  }
}

}  // namespace table
