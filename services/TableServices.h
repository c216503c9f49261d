// What the other subsystems need of the bilingual table view and its segment grid: the grid's
// types, what a cell and an in-place editor use of the grid, and the table view's services.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Positions, rectangles, colours and text flags of the segment grid and its cells.
namespace table {

// A colour as 0x00BBGGRR.
using Colour = std::uint32_t;
constexpr Colour RGB(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr unsigned GetRValue(Colour c) { return c & 0xFFu; }
constexpr unsigned GetGValue(Colour c) { return (c >> 8) & 0xFFu; }
constexpr unsigned GetBValue(Colour c) { return (c >> 16) & 0xFFu; }
// "Take the default cell's colour".
inline constexpr Colour CLR_DEFAULT = 0xFF000000u;

// Text layout flags of a cell.
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOPREFIX = 0x0800;
inline constexpr unsigned DT_EDITCONTROL = 0x2000;

// Cell state flags.
inline constexpr unsigned GCS_FOCUSED = 0x01;
inline constexpr unsigned GCS_SELECTED = 0x02;
inline constexpr unsigned GCS_DROPHILITED = 0x04;
inline constexpr unsigned GCS_READONLY = 0x08;
inline constexpr unsigned GCS_FIXED = 0x10;
inline constexpr unsigned GCS_FIXEDROW = 0x20;
inline constexpr unsigned GCS_FIXEDCOL = 0x40;
inline constexpr unsigned GCS_MODIFIED = 0x80;

struct CCellID {
  int row = -1;
  int col = -1;
  CCellID() = default;
  CCellID(int r, int c) : row(r), col(c) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID&) const = default;
};

// A block of cells, bounds inclusive.
struct GridCellRange {
  int minRow = -1;
  int minCol = -1;
  int maxRow = -1;
  int maxCol = -1;
  GridCellRange() = default;
  GridCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
  void Set(int r0, int c0, int r1, int c1) { *this = GridCellRange(r0, c0, r1, c1); }
  bool IsValid() const {
    return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow &&
           minCol <= maxCol;
  }
  bool InRange(int row, int col) const {
    return minRow <= row && row <= maxRow && minCol <= col && col <= maxCol;
  }
  bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
  bool operator==(const GridCellRange&) const = default;
};

// A rectangle in client pixels; right and bottom are the last pixel column and row.
struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const CellRect&) const = default;
};

struct CellSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const CellSize&) const = default;
};

// A cell's font: height in pixels (negative: the character height), escapement in tenths of
// a degree (900: text runs upwards).
struct CellFont {
  std::wstring face = L"Sans";
  int height = -12;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;
  bool operator==(const CellFont&) const = default;
};

}  // namespace table

// What a grid cell reads of the grid it stands in and tells it. The segment grid implements
// this; the cells know their grid only through it.
typedef struct _cairo cairo_t;

namespace table {

class CGridDefaultCell;
class IPlainInPlaceEdit;

// The grid's image list: images of one size, drawn unscaled.
class GridImageList {
 public:
  virtual ~GridImageList() = default;
  virtual int GetImageCount() const = 0;
  virtual CellSize GetImageSize() const = 0;
  virtual void Draw(cairo_t* cr, int index, int x, int y) = 0;
};

// The header and item of the grid's notifications.
struct GridNotifyHeader {
  const void* window = nullptr;  // the window that sends it
  int id = 0;                    // its control identifier
  int code = 0;
};
inline constexpr unsigned GVIF_TEXT = 0x001;
inline constexpr unsigned GVIF_PARAM = 0x004;
inline constexpr int GVN_ENDLABELEDIT = -176;

struct GridItem {
  int row = 0;
  int col = 0;
  unsigned mask = 0;
  std::wstring text;
  std::intptr_t lParam = 0;
};
struct GridDispInfo {
  GridNotifyHeader hdr;
  GridItem item;
};

// The find settings of the grid, which the rich cells colour while they draw.
struct GridMarkSettings {
  int column = -1;  // the column searched; -1 none
  std::wstring text;
  bool wholeWord = false;
  bool matchCase = false;
  bool markAll = false;
  int matchRow = -1;  // the current match; -1 none
  int matchStart = 0;
  int matchEnd = 0;
};

// The state of the table view's next-mark search.
struct GridMarkSearch {
  int column = -1;  // the chosen text column
  int row = -1;     // the row of the mark found last
  int start = 0;
  int end = 0;
  int found = 0;    // 1: found and not drawn yet
  int running = 0;
};

class GridHost {
 public:
  virtual ~GridHost() = default;
  // The normal, fixed-row, fixed-column or fixed-corner default cell.
  virtual CGridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedCol) = 0;
  virtual CCellID GetFocusCell() = 0;
  virtual bool IsValid(const CCellID& cell) = 0;
  virtual int GetGridLines() = 0;  // 0 none, 1 horizontal, 2 vertical, 3 both
  virtual bool GetFrameFocusCell() = 0;
  virtual bool GetTrackFocusCell() = 0;
  virtual GridImageList* GetImageList() = 0;  // null: none
  virtual int GetSortColumn() = 0;            // -1 none
  virtual bool GetSortAscending() = 0;
  virtual int GetColumnWidth(int column) = 0;
  virtual int GetColumnCount() = 0;
  virtual int GetRowHeight(int row) = 0;
  virtual void SetRowHeight(int row, int height) = 0;

