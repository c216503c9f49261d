#include "platform/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/Utf.h"

namespace platform {
namespace {

constexpr int kDefaultAnsiCodePage = 936;
constexpr wchar_t kReplacement = 0xFFFD;
// std::wstring holds one code point per wchar_t (UTF-32 on Linux), which is iconv's WCHAR_T.
constexpr const char* kWideName = "WCHAR_T";

struct CodePageName {
  int codePage;
  const char* iconvName;
};

// GBK rather than CP936/GB18030 for 936: GB18030 maps every character, so nothing would
// become "?" as it does in the Windows code page. glibc's GBK holds the Euro at 0x80.
constexpr std::array<CodePageName, 17> kCodePages = {{
    {936, "GBK"},      {932, "CP932"},    {949, "CP949"},    {950, "CP950"},
    {1250, "CP1250"},  {1251, "CP1251"},  {1252, "CP1252"},  {1253, "CP1253"},
    {1254, "CP1254"},  {1255, "CP1255"},  {1256, "CP1256"},  {1257, "CP1257"},
    {1258, "CP1258"},  {20127, "ASCII"},  {28591, "ISO-8859-1"},
    // Mac Roman, and Mac Japanese through its Shift_JIS core.
    {10000, "MACINTOSH"}, {10001, "SHIFT_JIS"},
}};

const char* IconvName(int codePage) {
  for (const auto& entry : kCodePages) {
    if (entry.codePage == codePage) return entry.iconvName;
  }
  return nullptr;
}

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// iconv descriptors carry conversion state, so each thread keeps its own, opened on first use.
class DescriptorCache {
 public:
  ~DescriptorCache() {
    for (auto& slot : slots_) {
      if (slot.cd != kNoDescriptor) iconv_close(slot.cd);
    }
  }

  // kNoDescriptor when iconv lacks the code page.
  iconv_t Get(int codePage, bool toWide) {
    for (auto& slot : slots_) {
      if (slot.codePage == codePage && slot.toWide == toWide) return Reset(slot.cd);
    }
    const char* name = IconvName(codePage);
    iconv_t cd = kNoDescriptor;
    if (name) cd = toWide ? iconv_open(kWideName, name) : iconv_open(name, kWideName);
    slots_.push_back({codePage, toWide, cd});
    return Reset(cd);
  }

 private:
  struct Slot {
    int codePage;
    bool toWide;
    iconv_t cd;
  };

  static iconv_t Reset(iconv_t cd) {
    if (cd != kNoDescriptor) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
  }

  std::vector<Slot> slots_;
};

iconv_t Descriptor(int codePage, bool toWide) {
  thread_local DescriptorCache cache;
  return cache.Get(codePage, toWide);
}

// Converts with iconv into out through a fixed chunk; with in null it writes out what a
// stateful decoder still holds (CP1255 and CP1258 keep a base character for combining marks).
// Returns errno of the stop, 0 when all input is taken.
template <typename OutChar>
int Convert(iconv_t cd, char** in, size_t* inLeft, std::basic_string<OutChar>& out) {
  std::array<OutChar, 1024> chunk;
  for (;;) {
    auto* outPtr = reinterpret_cast<char*>(chunk.data());
    size_t outLeft = sizeof(chunk);
    size_t rc = iconv(cd, in, inLeft, &outPtr, &outLeft);
    int error = rc == static_cast<size_t>(-1) ? errno : 0;
    out.append(chunk.data(), (sizeof(chunk) - outLeft) / sizeof(OutChar));
    if (error != E2BIG) return error;
  }
}

// Runs iconv over the whole input. onBadInput is called with errno EILSEQ or EINVAL once
// the text before the bad input is out; it appends a replacement and advances the input.
template <typename OutChar, typename OnBadInput>
void RunIconv(iconv_t cd, const char* data, size_t size, std::basic_string<OutChar>& out,
              OnBadInput onBadInput) {
  auto* in = const_cast<char*>(data);
  size_t inLeft = size;
  for (;;) {
    int error = Convert(cd, &in, &inLeft, out);
    if (error == EILSEQ || error == EINVAL) {
      Convert<OutChar>(cd, nullptr, nullptr, out);
      onBadInput(error, in, inLeft);
      continue;
    }
    if (error == 0) Convert<OutChar>(cd, nullptr, nullptr, out);
    return;
  }
}

std::string EncodeWithIconv(iconv_t cd, std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  RunIconv(cd, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t), out,
           [&out](int, char*& in, size_t& inLeft) {
             // A character the code page lacks (or no code point at all) becomes "?".
             out += '?';
             size_t step = inLeft < sizeof(wchar_t) ? inLeft : sizeof(wchar_t);
             in += step;
             inLeft -= step;
           });
  return out;
}

std::wstring DecodeWithIconv(iconv_t cd, std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  RunIconv(cd, bytes.data(), bytes.size(), out, [&out](int error, char*& in, size_t& inLeft) {
    out += kReplacement;
    if (error == EINVAL) {
      // A multibyte sequence cut off by the end of the input.
      in += inLeft;
      inLeft = 0;
    } else {
      // Skip the bad lead byte only, so a following ASCII byte still decodes.
      ++in;
      --inLeft;
    }
  });
  return out;
}

bool ParseCodePage(const char* text, int& codePage) {
  if (!text || !*text) return false;
  long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9' || value > 100000) return false;
    value = value * 10 + (*p - '0');
  }
  codePage = static_cast<int>(value);
  return true;
}

}  // namespace

