// A push button that shows nothing but a solid colour: the swatch of the font dialog's text
// background colour. Its clicks reach the owner as ordinary button events with its id.
#pragma once
#include <wx/control.h>

#include "richtext/CharFormat.h"

namespace app::ui {

class CMyButton : public wxControl {
 public:
  CMyButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
  // Stores the colour; the caller repaints the button.
  void SetColor(rt::ColorRef color) { color_ = color; }
  rt::ColorRef Color() const { return color_; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnClick(wxMouseEvent& event);
  rt::ColorRef color_ = rt::Rgb(255, 255, 255);
};

}  // namespace app::ui
