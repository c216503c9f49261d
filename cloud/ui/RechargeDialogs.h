// The recharge dialog ("云翻译充值") and the recharge history ("充值记录查询").
#pragma once
#include <cstdint>
#include <string>

#include <wx/dialog.h>

class wxButton;
class wxRadioButton;
class wxTextCtrl;

namespace cloud::ui {

class CDlgRechargePay;

class CDlgRecharge : public wxDialog {
 public:
  explicit CDlgRecharge(wxWindow* parent);
  // Pay type "weixin" or "alibaba".
  void StartPayment(const char* payType);
  wxRadioButton* Radio(int index) const { return radios_[index]; }
  wxTextCtrl* AmountEdit() const { return amount_; }
  wxButton* WeixinButton() const { return weixin_; }
  wxButton* AlibabaButton() const { return alibaba_; }
  CDlgRechargePay* PaymentPage() const { return page_; }

 private:
  void UncheckAmounts();
  void OnPaymentPageClosed(wxCommandEvent& event);
  wxRadioButton* radios_[5] = {};
  wxRadioButton* none_ = nullptr;  // takes the check when the user types an amount
  wxTextCtrl* amount_ = nullptr;
  wxButton* weixin_ = nullptr;
  wxButton* alibaba_ = nullptr;
  CDlgRechargePay* page_ = nullptr;
};

}  // namespace cloud::ui
