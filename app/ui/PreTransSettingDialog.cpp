#include "app/ui/PreTransSettingDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace app::ui {

namespace {

wxCheckBox* MakeBox(wxWindow* parent, wxSizer* sizer, const wchar_t* label, bool value) {
  auto* box = new wxCheckBox(parent, wxID_ANY, label);
  box->SetValue(value);
  sizer->Add(box, 0, wxALL, 4);
  return box;
}

}  // namespace

DlgPreTransSetting::DlgPreTransSetting(wxWindow* parent, doc::PreTransSettingForm& form,
                                       std::function<void()> showCloudSettings,
                                       std::function<bool()> accountEngines)
    : wxDialog(parent, wxID_ANY, L"翻译设置"),
      form_(form),
      showCloudSettings_(std::move(showCloudSettings)),
      accountEnginesOn_(std::move(accountEngines)) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, L"建议（只）选一个云翻译引擎用于全文预译:"), 0,
           wxALL, 6);
  auto* engines = new wxStaticBoxSizer(wxVERTICAL, this, L"云翻译引擎：");
  f2_ = MakeBox(engines->GetStaticBox(), engines, L" F2", form.f2);
  f2Term_ = MakeBox(engines->GetStaticBox(), engines, L" F2术语一致", form.f2Term);
  giftTraffic_ = MakeBox(engines->GetStaticBox(), engines, L" 澄澜F1（赠送流量）", form.giftTraffic);
  auto* apis = new wxBoxSizer(wxHORIZONTAL);
  accountEngines_ = MakeBox(engines->GetStaticBox(), apis, L" 云翻译APIs", form.accountEngines);
  auto* view = new wxButton(engines->GetStaticBox(), wxID_ANY, L"查看");
  apis->Add(view, 0, wxALL, 2);
  engines->Add(apis);
  top->Add(engines, 0, wxALL | wxEXPAND, 6);
  auto* other = new wxStaticBoxSizer(wxVERTICAL, this, L"其它");
  wordDirect_ = MakeBox(other->GetStaticBox(), other, L"单词/术语直通", form.wordDirect);
  localTm_ = MakeBox(other->GetStaticBox(), other, L"  TM匹配", form.localTm);
  top->Add(other, 0, wxALL | wxEXPAND, 6);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 6);
  SetSizerAndFit(top);
  // F2 terms need the default engine.
  f2Term_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (f2Term_->GetValue()) f2_->SetValue(true);
  });
  f2_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (!f2_->GetValue()) f2Term_->SetValue(false);
  });
  view->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    ReadBoxes();
    event.Skip();
  }, wxID_OK);
}

void DlgPreTransSetting::OnView() {
  if (showCloudSettings_) showCloudSettings_();
  if (accountEnginesOn_) accountEngines_->SetValue(accountEnginesOn_());
}

void DlgPreTransSetting::ReadBoxes() {
  form_.wordDirect = wordDirect_->GetValue();
  form_.localTm = localTm_->GetValue();
  form_.f2 = f2_->GetValue();
  form_.f2Term = f2Term_->GetValue() && form_.f2;
  form_.giftTraffic = giftTraffic_->GetValue();
  form_.accountEngines = accountEngines_->GetValue();
}

}  // namespace app::ui
