/*
 * Hosts web pages in dialogs through a web view that comes from a separately loaded module.
 * CBrowserIE wraps the module's two functions; a dialog first creates the view and then navigates,
 * and when no view could be made the navigation does nothing. The payment page also tells its
 * parent when it closes and refreshes the balance in the status bar.
 */
#include "cloud/ui/WebDialogs.h"

#include <dlfcn.h>

#include <cstring>

#include <wx/sizer.h>

#include "cloud/CloudAccount.h"
#include "cloud/ui/web/WebViewModule.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "services/IMainFrame.h"

namespace cloud::ui {

wxDEFINE_EVENT(EVT_PAYMENT_PAGE_CLOSED, wxCommandEvent);
wxDEFINE_EVENT(EVT_RECHARGE_FINISHED, wxCommandEvent);

namespace {

constexpr int kBrowserId = 102;

// When no view can be made the dialog is left without a sizer and stays empty; callers can tell by
// a null View().
void FillWithBrowser(wxDialog& dialog, CBrowserIE& browser, int id) {
  if (!browser.Create(&dialog, id)) return;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(browser.View(), 1, wxEXPAND);
  dialog.SetSizer(sizer);
}

// Reads a fixed field of 64 bytes that may lack a terminating zero: the length stops at the first
// zero or at 64, so a full field does not run into the next one.
std::string Field(const char* text) { return std::string(text, strnlen(text, 64)); }

// Holds either both functions or neither, so testing one is enough.
struct WebViewModule {
  WebViewNewProc create = nullptr;
  WebViewLoadProc load = nullptr;
};

// The module loaded once, from the folder beside the executable (the program's, built or
// installed), else by name through the executable's run path (a test program in the build);
// never unloaded, as the toolkit keeps types the web engine registers. Null functions without it.
const WebViewModule& LoadedWebViewModule() {
  // The static makes the search run once, and its result is kept: a failure is not tried again
  // during the run.
  static const WebViewModule module = [] {
    WebViewModule found;
    const std::string beside =
        platform::NativePath(platform::FolderOf(platform::ModulePath()) + L"/" +
                             platform::Utf8ToWide(kWebViewFolder) + L"/" +
                             platform::Utf8ToWide(kWebViewModule));
    // RTLD_NOW resolves the module's functions during the load, so an unresolved one makes dlopen
    // fail here instead of breaking a later call.
    void* handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) handle = ::dlopen(kWebViewModule, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) return found;
    found.create = reinterpret_cast<WebViewNewProc>(::dlsym(handle, kWebViewNew));
    found.load = reinterpret_cast<WebViewLoadProc>(::dlsym(handle, kWebViewLoad));
    // With one of the two missing both are cleared, which keeps CBrowserIE from making a view it
    // could not navigate.
    if (!found.create || !found.load) found = {};
    return found;
  }();
  return module;
}

}  // namespace

bool CBrowserIE::Create(wxWindow* parent, int id) {
  const WebViewModule& module = LoadedWebViewModule();
  if (!module.create) return false;
  view_ = module.create(parent, id);
  return view_ != nullptr;
}

// A non-null view_ proves that the module was loaded with both functions, so load needs no test of
// its own.
void CBrowserIE::Navigate(const std::wstring& address) {
  if (view_) LoadedWebViewModule().load(view_, address.c_str());
}

CDlgHTMLContainer::CDlgHTMLContainer(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"价格表", wxDefaultPosition, wxSize(700, 900),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  SetMinSize(wxSize(700, 900));
}

// Just stores the address; call it before OnInitDialog, which does the navigating.
void CDlgHTMLContainer::Open(const std::wstring& address, const std::wstring& progId) {
  (void)progId;  // pages get no native object to script
  address_ = address;
}

bool CDlgHTMLContainer::OnInitDialog() {
  FillWithBrowser(*this, browser_, kBrowserId);
  if (!browser_.View()) return false;
  const bool file = !address_.empty() && address_.front() == L'/';
  browser_.Navigate(file ? L"file://" + address_ : address_);
  return true;
}

// Copies the request, so the caller's need not outlive the constructor; a null one leaves request_
// at its defaults. The copy must precede PaymentPageUrl, which reads it.
CDlgRechargePay::CDlgRechargePay(const PaymentRequest* request, wxWindow* parent,
                                 app::IStatusSink* status)
    : wxDialog(parent, wxID_ANY, L"充值描码付款", wxDefaultPosition, wxSize(520, 640),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      status_(status) {
  if (request) request_ = *request;
  FillWithBrowser(*this, browser_, 941);
  address_ = PaymentPageUrl(request_);
  browser_.Navigate(address_);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgRechargePay::OnClose, this);
}

// Covers a dialog destroyed without a close event, for example along with its parent. status_ is
// not owned and must still exist at this point.
CDlgRechargePay::~CDlgRechargePay() { ShowBalance(); }

void CDlgRechargePay::ShowBalance() {
  if (status_) status_->SetStatusText(4, BalancePaneText(Account().balance));
}

void CDlgRechargePay::OnClose(wxCloseEvent&) {
  if (wxWindow* parent = GetParent()) {
    // ProcessEvent runs the parent's handler before it returns, so the balance shown afterwards
    // includes any change that handler made.
    wxCommandEvent closed(EVT_PAYMENT_PAGE_CLOSED);
    closed.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(closed);
  }
  ShowBalance();
  // A dialog's default close only hides it: the page and its web view would live on until the
  // recharge dialog goes.
  Destroy();
}

CDlgChatGPT::CDlgChatGPT(const char* record, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"ChatGPT", wxDefaultPosition, wxSize(800, 700),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  const std::string name = record ? Field(record) : std::string();
  // The second field starts 64 bytes in, so a non-null record must provide 128 readable bytes.
  const std::string code = record ? Field(record + 64) : std::string();
  FillWithBrowser(*this, browser_, 1119);
  browser_.Navigate(AccountPageUrl(name, code));
}

DlgWebPage1::DlgWebPage1(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"首页", wxDefaultPosition, wxSize(800, 700),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  FillWithBrowser(*this, browser_, 941);
  browser_.Navigate2(PricePageUrl());
}

}  // namespace cloud::ui
