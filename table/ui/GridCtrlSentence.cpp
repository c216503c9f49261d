// The grid's sentence commands: joining, inserting and splitting rows, putting the editors on a
// cell, committing and confirming the current row, writing a column back, the next sentence,
// the cloud commands and the translations that arrive for a row. The grid never writes the
// bilingual document itself: every change goes through the table view, and a row the document
// did not take stays marked as changed and is reported.
#include <algorithm>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/ObjectsQuestion.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "editor/ui/OriginalRichEditWindow.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Protection.h"
#include "richtext/RtfTextFunctions.h"
#include "services/ICloudServices.h"
#include "services/document/IDocServices.h"
#include "services/document/MatchFieldCode.h"
#include "services/terms/IQualityControl.h"
#include "table/DocumentLink.h"
#include "table/GridCellRich.h"
#include "table/GridCommands.h"
#include "table/ui/GridCtrl.h"

namespace table::ui {
namespace {

constexpr int kRowsTimerMs = 100;
// Joining, inserting and splitting change both text columns, so these commands raise both bits
// together.
constexpr int kBothUnsaved = kSourceUnsaved | kTargetUnsaved;

using editor::ui::InPlaceRichEditWindow;

// The two texts one after the other, as RTF; the first one's final paragraph mark stays the
// content's last.
std::wstring JoinRtf(const std::wstring& first, const std::wstring& second) {
  rt::COleRichEditCtrl join;
  join.SetRtf(first);
  join.AppendRtf(editor::CellRtfForCommit(second));
  std::wstring out;
  join.GetRtf(out, true);
  return out;
}

// Strips every trailing CR and LF, so "abc\r\n\r" becomes "abc", and a text of line ends alone
// becomes empty. The confirm uses it to keep a difference in closing line ends from counting as an
// edit.
void TrimLineEnds(std::wstring& text) {
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
}

std::wstring Cell(GridModel& model, int row, int column) { return model.GetItemText(row, column); }

// The cell in the same commit form that EditorRtf gives an editor's content. Only texts in that
// form can be compared with each other, as the confirm does; Cell returns the text just as stored.
std::wstring CellForCommit(GridModel& model, int row, int column) {
  return editor::CellRtfForCommit(model.GetItemText(row, column));
}

// Header rows and out-of-range indexes, -1 included, both fail. With 1 fixed row and 10 rows in
// all, 1 to 9 pass. Current, clicked and focused rows go through this test before a command uses
// them.
bool IsDataRow(GridModel& model, int row) {
  return row >= model.GetFixedRowCount() && row < model.GetRowCount();
}

// Puts the text into an editor that shows the row, as its unedited content.
void LoadEditor(InPlaceRichEditWindow* editor, int row, const std::wstring& text) {
  // An editor standing on another row is left alone, so a caller can pass the row it changed
  // without first asking where the editor is.
  if (!editor || editor->Row() != row) return;
  rt::ProtectMarkupOff off;
  editor->Editor().SetRtf(text);
}

// The 1400 group repeats the 1300 group with 100 added: 1300 to 1308, 1330, 1334 and 1361 become
// 1400 to 1408, 1430, 1434 and 1461. A new id has to be added here, or OnCloudCommand drops it;
// 1309, for instance, is ignored.
bool IsCloudCommand(int id) {
  return id == 9 || id == 11 || (id >= 1300 && id <= 1308) || id == 1330 || id == 1334 ||
         id == 1361 || (id >= 1400 && id <= 1408) || id == 1430 || id == 1434 || id == 1461;
}

}  // namespace

// ---------------------------------------------------------------- the table view

IMyGridView* CGridCtrl::TableView() const { return dynamic_cast<IMyGridView*>(view_); }

// Single-row writes outside the structural commands come through here. The digits in fields name
// the columns to write, "23" being value and target, and on failure the same string decides which
// unsaved bits go up. Without a view nothing is written and the answer is Unchanged, which callers
// do not treat as a failure.
SegmentUpdate CGridCtrl::WriteRow(const std::wstring& source, const std::wstring& value,
                                  const std::wstring& target, int row, std::wstring_view fields,
                                  int save) {
  if (!view_) return SegmentUpdate::Unchanged;
  const SegmentUpdate result = view_->UpdateSegment(source, value, target, row, fields, save);
  if (result == SegmentUpdate::Failed) {
    // The grid shows texts the file does not have: they stay to be written.
    model_.changedText |= static_cast<unsigned>(UnsavedBitsOf(fields));
    platform::ShowMessage(RowNotWrittenMessage(row), {}, platform::Buttons::Ok,
                          platform::Icon::Warning);
  }
  return result;
}

// Counterpart of WriteRow's failure path for joins, inserts and splits. There is no field list to
// derive bits from, so both go up. The grid keeps its new row layout; nothing is rolled back here.
void CGridCtrl::ReportStructuralEdit(SegmentUpdate result, int row) {
  if (result != SegmentUpdate::Failed) return;
  model_.changedText |= kBothUnsaved;
  platform::ShowMessage(RowNotWrittenMessage(row), {}, platform::Buttons::Ok,
                        platform::Icon::Warning);
}

// ---------------------------------------------------------------- editors over a row

std::wstring CGridCtrl::EditorRtf(InPlaceRichEditWindow* editor, int row) const {
  // An empty result means that the editor is absent or on another row. Callers pass it on as "no
  // text given", and the cell's own text is then used.
  if (!editor || editor->Row() != row) return {};
  std::wstring rtf;
  editor->Editor().GetRtf(rtf, true);
  return editor::CellRtfForCommit(rtf);
}

// An edit not yet in its cell goes there before rows move under the editors, and before a
// save or a close looks for what is unsaved: the cell now differs from the file.
void CGridCtrl::TakeEditorEdits() {
  // Only modified editors are read, so merely showing a row does not rewrite its cell. Clearing
  // the modified flag keeps a second call from taking the same edit again. Column 1 raises the
  // source bit, any other column the target bit.
  for (InPlaceRichEditWindow* editor : {sourceEditor_, targetEditor_}) {
    if (!editor || !IsDataRow(model_, editor->Row()) || !editor->Editor().IsModified()) continue;
    model_.SetItemText(editor->Row(), editor->Column(), EditorRtf(editor, editor->Row()));
    editor->Editor().SetModified(false);
    model_.changedText |= editor->Column() == 1 ? kSourceUnsaved : kTargetUnsaved;
  }
}

// Used after rows have moved, when an editor's old row number may mean another sentence. Each
// editor is passed its own Row() so that LoadEditor accepts it, and it holds the new text before
// PutEditor moves it.
void CGridCtrl::ShowEditorsOn(int row, const std::wstring& source, const std::wstring& target) {
  // An editable source editor that is open follows its row; the target editor shows the row.
  const bool editingSource = sourceEditor_ && sourceEditor_->IsShown();
  if (editingSource) {
    LoadEditor(sourceEditor_, sourceEditor_->Row(), source);
    PutEditor(sourceEditor_, row, 1, source, true);
  }
  // The viewer shows the row's new source, not what stood there before.
  if (sourceViewer_) {
    CellRect cell;
    if (!model_.GetTextRect(row, 1, cell)) model_.GetCellRect(row, 1, cell);
    sourceViewer_->ShowInCell(row, 1, source,
                              editor::CellRect{cell.left, cell.top, cell.Width() + 1,
                                               cell.Height() + 1},
                              !editingSource);
  }
  if (targetEditor_) {
    LoadEditor(targetEditor_, targetEditor_->Row(), target);
    PutEditor(targetEditor_, row, 3, target, true);
  }
}

// The editor must not be null; callers check that. Showing it makes its row the current one, so
// commit, confirm and cloud commands then act there; a row outside the data leaves the current row
// as it was. The text rectangle is preferred and the whole cell is the fallback. One pixel is
// added to each dimension, so a width of 100 gives an editor 101 wide.
void CGridCtrl::PutEditor(InPlaceRichEditWindow* editor, int row, int column,
                          const std::wstring& text, bool show) {
  // The sentence commands act on the current row: it is the row whose editor holds the text.
  if (show && IsDataRow(model_, row)) model_.currentRow = row;
  CellRect cell;
  if (!model_.GetTextRect(row, column, cell)) model_.GetCellRect(row, column, cell);
  const editor::CellRect at{cell.left, cell.top, cell.Width() + 1, cell.Height() + 1};
  editor->SaveEdit(row, column, text, at, show);
}

// The focused cell's row wins if it is a data row; otherwise the current row is used. Viewer and
// editor both lie over column 1, so the viewer is sent to row -1 before the editor is placed.
void CGridCtrl::OnEditSourceCell() {
  const int row = IsDataRow(model_, model_.GetFocusCell().row) ? model_.GetFocusCell().row
                                                              : model_.currentRow;
  if (!sourceEditor_ || !IsDataRow(model_, row)) return;
  if (sourceViewer_) sourceViewer_->ShowInCell(-1, 1, {}, {}, false);
  PutEditor(sourceEditor_, row, 1, Cell(model_, row, 1), true);
  sourceEditor_->SetFocus();
}

void CGridCtrl::OnEditTargetCell() {
  const int row = IsDataRow(model_, model_.GetFocusCell().row) ? model_.GetFocusCell().row
                                                              : model_.currentRow;
  if (!targetEditor_ || !IsDataRow(model_, row)) return;
  targetEditor_->Hide();
  PutEditor(targetEditor_, row, 3, Cell(model_, row, 3), true);
  targetEditor_->SetFocus();
}

// ---------------------------------------------------------------- row structure

void CGridCtrl::RenumberRows(int from) {
  // Column 0 shows each row's own index, so it must be rewritten from the first row that moved.
  // After rows 4 and 5 are joined, the former row 6 sits at 5 and gets "5" here. The start is
  // clamped to keep header cells from being numbered.
  for (int row = std::max(from, model_.GetFixedRowCount()); row < model_.GetRowCount(); ++row) {
    model_.SetItemText(row, 0, std::to_wstring(row));
  }
}

// Expects the row to exist already. Source and target are left to the caller; only their cell
// class is set, so that they can hold RTF. The other three columns are read-only. Callers pass the
// paragraph colour of the row they started from, which keeps the new row visibly in the same
// paragraph.
void CGridCtrl::SetUpNewRow(int row, Colour background) {
  model_.SetCellType(row, 1, CellClass<CGridCellRich>());
  model_.SetCellType(row, 3, CellClass<CGridCellRich>());
  for (int column : {0, 2, 4}) model_.SetItemState(row, column, GCS_READONLY);
  for (int column = 0; column < std::min(5, model_.GetColumnCount()); ++column) {
    model_.SetItemBkColour(row, column, background);
  }
  model_.SetItemText(row, 2, std::wstring(kNewRowValue));
  model_.SetItemImage(row, 2, kValueImage);
  model_.SetItemText(row, 4, L"");
  model_.SetItemImage(row, 4, kAuxImage);
}

void CGridCtrl::AfterStructuralEdit(int first, int last) {
  // The range includes last. The bits go up before the view is asked to change the document, so
  // the edit counts as unsaved even when there is no table view to take it.
  for (int row = first; row <= last && row < model_.GetRowCount(); ++row) model_.AutoSizeRow(row);
  model_.Refresh();
  model_.changedText |= kBothUnsaved;
  SetTimer(kRowsTimer, kRowsTimerMs);
}

void CGridCtrl::MergeWithNextRow() {
  int row = model_.GetClickDownCell().row;
  if (!IsDataRow(model_, row)) row = model_.currentRow;
  // The last row has nothing to join.
  if (!IsDataRow(model_, row) || row + 1 >= model_.GetRowCount()) return;
  // Differing paragraph colours are how a paragraph boundary is recognised. The test comes before
  // the editors are read, so a refused join changes nothing.
  if (ParagraphColour(model_, row) != ParagraphColour(model_, row + 1)) {
    platform::ShowMessage(kMergeAcrossParagraphs);
    return;
  }
  // Must come before the cells are read, or typing still held in an editor would be missing from
  // the joined texts.
  TakeEditorEdits();
  const std::wstring source = JoinRtf(Cell(model_, row, 1), Cell(model_, row + 1, 1));
  const std::wstring target = JoinRtf(Cell(model_, row, 3), Cell(model_, row + 1, 3));
  model_.SetItemText(row, 1, source);
  model_.SetItemText(row, 3, target);
  model_.DeleteRow(row + 1);
  // Rows below the joined one have moved up by one. After joining 4 and 5, a current row of 7
  // becomes 6 and 5 becomes 4, while 4 or less stays.
  if (model_.currentRow > row) --model_.currentRow;
  RenumberRows(row + 1);
  ShowEditorsOn(row, source, target);
  AfterStructuralEdit(row, row);
  if (IMyGridView* view = TableView()) {
    ReportStructuralEdit(view->MergeWithNextSegment(source, std::wstring(kNewRowValue), target, row),
                         row);
  }
}

void CGridCtrl::InsertBlankRow() {
  // Only the clicked row counts here; unlike the join, there is no fallback to the current row.
  // The blank row takes the clicked index and the clicked row moves down: a click on 4 leaves the
  // blank at 4 and the old sentence at 5.
  const int row = model_.GetClickDownCell().row;
  if (!IsDataRow(model_, row)) return;
  TakeEditorEdits();
  // Read before the insert, because afterwards this index belongs to the new row.
  const Colour background = ParagraphColour(model_, row);
  if (model_.InsertRow(std::to_wstring(row), row) < 0) return;
  SetUpNewRow(row, background);
  RenumberRows(row + 1);
  ShowEditorsOn(row, L"", L"");
  AfterStructuralEdit(row, row);
  if (IMyGridView* view = TableView()) {
    ReportStructuralEdit(
        view->InsertBlankSegment(L"", std::wstring(kNewRowValue), L"", row, L"Above"), row);
  }
}

void CGridCtrl::SplitSentenceAtCaret(const std::wstring& before, const std::wstring& after) {
  // The row split is the one whose source the editor holds, else the clicked row.
  const int split = sourceEditor_ && IsDataRow(model_, sourceEditor_->Row())
                        ? sourceEditor_->Row()
                        : model_.GetClickDownCell().row;
  if (!IsDataRow(model_, split)) return;
  const int row = split + 1;
  const Colour background = ParagraphColour(model_, split);
  // Splitting the last row has no following row to insert before, so -1 asks for an append. With
  // 10 rows and a split at 9, the new row becomes 10, the index the steps below rely on.
  const int at = row < model_.GetRowCount() ? row : -1;
  if (model_.InsertRow(std::to_wstring(row), at) < 0) return;
  SetUpNewRow(row, background);
  RenumberRows(row + 1);
  model_.SetItemText(split, 1, before);
  model_.SetItemText(row, 1, after);
  // The editor's text has just been divided between two cells. If it still counted as modified,
  // TakeEditorEdits would later put the editor's content over the first half.
  if (sourceEditor_ && sourceEditor_->Row() == split) sourceEditor_->Editor().SetModified(false);
  AfterStructuralEdit(split, row);
  if (IMyGridView* view = TableView()) {
    ReportStructuralEdit(view->SplitSegment(after, std::wstring(kNewRowValue), L"", row), row);
  }
}

// ---------------------------------------------------------------- committing the row

SegmentTexts CGridCtrl::SetCurrentRowTexts(SegmentTexts given) {
  // The names refer to the members of given, so filling them fills the returned value. An empty
  // text means "keep": it is read from the cell. A text that is given goes into the cell and, for
  // source and target, into an editor on that row. The result therefore holds what the grid shows.
  auto& [source, value, target] = given;
  const int row = model_.currentRow;
  if (!IsDataRow(model_, row)) return given;
  if (source.empty()) {
    source = CellForCommit(model_, row, 1);
  } else {
    model_.SetItemText(row, 1, source);
    LoadEditor(sourceEditor_, row, source);
  }
  if (value.empty()) {
    value = Cell(model_, row, 2);
  } else {
    model_.SetItemText(row, 2, value);
  }
  if (target.empty()) {
    target = CellForCommit(model_, row, 3);
  } else {
    model_.SetItemText(row, 3, target);
    LoadEditor(targetEditor_, row, target);
  }
  model_.RedrawRow(row);
  model_.changedText |= kTargetUnsaved;
  return given;
}

void CGridCtrl::CommitRowToDocument(const std::wstring& source, const std::wstring& matchValue,
                                    const std::wstring& target) {
  if (!IsDataRow(model_, model_.currentRow)) return;
  // The completed texts are written rather than the arguments, since those may be empty to mean
  // the cell's content.
  const SegmentTexts row = SetCurrentRowTexts({source, matchValue, target});
  WriteRow(row.source, row.matchField, row.target, model_.currentRow, L"123", 1);
}

void CGridCtrl::CommitRowAndTranslate(const std::wstring& source, const std::wstring& matchValue,
                                      const std::wstring& target) {
  CommitRowToDocument(source, matchValue, target);
  doc::IDocServices* document = table::Document();
  if (!document) return;
  // With the flag up, the translate command only shows the row's target in the sentence editor.
  doc::SetGridCommandRunning(true);
  document->OnTranslateCurrentSentence();
  doc::SetGridCommandRunning(false);
}

void CGridCtrl::OnCommitRow() {
  const int row = model_.currentRow;
  // The empty match value keeps the one in column 2.
  CommitRowToDocument(EditorRtf(sourceEditor_, row), L"", EditorRtf(targetEditor_, row));
}

void CGridCtrl::OnCommitRowAndTranslate() {
  const int row = model_.currentRow;
  CommitRowAndTranslate(EditorRtf(sourceEditor_, row), L"", EditorRtf(targetEditor_, row));
}

void CGridCtrl::SaveColumnUpdates() {
  const int column = model_.chosenColumn;
  if ((column != 1 && column != 3) || !view_) return;
  // Takes the place of the two texts that this pass does not write.
  const std::wstring keep(kNoChanging);
  bool changed = false;
  int firstFailed = -1;
  for (int row = model_.GetFixedRowCount(); row < model_.GetRowCount(); ++row) {
    const std::wstring text = CellForCommit(model_, row, column);
    // The save argument is 0 for each row, and the table is asked to save once after the loop if
    // at least one row was written. A failed row does not stop the loop: if rows 2 and 5 fail, the
    // rest are still offered to the document and the message names row 2.
    const SegmentUpdate result =
        column == 1 ? view_->UpdateSegment(text, keep, keep, row, L"1", 0)
                    : view_->UpdateSegment(keep, keep, text, row, L"3", 0);
    changed = changed || result == SegmentUpdate::Written;
    if (result == SegmentUpdate::Failed && firstFailed < 0) firstFailed = row;
  }
  if (changed) {
    if (IMyGridView* view = TableView()) view->QuerySaveTable();
  }
  if (firstFailed < 0) {
    model_.changedText = 0;
    return;
  }
  model_.changedText |= column == 1 ? kSourceUnsaved : kTargetUnsaved;
  platform::ShowMessage(RowNotWrittenMessage(firstFailed), {}, platform::Buttons::Ok,
                        platform::Icon::Warning);
}

// ---------------------------------------------------------------- confirm

std::optional<SegmentTexts> CGridCtrl::ConfirmCurrentSentence(SegmentTexts given) {
  // No value is returned if there is no data row, the objects question is declined or the quality
  // check stops the confirm. A value means that the write was attempted, not that it succeeded; a
  // failed write shows in the unsaved bits.
  auto& [source, middle, target] = given;
  SetQcStopFlag(0);
  const int row = model_.currentRow;
  if (!IsDataRow(model_, row)) return std::nullopt;
  // Both editors are read before the target editor is hidden, and the rest of the method works
  // from these copies.
  const std::wstring editorSource = EditorRtf(sourceEditor_, row);
  std::wstring editorTarget = EditorRtf(targetEditor_, row);
  // Each confirm of the table asks here, over the texts it writes (the given one, else the
  // row's editor's, else the cell's), before anything of the row changes.
  const auto written = [&](const std::wstring& text, const std::wstring& edited, int column) {
    return rt::RtfToPlainText(!text.empty()     ? text
                              : !edited.empty() ? edited
                                                : CellForCommit(model_, row, column));
  };
  if (!doc::ConfirmWithoutObjects(written(source, editorSource, 1), written(target, editorTarget, 3)))
    return std::nullopt;
  if (targetEditor_) targetEditor_->Hide();

  if (source.empty()) {
    source = CellForCommit(model_, row, 1);
    // Both sides are in commit form, so a difference means the editor holds something the cell
    // does not yet have.
    if (!editorSource.empty() && editorSource != source) {
      model_.SetItemText(row, 1, editorSource);
      source = editorSource;
    }
  }
  // Empty and "OK" both stand for the value already in column 2.
  if (middle.empty() || middle == L"OK") middle = Cell(model_, row, 2);
  if (middle != Cell(model_, row, 2)) model_.SetItemText(row, 2, middle);

  // Runs before the target cell or the file is touched. The raised flag tells OnConfirmSentence to
  // keep the pair out of the translation memory.
  if (!PassesQc(target.empty() ? editorTarget : target)) {
    SetQcStopFlag(1);
    return std::nullopt;
  }
  SetQcStopFlag(0);
  middle = doc::MatchFieldCode(middle, 10);
  model_.SetItemText(row, 2, middle);

  if (target.empty()) {
    target = CellForCommit(model_, row, 3);
    // Both texts are trimmed before comparing, so a cell ending in CR LF and an editor text
    // without it count as equal, and neither cell nor editor is reloaded.
    TrimLineEnds(target);
    TrimLineEnds(editorTarget);
    if (!editorTarget.empty() && editorTarget != target) {
      model_.SetItemText(row, 3, editorTarget);
      LoadEditor(targetEditor_, row, editorTarget);
      target = editorTarget;
    }
  } else if (target != Cell(model_, row, 3)) {
    model_.SetItemText(row, 3, target);
    LoadEditor(targetEditor_, row, target);
  }
  model_.RedrawRow(row);
  model_.changedText |= kTargetUnsaved;
  // Unchanged clears the bits as Written does, because the file then already has these texts. Only
  // Failed leaves them up.
  if (WriteRow(source, middle, target, row, L"123", 1) != SegmentUpdate::Failed) {
    model_.changedText = 0;
  }
  return given;
}

bool CGridCtrl::PassesQc(const std::wstring& target) {
  doc::IDocServices* document = table::Document();
  terms::IQualityControl* qc = document ? document->Links().qc : nullptr;
  // Without a document or a quality control service there is nothing to ask, and the confirm goes
  // ahead.
  if (!qc) return true;
  return qc->ConfirmWithQc(document->Knowledge().Entries, rt::RtfToPlainText(target));
}

void CGridCtrl::OnConfirmSentence() {
  const int row = model_.currentRow;
  if (!IsDataRow(model_, row)) return;
  const std::wstring value = Cell(model_, row, 2);
  // The table view runs the confirm and writes the row; without one the grid confirms itself.
  const std::optional<SegmentTexts> confirmed =
      view_ ? view_->ConfirmCurrentSentence(value, row)
            : ConfirmCurrentSentence({std::wstring(), value, std::wstring()});
  // Both outcomes must be checked: an empty result means the confirm ended early, and the flag
  // reports a quality stop. Only a pair that clears both goes to the memory, as plain text without
  // RTF.
  if (!confirmed || QcStopFlag()) return;
  if (doc::IDocServices* document = table::Document()) {
    document->SavePairToTM(rt::RtfToPlainText(confirmed->source),
                           rt::RtfToPlainText(confirmed->target));
  }
}

// ---------------------------------------------------------------- next sentence

void CGridCtrl::GoToNextSentence() {
  if (targetEditor_) targetEditor_->Hide();
  if (model_.AdvanceCurrentRow()) model_.Refresh();
}

void CGridCtrl::OnConfirmAndNext() {
  OnConfirmSentence();
  // A confirm the QC prompt stopped still moves on.
  GoToNextSentence();
}

void CGridCtrl::OnMergeNextSentence() { MergeWithNextRow(); }

// ---------------------------------------------------------------- cloud translations

void CGridCtrl::OnCloudCommand(int id) {
  // Filtering first also means that the cast to unsigned below only sees positive ids.
  if (!IsCloudCommand(id)) return;
  doc::IDocServices* document = table::Document();
  cloud::ICloudServices* cloud = document ? document->Links().cloud : nullptr;
  if (cloud) cloud->CloudTranslateCurrent(static_cast<unsigned>(id), model_.currentRow);
}

void CGridCtrl::PostCloudResult(const std::wstring& result) {
  // CallAfter runs the handler later from the event loop, so the text is kept in a member until
  // then. The -1 is resolved when the handler runs, which makes the target the row current at that
  // moment.
  cloudResult_ = result;
  CallAfter([this] { OnCloudResult(-1, 3); });
}

int CGridCtrl::OnCloudResult(int row, int column) {
  // Returns 1 for a column it does not handle and 0 otherwise, even when the row turns out not to
  // be a data row.
  if (column != 3) return 1;
  if (row == -1) row = model_.currentRow;
  if (IsDataRow(model_, row)) WriteResult(row, doc::MatchFieldCode(L"", 4), cloudResult_);
  return 0;
}

void CGridCtrl::WriteResultToCurrentRow(const std::wstring& value, const std::wstring& target) {
  if (IsDataRow(model_, model_.currentRow)) WriteResult(model_.currentRow, value, target);
}

void CGridCtrl::WriteStoredResult() {
  doc::IDocServices* document = table::Document();
  if (!document) return;
  if (const std::optional<doc::StoredMatch> stored = document->StoredResult())
    WriteResultToCurrentRow(stored->matchField, stored->target);
}

std::wstring CGridCtrl::PresentTarget(int row) {
  // A shown editor is asked first, because its typing may not have reached the cell and the
  // replace rule must judge what the translator sees.
  if (targetEditor_ && targetEditor_->IsShown() && targetEditor_->Row() == row) {
    return targetEditor_->Editor().TextRange(0, targetEditor_->Editor().TextLength());
  }
  return rt::RtfToPlainText(Cell(model_, row, 3));
}

// The whole content of the editor replaced by the text as one step the translator can undo.
void CGridCtrl::ReplaceEditorText(const std::wstring& text) {
  // The target editor must exist; WriteResult checks that it is shown on the row before calling.
  rt::COleRichEditCtrl& edit = targetEditor_->Editor();
  rt::ProtectMarkupOff off;
  edit.SetSel(0, -1);
  targetEditor_->SetFocus();
  // A search limited to position 0 is a prefix test. RTF is loaded into a scratch control and
  // inserted as a fragment, which keeps its formatting; plain text replaces the selection
  // directly.
  if (text.rfind(L"{\\rtf", 0) == 0) {
    rt::COleRichEditCtrl scratch;
    scratch.SetRtf(text);
    edit.InsertFragment(scratch.CopyFragment(0, scratch.TextLength()), true);
  } else {
    edit.ReplaceSel(text, true);
  }
  // Collapses the selection to its end, so the next keystroke does not overwrite the inserted
  // text.
  const rt::Pos end = edit.GetSel().end;
  edit.SetSel(end, end);
}

bool CGridCtrl::WriteResult(int row, const std::wstring& value, const std::wstring& text) {
  // The question appears only when the rule is Ask. Refusing it leaves value, target and file
  // untouched, and the method returns false.
  const ResultReplace rule = ReplaceRuleFor(PresentTarget(row), common::TheSettings().cloudReplace);
  const bool replace =
      rule == ResultReplace::Replace ||
      (rule == ResultReplace::Ask &&
       platform::ShowMessage(kReplaceTargetQuestion, {}, platform::Buttons::YesNo,
                             platform::Icon::Question) == platform::Answer::Yes);
  if (replace) {
    model_.SetItemText(row, 2, value);
    if (targetEditor_ && targetEditor_->IsShown() && targetEditor_->Row() == row) {
      ReplaceEditorText(text);
      // The cell and the file get what the editor now holds.
      model_.SetItemText(row, 3, EditorRtf(targetEditor_, row));
    } else {
      model_.SetItemText(row, 3, text);
      model_.RedrawRow(row);
      model_.changedText |= kTargetUnsaved;
    }
  }
  if (targetEditor_ && targetEditor_->IsShown()) targetEditor_->SetFocus();
  // A kept target leaves the row as the file has it.
  if (replace && common::TheSettings().tableToBilFile.On()) {
    // The texts are read back from the cells, so the file gets what the grid holds. Only value and
    // target are named for writing.
    WriteRow(Cell(model_, row, 1), Cell(model_, row, 2), Cell(model_, row, 3), row, L"23", 1);
  }
  return replace;
}

// ---------------------------------------------------------------- marks

int CGridCtrl::CountMarkMatches() {
  const GridMarkSettings& marks = model_.MarkSettings();
  const int column = marks.column;
  // Column 0 holds row numbers and is not searched. The empty text must be refused too: its length
  // of 0 would never move the search forward.
  if (column < 1 || column > model_.GetColumnCount() - 1 || marks.text.empty()) return 0;
  std::uint32_t flags = rt::find::Down;
  if (marks.wholeWord) flags |= rt::find::WholeWord;
  if (marks.matchCase) flags |= rt::find::MatchCase;
  const rt::Pos length = static_cast<rt::Pos>(marks.text.size());
  rt::COleRichEditCtrl text;
  int hits = 0;
  for (int row = model_.GetFixedRowCount(); row < model_.GetRowCount(); ++row) {
    text.SetRtf(Cell(model_, row, column));
    // Each search resumes after the previous hit, so matches do not overlap: "aa" in "aaaa" is
    // found at 0 and 2 and counts as two. A negative position ends the row.
    for (rt::Pos at = text.FindText(0, -1, marks.text, flags); at >= 0;
         at = text.FindText(at + length, -1, marks.text, flags)) {
      ++hits;
    }
  }
  return hits;
}

}  // namespace table::ui
