/*
 * Checks a phone number's length before storing it in the settings, hands back the configured
 * verification code, and passes the login code on to WriteUserKey.
 */
#include "cloud/LoginSteps.h"

#include "cloud/EngineCredentials.h"
#include "common/Settings.h"
#include "platform/ui.h"

namespace cloud {

namespace keys = common::settings::keys;

std::optional<std::wstring> RequestVerificationCode(std::wstring_view phone) {
  if (phone.size() != 11) {
    platform::ShowMessage(kPhoneLengthMessage);
    return std::nullopt;
  }
  common::settings::WriteText(keys::MobilePhone, phone);
  return common::settings::ReadText(keys::LoginVerifyCode);
}

bool SaveLoginCode(std::wstring_view code) { return WriteUserKey(code); }

}  // namespace cloud
