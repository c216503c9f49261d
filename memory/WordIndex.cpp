#include "memory/WordIndex.h"

namespace memory {

WordIndex::WordIndex() { map_.reserve(kBuckets); }

const std::wstring* WordIndex::Find(std::wstring_view key) const {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

std::wstring WordIndex::ListOf(std::wstring_view key) const {
  const std::wstring* list = Find(key);
  return list ? *list : std::wstring(L"|");
}

std::wstring& WordIndex::At(std::wstring_view key) {
  auto it = map_.find(key);
  if (it != map_.end()) return it->second;
  auto inserted = map_.emplace(std::wstring(key), std::wstring()).first;
  order_.push_back(&*inserted);
  return inserted->second;
}

void WordIndex::Set(std::wstring_view key, std::wstring value) { At(key) = std::move(value); }

void WordIndex::Clear() {
  order_.clear();
  map_.clear();
}

void WordIndex::ForEach(
    const std::function<void(const std::wstring& key, const std::wstring& list)>& fn) const {
  for (const auto* entry : order_) fn(entry->first, entry->second);
}

}  // namespace memory
