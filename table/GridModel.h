// The segment grid without its window: the cells of a chosen cell class with the four default
// cells, counts and fixed counts, row heights (running sums in a tree) and column widths with
// automatic sizing, marks, the focus and the selection, the key and mouse rules, the geometry
// and the scroll arithmetic, and the four-pass painting into a cairo context. The window
// (table/ui/GridCtrl) feeds it events and carries out what it asks through GridWindow.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/table/IEditGrid.h"
#include "services/table/IGridHost.h"
#include "services/table/IGridImageList.h"
#include "services/table/GridMarkSettings.h"
#include "services/table/GridNotify.h"
#include "services/table/GridTypes.h"
#include "table/GridCell.h"
#include "table/RowMeasureThreads.h"
#include "table/SizeTree.h"

typedef struct _cairo cairo_t;

namespace table {

// Makes a cell of the grid's cell class.
using CellFactory = std::function<std::unique_ptr<CGridCellBase>()>;
template <class Cell>
CellFactory CellClass() {
  return [] { return std::make_unique<Cell>(); };
}

// Notification codes sent to the grid's owner.
inline constexpr int GVN_SELCHANGING = -100;
inline constexpr int GVN_SELCHANGED = -101;
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RCLICK = -5;

// Item mask bits of SetItem beyond text and parameter.
inline constexpr unsigned GVIF_IMAGE = 0x002;
inline constexpr unsigned GVIF_STATE = 0x008;
inline constexpr unsigned GVIF_BKCLR = 0x010;
inline constexpr unsigned GVIF_FGCLR = 0x020;
inline constexpr unsigned GVIF_FORMAT = 0x040;
inline constexpr unsigned GVIF_FONT = 0x080;
inline constexpr unsigned GVIF_MARGIN = 0x100;

// Everything SetItem may set; mask says which.
struct GridItemFull {
  int row = 0;
  int col = 0;
  unsigned mask = 0;
  unsigned state = 0;
  unsigned format = 0;
  int image = -1;
  Colour back = CLR_DEFAULT;
  Colour fore = CLR_DEFAULT;
  std::intptr_t lParam = 0;
  CellFont font;
  unsigned margin = 0;
  std::wstring text;
};

// Keys the grid handles (the platform's virtual-key numbers).
namespace gridkey {
inline constexpr int Tab = 9, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38;
inline constexpr int Right = 39, Down = 40, Delete = 46, A = 65, Add = 107, F2 = 113;
}  // namespace gridkey

struct GridKeyMods {
  bool ctrl = false;
  bool shift = false;
};

// Scroll request codes (vertical names; the horizontal ones have the same values).
namespace sb {
inline constexpr int LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4;
inline constexpr int ThumbTrack = 5, Top = 6, Bottom = 7, EndScroll = 8;
}  // namespace sb

enum class GridCursor { Arrow, SizeNS, SizeWE };

// Mouse modes.
namespace mouse {
inline constexpr int Nothing = 0, SelectAll = 1, SelectCols = 2, SelectRows = 3;
inline constexpr int SelectCells = 4, OverRowDivide = 6, SizingRow = 7, OverColDivide = 8;
inline constexpr int SizingCol = 9, PrepareEdit = 10;
}  // namespace mouse

// The two scroll bars as the grid wants them.
struct ScrollBars {
  bool horizontal = false;
  bool vertical = false;
  int hMax = 0, hPage = 0, hPos = 0;
  int vMax = 0, vPage = 0, vPos = 0;
  bool operator==(const ScrollBars&) const = default;
};

// The tracker band of a resize drag: x of a vertical band (column) or y of a horizontal one.
struct TrackerBand {
  bool shown = false;
  bool vertical = true;
  int at = 0;
};

// What the grid asks of its window, its owner and the table view behind it. Every operation
// does nothing by default.
class GridWindow {
 public:
  virtual ~GridWindow() = default;
  // Client rectangle parts to paint again (right and bottom exclusive), or all of it.
  virtual void InvalidateRect(CellRect) {}
  virtual void InvalidateAll() {}
  virtual void ApplyScrollBars(const ScrollBars&) {}
  // A notification to the owner (GVN_*, NM_*); the owner's answer.
  virtual int Notify(int code, int row, int col) { (void)code, (void)row, (void)col; return 0; }
  // After a release on a valid cell the owner gets the grid's command (posted).
  virtual void PostClickCommand() {}
  // The owner's user message 2 (98 and 96 hide the table view's two button bars); posted.
  virtual void PostOwnerMessage(int wParam, int lParam) { (void)wParam, (void)lParam; }
  // Hides the source viewer, the target editor and the editable source editor.
  virtual void HideEditors() {}
  // The row the target editor shows while it is visible, else -1.
  virtual int ShownEditorRow() { return -1; }
  // The target editor's content when it shows row row and was edited.
  virtual bool EditedTarget(int row, std::wstring& rtf) { (void)row, (void)rtf; return false; }
  virtual void SetGridCursor(GridCursor) {}
  virtual void Capture(bool) {}
  virtual void ShowTracker(const TrackerBand&) {}
  virtual void TakeKeyboardFocus() {}
  // Closes the meaning pop-ups.
  virtual void HideMeaningPopups() {}
  // The current row changed by a row selection: the document translates its sentence and the
  // stored result is written into the row.
  virtual void RowMadeCurrent() {}
  // Cell hand-overs of IGridHost, run after the paint.
  virtual void PlaceButtonBar(int row, int column) { (void)row, (void)column; }
  virtual void PlaceRichEditors(int, int, const std::wstring&, CellRect, Colour) {}
  virtual IPlainInPlaceEdit* CreatePlainEditor(CellRect, int, int, int, const std::wstring&, int) {
    return nullptr;
  }
  virtual void OnEndCellEdit(const GridDispInfo&) {}
  // Rows need fitting after a width change: the window runs FitPendingRows when idle.
  virtual void RowsPendingFit() {}
};

// The measure of one cell for AutoSize*; by default the cell's own extent.
using CellMeasurer = std::function<CellSize(CGridCellBase& cell, int row, int col)>;

class GridModel : public IGridHost {
 public:
  GridModel(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  ~GridModel() override;
  GridModel(const GridModel&) = delete;
  GridModel& operator=(const GridModel&) = delete;

  void SetWindow(GridWindow* window) { window_ = window ? window : &noWindow_; }
  GridWindow& Window() { return *window_; }

  // ---------------------------------------------------------------- storage
  int GetRowCount() const { return rows_.Count(); }
  int GetColumnCount() override { return cols_.Count(); }
  int GetFixedRowCount() const { return fixedRows_; }
  int GetFixedColumnCount() const { return fixedCols_; }
  bool SetRowCount(int count);
  bool SetColumnCount(int count);
  bool SetFixedRowCount(int count);
  bool SetFixedColumnCount(int count);
  int InsertRow(const std::wstring& heading, int position = -1);
  bool DeleteRow(int row);
  bool DeleteAllItems();

  std::unique_ptr<CGridCellBase> CreateCell(int row, int col);
  void DestroyCell(int row, int col);
  CGridCellBase* GetCell(int row, int col) const;
  bool SetCellType(int row, int col, const CellFactory& cellClass);

  bool SetItem(const GridItemFull& item);
  bool SetItemText(int row, int col, const std::wstring& text);
  std::wstring GetItemText(int row, int col) const;
  bool SetItemState(int row, int col, unsigned state);
  unsigned GetItemState(int row, int col) const;
  bool SetItemBkColour(int row, int col, Colour colour);
  bool SetItemImage(int row, int col, int image);
  CellSize GetTextExtent(int row, int col, const std::wstring& text);

  void SetModified(bool modified, int row = -1, int col = -1);
  bool GetModified() const { return modified_; }
  void SetSortColumn(int col);
  int GetSortColumn() override { return sortColumn_; }
  bool GetSortAscending() override { return ascending_; }

  // ---------------------------------------------------------------- sizes
  int GetRowHeight(int row) override;
  int GetColumnWidth(int col) override;
  void SetRowHeight(int row, int height) override;
  bool SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  std::int64_t GetVirtualHeight() const { return rows_.Total(); }
  std::int64_t GetVirtualWidth() const { return cols_.Total(); }
  // The top of a row counted from row 0 (hidden rows add nothing).
  std::int64_t RowTop(int row) const { return rows_.Before(row); }

  void SetMeasurer(CellMeasurer measurer) {
    ForgetMeasuringRows();  // heights of the helpers are not the measurer's
    measurer_ = std::move(measurer);
  }
  bool AutoSizeColumn(int col, unsigned style = 0, bool resetScroll = true);
  bool AutoSizeRow(int row, bool resetScroll = true);
  void AutoSizeColumns(unsigned style = 0);
  void AutoSizeRows();
  // Every row gets its tallest cell's height: the rows on screen at once, the others in idle
  // slices (FitPendingRows); the heights come out as AutoSizeRows gives them.
  void FitRowHeightsToContent();
  // Fits pending rows for about budget; true while rows are still pending. Helper threads lay
  // out rich rows meanwhile; a slice takes the heights they finished, each checked against the
  // row's texts and widths as they are now.
  bool FitPendingRows(std::chrono::microseconds budget);
  int PendingFitCount() const { return pendingFit_; }
  // The helper threads of the idle fitting: -1 (the default) as many as the machine spares, at
  // most 4; 0 none (the slices measure every row themselves). No helper runs with a measurer.
  void SetFitThreads(int threads);
  int FitThreads();
  // Blocks until the helpers have measured every row given to them (tests and benchmarks).
  void WaitForMeasuringThreads();

  void SetAutoSizeStyle(unsigned style) { autoSizeStyle_ = style; }
  void SetEditable(bool on) { editable_ = on; }
  bool IsEditable() const { return editable_; }
  void SetGridBkColor(Colour c) { gridBk_ = c; }
  Colour GetGridBkColor() const { return gridBk_; }
  void SetGridLines(int kind);
  int GetGridLines() override { return gridLines_; }
  void SetListMode(bool on);
  void SetSingleRowSelection(bool on) { singleRowSelection_ = on; }
  void SetSingleColSelection(bool on) { singleColSelection_ = on; }
  void SetDoubleBuffering(bool on) { doubleBuffer_ = on; }
  bool GetDoubleBuffering() const { return doubleBuffer_; }
  void SetTrackFocusCell(bool on) { trackFocus_ = on; }
  bool GetTrackFocusCell() override { return trackFocus_; }
  void SetFrameFocusCell(bool on) { frameFocus_ = on; }
  bool GetFrameFocusCell() override { return frameFocus_; }
  void SetImageList(IGridImageList* images) { images_ = images; }
  IGridImageList* GetImageList() override { return images_; }
  void SetRowResize(bool on) { allowRowResize_ = on; }
  void SetWheelLines(int lines) { wheelLines_ = lines; }
  // Repaints the whole window.
  void Refresh();

  // The four default cells' font; cells given their own font keep it.
  void SetDefaultFont(const CellFont& font);
  // New system colours: default-cell and outside colours that were the old ones follow.
  void SystemColoursChanged(Colour windowText, Colour window, Colour buttonFace, Colour shadow);
  CGridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedCol) override;

