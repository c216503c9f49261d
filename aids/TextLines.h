// Whole lines of a text, however long: split at LF, a CR before it dropped.
#pragma once
#include <string_view>
#include <vector>

namespace aids {

// A final line feed does not start another (empty) line.
template <class Char>
std::vector<std::basic_string_view<Char>> SplitLines(std::basic_string_view<Char> text) {
  std::vector<std::basic_string_view<Char>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find(Char('\n'), start);
    std::size_t end = lf == text.npos ? text.size() : lf;
    auto line = text.substr(start, end - start);
    if (!line.empty() && line.back() == Char('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (lf == text.npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace aids
