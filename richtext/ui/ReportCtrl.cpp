/*
 * Shows a ReportModel in a wxGrid, with selection, focus, sorting and cell editing handled here
 * instead of by the grid. The grid reads text, colours and images from the model as it paints,
 * through Table, Attrs and CellRenderer, but keeps its own row and column counts, which FlushShape
 * must bring level before cursor or geometry calls. Presses and keys change the model's row states
 * first, then move the grid cursor under moving_, then repaint. One text control, placed over the
 * cell at editRow_ and editColumn_, does the editing. EndEdit runs before rows or columns change
 * or get sorted, since those indices would then name another cell.
 */
#include "richtext/ui/ReportCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace rt::ui {

using common::AlignChar;
using common::ColumnAlign;
using common::kDefaultColour;
using common::kSelectedRowColour;
using common::kStateFocused;
using common::ReportColour;
using common::ReportColumn;
using common::ReportModel;
using common::ReportRgb;
using common::ReportRow;

wxDEFINE_EVENT(EVT_REPORT_CHECK_CHANGED, ReportEvent);
wxDEFINE_EVENT(EVT_REPORT_SORTED, ReportEvent);
wxDEFINE_EVENT(EVT_REPORT_EDITED, ReportEvent);

namespace {

ReportColour ToRef(const wxColour& c) { return ReportRgb(c.Red(), c.Green(), c.Blue()); }
// Red sits in the lowest byte, so 0x0000FF is pure red.
wxColour ToWx(ReportColour c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

int WxAlign(ColumnAlign a) {
  return a == ColumnAlign::Centre ? wxALIGN_CENTRE : a == ColumnAlign::Right ? wxALIGN_RIGHT : wxALIGN_LEFT;
}

// The room text gives up for an image. CellRenderer and PlaceEdit both use it, so the edit opens
// where the text was drawn.
constexpr int kImageWidth = 16;

}  // namespace

// The rows as the grid reads them, straight from the model.
class CReportCtrl::Table : public wxGridTableBase {
 public:
  explicit Table(CReportCtrl& owner) : owner_(owner) {}
  // These counts follow the model at once, while the grid's own stay as they were until FlushShape
  // tells it.
  int GetNumberRows() override { return owner_.model_.RowCount(); }
  int GetNumberCols() override { return owner_.model_.ColumnCount(); }
  wxString GetValue(int row, int col) override { return owner_.model_.Text(row, col); }
  void SetValue(int row, int col, const wxString& value) override {
    owner_.model_.SetText(row, col, value.ToStdWstring());
  }
  bool IsEmptyCell(int row, int col) override { return owner_.model_.Text(row, col).empty(); }
  wxString GetColLabelValue(int col) override {
    // Labels come from the header's copy of the captions, so a changed caption shows only after
    // ApplyColumnLooks has refilled it.
    const auto& captions = owner_.header_->captions;
    return col >= 0 && col < static_cast<int>(captions.size()) ? wxString(captions[col]) : wxString();
  }

 private:
  CReportCtrl& owner_;
};

// Each cell's colours (selected rows in the selection colour) and alignment, and the header.
class CReportCtrl::Attrs : public wxGridCellAttrProvider {
 public:
  explicit Attrs(CReportCtrl& owner) : owner_(owner) {}
  wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) const override {
    const ReportModel& m = owner_.model_;
    // The grid may still ask for cells the model has dropped; a null attribute makes it fall back
    // on its defaults.
    if (!m.ValidCell(row, col)) return nullptr;
    // The caller takes over this reference. A selected row replaces only the background, and the
    // cell keeps its text colour.
    auto* attr = new wxGridCellAttr;
    const ReportRow& r = m.Row(row);
    attr->SetBackgroundColour(ToWx(r.selected ? kSelectedRowColour : r.backColours[col]));
    attr->SetTextColour(ToWx(r.textColours[col]));
    attr->SetAlignment(WxAlign(m.Column(col).align), wxALIGN_CENTRE_VERTICAL);
    return attr;
  }
  const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override {
    // One renderer serves all columns and its draw calls carry no column number, so the number is
    // left with it just before use.
    owner_.header_->SetDrawingColumn(col);
    return *owner_.header_;
  }