  // A selected cell of column 2 or 4 was drawn: the owner puts its button bar over it. The
  // grid runs this after the paint: windows must not move while painting.
  virtual void PlaceButtonBar(int row, int column) = 0;

  // The rich editors over a selected cell of the current row (source viewer on column 1,
  // target editor on column 3), with the cell's text and tinted background; run after the
  // paint, in the order the cells asked.
  virtual int GetCurrentRow() = 0;
  virtual void PlaceRichEditors(int row, int column, const std::wstring& text, CellRect rect,
                                Colour background) = 0;
  virtual const GridMarkSettings& MarkSettings() = 0;
  virtual GridMarkSearch& MarkSearch() = 0;

  // The plain in-place editor over a cell; null when it cannot be made.
  virtual IPlainInPlaceEdit* CreatePlainEditor(CellRect rect, int id, int row, int column,
                                               const std::wstring& text, int firstChar) = 0;
  // The end of a plain edit (code GVN_ENDLABELEDIT, mask GVIF_TEXT | GVIF_PARAM).
  virtual void OnEndCellEdit(const GridDispInfo& info) = 0;
};

}  // namespace table

// What an in-place editor of the segment grid uses of the grid it stands on and of the table
// view behind it, and the interface part every in-place editor has. The table view implements
// the grid side; the editors reach the grid only through these.
namespace table {

// The interface part of an in-place editor; EndEdit ends the edit.
class IInPlaceEdit {
 public:
  IInPlaceEdit() = default;
  virtual ~IInPlaceEdit() = default;
  virtual void EndEdit() = 0;
};

// Bits of the grid's unsaved-change flags.
inline constexpr int kSourceUnsaved = 1;
inline constexpr int kTargetUnsaved = 2;
// The grid's refresh timer, set after a height change or the end of an edit.
inline constexpr int kRefreshTimer = 1;
inline constexpr int kRefreshDelayMs = 50;

// What a write of one row into the bilingual document did.
enum class SegmentUpdate {
  Unchanged,  // nothing needed writing
  Written,
  Failed,     // the document did not take the row: the grid keeps it as changed
};

// The translator's notice of a row the document did not take.
inline std::wstring RowNotWrittenMessage(int row) {
  return L"第" + std::to_wstring(row) + L"句未能写入双语文件，表格中的修改仍保留，请检查文件后再保存。";
}

// The segment grid as its in-place editors see it. Columns: 1 source, 2 match value, 3 target.
class IEditGrid {
 public:
  virtual ~IEditGrid() = default;
  virtual std::wstring GetItemText(int row, int column) = 0;
  virtual std::wstring GetCurrentRowText(int column) = 0;
  // Sets the cell text and marks the grid modified.
  virtual void SetItemText(int row, int column, const std::wstring& text) = 0;
  // The height in pixels the cell's content needs; -1 when there is no such cell.
  virtual int CellNeededHeight(int row, int column) = 0;
  // One row's height; the scroll bars follow.
  virtual void SetRowHeight(int row, int height) = 0;
  // Splits the current sentence row in two.
  virtual void SplitSentenceAtCaret(const std::wstring& before, const std::wstring& after) = 0;
  // Writes the row from the texts (empty keeps that text) into the grid and the document;
  // the second also runs the document's translate-current-sentence command.
  virtual void CommitRowToDocument(const std::wstring& source, const std::wstring& matchValue,
                                   const std::wstring& target) = 0;
  virtual void CommitRowAndTranslate(const std::wstring& source, const std::wstring& matchValue,
                                     const std::wstring& target) = 0;
  virtual void ClearMouseFlag() = 0;
  // Adds bits (kSourceUnsaved, kTargetUnsaved) to the unsaved-change flags.
  virtual void AddUnsavedFlags(int bits) = 0;
  virtual void SetTimer(int id, int milliseconds) = 0;
  // The keyboard focus goes to the grid.
  virtual void TakeFocus() = 0;
};

// The table view behind the grid.
class IEditGridView {
 public:
  virtual ~IEditGridView() = default;
  // Writes one row back into the bilingual document (fields: the digits of the texts to write,
  // "23" match value and target; flag 1 saves the file).
  virtual SegmentUpdate UpdateSegment(const std::wstring& source, const std::wstring& matchValue,
                            const std::wstring& target, int row, std::wstring_view fields,
                            int flag) = 0;
  // Confirms the row through the grid's confirm step and gives its source and target back;
  // false when the quality-control prompt stopped it.
  virtual bool ConfirmCurrentSentence(std::wstring& source, const std::wstring& matchValue,
                                      std::wstring& target, int row) = 0;
};

}  // namespace table

