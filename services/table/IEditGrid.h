// The segment grid as its in-place editors see it, with its unsaved-change bits and refresh
// timer. The table view implements it; the editors reach the grid only through it.
#pragma once
#include <string>

namespace table {

// Bits of the grid's unsaved-change flags.
inline constexpr int kSourceUnsaved = 1;
inline constexpr int kTargetUnsaved = 2;
// The grid's refresh timer, set after a height change or the end of an edit.
inline constexpr int kRefreshTimer = 1;
inline constexpr int kRefreshDelayMs = 50;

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

}  // namespace table
