#include "app/ui/CloudWindows.h"

#include <wx/app.h>

#include "app/AccountCloudClient.h"
#include "app/ui/ModalDialogs.h"
#include "cloud/ui/RechargeDialogs.h"
#include "cloud/ui/TranslateQuery.h"
#include "cloud/ui/WebDialogs.h"

namespace app::ui {

namespace {

// A window without a parent that goes for good when it is closed, instead of staying hidden.
void ShowModeless(wxDialog* dialog) {
  dialog->Bind(wxEVT_CLOSE_WINDOW, [dialog](wxCloseEvent& event) {
    dialog->Destroy();
    event.Skip();
  });
  dialog->Show();
}

wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

}  // namespace

void InstallCloudWindows() {
  CloudDialogHooks& hooks = CloudDialogs();
  hooks.showRecharge = [] { ShowModeless(new cloud::ui::CDlgRecharge(nullptr)); };
  hooks.showRechargeModal = [] {
    cloud::ui::CDlgRecharge dialog(TopWindow());
    ShowModalDialog(dialog);
  };
  hooks.showHtmlFile = [](const std::wstring& control, const std::wstring& path) {
    cloud::ui::CDlgHTMLContainer dialog(TopWindow());
    dialog.Open(path, control);
    dialog.OnInitDialog();
    ShowModalDialog(dialog);
  };
  hooks.showRechargeRecords = [] { ShowModeless(new cloud::ui::CDlgRechargeQuery(nullptr)); };
  hooks.showTranslationRecords = [] {
    ShowModeless(new cloud::ui::CDlgTranslateQuery(nullptr));
  };
  hooks.showPricePage = [] { ShowModeless(new cloud::ui::DlgWebPage1(nullptr)); };
  hooks.showAccountPage = [](const AccountPageFields& fields) {
    ShowModeless(
        new cloud::ui::CDlgChatGPT(reinterpret_cast<const char*>(&fields), nullptr));
  };
}

}  // namespace app::ui
