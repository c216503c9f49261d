/*
 * Writes small pieces of RTF and scans RTF kept as text, working on the bytes without building a
 * document. The writing half escapes characters and builds row, field and picture groups as
 * strings. The kept half gives each font and colour value a process-wide number, handed out on
 * first request and turned back into its value by the matching lookup. Both scanners step over
 * \binN data by its count, because those bytes may look like control words, braces or line ends.
 */
#include "richtext/RtfSyntax.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <vector>

#include "platform/CodePage.h"

namespace rt::rtf {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendNumber(std::string& out, long long value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void AppendUnit(std::string& out, unsigned unit) {
  out += "\\u";
  AppendNumber(out, unit > 32767 ? static_cast<long long>(unit) - 65536 : unit);
  out += '?';
}

const char* BlipWord(Object::PictureType type) {
  switch (type) {
    case Object::PictureType::Png:
      return "\\pngblip";
    case Object::PictureType::Jpeg:
      return "\\jpegblip";
    case Object::PictureType::Emf:
      return "\\emfblip";
    case Object::PictureType::Wmf:
      return "\\wmetafile8";
    case Object::PictureType::Dib:
      return "\\dibitmap0";
    case Object::PictureType::Bitmap:
      return "\\wbitmap0";
    case Object::PictureType::Unknown:
      break;
  }
  return "";
}

}  // namespace

std::string DefaultRowDefinition(int cells) {
  std::string def = "\\trowd\\trgaph108";
  // \cellx names a cell's right edge, not its width, so the values add up: two cells give
  // \cellx1440\cellx2880. Zero or negative counts still give one cell, and counts above 63 give
  // 63.
  cells = std::clamp(cells, 1, 63);
  for (int i = 1; i <= cells; ++i) {
    def += "\\cellx";
    AppendNumber(def, 1440 * i);
  }
  return def;
}

int CodePageForCharset(int charset, int fallback) {
  // 28591 is Latin-1, where byte and character numbers agree. This is tested first so that the
  // platform's own mapping of the symbol charset is not used.
  if (charset == kSymbolCharset) return 28591;
  const int codePage = platform::CodePageFromCharset(charset);
  if (codePage != 0 && platform::IsCodePageSupported(codePage)) return codePage;
  return fallback;
}

void AppendEscaped(std::string& out, wchar_t c, bool inFontName) {
  const auto u = static_cast<std::uint32_t>(c);
  if (IsPlainRtfChar(c, inFontName)) {
    out += static_cast<char>(u);
  } else if (c == L'\\' || c == L'{' || c == L'}') {
    out += '\\';
    out += static_cast<char>(u);
  } else if (u < 0x80) {
    // What reaches this branch is a control character, 0x7F, or ';' in a font name, where a bare
    // ';' would end the font table entry; it is written \'3b.
    out += "\\'";
    out += kHexDigits[u >> 4];
    out += kHexDigits[u & 15];
  } else if (u > 0xFFFF && u <= 0x10FFFF) {
    // Reached only where wchar_t is wider than 16 bits; elsewhere each surrogate arrives alone and
    // takes the last branch. U+1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
    AppendUnit(out, 0xD800 + ((u - 0x10000) >> 10));
    AppendUnit(out, 0xDC00 + ((u - 0x10000) & 0x3FF));
  } else {
    AppendUnit(out, u > 0xFFFF ? 0xFFFD : u);
  }
}

std::string InstructionGroup(std::wstring_view instruction) {
  std::string out = "{\\*\\fldinst{";
  for (const wchar_t c : instruction) AppendEscaped(out, c);
  out += "}}";
  return out;
}

std::string WithoutLineEnds(std::string_view rtf) {
  if (rtf.find_first_of("\r\n") == std::string_view::npos) return std::string(rtf);
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
  std::string out;
  out.reserve(rtf.size());
  std::size_t i = 0;
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (lineEnd(c)) {
      ++i;
      continue;
    }
    // A backslash that is the last byte has nothing to escape and is copied as it is.
    if (c != '\\' || i + 1 >= rtf.size()) {
      out += c;
      ++i;
      continue;
    }
    const char next = rtf[i + 1];
    if (!letter(next)) {
      if (lineEnd(next)) {
        out += "\\par ";
      } else {
        // Both bytes go out together, so the second backslash of an escaped pair cannot be taken
        // for the start of a control word.
        out.append(rtf.substr(i, 2));
      }
      i += 2;
      continue;
    }
    // A control word: its name, its parameter, then what closes it.
    const std::size_t from = i++;
    while (i < rtf.size() && letter(rtf[i])) ++i;
    const bool bin = rtf.substr(from + 1, i - from - 1) == "bin";
    const bool negative = i + 1 < rtf.size() && rtf[i] == '-' && digit(rtf[i + 1]);
    if (negative) ++i;
    std::uint64_t count = 0;
    while (i < rtf.size() && digit(rtf[i])) {
      // Stops growing once past 2^40, so a long digit string cannot overflow; the count is cut to
      // the remaining input before use.
      if (count < (std::uint64_t{1} << 40)) count = count * 10 + static_cast<unsigned>(rtf[i] - '0');
      ++i;
    }
    out.append(rtf.substr(from, i - from));
    // The data of \bin starts right after its word or its space.
    if (!bin && i < rtf.size() && lineEnd(rtf[i])) {
      // Without a space here "\b", CR LF, "x" would join into the word "\bx". A whole run of line
      // ends gives one space, and a space following the run stays as text.
      out += ' ';
      while (i < rtf.size() && lineEnd(rtf[i])) ++i;
    } else if (i < rtf.size() && rtf[i] == ' ') {
      out += ' ';
      ++i;
    }
    if (bin && !negative) {
      // Copied raw, CR and LF included, since dropping any would make the data shorter than its
      // count. A count beyond the input takes what is left.
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, rtf.size() - i));
      out.append(rtf.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string PictureGroup(const Object& picture) {
  const bool metafile = picture.pictureType == Object::PictureType::Wmf ||
                        picture.pictureType == Object::PictureType::Emf;
  // The natural size: hundredths of a millimetre for metafiles, pixels for the rest.
  const auto natural = [&](std::int32_t twips) {
    // 1440 twips are one inch: 2540 hundredths of a millimetre, or 96 pixels at 15 twips each. The
    // metafile product is widened first because it can exceed 32 bits.
    return metafile ? static_cast<long long>(twips) * 2540 / 1440 : twips / 15;
  };
  std::string out = "{\\pict";
  out += BlipWord(picture.pictureType);
  out += "\\picw";
  AppendNumber(out, natural(picture.widthTwips));
  out += "\\pich";
  AppendNumber(out, natural(picture.heightTwips));
  out += "\\picwgoal";
  AppendNumber(out, picture.widthTwips);
  out += "\\pichgoal";
  AppendNumber(out, picture.heightTwips);
  // Closes \pichgoal; without it the first hex digits would be read as part of its number.
  out += ' ';
  out.reserve(out.size() + picture.data.size() * 2 + 1);
  for (const char ch : picture.data) {
    const auto b = static_cast<unsigned char>(ch);
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
  }
  out += '}';
  return out;
}

// ---------------------------------------------------------------- kept RTF

namespace {

// A value's number is kKeptBase plus its index in the vector, and the maps lead from value to
// number. Entries are only ever appended, so a number stays valid once given. The one lock guards
// all four members.
struct KeptTables {
  std::mutex lock;
  std::vector<KeptFont> fonts;
  std::map<std::pair<std::wstring, unsigned>, long long> fontNumbers;
  std::vector<ColorRef> colors;
  std::map<ColorRef, long long> colorNumbers;
};

KeptTables& Kept() {
  static KeptTables* tables = new KeptTables;  // never destroyed: used until the process ends
  return *tables;
}

bool IsLetterByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace {

// Lookup and insertion happen under one hold of the lock, so two threads asking for the same new
// value get the same number. The first value gets 1000000, the next 1000001.
template <class T, class Key>
long long KeptNumberOf(std::vector<T> KeptTables::*table, std::map<Key, long long> KeptTables::*numbers,
                       const Key& key, const T& value) {
  KeptTables& t = Kept();
  std::lock_guard<std::mutex> hold(t.lock);
  const auto it = (t.*numbers).find(key);
  if (it != (t.*numbers).end()) return it->second;
  (t.*table).push_back(value);
  const long long n = kKeptBase + static_cast<long long>((t.*table).size()) - 1;
  (t.*numbers).emplace(key, n);
  return n;
}

}  // namespace

long long KeptFontNumber(const KeptFont& font) {
  return KeptNumberOf(&KeptTables::fonts, &KeptTables::fontNumbers,
                      std::make_pair(font.face, (unsigned{font.charset} << 8) | font.pitchFamily), font);
}

long long KeptColorNumber(ColorRef color) {
  return KeptNumberOf(&KeptTables::colors, &KeptTables::colorNumbers, color, color);
}

namespace {

// Leaves value untouched when the number is out of range. The value is copied out under the lock,
// because another thread's insertion may move the vector's storage.
template <class T>
bool KeptValueOf(const std::vector<T> KeptTables::*table, long long number, T& value) {
  KeptTables& t = Kept();
  std::lock_guard<std::mutex> hold(t.lock);
  const std::vector<T>& values = t.*table;
  if (number < kKeptBase || number - kKeptBase >= static_cast<long long>(values.size())) return false;
  value = values[static_cast<std::size_t>(number - kKeptBase)];
  return true;
}

}  // namespace

bool KeptFontOf(long long number, KeptFont& font) { return KeptValueOf(&KeptTables::fonts, number, font); }

bool KeptColorOf(long long number, ColorRef& color) {
  return KeptValueOf(&KeptTables::colors, number, color);
}

bool IsFontWord(std::string_view w) {
  return w == "f" || w == "af" || w == "stshfdbch" || w == "stshfloch" || w == "stshfhich" ||
         w == "stshfbi" || w == "deff" || w == "adeff";
}

// Names must match whole, so \cf2 counts while \cfpat is found only through its own entry.
bool IsColorWord(std::string_view w) {
  static constexpr std::string_view kWords[] = {
      "cf", "cb", "highlight", "chcbpat", "chcfpat", "cbpat", "cfpat", "clcbpat", "clcfpat",
      "clcbpatraw", "clcfpatraw", "trcbpat", "trcfpat", "brdrcf", "ulc", "tscellcbpat",
      "tscellcfpat", "tscbandsh", "pgbrdrcf", "shpfillcolor", "chbrdrcf", "tsbrdrcf"};
  return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// On success the position is left just past the parameter, so repeated calls walk the text once
// from front to back. In "\fs24\f3" the first word is passed over and the second reported with
// parameter 3.
bool NextNumberedWord(std::string_view rtf, std::size_t& at, NumberedWord& word) {
  const std::size_t n = rtf.size();
  while (at < n) {
    const std::size_t slash = rtf.find('\\', at);
    if (slash == std::string_view::npos || slash + 1 >= n) {
      at = n;
      return false;
    }
    std::size_t p = slash + 1;
    // Skipping the symbol as well keeps "\\f1", an escaped backslash followed by plain text, from
    // being taken for a font word.
    if (!IsLetterByte(rtf[p])) {
      // "\'hh" and other symbols: the symbol itself is no word.
      at = p + 1;
      continue;
    }
    const std::size_t nameStart = p;
    while (p < n && IsLetterByte(rtf[p])) ++p;
    const std::string_view name = rtf.substr(nameStart, p - nameStart);
    const std::size_t paramStart = p;
    if (p + 1 < n && rtf[p] == '-' && IsDigitByte(rtf[p + 1])) ++p;
    long long value = 0;
    bool digits = false;
    while (p < n && IsDigitByte(rtf[p])) {
      if (value < (1LL << 40)) value = value * 10 + (rtf[p] - '0');
      digits = true;
      ++p;
    }
    if (rtf[paramStart] == '-') value = -value;
    at = p;
    if (name == "bin" && digits && value > 0) {
      // One space after the count is a delimiter and not part of the data.
      if (at < n && rtf[at] == ' ') ++at;
      at = std::min(n, at + static_cast<std::size_t>(value));
      continue;
    }
    // A word without digits has no number to replace.
    if (!digits) continue;
    const bool font = IsFontWord(name);
    if (!font && !IsColorWord(name)) continue;
    word.paramStart = paramStart;
    word.paramEnd = p;
    word.param = value;
    word.isFont = font;
    return true;
  }
  return false;
}

}  // namespace rt::rtf
