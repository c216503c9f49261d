/*
 * Converts text between wide, UTF-8 and ANSI forms and numbers to and from text. The encoding
 * functions end in the platform calls, and a conversion between the two narrow forms passes
 * through wide text. The integer readers share SkipSpaceAndSign and ReadDigits, which move one
 * position through the text; the floating-point readers and the point sizes all rest on
 * ParseLeadingDouble. None of the functions keeps state between calls, and those that return a
 * buffer hand it over in a smart pointer whose deleter matches its allocation.
 */
#include "common/Convert.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/CodePage.h"
#include "platform/System.h"
#include "platform/Utf.h"

namespace common {
namespace {

// The C library's isspace and isdigit in the "C" locale.
template <typename Char>
bool IsCSpace(Char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// ASCII digits only, so a full-width digit ends a number and subtracting '0' in ReadDigits gives 0
// to 9.
template <typename Char>
bool IsDigit(Char c) { return c >= '0' && c <= '9'; }

// Position after leading white space and an optional sign; negative tells the sign.
template <typename Char>
std::size_t SkipSpaceAndSign(std::basic_string_view<Char> text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  negative = false;
  // Only one sign is taken: "+-5" leaves "-5", in which ReadDigits finds no digit.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}

// Reads decimal digits from i; a value above limit stays at limit + 1. Returns the number of
// digits read.
template <typename Char>
std::size_t ReadDigits(std::basic_string_view<Char> text, std::size_t& i, std::uint64_t limit,
                       std::uint64_t& value) {
  std::size_t start = i;
  value = 0;
  // Digits past the limit are still consumed, so i ends after the whole number. With limit
  // 2147483647, "99999999999" settles at 2147483648, which tells the caller it was too large; ten
  // times that still fits 64 bits.
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    if (value > limit) value = limit + 1;
  }
  return i - start;
}

// The ASCII prefix of a text as narrow characters; a number never holds anything else.
std::string AsciiPrefix(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) {
    // A zero character ends the prefix too, and the test also covers a negative value where
    // wchar_t is signed.
    if (c <= 0 || c >= 0x80) break;
    out += static_cast<char>(c);
  }
  return out;
}

bool StartsHex(std::string_view s) {
  return s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// For a number that from_chars found out of range: true when it is too large (not too small).
// Compares the position of the first significant digit plus the exponent with zero.
bool OutOfRangeIsOverflow(std::string_view number, bool hex) {
  // A "p" exponent counts powers of two, so a hexadecimal digit weighs four. "1e400" gives 1 +
  // 400, too large; "0.001e-400" gives -2 - 400, too small.
  const int digitWeight = hex ? 4 : 1;
  std::size_t i = 0;
  long magnitude = 0;
  bool significant = false, fraction = false;
  for (; i < number.size(); ++i) {
    char c = number[i];
    if (c == '.') { fraction = true; continue; }
    if (!(hex ? IsHexDigit(c) : (c >= '0' && c <= '9'))) break;
    if (c != '0') significant = true;
    if (!fraction && significant) magnitude += digitWeight;
    if (fraction && !significant) magnitude -= digitWeight;
  }
  long exponent = 0;
  // The loop stops at the exponent letter, if there is one; in hexadecimal an "e" is a digit, so
  // only "p" stops it.
  if (i < number.size()) {
    ++i;  // 'e' or 'p'
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    // The cap keeps the exponent below 1000000000, which fits a 32-bit long, however many digits
    // follow.
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
      if (exponent < 100000000L) exponent = exponent * 10 + (number[i] - '0');
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

// atof in the "C" locale, without depending on the process locale.
double ParseLeadingDouble(std::wstring_view text) {
  bool negative = false;
  std::size_t start = SkipSpaceAndSign(text, negative);
  std::string s = AsciiPrefix(text.substr(start));
  double value = 0;
  // from_chars does not accept the "0x" prefix, so it is cut off here. Without a digit or point
  // after it, the text is read as decimal and gives the 0 before the "x".
  bool hex = StartsHex(s) && s.size() > 2 && (IsHexDigit(s[2]) || s[2] == '.');
  std::string_view body = hex ? std::string_view(s).substr(2) : std::string_view(s);
  // from_chars takes a minus itself, so without this test "--5" would be negated twice and give 5.
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) return 0;  // a second sign
  auto format = hex ? std::chars_format::hex : std::chars_format::general;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, format);
  if (ec == std::errc::result_out_of_range) {
    std::string_view matched(body.data(), static_cast<std::size_t>(end - body.data()));
    // from_chars leaves value untouched when the number is out of range, so infinity or zero is
    // put in here.
    value = OutOfRangeIsOverflow(matched, hex) ? HUGE_VAL : 0.0;
  } else if (ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

}  // namespace

std::string CStringToUtf8(std::wstring_view text) { return platform::WideToUtf8(text); }

std::wstring Utf8ToCString(std::string_view utf8) { return platform::Utf8ToWide(utf8); }

std::string CStringToAnsi(std::wstring_view text) { return platform::WideToAnsi(text); }

std::wstring AnsiToCString(std::string_view ansi) { return platform::AnsiToWide(ansi); }

std::wstring AnsiToString(const char* ansi) {
  return ansi ? AnsiToCString(ansi) : std::wstring();
}

std::wstring AnsiToWString(std::string_view ansi) {
  std::wstring out = AnsiToCString(ansi);
  std::size_t zero = out.find(L'\0');
  if (zero != std::wstring::npos) out.resize(zero);
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) { return WStringToAnsi(Utf8ToWString(utf8)); }

// The step through AnsiToWString drops everything from the first zero character on; Utf8ToAnsi
// makes no such cut.
std::string AnsiToUtf8(std::string_view ansi) { return WStringToUtf8(AnsiToWString(ansi)); }

std::unique_ptr<char[]> CStringToUtf8Alloc(std::wstring_view text) {
  std::string utf8 = CStringToUtf8(text);
  std::unique_ptr<char[]> out(new char[utf8.size() + 1]);
  std::memcpy(out.get(), utf8.c_str(), utf8.size() + 1);
  return out;
}

bool Utf8ToCStringAssign(std::wstring& out, const char* utf8) {
  if (!utf8) return false;
  out = Utf8ToCString(utf8);
  return true;
}

std::unique_ptr<char[], FreeDeleter> WideToAnsiAlloc(std::wstring_view text) {
  std::string ansi = CStringToAnsi(text);
  std::unique_ptr<char[], FreeDeleter> out(static_cast<char*>(std::malloc(ansi.size() + 1)));
  if (out) std::memcpy(out.get(), ansi.c_str(), ansi.size() + 1);
  return out;
}

std::unique_ptr<wchar_t[], FreeDeleter> AnsiToWideAlloc(const char* ansi) {
  std::wstring wide = AnsiToString(ansi);
  // malloc counts bytes, so the length with its terminator is multiplied by the size of wchar_t.
  std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  std::unique_ptr<wchar_t[], FreeDeleter> out(static_cast<wchar_t*>(std::malloc(bytes)));
  if (out) std::memcpy(out.get(), wide.c_str(), bytes);
  return out;
}

std::size_t AnsiLength(std::wstring_view text) { return CStringToAnsi(text).size(); }

bool CopyToAnsiBuffer(std::wstring_view text, char* buffer, std::size_t capacity) {
  if (!buffer || capacity == 0) return false;
  std::string ansi = CStringToAnsi(text);
  // The text goes in whole or not at all, so no multibyte character is split: "abc" needs a
  // capacity of 4.
  if (ansi.size() + 1 > capacity) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, ansi.c_str(), ansi.size() + 1);
  return true;
}

std::wstring IntToString(int value) {
  // The longest int, "-2147483648", has 11 characters, so to_chars cannot run out of room.
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  return std::wstring(digits, end);
}

int StringToInt(std::wstring_view text) {
  bool negative = false;
  std::size_t i = SkipSpaceAndSign(text, negative);
  // The negative range reaches one further, to -2147483648. That magnitude does not fit an int, so
  // the sign is applied in 64 bits below.
  const std::uint64_t limit = negative ? std::uint64_t{INT_MAX} + 1 : std::uint64_t{INT_MAX};
  std::uint64_t value = 0;
  ReadDigits(text, i, limit, value);
  if (value > limit) value = limit;
  return negative ? static_cast<int>(-static_cast<std::int64_t>(value))
                  : static_cast<int>(value);
}

float StringToFloat(std::wstring_view text) {
  return static_cast<float>(ParseLeadingDouble(text));
}

double StringToDouble(std::wstring_view text) { return ParseLeadingDouble(text); }

std::wstring PointsText(int twips) {
  // A point is 20 twips, so a tenth of the twips counts half points: 210 gives 21 and "10.5", 204
  // gives 20 and "10". A negative size shows as "0".
  const long halves = std::max(0L, std::lround(twips / 10.0));
  return std::to_wstring(halves / 2) + (halves % 2 != 0 ? L".5" : L"");
}

int TwipsOfPointsText(std::wstring_view text) {
  constexpr double kMostPoints = 1638;
  const double points = ParseLeadingDouble(text);
  // Written as a negation so that "nan" gives 0 as well; "inf" passes and is held to the maximum
  // below.
  if (!(points > 0)) return 0;
  // "10.3" gives 20.6 half points, rounded to 21, hence 210 twips. A size under a quarter point
  // rounds to 0.
  return static_cast<int>(std::lround(std::min(points, kMostPoints) * 2)) * 10;
}

bool ParseUnsigned(std::string_view text, unsigned& out) {
  bool negative = false;
  std::size_t i = SkipSpaceAndSign(text, negative);
  const std::uint64_t limit = std::numeric_limits<unsigned>::max();
  std::uint64_t value = 0;
  if (ReadDigits(text, i, limit, value) == 0) {
    out = 0;
    return false;
  }
  if (value > limit) {
    out = std::numeric_limits<unsigned>::max();
    return false;
  }
  // The cast keeps the low 32 bits, so "-1" gives 4294967295 and still counts as a number.
  out = static_cast<unsigned>(negative ? (0 - value) : value);
  // Anything after the digits, even a space, makes the result false: "12a" gives 12 and false.
  return i == text.size();
}

bool UnsignedToString(std::string& out, unsigned value) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  out.assign(digits, end);
  return true;
}

std::string ReplaceAll(std::string& text, std::string_view pattern,
                       std::string_view replacement) {
  // An empty pattern would match at the same place for ever, since from would not move on.
  if (pattern.empty()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0, hit;
  while ((hit = text.find(pattern, from)) != std::string::npos) {
    out.append(text, from, hit - from);
    out.append(replacement);
    from = hit + pattern.size();
  }
  out.append(text, from, std::string::npos);
  // text changes only after the last search, so pattern and replacement may be views into it.
  text = out;
  return out;
}

double RoundToDigits(double value, double digits) {
  // Also keeps zero from becoming NaN when the factor is infinite.
  if (value == 0) return 0;
  double factor = std::pow(10.0, digits);
  double y = value * factor;
  // Adding or taking a half by sign rounds halves outward: -1.25 to one decimal goes from -12.5 to
  // -13 and gives -1.3.
  y = y > 0 ? std::floor(y + 0.5) : std::ceil(y - 0.5);
  return y / factor;
}

std::string GetLocalTimeText() { return GetLocalTimeText(platform::LocalTimeNow()); }

std::string GetLocalTimeText(const std::tm& time) {
  char text[64];
  // tm counts years from 1900 and months from 0, so 124 and 2 stand for 2024 and March.
  std::snprintf(text, sizeof text, "%.04d-%.02d-%.02d %.02d:%.02d:%.02d", time.tm_year + 1900,
                time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

std::wstring GetOsVersionName() {
  std::string name = "Linux";
  // The program's own pointer size serves only when the system gives no name; otherwise the
  // machine name decides.
  bool wide = sizeof(void*) == 8;
  const platform::SystemIdentity info = platform::SystemInfo();
  if (!info.name.empty()) {
    name = info.name;
    // Major and minor of the release ("6.1.0-18-amd64" -> "6.1").
    std::string_view release(info.release);
    std::size_t dot = release.find('.');
    // A release without a dot is taken whole.
    std::size_t end = dot == std::string_view::npos
                          ? std::string_view::npos
                          : release.find_first_not_of("0123456789", dot + 1);
    std::string_view version = release.substr(0, end);
    if (!version.empty()) name += " " + std::string(version);
    std::string_view machine(info.machine);
    // "x86_64" and "aarch64" carry the width in their names; s390x is 64-bit without saying so.
    wide = machine.find("64") != std::string_view::npos || machine == "s390x";
  }
  return Utf8ToCString(name) + (wide ? L" 64" : L" 32");
}

}  // namespace common
