/*
 * Supplies the cloud client's windows and links their controls back to the application's cloud
 * objects. InstallCloudWindows stores the document, then publishes the one DialogCloudWindows
 * object, through which commands open dialogs and the settings switches reach the document's cloud
 * services. Record, price and recharge windows are modeless and destroy themselves on closing,
 * while login, settings and HTML pages run modally on the stack. The chat window is separate, made
 * on first use and tracked by a weak reference.
 */
#include "app/ui/CloudWindows.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/weakref.h>

#include "app/AccountCloudClient.h"
#include "app/CloudWindows.h"
#include "app/ui/ModalDialogs.h"
#include "app/TheApp.h"
#include "services/ICloudClient.h"
#include "services/ICloudServices.h"
#include "services/document/IDocServices.h"
#include "cloud/HttpClient.h"
#include "cloud/ui/ChatDialog.h"
#include "cloud/ui/CloudErrPrompt.h"
#include "cloud/ui/DlgLogin.h"
#include "cloud/ui/RechargeDialogs.h"
#include "cloud/ui/TransCloudSet.h"
#include "cloud/ui/TranslateQuery.h"
#include "cloud/ui/WebDialogs.h"

namespace app::ui {

namespace {

// A window without a parent that goes for good when it is closed, instead of staying hidden.
void ShowModeless(wxDialog* dialog) {
  // The dialog is allocated with new and no pointer to it is kept, so closing has to destroy it.
  // Destroy on a top-level window defers the deletion until pending events are handled, which is
  // why the event can still be skipped to the default handling.
  dialog->Bind(wxEVT_CLOSE_WINDOW, [dialog](wxCloseEvent& event) {
    dialog->Destroy();
    event.Skip();
  });
  dialog->Show();
}

wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

// The settings dialog's switch boxes run the document's toggles and show the switches after.
cloud::ui::TransCloudSetLinks::Switches Toggled(void (cloud::ICloudServices::*toggle)()) {
  // The toggle runs only when windows are installed and their document has cloud services. The
  // switches are read back in either case, so without a document the dialog gets the unchanged
  // values and its boxes return to the real state.
  if (ICloudWindows* windows = CloudWindows())
    if (cloud::ICloudServices* services = windows->DocumentCloud()) (services->*toggle)();
  const CloudSwitches& s = TheApp().cloudSwitches;
  return {s.giftTrafficEnabled, s.f2Enabled, s.f2TermEnabled};
}

// Creates the chat dialog on first use; hiding a window never made does nothing.
class LazyChatWindow : public cloud::IChatWindow {
 public:
  void SetEngineFile(const std::wstring& file) override { Window().SetEngineFile(file); }
  void SelectLanguages(int source, int target) override { Window().SelectLanguages(source, target); }
  void SetText(const std::wstring& text) override { Window().SetText(text); }
  void Prepare() override { Window().Prepare(); }
  void Show() override { Window().Show(); }
  void Hide() override {
    if (window_) window_->Hide();
  }

