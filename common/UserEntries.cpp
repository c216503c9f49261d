#include "common/UserEntries.h"

#include <algorithm>
#include <cstdint>

namespace common {
namespace {

// The first UTF-16 unit of a character, so that comparing it orders texts as their UTF-16 forms
// would be ordered (supplementary characters below U+E000..U+FFFF).
std::uint32_t FirstUnit(wchar_t c) {
  auto cp = static_cast<std::uint32_t>(c);
  return cp >= 0x10000 ? 0xD800 + ((cp - 0x10000) >> 10) : cp;
}

bool Utf16Less(std::wstring_view a, std::wstring_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    std::uint32_t ua = FirstUnit(a[i]), ub = FirstUnit(b[i]);
    // Two supplementary characters with the same lead unit differ in their trail unit, which
    // orders like the code points.
    return ua != ub ? ua < ub : a[i] < b[i];
  }
  return a.size() < b.size();
}

std::wstring_view WordOf(const std::wstring& line) {
  return std::wstring_view(line).substr(0, line.find(L'^'));
}

bool WordLess(const std::wstring& a, const std::wstring& b) {
  return Utf16Less(WordOf(a), WordOf(b));
}

}  // namespace

void InsertSortedByWord(std::vector<std::wstring>& lines, std::vector<std::wstring> newLines) {
  if (!std::is_sorted(lines.begin(), lines.end(), WordLess))
    std::stable_sort(lines.begin(), lines.end(), WordLess);
  std::stable_sort(newLines.begin(), newLines.end(), WordLess);
  auto middle = static_cast<std::ptrdiff_t>(lines.size());
  lines.insert(lines.end(), std::make_move_iterator(newLines.begin()),
               std::make_move_iterator(newLines.end()));
  // Equal words keep the existing lines first.
  std::inplace_merge(lines.begin(), lines.begin() + middle, lines.end(), WordLess);
}

}  // namespace common
