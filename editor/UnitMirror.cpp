#include "editor/UnitMirror.h"

namespace editor {

namespace {
constexpr std::size_t npos = std::wstring_view::npos;
constexpr wchar_t kMark = 0x07;
}  // namespace

bool IsWholeUnitRange(std::wstring_view range) {
  const std::size_t firstHead = range.find(L"{\\"), firstEnd = range.find(L"/}");
  if (firstHead == npos && firstEnd == npos) return true;
  if (firstHead == npos || firstEnd == npos) return false;
  return firstHead < firstEnd && range.rfind(L"{\\") < range.rfind(L"/}");
}

bool SplitsUnitMark(std::wstring_view mirror, std::size_t at) {
  if (at >= mirror.size()) return false;
  auto pairAt = [mirror](std::size_t p) {
    const std::wstring_view two = mirror.substr(p, 2);
    return two == L"{\\" || two == L"/}";
  };
  return pairAt(at) || (at > 0 && pairAt(at - 1));
}

std::wstring_view UnitRangeRefusal(bool selection, std::wstring_view range) {
  if (!selection) return kSmartFormatDeleteRefused;
  return range.find(kMark) == npos ? kSmartDeleteRefused : kSmartDeleteCheckSelection;
}

}  // namespace editor
