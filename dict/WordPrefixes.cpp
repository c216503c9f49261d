/*
 * Grows one prefix string and reports it after each word that a blank follows: "a b c" gives "a",
 * then "a b".
 */
#include "dict/WordPrefixes.h"

#include "common/StringUtil.h"

namespace dict {

void ForEachWordPrefix(std::wstring_view head, bool lowerCase,
                       const std::function<void(const std::wstring& prefix)>& onPrefix,
                       common::CaseMapping mapping) {
  std::wstring_view rest = head;
  std::wstring prefix;
  for (std::size_t blank = rest.find(L' '); blank != std::wstring_view::npos; blank = rest.find(L' ')) {
    std::wstring_view word = rest.substr(0, blank);
    rest.remove_prefix(blank);
    // When only blanks are left the search gives npos; the clamp to the size empties rest and ends
    // the loop.
    rest.remove_prefix(std::min(rest.find_first_not_of(L' '), rest.size()));
    if (!prefix.empty()) prefix += L' ';
    prefix += lowerCase ? common::ToLowerText(word, mapping) : std::wstring(word);
    onPrefix(prefix);
  }
}

}  // namespace dict
