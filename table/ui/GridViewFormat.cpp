// The table view's editing commands: character formats and the clipboard go to the grid's
// visible editor, the marks to the editors' selections or, with no editor shown, to the cells
// of the chosen column.
#include "editor/FormatCommands.h"
#include "editor/RichTextReplace.h"
#include "editor/VelumirView.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"

namespace table::ui {

static_assert(kMarkColour == editor::kMarkColor, "the table marks as the editors do");

namespace {

namespace fmt = editor::fmt;
constexpr int kCopy = 57634, kCut = 57635, kEditFind = 57636, kPaste = 57637, kEditReplace = 57641;
constexpr int kPasteSpecial = 57639, kFindNext = 57640;
constexpr int kMark = 33096, kUnmark = 33092, kPreviousMark = 33093, kNextMark = 33094;
constexpr int kRemoveAllMarks = 33319;

bool Visible(const editor::ui::InPlaceRichEditWindow* editor) {
  return editor && editor->IsShown();
}

}  // namespace

editor::ui::InPlaceRichEditWindow* CMyGridView::VisibleEditor() const {
  if (Visible(grid_->TargetEditor())) return grid_->TargetEditor();
  if (Visible(grid_->SourceEditor())) return grid_->SourceEditor();
  return nullptr;
}

bool CMyGridView::OnCommand(int id) {
  editor::ui::InPlaceRichEditWindow* target = grid_->TargetEditor();
  const bool targetShown = Visible(target);
  if (editor::IsFormatToggle(id) || id == fmt::RibbonFontName || id == fmt::RibbonFontSize) {
    if (targetShown) target->OnCommand(id);
  } else if (id == fmt::ClassicFontName) {
    if (targetShown) target->ApplyRibbonFontName();
  } else if (id == fmt::ClassicFontSize) {
    if (targetShown) target->ApplyRibbonFontSize();
  } else if (id == kCopy || id == kCut || id == kPaste) {
    if (editor::ui::InPlaceRichEditWindow* shown = VisibleEditor()) {
      if (id == kCopy) shown->OnEditCopy();
      if (id == kCut) shown->OnEditCut();
      if (id == kPaste) shown->OnEditPaste();
      shown->Refresh();
    }
  } else if (id == kPasteSpecial) {
    if (editor::ui::InPlaceRichEditWindow* shown = VisibleEditor()) {
      shown->OnEditPasteSpecial();
      shown->Refresh();
    }
  } else if (id == kEditFind || id == kEditReplace) {
    grid_->ShowFindReplaceDialog();
  } else if (id == kFindNext) {
    grid_->RepeatFind();
  } else if (id == kMark) {
    OnMark();
  } else if (id == kUnmark) {
    OnUnmark();
  } else if (id == kNextMark) {
    marks_->NextMark();
  } else if (id == kPreviousMark) {
    marks_->PreviousMark();
  } else if (id == kRemoveAllMarks) {
    marks_->RemoveAllMarks();
  } else {
    return false;
  }
  return true;
}

bool CMyGridView::OnUpdateCommand(int id, app::CommandState& state) {
  const bool hasRows = grid_->Model().GetRowCount() > 1;
  if (editor::IsFormatToggle(id)) {
    editor::UpdateFormatToggle(editor::SharedFormatToggles, id, state);
  } else if (id == kCopy || id == kCut) {
    const editor::ui::InPlaceRichEditWindow* shown = VisibleEditor();
    state.enabled = shown && !shown->Editor().GetSelText().empty();
  } else if (id == kPaste || id == kEditFind || id == kMark) {
    state.enabled = hasRows;
  } else if (id == kPasteSpecial) {
    state.enabled = VisibleEditor() != nullptr;
  } else if (id == kFindNext) {
    state.enabled = hasRows && !editor::FindHistory.empty();
  } else if (id != fmt::ClassicFontName && id != fmt::ClassicFontSize &&
             id != fmt::RibbonFontName && id != fmt::RibbonFontSize && id != kEditReplace &&
             id != kUnmark && id != kRemoveAllMarks && id != kNextMark && id != kPreviousMark) {
    return false;
  }
  return true;
}

void CMyGridView::OnMark() {
  GridModel& model = grid_->Model();
  const int row = model.currentRow;
  const std::pair<editor::ui::InPlaceRichEditWindow*, int> editors[] = {
      {grid_->TargetEditor(), 3}, {grid_->SourceEditor(), 1}};
  for (const auto& [shown, column] : editors) {
    if (!Visible(shown) || shown->Editor().GetSelText().empty()) continue;
    rt::COleRichEditCtrl& ed = shown->Editor();
    const rt::CharFormat f = ed.GetCharFormat();
    // A selection with a background of its own (a highlight, a mark) stays as it is.
    if (!f.Has(rt::cf::BackColor) || !f.Is(rt::cf::AutoBackColor)) continue;
    ed.SetBackColor(kMarkColour, false);
    shown->Refresh();
    if (row < 1 || row >= model.GetRowCount()) continue;
    std::wstring rtf;
    ed.GetRtf(rtf, true);
    model.SetItemText(row, column, rtf);
    model.RedrawCell(row, column);
    // The flag of the column written, so the save writes the marked text.
    model.changedText |= column == 1 ? kSourceUnsaved : kTargetUnsaved;
  }
}

void CMyGridView::OnUnmark() {
  for (editor::ui::InPlaceRichEditWindow* shown : {grid_->TargetEditor(), grid_->SourceEditor()}) {
    if (!Visible(shown)) continue;
    rt::COleRichEditCtrl& ed = shown->Editor();
    if (!ed.GetSelText().empty() && IsMarked(ed.GetCharFormat())) {
      ed.SetBackColor(0, true);
      shown->Refresh();
    }
    return;
  }
  marks_->UnmarkFound();
}

}  // namespace table::ui
