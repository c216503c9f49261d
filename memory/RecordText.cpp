// Reading record lines and sentence numbers.
#include <array>
#include <string>

#include "common/Convert.h"
#include "common/Direction.h"
#include "common/StringUtil.h"
#include "memory/SentLib.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {


// The character of each pair of decimal digits, 00 to 99.
constexpr std::wstring_view kNotation =
    L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    L"~!@#$%^&*()_-={}[],.<>?;:"
    L"\u00E0\u00E1`\u00E8\u00E9\u00EA\u00EC\u00ED\u00F2\u00F3\u00F9\u00FA\u00FC";
// The position of a character is its value, for encoding and decoding alike, so moving one changes
// the meaning of every code that holds it.
static_assert(kNotation.size() == 100);

// The value 0 to 99 of a notation character, or -1 for any other: "A" is 10, "a" is 36. The table
// is the inverse of kNotation, whose characters all lie below 256; the range test also covers
// platforms where wchar_t is signed.
int NotationValue(wchar_t c) {
  static const std::array<signed char, 256> table = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    for (std::size_t i = 0; i < kNotation.size(); ++i)
      t[kNotation[i]] = static_cast<signed char>(i);
    return t;
  }();
  return (c >= 0 && c < 256) ? table[static_cast<std::size_t>(c)] : -1;
}

void RemoveLeading(std::wstring_view& text, std::wstring_view chars) {
  std::size_t n = text.find_first_not_of(chars);
  text.remove_prefix(n == npos ? text.size() : n);
}

void RemoveLeadingWhiteSpace(std::wstring_view& text) {
  while (!text.empty() && common::IsWhiteSpace(text.front())) text.remove_prefix(1);
}

// Views into the record that was split, so they last no longer than its text. The has flags tell a
// part that is empty from one that was not found.
struct RecordParts {
  std::wstring_view header;
  std::wstring_view rest;  // after the header, without the leading bars and blanks
  bool markup = false;     // a pair line read by its segment marks
  std::wstring_view source, rate, target;
  bool hasSource = false, hasRate = false, hasTarget = false;
};

// The segment marks "{0>" source "<}" rate "{>" target "<0}" of a pair line.
void ReadSegmentMarks(RecordParts& p) {
  // "{0>a<}85{>b<0}" gives source "a", rate "85" and target "b". Reading stops at the first mark
  // that is absent or stands before the one it must follow, and the parts found until then are
  // kept.
  const std::size_t open = p.rest.find(L"{0>");
  if (open == npos) return;
  const std::size_t close = p.rest.find(L"<}", open + 3);
  if (close == npos) return;
  p.source = p.rest.substr(open + 3, close - open - 3);
  p.hasSource = true;
  const std::size_t targetOpen = p.rest.find(L"{>");
  if (targetOpen == npos || targetOpen < close + 2) return;
  p.rate = p.rest.substr(close + 2, targetOpen - close - 2);
  p.hasRate = true;
  const std::size_t targetClose = p.rest.find(L"<0}");
  if (targetClose == npos || targetClose < targetOpen + 2) return;
  p.target = p.rest.substr(targetOpen + 2, targetClose - targetOpen - 2);
  p.hasTarget = true;
}

// Cuts a record into header and texts. The header ends at the first "| ": "002-0|0|1|x| a b|^|c"
// has the header "002-0|0|1|x", the source "a b" and the target "c". Without "| " the header is
// empty and the whole record is read as texts.
RecordParts SplitRecord(std::wstring_view record) {
  RecordParts p;
  const std::size_t bar = record.find(L"| ");
  if (bar == npos) {
    p.rest = record;
  } else {
    p.header = record.substr(0, bar);
    p.rest = record.substr(bar);
    RemoveLeading(p.rest, L"| ");
  }
  // "|^|" ends the source, else "^". A pair line (whole segment marks, any "|^|" inside its
  // target) is read by its marks, so that a "^" or "|^|" in its target is no separator; a
  // knowledge-base record whose source only starts like one still splits at its "|^|".
  const std::size_t bars = p.rest.find(L"|^|");
  if (p.rest.starts_with(L"{0>")) {
    // Tried on a copy: when the marks do not qualify, p still has no part set and the split below
    // starts afresh.
    RecordParts marks = p;
    ReadSegmentMarks(marks);
    const std::size_t targetOpen = p.rest.find(L"{>"), targetClose = p.rest.find(L"<0}");
    if (marks.hasTarget && (bars == npos || (bars > targetOpen && bars < targetClose))) {
      marks.markup = true;
      return marks;
    }
  }
  // "|^|" goes before a lone "^" wherever it stands, so a source may hold "^" as text. A rest that
  // starts with "{0>" is not cut at a lone "^" at all.
  std::size_t sep = bars, sepLength = 3;
  if (sep == npos && !p.rest.starts_with(L"{0>")) {
    sep = p.rest.find(L'^');
    sepLength = 1;
  }
  if (sep != npos) {
    p.source = p.rest.substr(0, sep);
    // Only the separator goes: a target may begin with "|" or "^" of its own.
    p.target = p.rest.substr(sep + sepLength);
    // The rate counts as found though it is empty; otherwise GetRecordFields would give the whole
    // record for it.
    p.hasSource = p.hasRate = p.hasTarget = true;
  } else {
    p.markup = true;
    ReadSegmentMarks(p);
  }
  return p;
}

