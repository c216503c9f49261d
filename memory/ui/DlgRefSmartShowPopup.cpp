/*
 * Shows the best match of the current sentence in two coloured panes and keeps one such window for
 * the document. MatchPopup makes the window on the first call that needs it and forwards to it;
 * Hide keeps it for reuse, DestroyWindow gives it up. Each ShowBestMatch rebuilds the panes from
 * the shared match and repair state, but only the first one lays out the controls and picks a
 * position, so the user's later moves are kept. Filling does not show the window; Show is a
 * separate call.
 */
#include "memory/ui/DlgRefSmartShowPopup.h"

#include <algorithm>
#include <utility>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Settings.h"
#include "memory/MemoryState.h"
#include "memory/ui/PaneFormat.h"
#include "richtext/ui/RichEditCtrl.h"

namespace memory::ui {
namespace {

namespace settings = common::settings;
namespace keys = common::settings::keys;

void ColourPane(rt::Editor& editor, const std::vector<ColourRange>& ranges) {
  for (const ColourRange& range : ranges) {
    FormatRange(editor, range.start, range.end,
                ColourChange(range.colour.red, range.colour.green, range.colour.blue));
  }
}

// Takes right and bottom as exclusive edges. The two-point wxRect includes both corners, hence the
// -1: left 4 and right 274 give a width of 270.
wxRect Rect(int left, int top, int right, int bottom) {
  return wxRect(wxPoint(left, top), wxPoint(right - 1, bottom - 1));
}

}  // namespace

DlgRefSmartShowPopup::DlgRefSmartShowPopup(common::Switch& autoPopup,
                                           std::function<wxRect()> anchor)
    : wxDialog(nullptr, wxID_ANY, L"匹配例句（超级智能显示）", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP),
      autoPopupSwitch_(autoPopup),
      anchor_(std::move(anchor)) {
  // These sizes are in dialog units and serve as a start; LayoutControls later sets all four
  // controls in pixels.
  SetClientSize(ConvertDialogToPixels(wxSize(479, 170)));
  auto pixels = [this](int x, int y, int w, int h) {
    return std::pair(ConvertDialogToPixels(wxPoint(x, y)), ConvertDialogToPixels(wxSize(w, h)));
  };
  auto [targetAt, targetSize] = pixels(0, 2, 478, 77);
  target_ = new rt::ui::RichEditCtrl(this, kTargetId, nullptr, targetAt, targetSize);
  auto [sourceAt, sourceSize] = pixels(0, 82, 478, 74);
  source_ = new rt::ui::RichEditCtrl(this, kSourceId, nullptr, sourceAt, sourceSize);
  auto [boxAt, boxSize] = pixels(11, 158, 136, 10);
  autoBox_ = new wxCheckBox(this, kAutoPopupId, L"自动弹出（翻译时如有匹配例句）", boxAt, boxSize);
  auto [okAt, okSize] = pixels(324, 156, 50, 14);
  ok_ = new wxButton(this, wxID_OK, L"确定", okAt, okSize);
  ok_->SetDefault();
  autoBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutoPopupCheck(); });
  // Read once per window, so a changed setting takes effect only when a new window is made.
  sourceOnTop_ = settings::ReadText(keys::SetTop) == L"YES";
  Fill();
  positioned_ = false;
}

void DlgRefSmartShowPopup::ShowBestMatch() {
  Fill();
  if (positioned_) return;
  LayoutControls();
  Place();
  positioned_ = true;
}

void DlgRefSmartShowPopup::Fill() {
  // The switch is process-wide and may have changed since the last fill, so the check box is
  // brought up to date each time.
  autoPopup_ = autoPopupSwitch_.On();
  const PopupContent content =
      BuildPopupContent(LastMatchResult(), LastRepairState(), common::TheDirection());
  rt::Editor& source = source_->GetEditor();
  rt::Editor& target = target_->GetEditor();
  SetPaneText(source, content.source);
  ColourPane(source, content.sourceColours);
  source.SetSel(0, 0);
  SetPaneText(target, content.target);
  ColourPane(target, content.targetColours);
  // The focused target is selected whole, ready to be copied.
  target.SelectAll();
  source_->Sync();
  target_->Sync();
  source_->Refresh();
  target_->Refresh();
  autoBox_->SetValue(autoPopup_);
  target_->SetFocus();
}

