// The engines' access keys, kept out of config.ini and the program folder: credentials.ini in
// the user's config folder ("velumir", mode 0700), the file mode 0600, section [ENGINES], one
// key per engine code, and the saved login code in [USER]. No key is ever logged or shown.
#pragma once
#include <string>
#include <string_view>

namespace cloud {

std::wstring CredentialsPath();
// Empty when the file or the key is missing.
std::wstring ReadEngineKey(std::wstring_view engineCode);
// False when the file could not be written.
bool WriteEngineKey(std::wstring_view engineCode, std::wstring_view key);
// Any value of the file: "" when the file or the value is missing; false when not written.
std::wstring ReadCredential(std::wstring_view section, std::wstring_view name);
bool WriteCredential(std::wstring_view section, std::wstring_view name, std::wstring_view value);
// The saved login code ([USER] UserKey of credentials.ini; never in config.ini).
std::wstring ReadUserKey();
bool WriteUserKey(std::wstring_view key);

}  // namespace cloud
