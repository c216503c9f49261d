/*
 * Does the arithmetic and text handling behind the exports. UTF-8 is read through one strict
 * decoder and written through AppendUtf8, so malformed input is replaced and not passed on.
 * TransCount measures a text in UTF-16 units, ComputeCost prices such a count, and GetInfo joins
 * both with the caller's balance. Nothing is kept between calls: results leave by return value or
 * through pointers the caller owns.
 */
#include "plugins/frame/PluginFrame.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace plugins::frame {

// Meant for a failed check only: whatever is not kPairSame becomes 8601, kPairOk included.
std::uint16_t PairCode(int pairResult) {
  return pairResult == kPairSame ? kCodeSameLanguage : kCodeSourceLanguage;
}

std::size_t AnswerSize(TranslateExport which) {
  switch (which) {
    case TranslateExport::Translate: return ENGINE_ANSWER_SIZE_TRANSLATE;
    case TranslateExport::Api: return ENGINE_ANSWER_SIZE_API;
    case TranslateExport::Free: return ENGINE_ANSWER_SIZE_FREE;
    case TranslateExport::F2: return ENGINE_ANSWER_SIZE_F2;
  }
  return ENGINE_ANSWER_SIZE_F2;
}

void WriteBounded(char* buffer, std::size_t size, std::string_view text) {
  if (!buffer || size == 0) return;
  std::size_t n = text.size();
  // With size 4 and "ab" followed by a three-byte character, n starts at 3, inside that character,
  // and steps back to 2, so "ab" is written.
  if (n > size - 1) {
    n = size - 1;
    // Step back over continuation bytes so no character is cut in half.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

std::size_t FieldLength(const char* field, std::size_t size) { return strnlen(field, size); }

namespace {

// The code point of a well-formed sequence at text[i], or -1; length receives its byte count.
long DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  // Stays 1 on failure, so the caller replaces a single byte and tries again at the next one.
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t count;
  long code;
  long minimum;
  if (lead >= 0xC2 && lead <= 0xDF) count = 2, code = lead & 0x1F, minimum = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) count = 3, code = lead & 0x0F, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) count = 4, code = lead & 0x07, minimum = 0x10000;
  else return -1;
  if (i + count > text.size()) return -1;
  for (std::size_t k = 1; k < count; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  // Rejects surrogates and overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes
  // must reach.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  length = count;
  return code;
}

}  // namespace

void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  // Enough for the whole result, since no sequence gives more UTF-16 units than it has bytes.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    long code = DecodeUtf8(text, i, length);
    if (code < 0) code = 0xFFFD;
    if (code >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits 0x200
      // give DE00.
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += length;
  }
  return out;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned long code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The increment consumes the low surrogate, which would otherwise be read again as a lone
      // one.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

std::string WideToAnsi(std::u16string_view text) { return WideToUtf8(text); }
std::u16string AnsiToWide(std::string_view text) { return Utf8ToWide(text); }
// The detour through UTF-16 also repairs the text: malformed bytes come out as U+FFFD.
std::string Utf8ToAnsi(std::string_view text) { return WideToAnsi(Utf8ToWide(text)); }
std::u16string AnsiToCString(std::string_view text) {
  return text.empty() ? std::u16string() : AnsiToWide(text);
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  // An empty pattern matches at each position, so the loop would not end.
  if (what.empty()) return text;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

int ComputeCost(std::uint32_t n, double* price, double defaultPrice) {
  // Price is input and output at once, so callers that still need it pass a copy. Even n = 0 costs
  // the minimum of 0.001.
  const double perThousand = *price == 0 ? defaultPrice : *price;
  const double cost = static_cast<double>(n) / 1000 * perThousand;
  *price = cost < 0.001 ? 0.001 : cost;
  return 0;
}

double RoundToDigits(double value, int digits) {
  if (value == 0) return 0;
  const double factor = std::pow(10.0, digits);
  double y = value * factor;
  // The half is added away from zero on either side: 0.25 to one digit goes 2.5, 3, 0.3, and -0.25
  // gives -0.3.
  y = y > 0 ? std::floor(y + 0.5) : std::ceil(y - 0.5);
  return y / factor;
}

std::int32_t TransCount(const char* text) {
  if (!text) return 0;
  // A character above U+FFFF counts as 2, and each malformed byte as 1.
  const std::size_t units = AnsiToWide(WideToAnsi(Utf8ToWide(text))).size();
  return units > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
             ? std::numeric_limits<std::int32_t>::max()
             : static_cast<std::int32_t>(units);
}

std::int32_t WordsByPrice(double balance, double price, double defaultPrice) {
  // Written as a negation so that a NaN balance also gives 0.
  if (!(balance >= 0.001)) return 0;
  const double words = std::trunc(balance / (price == 0 ? defaultPrice : price) * 1000);
  // NaN and values beyond the range are handled before the cast, which is undefined for them.
  if (std::isnan(words)) return 0;
  if (words >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (words <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(words);
}

namespace {

double CostOf(std::uint32_t n, double price, double defaultPrice) {
  ComputeCost(n, &price, defaultPrice);
  return price;
}

}  // namespace

std::uint16_t GetInfo(const TranslateInfoIn* in, TranslateInfoOut* out, double defaultPrice) {
  if (!in || !out || !in->text || !in->balance) return kCodeEmptyArgument;
  const std::int32_t n = TransCount(in->text);
  out->charCount = n;
  out->cost = CostOf(static_cast<std::uint32_t>(n), in->price, defaultPrice);
  const double balance = *in->balance;
  std::int32_t affordable = n;
  double cost = out->cost;
  // Looks for the first count whose cost passes the balance. At price 0.5 with 100 characters and
  // a balance of 0.01, 20 cost exactly 0.01 and 21 cost more, so affordable is 20. out->cost stays
  // at the 0.05 of the whole text, while costRounded and remaining follow the affordable part.
  for (std::int32_t k = 1; k <= n; ++k) {
    if (CostOf(static_cast<std::uint32_t>(k), in->price, defaultPrice) > balance) {
      affordable = k - 1;
      // Zero characters are set to cost 0 here, because CostOf would give the minimum of 0.001.
      cost = k == 1 ? 0 : CostOf(static_cast<std::uint32_t>(k - 1), in->price, defaultPrice);
      break;
    }
  }
  out->affordable = affordable;
  out->costRounded = RoundToDigits(cost, 3);
  out->remaining = balance - out->costRounded;
  *in->balance = out->remaining;
  return kCodeSuccess;
}

std::uint16_t GetVersion(char* buffer) {
  if (!buffer) return kCodeEmptyArgument;
  // The 7 bytes include the terminator, so the buffer must hold at least that many.
  std::memcpy(buffer, "v1.0.0", 7);
  return kCodeSuccess;
}

}  // namespace plugins::frame

namespace plugins::frame {

std::string RestoreLineBreaks(std::string text) {
  // The longer pattern is tried first; replacing only backslash-n would leave the escaped
  // backslash-r standing before each break.
  if (text.find("\\r\\n") != std::string::npos) return ReplaceAll(std::move(text), "\\r\\n", "\r\n");
  if (text.find("\\n") != std::string::npos) return ReplaceAll(std::move(text), "\\n", "\r\n");
  return text;
}

}  // namespace plugins::frame