int AnsiCodePage() {
  int codePage = 0;
  if (ParseCodePage(std::getenv("VELUMIR_CODEPAGE"), codePage) && IsCodePageSupported(codePage))
    return codePage;
  return kDefaultAnsiCodePage;
}

bool IsCodePageSupported(int codePage) {
  if (codePage == kCodePageUtf8) return true;
  return IconvName(codePage) && Descriptor(codePage, true) != kNoDescriptor;
}

std::string WideToCodePage(std::wstring_view text, int codePage) {
  if (codePage == kCodePageUtf8) return WideToUtf8(text);
  if (text.empty()) return {};
  iconv_t cd = Descriptor(codePage, false);
  if (cd == kNoDescriptor) return {};
  return EncodeWithIconv(cd, text);
}

std::wstring CodePageToWide(std::string_view bytes, int codePage) {
  if (codePage == kCodePageUtf8) return Utf8ToWide(bytes);
  if (bytes.empty()) return {};
  iconv_t cd = Descriptor(codePage, true);
  if (cd == kNoDescriptor) return {};
  return DecodeWithIconv(cd, bytes);
}

std::string WideToAnsi(std::wstring_view text) { return WideToCodePage(text, AnsiCodePage()); }

std::wstring AnsiToWide(std::string_view bytes) { return CodePageToWide(bytes, AnsiCodePage()); }

namespace {

struct CharsetCodePage {
  int charset;
  int codePage;
};

constexpr std::array<CharsetCodePage, 15> kCharsets = {{
    {0, 1252},   {128, 932},  {129, 949},  {134, 936},  {136, 950},  {238, 1250}, {204, 1251},
    {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257}, {163, 1258},
    {77, 10000}, {78, 10001},
}};

// One table serves both directions.
int Paired(int key, bool fromCharset) {
  for (const auto& entry : kCharsets) {
    if ((fromCharset ? entry.charset : entry.codePage) == key)
      return fromCharset ? entry.codePage : entry.charset;
  }
  return 0;
}

}  // namespace

int CodePageFromCharset(int charset) { return Paired(charset, true); }

int CharsetFromCodePage(int codePage) { return Paired(codePage, false); }

bool IsValidInCodePage(std::string_view bytes, int codePage) {
  if (codePage == kCodePageUtf8) return IsValidUtf8(bytes);
  if (bytes.empty()) return IsCodePageSupported(codePage);
  iconv_t cd = Descriptor(codePage, true);
  if (cd == kNoDescriptor) return false;
  bool valid = true;
  std::wstring out;
  RunIconv(cd, bytes.data(), bytes.size(), out, [&valid](int, char*& in, size_t& inLeft) {
    valid = false;
    in += inLeft;
    inLeft = 0;
  });
  return valid;
}

bool CodePageHolds(std::wstring_view text, int codePage) {
  if (codePage == kCodePageUtf8 || text.empty()) return true;
  return CodePageToWide(WideToCodePage(text, codePage), codePage) == text;
}

TextMark ByteOrderMarkOf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return TextMark::Utf8;
  if (bytes.starts_with("\xFF\xFE")) return TextMark::Utf16Le;
  if (bytes.starts_with("\xFE\xFF")) return TextMark::Utf16Be;
  return TextMark::None;
}

std::size_t MarkSize(TextMark mark) {
  switch (mark) {
    case TextMark::Utf8: return 3;
    case TextMark::Utf16Le:
    case TextMark::Utf16Be: return 2;
    case TextMark::None: return 0;
  }
  return 0;
}

namespace {

bool IsDoubleByteCodePage(int codePage) {
  return codePage == 936 || codePage == 950 || codePage == 932 || codePage == 949;
}

}  // namespace

