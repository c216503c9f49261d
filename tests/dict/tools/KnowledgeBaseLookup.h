// The value a knowledge base's dictionary gives for a word, as the maker's tests read back
// what it wrote.
#pragma once
#include <string>

#include "dict/CDict.h"
#include "dict/IDict.h"

namespace kbmake_test {

// "<not opened>" when the knowledge base does not open, "<absent>" when no table knows word.
inline std::wstring LookupIn(const std::wstring& indexPath, const std::wstring& direction,
                             const std::wstring& word) {
  dict::CDict holder;
  if (!holder.Open(indexPath, common::Direction::FromCode(direction))) return L"<not opened>";
  std::wstring value;
  int found = 0;
  const bool ok = holder.member->LookupWord(word, value, found);
  holder.Close();
  return ok ? value : L"<absent>";
}

}  // namespace kbmake_test
