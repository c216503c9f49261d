// A splitter with a fixed number of panes stacked in rows or columns. Each pane but the last has
// an ideal size and a minimum: it gets its ideal size when there is room, and none at all when
// that is below its minimum; the last pane takes what is left. A closed pane is (ideal 1,
// minimum 0). The user drags the bars between panes.
#pragma once
#include <vector>

#include <wx/window.h>

namespace app::ui {

class StaticSplitter : public wxWindow {
 public:
  // orientation wxVERTICAL stacks rows (top to bottom), wxHORIZONTAL columns (left to right).
  StaticSplitter(wxWindow* parent, wxWindowID id, wxOrientation orientation, int paneCount);

  int PaneCount() const { return static_cast<int>(panes_.size()); }
  // window must be a child of this splitter; the old pane window (if any) is not destroyed.
  void SetPane(int index, wxWindow* window);
  wxWindow* GetPane(int index) const;
  void SetPaneInfo(int index, int ideal, int minimum);
  // The size the pane has after the last layout.
  int GetPaneSize(int index) const;
  int GetPaneMinimum(int index) const;
  void RecalcLayout();

  static constexpr int kBarSize = 5;

 private:
  struct Pane {
    wxWindow* window = nullptr;
    int ideal = 0;
    int minimum = 0;
    int current = 0;
  };

  bool Valid(int index) const { return index >= 0 && index < PaneCount(); }
  int Extent(const wxSize& size) const;
  int Along(const wxPoint& point) const;
  // The bar under the point, -1 for none.
  int BarAt(const wxPoint& point) const;
  int PaneStart(int index) const;

  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void EndDrag();

  wxOrientation orientation_;
  std::vector<Pane> panes_;
  int dragBar_ = -1;
  wxSize laidOutFor_;  // the client size of the last layout
};

}  // namespace app::ui
