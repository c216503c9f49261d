/*
 * Shows a document's segments as a five-column table and writes edits back. OnInitialUpdate
 * prepares the columns, chooses mode_ and path_ and loads the rows: mode 1 works through
 * SegmentWriter, mode 2 through WordTableDocument, and both fill the grid by ShowRows. On the way
 * back, texts from the cells go to the writer of the mode, for one row, a structural change or the
 * whole table. The model's changedText is the shared record of unsaved work: loading and
 * successful writes clear it, and the questions before saving or closing depend on it.
 */
#include "table/ui/MyGridView.h"

#include <cairo.h>

#include <algorithm>

#include <wx/app.h>
#include <wx/settings.h>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "platform/ui.h"
#include "services/IDocumentClient.h"
#include "services/IWorkModes.h"
#include "services/document/IDocServices.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IGridImageList.h"
#include "services/table/GridNotify.h"
#include "services/table/GridTypes.h"
#include "services/table/SegmentUpdate.h"
#include "table/DocumentLink.h"
#include "table/GridCellRich.h"
#include "table/GridCommands.h"
#include "table/ui/GridCtrl.h"

namespace table::ui {

namespace {

constexpr int kImageWidth = 33, kImageHeight = 15;
constexpr int kHeaderHeight = 25;
constexpr int kMinColumnsWidth = 142;
constexpr Colour kCellBackground = RGB(255, 255, 224);
// Shares of the width for columns 0 to 4. They add up to 100, and source and target get the same
// 43.
constexpr int kColumnPercent[5] = {3, 43, 6, 43, 5};

}  // namespace

// The four images of columns 2 and 4: grey arrow, grey "e" with a grey check mark, and the
// blue arrow and the blue "e" with an orange check mark of the row in hand.
class ColumnImages : public IGridImageList {
 public:
  int GetImageCount() const override { return 4; }
  CellSize GetImageSize() const override { return {kImageWidth, kImageHeight}; }
  // Even indexes draw the arrow and odd ones the "e" with its check mark; 2 and 3 are the coloured
  // pair, so 3 is a blue "e" with an orange mark. Coordinates are relative to the image's corner,
  // and the save and restore keep the shift and line width from reaching the caller's drawing.
  void Draw(cairo_t* cr, int index, int x, int y) override {
    if (index < 0 || index > 3) return;
    const bool current = index >= 2;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_set_line_width(cr, 2);
    if (index % 2 == 0) {
      // An arrow pointing right.
      SetColour(cr, current ? 0x1f5fbf : 0x9a9a9a);
      cairo_move_to(cr, 6, 7.5);
      cairo_line_to(cr, 24, 7.5);
      cairo_stroke(cr);
      cairo_move_to(cr, 27, 7.5);
      cairo_line_to(cr, 20, 2.5);
      cairo_line_to(cr, 20, 12.5);
      cairo_close_path(cr);
      cairo_fill(cr);
    } else {
      SetColour(cr, current ? 0x1f5fbf : 0x9a9a9a);
      cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, 13);
      cairo_move_to(cr, 5, 12);
      cairo_show_text(cr, "e");
      SetColour(cr, current ? 0xf08c1e : 0x9a9a9a);
      cairo_move_to(cr, 18, 8);
      cairo_line_to(cr, 21, 12);
      cairo_line_to(cr, 28, 3);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }

 private:
  // Takes red from the high byte: 0x1f5fbf becomes 31, 95 and 191, each divided by 255 because
  // cairo expects fractions.
  static void SetColour(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                         (rgb & 0xff) / 255.0);
  }
};

// The grid is a child window, which wx deletes with its parent, so grid_ is a plain pointer. It
// has to exist before marks_, which works on its model. The editors come later, in SetupColumns.
CMyGridView::CMyGridView(wxWindow* parent)
    : wxPanel(parent, wxID_ANY), images_(std::make_unique<ColumnImages>()) {
  grid_ = new CGridCtrl(this, 1005);
  marks_ = std::make_unique<GridMarks>(grid_->Model());
  CreateButtonBars();
  Bind(wxEVT_SIZE, &CMyGridView::OnSize, this);
}

// Members such as images_ are destroyed before the base class deletes the child windows, so the
// model has to let go of the image list here.
CMyGridView::~CMyGridView() {
  // The grid and its editors go before the image list and the document they point at.
  if (grid_) grid_->Model().SetImageList(nullptr);
}