 private:
  CReportCtrl& owner_;
};

// Text with the cell's small image before it.
class CReportCtrl::CellRenderer : public wxGridCellStringRenderer {
 public:
  explicit CellRenderer(CReportCtrl& owner) : owner_(owner) {}
  wxGridCellRenderer* Clone() const override { return new CellRenderer(owner_); }
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override {
    // The base class call only fills the background. The string renderer's own Draw would also put
    // the text at the cell's left, under the image.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    wxRect text = rect;
    const int image = owner_.model_.Image(row, col);
    wxImageList* images = owner_.images_.get();
    // An index that is negative or past the list's end draws no image, and the text keeps the full
    // width.
    if (image >= 0 && images && image < images->GetImageCount()) {
      int w = 0, h = 0;
      images->GetSize(image, w, h);
      images->Draw(image, dc, rect.x + 1, rect.y + (rect.height - h) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
      // A cell at x = 50, 100 wide, gets its text from 66, 84 wide; the 2 px inset then makes that
      // 68 and 80.
      text.x += kImageWidth;
      text.width -= kImageWidth;
    }
    text.Deflate(2, 0);
    int h, v;
    attr.GetAlignment(&h, &v);
    grid.DrawTextRectangle(dc, grid.GetCellValue(row, col), text, h, v);
  }

 private:
  CReportCtrl& owner_;
};

CReportCtrl::CReportCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, id, pos, size == wxDefaultSize && parent ? parent->GetClientSize() : size,
             wxWANTS_CHARS | wxBORDER_SUNKEN),
      header_(std::make_unique<CHeaderCtrlCl>()) {
  model_.SetSystemColours(ToRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
                          ToRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  table_ = new Table(*this);
  table_->SetAttrProvider(new Attrs(*this));
  // The grid owns the table from here, and the table owns the attribute provider. The grid's own
  // selection is switched off because selected rows are flags in the model.
  SetTable(table_, true, wxGridSelectNone);
  SetDefaultRenderer(new CellRenderer(*this));
  SetRowLabelSize(0);
  SetColLabelSize(header_->HeaderHeight());
  // This turns off the grid's built-in cell editors only; StartEdit uses its own text control and
  // asks editable_.
  EnableEditing(false);
  EnableGridLines(false);
  EnableDragRowSize(false);
  DisableDragColMove();
  SetCellHighlightPenWidth(0);
  SetCellHighlightROPenWidth(0);
  SetSelectionBackground(ToWx(kSelectedRowColour));
  SetMargins(0, 0);

  // A double click arrives in place of the second press, so it goes to the same handler and can
  // open an edit as a slow second click does.
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) { OnCellPress(e, Button::Left); });
  Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) { OnCellPress(e, Button::Left); });
  Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& e) { OnCellPress(e, Button::Right); });
  Bind(wxEVT_GRID_CELL_RIGHT_DCLICK, [this](wxGridEvent& e) { OnCellPress(e, Button::Right); });
  // wxGrid has no cell event for the middle button, so the raw mouse event is taken and
  // OnWindowPress finds the cell itself.
  GetGridWindow()->Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent& e) { OnWindowPress(e, Button::Middle); });
  GetGridWindow()->Bind(wxEVT_MIDDLE_DCLICK, [this](wxMouseEvent& e) { OnWindowPress(e, Button::Middle); });
  Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &CReportCtrl::OnLabelClick, this);
  Bind(wxEVT_GRID_LABEL_LEFT_DCLICK, &CReportCtrl::OnLabelClick, this);
  Bind(wxEVT_GRID_SELECT_CELL, &CReportCtrl::OnSelectCell, this);
  Bind(wxEVT_KEY_DOWN, &CReportCtrl::OnGridKey, this);
  Bind(wxEVT_GRID_COL_SIZE, [this](wxGridSizeEvent& e) {
    // Without this the next ApplyColumnLooks would put back the width from before the drag.
    model_.SetColumnWidth(e.GetRowOrCol(), GetColSize(e.GetRowOrCol()));
    if (IsEditing()) PlaceEdit();
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    // Waits until the grid has handled the new size itself. The edit may have closed by then,
    // hence the second test.
    if (IsEditing()) CallAfter([this] { if (IsEditing()) PlaceEdit(); });
    e.Skip();
  });
  for (const auto& t : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                        wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                        wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(t, &CReportCtrl::OnScrolled, this);
}

