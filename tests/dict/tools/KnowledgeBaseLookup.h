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
  dict::WordLookup lookup = holder.member->LookupWord(word);
  holder.Close();
  return lookup.matched ? std::move(lookup.result) : L"<absent>";
}

}  // namespace kbmake_test
