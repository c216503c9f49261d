/*
 * Sorts short tokens by the kinds of characters in them, using ASCII ranges only, and tests
 * part-of-speech tags against a fixed list. The signature records which kinds occur, whereas the
 * code-token class comes from a sum of weights, so neither depends on the order of characters,
 * apart from the signature's hyphen test.
 */
#include "common/TextClass.h"

#include <array>

namespace common {
namespace {

// The values index seen in CharClassSignature, whose size of 6 must grow with this list.
enum class CharClass { Digit, Point, Capital, Small, Symbol, Other };

CharClass ClassOf(wchar_t c) {
  if (c >= L'0' && c <= L'9') return CharClass::Digit;
  if (c == L'.') return CharClass::Point;
  if (c >= L'A' && c <= L'Z') return CharClass::Capital;
  if (c >= L'a' && c <= L'z') return CharClass::Small;
  if ((c >= L'!' && c <= L'/') || (c >= L':' && c <= L'?') || (c >= L'[' && c <= L'`') ||
      (c >= L'{' && c <= L'~'))
    return CharClass::Symbol;
  return CharClass::Other;
}

int CodeTokenWeight(wchar_t c) {
  if (c >= L'0' && c <= L'9') return 0;
  if (c == L'.') return 1;
  if ((c >= L'A' && c <= L'Z') || c == L'a' || c == L'b') return 10;
  return 1000;
}

constexpr std::array<std::wstring_view, 20> kNominalTags{
    L"adj",  L"adj|Me|n", L"adj|n",  L"adj|no", L"adj|pn",     L"Me|n",         L"n",
    L"n|adj", L"NB",      L"no",     L"no|adj", L"Pla|n",      L"pn",           L"tim",
    L"",     L"adj|art|pn", L"adj|art|n|pn", L"no|art", L"S", L"SS",
};

}  // namespace

std::wstring CharClassSignature(std::wstring_view text) {
  if (text.empty()) return {};
  bool seen[6] = {};
  for (wchar_t c : text) seen[static_cast<int>(ClassOf(c))] = true;
  if (seen[static_cast<int>(CharClass::Other)] || !seen[static_cast<int>(CharClass::Digit)])
    return L"-1";
  // "A1-2." gives "12305M-": digit, point, capital, no small letter, symbol, inner hyphen.
  std::wstring signature = L"1";
  signature += seen[static_cast<int>(CharClass::Point)] ? L'2' : L'0';
  signature += seen[static_cast<int>(CharClass::Capital)] ? L'3' : L'0';
  signature += seen[static_cast<int>(CharClass::Small)] ? L'4' : L'0';
  const bool symbol = seen[static_cast<int>(CharClass::Symbol)];
  signature += symbol ? L'5' : L'0';
  // The search starts at index 1, so "-5" stays "10005".
  if (symbol && text.find(L'-', 1) != std::wstring_view::npos) signature += L"M-";
  return signature;
}

int ClassifyCodeToken(std::wstring_view text) {
  if (text.empty()) return -1;
  // Starting from 1, "1.2" totals 2 and "A61B" totals 21, which give classes 2 and 3.
  long long total = 1;
  for (wchar_t c : text) total += CodeTokenWeight(c);
  if (total == 1) return 1;
  if (total >= 2 && total <= 9) return text.size() >= 2 ? 2 : 0;
  if (total >= 11 && total <= 999) return 3;
  if (total >= 1001) return 4;
  // Only 10 (nine points beside digits) and 1000 get this far.
  return static_cast<int>(total);
}

bool IsNominalPosTag(unsigned char mode, std::wstring_view tag) {
  if (mode == 17) return true;
  for (std::wstring_view nominal : kNominalTags) {
    if (tag == nominal) return true;
  }
  // Finds "S" anywhere, so a combined tag such as "n|S" passes without being listed.
  return tag.find(L'S') != std::wstring_view::npos;
}

}  // namespace common
