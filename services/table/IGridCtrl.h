// What the document and the frame need of the segment grid. The table subsystem implements it.
#pragma once
#include <optional>
#include <string>

namespace table {

// The texts of a sentence row: its source, match field and target (columns 1, 2, 3), the
// source and target as plain text.
struct SegmentTexts {
  std::wstring source, matchField, target;
};

// The segment grid. Row 0 is the header row.
class IGridCtrl {
 public:
  virtual ~IGridCtrl() = default;
  // The texts of the current sentence row; nullopt when no row is current.
  virtual std::optional<SegmentTexts> GetCurrentSegment() = 0;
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

}  // namespace table