CReportCtrl::~CReportCtrl() {
  // The grid's own teardown must not reach the model and header, which go first.
  SetTable(nullptr, false);
}

// ------------------------------------------------------------------ shape and refresh

void CReportCtrl::FlushShape() {
  // Only the counts need to agree, since cells are read from the model by index. With 7 rows in
  // the model and 10 in the grid, 3 are reported deleted at the front, whichever ones really went.
  const int rows = model_.RowCount(), haveRows = wxGrid::GetNumberRows();
  if (rows > haveRows) {
    wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - haveRows);
    ProcessTableMessage(m);
  } else if (rows < haveRows) {
    wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, haveRows - rows);
    ProcessTableMessage(m);
  }
  const int cols = model_.ColumnCount(), haveCols = wxGrid::GetNumberCols();
  if (cols > haveCols) {
    wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols - haveCols);
    ProcessTableMessage(m);
  } else if (cols < haveCols) {
    wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, haveCols - cols);
    ProcessTableMessage(m);
  }
}

void CReportCtrl::ScheduleRefresh() {
  // Many changes in a row share one repaint: a thousand InsertItem calls queue a single callback.
  // Until it runs the grid's counts may lag, which is why StartEdit, Press and SortItems flush
  // first.
  if (refreshPending_) return;
  refreshPending_ = true;
  CallAfter([this] {
    refreshPending_ = false;
    FlushShape();
    ForceRefresh();
  });
}

void CReportCtrl::ApplyColumnLooks() {
  header_->captions.clear();
  header_->alignments.clear();
  for (const ReportColumn& c : model_.Columns()) {
    header_->captions.push_back(c.caption);
    header_->alignments.push_back(AlignChar(c.align));
  }
  // The grid must know the new columns before SetColSize can address them.
  FlushShape();
  // A negative size would ask wxGrid to fit the column to its label; 0 hides it.
  for (int i = 0; i < model_.ColumnCount(); ++i) SetColSize(i, std::max(0, model_.Column(i).width));
  ForceRefresh();
}

void CReportCtrl::DrawColLabels(wxDC& dc, const wxArrayInt& cols) {
  wxGrid::DrawColLabels(dc, cols);
  // The gradient goes on past the last column.
  const int n = wxGrid::GetNumberCols();
  // Begins one pixel in, as DrawBorder does. When the columns already fill the window, left passes
  // right and FillGradient paints nothing.
  const int left = n > 0 ? GetColRight(n - 1) + 1 : 0;
  // The label window scrolls sideways with the cells, so its right edge has to be turned into the
  // dc's scrolled coordinates.
  const int right = dc.DeviceToLogicalX(GetGridColLabelWindow()->GetClientSize().GetWidth());
  header_->FillGradient(dc, left, right, 0, GetColLabelSize());
}

// ------------------------------------------------------------------ columns

bool CReportCtrl::SetColumnHeader(const wxString& spec) {
  // The open edit is dropped here, whereas inserting or deleting a column stores it.
  EndEdit(false);
  const bool added = model_.SetColumnSpec(spec.ToStdWstring());
  ApplyColumnLooks();
  return added;
}

int CReportCtrl::InsertColumn(int position, const wxString& caption, int align, int width) {
  // Stored first, while the edit's indices still name its cell; a handler of EVT_REPORT_EDITED
  // therefore runs before the column goes in.
  EndEdit(true);
  const ColumnAlign a = align == 1 ? ColumnAlign::Centre : align == 2 ? ColumnAlign::Right : ColumnAlign::Left;
  const int index = model_.InsertColumn(position, {caption.ToStdWstring(), width, a});
  ApplyColumnLooks();
  return index;
}

bool CReportCtrl::DeleteColumn(int column) {
  EndEdit(true);
  const bool done = model_.DeleteColumn(column);
  ApplyColumnLooks();
  return done;
}

