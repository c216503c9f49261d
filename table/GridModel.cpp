// Storage, counts, cell items, marks and sizes of the grid model.
#include "table/GridModel.h"

#include <algorithm>
#include <thread>

#include "table/GridCellRich.h"

namespace table {
namespace {

constexpr Colour kSysWindowText = RGB(0, 0, 0);
constexpr Colour kSysWindow = RGB(255, 255, 255);
constexpr Colour kSysBtnFace = RGB(240, 240, 240);
// Indexes into defaults_, one default cell for each combination of fixed row and fixed column.
constexpr int kNormal = 0, kFixedCol = 1, kFixedRow = 2, kCorner = 3;

// A cell whose row (bit GCS_FIXEDROW) or column (GCS_FIXEDCOL) becomes fixed or stops being
// fixed; otherFixed: it stays fixed the other way. Cells that change kind take the default
// cell's colours.
void SetFixedBits(CGridCellBase& cell, bool fixed, bool otherFixed, unsigned bit) {
  // A corner cell that loses one kind of fixedness is still fixed the other way, so GCS_FIXED and
  // its colours stay and only the one bit goes.
  if (!fixed && otherFixed) {
    cell.SetState(cell.GetState() & ~bit);
    return;
  }
  cell.SetState(fixed ? cell.GetState() | GCS_FIXED | bit : cell.GetState() & ~(GCS_FIXED | bit));
  cell.SetBackClr(CLR_DEFAULT);
  cell.SetTextClr(CLR_DEFAULT);
}

}  // namespace

GridModel::GridModel(int rows, int cols, int fixedRows, int fixedCols)
    : gridBk_(kBtnShadow),
      sysWindowText_(kSysWindowText),
      sysWindow_(kSysWindow),
      sysBtnFace_(kSysBtnFace),
      sysShadow_(kBtnShadow) {
  // The default cells must be ready before the counts are set: SetRowCount and SetColumnCount take
  // their sizes from them, and CreateCell copies their format into the new cells.
  for (CGridDefaultCell& d : defaults_) {
    d.SetGrid(this);
    d.SetTextClr(kSysWindowText);
    d.SetBackClr(kSysBtnFace);
  }
  defaults_[kNormal].SetBackClr(kSysWindow);
  SetRowCount(rows);
  SetColumnCount(cols);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
  selected_.clear();
  previous_.clear();
  markedRow = markedCol = -1;
}

// The measuring threads go first. Then window_ is pointed at noWindow_, so that whatever the dying
// cells still send through it does not reach the real window.
GridModel::~GridModel() {
  helpers_.reset();
  window_ = &noWindow_;
  cells_.clear();
}

CGridDefaultCell* GridModel::GetDefaultCell(bool fixedRow, bool fixedCol) {
  if (fixedRow && fixedCol) return &defaults_[kCorner];
  if (fixedRow) return &defaults_[kFixedRow];
  if (fixedCol) return &defaults_[kFixedCol];
  return &defaults_[kNormal];
}

void GridModel::SetDefaultFont(const CellFont& font) {
  for (CGridDefaultCell& d : defaults_) d.SetFont(&font);
  Refresh();
}

void GridModel::SystemColoursChanged(Colour windowText, Colour window, Colour buttonFace,
                                     Colour shadow) {
  for (int k : {kNormal, kFixedRow, kFixedCol, kCorner}) {
    CGridDefaultCell& d = defaults_[k];
    // A default cell follows a system colour only while it still has the previous one; a colour
    // set by the program is kept. That is why the last system colours are stored below.
    if (d.GetTextClr() == sysWindowText_) d.SetTextClr(windowText);
    if (d.GetBackClr() == sysWindow_) d.SetBackClr(window);
  }
  if (gridBk_ == sysShadow_) gridBk_ = shadow;
  sysWindowText_ = windowText;
  sysWindow_ = window;
  sysBtnFace_ = buttonFace;
  sysShadow_ = shadow;
  Refresh();
}

void GridModel::Refresh() {
  window_->InvalidateAll();
}

// ---------------------------------------------------------------- cells

std::unique_ptr<CGridCellBase> GridModel::CreateCell(int row, int col) {
  // Without a cell class, or when the factory returns null, the slot stays empty. Code that goes
  // through the cells therefore has to expect null.
  std::unique_ptr<CGridCellBase> cell = cellClass_ ? cellClass_() : nullptr;
  if (!cell) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(row, col);
  unsigned state = 0;
  if (col < fixedCols_) state |= GCS_FIXED | GCS_FIXEDCOL;
  if (row < fixedRows_) state |= GCS_FIXED | GCS_FIXEDROW;
  cell->SetState(state);
  if (CGridDefaultCell* def = cell->GetDefaultCell()) cell->SetFormat(def->GetFormat());
  return cell;
}

void GridModel::DestroyCell(int row, int col) {
  // Clearing the state first also takes the cell out of selected_; resetting the pointer alone
  // would leave an entry for a cell that is gone.
  SetItemState(row, col, 0);
  if (row >= 0 && row < static_cast<int>(cells_.size()) && cells_[row] &&
      col >= 0 && col < static_cast<int>(cells_[row]->size()))
    (*cells_[row])[col].reset();
}

CGridCellBase* GridModel::GetCell(int row, int col) const {
  if (row < 0 || row >= static_cast<int>(cells_.size()) || col < 0 || col >= cols_.Count())
    return nullptr;
  const Row* r = cells_[row].get();
  // A row can be null while InsertRow is at work, and shorter than the column count while
  // SetColumnCount widens the rows one by one.
  if (!r || col >= static_cast<int>(r->size())) return nullptr;
  return (*r)[col].get();
}

bool GridModel::SetCellType(int row, int col, const CellFactory& cellClass) {
  if (!IsValid(row, col) || !cellClass) return false;
  std::unique_ptr<CGridCellBase> cell = cellClass();
  if (!cell) return false;
  // The new cell takes over the old one's contents by assignment; only an empty slot needs the
  // grid set by hand. The coordinates are set afterwards in both cases.
  if (CGridCellBase* old = GetCell(row, col)) *cell = *old;
  else cell->SetGrid(this);
  cell->SetCoords(row, col);
  (*cells_[row])[col] = std::move(cell);
  return true;
}

std::unique_ptr<GridModel::Row> GridModel::MakeRow(int row) {
  auto r = std::make_unique<Row>(cols_.Count());
  for (int c = 0; c < cols_.Count(); ++c) (*r)[c] = CreateCell(row, c);
  return r;
}

// ---------------------------------------------------------------- counts

bool GridModel::SetRowCount(int count) {
  if (count < 0) return false;
  if (count == GetRowCount()) return true;
  DropTopLeft();
  if (count < fixedRows_) fixedRows_ = count;
  if (focus_.row >= count) SetFocusCell(-1, -1);
  const int old = GetRowCount();
  // Runs while the rows still exist, because DestroyCell finds the cell through them to clear its
  // selection entry.
  for (int r = count; r < old; ++r) {
    for (int c = 0; c < cols_.Count(); ++c) DestroyCell(r, c);
  }
  const int normalHeight = defaults_[kNormal].GetHeight();
  // Has to come before the resize and the counts: it strips the helper bit from fitPending_, so
  // the entries can be compared with kExact directly below.
  ForgetMeasuringRows();
  cells_.resize(count);
  rows_.Resize(count, normalHeight);
  fitPending_.resize(count, kExact);
  // Counted afresh because the rows cut off may have been pending. New rows come in as kExact and
  // do not add to either counter.
  pendingFit_ = static_cast<int>(count - std::count(fitPending_.begin(), fitPending_.end(), kExact));
  estimatePending_ = static_cast<int>(std::count(fitPending_.begin(), fitPending_.end(), kEstimate));
  for (int r = old; r < count; ++r) cells_[r] = MakeRow(r);
  SetModified(true);
  ResetScrollBars();
  Refresh();
  return true;
}

bool GridModel::SetColumnCount(int count) {
  if (count < 0) return false;
  if (count == cols_.Count()) return true;
  DropTopLeft();
  if (count < fixedCols_) fixedCols_ = count;
  if (focus_.col >= count) SetFocusCell(-1, -1);
  const int old = cols_.Count();
  for (int r = 0; r < GetRowCount(); ++r) {
    for (int c = count; c < old; ++c) DestroyCell(r, c);
  }
  // The column count changes before the cells are added, since GetCell and MakeRow go by
  // cols_.Count().
  cols_.Resize(count, defaults_[kFixedCol].GetWidth());
  for (int r = 0; r < GetRowCount(); ++r) {
    if (!cells_[r]) continue;
    cells_[r]->resize(count);
    for (int c = old; c < count; ++c) (*cells_[r])[c] = CreateCell(r, c);
  }
  SetModified(true);
  ResetScrollBars();
  Refresh();
  return true;
}

bool GridModel::SetFixedRowCount(int count) {
  if (count < 0) return false;
  if (count == fixedRows_) return true;
  ResetSelectedRange();
  DropTopLeft();
  // Rows added here are created with the old fixedRows_, so they start as ordinary cells and are
  // made fixed by the loop below.
  if (count > GetRowCount() && !SetRowCount(count)) return false;
  if (focus_.row >= 0 && focus_.row < count) SetFocusCell(-1, -1);
  // Only rows between the old and the new count change kind: going from 1 to 3 touches rows 1 and
  // 2. fixedRows_ must keep its old value until the loop is done, as the comparison inside tells
  // growing from shrinking.
  for (int r = std::min(fixedRows_, count); r < std::max(fixedRows_, count); ++r) {
    for (int c = 0; c < cols_.Count(); ++c) {
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      SetFixedBits(*cell, count > fixedRows_, c < fixedCols_, GCS_FIXEDROW);
    }
  }
  fixedRows_ = count;
  Refresh();
  return true;
}

bool GridModel::SetFixedColumnCount(int count) {
  if (count < 0) return false;
  if (count == fixedCols_) return true;
  if (count > cols_.Count() && !SetColumnCount(count)) return false;
  if (focus_.col >= 0 && focus_.col < count) SetFocusCell(-1, -1);
  ResetSelectedRange();
  DropTopLeft();
  for (int c = std::min(fixedCols_, count); c < std::max(fixedCols_, count); ++c) {
    for (int r = 0; r < GetRowCount(); ++r) {
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      SetFixedBits(*cell, count > fixedCols_, r < fixedRows_, GCS_FIXEDCOL);
    }
  }
  fixedCols_ = count;
  Refresh();
  return true;
}

// Keeps the per-row fitting data in step with a row that was just inserted or deleted. Jobs out
// with the helpers carry the old row numbers, so they are forgotten first. With laid-out rows 2, 5
// and 7, deleting row 5 leaves 2 and 6.
void GridModel::ShiftPendingFit(int row, bool insert) {
  ForgetMeasuringRows();
  std::vector<int> laidOut;
  for (int r : laidOut_) {
    if (r < row) laidOut.push_back(r);
    else if (insert) laidOut.push_back(r + 1);
    else if (r > row) laidOut.push_back(r - 1);
  }
  laidOut_.swap(laidOut);
  if (insert) {
    fitPending_.insert(fitPending_.begin() + row, kExact);
  } else {
    // Takes the row out of the pending counters before its entry disappears; otherwise they would
    // never get back to zero.
    ClearPending(row);
    fitPending_.erase(fitPending_.begin() + row);
  }
  fitCursor_ = 0;
}

int GridModel::InsertRow(const std::wstring& heading, int position) {
  // Appending is asked for with a negative position; the row count itself is refused, and so is a
  // place among the fixed rows.
  if (position >= 0 && (position < fixedRows_ || position >= GetRowCount())) return -1;
  DropTopLeft();
  ClearSelection();
  if (cols_.Count() < 1) SetColumnCount(1);
  if (position < 0) position = GetRowCount();
  // The slot stays null until the rows below have their new coordinates; MakeRow fills it
  // afterwards.
  cells_.insert(cells_.begin() + position, nullptr);
  rows_.Insert(position, 0);
  ShiftPendingFit(position, true);
  // Cells below know their rows anew.
  for (int r = position + 1; r < GetRowCount(); ++r) {
    if (!cells_[r]) continue;
    for (int c = 0; c < cols_.Count(); ++c) {
      if (CGridCellBase* cell = (*cells_[r])[c].get()) cell->SetCoords(r, c);
    }
  }
  cells_[position] = MakeRow(position);
  SetItemText(position, 0, heading);
  // The heading alone decides the height, measured as the text of column 0; an empty heading falls
  // back on the default cell of fixed rows.
  const int height = heading.empty() ? defaults_[kFixedRow].GetHeight()
                                     : GetTextExtent(position, 0, heading).cy;
  rows_.Set(position, height);
  // The focus stays on the same cell, which now lies one row lower: with an insert at 4, focus row
  // 4 becomes 5 and row 3 stays.
  if (focus_.row >= position) {
    focus_.row += 1;
  }
  if (clickDown_.row >= position) clickDown_.row += 1;
  ResetScrollBars();
  SetModified(true);
  return position;
}

bool GridModel::DeleteRow(int row) {
  if (row < 0 || row >= GetRowCount()) return false;
  ClearSelection();
  if (!cells_[row]) return false;
  // Must run before the erase, as it removes the cells' selection entries under their present row
  // number.
  for (int c = 0; c < cols_.Count(); ++c) DestroyCell(row, c);
  cells_.erase(cells_.begin() + row);
  rows_.Erase(row);
  ShiftPendingFit(row, false);
  for (int r = row; r < GetRowCount(); ++r) {
    if (!cells_[r]) continue;
    for (int c = 0; c < cols_.Count(); ++c) {
      if (CGridCellBase* cell = (*cells_[r])[c].get()) cell->SetCoords(r, c);
    }
  }
  if (row < fixedRows_) --fixedRows_;
  if (focus_.row == row) SetFocusCell(-1, -1);
  else if (focus_.row > row) focus_.row -= 1;
  if (clickDown_.row == row) clickDown_ = CCellID();
  else if (clickDown_.row > row) clickDown_.row -= 1;
  DropTopLeft();
  ResetScrollBars();
  SetModified(true);
  return true;
}

bool GridModel::DeleteAllItems() {
  ResetSelectedRange();
  // Starts a new round, so heights still being measured for the old rows are thrown away when they
  // come in.
  ForgetMeasuringRows();
  cells_.clear();
  laidOut_.clear();
  rows_.Clear();
  cols_.Clear();
  fitPending_.clear();
  pendingFit_ = estimatePending_ = 0;
  fitCursor_ = 0;
  focus_ = CCellID();
  clickDown_ = CCellID();
  fixedRows_ = fixedCols_ = 0;
  DropTopLeft();
  ResetScrollBars();
  SetModified(true);
  return true;
}

// ---------------------------------------------------------------- items

bool GridModel::SetItem(const GridItemFull& item) {
  CGridCellBase* cell = GetCell(item.row, item.col);
  if (!cell) return false;
  SetModified(true, item.row, item.col);
  if (item.mask & GVIF_TEXT) cell->SetText(item.text);
  if (item.mask & GVIF_PARAM) cell->SetData(item.lParam);
  if (item.mask & GVIF_IMAGE) cell->SetImage(item.image);
  // Goes through SetItemState, not the cell, so that selected_ follows the selected bit.
  if (item.mask & GVIF_STATE) SetItemState(item.row, item.col, item.state);
  if (item.mask & GVIF_FORMAT) cell->SetFormat(item.format);
  if (item.mask & GVIF_BKCLR) cell->SetBackClr(item.back);
  if (item.mask & GVIF_FGCLR) cell->SetTextClr(item.fore);
  if (item.mask & GVIF_FONT) cell->SetFont(&item.font);
  if (item.mask & GVIF_MARGIN) cell->SetMargin(item.margin);
  return true;
}

bool GridModel::SetItemText(int row, int col, const std::wstring& text) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  cell->SetText(text);
  SetModified(true, row, col);
  return true;
}

