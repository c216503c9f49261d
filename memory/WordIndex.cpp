/*
 * Stores each key's sentence-number list as text, next to a numeric digest of it that Read
 * rebuilds and Appended extends. New keys enter through EntryOf alone, which also records the map
 * node in order_, so ForEach can walk the keys by first arrival while lookups stay hashed. Set
 * replaces a list whole and rereads it. Code that lengthens a list through EntryOf has to pass the
 * same code to Appended, or below and numbers no longer match the text.
 */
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

const WordIndex::Entry* WordIndex::FindEntry(std::wstring_view key) const {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

WordIndex::Entry* WordIndex::FindEntry(std::wstring_view key) {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

namespace {

// Whether a token is the code EncodeSentenceNumber gives its number.
bool IsOwnCode(std::wstring_view token, long long number) {
  // One character per base-100 digit: 99 takes one, 100 two, 10000 three. A longer token has
  // leading zeros.
  std::size_t length = 1;
  for (long long rest = number; rest >= 100; rest /= 100) ++length;
  return token.size() == length;
}

}  // namespace

void WordIndex::Entry::Appended(std::wstring_view code, long long number) {
  // Once -1, the bound stays -1 until Read starts afresh; otherwise it only rises: 7 after 3 moves
  // it from 4 to 8.
  below = below < 0 || number < 0 ? -1 : std::max(below, number + 1);
  if (!compact) return;
  if (number < 0 || number > UINT32_MAX || !IsOwnCode(code, number)) {
    compact = false;
    numbers = {};
    return;
  }
  numbers.push_back(static_cast<std::uint32_t>(number));
}

void WordIndex::Entry::Read() {
  below = 0;
  compact = true;
  numbers.clear();
  if (list == L"o||") return;
  const std::wstring_view text = list;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == L'|') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(L'|', at), text.size());
    const std::wstring_view token = text.substr(at, end - at);
    const long long number = SentLib::DecodeSentenceIndex(token);
    if (below >= 0) Appended(token, number);
    if (below < 0) {
      compact = false;
      numbers = {};
      return;
    }
    at = end;
  }
}

void WordIndex::Set(std::wstring_view key, std::wstring value) {
  Entry& entry = EntryOf(key);
  entry.list = std::move(value);
  entry.Read();
}

void WordIndex::Clear() {
  // order_ points into map_'s nodes, so the two must be emptied together.
  order_.clear();
  map_.clear();
}

void WordIndex::ForEach(
    const std::function<void(const std::wstring& key, const std::wstring& list)>& fn) const {
  for (const auto* entry : order_) fn(entry->first, entry->second.list);
}

// Compares keys and list texts only; arrival order does not count.
bool WordIndex::operator==(const WordIndex& other) const {
  if (map_.size() != other.map_.size()) return false;
  for (const auto& [key, entry] : map_) {
    const std::wstring* list = other.Find(key);
    if (!list || *list != entry.list) return false;
  }
  return true;
}

}  // namespace memory