 private:
  cloud::ui::DlgChatGpt& Window() {
    // The weak reference turns null when the dialog is destroyed, for example along with its
    // parent, so the next call makes a fresh one instead of using a dangling pointer.
    if (!window_) window_ = new cloud::ui::DlgChatGpt(TopWindow());
    return *window_;
  }
  wxWeakRef<cloud::ui::DlgChatGpt> window_;
};

// Null when there is no cloud client or it is of another class, hence the test before each use in
// the links below.
AccountCloudClient* Client() { return dynamic_cast<AccountCloudClient*>(TheApp().cloud.get()); }

// The links look up the client and the document at the moment of the click and capture nothing, so
// they stay usable if either is replaced while the dialog is open.
cloud::ui::TransCloudSetLinks SettingsLinks() {
  cloud::ui::TransCloudSetLinks links;
  links.toggleGiftTraffic = [] { return Toggled(&cloud::ICloudServices::ToggleGiftTraffic); };
  links.toggleF2 = [] { return Toggled(&cloud::ICloudServices::ToggleF2Translation); };
  links.toggleF2Terms = [] { return Toggled(&cloud::ICloudServices::ToggleF2Term); };
  links.showPriceList = [] { if (Client()) Client()->ShowPriceList(); };
  links.showRecharge = [] { ShowModeless(new cloud::ui::CDlgRecharge(nullptr, &MainFrameStatus())); };
  links.showTranslationRecords = [] { if (Client()) Client()->ShowTranslationRecords(); };
  links.showAccountPage = [] { if (Client()) Client()->ShowAccountPage(); };
  links.applySelection = [](const std::wstring& names) {
    if (TheApp().cloud) TheApp().cloud->ApplyEngineSelection(names);
  };
  return links;
}

// The cloud client's dialogs over the top window (the modal ones) or without a parent.
class DialogCloudWindows : public ICloudWindows {
 public:
  void ShowRecharge() override {
    ShowModeless(new cloud::ui::CDlgRecharge(nullptr, &MainFrameStatus()));
  }
  void ShowRechargeModal() override {
    cloud::ui::CDlgRecharge dialog(TopWindow(), &MainFrameStatus());
    ShowModalDialog(dialog);
  }
  void ShowRechargeRecords() override { ShowModeless(new cloud::ui::CDlgRechargeQuery(nullptr)); }
  void ShowTranslationRecords() override {
    ShowModeless(new cloud::ui::CDlgTranslateQuery(nullptr));
  }
  void ShowCloudSettings(int giftTraffic, int f2, int f2Terms) override {
    cloud::ui::CDlgTransCloudSet dialog(TopWindow(), SettingsLinks(), giftTraffic, f2, f2Terms);
    ShowModalDialog(dialog);
  }
  bool Login(const LoginFields& fields, int mode) override {
    cloud::ui::DlgLogin dialog(
        TopWindow(),
        {fields.nickname, fields.userName, fields.userCode, fields.mobilePhone, fields.userKey},
        mode, [] {
          // Passed to the dialog as a callback; the client is looked up when it runs, and nothing
          // happens if there is none.
          if (TheApp().cloud) TheApp().cloud->StartCloudClient();
        });
    return ShowModalDialog(dialog) == wxID_OK;
  }
  void ShowHtmlFile(const std::wstring& control, const std::wstring& path) override {
    cloud::ui::CDlgHTMLContainer dialog(TopWindow());
    // Mind the order: Open takes the path first, the reverse of this method's parameters. The page
    // is loaded and the dialog set up before the modal loop starts.
    dialog.Open(path, control);
    dialog.OnInitDialog();
    ShowModalDialog(dialog);
  }
  void ShowPricePage() override { ShowModeless(new cloud::ui::DlgWebPage1(nullptr)); }
  void ShowAccountPage(const AccountPageFields& fields) override {
    ShowModeless(new cloud::ui::CDlgChatGPT(reinterpret_cast<const char*>(&fields), nullptr));
  }
  cloud::ICloudServices* DocumentCloud() override {
    return document_ ? document_->Links().cloud : nullptr;
  }
  // The pointer is not owned: the document must outlive its use here, or be replaced by another
  // call, with null meaning no document.
  void UseDocument(doc::IDocServices* document) { document_ = document; }

 private:
  doc::IDocServices* document_ = nullptr;
};

DialogCloudWindows& Windows() {
  static DialogCloudWindows windows;
  return windows;
}

}  // namespace

ICloudWindows& ProgramCloudWindows() { return Windows(); }

cloud::IChatWindow& ChatWindow() {
  static LazyChatWindow window;
  return window;
}

void OpenFailurePrompt(const std::wstring& text, cloud::FailurePromptLinks links) {
  new cloud::ui::DlgCloudErrPormp(text, std::move(links));
}

void InstallCloudWindows(doc::IDocServices* document) {
  // A slow account server must not keep the main window from appearing: while a request of
  // the main thread waits, the windows go on painting and sizing (input waits its turn).
  cloud::SetWaitHook([] {
    // Three cases: without an application nothing can be painted; with an active loop that loop
    // yields; before the main loop a temporary one does.
    if (!wxTheApp) return;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
      // A loop that is already yielding is left alone, since a nested yield is an error in wx.
      // Limiting the yield to the UI category keeps clicks and keys queued, so no command can
      // start in the middle of the waiting request.
      if (!loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_UI);
      return;
    }
    wxGUIEventLoop starting;  // the start-up runs before the main loop
    starting.YieldFor(wxEVT_CATEGORY_UI);
  });
  // The document is set before the windows are published, so whoever gets them through
  // CloudWindows already finds its services.
  Windows().UseDocument(document);
  SetCloudWindows(&Windows());
}

}  // namespace app::ui