std::wstring GridModel::GetItemText(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetText() : std::wstring();
}

// Replaces the whole state, so a caller that wants to change one bit has to pass the others along.
// selected_ lists exactly the cells given GCS_SELECTED here, and is brought into line before the
// state is written.
bool GridModel::SetItemState(int row, int col, unsigned state) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  const std::uint64_t key = Key(row, col);
  const bool listed = selected_.count(key) != 0;
  if (listed && !(state & GCS_SELECTED)) selected_.erase(key);
  else if (!listed && (state & GCS_SELECTED)) selected_.emplace(key, CCellID(row, col));
  cell->SetState(state);
  return true;
}

unsigned GridModel::GetItemState(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetState() : 0;
}

bool GridModel::SetItemBkColour(int row, int col, Colour colour) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  cell->SetBackClr(colour);
  return true;
}

bool GridModel::SetItemImage(int row, int col, int image) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  cell->SetImage(image);
  return true;
}

CellSize GridModel::GetTextExtent(int row, int col, const std::wstring& text) {
  CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetTextExtent(&text) : CellSize{};
}

void GridModel::SetModified(bool modified, int row, int col) {
  // A change in the sorted column, or one not tied to a column, means the order may no longer
  // hold, so the sort mark is dropped.
  if (col < 0 || col == sortColumn_) SetSortColumn(-1);
  if (row < 0 || col < 0) {
    modified_ = modified;
  } else if (CGridCellBase* cell = GetCell(row, col)) {
    if (modified) {
      cell->SetState(cell->GetState() | GCS_MODIFIED);
      modified_ = true;
    } else {
      cell->SetState(cell->GetState() & ~GCS_MODIFIED);
    }
  }
  // Once the grid as a whole is unmodified, no cell may keep its bit. Clearing a single cell does
  // not get here while modified_ is still set.
  if (!modified_) {
    for (auto& r : cells_) {
      if (!r) continue;
      for (auto& cell : *r) {
        if (cell) cell->SetState(cell->GetState() & ~GCS_MODIFIED);
      }
    }
  }
}