void CReportCtrl::DeleteAllColumns() {
  EndEdit(true);
  model_.DeleteAllColumns();
  ApplyColumnLooks();
}

// Counts the header's captions, which ApplyColumnLooks refills after every column change made
// here.
int CReportCtrl::GetColumnCount() const { return static_cast<int>(header_->captions.size()); }

// ------------------------------------------------------------------ rows

int CReportCtrl::InsertItem(int position, const wxString& text) {
  EndEdit(true);
  const int row = model_.InsertRow(position, text.ToStdWstring());
  if (row >= 0) ScheduleRefresh();
  return row;
}

bool CReportCtrl::SetItemText(int row, int column, const wxString& text) {
  // Closing the edit first keeps its old text from being stored later over the new one.
  EndEdit(true);
  if (!model_.SetText(row, column, text.ToStdWstring())) return false;
  ScheduleRefresh();
  return true;
}

wxString CReportCtrl::GetItemText(int row, int column) const { return model_.Text(row, column); }

bool CReportCtrl::DeleteItem(int row, bool selectNext) {
  // Text being typed into the row that is going away is thrown out; an edit in another row is
  // stored.
  EndEdit(row != editRow_);
  if (!model_.ValidRow(row)) return false;
  // Done before the deletion, while row + 1 is still its index: deleting row 3 selects row 4,
  // which then becomes row 3. Deleting the last row selects nothing in its place.
  if (selectNext && model_.ValidRow(row + 1)) {
    model_.SelectOnly(row + 1);
    model_.SetFocusRow(row + 1);
  }
  model_.DeleteRow(row);
  FlushShape();
  ForceRefresh();
  return true;
}

int CReportCtrl::DeleteAllItems(int filter) {
  // The edited row may be among those deleted, so its text is not stored.
  EndEdit(false);
  Freeze();
  const int n = model_.DeleteRows(filter);
  FlushShape();
  Thaw();
  ForceRefresh();
  return n;
}

int CReportCtrl::GetItemCount(int filter) const { return model_.CountRows(filter); }

int CReportCtrl::GetNextItem(int filter, int start) const { return model_.NextRow(filter, start); }

bool CReportCtrl::SetItemStates(int row, int states) {
  if (!model_.SetRowStates(row, states)) return false;
  ForceRefresh();
  return true;
}

int CReportCtrl::SetAllItemStates(int filter, int states) {
  const int n = model_.SetStates(filter, states);
  ForceRefresh();
  return n;
}

bool CReportCtrl::SetItemBkColor(int row, int column, const wxColour& colour, bool redraw) {
  // An invalid wxColour hands the model its default marker, while SetItemTextColor puts in the
  // system text colour itself.
  if (!model_.SetBackColour(row, column, colour.IsOk() ? ToRef(colour) : kDefaultColour)) return false;
  if (redraw) ForceRefresh();
  return true;
}

bool CReportCtrl::SetItemTextColor(int row, int column, const wxColour& colour, bool redraw) {
  const ReportColour c = colour.IsOk() ? ToRef(colour) : model_.SystemTextColour();
  if (!model_.SetTextColour(row, column, c)) return false;
  if (redraw) ForceRefresh();
  return true;
}

void CReportCtrl::SetImageList(wxImageList* images) {
  // Takes ownership of the list and frees the one held before.
  images_.reset(images);
  ForceRefresh();
}

bool CReportCtrl::SetItemImage(int row, int column, int image) {
  if (!model_.SetImage(row, column, image)) return false;
  ScheduleRefresh();
  return true;
}

// ------------------------------------------------------------------ switches

void CReportCtrl::SetGridLines(bool on) { EnableGridLines(on); }

void CReportCtrl::SetEditable(bool on) {
  // Switching editing off still stores what was typed.
  if (!on) EndEdit(true);
  editable_ = on;
}

bool CReportCtrl::SetSortable(bool on) {
  sortable_ = on;
  // Tells whether the header is visible to be clicked, not what the setting was before.
  return GetColLabelSize() > 0;
}

void CReportCtrl::SetHeaderHeight(float factor) {
  header_->SetHeight(factor);
  SetColLabelSize(header_->HeaderHeight());
}

