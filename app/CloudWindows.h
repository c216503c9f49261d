// The windows the cloud client's commands open, handed over by the GUI at start-up.
#pragma once
#include <string>

namespace cloud {
class ICloudServices;
}

namespace app {

// What the login dialog is handed: the stored [USER] values and the saved (protected) login.
struct LoginFields {
  std::wstring nickname, userName, userCode, mobilePhone, userKey;
};

// The account page's record: user name and user code as NUL-terminated UTF-8, at most 63 bytes.
struct AccountPageFields {
  char userName[64] = {};
  char userCode[64] = {};
};
static_assert(sizeof(AccountPageFields) == 128);

// The windows of the cloud client's commands, made by the GUI. Every method opens its window
// at once; the modal ones return when it closes.
class ICloudWindows {
 public:
  virtual ~ICloudWindows() = default;
  virtual void ShowRecharge() = 0;       // recharge dialog, modeless, a new one each time
  virtual void ShowRechargeModal() = 0;  // the same dialog, modal
  virtual void ShowRechargeRecords() = 0;
  virtual void ShowTranslationRecords() = 0;
  // The engine settings with the stored gift-traffic, F2 and F2-terms switches.
  virtual void ShowCloudSettings(int giftTraffic, int f2, int f2Terms) = 0;
  // The login dialog, modal; true on OK.
  virtual bool Login(const LoginFields& fields, int mode) = 0;
  // A local page in the HTML dialog, modal.
  virtual void ShowHtmlFile(const std::wstring& control, const std::wstring& path) = 0;
  virtual void ShowPricePage() = 0;                                  // the price web page, modeless
  virtual void ShowAccountPage(const AccountPageFields& fields) = 0;  // modeless
  // The document's cloud services (its switch toggles); null while it has none.
  virtual cloud::ICloudServices* DocumentCloud() = 0;
};

// The windows in use, answering the previous ones; null while there are none (a headless run),
// and then their commands are disabled.
ICloudWindows* SetCloudWindows(ICloudWindows* windows);
ICloudWindows* CloudWindows();

}  // namespace app