bool SourceIsSpaced() { return common::TheDirection().SourceSpaced(); }

// U+0007 becomes a blank for spaced source languages and goes for the others.
void TreatJoiners(std::wstring_view piece, bool spaced, std::wstring& out) {
  // The output is cleared before the piece is read, so the piece must not be a view into it.
  out.clear();
  out.reserve(piece.size());
  for (wchar_t c : piece) {
    if (c != kJoiner)
      out += c;
    else if (spaced)
      out += L' ';
  }
}

std::wstring TreatJoiners(std::wstring_view piece, bool spaced) {
  std::wstring out;
  TreatJoiners(piece, spaced, out);
  return out;
}

}  // namespace

// A part that was not found is given as the whole record, so plain text without separators is its
// own source, rate and target. The header has no such fallback. The views last as long as the text
// behind record.
SentLib::RecordFields SentLib::GetRecordFields(std::wstring_view record) {
  if (record.empty()) return {};
  const RecordParts p = SplitRecord(record);
  return {p.header, p.hasSource ? p.source : record, p.hasRate ? p.rate : record,
          p.hasTarget ? p.target : record};
}

std::wstring SentLib::GetRecordPart(std::wstring_view record, int part) {
  if (record.empty()) return {};
  if (part >= 0 && part <= 3) {
    const RecordFields f = GetRecordFields(record);
    const std::wstring_view fields[] = {f.header, f.source, f.rate, f.target};
    return std::wstring(fields[part]);
  }
  // The digits of the part number name the parts and their order, 1 source, 2 rate, 3 target,
  // joined by line feeds. Here a part that was not found stays empty instead of becoming the whole
  // record.
  const RecordParts p = SplitRecord(record);
  switch (part) {
    case 13:
      return std::wstring(p.source) + L'\n' + std::wstring(p.target);
    case 123:
      return std::wstring(p.source) + L'\n' + std::wstring(p.rate) + L'\n' + std::wstring(p.target);
    case 213:
      return std::wstring(p.rate) + L'\n' + std::wstring(p.source) + L'\n' + std::wstring(p.target);
    default:
      return std::wstring(record);
  }
}

// Takes the digits in pairs from the right, one character for each pair: "12345" is 1, 23, 45 and
// becomes "1Nj". A digit left over at the front is its own code. Empty input leaves out as it was.
void SentLib::EncodeSentenceNumber(std::wstring_view decimal, std::wstring& out) {
  if (decimal.empty()) return;
  std::wstring code;
  while (decimal.size() >= 2) {
    const std::wstring_view pair = decimal.substr(decimal.size() - 2);
    const int value = (pair[0] - L'0') * 10 + (pair[1] - L'0');
    code.insert(code.begin(), value >= 0 && value < 100 ? kNotation[value] : L'0');
    decimal.remove_suffix(2);
  }
  if (!decimal.empty()) code.insert(code.begin(), decimal.front());
  out = std::move(code);
}

// Gives the same codes from a number: 12345 yields "j", then "N", then "1", written from the end
// of the buffer. The largest long long has 19 digits and needs 10 characters, so 16 are enough.
// Zero and negative numbers give "0".
std::wstring SentLib::EncodeSentenceNumber(long long number) {
  if (number <= 0) return L"0";
  wchar_t buffer[16];
  wchar_t* end = buffer + 16;
  wchar_t* p = end;
  while (number >= 10) {
    *--p = kNotation[static_cast<std::size_t>(number % 100)];
    number /= 100;
  }
  if (number > 0) *--p = static_cast<wchar_t>(L'0' + number);
  return std::wstring(p, end);
}

std::wstring SentLib::DecodeSentenceNumber(std::wstring_view token) {
  // Answered first, because stripping the leading zeros below would leave nothing of it.
  if (token == L"0") return L"0";
  std::wstring digits;
  digits.reserve(token.size() * 2);
  for (wchar_t c : token) {
    const int value = NotationValue(c);
    if (value < 0) return {};
    digits += static_cast<wchar_t>(L'0' + value / 10);
    digits += static_cast<wchar_t>(L'0' + value % 10);
  }
  if (digits.size() > 1) digits.erase(0, std::min(digits.find_first_not_of(L'0'), digits.size()));
  return digits;
}

