// The sortable, colourable, editable report list that dialogs show tabular data in: a wxGrid
// over a virtual table of the rows of a common::ReportModel (rows cost no window items), with
// the painted header CHeaderCtrlCl, an in-place edit of columns 1 and up (Tab, Enter, Esc, Up,
// Down), click-to-sort (a second click reverses) and its notices to the owner as events.
#pragma once
#include <memory>

#include <wx/grid.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>

#include "common/ReportModel.h"
#include "richtext/ui/HeaderCtrlCl.h"

namespace rt::ui {

// Notices of the list. Row(), Column(); Ascending() for a sort; MouseEvent() for a check.
class ReportEvent : public wxCommandEvent {
 public:
  ReportEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
  wxEvent* Clone() const override { return new ReportEvent(*this); }
  int Row() const { return row_; }
  int Column() const { return column_; }
  bool Ascending() const { return ascending_; }
  wxEventType MouseEvent() const { return mouse_; }
  int row_ = -1, column_ = -1;
  bool ascending_ = true;
  wxEventType mouse_ = wxEVT_NULL;
};
// A click changed a row's check state (Row, MouseEvent).
wxDECLARE_EVENT(EVT_REPORT_CHECK_CHANGED, ReportEvent);
// The rows were sorted by a column other than 0 (Column, Ascending).
wxDECLARE_EVENT(EVT_REPORT_SORTED, ReportEvent);
// An in-place edit stored a changed text (Row, Column).
wxDECLARE_EVENT(EVT_REPORT_EDITED, ReportEvent);

class CReportCtrl : public wxGrid {
 public:
  explicit CReportCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~CReportCtrl() override;

  // Columns from "caption, width, align;..."; true when at least one column was added.
  bool SetColumnHeader(const wxString& spec);
  // align 0 left, 1 centre, 2 right; the column's index or -1.
  int InsertColumn(int position, const wxString& caption, int align = 0, int width = 100);
  bool DeleteColumn(int column);
  void DeleteAllColumns();
  int GetColumnCount() const;

  // Rows. Filters are bit sets of the common::kState constants (1: all rows).
  int InsertItem(int position, const wxString& text);
  bool SetItemText(int row, int column, const wxString& text);
  wxString GetItemText(int row, int column) const;
  bool DeleteItem(int row, bool selectNext = false);
  int DeleteAllItems(int filter = common::kStateAll);
  int GetItemCount(int filter = common::kStateAll) const;
  int GetNextItem(int filter, int start = -1) const;
  bool SetItemStates(int row, int states);
  int SetAllItemStates(int filter, int states);
  int GetItemStates(int row) const { return model_.StateSet(row); }

  // Background of a cell, a row or a column (-1 for all); wxNullColour for the window colour.
  bool SetItemBkColor(int row, int column, const wxColour& colour, bool redraw = true);
  bool SetItemTextColor(int row, int column, const wxColour& colour, bool redraw = true);
  // The small images (owned) and a cell's image index (-1 none).
  void SetImageList(wxImageList* images);
  bool SetItemImage(int row, int column, int image);
  int GetItemImage(int row, int column) const { return model_.Image(row, column); }
  wxImageList* GetImageList() const { return images_.get(); }

  void SetGridLines(bool on);
  void SetEditable(bool on);
  bool IsEditable() const { return editable_; }
  bool SetSortable(bool on);
  bool IsSortable() const { return sortable_; }
  // Starts an in-place edit of the cell (columns 1 and up); false when it cannot.
  bool StartEdit(int row, int column);
  // Ends the edit; true when commit stored a changed text.
  bool EndEdit(bool commit = true);
  bool IsEditing() const { return editRow_ >= 0; }
  int EditedRow() const { return editRow_; }
  int EditedColumn() const { return editColumn_; }
  wxTextCtrl* GetEditControl() const { return edit_; }
  // Sorts by the column; false when it is outside the columns or sorting is off.
  bool SortItems(int column, bool ascending);
  int GetSortColumn() const { return model_.SortColumn(); }
  bool IsSortAscending() const { return model_.SortAscending(); }

  void SetHeaderHeight(float factor);
  void SetHeaderFontSize(int height, int width);
  CHeaderCtrlCl& Header() { return *header_; }
  const common::ReportModel& Model() const { return model_; }

 protected:
  void DrawColLabels(wxDC& dc, const wxArrayInt& cols) override;

 private:
  class Table;
  class Attrs;
  class CellRenderer;
  enum class Button { Left, Middle, Right };

  // The grid learns the model's row and column counts; rows changed in bulk are told once.
  void FlushShape();
  void ScheduleRefresh();
  void ApplyColumnLooks();
  void OnCellPress(wxGridEvent& event, Button button);
  void OnWindowPress(wxMouseEvent& event, Button button);
  void Press(int row, int column, Button button, bool ctrl, bool shift, wxEventType type);
  void SelectOnPress(int row, Button button, bool ctrl, bool shift);
  void OnLabelClick(wxGridEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnGridKey(wxKeyEvent& event);
  // The row the keyboard moved to becomes the one selected and focused row.
  void MoveCurrentRow(int row);
  void OnEditKey(wxKeyEvent& event);
  void OnScrolled(wxScrollWinEvent& event);
  void PlaceEdit();
  void Notify(wxEventType type, int row, int column, bool ascending = true,
              wxEventType mouse = wxEVT_NULL);

  common::ReportModel model_;
  std::unique_ptr<CHeaderCtrlCl> header_;
  Table* table_ = nullptr;  // owned by the grid
  std::unique_ptr<wxImageList> images_;
  wxTextCtrl* edit_ = nullptr;
  common::ColumnAlign editAlign_ = common::ColumnAlign::Left;
  int editRow_ = -1, editColumn_ = -1;
  bool editable_ = false;
  bool sortable_ = true;
  bool moving_ = false;  // the list itself moves the grid cursor
  bool refreshPending_ = false;
};

}  // namespace rt::ui
