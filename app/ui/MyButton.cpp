/*
 * Fills a control's client area with one stored colour and turns a left-button release inside it
 * into a wxEVT_BUTTON. SetColor only stores the value, so it shows at the next paint.
 */
#include "app/ui/MyButton.h"

#include <wx/dcclient.h>

namespace app::ui {

CMyButton::CMyButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CMyButton::OnPaint, this);
  Bind(wxEVT_LEFT_UP, &CMyButton::OnClick, this);
}

// The whole item in the colour: no text, border, pressed, focus or disabled look.
void CMyButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Red sits in the low byte: 0x0000FF gives (255, 0, 0).
  const wxColour colour(color_ & 0xFF, (color_ >> 8) & 0xFF, (color_ >> 16) & 0xFF);
  dc.SetBrush(wxBrush(colour));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(GetClientRect());
}

void CMyButton::OnClick(wxMouseEvent& event) {
  event.Skip();
  if (!GetClientRect().Contains(event.GetPosition())) return;
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  // A command event propagates to the parents, so an owner can bind it by id.
  ProcessWindowEvent(click);
}

}  // namespace app::ui
