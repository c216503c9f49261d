#include "dict/SpacedText.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/DictTable.h"

namespace dict {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// ASCII punctuation, and the inverted marks that open a Spanish question or exclamation.
bool IsPaddedPunctuation(wchar_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x3F) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E) || c == L'\u00BF' || c == L'\u00A1';
}

void ReplaceEach(std::wstring& text, std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> joins) {
  for (const auto& [from, to] : joins) common::ReplaceAllWide(text, from, to);
}

// Appends c, or a blank, c and a blank when it is to stand alone.
void AppendSpaced(std::wstring& out, wchar_t c, bool alone) {
  if (!alone) {
    out += c;
    return;
  }
  out += L' ';
  out += c;
  out += L' ';
}

// Decimal text of 1 to 100 exactly as written by the document: no sign, no leading zero.
bool IsPlaceholderNumber(std::wstring_view digits) {
  if (digits.empty() || digits.size() > 3 || digits[0] == L'0') return false;
  int value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  return value <= 100;
}

// Compacts every "{ Kind # N }" of one kind in a single left-to-right scan.
void CompactPlaceholderKind(std::wstring& text, std::wstring_view spaced, std::wstring_view compact) {
  std::wstring out;
  std::size_t from = 0;
  for (std::size_t at = text.find(spaced); at != std::wstring::npos; at = text.find(spaced, at)) {
    std::size_t digitsStart = at + spaced.size();
    std::size_t digitsEnd = digitsStart;
    while (digitsEnd < text.size() && text[digitsEnd] >= L'0' && text[digitsEnd] <= L'9') ++digitsEnd;
    std::wstring_view digits(text.data() + digitsStart, digitsEnd - digitsStart);
    if (!IsPlaceholderNumber(digits) || text.compare(digitsEnd, 2, L" }") != 0) {
      ++at;
      continue;
    }
    out.append(text, from, at - from).append(compact).append(digits).append(L"}");
    from = at = digitsEnd + 2;
  }
  if (from == 0) return;
  out.append(text, from, std::wstring::npos);
  text.swap(out);
}

}  // namespace

void CollapseBlanks(std::wstring& text) {
  std::size_t write = 0;
  for (std::size_t read = 0; read < text.size(); ++read) {
    if (text[read] == L' ' && write > 0 && text[write - 1] == L' ') continue;
    text[write++] = text[read];
  }
  text.resize(write);
}

void TrimBlanks(std::wstring& text) {
  common::TrimRightChar(text, L' ');
  common::TrimLeftChar(text, L' ');
}

std::wstring RemoveBlanks(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text)
    if (c != L' ') out += c;
  return out;
}

std::wstring SpaceAsciiPunctuation(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size() * 3);
  for (wchar_t c : text) AppendSpaced(out, c, IsPaddedPunctuation(c));
  CollapseBlanks(out);
  TrimBlanks(out);
  return out;
}

void JoinContractions(std::wstring& text) {
  // The unpadded forms first and the plural marks after, as the list has them; once the
  // punctuation is padded they find nothing.
  ReplaceEach(text, {{L"'m ", L" 'm "}, {L"'s ", L" 's "}, {L"'ve ", L" 've "}, {L"'re ", L" 're "},
                     {L"'ll ", L" 'll "}});
  ReplaceEach(text, {{L"' m ", L"'m "}, {L"' s ", L"'s "}, {L"' ve ", L"'ve "}, {L"' re ", L"'re "},
                     {L"' ll ", L"'ll "}});
  ReplaceEach(text, {{L"(s )", L"(s)"}, {L"(S )", L"(S)"}, {L"(es )", L"(es)"}, {L"(ES )", L"(ES)"}});
}

void JoinNoSplitWords(std::wstring& text, const std::vector<std::wstring>& noSplitWords) {
  for (const std::wstring& word : noSplitWords) {
    if (word.empty() || word.back() != L'.') continue;
    std::wstring spaced = word;
    spaced.insert(spaced.size() - 1, 1, L' ');
    common::ReplaceAllWide(text, spaced, word);
  }
}