// Columns come first because loading fills them. If both settings are on, Doc mode wins by being
// tested last; if neither is, mode_ keeps its value.
void CMyGridView::OnInitialUpdate() {
  if (!columnsReady_) SetupColumns();
  if (common::TheSettings().InRtfMode()) mode_ = 1;
  if (common::TheSettings().InDocMode()) mode_ = 2;
  path_ = common::WorkDocumentPath();
  LoadRows(path_);
}

// Does nothing until SetupColumns has had the editors created.
void CMyGridView::ResetInputMethod(common::Direction direction, editor::InputMethodSlot slot) {
  if (grid_ && grid_->TargetEditor())
    grid_->TargetEditor()->InitInputMethod(direction, slot, false);
}

// Does its work once. Until columnsReady_ is set at the end, OnSize leaves the half-built grid
// alone.
void CMyGridView::SetupColumns() {
  if (columnsReady_) return;
  const wxSize client = GetClientSize();
  grid_->SetSize(client);
  GridModel& model = grid_->Model();
  model.SetColumnCount(5);
  // Only the header row exists at first; ShowRows adds the segment rows below it.
  model.SetRowCount(1);
  model.SetFixedRowCount(1);
  model.SetFixedColumnCount(0);
  model.SetEditable(true);
  model.SetListMode(true);
  model.SetSingleRowSelection(true);
  model.SetSingleColSelection(true);
  model.SetGridBkColor(kCellBackground);
  model.SetDoubleBuffering(true);
  model.SetAutoSizeStyle(3);
  model.SetGridLines(3);
  model.SetTrackFocusCell(false);
  model.SetFrameFocusCell(false);
  const std::wstring_view headers[5] = {L"", kSourceHeader, kValueHeader, kTargetHeader,
                                        kAuxHeader};
  for (int column = 0; column < 5; ++column) {
    GridItemFull item;
    item.row = 0;
    item.col = column;
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    item.format = DT_CENTER | DT_WORDBREAK;
    item.text = std::wstring(headers[column]);
    model.SetItem(item);
  }
  const int scroll = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
  // Holds from 430 pixels without the scroll bar: (430 - 144) / 2 = 143, while 429 gives 142. In a
  // narrower window the columns wait for a later OnSize.
  if ((client.GetWidth() - scroll - 144) / 2 > kMinColumnsWidth) {
    FitColumns(client.GetWidth() - scroll - 2);
  }
  model.SetRowHeight(0, kHeaderHeight);
  // The model only borrows the list; images_ keeps ownership.
  model.SetImageList(images_.get());
  grid_->CreateEditors(this);
  columnsReady_ = true;
  grid_->Refresh();
}

// Adding 50 rounds to the nearest pixel: 3 percent of 990 is (2970 + 50) / 100 = 30. FitRowNumbers
// has to follow, because the loop has just reset the width it may have given column 0.
void CMyGridView::FitColumns(int width) {
  for (int column = 0; column < 5; ++column) {
    grid_->Model().SetColumnWidth(column, (width * kColumnPercent[column] + 50) / 100);
  }
  FitRowNumbers();
}

// Widens column 0 until the last row's number, the longest one, fits on a line, and takes the
// space from source and target. If 45 pixels are needed and 30 are there, the missing 15 become
// 16, column 0 gets 46, and columns 1 and 3 lose 8 each.
void CMyGridView::FitRowNumbers() {
  GridModel& model = grid_->Model();
  const int last = model.GetRowCount() - 1;
  // With only the header there is no number to measure.
  CGridCellBase* cell = last > 0 ? model.GetCell(last, 0) : nullptr;
  if (!cell) return;
  int extra = cell->ColumnWidthForOneLine(model.GetItemText(last, 0)) - model.GetColumnWidth(0);
  if (extra <= 0) return;
  extra += extra % 2;  // source and target give the same
  model.SetColumnWidth(0, model.GetColumnWidth(0) + extra);
  for (int column : {1, 3})
    model.SetColumnWidth(column, std::max(1, model.GetColumnWidth(column) - extra / 2));
}

void CMyGridView::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize client = GetClientSize();
  if (client.GetWidth() <= 0 || client.GetHeight() <= 0 || !grid_ || !columnsReady_) return;
  // Leaves room for the scroll bar only while it is shown, whereas SetupColumns reserves it in
  // advance.
  const int scroll = grid_->Model().Bars().vertical
                         ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this)
                         : 0;
  const int width = client.GetWidth() - scroll - 2;
  // At 142 pixels or less the columns keep their widths, but the grid still follows the window.
  if (width > kMinColumnsWidth) FitColumns(width);
  grid_->SetSize(client);
  grid_->Refresh();
}

