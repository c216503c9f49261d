/*
 * Sorts characters into word classes and folds their case for comparison. ClassOf tries the cheap
 * ASCII ranges first, then the ideographs, and asks the platform last; Fold reads a table for the
 * basic plane and asks the platform beyond it. Folded maps character by character, so a position
 * in its result is the same position in the original.
 */
#include "richtext/CharClass.h"

#include "platform/CharCase.h"

#include <vector>

namespace rt::chars {
namespace {

bool IsIdeograph(wchar_t c) {
  return (c >= 0x3040 && c <= 0x30FF && c != 0x30FB) || (c >= 0x3005 && c <= 0x3007) ||
         (c >= 0x3100 && c <= 0x312F) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Folding of the basic plane through a table, built once.
const std::vector<wchar_t>& FoldTable() {
  static const std::vector<wchar_t> table = [] {
    std::vector<wchar_t> t(0x10000);
    // The loop can end only because wchar_t is wider than 16 bits here.
    for (wchar_t c = 0; c < 0x10000; ++c) t[c] = platform::LowerChar(c);
    t[0x3C2] = 0x3C3;  // final sigma matches sigma
    return t;
  }();
  return table;
}

}  // namespace

WordClass ClassOf(wchar_t c) {
  if (c < 0x80) {
    const bool alnum = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') ||
                       (c >= L'a' && c <= L'z');
    return alnum ? WordClass::Letter : WordClass::None;
  }
  // Tested before IsAlnumChar, so that these characters cannot come out as Letter.
  if (IsIdeograph(c)) return WordClass::Ideograph;
  if (c >= 0x300 && c <= 0x36F) return WordClass::Letter;  // combining marks stay in words
  return platform::IsAlnumChar(c) ? WordClass::Letter : WordClass::None;
}

wchar_t Fold(wchar_t c) {
  // wchar_t may be signed, and a negative value must not index the table.
  if (c >= 0 && c < 0x10000) return FoldTable()[static_cast<std::size_t>(c)];
  return platform::LowerChar(c);
}

std::wstring Folded(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = Fold(c);
  return out;
}

}  // namespace rt::chars
