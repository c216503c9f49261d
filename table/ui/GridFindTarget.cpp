// The find dialog's hold on the segment grid: cells read and written, the find settings the
// cells draw with, and replaced cells written back through the table view.
#include "table/ui/GridFindTarget.h"

#include <wx/weakref.h>

#include "editor/InPlaceRichEdit.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "richtext/Protection.h"
#include "table/ui/GridCtrl.h"

namespace table::ui {

namespace {

// The grid may go (table mode left) while the dialog stays open: then nothing is done.
class GridCtrlFindTarget : public editor::GridFindTarget {
 public:
  explicit GridCtrlFindTarget(CGridCtrl& grid) : grid_(&grid) {}

  int RowCount() override { return grid_ ? grid_->Model().GetRowCount() : 0; }
  std::wstring CellText(int row, int column) override {
    return grid_ ? grid_->FoundCellText(row, column) : std::wstring();
  }
  void SetCellText(int row, int column, const std::wstring& rtf) override {
    if (grid_) grid_->SetFoundCell(row, column, rtf);
  }
  GridMarkSettings& Highlight() override { return grid_ ? grid_->Model().Marks() : orphan_; }
  void RedrawCell(int row, int column) override {
    if (grid_) grid_->Model().RedrawCell(row, column);
  }
  void RedrawColumn(int column) override {
    if (grid_) grid_->Model().RedrawColumn(column);
  }
  void EnsureVisible(int row, int column) override {
    if (grid_) grid_->Model().EnsureVisible(row, column);
  }
  void AddUnsavedFlags(int bits) override {
    if (grid_) grid_->AddUnsavedFlags(bits);
  }
  SegmentUpdate WriteCell(int row, int column, const std::wstring& rtf) override {
    return grid_ ? grid_->WriteFoundCell(row, column, rtf) : SegmentUpdate::Failed;
  }

 private:
  wxWeakRef<CGridCtrl> grid_;
  GridMarkSettings orphan_;
};

}  // namespace

std::unique_ptr<editor::GridFindTarget> MakeGridFindTarget(CGridCtrl& grid) {
  return std::make_unique<GridCtrlFindTarget>(grid);
}

std::wstring CGridCtrl::FoundCellText(int row, int column) {
  TakeEditorEdits();
  return model_.GetItemText(row, column);
}

void CGridCtrl::SetFoundCell(int row, int column, const std::wstring& rtf) {
  const std::wstring text = editor::CellRtfForCommit(rtf);
  model_.SetItemText(row, column, text);
  // An editor over the cell shows what the cell now holds.
  for (editor::ui::InPlaceRichEditWindow* editor : {sourceEditor_, targetEditor_}) {
    if (!editor || editor->Row() != row || editor->Column() != column) continue;
    rt::ProtectMarkupOff off;
    editor->Editor().SetRtf(text);
  }
  model_.RedrawCell(row, column);
}

SegmentUpdate CGridCtrl::WriteFoundCell(int row, int column, const std::wstring& rtf) {
  SetFoundCell(row, column, rtf);
  const std::wstring text = model_.GetItemText(row, column);
  const std::wstring none;
  return WriteRow(column == 1 ? text : none, column == 2 ? text : none, column == 3 ? text : none,
                  row, std::to_wstring(column), 1);
}

}  // namespace table::ui