void DlgRefSmartShowPopup::LayoutControls() {
  const wxSize client = GetClientSize();
  // The bottom 22 pixels are kept for the check box and the button. A client height of 322 leaves
  // h = 300: the upper pane spans 1 to 149, the lower 151 to 300.
  const int w = client.GetWidth(), h = client.GetHeight() - 22;
  const wxRect upper = Rect(2, 1, w - 2, h / 2 - 1), lower = Rect(2, h / 2 + 1, w - 2, h);
  source_->SetSize(sourceOnTop_ ? upper : lower);
  target_->SetSize(sourceOnTop_ ? lower : upper);
  autoBox_->SetSize(Rect(4, h + 1, 274, h + 22));
  ok_->SetSize(Rect(w - 110, h + 1, w - 30, h + 22));
}

void DlgRefSmartShowPopup::Place() {
  // Below the interactive area; while it has no window, by the main frame's client area.
  wxPoint at;
  const wxRect area = anchor_ ? anchor_() : wxRect();
  wxWindow* frame = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!area.IsEmpty()) {
    // GetBottom is the last row inside the area, so the +1 steps just below it before the offset
    // of 150.
    at = wxPoint(area.GetLeft() + 100, area.GetBottom() + 1 + 150);
  } else if (frame && frame != this) {
    at = frame->ClientToScreen(wxPoint(0, 0)) + wxPoint(100, 150);
  } else {
    CentreOnScreen();
    return;
  }
  // Kept on the screen that holds the point, so the window can always be reached.
  int display = wxDisplay::GetFromPoint(at);
  // A point outside every display falls back to the first one.
  if (display == wxNOT_FOUND) display = 0;
  const wxRect screen = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
  const wxSize size = GetSize();
  // The inner max keeps the upper bound from dropping under the lower one, which std::clamp
  // requires. On a screen from 0 to 1919, a window 600 wide gets x up to 1320; one 2000 wide would
  // give -80, so it is put at 0.
  at.x = std::clamp(at.x, screen.GetLeft(), std::max(screen.GetLeft(), screen.GetRight() + 1 - size.x));
  at.y = std::clamp(at.y, screen.GetTop(), std::max(screen.GetTop(), screen.GetBottom() + 1 - size.y));
  Move(at);
}

void DlgRefSmartShowPopup::OnAutoPopupCheck() {
  // Flips the copy taken by the last Fill instead of asking the box, then writes the result to
  // both the switch and the box, so a direct call works like a click.
  autoPopup_ = !autoPopup_;
  autoPopupSwitch_.Put(autoPopup_);
  autoBox_->SetValue(autoPopup_);
}

// ---------------------------------------------------------------- the document's pop-up

MatchPopup::MatchPopup(common::Switch& autoPopup, std::function<wxRect()> anchor)
    : autoPopup_(autoPopup), anchor_(std::move(anchor)) {}

MatchPopup::~MatchPopup() { DestroyWindow(); }

DlgRefSmartShowPopup& MatchPopup::Made() {
  // The weak reference turns null when the window is destroyed by any route, so a new one is made
  // here instead of a dead one being used.
  if (!window_) window_ = new DlgRefSmartShowPopup(autoPopup_, anchor_);
  return *window_;
}

void MatchPopup::ShowBestMatch() { Made().ShowBestMatch(); }

void MatchPopup::Show() { Made().Show(); }

void MatchPopup::Hide() {
  // Hiding must not create a window that was never needed.
  if (window_) window_->Hide();
}

void MatchPopup::DestroyWindow() {
  if (window_) window_->Destroy();
  // Destroy may delete a top-level window later, at idle time; clearing the reference now makes
  // the next use build a new window.
  window_ = nullptr;
}

}  // namespace memory::ui
