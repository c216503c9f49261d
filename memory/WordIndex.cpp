#include "memory/WordIndex.h"

#include <algorithm>

#include "memory/SentLib.h"

namespace memory {

WordIndex::WordIndex() { map_.reserve(kBuckets); }

const std::wstring* WordIndex::Find(std::wstring_view key) const {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second.list;
}

std::wstring WordIndex::ListOf(std::wstring_view key) const {
  const std::wstring* list = Find(key);
  return list ? *list : std::wstring(L"|");
}

WordIndex::Entry& WordIndex::EntryOf(std::wstring_view key) {
  auto it = map_.find(key);
  if (it != map_.end()) return it->second;
  auto inserted = map_.emplace(std::wstring(key), Entry{}).first;
  order_.push_back(&*inserted);
  return inserted->second;
}

long long WordIndex::BoundOf(std::wstring_view list) {
  if (list == L"o||") return 0;
  long long below = 0;
  for (std::size_t at = 0; at < list.size();) {
    if (list[at] == L'|') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(list.find(L'|', at), list.size());
    const long long number = SentLib::DecodeSentenceIndex(list.substr(at, end - at));
    if (number < 0) return -1;
    below = std::max(below, number + 1);
    at = end;
  }
  return below;
}

void WordIndex::Set(std::wstring_view key, std::wstring value) {
  Entry& entry = EntryOf(key);
  entry.below = BoundOf(value);
  entry.list = std::move(value);
}

void WordIndex::Clear() {
  order_.clear();
  map_.clear();
}

void WordIndex::ForEach(
    const std::function<void(const std::wstring& key, const std::wstring& list)>& fn) const {
  for (const auto* entry : order_) fn(entry->first, entry->second.list);
}

bool WordIndex::operator==(const WordIndex& other) const {
  if (map_.size() != other.map_.size()) return false;
  for (const auto& [key, entry] : map_) {
    const std::wstring* list = other.Find(key);
    if (!list || *list != entry.list) return false;
  }
  return true;
}

}  // namespace memory