void GridModel::SetSortColumn(int col) {
  // The old heading is repainted as well as the new one, so that the sort mark disappears there.
  if (sortColumn_ >= 0) InvalidateCellRect(0, sortColumn_);
  sortColumn_ = col;
  if (col >= 0) InvalidateCellRect(0, col);
}

// ---------------------------------------------------------------- sizes

int GridModel::GetRowHeight(int row) {
  return row < 0 || row >= GetRowCount() ? -1 : rows_.Size(row);
}

int GridModel::GetColumnWidth(int col) {
  return col < 0 || col >= cols_.Count() ? -1 : cols_.Size(col);
}

void GridModel::SetRowHeight(int row, int height) {
  if (row < 0 || row >= GetRowCount() || height < 0) return;
  rows_.Set(row, height);
  ClearPending(row);  // a height given on purpose is not fitted over later
  ResetScrollBars();
}

bool GridModel::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= cols_.Count() || width < 0) return false;
  // An unchanged width skips the refit, which would make the heights of all rows pending again.
  if (cols_.Size(col) == width) {
    ResetScrollBars();
    return true;
  }
  cols_.Set(col, width);
  FitRowHeightsToContent();
  return true;
}

int GridModel::GetFixedRowHeight() const { return static_cast<int>(rows_.Before(fixedRows_)); }
int GridModel::GetFixedColumnWidth() const { return static_cast<int>(cols_.Before(fixedCols_)); }

