/*
 * Paints the rows of a ListPopup in a wx pop-up window and turns clicks and wheel turns into picks
 * and scrolling. ListPopup holds the rows, selection, top row and layout; the overrides that
 * change them call it first and then ask for a repaint. Painting, hit-testing and the visible-row
 * count all work from the layout given to Place and a freshly measured line height, so their
 * geometry has to agree.
 */
#include "editor/ui/ListPopupWindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "editor/ui/InPlaceRichEditWindow.h"

namespace editor::ui {

ListPopupWindow::ListPopupWindow(wxWindow* parent, PopupKind kind, int fontHeight)
    : wxPopupWindow(parent, wxBORDER_SIMPLE), ListPopup(fontHeight), kind_(kind) {
  font_ = wxFont(wxFontInfo(wxSize(0, fontHeight)).FaceName(wxString::FromUTF8("宋体")));
  // wxAutoBufferedPaintDC needs this style; OnPaint in turn has to fill the whole background
  // itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &ListPopupWindow::OnPaint, this);
  Bind(wxEVT_LEFT_UP, &ListPopupWindow::OnLeftUp, this);
  Bind(wxEVT_MOUSEWHEEL, &ListPopupWindow::OnWheel, this);
}

void ListPopupWindow::Clear() {
  ListPopup::Clear();
  Refresh();
}

void ListPopupWindow::AddRow(std::wstring text, std::wstring label) {
  ListPopup::AddRow(std::move(text), std::move(label));
  Refresh();
}

int ListPopupWindow::VisibleRows() const {
  const int line = std::max(1, CalcListExtent().lineHeight);
  // Counts whole lines only, after taking two pixels off the height, and never gives less than 1:
  // a list 102 high with lines of 16 gives 100 / 16 = 6.
  return std::max(1, (Placed().list.height - 2) / line);
}

// The selection stays in view: the list scrolls to it.
void ListPopupWindow::Select(int row) {
  ListPopup::Select(row);
  const int selected = Selection();
  if (selected >= 0) {
    if (selected < TopRow()) ListPopup::SetTopRow(selected);
    // Puts the selected row on the last visible line: with 6 rows visible from row 0, selecting
    // row 8 asks for top row 8 - 6 + 1 = 3, which shows rows 3 to 8.
    if (selected >= TopRow() + VisibleRows()) ListPopup::SetTopRow(selected - VisibleRows() + 1);
  }
  Refresh();
}

void ListPopupWindow::SetTopRow(int row) {
  ListPopup::SetTopRow(row);
  Refresh();
}

ListExtent ListPopupWindow::CalcListExtent() const {
  wxClientDC dc(const_cast<ListPopupWindow*>(this));
  dc.SetFont(font_);
  ListExtent extent;
  // One sample text sets the height for every row, so rows are evenly spaced and a position can be
  // turned into a row by division.
  extent.lineHeight = dc.GetTextExtent(wxString::FromUTF8("中文")).GetHeight();
  for (int row = 0; row < RowCount(); ++row) {
    extent.widest = std::max(extent.widest, dc.GetTextExtent(wxString(RowText(row))).GetWidth());
  }
  return extent;
}

void ListPopupWindow::Place(const PopupLayout& layout) {
  ListPopup::Place(layout);
  SetSize(layout.window.x, layout.window.y, layout.window.width, layout.window.height);
  Refresh();
}

void ListPopupWindow::Show() {
  wxPopupWindow::Show(true);
  Raise();
  Refresh();
}

int ListPopupWindow::RowAt(const wxPoint& point) const {
  const PopupRect& list = Placed().list;
  if (point.x < list.x || point.y < list.y) return -1;
  // The 1 is the top margin OnPaint leaves. With the list at y 0, lines of 16 and top row 3, a
  // click at y 40 gives 3 + 39 / 16 = 5.
  const int row = TopRow() + (point.y - list.y - 1) / std::max(1, CalcListExtent().lineHeight);
  return row >= 0 && row < RowCount() ? row : -1;
}

void ListPopupWindow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.Clear();
  dc.SetFont(font_);
  const int line = std::max(1, CalcListExtent().lineHeight);
  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  const PopupRect& numbers = Placed().numbers;
  const PopupRect& list = Placed().list;
  if (kind_ == PopupKind::Candidates && numbers.width > 0) {
    // The labels stand still while the rows page: they match the digit keys.
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.DrawLine(numbers.width - 1, 0, numbers.width - 1, numbers.height);
    dc.SetTextForeground(wxColour(0, 0, 160));
    for (int i = 0; i < VisibleRows() && i < RowCount(); ++i) {
      dc.DrawText(wxString(LabelText(i)), numbers.x + 2, numbers.y + 1 + i * line);
    }
  }
  for (int i = 0; i < VisibleRows() && TopRow() + i < RowCount(); ++i) {
    const int row = TopRow() + i;
    const int y = list.y + 1 + i * line;
    if (row == Selection()) {
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(list.x, y, GetClientSize().GetWidth() - list.x, line);
      dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    } else {
      dc.SetTextForeground(text);
    }
    dc.DrawText(wxString(RowText(row)), list.x + 2, y);
  }
}

void ListPopupWindow::OnLeftUp(wxMouseEvent& event) {
  const int row = RowAt(event.GetPosition());
  // With no onPick set, a click does not even move the selection.
  if (row < 0 || !onPick) return;
  Select(row);
  // The pick may destroy this window's owner's state; run it after the event.
  CallAfter([this, row] {
    // onPick is tested again because it may have been cleared between the click and this deferred
    // call.
    if (onPick) onPick(row);
  });
}

void ListPopupWindow::OnWheel(wxMouseEvent& event) {
  // Each wheel event moves the list by one row, however large the rotation.
  SetTopRow(TopRow() + (event.GetWheelRotation() < 0 ? 1 : -1));
}

// The first call wins: each InPlaceRichEditWindow constructor calls this, and the sources passed
// to later calls are dropped.
void InstallTypingAidWindows(TypingAidSources sources) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  sources.popups = [](PopupKind kind, CInPlaceRichEdit* parent, int fontHeight) -> std::unique_ptr<IListPopup> {
    // This casts across from the editor to the window base of the same object. It gives null for
    // an editor that is no window, or whose window base is not yet constructed, and the aid then
    // gets a plain ListPopup.
    wxWindow* owner = dynamic_cast<wxWindow*>(parent);
    if (!owner) return std::make_unique<ListPopup>(fontHeight);
    return std::make_unique<ListPopupWindow>(owner, kind, fontHeight);
  };
  InstallTypingAids(std::move(sources));
}

}  // namespace editor::ui
