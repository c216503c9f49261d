// The typing aids' pop-ups as windows: a bordered pop-up that never takes the focus, with the
// number list (candidates only) and the row list drawn side by side in the 宋体 face at the
// given pixel height. A click on a row picks it; the editor keeps the keyboard.
#pragma once
#include <wx/popupwin.h>

#include "editor/TypingAids.h"

namespace editor::ui {

class ListPopupWindow : public wxPopupWindow, public ListPopup {
 public:
  ListPopupWindow(wxWindow* parent, PopupKind kind, int fontHeight);

  bool IsVisible() const override { return wxPopupWindow::IsShown(); }
  void Hide() override { wxPopupWindow::Hide(); }
  void Clear() override;
  void AddRow(std::wstring text, std::wstring label) override;
  void Select(int row) override;
  void SetTopRow(int row) override;
  ListExtent CalcListExtent() const override;
  void Place(const PopupLayout& layout) override;
  void Show() override;

  // The row at a point of the window, -1 outside the rows.
  int RowAt(const wxPoint& point) const;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  int VisibleRows() const;

  PopupKind kind_;
  wxFont font_;
};

// Installs the typing aids with the window pop-ups and the sources' entries (once per process:
// later calls keep the first one's).
void InstallTypingAidWindows(TypingAidSources sources = {});

}  // namespace editor::ui
