// What an in-place editor of the segment grid uses of the grid it stands on and of the table
// view behind it, and the interface part every in-place editor has. The table view implements
// the grid side; the editors reach the grid only through these.
#pragma once
#include <string>
#include <string_view>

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