CellSize GridModel::Measure(int row, int col) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return CellSize{};
  // A measurer, when set, replaces the cell's own extent. It is also why the fitting code below
  // leaves the helpers out in that case: they only use CGridCellRich::ExtentHeight.
  return measurer_ ? measurer_(*cell, row, col) : cell->GetCellExtent();
}

bool GridModel::AutoSizeColumn(int col, unsigned style, bool resetScroll) {
  if (col < 0 || col >= cols_.Count() || cols_.Size(col) == 0) return false;
  if (style == 0) style = autoSizeStyle_;
  // Bit 1 takes in the fixed rows and bit 2 the others. With 10 rows, 1 of them fixed, style 1
  // measures row 0, style 2 rows 1 to 9 and style 3 rows 0 to 9.
  const int first = (style & 1) ? 0 : fixedRows_;
  const int last = (style & 2) ? GetRowCount() - 1 : fixedRows_ - 1;
  int width = 0;
  CellSize previous;
  for (int r = first; r <= last; ++r) {
    if (GetCell(r, col)) previous = Measure(r, col);
    width = std::max(width, previous.cx);
  }
  // Written straight to cols_, so unlike SetColumnWidth this does not refit the row heights.
  cols_.Set(col, width);
  if (resetScroll) ResetScrollBars();
  return true;
}

