/*
 * Tells whether a list already holds a record with a given key. Contains first hashes the records
 * added since the last call, then rebuilds the key of each record with a matching hash and
 * compares the text, because the index stores no text and two keys may share a hash.
 */
#include "memory/RecordKeys.h"

#include <functional>

#include "common/StringUtil.h"

namespace memory {
namespace {

std::size_t HashOf(std::wstring_view key) { return std::hash<std::wstring_view>{}(key); }

}  // namespace

void RecordKeyIndex::Clear() {
  records_.clear();
  covered_ = 0;
}

std::wstring_view RecordKeyIndex::KeyOf(std::wstring_view record) {
  const std::size_t blank = record.find(L' ');
  // The blank itself stays for the loop below; "002-0|0| a|^|b" gives "a|^|b", and a record
  // without a blank is its own key.
  if (blank != std::wstring_view::npos) record.remove_prefix(blank);
  while (!record.empty() && common::IsWhiteSpace(record.front())) record.remove_prefix(1);
  return record;
}

void RecordKeyIndex::CatchUp(const RecordList& records) {
  if (covered_ > records.size()) Clear();  // another list, or a list that was emptied
  if (records_.empty()) records_.reserve(records.size() + 1024);
  for (; covered_ < records.size(); ++covered_) {
    const std::wstring record = records[covered_];
    records_.emplace(HashOf(KeyOf(record)), covered_);
  }
}

bool RecordKeyIndex::Contains(const RecordList& records, std::wstring_view key) {
  CatchUp(records);
  const auto [first, last] = records_.equal_range(HashOf(key));
  for (auto it = first; it != last; ++it) {
    const std::wstring record = records[it->second];
    if (KeyOf(record) == key) return true;
  }
  return false;
}

}  // namespace memory