namespace {

// The script of a character that takes two bytes in UTF-8 (U+0080 to U+07FF), for the test
// below: 0 for the C1 controls, which no text holds; -1 for the combining marks; the signs of
// Latin-1 and the letters that words are written in (Latin-1 and Latin Extended-A, basic Greek,
// Cyrillic, Hebrew and Arabic) below 10; the rest (rarer Latin, IPA, modifiers, archaic and
// other letters) above.
int TwoByteScript(char32_t c) {
  if (c < 0xA0) return 0;
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return 6;
  if (c < 0x180) return 1;
  if (c < 0x300) return 11;
  if (c < 0x370) return -1;
  if (c >= 0x386 && c <= 0x3CE) return 2;
  if (c < 0x400) return 12;
  if (c < 0x460) return 3;
  if (c < 0x590) return 13;
  if (c >= 0x5D0 && c <= 0x5EA) return 4;
  if (c >= 0x620 && c <= 0x64A) return 5;
  return 14;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

bool IsAsciiLetterOrDigit(wchar_t c) { return IsAsciiLetter(c) || (c >= L'0' && c <= L'9'); }

enum class RunReading { NotText, Text, Doubtful };

// How the run text[from, to) of characters outside ASCII reads. Not as text: a C1 control, two
// scripts in one run, a run of rarer letters, or a combining mark after anything but an ASCII,
// Greek or Cyrillic letter. As text: letters of one alphabet ("Größe", "příliš", "Привод"), or
// one letter or sign beside an ASCII letter or digit ("café", "45 °C", "±0.5", "m²·K" is two
// signs). One character between blanks or marks is doubtful: "cat|猫" in GBK reads "cat|è".
RunReading ReadRun(std::wstring_view text, std::size_t from, std::size_t to) {
  int runScript = 0, letters = 0;
  for (std::size_t k = from; k < to; ++k) {
    const int script = TwoByteScript(static_cast<char32_t>(text[k]));
    if (script == 0) return RunReading::NotText;
    if (script < 0) {
      const wchar_t before = k > 0 ? text[k - 1] : L' ';
      const int beforeScript = before < 0x80 ? 0 : TwoByteScript(static_cast<char32_t>(before));
      if (!IsAsciiLetter(before) && beforeScript != 2 && beforeScript != 3) return RunReading::NotText;
      continue;
    }
    if (runScript != 0 && runScript != script) return RunReading::NotText;
    runScript = script;
    ++letters;
  }
  if (letters >= 2) return runScript < 10 ? RunReading::Text : RunReading::NotText;
  const bool beside = (from > 0 && IsAsciiLetterOrDigit(text[from - 1])) ||
                      (to < text.size() && IsAsciiLetterOrDigit(text[to]));
  return beside ? RunReading::Text : RunReading::Doubtful;
}

// True when well-formed 2-byte UTF-8 reads as text people write: no run of characters outside
// ASCII that is not text, and at least one that surely is. Double-byte text read as UTF-8 gives
// runs from scattered scripts: GBK "学习" reads as "ѧϰ" (archaic Cyrillic, then Greek), "陆伟"
// as "½ΰ".
bool ReadsAsTwoByteText(std::string_view bytes) {
  const std::wstring text = Utf8ToWide(bytes);
  bool sure = false;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < 0x80) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] >= 0x80) ++end;
    const RunReading reading = ReadRun(text, i, end);
    if (reading == RunReading::NotText) return false;
    sure = sure || reading == RunReading::Text;
    i = end;
  }
  return sure;
}

}  // namespace

int NarrowTextCodePage(std::string_view bytes) {
  const int longest = LongestUtf8Sequence(bytes);
  if (longest < 0) return AnsiCodePage();
  if (longest != 2) return kCodePageUtf8;
  // Pairs of GBK, Big5, Shift-JIS or UHC bytes can be well-formed 2-byte UTF-8 as well ("学习"
  // in GBK reads as "ѧϰ"); what tells them apart is whether the UTF-8 reading is text.
  const int ansi = AnsiCodePage();
  if (IsDoubleByteCodePage(ansi) && IsValidInCodePage(bytes, ansi) && !ReadsAsTwoByteText(bytes))
    return ansi;
  return kCodePageUtf8;
}

std::wstring DecodeNarrowText(std::string_view bytes) {
  return CodePageToWide(bytes, NarrowTextCodePage(bytes));
}

namespace {

// Counts of zero bytes at even and odd offsets (of the first megabyte: enough to tell).
void CountZeros(std::string_view bytes, std::size_t& even, std::size_t& odd) {
  even = odd = 0;
  const std::size_t end = std::min<std::size_t>(bytes.size(), 1 << 20);
  for (std::size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\0') ++(i % 2 ? odd : even);
  }
}

char16_t UnitAt(std::string_view bytes, std::size_t i, bool bigEndian) {
  const auto a = static_cast<unsigned char>(bytes[i]);
  const auto b = static_cast<unsigned char>(bytes[i + 1]);
  return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
}

// Even length, surrogates in pairs; with asText also no zero unit and no control character
// that text does not hold (what tells mark-less UTF-16 from other binary data).
bool IsUtf16Text(std::string_view bytes, bool bigEndian, bool asText) {
  if (bytes.size() % 2) return false;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const char16_t unit = UnitAt(bytes, i, bigEndian);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return false;
      const char16_t low = UnitAt(bytes, i + 2, bigEndian);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    } else if (asText && unit < 0x20 && unit != L'\t' && unit != L'\n' && unit != L'\r' &&
               unit != L'\v' && unit != L'\f') {
      return false;
    }
  }
  return true;
}

