/*
 * Walks one table column cell by cell for runs with the mark background and gives them the
 * automatic background again. NextMark and PreviousMark load a cell's text into one hidden editor,
 * search its document with FindMarkForward or FindMarkBackward, and store the hit in the model's
 * mark-search state. UnmarkFound works on that stored row, column and range, then collapses the
 * range so that the next search goes on behind it. RemoveAllMarks alternates NextMark and
 * UnmarkFound from the top until nothing more is found.
 */
#include "table/GridMarks.h"

#include <algorithm>

#include "platform/ui.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/table/IEditGrid.h"
#include "services/table/GridMarkSettings.h"
#include "table/GridModel.h"

namespace table {

// With the automatic background set, backColor is not looked at, even if it still holds the mark
// colour.
bool IsMarked(const rt::CharFormat& f) {
  return !f.Is(rt::cf::AutoBackColor) && f.backColor == kMarkColour;
}

std::optional<MarkSpan> FindMarkForward(const rt::Document& doc, rt::Pos from) {
  const rt::Pos length = doc.Length();
  from = std::clamp<rt::Pos>(from, 0, length);
  for (rt::Pos p = from; p < length;) {
    const rt::RunInfo run = doc.Run(doc.RunIndexAt(p));
    const rt::Pos runEnd = std::min(run.end, length);
    if (!IsMarked(*run.format)) {
      // Moves on by at least one position, so an empty run cannot stall the loop.
      p = std::max(runEnd, p + 1);
      continue;
    }
    MarkSpan span{p, runEnd};
    // Neighbouring marked runs that differ in other formatting count as one mark: with marked runs
    // 5 to 8 and 8 to 12, a search from 0 returns 5 to 12.
    while (span.end < length && IsMarked(doc.FormatAt(span.end))) {
      span.end = std::min(doc.Run(doc.RunIndexAt(span.end)).end, length);
    }
    return span;
  }
  return std::nullopt;
}

std::optional<MarkSpan> FindMarkBackward(const rt::Document& doc, rt::Pos from) {
  from = std::clamp<rt::Pos>(from, 0, doc.Length());
  for (rt::Pos p = from; p > 0;) {
    const rt::RunInfo run = doc.Run(doc.RunIndexAt(p - 1));
    if (!IsMarked(*run.format)) {
      p = std::min(run.start, p - 1);
      continue;
    }
    // Ends at p, not at the run's end: a search from 10 inside a marked run 8 to 12 returns 8 to
    // 10.
    MarkSpan span{run.start, p};
    while (span.start > 0 && IsMarked(doc.FormatAt(span.start - 1))) {
      span.start = doc.Run(doc.RunIndexAt(span.start - 1)).start;
    }
    return span;
  }
  return std::nullopt;
}

std::optional<std::wstring> RemoveMark(std::wstring_view cellText, rt::Pos start, rt::Pos end) {
  rt::COleRichEditCtrl hidden;
  hidden.SetRtf(cellText);
  // A range wholly behind the end of the text collapses here and is turned down by the next test.
  start = std::clamp<rt::Pos>(start, 0, hidden.TextLength());
  end = std::clamp<rt::Pos>(end, 0, hidden.TextLength());
  if (start >= end) return std::nullopt;
  hidden.SetSel(start, end);
  if (!IsMarked(hidden.GetCharFormat())) return std::nullopt;
  hidden.SetBackColor(0, true);
  std::wstring rtf;
  hidden.GetRtf(rtf, true);
  return rtf;
}

namespace {

void Inform(std::wstring_view text) {
  platform::ShowMessage(text, kMarkCaption, platform::Buttons::Ok, platform::Icon::Information);
}

}  // namespace

const rt::Document& GridMarks::CellDocument(int row, int column) {
  // The returned reference shows hidden_'s document, so the next call replaces the cell it was
  // read from.
  hidden_.SetRtf(model_.GetItemText(row, column));
  return hidden_.Doc();
}

bool GridMarks::Found(int row, MarkSpan span) {
  GridMarkSearch& search = model_.MarkSearch();
  search.row = row;
  search.start = span.start;
  search.end = span.end;
  search.found = 1;
  search.running = 0;
  model_.EnsureVisible(row, search.column);
  model_.RedrawCell(row, search.column);
  lastMarkRow_ = row;
  markFound_ = true;
  return true;
}

bool GridMarks::BeginSearch() {
  if (model_.chosenColumn != 1 && model_.chosenColumn != 3) {
    platform::ShowMessage(kChooseColumnFirst);
    markFound_ = false;
    return false;
  }
  model_.MarkSearch().column = model_.chosenColumn;
  model_.MarkSearch().running = 1;
  return true;
}

bool GridMarks::NotFound(std::wstring_view message) {
  // Row and range of the last hit stay, so a search the other way can still start from it.
  model_.MarkSearch().running = 0;
  Inform(message);
  markFound_ = false;
  return false;
}

bool GridMarks::NextMark() {
  if (!BeginSearch()) return false;
  GridMarkSearch& search = model_.MarkSearch();
  int row = std::max(search.row, 1);
  // Only the row of the last hit is resumed, behind that hit; the rows after it start at 0. Row 0
  // is not searched.
  rt::Pos from = row == search.row && row == lastMarkRow_ ? search.end : 0;
  for (; row < model_.GetRowCount(); ++row, from = 0) {
    if (const auto span = FindMarkForward(CellDocument(row, search.column), from)) return Found(row, *span);
  }
  return NotFound(kNoMarkBelow);
}

bool GridMarks::PreviousMark() {
  if (!BeginSearch()) return false;
  GridMarkSearch& search = model_.MarkSearch();
  int row = std::min(std::max(search.row, 1), model_.GetRowCount() - 1);
  const bool fromMark = row == search.row && row == lastMarkRow_;
  for (bool first = true; row >= 1; --row, first = false) {
    const rt::Document& doc = CellDocument(row, search.column);
    const rt::Pos from = first && fromMark ? search.start : doc.Length();
    if (const auto span = FindMarkBackward(doc, from)) return Found(row, *span);
  }
  return NotFound(kNoMarkAbove);
}

bool GridMarks::UnmarkFound() {
  GridMarkSearch& search = model_.MarkSearch();
  if (search.row < 1 || search.column < 0 || search.row >= model_.GetRowCount()) return false;
  const auto rtf =
      RemoveMark(model_.GetItemText(search.row, search.column), search.start, search.end);
  if (!rtf) return false;
  model_.SetItemText(search.row, search.column, *rtf);
  model_.RedrawCell(search.row, search.column);
  model_.changedText |= search.column == 1 ? kSourceUnsaved : kTargetUnsaved;
  // The next search goes on after the mark's place.
  search.start = search.end;
  return true;
}

int GridMarks::RemoveAllMarks() {
  GridMarkSearch& search = model_.MarkSearch();
  search.row = 0;
  search.start = search.end = 0;
  lastMarkRow_ = -1;
  int count = 0;
  // A mark that could not be taken off is passed over, since NextMark resumes at search.end either
  // way; this is what ends the loop.
  while (NextMark()) {
    if (UnmarkFound()) ++count;
  }
  return count;
}

}  // namespace table
