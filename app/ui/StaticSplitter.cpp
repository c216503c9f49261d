/*
 * Stacks child windows along one axis with draggable bars between them. Ideal and minimum sizes
 * are the input; RecalcLayout turns them into current sizes, which hit testing, painting and
 * dragging then read. A drag only rewrites ideal sizes and lays out again. SetPane and SetPaneInfo
 * just store, so their effect appears at the next RecalcLayout, which a size event also runs.
 */
#include "app/ui/StaticSplitter.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace app::ui {

// A count below one becomes one, so there is always a last pane to take the remaining room.
StaticSplitter::StaticSplitter(wxWindow* parent, wxWindowID id, wxOrientation orientation,
                               int paneCount)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      orientation_(orientation),
      panes_(static_cast<size_t>(std::max(paneCount, 1))) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE));
  Bind(wxEVT_SIZE, &StaticSplitter::OnSize, this);
  Bind(wxEVT_PAINT, &StaticSplitter::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &StaticSplitter::OnMouseDown, this);
  Bind(wxEVT_MOTION, &StaticSplitter::OnMouseMove, this);
  Bind(wxEVT_LEFT_UP, &StaticSplitter::OnMouseUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &StaticSplitter::OnCaptureLost, this);
}

void StaticSplitter::SetPane(int index, wxWindow* window) {
  if (Valid(index)) panes_[index].window = window;
}

wxWindow* StaticSplitter::GetPane(int index) const {
  return Valid(index) ? panes_[index].window : nullptr;
}

void StaticSplitter::SetPaneInfo(int index, int ideal, int minimum) {
  if (!Valid(index)) return;
  panes_[index].ideal = std::max(ideal, 0);
  panes_[index].minimum = std::max(minimum, 0);
}

int StaticSplitter::GetPaneSize(int index) const { return Valid(index) ? panes_[index].current : 0; }

int StaticSplitter::GetPaneMinimum(int index) const {
  return Valid(index) ? panes_[index].minimum : 0;
}

int StaticSplitter::Extent(const wxSize& size) const {
  return orientation_ == wxVERTICAL ? size.GetHeight() : size.GetWidth();
}

int StaticSplitter::Along(const wxPoint& point) const {
  return orientation_ == wxVERTICAL ? point.y : point.x;
}

int StaticSplitter::PaneStart(int index) const {
  int start = 0;
  for (int i = 0; i < index; ++i) start += panes_[i].current + kBarSize;
  return start;
}

// Panes are served in order. With an extent of 160 and three panes, the first with ideal 100 and
// minimum 50, the second with ideal 200 and minimum 80, the two bars leave 150. The first gets
// 100; the second could have only 50, which is below 80, so it gets 0; the last takes the 50.
void StaticSplitter::RecalcLayout() {
  const wxSize client = GetClientSize();
  std::vector<int> before;
  for (const Pane& pane : panes_) before.push_back(pane.current);
  int left = Extent(client) - kBarSize * (PaneCount() - 1);
  for (int i = 0; i < PaneCount(); ++i) {
    Pane& pane = panes_[i];
    if (i == PaneCount() - 1) {
      pane.current = std::max(left, 0);
    } else {
      pane.current = std::min(pane.ideal, std::max(left, 0));
      // The ideal size is kept, so the pane comes back when there is room again.
      if (pane.current < pane.minimum) pane.current = 0;
      left -= pane.current;
    }
  }
  // A separate pass, because PaneStart sums the current sizes of the panes before it and these
  // must be final.
  for (int i = 0; i < PaneCount(); ++i) {
    const Pane& pane = panes_[i];
    if (!pane.window) continue;
    const int start = PaneStart(i);
    if (orientation_ == wxVERTICAL) {
      pane.window->SetSize(0, start, client.GetWidth(), pane.current);
    } else {
      pane.window->SetSize(start, 0, pane.current, client.GetHeight());
    }
    pane.window->Show(pane.current > 0);
  }
  // The panes repaint themselves when they change size; the bars only need painting again
  // when they move. Repainting the whole splitter on every call would repaint every pane.
  bool moved = client != laidOutFor_;
  for (int i = 0; i < PaneCount(); ++i) moved = moved || panes_[i].current != before[i];
  laidOutFor_ = client;
  if (moved) Refresh();
}

// Bar i follows pane i. With a first pane of 100, bar 0 covers positions 100 to 104 and pane 1
// starts at 105.
int StaticSplitter::BarAt(const wxPoint& point) const {
  const int pos = Along(point);
  for (int i = 0; i + 1 < PaneCount(); ++i) {
    const int barStart = PaneStart(i) + panes_[i].current;
    if (pos >= barStart && pos < barStart + kBarSize) return i;
  }
  return -1;
}

void StaticSplitter::OnSize(wxSizeEvent& event) {
  RecalcLayout();
  event.Skip();
}

void StaticSplitter::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize client = GetClientSize();
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
  for (int i = 0; i + 1 < PaneCount(); ++i) {
    // The line lies on the bar's last pixel, 104 in a bar that starts at 100.
    const int line = PaneStart(i) + panes_[i].current + kBarSize - 1;
    if (orientation_ == wxVERTICAL) {
      dc.DrawLine(0, line, client.GetWidth(), line);
    } else {
      dc.DrawLine(line, 0, line, client.GetHeight());
    }
  }
}

void StaticSplitter::OnMouseDown(wxMouseEvent& event) {
  dragBar_ = BarAt(event.GetPosition());
  // With the capture, motion and release events keep coming when the pointer leaves the splitter.
  if (dragBar_ >= 0 && !HasCapture()) CaptureMouse();
}

void StaticSplitter::OnMouseMove(wxMouseEvent& event) {
  const bool vertical = orientation_ == wxVERTICAL;
  if (dragBar_ < 0) {
    SetCursor(BarAt(event.GetPosition()) >= 0 ? wxCursor(vertical ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE)
                                              : wxNullCursor);
    return;
  }
  Pane& before = panes_[dragBar_];
  Pane& after = panes_[dragBar_ + 1];
  // A drag shares out the sum of the two neighbours. With 100 and 200 beside bar 0, a pointer at
  // 150 asks for 150 and 150; the clamp keeps both shares from going negative.
  const int both = before.current + after.current;
  const int wanted = std::clamp(Along(event.GetPosition()) - PaneStart(dragBar_), 0, both);
  before.ideal = wanted;
  // The last pane is skipped because the layout ignores its ideal size and gives it the remainder.
  if (dragBar_ + 1 < PaneCount() - 1) after.ideal = both - wanted;
  RecalcLayout();
}

void StaticSplitter::OnMouseUp(wxMouseEvent&) { EndDrag(); }

// The capture is already gone here, so only the drag state is reset; ReleaseMouse must not be
// called without it.
void StaticSplitter::OnCaptureLost(wxMouseCaptureLostEvent&) { dragBar_ = -1; }

void StaticSplitter::EndDrag() {
  dragBar_ = -1;
  // A release that did not end a drag arrives here too, without a capture to give back.
  if (HasCapture()) ReleaseMouse();
}

}  // namespace app::ui
