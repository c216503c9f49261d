/*
 * Wraps a map from text to text in which an absent key, an empty value and kNotFoundValue are
 * three different states. Lookup copies the value out, while Find gives a pointer into the map,
 * which is invalid once that key is removed.
 */
#include "dict/DictTable.h"

namespace dict {

const std::wstring* DictTable::Find(std::wstring_view key) const {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

std::wstring* DictTable::Find(std::wstring_view key) {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

bool DictTable::Lookup(std::wstring_view key, std::wstring& value) const {
  const std::wstring* found = Find(key);
  // On a miss the caller's value is left as it was.
  if (!found) return false;
  value = *found;
  return true;
}

void DictTable::Set(std::wstring_view key, std::wstring_view value) {
  if (key.empty()) return;
  auto [it, inserted] = map_.try_emplace(std::wstring(key), value);
  if (!inserted) it->second.assign(value);
}

bool DictTable::Remove(std::wstring_view key) {
  auto it = map_.find(key);
  if (it == map_.end()) return false;
  map_.erase(it);
  return true;
}

// Makes sure the key exists: an absent key or a remembered miss ends up with an empty value, while
// a real value stays.
void DictTable::SetPrefixMarker(std::wstring_view key) {
  if (key.empty()) return;
  std::wstring* found = Find(key);
  if (!found) {
    map_.emplace(std::wstring(key), std::wstring());
  } else if (*found == kNotFoundValue) {
    found->clear();
  }
}

}  // namespace dict
