// The record texts that the import's dedupe compares a new pair with, hashed: each record from
// its first blank on, leading white space removed. Records are only ever appended, so the index
// catches up with a list by its length; a run that may follow edits starts with Clear.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "memory/RecordList.h"

namespace memory {

class RecordKeyIndex {
 public:
  void Clear();
  // Whether a record of records has this key; records it has not seen yet are hashed first.
  bool Contains(const RecordList& records, std::wstring_view key);
  // The part of a record that the dedupe compares.
  static std::wstring_view KeyOf(std::wstring_view record);

 private:
  void CatchUp(const RecordList& records);

  // Hash of a key to the records that have a key of that hash.
  std::unordered_multimap<std::size_t, std::size_t> records_;
  std::size_t covered_ = 0;
};

}  // namespace memory