int GridModel::FitRow(int row) {
  int height = 0;
  for (int c = 0; c < cols_.Count(); ++c) height = std::max(height, Measure(row, c).cy);
  return height;
}

void GridModel::DropLayouts(int row) {
  for (int c = 0; c < cols_.Count(); ++c) {
    if (auto* rich = dynamic_cast<CGridCellRich*>(GetCell(row, c))) rich->DropLayout();
  }
}

// Keeps the layouts of the given rows and of as many rows again on both sides. For rows 20 to 29
// that is 10 to 39; a laid-out row 45 loses its layouts. Rows past the end are just forgotten, as
// they have no cells left.
void GridModel::KeepLayoutsNear(int first, int last) {
  const int span = std::max(1, last - first + 1);
  const int from = first - span, to = last + span;
  std::vector<int> kept;
  for (int r : laidOut_) {
    if (r >= from && r <= to && r < GetRowCount()) kept.push_back(r);
    else if (r < GetRowCount()) DropLayouts(r);
  }
  // The given rows are entered as laid out even if they were not listed, so a later call can drop
  // them.
  for (int r = std::max(first, 0); r <= last && r < GetRowCount(); ++r) {
    if (std::find(kept.begin(), kept.end(), r) == kept.end()) kept.push_back(r);
  }
  laidOut_.swap(kept);
}

bool GridModel::AutoSizeRow(int row, bool resetScroll) {
  // Height 0 means a hidden row, which fitting must not bring back.
  if (row < 0 || row >= GetRowCount() || rows_.Size(row) == 0) return false;
  rows_.Set(row, FitRow(row));
  if (!IsCellVisible(row, std::max(fixedCols_, 0))) DropLayouts(row);
  ClearPending(row);
  // Callers that fit many rows pass false and reset the scroll bars once at the end.
  if (resetScroll) ResetScrollBars();
  return true;
}