// "1Nj" is (1 * 100 + 23) * 100 + 45 = 12345. A character outside the notation gives -1, but an
// empty token gives 0, so a caller for whom that matters tests for it first, as AddCodeToKey does.
long long SentLib::DecodeSentenceIndex(std::wstring_view token) {
  if (token.size() > 9) return -1;  // 18 digits at most still fit
  long long number = 0;
  for (wchar_t c : token) {
    const int value = NotationValue(c);
    if (value < 0) return -1;
    number = number * 100 + value;
  }
  return number;
}

// The first header field is words, dash, joins, as MakeHeader writes it: "012-3" is 12 words with
// 3 joins, hence 9 units. Without a dash the field is the count itself and its text is handed back
// unchanged.
int SentLib::GetRecordUnitCount(std::wstring_view header, std::wstring& count) {
  const std::wstring_view field = header.substr(0, header.find(L'|'));
  const std::size_t dash = field.find(L'-');
  if (dash == npos) {
    count = std::wstring(field);
    return common::StringToInt(field);
  }
  std::wstring_view joins = field.substr(dash);
  RemoveLeading(joins, L"-");
  const int units = common::StringToInt(field.substr(0, dash)) - common::StringToInt(joins);
  count = std::to_wstring(units);
  return units;
}

int SentLib::GetRecordCounts(std::wstring_view header, std::wstring& words, std::wstring& units) {
  const std::wstring_view field = header.substr(0, header.find(L'|'));
  const std::size_t dash = field.find(L'-');
  if (dash == npos) {
    words = units = std::wstring(field);
    return common::StringToInt(field);
  }
  const int count = GetRecordUnitCount(header, units);
  words = std::wstring(field.substr(0, dash));
  return count;
}

// Appends: filling starts at the present end of words. The resize drops a slot that was opened for
// a piece that came out empty.
void SentLib::SplitSourceWords(std::wstring_view source, std::vector<std::wstring>& words) {
  words.resize(FillSourceWords(source, words, words.size()));
}

// Writes words from position at on and returns the position after the last one. Strings already
// there are overwritten and the list is not shortened, so entries from the returned position on
// are leftovers. The start must not lie beyond words.size(), or new words would land before it.
std::size_t SentLib::FillSourceWords(std::wstring_view source, std::vector<std::wstring>& words,
                                     std::size_t at) {
  const bool spaced = SourceIsSpaced();
  auto slot = [&]() -> std::wstring& { return at < words.size() ? words[at] : words.emplace_back(); };
  std::size_t blank;
  while ((blank = source.find(L' ')) != npos) {
    std::wstring& piece = slot();
    TreatJoiners(source.substr(0, blank), spaced, piece);
    // A skipped piece leaves its slot to the next one. In a spaced language a lone U+0007 has
    // become " " by now, hence the second test.
    if (!piece.empty() && piece != L" ") ++at;
    source.remove_prefix(blank + 1);
  }
  if (!source.empty()) {
    TreatJoiners(source, spaced, slot());
    ++at;
  }
  return at;
}

int SentLib::SplitWordsAndUnits(std::wstring_view text, std::vector<std::wstring>& words,
                                std::vector<std::wstring>& units, int joins) {
  // The strings already in the lists are reused: a caller that splits one text after another
  // into the same lists allocates for a word only when it is longer than any before it there.
  const bool spaced = SourceIsSpaced();
  std::size_t wordCount = 0, unitCount = 0;
  auto put = [](std::vector<std::wstring>& list, std::size_t& count, std::wstring_view text) {
    if (count < list.size())
      list[count].assign(text);
    else
      list.emplace_back(text);
    ++count;
  };
  // A token with U+0007 is one unit but several words: "New", U+0007, "York" gives the unit "New
  // York" in a spaced language, the words "New" and "York", and one more join.
  auto takeToken = [&](std::wstring_view token) {
    if (token.find(kJoiner) == npos) {
      put(words, wordCount, token);
      put(units, unitCount, token);
      return;
    }
    put(units, unitCount, TreatJoiners(token, spaced));
    // Blanks are put in whatever the language, since the loop below finds the words by them; the
    // unit above follows the language.
    std::wstring joined = TreatJoiners(token, true);
    std::wstring_view rest = joined;
    std::size_t blank;
    while ((blank = rest.find(L' ')) != npos) {
      ++joins;
      put(words, wordCount, rest.substr(0, blank));
      rest.remove_prefix(blank);
      RemoveLeadingWhiteSpace(rest);
    }
    if (!rest.empty()) put(words, wordCount, rest);
  };
  std::size_t blank;
  while ((blank = text.find(L' ')) != npos) {
    takeToken(text.substr(0, blank));
    text.remove_prefix(blank);
    RemoveLeadingWhiteSpace(text);
  }
  if (!text.empty()) takeToken(text);
  // Cuts off strings left from a longer text split into the same lists before.
  words.resize(wordCount);
  units.resize(unitCount);
  return joins;
}

}  // namespace memory