std::string SwappedPairs(std::string_view bytes) {
  std::string swapped(bytes);
  for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  return swapped;
}

int NarrowCodePageOf(std::string_view body, const std::vector<int>& narrowCodePages) {
  if (narrowCodePages.empty()) return NarrowTextCodePage(body);
  if (LongestUtf8Sequence(body) > 1) return kCodePageUtf8;
  for (int codePage : narrowCodePages) {
    if (IsValidInCodePage(body, codePage)) return codePage;
  }
  return narrowCodePages.back();
}

}  // namespace

TextEncoding DetectTextEncoding(std::string_view bytes, const std::vector<int>& narrowCodePages) {
  TextEncoding encoding;
  encoding.mark = ByteOrderMarkOf(bytes);
  switch (encoding.mark) {
    case TextMark::Utf8: return encoding;
    case TextMark::Utf16Le: encoding.utf16 = true; return encoding;
    case TextMark::Utf16Be: encoding.utf16 = encoding.bigEndian = true; return encoding;
    case TextMark::None: break;
  }
  std::size_t even = 0, odd = 0;
  CountZeros(bytes, even, odd);
  if (even + odd > 0) {
    // ASCII and the zero high byte of Latin letters put the zeros on one side; the other
    // side has a zero only for the rare character U+xx00.
    if (odd > 0 && even * 4 <= odd && IsUtf16Text(bytes, false, true)) {
      encoding.utf16 = true;
      return encoding;
    }
    if (even > 0 && odd * 4 <= even && IsUtf16Text(bytes, true, true)) {
      encoding.utf16 = encoding.bigEndian = true;
      return encoding;
    }
  }
  encoding.codePage = NarrowCodePageOf(bytes, narrowCodePages);
  return encoding;
}

bool IsCleanText(std::string_view bytes, const TextEncoding& encoding) {
  const std::string_view body = bytes.substr(std::min(bytes.size(), MarkSize(encoding.mark)));
  if (encoding.utf16) return IsUtf16Text(body, encoding.bigEndian, false);
  if (body.find('\0') != std::string_view::npos) return false;
  return IsValidInCodePage(body, encoding.codePage);
}

DecodedText DecodeTextFile(std::string_view bytes, const std::vector<int>& narrowCodePages) {
  DecodedText decoded;
  decoded.encoding = DetectTextEncoding(bytes, narrowCodePages);
  const std::string_view body = bytes.substr(MarkSize(decoded.encoding.mark));
  if (decoded.encoding.utf16) {
    decoded.text = decoded.encoding.bigEndian ? Utf16LEToWide(SwappedPairs(body)) : Utf16LEToWide(body);
  } else {
    decoded.text = CodePageToWide(body, decoded.encoding.codePage);
  }
  decoded.clean = IsCleanText(bytes, decoded.encoding);
  return decoded;
}

std::string EncodeTextFile(std::wstring_view text, const TextEncoding& encoding) {
  std::string out;
  switch (encoding.mark) {
    case TextMark::Utf8: out = "\xEF\xBB\xBF"; break;
    case TextMark::Utf16Le: out = "\xFF\xFE"; break;
    case TextMark::Utf16Be: out = "\xFE\xFF"; break;
    case TextMark::None: break;
  }
  if (encoding.utf16) {
    const std::string units = WideToUtf16LE(text);
    out += encoding.bigEndian ? SwappedPairs(units) : units;
  } else if (encoding.mark == TextMark::Utf8 || encoding.codePage == kCodePageUtf8) {
    out += WideToUtf8(text);
  } else {
    out += WideToCodePage(text, encoding.codePage);
  }
  return out;
}

bool EncodingHolds(std::wstring_view text, const TextEncoding& encoding) {
  if (encoding.utf16 || encoding.mark == TextMark::Utf8) return true;
  return CodePageHolds(text, encoding.codePage);
}

std::wstring DecodeMarkedText(std::string_view bytes) { return DecodeTextFile(bytes).text; }

std::string EncodeAnsiOrUtf8(std::wstring_view text) {
  if (CodePageHolds(text, AnsiCodePage())) return WideToAnsi(text);
  return "\xEF\xBB\xBF" + WideToUtf8(text);
}

}  // namespace platform
