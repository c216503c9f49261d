/*
 * Asks whether to translate first and lets the check box work directly on the shared prompt_
 * object. The buttons end the dialog through the standard ids, so the caller learns the answer
 * from ShowModal and the switch from prompt_.
 */
#include "document/ui/DlgNextPromptTrans.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace doc::ui {

DlgNextPromptTrans::DlgNextPromptTrans(wxWindow* parent, doc::DlgNextPromptTrans& prompt)
    : wxDialog(parent, wxID_ANY, L"VELUMIR"), prompt_(prompt) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // The length is passed along, so the text needs no terminating null.
  sizer->Add(new wxStaticText(this, wxID_ANY, wxString(doc::DlgNextPromptTrans::kText.data(),
                                                       doc::DlgNextPromptTrans::kText.size())),
             0, wxALL, 16);
  check_ = new wxCheckBox(this, kCheckId,
                          wxString(doc::DlgNextPromptTrans::kCheckText.data(),
                                   doc::DlgNextPromptTrans::kCheckText.size()));
  check_->SetValue(prompt_.autoTranslate);
  sizer->Add(check_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 16);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* yes = new wxButton(this, wxID_OK, L"是");
  buttons->Add(yes, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, L"否"), 0);
  yes->SetDefault();
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(sizer);
  CentreOnParent();
  check_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    // The switch leads and the box follows: after the toggle the box shows prompt_'s value.
    // SetValue sends no event, so the handler does not run again.
    prompt_.ToggleAutoTranslate();
    check_->SetValue(prompt_.autoTranslate);
  });
}

}  // namespace doc::ui