void JoinAbbreviations(std::wstring& text) {
  ReplaceEach(text, {{L"etc .", L"etc."},
                     {L"e . g .", L"e.g."},
                     {L"A . M .", L"A.M."},
                     {L"a . m .", L"a.m."},
                     {L"i . e .", L"i.e."},
                     {L"P . M .", L"P.M."},
                     {L"p . m .", L"p.m."},
                     {L"U . S . A .", L"U.S.A."},
                     {L"U . S .", L"U.S."}});
}

void JoinSpacedFullStops(std::wstring& text) {
  std::size_t first = text.find(L" . ");
  if (first == std::wstring::npos || text.size() < 3 || first >= text.size() - 3) return;
  // A claim or list number at the start ("2 . The device") stays a word of its own ("2."):
  // joined to the next word it would hide that word from the dictionary.
  std::size_t lead = 0;
  while (lead < text.size() && text[lead] >= L'0' && text[lead] <= L'9') ++lead;
  const bool number = lead > 0 && lead <= 4 && first == lead && lead + 3 < text.size() &&
                      !(text[lead + 3] >= L'0' && text[lead + 3] <= L'9');
  common::ReplaceAllWide(text, L" . ", L".");
  if (number) text.insert(lead + 1, 1, L' ');
}

void CompactPlaceholders(std::wstring& text) {
  static constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 4> kKinds{{
      {L"{ Object # ", L"{Object#"},
      {L"{ Link # ", L"{Link#"},
      {L"{ Field # ", L"{Field#"},
      {L"{ Picture # ", L"{Picture#"},
  }};
  for (const auto& [spaced, compact] : kKinds) CompactPlaceholderKind(text, spaced, compact);
}

namespace {

// Stands for the comma of a number written with thousands separators while the punctuation is
// spaced: a private-use character no text holds.
constexpr wchar_t kThousandsComma = L'\uE000';

// The commas between a digit and a group of exactly three digits ("50,000", "1,200,000", but
// not "1, 200" nor "1,5-diol") as kThousandsComma.
void MarkThousandsCommas(std::wstring& text) {
  for (std::size_t i = 1; i + 3 < text.size(); ++i) {
    if (text[i] != L',' || !IsDigit(text[i - 1]) || !IsDigit(text[i + 1]) ||
        !IsDigit(text[i + 2]) || !IsDigit(text[i + 3]) ||
        (i + 4 < text.size() && IsDigit(text[i + 4])))
      continue;
    text[i] = kThousandsComma;
  }
}

// Stands for a full stop that ends a sentence or a label before a number ("Example 1. 10 g")
// while the full stops are joined: joined, it would make one decimal of two numbers (1.10).
constexpr wchar_t kStopBeforeNumber = L'\uE001';

// The full stops between a digit and a blank before another digit as kStopBeforeNumber.
void MarkStopsBeforeNumbers(std::wstring& text) {
  for (std::size_t i = 1; i + 2 < text.size(); ++i)
    if (text[i] == L'.' && IsDigit(text[i - 1]) && text[i + 1] == L' ' && IsDigit(text[i + 2]))
      text[i] = kStopBeforeNumber;
}

}  // namespace

std::wstring NormalizeSpacedText(
    std::wstring text, const std::function<std::wstring(const std::wstring&)>& spacePunctuation,
    const std::vector<std::wstring>& noSplitWords) {
  if (text.empty()) return text;
  common::NormalizeLineBreaks(text);
  // a number written with thousands separators stays one word ("50,000")
  MarkThousandsCommas(text);
  MarkStopsBeforeNumbers(text);
  text = spacePunctuation(text);
  std::replace(text.begin(), text.end(), kThousandsComma, L',');
  JoinContractions(text);
  JoinNoSplitWords(text, noSplitWords);
  JoinAbbreviations(text);
  CollapseBlanks(text);
  JoinSpacedFullStops(text);
  common::ReplaceAllWide(text, std::wstring(1, kStopBeforeNumber), L" .");
  CompactPlaceholders(text);
  TrimBlanks(text);
  return SeparateNumbersFromUnitSymbols(text);
}