// What the document and the frame need of the bilingual table view and its segment grid, and
// the table view's writers of the bilingual document. The table subsystem implements these.
namespace editor {
class IInPlaceRichEdit;
}

namespace table {

// The segment grid. Row 0 is the header row.
class IGridCtrl {
 public:
  virtual ~IGridCtrl() = default;
  // Texts of the current sentence row (columns 1, 2, 3).
  virtual void GetCurrentSegment(std::wstring& source, std::wstring& matchField,
                                 std::wstring& target) = 0;
  virtual void GetCurrentRowText(std::wstring& text, int column) = 0;
  // Confirms the current row (QC, row texts, table view update); the three texts are taken
  // from the row where empty and hold the confirmed texts afterwards. False when the QC prompt
  // stopped it: nothing was written and nothing may be stored.
  virtual bool ConfirmCurrentSentence(std::wstring& source, std::wstring& middle,
                                      std::wstring& target) = 0;
  // Hides the in-place editor and moves to the next row (staying on the last one).
  virtual void GoToNextSentence() = 0;
  virtual void OnMergeNextSentence() = 0;
  virtual void SetItemText(int row, int column, const std::wstring& text) = 0;
  virtual void AutoSizeRows() = 0;
  virtual int CurrentRow() const = 0;
  virtual void SetCurrentRow(int row) = 0;
  virtual int RowCount() const = 0;
};

class IMyGridView {
 public:
  virtual ~IMyGridView() = default;
  // Writes every row back into the RTF bilingual document, marking it modified when a row
  // changed; sets the rows-written flag.
  virtual void SaveTableToDocument() = 0;
  // The bilingual file shown, its unsaved-changes flag and its rows-written flag.
  virtual std::wstring BilingualPath() const = 0;
  virtual bool HasUnsavedChanges() const = 0;
  virtual bool RowsWritten() const = 0;
  // What is typed in the grid's open editors and not yet in their cells goes there and counts
  // as an unsaved change; every road that saves or drops the table takes it first.
  virtual void TakeEditorEdits() = 0;
  // Writes the fields named by the digits of fields ("1" source, "2" match field, "3" target)
  // of the row into the bilingual document behind the table.
  virtual SegmentUpdate UpdateSegment(const std::wstring& source, const std::wstring& matchField,
                                      const std::wstring& target, int row,
                                      std::wstring_view fields) = 0;
  // The grid's structural edits, carried into the document: an empty segment above ("Above")
  // or below ("Below") the row's; the split-off second part of row - 1 as segment row; the
  // row's segment joined with the next one (the texts are the joined ones).
  virtual SegmentUpdate InsertBlankSegment(const std::wstring& source, const std::wstring& value,
                                           const std::wstring& target, int row,
                                           std::wstring_view position) = 0;
  virtual SegmentUpdate SplitSegment(const std::wstring& source, const std::wstring& value,
                                     const std::wstring& target, int row) = 0;
  virtual SegmentUpdate MergeWithNextSegment(const std::wstring& source, const std::wstring& value,
                                             const std::wstring& target, int row) = 0;
  virtual bool WriteDocumentFile(const std::wstring& path) = 0;
  // The Doc-mode writer: every Doc-mode edit has saved the file already; true when the file
  // holds the document (nothing to write, or written now).
  virtual bool WriteWordDocumentFile(const std::wstring& path) = 0;
  virtual void MergeSegmentsIntoParagraphs() = 0;
  // The save question of table mode.
  virtual void QuerySaveTable() = 0;
  // The same question as the program closes, with Cancel besides Yes and No; false when it was
  // cancelled and the program stays.
  virtual bool QueryCloseTable() = 0;
  virtual IGridCtrl* Grid() = 0;
  virtual editor::IInPlaceRichEdit* InPlaceEditor() = 0;
  // Keeps an engine's translation of the current row as the pending cloud result and posts
  // user message 1 (-1, 3), which writes it into the row once the message loop runs again.
  virtual void PostCloudResult(const std::wstring& result) = 0;
};

}  // namespace table
