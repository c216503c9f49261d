// What the document and the frame need of the segment grid. The table subsystem implements it.
#pragma once
#include <optional>
#include <string>
#include "services/table/SegmentUpdate.h"

namespace table {

// The segment grid. Row 0 is the header row.
class IGridCtrl {
 public:
  virtual ~IGridCtrl() = default;
  // The texts of the current sentence row, the source and target as plain text; nullopt when
  // no row is current.
  virtual std::optional<SegmentTexts> GetCurrentSegment() = 0;
  virtual void GetCurrentRowText(std::wstring& text, int column) = 0;
  // Confirms the current row (QC, row texts, table view update) and gives the confirmed texts;
  // a text left empty in given (and a match field "OK") is taken from the row. Nullopt when no
  // sentence row is current or the QC prompt stopped it: nothing was written and nothing may
  // be stored.
  virtual std::optional<SegmentTexts> ConfirmCurrentSentence(SegmentTexts given) = 0;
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
