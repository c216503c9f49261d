// Narrow code pages through iconv: the ANSI code page of legacy files and the named code
// pages that RTF and the stored files use. Unmappable characters become "?".
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
// UTF-8 too, unless the ANSI code page is a double-byte one (936, 950, 932, 949) that reads the
// bytes without error and their UTF-8 reading is not text (runs of characters from scattered
// scripts, as double-byte text gives); ASCII is UTF-8 (both read it alike); the rest is the
// ANSI code page.
int NarrowTextCodePage(std::string_view bytes);
// Mark-less narrow text decoded by that rule.
std::wstring DecodeNarrowText(std::string_view bytes);

// How a text file is written, so that a rewrite can keep its form.
struct TextEncoding {
  TextMark mark = TextMark::None;  // the byte-order mark it begins with
  bool utf16 = false;              // UTF-16, with or without a mark
  bool bigEndian = false;          // UTF-16 in big-endian order
  int codePage = kCodePageUtf8;    // narrow text: its code page
};

// The one decoder of text files that people or other programs write. A byte-order mark
// (UTF-16LE, UTF-16BE, UTF-8) decides; else UTF-16 without a mark is recognised by its zero
// bytes (narrow text has none); else narrow text. narrowCodePages names the code pages of
// narrow text that is not UTF-8, tried in order (the first that reads every byte wins, the
// last when none does); without any, the rule of NarrowTextCodePage decides.
TextEncoding DetectTextEncoding(std::string_view bytes, const std::vector<int>& narrowCodePages = {});
// True when every byte reads as text of that encoding: UTF-16 of even length with paired
// surrogates, well-formed UTF-8, or narrow bytes without zeros that the code page reads.
bool IsCleanText(std::string_view bytes, const TextEncoding& encoding);

struct DecodedText {
  std::wstring text;
  TextEncoding encoding;
  bool clean = true;  // IsCleanText: a rewrite in the same encoding gives the bytes back
};
DecodedText DecodeTextFile(std::string_view bytes, const std::vector<int>& narrowCodePages = {});
// The text as a file in that encoding, its mark first.
std::string EncodeTextFile(std::wstring_view text, const TextEncoding& encoding);
// True when the encoding holds every character of text.
bool EncodingHolds(std::wstring_view text, const TextEncoding& encoding);

// The text of DecodeTextFile with the NarrowTextCodePage rule.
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
