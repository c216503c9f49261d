// What both engine plug-ins share: result codes, the price arithmetic, the character count, the
// text converters and the bounded writes into the caller's buffers. Links nothing of the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "services/EngineAbi.h"

namespace plugins::frame {

// Result codes the exports return; the program holds their messages.
enum EngineCode : std::uint16_t {
  kCodeSuccess = ENGINE_CODE_SUCCESS,
  kCodeConnectFailed = 8110,  // "连接服务器失败"
  kCodeEmptyArgument = 8410,  // "接口参数不能为空"
  kCodeUndefined = 8500,      // "未定义的错误"
  kCodeBadServerData = 8502,  // "解析服务器数据错误"
  kCodeSourceLanguage = 8601, // "不支持原文语种"
  kCodeSameLanguage = 8602,   // "原文与译文语种不能相同"
  kCodeEngineInfo = 8603,     // "云平台库相关信息错误"
  kCodeTimeout = 8604,        // "网络(收或发)超时"
  kCodeServerError = 8900,    // "服务器响应错误"
  kCodeNoChat = 65535,        // not in the program's table: "未定义的错误"
};

// Results of the language-pair check, shared by both engine clients.
enum PairResult : int { kPairOk = 0, kPairSame = -2, kPairUnknown = -41 };
// The code a translate export returns for a failed pair check.
std::uint16_t PairCode(int pairResult);

// The four translate exports; each has its answer size in the interface header.
enum class TranslateExport { Translate, Api, Free, F2 };
std::size_t AnswerSize(TranslateExport which);

// Runs an export's body; an exception leaving it gives failed (8500 for the coded exports).
template <class Body, class Result = std::invoke_result_t<Body>>
Result GuardExport(Body&& body, Result failed = Result(kCodeUndefined)) noexcept {
  try {
    return body();
  } catch (...) {
    return failed;
  }
}

// Writes text into a buffer of size bytes: at most size - 1 bytes, cut before a UTF-8
// character that would not fit whole, then a terminating zero. Nothing for size 0.
void WriteBounded(char* buffer, std::size_t size, std::string_view text);
// The length of a NUL-terminated text in a field of size bytes (the field may lack the NUL).
std::size_t FieldLength(const char* field, std::size_t size);

// Converters. The "ANSI" code page of these plug-ins is UTF-8; wide text is UTF-16.
std::u16string Utf8ToWide(std::string_view text);  // a malformed byte becomes U+FFFD
std::string WideToUtf8(std::u16string_view text);   // a lone surrogate becomes U+FFFD
std::string WideToAnsi(std::u16string_view text);
std::u16string AnsiToWide(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);      // through UTF-16, as the engines expect
std::u16string AnsiToCString(std::string_view text);
// The code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, unsigned long code);

// Every occurrence of what replaced, the search going on after each inserted replacement.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with);

// Cost of n characters at *price per 1000 (defaultPrice when *price is exactly 0), at least
// 0.001, written over *price. Returns 0.
int ComputeCost(std::uint32_t n, double* price, double defaultPrice);
// Rounds half away from zero to digits decimals.
double RoundToDigits(double value, int digits);

// UTF-16 code units of the text after the round trip through the ANSI code page.
std::int32_t TransCount(const char* text);
// Characters the balance pays for, saturated to the int32 range.
std::int32_t WordsByPrice(double balance, double price, double defaultPrice);
// Translate_GetInfo: count, cost, the affordable characters and the balance left (also written
// back through in->balance). 8410 when a pointer is missing.
std::uint16_t GetInfo(const TranslateInfoIn* in, TranslateInfoOut* out, double defaultPrice);
// Translate_GetVersion: "v1.0.0".
std::uint16_t GetVersion(char* buffer);

}  // namespace plugins::frame

namespace plugins::frame {

// Escaped line breaks of an answer made CR LF: every backslash-r-backslash-n when the text holds
// one, else every backslash-n.
std::string RestoreLineBreaks(std::string text);

}  // namespace plugins::frame

namespace plugins::frame {

// What each plug-in defines for the frame's exports: its price per 1000 characters when a
// caller gives 0, and the flows of its translate and chat exports.
double EngineDefaultPrice();
std::uint16_t EngineTranslate(TranslateExport which, const char* text, char* answer,
                              std::int32_t source, std::int32_t target, TranslateConfig* config);
std::uint16_t EngineChat(const char* text, char* answer, TranslateConfig* config);

}  // namespace plugins::frame
