// The table view's editing commands: character formats and the clipboard go to the grid's
// visible editor, the marks to the editors' selections or, with no editor shown, to the cells
// of the chosen column.
#include "common/CommandId.h"
#include "editor/FormatCommands.h"
#include "editor/RichTextReplace.h"
#include "editor/VelumirView.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"

namespace cmd = common::cmd;

namespace table::ui {

// OnMark colours editor selections with kMarkColour, while the grid's RepeatFind hands
// editor::kMarkColor to the search. Changing only one of the two constants stops the build here.
static_assert(kMarkColour == editor::kMarkColor, "the table marks as the editors do");

namespace {

// Accepts null, so the grid's editor pointers can be passed unchecked; after a true result the
// pointer may be used.
bool Visible(const editor::ui::InPlaceRichEditWindow* editor) {
  return editor && editor->IsShown();
}

}  // namespace

// The target editor wins when both are shown. The result is null when neither is, so callers test
// it before use.
editor::ui::InPlaceRichEditWindow* CMyGridView::VisibleEditor() const {
  if (Visible(grid_->TargetEditor())) return grid_->TargetEditor();
  if (Visible(grid_->SourceEditor())) return grid_->SourceEditor();
  return nullptr;
}

// True means that the id belongs to the table, not that something changed: a format command with
// no target editor shown is still consumed.
bool CMyGridView::OnCommand(int id) {
  editor::ui::InPlaceRichEditWindow* target = grid_->TargetEditor();
  const bool targetShown = Visible(target);
  // Formats go to the target editor alone. With just the source editor open they do nothing,
  // unlike the clipboard commands below, which take either editor.
  if (editor::IsFormatToggle(id) || id == cmd::ID_COMBO_FONTNAME || id == cmd::ID_COMBO_FONTSIZE) {
    if (targetShown) target->OnCommand(id);
  } else if (id == cmd::ID_COMBO_FONTNAME_CLASSIC) {
    if (targetShown) target->ApplyRibbonFontName();
  } else if (id == cmd::ID_COMBO_FONTSIZE_CLASSIC) {
    if (targetShown) target->ApplyRibbonFontSize();
  } else if (id == cmd::ID_EDIT_COPY || id == cmd::ID_EDIT_CUT || id == cmd::ID_EDIT_PASTE) {
    if (editor::ui::InPlaceRichEditWindow* shown = VisibleEditor()) {
      if (id == cmd::ID_EDIT_COPY) shown->OnEditCopy();
      if (id == cmd::ID_EDIT_CUT) shown->OnEditCut();
      if (id == cmd::ID_EDIT_PASTE) shown->OnEditPaste();
      shown->Refresh();
    }
  } else if (id == cmd::ID_EDIT_PASTE_SPECIAL) {
    if (editor::ui::InPlaceRichEditWindow* shown = VisibleEditor()) {
      shown->OnEditPasteSpecial();
      shown->Refresh();
    }
  } else if (id == cmd::ID_EDIT_FIND || id == cmd::ID_EDIT_REPLACE) {
    grid_->ShowFindReplaceDialog();
  } else if (id == cmd::ID_EDIT_REPEAT) {
    grid_->RepeatFind();
  } else if (id == cmd::ID_EDIT_MARK) {
    OnMark();
  } else if (id == cmd::ID_EDIT_DEMARK) {
    OnUnmark();
  } else if (id == cmd::ID_EDIT_MARK_FINDDOWN) {
    marks_->NextMark();
  } else if (id == cmd::ID_EDIT_MARK_FINDUP) {
    marks_->PreviousMark();
  } else if (id == cmd::ID_EDIT_DEMARK_ALL) {
    marks_->RemoveAllMarks();
  } else {
    return false;
  }
  return true;
}

bool CMyGridView::OnUpdateCommand(int id, app::CommandState& state) {
  // Row 0 is the header, so a count of 1 is an empty table and 2 is the first count with a
  // segment.
  const bool hasRows = grid_->Model().GetRowCount() > 1;
  if (editor::IsFormatToggle(id)) {
    editor::UpdateFormatToggle(editor::SharedFormatToggles(), id, state);
  } else if (id == cmd::ID_EDIT_COPY || id == cmd::ID_EDIT_CUT) {
    const editor::ui::InPlaceRichEditWindow* shown = VisibleEditor();
    // Copy and Cut need a visible editor with selected text; chosen cells alone do not enable
    // them.
    state.enabled = shown && !shown->Editor().GetSelText().empty();
  } else if (id == cmd::ID_EDIT_PASTE || id == cmd::ID_EDIT_FIND || id == cmd::ID_EDIT_MARK) {
    state.enabled = hasRows;
  } else if (id == cmd::ID_EDIT_PASTE_SPECIAL) {
    state.enabled = VisibleEditor() != nullptr;
  } else if (id == cmd::ID_EDIT_REPEAT) {
    // RepeatFind searches for the newest entry of the find history, so an empty history leaves it
    // nothing to look for.
    state.enabled = hasRows && !editor::FindHistory().empty();
  } else if (id != cmd::ID_COMBO_FONTNAME_CLASSIC && id != cmd::ID_COMBO_FONTSIZE_CLASSIC &&
             id != cmd::ID_COMBO_FONTNAME && id != cmd::ID_COMBO_FONTSIZE &&
             id != cmd::ID_EDIT_REPLACE && id != cmd::ID_EDIT_DEMARK &&
             id != cmd::ID_EDIT_DEMARK_ALL && id != cmd::ID_EDIT_MARK_FINDDOWN &&
             id != cmd::ID_EDIT_MARK_FINDUP) {
    // Only ids that the chain does not name get here. Those listed in the condition above count as
    // handled, with state left as the caller passed it.
    return false;
  }
  return true;
}

// Goes through both editors, so selections in source and target can be marked by one command,
// whereas OnUnmark stops at the first visible editor.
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
    // For the header or a row past the end the selection is coloured, but no cell is written and
    // no unsaved flag is set.
    if (row < 1 || row >= model.GetRowCount()) continue;
    std::wstring rtf;
    // Read after the colouring and as RTF, because the cell has to carry the mark along with the
    // text.
    ed.GetRtf(rtf, true);
    model.SetItemText(row, column, rtf);
    model.RedrawCell(row, column);
    // The flag of the column written, so the save writes the marked text.
    model.changedText |= column == 1 ? kSourceUnsaved : kTargetUnsaved;
  }
}

// A visible editor takes the command for itself; the found marks in the cells are reached only
// when neither editor is shown.
void CMyGridView::OnUnmark() {
  for (editor::ui::InPlaceRichEditWindow* shown : {grid_->TargetEditor(), grid_->SourceEditor()}) {
    if (!Visible(shown)) continue;
    rt::COleRichEditCtrl& ed = shown->Editor();
    // Only a selection in the mark's format is reset, so another highlight keeps its colour.
    if (!ed.GetSelText().empty() && IsMarked(ed.GetCharFormat())) {
      ed.SetBackColor(0, true);
      shown->Refresh();
    }
    // Leaves even when nothing was unmarked, so that an unsuitable selection does not change cells
    // behind the open editor.
    return;
  }
  marks_->UnmarkFound();
}

}  // namespace table::ui