  // ---------------------------------------------------------------- the table view's state
  int currentRow = -1;       // the current sentence row
  int chosenColumn = -1;     // 1 or 3 after a header click on that column
  unsigned changedText = 0;  // kSourceUnsaved, kTargetUnsaved
  int markedRow = -1, markedCol = -1;
  int markStart = 0, markEnd = 0;
  bool highlight1 = false, highlight2 = false;
  int GetCurrentRow() override { return currentRow; }
  const GridMarkSettings& MarkSettings() override { return marks_; }
  GridMarkSettings& Marks() { return marks_; }
  GridMarkSearch& MarkSearch() override { return search_; }

  // ---------------------------------------------------------------- focus and selection
  CCellID GetFocusCell() override { return focus_; }
  CCellID SetFocusCell(CCellID cell);
  CCellID SetFocusCell(int row, int col) { return SetFocusCell(CCellID(row, col)); }
  CCellID GetClickDownCell() const { return clickDown_; }
  // The next-sentence move: the row after the current one becomes the current and clicked row
  // and is selected as a click selects it (the document translates it); false on the last row.
  bool AdvanceCurrentRow();
  void SetSelectedRange(int r1, int c1, int r2, int c2, bool force = false, bool select = true);
  void SelectAllCells();
  void SelectColumns(CCellID cell, bool force = false, bool select = true);
  void SelectRows(CCellID cell, bool force = false, bool select = true);
  void SelectCells(CCellID cell, bool force = false, bool select = true);
  void ResetSelectedRange();
  virtual void SelectAll();
  void OnSelecting(CCellID cell);
  bool IsCellSelected(int row, int col) const;
  bool IsCellEditable(int row, int col) const;
  bool IsValid(int row, int col) const {
    return row >= 0 && row < GetRowCount() && col >= 0 && col < cols_.Count();
  }
  bool IsValid(const CCellID& cell) override { return IsValid(cell.row, cell.col); }
  std::size_t SelectedCount() const { return selected_.size(); }
  virtual bool OnFixedRowClick(CCellID cell);
  virtual bool OnFixedColumnClick(CCellID cell);

