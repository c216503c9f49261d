// The record list of a knowledge-base library. A library of patent records holds about 650
// characters per record; stored as wide strings 100,000 of them would take four times the
// bytes of their file. Records are kept as UTF-8 in large shared chunks instead (no allocation
// per record) and widened when read. Each record is one line: line breaks become blanks and 0
// characters go when a record comes in, so positions stay sentence numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace memory {

// Text made fit for one line of a library file: each CR LF, CR or LF becomes one blank and
// 0 characters are dropped.
std::wstring OneLine(std::wstring text);

class RecordList {
 public:
  RecordList() = default;
  RecordList(const RecordList& other);
  RecordList& operator=(const RecordList& other);
  RecordList(RecordList&& other) noexcept;
  RecordList& operator=(RecordList&& other) noexcept;

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  // The record at i, widened; i must be below size().
  std::wstring operator[](std::size_t i) const;
  std::wstring back() const { return (*this)[size() - 1]; }
  // The stored bytes of record i.
  std::string_view Utf8(std::size_t i) const;
  // Record i widened into out.
  void Wide(std::size_t i, std::wstring& out) const;
  // Changes whenever a record is replaced or records go; appending keeps it. No two lists
  // share one, so what is kept beside a list knows when it is out of date.
  std::uint64_t Revision() const { return revision_; }

  void push_back(std::wstring_view record);
  // Bytes that are UTF-8 already and hold no line break nor 0 byte (as read from a file).
  void PushUtf8(std::string_view utf8);
  // Replaces record i (the library browser's edits).
  void Set(std::size_t i, std::wstring_view record);
  void assign(std::size_t count, std::wstring_view record);
  // Shrinks to count, or grows with empty records.
  void resize(std::size_t count);
  void reserve(std::size_t count) { spans_.reserve(count); }
  void clear();
  // Bytes of all records, without line feeds.
  std::size_t TextBytes() const { return textBytes_; }

  std::vector<std::wstring> ToVector() const;
  bool operator==(const RecordList& other) const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::wstring;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::wstring;
    const_iterator(const RecordList* list, std::size_t i) : list_(list), i_(i) {}
    std::wstring operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const const_iterator& other) const { return i_ == other.i_; }

   private:
    const RecordList* list_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  struct Span {
    std::uint32_t chunk;
    std::uint32_t offset;
    std::uint32_t length;
  };
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 22;

  Span Store(std::string_view utf8);

  std::vector<std::unique_ptr<char[]>> chunks_;
  std::vector<std::size_t> chunkSizes_;  // capacity of each chunk
  std::size_t used_ = 0;                 // bytes used in the last chunk
  std::vector<Span> spans_;
  std::size_t textBytes_ = 0;
  std::uint64_t revision_ = NextRevision();

  static std::uint64_t NextRevision();
};

}  // namespace memory