void CReportCtrl::SetHeaderFontSize(int height, int width) {
  header_->SetFontHW(height, width);
  SetColLabelSize(header_->HeaderHeight());
}

// ------------------------------------------------------------------ editing

bool CReportCtrl::StartEdit(int row, int column) {
  FlushShape();
  // Column 0 is never edited. OnEditKey relies on the upper bound too, asking for column + 1 after
  // a Tab.
  if (!editable_ || !model_.ValidRow(row) || column < 1 || column >= model_.ColumnCount()) return false;
  // Asking again for the open cell keeps the text typed so far.
  if (row == editRow_ && column == editColumn_) return true;
  EndEdit(true);
  if (!model_.ValidRow(row) || column >= model_.ColumnCount()) return false;  // the notice changed it
  editRow_ = row;
  editColumn_ = column;
  model_.SelectOnly(row);
  model_.SetFocusRow(row);
  // OnSelectCell vetoes cursor moves made while moving_ is false, so each SetGridCursor here is
  // wrapped in it.
  moving_ = true;
  SetGridCursor(row, column);
  moving_ = false;
  // Scrolls before PlaceEdit, which works out the edit's position from the current scroll offset.
  MakeCellVisible(row, column);
  const ColumnAlign align = model_.Column(column).align;
  // Alignment is set by the control's creation style, so a column aligned differently needs a new
  // control; otherwise the hidden one is used again.
  if (edit_ && align != editAlign_) {
    edit_->Destroy();
    edit_ = nullptr;
  }
  if (!edit_) {
    const long style = align == ColumnAlign::Centre ? wxTE_CENTRE : align == ColumnAlign::Right ? wxTE_RIGHT : wxTE_LEFT;
    edit_ = new wxTextCtrl(GetGridWindow(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                           wxDefaultSize, style | wxBORDER_NONE | wxTE_NOHIDESEL);
    edit_->Bind(wxEVT_CHAR_HOOK, &CReportCtrl::OnEditKey, this);
    editAlign_ = align;
  }
  edit_->SetFont(GetDefaultCellFont());
  PlaceEdit();
  // ChangeValue, unlike SetValue, sends no text event for a change the user did not make.
  edit_->ChangeValue(model_.Text(row, column));
  edit_->Show();
  edit_->SelectAll();
  edit_->SetFocus();
  ForceRefresh();
  return true;
}

void CReportCtrl::PlaceEdit() {
  if (!edit_ || !IsEditing()) return;
  wxRect r = CellToRect(editRow_, editColumn_);
  if (images_ && model_.Image(editRow_, editColumn_) >= 0) {
    r.x += kImageWidth;
    r.width -= kImageWidth;
  }
  int x = 0, y = 0;
  // CellToRect ignores scrolling: with the view 200 px down, a cell at y = 260 belongs at 60 in
  // the window.
  CalcScrolledPosition(r.x, r.y, &x, &y);
  // A column narrower than the image would give a negative width, such as 10 - 16 = -6, so 1 is
  // the least.
  edit_->SetSize(x, y, std::max(1, r.width), std::max(1, r.height));
}

bool CReportCtrl::EndEdit(bool commit) {
  if (editRow_ < 0) return false;
  const int row = editRow_, column = editColumn_;
  // Cleared before anything else happens, so that a nested call, from a focus change or a handler,
  // finds no edit and returns at once.
  editRow_ = editColumn_ = -1;
  bool stored = false;
  if (commit && model_.ValidCell(row, column)) {
    const std::wstring text = edit_->GetValue().ToStdWstring();
    // Unchanged text is neither stored nor announced.
    if (text != model_.Text(row, column)) {
      model_.SetText(row, column, text);
      stored = true;
    }
  }
  // Asked before Hide, which takes the focus away. The grid gets it only if the edit had it, so
  // focus the user moved elsewhere stays there.
  const bool hadFocus = edit_->HasFocus();
  edit_->Hide();
  if (hadFocus) GetGridWindow()->SetFocus();
  ForceRefresh();
  // Comes last because the handler may delete rows or open another edit; callers check their row
  // again afterwards.
  if (stored) Notify(EVT_REPORT_EDITED, row, column);
  return stored;
}

void CReportCtrl::OnEditKey(wxKeyEvent& event) {
  // Copied because EndEdit resets both to -1 before the next cell is worked out.
  const int row = editRow_, column = editColumn_;
  switch (event.GetKeyCode()) {
    case WXK_TAB:
      EndEdit(true);
      StartEdit(row, column + 1);  // past the last column the edit stays closed
      return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      EndEdit(true);
      return;
    case WXK_ESCAPE:
      EndEdit(false);
      return;
    case WXK_UP:
    case WXK_DOWN: {
      const int next = row + (event.GetKeyCode() == WXK_UP ? -1 : 1);
      // At the first or last row the edit stays open and the key goes on to the text control.
      if (!model_.ValidRow(next)) break;
      EndEdit(true);
      StartEdit(next, column);
      return;
    }
    default:
      break;
  }
  event.Skip();
}

// ------------------------------------------------------------------ mouse and keys

void CReportCtrl::OnCellPress(wxGridEvent& event, Button button) {
  Press(event.GetRow(), event.GetCol(), button, event.ControlDown(), event.ShiftDown(),
        event.GetEventType());
}

void CReportCtrl::OnWindowPress(wxMouseEvent& event, Button button) {
  // YToRow and XToCol work on the grid's own counts, so waiting rows must be known first. A point
  // outside the cells gives -1, which Press takes as empty space.
  FlushShape();
  const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
  Press(YToRow(p.y), XToCol(p.x), button, event.ControlDown(), event.ShiftDown(), event.GetEventType());
}

void CReportCtrl::Press(int row, int column, Button button, bool ctrl, bool shift, wxEventType type) {
  FlushShape();
  const bool valid = model_.ValidRow(row);
  const int checkBefore = valid ? model_.Row(row).check : -1;
  // This and wasCurrent are read before EndEdit and SelectOnPress change them; read later, the
  // first click on a row would already find it selected and open an edit.
  const bool wasEditing = IsEditing();
  const bool wasCurrent = button == Button::Left && valid && model_.Row(row).selected && model_.Row(row).focused;
  EndEdit(true);
  SelectOnPress(row, button, ctrl, shift);
  // Covers a press on empty space as well as a row removed by a handler that EndEdit called.
  if (!model_.ValidRow(row)) return;
  if (model_.Row(row).check != checkBefore) {
    model_.SelectOnly(row);
    model_.SetFocusRow(row);
    ForceRefresh();
    Notify(EVT_REPORT_CHECK_CHANGED, row, column, true, type);
  } else if (button == Button::Left && editable_ && !wasEditing && wasCurrent && !ctrl && !shift) {
    // Reached by a plain left click on a row that was already selected and focused, with no edit
    // open; a click that closes an edit does not open another.
    StartEdit(row, column);
  }
}

void CReportCtrl::SelectOnPress(int row, Button button, bool ctrl, bool shift) {
  GetGridWindow()->SetFocus();
  if (!model_.ValidRow(row)) {
    // SelectOnly(-1) leaves no row selected. Ctrl or another button on empty space keeps the
    // selection.
    if (button == Button::Left && !ctrl) model_.SelectOnly(-1);
    ForceRefresh();
    return;
  }
  if (button == Button::Left && ctrl) {
    model_.SetSelected(row, !model_.Row(row).selected);
  } else if (button == Button::Left && shift) {
    // The range starts at the focused row, and the focus then moves to the pressed one: with focus
    // on 2, shift-click on 5 selects 2 to 5, and a further one on 7 selects 5 to 7.
    int anchor = model_.NextRow(kStateFocused, -1);
    if (anchor < 0) anchor = row;
    model_.SelectOnly(-1);
    for (int i = std::min(anchor, row); i <= std::max(anchor, row); ++i) model_.SetSelected(i, true);
  } else if (button == Button::Left || !model_.Row(row).selected) {
    // A right or middle press on a selected row skips this, so a selection of several rows
    // survives it.
    model_.SelectOnly(row);
  }
  model_.SetFocusRow(row);
  moving_ = true;
  // The cursor column is -1 until the cursor is first placed, hence the floor of 0.
  SetGridCursor(row, std::max(0, GetGridCursorCol()));
  moving_ = false;
  ForceRefresh();
}

void CReportCtrl::OnSelectCell(wxGridEvent& event) {
  // Only the list moves the cursor (clicks, keys, edits): the grid's own first placement
  // selects nothing.
  if (!moving_) event.Veto();
}

void CReportCtrl::MoveCurrentRow(int row) {
  // Also catches the keys in an empty list, where Home asks for row 0 and End for row -1.
  if (!model_.ValidRow(row)) return;
  model_.SelectOnly(row);
  model_.SetFocusRow(row);
  moving_ = true;
  SetGridCursor(row, std::max(0, GetGridCursorCol()));
  moving_ = false;
  MakeCellVisible(row, std::max(0, GetGridCursorCol()));
  ForceRefresh();
}

void CReportCtrl::OnLabelClick(wxGridEvent& event) {
  if (event.GetRow() >= 0 || event.GetCol() < 0) {
    event.Skip();
    return;
  }
  // The model picks the direction for this column; SortItems still refuses when sorting is off.
  SortItems(event.GetCol(), model_.NextSortAscending(event.GetCol()));
}

void CReportCtrl::OnGridKey(wxKeyEvent& event) {
  if (IsEditing()) {
    event.Skip();
    return;
  }
  const int n = model_.RowCount();
  const int current = model_.NextRow(kStateFocused, -1);
  // One row less than fits, so a row of the old page stays in view: 400 px of 20 px rows moves by
  // 19. Very small windows still move by 1.
  const int page = std::max(1, GetGridWindow()->GetClientSize().GetHeight() / std::max(1, GetDefaultRowSize()) - 1);
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
      return;  // eaten: no check boxes to flip
    case WXK_UP:
      MoveCurrentRow(current < 0 ? 0 : std::max(0, current - 1));
      return;
    case WXK_DOWN:
      MoveCurrentRow(current < 0 ? 0 : std::min(n - 1, current + 1));
      return;
    case WXK_PAGEUP:
      MoveCurrentRow(std::max(0, current - page));
      return;
    case WXK_PAGEDOWN:
      // With no focused row, counting starts from row 0.
      MoveCurrentRow(std::min(n - 1, std::max(0, current) + page));
      return;
    case WXK_HOME:
      MoveCurrentRow(0);
      return;
    case WXK_END:
      MoveCurrentRow(n - 1);
      return;
    default:
      event.Skip();
  }
}

