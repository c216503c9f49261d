#include "common/TextWrap.h"

namespace common {
namespace {

bool IsWide(wchar_t c) {
  return (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that closes what stands before it: a line never starts with it.
bool IsClosing(wchar_t c) {
  return std::wstring_view(L"，。、；：？！）》」』】〕”’,.;:?!)]}").find(c) !=
         std::wstring_view::npos;
}

// True when a line may end after line[at - 1] and go on with line[at].
bool MayBreakBefore(std::wstring_view line, std::size_t at) {
  const wchar_t before = line[at - 1];
  const wchar_t after = line[at];
  if (IsClosing(after)) return false;
  if (before == L'/' || before == L'\\' || before == L' ') return true;
  return IsWide(before) || IsWide(after);
}

// The longest start of line (at least one character) that measures at most maxWidth.
std::size_t FittingLength(std::wstring_view line, int maxWidth,
                          const std::function<int(std::wstring_view)>& measure) {
  std::size_t low = 1;
  std::size_t high = line.size();
  while (low < high) {
    const std::size_t middle = low + (high - low + 1) / 2;
    if (measure(line.substr(0, middle)) <= maxWidth) low = middle;
    else high = middle - 1;
  }
  return low;
}

void WrapLine(std::wstring_view line, int maxWidth,
              const std::function<int(std::wstring_view)>& measure, std::wstring& out) {
  while (!line.empty() && measure(line) > maxWidth) {
    const std::size_t fits = FittingLength(line, maxWidth, measure);
    std::size_t cut = fits;
    for (std::size_t at = fits; at > 0; --at) {
      if (at < line.size() && MayBreakBefore(line, at)) {
        cut = at;
        break;
      }
    }
    // A blank at the break goes: the line break stands in its place.
    const bool blank = line[cut - 1] == L' ';
    out.append(line.substr(0, blank ? cut - 1 : cut));
    out.push_back(L'\n');
    line.remove_prefix(cut);
  }
  out.append(line);
}

}  // namespace

std::wstring WrapLongLines(std::wstring_view text, int maxWidth,
                           const std::function<int(std::wstring_view)>& measure) {
  std::wstring out;
  out.reserve(text.size() + text.size() / 32);
  for (;;) {
    const std::size_t end = text.find(L'\n');
    WrapLine(text.substr(0, end), maxWidth, measure, out);
    if (end == std::wstring_view::npos) break;
    out.push_back(L'\n');
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace common
