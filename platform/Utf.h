// Conversions between the in-memory text (std::wstring, one code point per wchar_t) and the
// Unicode byte forms at the edges. Malformed input never fails: it becomes U+FFFD.
#pragma once
#include <string>
#include <string_view>

namespace platform {

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);
// The same into out, whose storage is reused.
void Utf8ToWide(std::string_view bytes, std::wstring& out);

// UTF-16 code units; characters above U+FFFF become surrogate pairs, pairs are joined back
// and a lone surrogate becomes U+FFFD.
std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view units);

// UTF-16LE as bytes (no byte-order mark); an odd trailing byte becomes U+FFFD.
std::string WideToUtf16LE(std::wstring_view text);
// The same appended to out.
void AppendUtf16LE(std::string& out, std::wstring_view text);
std::wstring Utf16LEToWide(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, <= U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// The byte count of the longest sequence in well-formed UTF-8 (1 for ASCII, 0 for no bytes);
// -1 when the bytes are not well-formed UTF-8.
int LongestUtf8Sequence(std::string_view bytes);

}  // namespace platform
