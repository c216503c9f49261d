// Narrow code pages through iconv: the ANSI code page of legacy files and the named code
// pages that RTF and the stored files use. Unmappable characters become "?".
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr int kCodePageUtf8 = 65001;

// VELUMIR_CODEPAGE when set to a supported number, else 936 (GBK).
int AnsiCodePage();

// 936, 932, 949, 950, 1250-1258, 65001 (and 20127/28591 for ASCII/Latin-1, 10000/10001 for
// Mac Roman and Mac Japanese).
bool IsCodePageSupported(int codePage);

// Characters the code page cannot hold become "?"; an unsupported code page gives "".
std::string WideToCodePage(std::wstring_view text, int codePage);
// Invalid or truncated byte sequences become U+FFFD.
std::wstring CodePageToWide(std::string_view bytes, int codePage);

std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(std::string_view bytes);

// True when the code page reads every byte: no invalid or cut-off sequence.
bool IsValidInCodePage(std::string_view bytes, int codePage);
// True when the code page holds every character of text (encoding and decoding give it back).
bool CodePageHolds(std::wstring_view text, int codePage);

// The byte-order marks that decide how a narrow file is read.
enum class TextMark { None, Utf8, Utf16Le, Utf16Be };
TextMark ByteOrderMarkOf(std::string_view bytes);
// Bytes of the mark (0, 2 or 3).
std::size_t MarkSize(TextMark mark);

// The code page of narrow text without a mark, one rule for every reader: well-formed UTF-8
// holding a 3- or 4-byte sequence is UTF-8; well-formed UTF-8 with only 2-byte sequences is
// UTF-8 unless the ANSI code page is a double-byte one (936, 950, 932, 949) that reads the
// bytes without error; ASCII is UTF-8 (both read it alike); the rest is the ANSI code page.
int NarrowTextCodePage(std::string_view bytes);
// Mark-less narrow text decoded by that rule.
std::wstring DecodeNarrowText(std::string_view bytes);

// Text of a file that people or other programs write: a byte-order mark (UTF-16LE, UTF-16BE,
// UTF-8) decides, else the rule of NarrowTextCodePage.
std::wstring DecodeMarkedText(std::string_view bytes);
// The ANSI code page when it holds every character, else UTF-8 with its mark, so that writing a
// narrow file never loses a character.
std::string EncodeAnsiOrUtf8(std::wstring_view text);

// RTF \fcharsetN to a code page (0 -> 1252, 128 -> 932, 129 -> 949, 134 -> 936, 136 -> 950,
// 238 -> 1250, 204 -> 1251, 161 -> 1253, 162 -> 1254, 177 -> 1255, 178 -> 1256, 186 -> 1257,
// 163 -> 1258, 77 -> 10000, 78 -> 10001); 0 for charsets without one (symbol fonts, unknown).
int CodePageFromCharset(int charset);
// The reverse, for writing font tables; 0 (ANSI) for unknown code pages.
int CharsetFromCodePage(int codePage);

}  // namespace platform
