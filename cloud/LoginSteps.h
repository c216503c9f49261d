// The steps of the login dialog that touch the stored login: the phone number with its
// verification code, and the saved login code.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace cloud {

inline constexpr wchar_t kPhoneLengthMessage[] = L"请输入11位的手机号";

// "获取验证码": a number of another length than 11 characters is refused with its message
// and nothing is stored; else it becomes [USER] MobilePhone and the configured verification
// code ([USER] VerifyCode, none by default) is returned for the code field.
std::optional<std::wstring> RequestVerificationCode(std::wstring_view phone);
// "保存密码": the code goes to credentials.ini; false when it could not be written.
bool SaveLoginCode(std::wstring_view code);

}  // namespace cloud