void CReportCtrl::OnScrolled(wxScrollWinEvent& event) {
  EndEdit(true);  // the edit would stay over a cell that scrolled away
  event.Skip();
}

bool CReportCtrl::SortItems(int column, bool ascending) {
  // Sorting gives rows new indices, so the edit is stored while editRow_ still names its own row.
  // This happens even when the sort is then refused.
  EndEdit(true);
  FlushShape();
  if (!sortable_ || column < 0 || column >= model_.ColumnCount()) return false;
  {
    wxBusyCursor wait;
    Freeze();
    model_.Sort(column, ascending);
    Thaw();
  }
  // Looked up after the sort because the focused row may have moved; the grid cursor has to follow
  // it.
  const int focused = model_.NextRow(kStateFocused, -1);
  if (focused >= 0) {
    moving_ = true;
    SetGridCursor(focused, std::max(0, GetGridCursorCol()));
    moving_ = false;
  }
  ForceRefresh();
  // Sorting by column 0 sends no event. Row is -1 because the event concerns the whole list.
  if (column != 0) Notify(EVT_REPORT_SORTED, -1, column, ascending);
  return true;
}

void CReportCtrl::Notify(wxEventType type, int row, int column, bool ascending, wxEventType mouse) {
  ReportEvent e(type, GetId());
  e.SetEventObject(this);
  e.row_ = row;
  e.column_ = column;
  e.ascending_ = ascending;
  e.mouse_ = mouse;
  // Handlers run before this returns and may change the model, so row indices held by the caller
  // can be out of date afterwards.
  ProcessWindowEvent(e);
}

}  // namespace rt::ui
