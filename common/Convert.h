// Conversions at the edges of the program: in-memory text (std::wstring) to and from UTF-8 and
// the ANSI code page, numbers kept as text, the local time text and the operating-system name.
// Unicode text goes straight to UTF-8 and back; only the Ansi functions touch the code page, and
// they are meant for narrow legacy files and interfaces that are narrow by definition.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace common {

// Encodings. Malformed UTF-8 and stray surrogates become U+FFFD; characters that the ANSI code
// page lacks become "?".
std::string CStringToUtf8(std::wstring_view text);
std::wstring Utf8ToCString(std::string_view utf8);
inline std::string WStringToUtf8(std::wstring_view text) { return CStringToUtf8(text); }
inline std::wstring Utf8ToWString(std::string_view utf8) { return Utf8ToCString(utf8); }

std::string CStringToAnsi(std::wstring_view text);
std::wstring AnsiToCString(std::string_view ansi);
inline std::string WStringToAnsi(std::wstring_view text) { return CStringToAnsi(text); }
// Null gives the empty text.
std::wstring AnsiToString(const char* ansi);
// Like AnsiToCString, but the result ends at the first zero character.
std::wstring AnsiToWString(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// Terminated buffers for C-style callers. The deleters say how each is freed.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
// UTF-8 with terminator; an empty text gives a one-byte buffer holding 0.
std::unique_ptr<char[]> CStringToUtf8Alloc(std::wstring_view text);
// False, with out unchanged, for a null pointer.
bool Utf8ToCStringAssign(std::wstring& out, const char* utf8);
// From malloc; null only when memory runs out. A null source of AnsiToWideAlloc gives an
// empty text.
std::unique_ptr<char[], FreeDeleter> WideToAnsiAlloc(std::wstring_view text);
std::unique_ptr<wchar_t[], FreeDeleter> AnsiToWideAlloc(const char* ansi);
// Bytes of the ANSI form, without terminator.
std::size_t AnsiLength(std::wstring_view text);
// Writes the ANSI form and a terminator. When capacity is below AnsiLength + 1 nothing but a
// terminator is written (when there is room for one) and the result is false.
bool CopyToAnsiBuffer(std::wstring_view text, char* buffer, std::size_t capacity);

// Numbers, read the way the C library reads them in the "C" locale, whatever the process
// locale is.
std::wstring IntToString(int value);
// Leading white space, optional sign, decimal digits up to the first other character; 0 when no
// number begins the text; values beyond int saturate.
int StringToInt(std::wstring_view text);
// The leading floating-point number (decimal, hexadecimal, "inf", "nan"), as a 32-bit float;
// 0 when no number begins the text.
float StringToFloat(std::wstring_view text);
// The same number as a double.
double StringToDouble(std::wstring_view text);
// A font size in twips as the size boxes show it: points to the nearest half point, "10" or
// "10.5" (the common Chinese body size).
std::wstring PointsText(int twips);
// The size a size box's text asks for, in twips: its leading number in points to the nearest
// half point, at most 1638 points; 0 when no positive number begins the text.
int TwipsOfPointsText(std::wstring_view text);
// True when the whole text is one decimal number as strtoul reads it into 32 bits (white space
// and a sign may lead, a minus negates modulo 2^32). out always gets what strtoul would give:
// the leading number, 0 for none, 4294967295 when out of range.
bool ParseUnsigned(std::string_view text, unsigned& out);
bool UnsignedToString(std::string& out, unsigned value);
// Replaces every occurrence of pattern left to right, going on after each inserted replacement;
// an empty pattern changes nothing. Returns a copy of the result.
std::string ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement);
// Rounds half away from zero to the given number of decimals.
double RoundToDigits(double value, double digits);

// "2024-03-05 09:07:02".
std::string GetLocalTimeText();
std::string GetLocalTimeText(const std::tm& time);
// The system's name and version and its word width: "Linux 6.1 64".
std::wstring GetOsVersionName();

}  // namespace common