  virtual bool ValidateEdit(int row, int col, const std::wstring& text);

  // ---------------------------------------------------------------- keys and mouse
  // True when the key also gets the default handling.
  bool OnKeyDown(int key, GridKeyMods mods);
  int GetMouseMode() const { return mouseMode_; }
  bool IsLeftButtonDown() const { return leftDown_; }
  void ClearMouseFlag() { leftDown_ = false; }
  bool IsOnColumnResizeZone(int x, int y);
  bool IsOnRowResizeZone(int x, int y);
  void OnLButtonDown(int x, int y, GridKeyMods mods);
  void OnMouseMove(int x, int y, bool leftDown);
  void OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y);

  // ---------------------------------------------------------------- geometry
  // The client area (scroll bars excluded) and the bars' thickness, from the window.
  void SetClientSize(int width, int height);
  int ClientWidth() const { return clientW_; }
  int ClientHeight() const { return clientH_; }
  void SetScrollBarSize(int vWidth, int hHeight) { vBarWidth_ = vWidth, hBarHeight_ = hHeight; }
  CCellID GetTopleftNonFixedCell(bool force = false);
  GridCellRange GetVisibleNonFixedCellRange(CellRect* rect = nullptr, bool force = false);
  GridCellRange GetVisibleFixedCellRange(CellRect* rect = nullptr, bool force = false);
  bool GetCellOrigin(int row, int col, int& x, int& y);
  bool GetCellRect(int row, int col, CellRect& rect);
  bool GetTextRect(int row, int col, CellRect& rect);
  CCellID GetCellFromPt(int x, int y, bool allowFixed = true);
  bool IsCellVisible(int row, int col);
  void EnsureVisible(int row, int col);
  bool InvalidateCellRect(int row, int col);
  bool RedrawCell(int row, int col);
  bool RedrawRow(int row);
  bool RedrawColumn(int col);

