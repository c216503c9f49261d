// The string-to-string hash table every dictionary member keeps (base list, user flags, terms,
// templates ...), and the special values its entries may hold.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dict {

// A value that only marks its key as the beginning of longer heads is empty.
inline constexpr std::wstring_view kDeletedValue = L"[deleted]";    // the head is hidden
inline constexpr std::wstring_view kNotFoundValue = L"[notfound]";  // a remembered miss
inline constexpr std::wstring_view kNotThisLanguage = L"NotThisLanguage";
inline constexpr std::wstring_view kTermFileTag = L"ST";
inline constexpr wchar_t kUnitJoiner = L'\x0007';

inline bool IsPrefixMarker(std::wstring_view value) { return value.empty(); }
inline bool IsDeletedValue(std::wstring_view value) { return value == kDeletedValue; }
inline bool IsRememberedMiss(std::wstring_view value) {
  return value.find(kNotFoundValue) != std::wstring_view::npos;
}

// Keys are case-sensitive; iteration order is unspecified. No entry is ever held under the
// empty key: every look-up would meet it through an empty base-form candidate. The bucket count given at creation
// is reserved at once so loading a large list never rehashes on the way.
class DictTable {
 public:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view s) const { return std::hash<std::wstring_view>{}(s); }
  };
  using Map = std::unordered_map<std::wstring, std::wstring, Hash, std::equal_to<>>;

  explicit DictTable(std::size_t buckets) { map_.reserve(buckets); }

  // nullptr when the key is absent.
  const std::wstring* Find(std::wstring_view key) const;
  std::wstring* Find(std::wstring_view key);
  bool Contains(std::wstring_view key) const { return map_.find(key) != map_.end(); }
  // False, with value unchanged, when the key is absent.
  bool Lookup(std::wstring_view key, std::wstring& value) const;
  // Nothing happens for an empty key.
  void Set(std::wstring_view key, std::wstring_view value);
  bool Remove(std::wstring_view key);
  void Clear() { map_.clear(); }
  // Room for count more entries than the table holds, so adding them never rehashes.
  void Reserve(std::size_t count) { map_.reserve(map_.size() + count); }
  std::size_t Count() const { return map_.size(); }
  bool Empty() const { return map_.empty(); }

  // A prefix marker goes in where the key is absent or only remembers a miss.
  void SetPrefixMarker(std::wstring_view key);

  Map::const_iterator begin() const { return map_.begin(); }
  Map::const_iterator end() const { return map_.end(); }
  const Map& Entries() const { return map_; }

 private:
  Map map_;
};

using DictTablePtr = std::unique_ptr<DictTable>;

inline DictTablePtr MakeTable(std::size_t buckets) { return std::make_unique<DictTable>(buckets); }

}  // namespace dict
