/*
 * Holds the small decisions behind the grid's sentence commands and the step to the next row. The
 * helpers work from their arguments alone, except for the stop flag, one value for the whole
 * process that stays until it is set again. AdvanceCurrentRow changes the model's row, focus and
 * selection together.
 */
#include "table/GridCommands.h"

#include "services/table/IEditGrid.h"
#include "services/table/GridTypes.h"
#include "table/GridModel.h"

namespace table {
namespace {

int qcStopFlag = 0;

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' ||
         c == 0x00A0 || c == 0x3000;
}

}  // namespace

int QcStopFlag() { return qcStopFlag; }
void SetQcStopFlag(int flag) { qcStopFlag = flag; }

ResultReplace ReplaceRuleFor(std::wstring_view presentTarget, int cloudReplace) {
  // An empty target counts as blank too, since the loop then does not run.
  bool blank = true;
  for (wchar_t c : presentTarget) blank = blank && IsBlank(c);
  if (blank) return ResultReplace::Replace;
  if (cloudReplace == 1) return ResultReplace::Replace;
  if (cloudReplace == 2) return ResultReplace::Keep;
  return ResultReplace::Ask;
}

Colour ParagraphColour(GridModel& model, int row) {
  CGridCellBase* cell = model.GetCell(row, 0);
  return cell ? cell->GetBackClr() : CLR_DEFAULT;
}

int UnsavedBitsOf(std::wstring_view fields) {
  int bits = 0;
  if (fields.find(L'1') != std::wstring_view::npos) bits |= kSourceUnsaved;
  if (fields.find_first_of(L"23") != std::wstring_view::npos) bits |= kTargetUnsaved;
  return bits;
}

bool GridModel::AdvanceCurrentRow() {
  if (currentRow < 0) currentRow = 0;
  if (currentRow >= GetRowCount() - 1) return false;
  EnsureVisible(currentRow, 0);
  ++currentRow;
  clickDown_ = CCellID(currentRow, clickDown_.col >= fixedCols_ ? clickDown_.col : fixedCols_);
  selectionStart_ = clickDown_;
  SetFocusCell(clickDown_);
  Notify(GVN_SELCHANGING, clickDown_);
  previous_.clear();
  // OnSelecting runs under a selection mode set just for this call; afterwards the mode goes back
  // to Nothing.
  mouseMode_ = listMode_ ? mouse::SelectRows : mouse::SelectCells;
  OnSelecting(clickDown_);
  mouseMode_ = mouse::Nothing;
  return true;
}

}  // namespace table
