// Windows that show pages of the account server: the price list, the payment page of a
// recharge, the account page and the start page. Pages reach nothing native: no object of the
// program is exposed to their scripts.
#pragma once
#include <string>

#include <wx/dialog.h>
#include <wx/event.h>

#include "cloud/RechargeLogic.h"

namespace app {
class IStatusSink;
}

namespace cloud::ui {

// Sent to the payment page's parent when the page closes, and by the recharge dialog to its
// owner once the balance was asked again.
wxDECLARE_EVENT(EVT_PAYMENT_PAGE_CLOSED, wxCommandEvent);
wxDECLARE_EVENT(EVT_RECHARGE_FINISHED, wxCommandEvent);

// The web view a dialog hosts, made by the web view module (loaded at the first Create); calls
// on an unbound wrapper do nothing.
class CBrowserIE {
 public:
  // False when the module cannot be loaded or the platform has no web view backend.
  bool Create(wxWindow* parent, int id);
  void Navigate(const std::wstring& address);
  void Navigate2(const std::wstring& address) { Navigate(address); }
  wxWindow* View() const { return view_; }

 private:
  wxWindow* view_ = nullptr;
};

// A local file or address ("价格表"), modal, at least 700 x 900 pixels.
class CDlgHTMLContainer : public wxDialog {
 public:
  explicit CDlgHTMLContainer(wxWindow* parent);
  // The address to show; the second argument named an automation object for the page, which
  // pages never get here.
  void Open(const std::wstring& address, const std::wstring& progId = {});
  bool OnInitDialog();
  CBrowserIE& Browser() { return browser_; }

 private:
  CBrowserIE browser_;
  std::wstring address_;
};

// The payment page ("充值描码付款") of one request, modeless. When it closes it shows the
// balance in pane 4 of status (none: nowhere).
class CDlgRechargePay : public wxDialog {
 public:
  CDlgRechargePay(const PaymentRequest* request, wxWindow* parent,
                  app::IStatusSink* status = nullptr);
  ~CDlgRechargePay() override;
  CBrowserIE& Browser() { return browser_; }
  const std::wstring& Address() const { return address_; }

 private:
  void OnClose(wxCloseEvent& event);
  void ShowBalance();
  PaymentRequest request_;
  CBrowserIE browser_;
  std::wstring address_;
  app::IStatusSink* status_ = nullptr;
};

// The account's own page, modeless.
class CDlgChatGPT : public wxDialog {
 public:
  // record: user name and user code, 64 bytes each (may be null).
  CDlgChatGPT(const char* record, wxWindow* parent);
  CBrowserIE& Browser() { return browser_; }

 private:
  CBrowserIE browser_;
};

// The start page with the prices ("首页"), modeless.
class DlgWebPage1 : public wxDialog {
 public:
  explicit DlgWebPage1(wxWindow* parent);
  CBrowserIE& Browser() { return browser_; }

 private:
  CBrowserIE browser_;
};

}  // namespace cloud::ui