std::wstring SpaceOutWideChars(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size() * 3);
  for (wchar_t c : text) AppendSpaced(out, c, c < 0x01 || c > 0xFF);
  CollapseBlanks(out);
  return out;
}

std::wstring SpaceWideCharacters(std::wstring_view text) {
  std::wstring_view untilNul = text.substr(0, text.find(L'\0'));
  std::wstring out = SpaceOutWideChars(untilNul);
  const std::wstring joiner(1, kUnitJoiner);
  ReplaceEach(out, {{L" " + joiner + L" ", joiner}, {L" " + joiner, joiner}, {joiner + L" ", joiner}});
  TrimBlanks(out);
  return out;
}

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
// The micro and ohm signs of units, which the spacing sets apart as wide characters.
bool IsUnitSign(wchar_t c) { return c == L'\u03BC' || c == L'\u03A9' || c == L'\u2126'; }
// The letters and signs a unit after a number opens with; a per cent sign is a unit as the
// others are ("40%" is 40 and %, as "40mm" is 40 and mm).
bool OpensUnit(wchar_t c) {
  return IsAsciiLetter(c) || IsUnitSign(c) || c == L'\u00B5' || c == L'\u00B0' || c == L'%';
}

// The length of the number word opens with: digits, with the decimal points and commas that
// stand between digits.
std::size_t NumberLength(std::wstring_view word) {
  std::size_t digits = 0;
  while (digits < word.size() &&
         (IsDigit(word[digits]) ||
          (digits > 0 && (word[digits] == L'.' || word[digits] == L',') && digits + 1 < word.size() &&
           IsDigit(word[digits + 1]))))
    ++digits;
  return digits;
}

// A plus-minus sign before a number ("±0.1") stands apart from it.
bool OpensWithSignedNumber(std::wstring_view word) {
  return word.size() > 1 && word[0] == L'\u00B1' && IsDigit(word[1]);
}

// A word with a number at its front cut into the number and what follows it, a "~" apart.
void AppendCutWord(std::wstring& out, std::wstring_view word) {
  auto append = [&](std::wstring_view piece) {
    if (piece.empty()) return;
    if (!out.empty()) out += L' ';
    out += piece;
  };
  if (OpensWithSignedNumber(word)) {
    append(word.substr(0, 1));
    word.remove_prefix(1);
  }
  std::size_t from = 0;
  for (std::size_t at = 0; at <= word.size(); ++at) {
    if (at < word.size() && word[at] != L'~') continue;
    std::wstring_view part = word.substr(from, at - from);
    const std::size_t digits = NumberLength(part);
    if (digits > 0 && digits < part.size() && OpensUnit(part[digits])) {
      append(part.substr(0, digits));
      append(part.substr(digits));
    } else {
      append(part);
    }
    if (at < word.size()) append(L"~");
    from = at + 1;
  }
}

