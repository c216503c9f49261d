// The word index of one sentence library: index key to sentence-number list. Keys compare
// exactly (case matters); lookups are hashed. Entries keep the order in which their keys first
// came in, so files and walks over the index come out the same every time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace memory {

class WordIndex {
 public:
  // The tables of a library are made for this many keys before they grow.
  static constexpr std::size_t kBuckets = 100001;

  WordIndex();

  // The key's list, or nullptr when the key is not in the index.
  const std::wstring* Find(std::wstring_view key) const;
  bool Contains(std::wstring_view key) const { return Find(key) != nullptr; }
  // The key's list, or "|" (the empty list) when the key is not in the index.
  std::wstring ListOf(std::wstring_view key) const;

  // Maps key to value; a key that is there already keeps its place and takes the new value.
  void Set(std::wstring_view key, std::wstring value);

  // A key's list as the indexing grows it: the list, and its numbers as values.
  struct Entry {
    std::wstring list;
    // A bound that spares the look for a number already in the list. below >= 0: every token
    // of the list is the code of a number below it, so a number from below on is not in the
    // list; -1: the list holds a token outside the notation and has to be read.
    long long below = 0;
    // The tokens' numbers in list order, where compact: every token is a number's own code (no
    // leading zeros), so a number stands for its token; a dropped "o||" list has none.
    std::vector<std::uint32_t> numbers;
    bool compact = true;

    // Keeps below and numbers with a code just appended to the list.
    void Appended(std::wstring_view code, long long number);
    // The list's numbers and bound anew from its text.
    void Read();
  };
  // The key's entry, created with an empty list ("") when it is missing.
  Entry& EntryOf(std::wstring_view key);
  const Entry* FindEntry(std::wstring_view key) const;
  Entry* FindEntry(std::wstring_view key);

  std::size_t Size() const { return order_.size(); }
  bool Empty() const { return order_.empty(); }
  void Clear();

  // Every entry in the order its key first came in.
  void ForEach(
      const std::function<void(const std::wstring& key, const std::wstring& list)>& fn) const;

  bool operator==(const WordIndex& other) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view key) const noexcept {
      return std::hash<std::wstring_view>{}(key);
    }
  };
  using Map = std::unordered_map<std::wstring, Entry, Hash, std::equal_to<>>;

  Map map_;
  // Nodes of an unordered_map never move, so pointers to them stay valid until Clear.
  std::vector<Map::value_type*> order_;
};

}  // namespace memory