void GridModel::AutoSizeColumns(unsigned style) {
  for (int c = 0; c < cols_.Count(); ++c) {
    if (cols_.Size(c) > 0) AutoSizeColumn(c, style, false);
  }
  ResetScrollBars();
}

void GridModel::AutoSizeRows() {
  for (int r = 0; r < GetRowCount(); ++r) {
    if (rows_.Size(r) > 0) AutoSizeRow(r, false);
  }
  ResetScrollBars();
}

// Marks all rows as pending, fits those on screen at once and leaves the rest to FitPendingRows.
// The window is told through RowsPendingFit that work is left, and the helpers get their first
// rows here.
void GridModel::FitRowHeightsToContent() {
  ForgetMeasuringRows();
  std::fill(fitPending_.begin(), fitPending_.end(), kEstimate);
  pendingFit_ = estimatePending_ = GetRowCount();
  // The idle slices go on from the screen downwards, then wrap round to the top.
  fitCursor_ = helperCursor_ = std::max(0, GetTopleftNonFixedCell().row);
  FitShownRows();
  ResetScrollBars();
  Refresh();
  if (pendingFit_ > 0) {
    if (!measurer_) GiveRowsToHelpers();
    window_->RowsPendingFit();
  }
}

bool GridModel::FitShownRows() {
  if (pendingFit_ <= 0) return false;
  // Fitting them can bring more rows into view, so go again until the range settles.
  bool any = false;
  // Four passes at most. A fitted row becomes exact and is not fitted again, so a pass that finds
  // nothing to do ends the loop earlier.
  for (int pass = 0; pass < 4; ++pass) {
    const GridCellRange visible = GetVisibleNonFixedCellRange();
    bool changed = false;
    auto fit = [&](int r) {
      if ((fitPending_[r] & kFitState) != kExact && rows_.Size(r) > 0) {
        AutoSizeRow(r, false);
        changed = true;
      }
    };
    // Fixed rows are not part of the visible non-fixed range, so they are fitted separately.
    for (int r = 0; r < fixedRows_; ++r) fit(r);
    for (int r = std::max(visible.minRow, 0); r <= visible.maxRow && r < GetRowCount(); ++r) fit(r);
    if (!changed) break;
    any = true;
  }
  return any;
}

int GridModel::EstimateRow(int row) {
  int height = -1;
  for (int c = 0; c < cols_.Count(); ++c) {
    if (auto* rich = dynamic_cast<CGridCellRich*>(GetCell(row, c)))
      height = std::max(height, rich->GetEstimatedExtent().cy);
  }
  // Without rich cells the present height stands. Otherwise a shown row gets at least 1, because
  // an estimate of 0 would make it count as hidden and the exact pass would then skip it.
  return height < 0 ? rows_.Size(row) : std::max(height, rows_.Size(row) > 0 ? 1 : 0);
}

// The only way to kExact for a pending row, keeping both counters right: kEstimate is counted in
// both, kMeasure in pendingFit_ alone. An exact row passes through unchanged, and the helper bit
// goes too.
void GridModel::ClearPending(int row) {
  const std::uint8_t state = fitPending_[row] & kFitState;
  if (state == kEstimate) --estimatePending_;
  if (state != kExact) --pendingFit_;
  fitPending_[row] = kExact;
}

// A negative number leaves the choice to the number of cores, and 0 turns the helpers off. The old
// threads are dropped here; new ones start when next needed.
void GridModel::SetFitThreads(int threads) {
  ForgetMeasuringRows();
  helpers_.reset();
  fitThreads_ = threads;
}

int GridModel::FitThreads() {
  if (fitThreads_ >= 0) return fitThreads_;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // Leaves one core for the calling thread: 4 cores give 3 helpers, 8 give 4. An unknown core
  // count is reported as 0 and gives none.
  return std::clamp(cores - 1, 0, 4);
}

RowMeasureThreads* GridModel::Helpers() {
  if (!helpers_) {
    const int threads = FitThreads();
    if (threads <= 0) return nullptr;
    helpers_ = std::make_unique<RowMeasureThreads>(threads, &CGridCellRich::ExtentHeight);
  }
  return helpers_.get();
}

void GridModel::WaitForMeasuringThreads() {
  // Waits only; the finished heights are applied by the next FitPendingRows.
  if (helpers_) helpers_->WaitUntilIdle();
}

