// The engines' access keys and the saved login code, kept out of config.ini and the program
// folder. Where the desktop's secret service answers they are kept there (each under the
// attributes application "velumir", file the path of credentials.ini, section and name), and a
// value still found in credentials.ini is moved into it at its first read. Without a service
// (a bare X session, CI) they stay in credentials.ini in the user's config folder ("velumir",
// mode 0700), the file mode 0600: section [ENGINES], one key per engine code, and the saved login
// code in [USER]. No key is ever logged or shown.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "cloud/SecretService.h"

namespace cloud {

// The store in use besides the file: the desktop's secret service found at the first use, or
// nullptr (credentials.ini alone).
const SecretStore* SecretsInUse();
// Puts store in place of the one in use (nullptr: credentials.ini alone) and gives back the
// one it replaces; for tests and tools.
std::unique_ptr<SecretStore> UseSecretStore(std::unique_ptr<SecretStore> store);

std::wstring CredentialsPath();
// Empty when the file or the key is missing.
std::wstring ReadEngineKey(std::wstring_view engineCode);
// False when the file could not be written.
bool WriteEngineKey(std::wstring_view engineCode, std::wstring_view key);
// Any value: "" when it is missing; false when it could not be kept. An empty value clears it.
std::wstring ReadCredential(std::wstring_view section, std::wstring_view name);
bool WriteCredential(std::wstring_view section, std::wstring_view name, std::wstring_view value);
// The saved login code ([USER] UserKey of credentials.ini; never in config.ini).
std::wstring ReadUserKey();
bool WriteUserKey(std::wstring_view key);

}  // namespace cloud