// The words of spaced text, in order.
std::vector<std::wstring_view> SpacedWords(std::wstring_view spaced) {
  std::vector<std::wstring_view> words;
  for (std::size_t at = spaced.find_first_not_of(L' '); at != std::wstring_view::npos;
       at = spaced.find_first_not_of(L' ', at)) {
    const std::size_t end = std::min(spaced.find(L' ', at), spaced.size());
    words.push_back(spaced.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace

std::wstring SeparateNumbersFromUnits(std::wstring_view spaced) {
  const std::vector<std::wstring_view> spacedWords = SpacedWords(spaced);
  const std::vector<std::wstring> words(spacedWords.begin(), spacedWords.end());
  // a micro or ohm sign joins a Latin letter or digit on either side
  auto narrowEnd = [](const std::wstring& w) { return IsAsciiLetter(w.back()) || IsDigit(w.back()); };
  std::vector<std::wstring> joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::wstring word = words[i];
    const bool sign = word.size() == 1 && IsUnitSign(word[0]);
    if (sign && !joined.empty() && narrowEnd(joined.back())) {
      joined.back() += word;
      word = joined.back();
      joined.pop_back();
    }
    if ((sign || IsUnitSign(word.back())) && i + 1 < words.size() && IsAsciiLetter(words[i + 1].front())) {
      word += words[++i];
    }
    joined.push_back(std::move(word));
  }
  std::wstring out;
  for (const std::wstring& word : joined) {
    if (IsDigit(word.front()) || OpensWithSignedNumber(word)) {
      AppendCutWord(out, word);
    } else {
      if (!out.empty()) out += L' ';
      out += word;
    }
  }
  return out;
}

namespace {

// The unit symbols written straight after a number in text of the spaced languages: the SI
// units with their prefixes and the other units of technical text. A letter alone that no
// unit is ("3D", "5G", "4K") keeps its number, and so does a capital letter alone after a
// whole number, the label of a figure or a part ("FIG. 2A", "10B") before the unit it may be;
// after a decimal it is the unit ("3.7V").
bool IsUnitSymbol(std::wstring_view number, std::wstring_view symbol) {
  if (symbol.size() == 1 && symbol[0] >= L'A' && symbol[0] <= L'Z' && number.find(L'.') == std::wstring_view::npos)
    return false;
  static const std::vector<std::wstring> kSymbols = [] {
    const std::wstring_view prefixes[] = {L"", L"k", L"M", L"G", L"T", L"m", L"\u03BC", L"\u00B5", L"n", L"p"};
    const std::wstring_view units[] = {L"m", L"g", L"L", L"l", L"s", L"A", L"V", L"W", L"\u03A9",
                                       L"\u2126", L"Hz", L"Pa", L"F", L"N", L"J", L"mol", L"Wh",
                                       L"Ah", L"eV", L"bar", L"Torr", L"VA", L"var"};
    std::vector<std::wstring> symbols;
    for (std::wstring_view unit : units)
      for (std::wstring_view prefix : prefixes) symbols.push_back(std::wstring(prefix) + std::wstring(unit));
    for (std::wstring_view other : {L"min", L"h", L"rpm", L"dpi", L"dB", L"dBm", L"ppm", L"ppb", L"wt",
                                    L"vol", L"psi", L"cc", L"kgf", L"lm", L"lx", L"\u00B0C", L"\u00B0F",
                                    L"\u2103", L"\u00B0", L"mesh"})
      symbols.emplace_back(other);
    std::sort(symbols.begin(), symbols.end());
    return symbols;
  }();
  // a power of the unit: "m2", "cm3", "m\u00B2"
  if (symbol.size() > 1 && std::wstring_view(L"23\u00B2\u00B3").find(symbol.back()) != std::wstring_view::npos)
    symbol.remove_suffix(1);
  return std::binary_search(kSymbols.begin(), kSymbols.end(), symbol);
}

}  // namespace

std::wstring SeparateNumbersFromUnitSymbols(std::wstring_view spaced) {
  std::vector<std::wstring> words;
  for (std::wstring_view word : SpacedWords(spaced)) {
    if (OpensWithSignedNumber(word)) {
      words.emplace_back(word.substr(0, 1));
      word.remove_prefix(1);
    }
    const std::size_t digits = IsDigit(word.front()) ? NumberLength(word) : 0;
    if (digits > 0 && digits < word.size() && IsUnitSymbol(word.substr(0, digits), word.substr(digits))) {
      words.emplace_back(word.substr(0, digits));
      words.emplace_back(word.substr(digits));
    } else {
      words.emplace_back(word);
    }
  }
  std::wstring out;
  for (const std::wstring& word : words) {
    if (!out.empty()) out += L' ';
    out += word;
  }
  return out;
}

}  // namespace dict
