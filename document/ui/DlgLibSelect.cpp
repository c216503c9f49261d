/*
 * Builds the selection form and redraws it after 新建, so that the fields and the OK label follow
 * what the presenter made of the edits.
 */
#include "document/ui/DlgLibSelect.h"

#include <wx/button.h>

#include "document/ui/FormControls.h"

namespace doc::ui {

DlgLibSelect::DlgLibSelect(wxWindow* parent, LibSelectPresenter& presenter)
    : LibFormDialog(parent, L"选用知识库", presenter.form), presenter_(presenter) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(BuildFields(false), 1, wxEXPAND | wxALL, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kNewButtonId, L"新建"), 0);
  buttons->AddStretchSpacer();
  buttons->Add(OkCancelRow(this, L"新建"), 0);
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  // Found before the first ShowForm, which writes the label through ok_.
  ok_ = static_cast<wxButton*>(FindWindow(wxID_OK));
  SetSizerAndFit(top);
  ShowForm();
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // The edits go into the form before the presenter acts, or ShowForm would put back older text.
    ReadEdits();
    presenter_.OnNew();
    ShowForm();
  }, kNewButtonId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    ReadEdits();
    EndModal(wxID_OK);
  }, wxID_OK);
}

void DlgLibSelect::ShowForm() {
  LibFormDialog::ShowForm();
  ok_->SetLabel(Wx(presenter_.OkLabel()));
}

}  // namespace doc::ui
