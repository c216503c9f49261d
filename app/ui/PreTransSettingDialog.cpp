/*
 * Edits a caller's form through six check boxes. The constructor shows the form's values; after
 * that each click reads the boxes into the form, lets the toggle callback adjust it and shows the
 * result again. The form is held by reference, so it must outlive the dialog, and clicks change it
 * before OK is pressed.
 */
#include "app/ui/PreTransSettingDialog.h"

#include "document/PreTransSettingBoxes.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace app::ui {

namespace {

// Parent and sizer are separate because they can differ: the account-engines box is a child of the
// static box but is placed by the horizontal sizer it shares with the view button.
wxCheckBox* MakeBox(wxWindow* parent, wxSizer* sizer, int id, const wchar_t* label, bool value) {
  auto* box = new wxCheckBox(parent, id, label);
  box->SetValue(value);
  sizer->Add(box, 0, wxALL, 4);
  return box;
}

}  // namespace

DlgPreTransSetting::DlgPreTransSetting(wxWindow* parent, doc::PreTransSettingForm& form,
                                       std::function<void()> showCloudSettings,
                                       std::function<bool()> accountEngines, BoxToggle toggle)
    : wxDialog(parent, wxID_ANY, L"翻译设置"),
      form_(form),
      showCloudSettings_(std::move(showCloudSettings)),
      accountEnginesOn_(std::move(accountEngines)),
      toggle_(std::move(toggle)) {
  namespace box = doc::prebox;
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, L"建议（只）选一个云翻译引擎用于全文预译:"), 0,
           wxALL, 6);
  auto* engines = new wxStaticBoxSizer(wxVERTICAL, this, L"云翻译引擎：");
  f2_ = MakeBox(engines->GetStaticBox(), engines, box::kF2, L" F2", form.f2);
  f2Term_ = MakeBox(engines->GetStaticBox(), engines, box::kF2Term, L" F2术语一致",
                    form.f2Term);
  giftTraffic_ = MakeBox(engines->GetStaticBox(), engines, box::kGiftTraffic,
                         L" 澄澜F1（赠送流量）", form.giftTraffic);
  auto* apis = new wxBoxSizer(wxHORIZONTAL);
  accountEngines_ = MakeBox(engines->GetStaticBox(), apis, box::kAccountEngines, L" 云翻译APIs",
                            form.accountEngines);
  auto* view = new wxButton(engines->GetStaticBox(), wxID_ANY, L"查看");
  apis->Add(view, 0, wxALL, 2);
  engines->Add(apis);
  top->Add(engines, 0, wxALL | wxEXPAND, 6);
  auto* other = new wxStaticBoxSizer(wxVERTICAL, this, L"其它");
  wordDirect_ = MakeBox(other->GetStaticBox(), other, box::kWordDirect, L"单词/术语直通",
                        form.wordDirect);
  localTm_ = MakeBox(other->GetStaticBox(), other, box::kLocalTm, L"  TM匹配", form.localTm);
  top->Add(other, 0, wxALL | wxEXPAND, 6);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 6);
  SetSizerAndFit(top);
  // Runs after the six boxes exist, since Box returns the stored pointers and they are null until
  // then. An id added here also needs a case in Box, because the result is used without a null
  // check.
  for (int id : {box::kF2, box::kF2Term, box::kGiftTraffic, box::kAccountEngines,
                 box::kWordDirect, box::kLocalTm}) {
    Box(id)->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { OnBox(id); });
  }
  view->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); });
  // The boxes are read first; Skip then lets wxDialog's own OK handling run and close the dialog.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    ReadBoxes();
    event.Skip();
  }, wxID_OK);
}

// Only the account-engines box is refreshed here. The form takes the new value at the next
// ReadBoxes, on a click or on OK. Either callback may be empty.
void DlgPreTransSetting::OnView() {
  if (showCloudSettings_) showCloudSettings_();
  if (accountEnginesOn_) accountEngines_->SetValue(accountEnginesOn_());
}

wxCheckBox* DlgPreTransSetting::Box(int id) const {
  namespace box = doc::prebox;
  switch (id) {
    case box::kF2: return f2_;
    case box::kF2Term: return f2Term_;
    case box::kGiftTraffic: return giftTraffic_;
    case box::kAccountEngines: return accountEngines_;
    case box::kWordDirect: return wordDirect_;
    case box::kLocalTm: return localTm_;
    default: return nullptr;
  }
}

// The order matters: the callback must see the state after the click, and the boxes must be set
// after it to show what it changed.
void DlgPreTransSetting::OnBox(int id) {
  ReadBoxes();
  if (toggle_) toggle_(id, form_);
  ShowBoxes();
}

// SetValue on a check box sends no wxEVT_CHECKBOX, so this does not lead back into OnBox.
void DlgPreTransSetting::ShowBoxes() {
  wordDirect_->SetValue(form_.wordDirect);
  localTm_->SetValue(form_.localTm);
  f2_->SetValue(form_.f2);
  f2Term_->SetValue(form_.f2Term);
  giftTraffic_->SetValue(form_.giftTraffic);
  accountEngines_->SetValue(form_.accountEngines);
}

void DlgPreTransSetting::ReadBoxes() {
  form_.wordDirect = wordDirect_->GetValue();
  form_.localTm = localTm_->GetValue();
  form_.f2 = f2_->GetValue();
  // This switch counts only together with f2, which must therefore be read first. With f2 unticked
  // and this box ticked, false is stored, and ShowBoxes clears the tick unless the callback sets
  // the field.
  form_.f2Term = f2Term_->GetValue() && form_.f2;
  form_.giftTraffic = giftTraffic_->GetValue();
  form_.accountEngines = accountEngines_->GetValue();
}

}  // namespace app::ui