// The result is 1 only when Word's rows were shown; the RTF route returns 0 even after filling the
// table.
int CMyGridView::LoadRows(const std::wstring& path) {
  if (mode_ == 1) return LoadRtfDocument(path);
  if (mode_ == 2) return FillRowsFromWord(path);
  return 0;
}

int CMyGridView::LoadRtfDocument(const std::wstring& path) {
  document_ = std::make_unique<SegmentWriter>();
  document_->Load(path);
  return FillRowsFromRtf();
}

// Rebuilds the rows from the writer already in memory without reading the file again, so it also
// serves as the refresh after paragraphs are merged.
int CMyGridView::FillRowsFromRtf() {
  if (!document_) return 0;
  const std::vector<SegmentRow> rows = document_->Rows();
  for (int column = 0; column < 5; ++column) {
    grid_->Model().SetItemBkColour(0, column, kParagraphColourA);
  }
  // The header has colour A, so the first paragraph starts with B to stand apart from it.
  ShowRows(rows, kParagraphColourB, kParagraphColourA);
  // Filling the table is not an edit, so the document's modified mark is taken back.
  if (doc::IDocServices* document = table::Document()) document->SetModified(false);
  return 0;
}

// An existing Word link is reused on a refill; one that fails to start is dropped, so the next
// call tries afresh.
int CMyGridView::FillRowsFromWord(const std::wstring& path) {
  if (!word_) word_ = std::make_unique<WordTableDocument>(path);
  if (word_->StartWord() < 0) {
    // Not the program's end: the table goes and the work mode's own view comes back.
    word_.reset();
    // Deferred because leaving table mode may remove this view while it is still loading. The
    // lambda captures nothing of the view and checks again that table mode is on.
    wxTheApp->CallAfter([] {
      app::IWorkModes* modes = doc::Client().WorkModes();
      if (modes && modes->TableModeOn()) modes->ToggleTableMode();
    });
    return 0;
  }
  const std::optional<std::vector<SegmentRow>> rows = word_->FillRowsFromWord();
  // Without rows from Word the grid keeps what it showed.
  if (!rows) return 0;
  ShowRows(*rows, kWordParagraphColourA, kWordParagraphColourB);
  return 1;
}

void CMyGridView::ShowRows(const std::vector<SegmentRow>& rows, Colour first, Colour second) {
  GridModel& model = grid_->Model();
  // The editors are hidden before the rows beneath them are replaced.
  grid_->HideEditors();
  model.SetRowCount(1 + static_cast<int>(rows.size()));
  Colour colour = first;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    // The header occupies row 0, so rows[0] appears in row 1.
    const int row = i + 1;
    model.SetCellType(row, 1, CellClass<CGridCellRich>());
    model.SetCellType(row, 3, CellClass<CGridCellRich>());
    for (int column : {0, 2, 4}) model.SetItemState(row, column, GCS_READONLY);
    // Word's document never takes a source from the table.
    if (mode_ == 2) model.SetItemState(row, 1, GCS_READONLY);
    model.SetItemText(row, 0, std::to_wstring(row));
    model.SetItemText(row, 1, rows[i].source);
    // The row shows the segment's own match value, so a confirm marks that value and never
    // writes another one over it.
    model.SetItemText(row, 2, rows[i].value);
    model.SetItemImage(row, 2, kValueImage);
    model.SetItemText(row, 3, rows[i].target);
    model.SetItemText(row, 4, L"");
    model.SetItemImage(row, 4, kAuxImage);
    for (int column = 0; column < 5; ++column) model.SetItemBkColour(row, column, colour);
    // The colour changes after a paragraph's last segment: with ends false, true, false the rows
    // get first, first, second. The sentence menu compares these colours to offer merging only
    // within a paragraph.
    if (rows[i].endsParagraph) colour = colour == first ? second : first;
  }
  FitRowNumbers();
  model.FitRowHeightsToContent();
  // The cells now match the document, so nothing counts as unsaved.
  model.changedText = 0;
  grid_->Refresh();
}

bool CMyGridView::HasUnsavedChanges() const { return grid_ && grid_->Model().changedText != 0; }

SegmentRow CMyGridView::RowForWrite(int row) {
  GridModel& model = grid_->Model();
  return CellsForWrite(model.GetItemText(row, 1), model.GetItemText(row, 2),
                       model.GetItemText(row, 3));
}

