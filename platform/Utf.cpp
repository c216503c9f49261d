/*
 * Converts text between wide strings, in which one wchar_t holds a whole code point, and UTF-8 or
 * UTF-16. No conversion reports an error: what cannot be represented becomes U+FFFD and the work
 * goes on. Sanitize applies this to wide input before it is encoded, while DecodeUtf8 and
 * Utf16ToWide apply it to what they decode. IsValidUtf8 and LongestUtf8Sequence use the same
 * decoder but stop at its first malformed sequence.
 */
#include "platform/Utf.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char32_t kUtfReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// A negative wchar_t turns into a huge value in the cast, so the upper limit catches it too.
char32_t Sanitize(wchar_t w) {
  auto c = static_cast<char32_t>(w);
  if (c > 0x10FFFF || IsSurrogate(c)) return kUtfReplacement;
  return c;
}

// Expects a sanitized code point, as nothing is checked here. U+20AC takes the three-byte branch
// and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one sequence at bytes[i]; advances i past it (by one byte when malformed).
char32_t DecodeUtf8(std::string_view bytes, size_t& i, bool& ok) {
  auto b0 = static_cast<unsigned char>(bytes[i]);
  ok = true;
  if (b0 < 0x80) { ++i; return b0; }
  int len = 0;
  // min is the smallest code point that needs this length. It exposes overlong forms: C0 80
  // decodes to 0, which is below 0x80, and is refused.
  char32_t c = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) { len = 2; c = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; c = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; c = b0 & 0x07; min = 0x10000; }
  else { ok = false; ++i; return kUtfReplacement; }
  if (i + len > bytes.size()) { ok = false; ++i; return kUtfReplacement; }
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(bytes[i + k]);
    // Just the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3 41
    // gives U+FFFD and then "A".
    if ((b & 0xC0) != 0x80) { ok = false; ++i; return kUtfReplacement; }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || IsSurrogate(c)) { ok = false; ++i; return kUtfReplacement; }
  i += len;
  return c;
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t w : text) AppendUtf8(out, Sanitize(w));
  return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
  std::wstring out;
  Utf8ToWide(bytes, out);
  return out;
}

void Utf8ToWide(std::string_view bytes, std::wstring& out) {
  // Every sequence, and every malformed byte, gives one character: never more than the bytes.
  out.resize(bytes.size());
  wchar_t* p = out.data();
  size_t i = 0;
  bool ok;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // ASCII is copied directly; DecodeUtf8 would give the same result, one call per byte slower.
    if (b < 0x80) {
      *p++ = static_cast<wchar_t>(b);
      ++i;
    } else {
      *p++ = static_cast<wchar_t>(DecodeUtf8(bytes, i, ok));
    }
  }
  // Cuts the unused tail: the two bytes C3 A9 give one character, so the length drops from 2 to 1.
  out.resize(static_cast<size_t>(p - out.data()));
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  bool ok = true;
  while (i < bytes.size()) {
    DecodeUtf8(bytes, i, ok);
    if (!ok) return false;
  }
  return true;
}

// Gives the length in bytes of the longest sequence, 0 for empty input and -1 when anything is
// malformed. A text of "a" and U+20AC gives 3.
int LongestUtf8Sequence(std::string_view bytes) {
  int longest = 0;
  size_t i = 0;
  bool ok = true;
  while (i < bytes.size()) {
    const size_t start = i;
    DecodeUtf8(bytes, i, ok);
    if (!ok) return -1;
    longest = std::max(longest, static_cast<int>(i - start));
  }
  return longest;
}

std::u16string WideToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t w : text) {
    char32_t c = Sanitize(w);
    if (c >= 0x10000) {
      // The 20 bits left after the subtraction are split into two halves: U+1F600 leaves 0xF600,
      // which gives D83D and DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::wstring Utf16ToWide(std::u16string_view units) {
  std::wstring out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // falls through to the replacement below.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      char32_t lo = units[++i];
      out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
    } else if (IsSurrogate(u)) {
      out += static_cast<wchar_t>(kUtfReplacement);
    } else {
      out += static_cast<wchar_t>(u);
    }
  }
  return out;
}

void AppendUtf16LE(std::string& out, std::wstring_view text) {
  std::size_t units = text.size();
  // Counts one extra unit for each character that needs a surrogate pair, so the single resize
  // below fits exactly what the loop writes.
  for (wchar_t w : text) units += Sanitize(w) >= 0x10000;
  std::size_t at = out.size();
  out.resize(at + 2 * units);
  // Taken after the resize, which may move the buffer. Text already in out stays in front.
  char* p = out.data() + at;
  auto unit = [&p](char32_t u) {
    *p++ = static_cast<char>(u & 0xFF);
    *p++ = static_cast<char>(u >> 8);
  };
  for (wchar_t w : text) {
    char32_t c = Sanitize(w);
    if (c >= 0x10000) {
      c -= 0x10000;
      unit(0xD800 + (c >> 10));
      unit(0xDC00 + (c & 0x3FF));
    } else {
      unit(c);
    }
  }
}

// No byte order mark is written.
std::string WideToUtf16LE(std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  AppendUtf16LE(out, text);
  return out;
}

std::wstring Utf16LEToWide(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The casts to unsigned char keep a byte such as 0xAC from being sign-extended and overwriting
    // the high half of the unit.
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  std::wstring out = Utf16ToWide(units);
  // An odd last byte is half a unit and gives one U+FFFD, so a single byte of input still yields
  // one character.
  if (bytes.size() % 2) out += static_cast<wchar_t>(kUtfReplacement);
  return out;
}

}  // namespace platform
