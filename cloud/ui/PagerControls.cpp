/*
 * Builds one row of paging buttons and texts and turns each press into a PageMove for the owner's
 * callback. It keeps no page state: the owner works out the new page and passes a PagerView to
 * Show. Create has to run first, as the other methods use the controls without checking them.
 */
#include "cloud/ui/PagerControls.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace cloud::ui {

wxSizer* PagerControls::Create(wxWindow* parent, std::function<void(PageMove)> move) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto button = [&](int id, const wchar_t* text, PageMove to) {
    auto* made = new wxButton(parent, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // Copies move and to, because the handler outlives this call.
    made->Bind(wxEVT_BUTTON, [move, to](wxCommandEvent&) { move(to); });
    row->Add(made, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    return made;
  };
  first = button(1154, L"<<", PageMove::First);
  previous = button(1158, L"<", PageMove::Previous);
  current = new wxStaticText(parent, 1153, L"当前第：1页");
  row->Add(current, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 8);
  next = button(1159, L">", PageMove::Next);
  last = button(1160, L">>", PageMove::Last);
  count = new wxStaticText(parent, 1152, L"共：0页");
  row->Add(count, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 12);
  return row;
}

void PagerControls::Show(const PagerView& view) {
  count->SetLabel(view.countText);
  current->SetLabel(view.currentText);
  first->Enable(view.first);
  previous->Enable(view.previous);
  next->Enable(view.next);
  last->Enable(view.last);
  // New texts can differ in width, so the row is laid out again.
  if (wxWindow* parent = count->GetParent()) parent->Layout();
}

void PagerControls::ShowTexts(bool shown) {
  count->Show(shown);
  current->Show(shown);
}

void PagerControls::DisableButtons() {
  // Lasts until the next Show, which sets each button anew.
  for (wxButton* button : {first, previous, next, last}) button->Disable();
}

}  // namespace cloud::ui
