// The windows of the cloud client's commands, installed by the GUI; without them their commands
// are disabled.
#pragma once
#include <functional>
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

struct CloudDialogHooks {
  std::function<void()> showRecharge;       // recharge dialog, modeless, a new one each time
  std::function<void()> showRechargeModal;  // the same dialog, modal
  std::function<void()> showRechargeRecords;
  std::function<void()> showTranslationRecords;
  // The engine settings with the stored gift-traffic, F2 and F2-terms switches.
  std::function<void(int giftTraffic, int f2, int f2Terms)> showCloudSettings;
  // The login dialog, modal; true on OK.
  std::function<bool(const LoginFields& fields, int mode)> login;
  // A local page in the HTML dialog, modal.
  std::function<void(const std::wstring& control, const std::wstring& path)> showHtmlFile;
  std::function<void()> showPricePage;  // the price web page, modeless
  std::function<void(const AccountPageFields& fields)> showAccountPage;  // modeless
  // The document's cloud services (its switch toggles); null while it has none.
  std::function<cloud::ICloudServices*()> documentCloud;
};
CloudDialogHooks& CloudDialogs();

}  // namespace app