// Makes all work handed out so far void. Waiting jobs are dropped, and a job already running is
// recognised later by its old round number. The helper bits must go as well, or NextRowToMeasure
// would keep passing over rows that nobody is measuring any more.
void GridModel::ForgetMeasuringRows() {
  ++fitRound_;
  if (helpers_) helpers_->DropWaiting();
  for (std::uint8_t& state : fitPending_) state &= kFitState;
}

void GridModel::GiveRowsToHelpers() {
  if (pendingFit_ <= 0 || FitThreads() <= 0) return;
  // Enough that the helpers never run dry between two slices, few enough that the copied
  // texts stay small. The threads start with the first rich row.
  const std::size_t ahead = 64 * static_cast<std::size_t>(FitThreads());
  RowMeasureThreads* helpers = helpers_.get();
  std::size_t waiting = helpers ? helpers->Waiting() : 0;
  const int count = GetRowCount();
  // At most one lap over the table, so the loop ends even when too few rows qualify to fill the
  // queue.
  for (int scanned = 0; waiting < ahead && scanned < count; ++scanned) {
    if (helperCursor_ >= count) helperCursor_ = 0;
    const int r = helperCursor_++;
    if (!(fitPending_[r] & kFitState) || (fitPending_[r] & kWithHelper) || rows_.Size(r) == 0)
      continue;
    RowMeasureJob job;
    job.row = r;
    job.round = fitRound_;
    for (int c = 0; c < cols_.Count(); ++c) {
      if (auto* rich = dynamic_cast<CGridCellRich*>(GetCell(r, c)))
        job.texts.push_back({c, CGridCellRich::LayoutWidth(cols_.Size(c)), rich->Text()});
    }
    if (job.texts.empty()) continue;  // plain cells: quickly measured by the slices
    // The threads are created only once there is a rich row for them. The helper bit is set after
    // that, so a row is not marked when no helper can be had.
    if (!helpers && !(helpers = Helpers())) return;
    fitPending_[r] |= kWithHelper;
    helpers->Add(std::move(job));
    ++waiting;
  }
}

void GridModel::TakeMeasuredRows(const std::function<void(int, int)>& fitted) {
  if (!helpers_) return;
  for (RowMeasureJob& job : helpers_->TakeFinished()) {
    const int r = job.row;
    // A job from an older round is skipped without touching fitPending_, as the same row may be
    // out again with a job of the present round.
    if (job.round != fitRound_ || r >= GetRowCount()) continue;
    // Cleared before the checks, so a row whose result is turned down can be picked up again.
    fitPending_[r] &= kFitState;
    // The row got its height in the meantime, for example from SetRowHeight or because it came on
    // screen.
    if (fitPending_[r] == kExact) continue;
    // A text edited or a width changed since the copy: the row is measured again.
    bool current = true;
    for (const RowMeasureJob::Text& t : job.texts) {
      auto* rich = dynamic_cast<CGridCellRich*>(GetCell(r, t.col));
      current = current && t.height >= 0 && rich && rich->Text() == t.text &&
                CGridCellRich::LayoutWidth(cols_.Size(t.col)) == t.width;
    }
    if (!current) continue;
    const int before = rows_.Size(r);
    if (before > 0) {
      int height = 0;
      std::size_t next = 0;
      for (int c = 0; c < cols_.Count(); ++c) {
        // The job's texts are in column order, so one index follows the columns. With texts for
        // columns 1 and 3 of four, columns 0 and 2 are measured here.
        if (next < job.texts.size() && job.texts[next].col == c) {
          height = std::max(height, job.texts[next++].height);
        } else {
          height = std::max(height, Measure(r, c).cy);
        }
      }
      rows_.Set(r, height);
    }
    ClearPending(r);
    fitted(r, before);
  }
}

int GridModel::NextRowToMeasure(RowMeasureThreads* helpers) {
  RowMeasureJob job;
  // Takes over a job no helper has begun before looking for other rows, so this thread does not
  // stand idle beside a full queue. The helper bit goes because the row is now measured here.
  while (helpers && helpers->TakeWaiting(job)) {
    if (job.round != fitRound_ || job.row >= GetRowCount()) continue;
    fitPending_[job.row] &= kFitState;
    if (fitPending_[job.row] != kExact) return job.row;
  }
  const int count = GetRowCount();
  // Looks through one lap from fitCursor_ and stays on the row it returns; the caller makes that
  // row exact, so the next search moves past it.
  for (int scanned = 0; scanned < count; ++scanned, ++fitCursor_) {
    if (fitCursor_ >= count) fitCursor_ = 0;
    const std::uint8_t state = fitPending_[fitCursor_];
    if ((state & kFitState) != kExact && !(state & kWithHelper)) return fitCursor_;
  }
  return -1;  // every pending row is with a helper
}