// Without a writer for the mode, nothing is written and the unsaved flags stay. Otherwise every
// result but Failed clears them, Unchanged included.
SegmentUpdate CMyGridView::UpdateSegment(const std::wstring& source, const std::wstring& matchField,
                                         const std::wstring& target, int row,
                                         std::wstring_view fields) {
  SegmentUpdate result = SegmentUpdate::Unchanged;
  if (mode_ == 1 && document_) {
    result =
        document_->UpdateSegmentRtf(source, ValueForWrite(matchField), target, row, fields, true);
  } else if (mode_ == 2 && word_) {
    // Word gets no source text, since its column is read-only in this mode.
    result = word_->UpdateSegmentWord(ValueForWrite(matchField), target, row, fields);
  } else {
    return result;
  }
  if (result != SegmentUpdate::Failed) grid_->Model().changedText = 0;
  return result;
}

SegmentUpdate CMyGridView::UpdateSegment(const std::wstring& source, const std::wstring& matchValue,
                                         const std::wstring& target, int row,
                                         std::wstring_view fields, int flag) {
  // The file is written with every row that changed, whatever the caller asks.
  (void)flag;
  return UpdateSegment(source, matchValue, target, row, fields);
}

// Common end of insert, split and merge: a failure keeps the unsaved flags, so closing still asks
// about the work.
SegmentUpdate CMyGridView::AfterStructuralEdit(SegmentUpdate result) {
  if (result != SegmentUpdate::Failed) grid_->Model().changedText = 0;
  return result;
}

// Above and Below matter only in mode 1, where any other position changes nothing. Word receives
// just the value and the row.
SegmentUpdate CMyGridView::InsertBlankSegment(const std::wstring& source, const std::wstring& value,
                                              const std::wstring& target, int row,
                                              std::wstring_view position) {
  // Doc mode: the blank row stands where the grid put it, before the clicked row's segment.
  if (mode_ == 2 && word_) return AfterStructuralEdit(word_->InsertBlankSegmentWord(value, row));
  if (mode_ != 1 || !document_) return SegmentUpdate::Unchanged;
  if (position == L"Above") {
    return AfterStructuralEdit(document_->InsertSegmentAbove(source, value, target, row));
  }
  if (position == L"Below") {
    return AfterStructuralEdit(document_->InsertSegmentBelow(source, value, target, row));
  }
  return SegmentUpdate::Unchanged;
}

// Expects the grid to have split already, with row as the new lower part. If row 4 was split, row
// is 5: Word is given 4, while the RTF writer gets row 4's cells as they now stand plus the texts
// for row 5.
SegmentUpdate CMyGridView::SplitSegment(const std::wstring& source, const std::wstring& value,
                                        const std::wstring& target, int row) {
  // Doc mode splits the segment of the row that was split, one above the new row.
  if (mode_ == 2 && word_) return AfterStructuralEdit(word_->SplitSegmentWord(source, value, row - 1));
  if (mode_ != 1 || !document_) return SegmentUpdate::Unchanged;
  return AfterStructuralEdit(
      document_->SplitSegmentRtf(RowForWrite(row - 1), source, value, target, row));
}

// Word merges by row number alone; the RTF writer also takes the texts passed in.
SegmentUpdate CMyGridView::MergeWithNextSegment(const std::wstring& source, const std::wstring& value,
                                                const std::wstring& target, int row) {
  if (mode_ == 2 && word_) return AfterStructuralEdit(word_->MergeWithNextSegmentWord(row));
  if (mode_ != 1 || !document_) return SegmentUpdate::Unchanged;
  return AfterStructuralEdit(document_->MergeWithNextSegmentRtf(source, value, target, row));
}

std::vector<SegmentRow> CMyGridView::RowsForWrite() {
  std::vector<SegmentRow> rows;
  // Skips the header, so entry 0 of the result is grid row 1.
  for (int row = 1; row < grid_->Model().GetRowCount(); ++row) rows.push_back(RowForWrite(row));
  return rows;
}

// Reads cells only. Text still in an open editor has to be brought in by TakeEditorEdits first, as
// AskToSave does.
void CMyGridView::SaveTableToDocument() {
  GridModel& model = grid_->Model();
  SegmentWriter::RowsWritten written;
  if (mode_ == 2 && word_) {
    written = word_->WriteRows(RowsForWrite());
  } else if (document_) {
    written = document_->WriteRows(RowsForWrite());
  } else {
    return;
  }
  if (!written.saved) return;  // the rows stay unsaved; the writer has said so
  // A negative firstFailed means that no row failed. Otherwise the flags stay set after the
  // warning, and AskToSave reports the table as still unsaved.
  if (written.firstFailed < 0) {
    model.changedText = 0;
    return;
  }
  platform::ShowMessage(RowNotWrittenMessage(written.firstFailed), {}, platform::Buttons::Ok,
                        platform::Icon::Warning);
}

bool CMyGridView::WriteDocumentFile(const std::wstring& path) {
  return document_ && document_->WriteDocumentFile(path);
}