  // ---------------------------------------------------------------- scrolling
  void ResetScrollBars();
  const ScrollBars& Bars() const { return bars_; }
  int GetScrollPos32(bool vertical) const { return vertical ? bars_.vPos : bars_.hPos; }
  // Clamped to the bar's range as the platform does.
  void SetScrollPos32(bool vertical, int position);
  // trackPos: the thumb's position for ThumbTrack and ThumbPosition.
  void OnVScroll(int code, int trackPos = 0);
  void OnHScroll(int code, int trackPos = 0);
  // The scroll requests one wheel movement posts: code (LineUp, LineDown, PageUp, PageDown)
  // and how many.
  std::pair<int, int> WheelScroll(int delta) const;
  void OnTimer();

  // ---------------------------------------------------------------- painting
  // Paints the clip rectangle (client pixels, right and bottom exclusive).
  void OnDraw(cairo_t* cr, CellRect clip);
  void FillBackground(cairo_t* cr, CellRect clip);

  // ---------------------------------------------------------------- IGridHost hand-overs
  void PlaceButtonBar(int row, int column) override { window_->PlaceButtonBar(row, column); }
  void PlaceRichEditors(int row, int column, const std::wstring& text, CellRect rect,
                        Colour background) override {
    window_->PlaceRichEditors(row, column, text, rect, background);
  }
  IPlainInPlaceEdit* CreatePlainEditor(CellRect rect, int id, int row, int column,
                                       const std::wstring& text, int firstChar) override {
    return window_->CreatePlainEditor(rect, id, row, column, text, firstChar);
  }
  void OnEndCellEdit(const GridDispInfo& info) override { window_->OnEndCellEdit(info); }

 protected:
  int Notify(int code, CCellID cell) { return window_->Notify(code, cell.row, cell.col); }

