#include "cloud/ui/RechargeDialogs.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cloud/ClientRun.h"
#include "cloud/RechargeLogic.h"
#include "cloud/ui/WebDialogs.h"
#include "platform/ui.h"

namespace cloud::ui {

CDlgRecharge::CDlgRecharge(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"云翻译充值", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
  static const int kIds[] = {1204, 1198, 1200, 1202, 954};
  static const wchar_t* kTexts[] = {L"2元", L"10元", L"50元", L"100元", L"500元"};
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* amounts = new wxBoxSizer(wxHORIZONTAL);
  amounts->Add(new wxStaticText(this, 942, L"充值金额(RMB) "), 0, wxALIGN_CENTER_VERTICAL);
  for (int i = 0; i < 5; ++i) {
    radios_[i] = new wxRadioButton(this, kIds[i], kTexts[i], wxDefaultPosition, wxDefaultSize,
                                   i == 0 ? wxRB_GROUP : 0);
    amounts->Add(radios_[i], 0, wxALL, 4);
  }
  none_ = new wxRadioButton(this, wxID_ANY, L"");
  none_->Hide();
  top->Add(amounts, 0, wxALL, 8);
  auto* other = new wxBoxSizer(wxHORIZONTAL);
  other->Add(new wxStaticText(this, 1051, L"其它:"), 0, wxALIGN_CENTER_VERTICAL);
  amount_ = new wxTextCtrl(this, 1002, L"", wxDefaultPosition, wxSize(160, -1), wxTE_CENTRE);
  amount_->SetFont(wxFont(wxFontInfo(18).Family(wxFONTFAMILY_SWISS).FaceName("Arial").Bold()));
  amount_->SetForegroundColour(wxColour(105, 105, 105));
  other->Add(amount_, 0, wxALL, 4);
  other->Add(new wxStaticText(this, 1220, L"(元)"), 0, wxALIGN_CENTER_VERTICAL);
  top->Add(other, 0, wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  weixin_ = new wxButton(this, 1206, L"微信支付");
  alibaba_ = new wxButton(this, 1207, L"支付宝");
  buttons->Add(weixin_, 0, wxALL, 4);
  buttons->Add(alibaba_, 0, wxALL, 4);
  top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);
  SetSizerAndFit(top);

  radios_[1]->SetValue(true);
  weixin_->SetFocus();
  weixin_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StartPayment(kPayTypeWeixin); });
  alibaba_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StartPayment(kPayTypeAlibaba); });
  amount_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UncheckAmounts(); });
  amount_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    UncheckAmounts();
    event.Skip();
  });
  Bind(EVT_PAYMENT_PAGE_CLOSED, &CDlgRecharge::OnPaymentPageClosed, this);
}

void CDlgRecharge::UncheckAmounts() { none_->SetValue(true); }

void CDlgRecharge::StartPayment(const char* payType) {
  double amount = 0;
  for (int i = 0; i < 5 && amount == 0; ++i)
    if (radios_[i]->GetValue()) amount = RadioAmount(i);
  if (amount == 0) {
    const std::wstring message = ReadOtherAmount(amount_->GetValue().ToStdWstring(), amount);
    if (!message.empty()) {
      platform::ShowMessage(message);
      return;
    }
  }
  const PaymentRequest request = MakePaymentRequest(amount, payType);
  weixin_->Disable();
  page_ = new CDlgRechargePay(&request, this);
  page_->Show();
}

void CDlgRecharge::OnPaymentPageClosed(wxCommandEvent& event) {
  if (event.GetEventObject() == page_) page_ = nullptr;  // the page destroys itself
  std::wstring detail, message;
  CClientRun::ClientAuth2(detail, message);
  if (wxWindow* owner = GetParent()) {
    wxCommandEvent done(EVT_RECHARGE_FINISHED);
    done.SetEventObject(this);
    owner->GetEventHandler()->ProcessEvent(done);
  }
  weixin_->Enable();
}

}  // namespace cloud::ui