// Saves in place only: a path other than Word's own gives false.
bool CMyGridView::WriteWordDocumentFile(const std::wstring& path) {
  // Every Doc-mode write has saved Word's document already; this only makes sure of it.
  return mode_ == 2 && word_ && path == word_->Path() && word_->Document() && word_->Save();
}

void CMyGridView::MergeSegmentsIntoParagraphs() {
  if (!document_) return;
  document_->MergeSegmentsIntoParagraphs(common::TheDirection().TargetSpaced());
  if (common::TheSettings().InDocMode()) {
    WriteWordDocumentFile(path_);
  } else {
    WriteDocumentFile(path_);
  }
  // Merging changes the number of segments, so the rows are built anew from the writer.
  FillRowsFromRtf();
}

void CMyGridView::TakeEditorEdits() {
  if (grid_) grid_->TakeEditorEdits();
}

// Offers no Cancel and drops the result, so the caller carries on whatever happened.
void CMyGridView::QuerySaveTable() { AskToSave(platform::Buttons::YesNo); }

// False means that the table must stay open, after Cancel or after a save that left rows unsaved.
bool CMyGridView::QueryCloseTable() { return AskToSave(platform::Buttons::YesNoCancel); }

// Returns true when the caller may go on. Mode 1 returns at once if nothing is unsaved; mode 2
// then skips the question but still saves Word's document.
bool CMyGridView::AskToSave(platform::Buttons buttons) {
  // Text still in an editor is work too: it goes into its cell and counts as unsaved.
  TakeEditorEdits();
  const bool unsaved = HasUnsavedChanges();
  const auto ask = [buttons](std::wstring_view question) {
    const platform::Answer answer =
        platform::ShowMessage(question, kInfoCaption, buttons, platform::Icon::Question);
    // Only a box with Cancel can be cancelled; any other answer than Yes is No.
    if (answer == platform::Answer::Yes) return platform::Answer::Yes;
    return buttons == platform::Buttons::YesNoCancel && answer == platform::Answer::Cancel
               ? platform::Answer::Cancel
               : platform::Answer::No;
  };
  if (mode_ == 1) {
    if (!unsaved) return true;
    const platform::Answer answer = ask(kTableModified);
    if (answer == platform::Answer::Cancel) return false;
    if (answer == platform::Answer::Yes) {
      if (HasUnsavedChanges()) SaveTableToDocument();
      // A save that failed has said why; the rows stay, and so does a closing program.
      return !HasUnsavedChanges();
    }
    // The document holds every row written so far.
    if (!RowsWritten()) WriteDocumentFile(path_);
    // Reached after No: the changes left in the grid are given up, and closing may continue.
    return true;
  }
  if (mode_ == 2) {
    if (unsaved) {
      const platform::Answer answer = ask(kWordTableModified);
      if (answer == platform::Answer::Cancel) return false;
      // No leaves before both the row write and the file save below.
      if (answer == platform::Answer::No) return true;
    }
    // Rows changed in the grid but not yet written go into the file, as the answer asked.
    if (HasUnsavedChanges()) SaveTableToDocument();
    WriteWordDocumentFile(path_);
    // Judged by the flags alone, so a row that could not be written keeps the table open.
    return !HasUnsavedChanges();
  }
  return true;
}

// Passes only the match value to the grid and takes the texts from its answer.
std::optional<SegmentTexts> CMyGridView::ConfirmCurrentSentence(const std::wstring& matchValue,
                                                                int) {
  std::optional<SegmentTexts> confirmed =
      grid_->ConfirmCurrentSentence({std::wstring(), matchValue, std::wstring()});
  // An empty result means that the grid confirmed nothing or that the stop flag is set; either way
  // the document is not written.
  if (!confirmed || QcStopFlag()) return std::nullopt;
  // The texts are those of the row the grid confirmed; another row must not get them.
  UpdateSegment(confirmed->source, confirmed->matchField, confirmed->target, grid_->CurrentRow(),
                L"23");
  return confirmed;
}

IGridCtrl* CMyGridView::Grid() { return grid_; }

// Null until the grid has created its editors, so callers have to check.
editor::IInPlaceRichEdit* CMyGridView::InPlaceEditor() {
  return grid_ ? grid_->TargetEditor() : nullptr;
}

void CMyGridView::PostCloudResult(const std::wstring& result) {
  if (grid_) grid_->PostCloudResult(result);
}

// The parent window owns the new view and deletes it with its other children.
wxWindow* NewTableView(wxWindow* parent) { return new CMyGridView(parent); }

}  // namespace table::ui