 private:
  using Row = std::vector<std::unique_ptr<CGridCellBase>>;
  static std::uint64_t Key(int row, int col) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) |
           static_cast<std::uint32_t>(row);
  }
  std::unique_ptr<Row> MakeRow(int row);
  void DropTopLeft() { topLeft_ = CCellID(); }
  // Deselects everything but keeps the focus (a row insert or delete keeps it on its data).
  void ClearSelection();
  void RedrawFocusHeaders(CCellID cell, CCellID other);
  void RepaintIfVisible(int row, int col, const GridCellRange& a, const GridCellRange& b);
  int FitRow(int row);  // tallest cell extent of the row
  // Rows off the screen keep no laid-out text.
  void DropLayouts(int row);
  // Rows drawn lately keep their laid-out text while they are within a screen of the rows
  // shown (first to last); the others let it go.
  void KeepLayoutsNear(int first, int last);
  // Makes the pending rows on screen exact (fixed rows too); true when one was.
  bool FitShownRows();
  // The row's height from its rich cells' estimates (no text laid out); its height when none.
  int EstimateRow(int row);
  void ClearPending(int row);
  // Rows given to the helpers belong to the fitting round they were given in; a new round
  // (rows moved, all rows pending again) leaves the older heights unused.
  void ForgetMeasuringRows();
  RowMeasureThreads* Helpers();
  // Gives the helpers pending rows from the queue cursor on, so some are always waiting.
  void GiveRowsToHelpers();
  // The heights the helpers finished, for rows whose texts and widths are still those measured;
  // fitted(row, heightBefore) for each row made exact.
  void TakeMeasuredRows(const std::function<void(int, int)>& fitted);
  // The next row a slice measures itself: one waiting for a helper, else one no helper has.
  int NextRowToMeasure(RowMeasureThreads* helpers);
  CellSize Measure(int row, int col);
  void ShiftPendingFit(int row, bool insert);
  int NextShownRow(int row, int step, int stop) const;
  int NextShownCol(int col, int step, int stop) const;
  // The steps of a key: where it moves the focus (arrows and Tab, page keys, Home, End), the
  // selection that follows the focus, the scrolling that brings the new cell into view.
  struct KeyMove;
  void MoveUpDown(bool down, KeyMove& move) const;
  void MoveAcross(bool forward, bool tab, KeyMove& move) const;
  void MoveByPage(bool down, KeyMove& move);
  void MoveHome(bool ctrl, KeyMove& move);
  void MoveEnd(bool ctrl, KeyMove& move);
  // restart: the selection starts anew at the cell (no Shift, or Tab).
  void SelectForKey(CCellID next, bool restart);
  void ScrollToKeyMove(const KeyMove& move);
  void ScrollAxis(bool vertical, int code, int trackPos);
  void DrawCellsPass(cairo_t* cr, CellRect clip, int r0, int r1, int c0, int c1, int x0, int y0,
                     bool clipTest);
  void StartResize(int x, int y, bool column);
  void EndResize(int x, int y, bool column);
  int ClampTracker(int value, bool column) const;

  GridWindow noWindow_;
  GridWindow* window_ = &noWindow_;
  CellFactory cellClass_ = CellClass<CGridCell>();
  CellMeasurer measurer_;
  CGridDefaultCell defaults_[4];  // normal, fixed column, fixed row, corner
  std::vector<std::unique_ptr<Row>> cells_;
  std::vector<int> laidOut_;  // rows whose rich cells may keep a layout
  SizeTree rows_, cols_;
  int fixedRows_ = 0, fixedCols_ = 0;
  // Per row: exact, waiting for its measure, or waiting for an estimate and then its measure;
  // with kWithHelper while a helper thread measures it.
  static constexpr std::uint8_t kExact = 0, kMeasure = 1, kEstimate = 2, kFitState = 3;
  static constexpr std::uint8_t kWithHelper = 4;
  std::vector<std::uint8_t> fitPending_;
  int pendingFit_ = 0;       // rows not exact
  int estimatePending_ = 0;  // rows not estimated yet
  int fitCursor_ = 0;
  int helperCursor_ = 0;
  std::uint64_t fitRound_ = 0;
  int fitThreads_ = -1;
  std::unique_ptr<RowMeasureThreads> helpers_;

  GridMarkSettings marks_;
  GridMarkSearch search_;
  Colour gridBk_;
  Colour gridLine_ = RGB(192, 192, 192);
  Colour sysWindowText_, sysWindow_, sysBtnFace_, sysShadow_;
  IGridImageList* images_ = nullptr;

  int gridLines_ = 3;
  bool editable_ = true, modified_ = false, listMode_ = false;
  bool singleRowSelection_ = false, singleColSelection_ = false;
  bool fixedColSelection_ = true;
  bool doubleBuffer_ = true;
  bool trackFocus_ = true, frameFocus_ = true;
  unsigned autoSizeStyle_ = 3;
  bool allowRowResize_ = true;
  int resizeCaptureRange_ = 3;
  int wheelLines_ = 3;

  int mouseMode_ = mouse::Nothing;
  bool leftDown_ = false;
  int downX_ = 0, downY_ = 0, lastX_ = 0, lastY_ = 0;
  CCellID clickDown_, selectionStart_, focus_, topLeft_;
  int sizedIndex_ = -1, sizedOrigin_ = 0;  // the column or row a drag resizes
  TrackerBand tracker_;
  std::unordered_map<std::uint64_t, CCellID> selected_, previous_;
  bool ascending_ = true;
  int sortColumn_ = -1;
  int rememberedRow_ = -1;

  int clientW_ = 0, clientH_ = 0;
  int vBarWidth_ = 0, hBarHeight_ = 0;
  ScrollBars bars_;
};

}  // namespace table