// Does one slice of the pending fitting within about the given time and returns whether rows are
// left. It first applies finished helper results, then either estimates rows or measures them
// exactly, and finally corrects the scroll position.
bool GridModel::FitPendingRows(std::chrono::microseconds budget) {
  if (pendingFit_ <= 0) return false;
  const auto end = std::chrono::steady_clock::now() + budget;
  // The first row and the visible range are read before heights change, so the whole slice is
  // judged by what was on screen at its start.
  const CCellID top = GetTopleftNonFixedCell();
  std::int64_t shift = 0;
  bool visibleChanged = false;
  const GridCellRange visible = GetVisibleNonFixedCellRange();
  auto onScreen = [&](int r) { return visible.InRange(r, std::max(visible.minCol, 0)); };
  auto fitted = [&](int r, int before) {
    // Rows above the screen keep the rows on screen where they are.
    if (r >= fixedRows_ && top.row >= 0 && r < top.row) shift += rows_.Size(r) - before;
    if (onScreen(r)) visibleChanged = true;
  };
  TakeMeasuredRows(fitted);
  if (!measurer_) GiveRowsToHelpers();
  // Read after GiveRowsToHelpers, which may have just created the threads.
  RowMeasureThreads* helpers = measurer_ ? nullptr : helpers_.get();
  // First a cheap estimate of every row (no measured measurer, so the scroll bar is about
  // right at once), then the exact heights.
  const bool estimating = estimatePending_ > 0 && !measurer_;
  int done = 0;
  // Looks at the clock only after every eighth row, so a slice can overrun its budget by a few
  // rows.
  auto timeUp = [&] { return (++done & 7) == 0 && std::chrono::steady_clock::now() >= end; };
  if (estimating) {
    for (int wraps = 0; estimatePending_ > 0;) {
      while (fitCursor_ < GetRowCount() && (fitPending_[fitCursor_] & kFitState) != kEstimate)
        ++fitCursor_;
      if (fitCursor_ >= GetRowCount()) {
        fitCursor_ = 0;
        // The cursor usually starts in the middle of the table, so one wrap to the top is needed;
        // a second means the lap is complete.
        if (++wraps > 1) break;
        continue;
      }
      const int r = fitCursor_;
      const int before = rows_.Size(r);
      if (before > 0) rows_.Set(r, EstimateRow(r));
      // An estimated row still needs its exact height, so it moves on to kMeasure and stays in
      // pendingFit_. A helper already at work on it keeps its claim.
      fitPending_[r] = static_cast<std::uint8_t>((fitPending_[r] & kWithHelper) | kMeasure);
      --estimatePending_;
      fitted(r, before);
      if (estimatePending_ == 0) {
        // The exact pass begins again at the first row on screen.
        fitCursor_ = std::max(0, top.row);
        break;
      }
      if (timeUp()) break;
    }
  } else {
    while (pendingFit_ > 0) {
      const int r = NextRowToMeasure(helpers);
      // The rows left are with the helpers. The method still returns true, so a later slice can
      // collect them.
      if (r < 0) break;
      const int before = rows_.Size(r);
      if (before > 0) rows_.Set(r, FitRow(r));
      ClearPending(r);
      if (!onScreen(r)) DropLayouts(r);
      fitted(r, before);
      if (timeUp()) break;
    }
    // Tops up the queue, from which NextRowToMeasure may have taken jobs.
    if (helpers) GiveRowsToHelpers();
  }
  if (shift != 0) {
    // If two rows above the screen grow from 20 to 35 and from 20 to 30, the position moves down
    // by 25 and the rows on screen stay put.
    bars_.vPos = static_cast<int>(std::max<std::int64_t>(0, bars_.vPos + shift));
  }
  ResetScrollBars();
  if (visibleChanged || shift != 0) Refresh();
  return pendingFit_ > 0;
}

void GridModel::SetGridLines(int kind) {
  gridLines_ = kind;
  Refresh();
}

void GridModel::SetListMode(bool on) {
  // The selection and sort mark of the old mode are cleared before the switch, so neither carries
  // over into the new one.
  ResetSelectedRange();
  SetSortColumn(-1);
  listMode_ = on;
  fixedColSelection_ = false;
  Refresh();
}

}  // namespace table
