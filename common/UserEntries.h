// The listing of a dictionary member's user entries that the user dictionary check shows: one
// line "word^value" per entry, in ascending order of the word by UTF-16 code units.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Adds newLines to lines (which need not be sorted) so that the whole array is in ascending
// order of each line's word (the text before its first "^"); a new line goes after existing
// lines of the same word. Nothing is dropped.
void InsertSortedByWord(std::vector<std::wstring>& lines, std::vector<std::wstring> newLines);

// Walks the user-flag table (word -> flag) and appends "word^value" for every word whose flag is
// not "d" and whose base-table value, found with lookupBase(word) -> const std::wstring* (nullptr
// when absent), is not empty. The array is not emptied first and stays sorted.
template <typename FlagTable, typename Lookup>
void ListUserEntries(const FlagTable& userFlags, Lookup&& lookupBase,
                     std::vector<std::wstring>& lines) {
  std::vector<std::wstring> found;
  for (const auto& [word, flag] : userFlags) {
    if (flag == L"d") continue;
    const std::wstring* value = lookupBase(word);
    if (!value || value->empty()) continue;
    found.push_back(std::wstring(word) + L"^" + *value);
  }
  InsertSortedByWord(lines, std::move(found));
}

}  // namespace common
