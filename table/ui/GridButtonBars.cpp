/*
 * Draws two small cyan bars of buttons and holds the table view's code that places them and runs
 * their actions. The grid's userMessage2 callback leads to OnPlaceButtonBar, which moves a bar
 * over a cell or shows or hides it. A click goes through Press to OnButtonBarCommand, which works
 * on the row that is current when it runs, not on a row kept by the bar. CreateButtonBars must
 * come first, as it makes both bars before it sets the callback.
 */
#include "table/ui/GridButtonBars.h"

#include <cstdlib>

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>

#include "richtext/RtfTextFunctions.h"
#include "services/ICloudServices.h"
#include "services/document/IDocServices.h"
#include "table/DocumentLink.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"

namespace table::ui {

namespace {

constexpr int kButtonWidth = 16, kButtonHeight = 15;
const wxColour kBarColour(0, 255, 255);
const wxColour kBlue(31, 95, 191), kOrange(240, 140, 30);

// The three images: a blue arrow, a blue "e", an orange check mark.
wxBitmap ButtonImage(int id) {
  wxBitmap bitmap(kButtonWidth, kButtonHeight);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(kBarColour));
  dc.Clear();
  if (id == kBarTranslate) {
    dc.SetPen(wxPen(kBlue, 2));
    dc.DrawLine(2, 7, 11, 7);
    dc.SetBrush(wxBrush(kBlue));
    const wxPoint head[] = {{14, 7}, {10, 3}, {10, 11}};
    dc.DrawPolygon(3, head);
  } else if (id == kBarCloud) {
    wxFont font(wxFontInfo(9).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(kBlue);
    dc.DrawText("e", 4, 0);
  } else {
    dc.SetPen(wxPen(kOrange, 2));
    dc.DrawLine(3, 8, 6, 12);
    dc.DrawLine(6, 12, 13, 3);
  }
  // The bitmap has to leave the device context before it is handed on, as wxWidgets forbids using
  // one that is still selected.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

}  // namespace

COperGrid::COperGrid(wxWindow* parent, int bar, std::function<void(int)> action)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition,
              wxSize(bar == 1 ? kButtonWidth : 2 * kButtonWidth + 1, kButtonHeight)),
      bar_(bar),
      action_(std::move(action)) {
  SetBackgroundColour(kBarColour);
  // Confirm starts at 17, one pixel after the 16 of cloud, which fits the panel width of 2 * 16 +
  // 1 = 33.
  const struct {
    int id;
    int x;
    const char* tip;
  } buttons[] = {{kBarTranslate, 0, "智能翻译"}, {kBarCloud, 0, "云翻译"}, {kBarConfirm, 17, "翻译确认"}};
  for (const auto& b : buttons) {
    auto* button = new wxBitmapButton(this, b.id, ButtonImage(b.id), wxPoint(b.x, 0),
                                      wxSize(kButtonWidth, kButtonHeight), wxBORDER_NONE);
    button->SetBackgroundColour(kBarColour);
    button->SetToolTip(wxString::FromUTF8(b.tip));
    // Every bar holds all three; each shows its own.
    button->Show(bar == 1 ? b.id == kBarTranslate : b.id != kBarTranslate);
    button->Bind(wxEVT_BUTTON, [this, id = b.id](wxCommandEvent&) { Press(id); });
  }
  // A bar stays hidden until OnPlaceButtonBar first shows it.
  Hide();
}

void COperGrid::Press(int buttonId) {
  // An id other than translate or cloud counts as confirm.
  const int code = buttonId == kBarTranslate ? 0 : buttonId == kBarCloud ? 1 : 2;
  // The action may rebuild the rows under the bar: run it once the click is over.
  CallAfter([this, code] {
    if (action_) action_(code);
  });
}

}  // namespace table::ui

// ---------------------------------------------------------------- the table view's side

namespace table::ui {

void CMyGridView::CreateButtonBars() {
  const auto action = [this](int code) { OnButtonBarCommand(code); };
  bar1_ = new COperGrid(grid_, 1, action);
  bar2_ = new COperGrid(grid_, 2, action);
  grid_->Owner().userMessage2 = [this](int row, int code) { OnPlaceButtonBar(row, code); };
}

int CMyGridView::OnPlaceButtonBar(int row, int code) {
  // Below 5 the code is a column: 2 takes bar 1, 4 takes bar 2, and other columns move nothing. A
  // cell without a rectangle leaves the bar where it was.
  if (code < 5 && row >= 0) {
    CellRect r;
    if (!grid_->Model().GetCellRect(row, code, r)) return 0;
    COperGrid* bar = code == 2 ? bar1_ : code == 4 ? bar2_ : nullptr;
    if (!bar) return 0;
    const wxSize size = code == 2 ? wxSize(16, 15) : bar->GetSize();
    // The bar is a child of the grid, so cell coordinates serve directly: a cell at 100, 40 puts
    // it at 106, 44.
    bar->SetSize(r.left + 6, r.top + 4, size.GetWidth(), size.GetHeight());
    if (!bar->IsShown()) bar->Show();
    return 0;
  }
  // Other codes switch a bar by their distance from 100: 102 shows bar 1 and 98 hides it, 104 and
  // 96 do so for bar 2. Other distances are ignored.
  const int k = std::abs(code - 100);
  COperGrid* bar = k == 2 ? bar1_ : bar2_;
  if (k != 2 && k != 4) return 0;
  if (code > 100 && !bar->IsShown()) {
    bar->Show();
    bar->Raise();
  } else if (code <= 100 && bar->IsShown()) {
    bar->Hide();
  }
  return 0;
}

int CMyGridView::OnButtonBarCommand(int action) {
  doc::IDocServices* document = table::Document();
  if (!document) return 0;
  if (action == 0) {
    document->OnTranslateCurrentSentence();
  } else if (action == 1) {
    if (cloud::ICloudServices* cloud = document->Links().cloud) {
      cloud->CloudTranslateCurrent(9, grid_->Model().currentRow);
    }
  } else if (action == 2) {
    const std::wstring value = grid_->GetCurrentRowText(2);
    // The pair is saved only when the confirm returns texts. They are turned from RTF to plain
    // text first.
    if (const std::optional<SegmentTexts> confirmed =
            ConfirmCurrentSentence(value, grid_->Model().currentRow)) {
      document->SavePairToTM(rt::RtfToPlainText(confirmed->source),
                             rt::RtfToPlainText(confirmed->target));
    }
  }
  return 0;
}

}  // namespace table::ui
