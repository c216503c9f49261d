/*
 * Runs the creation form: the base class shows and reads the fields, and OnOk lets the dialog end
 * once the presenter raises no objection.
 */
#include "document/ui/DlgLibNew.h"

#include "document/ui/FormControls.h"
#include "platform/ui.h"

namespace doc::ui {

DlgLibNew::DlgLibNew(wxWindow* parent, LibNewPresenter& presenter)
    : LibFormDialog(parent, L"创建知识库(目录和文件)", presenter.form), presenter_(presenter) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(BuildFields(true), 1, wxEXPAND | wxALL, 10);
  top->Add(OkCancelRow(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(top);
  ShowForm();
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

// Bound in place of wxDialog's own OK handling, so EndModal here is what accepts. An empty refusal
// means the form passed.
void DlgLibNew::OnOk() {
  ReadEdits();
  const std::wstring refusal = presenter_.CheckBeforeOk();
  if (!refusal.empty()) {
    platform::ShowMessage(refusal, L"温馨提示", platform::Buttons::Ok, platform::Icon::Warning);
    name_->SetFocus();
    return;
  }
  EndModal(wxID_OK);
}

}  // namespace doc::ui
