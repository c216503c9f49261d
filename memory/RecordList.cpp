/*
 * Packs records as UTF-8 into shared chunks and finds each one again by a span of chunk, offset
 * and length. Wide text is made one line and encoded, then Store copies it into the last chunk or
 * a new one; reading follows the span and widens its bytes. Moving a list hands over chunks, spans
 * and revision together and leaves the source empty.
 */
#include "memory/RecordList.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/TextHelpers.h"
#include "platform/Utf.h"

namespace memory {

std::wstring OneLine(std::wstring text) { return common::ToOneLine(std::move(text)); }

// Copies record by record, so bytes that Set or resize left unused in the other list's chunks do
// not come along. The copy has a revision of its own.
RecordList::RecordList(const RecordList& other) {
  reserve(other.size());
  for (std::size_t i = 0; i < other.size(); ++i) PushUtf8(other.Utf8(i));
}

RecordList& RecordList::operator=(const RecordList& other) {
  if (this != &other) {
    // Copied in full first: if an allocation throws, this list still has its old records.
    RecordList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

RecordList::RecordList(RecordList&& other) noexcept
    : chunks_(std::move(other.chunks_)),
      chunkSizes_(std::move(other.chunkSizes_)),
      used_(other.used_),
      spans_(std::move(other.spans_)),
      textBytes_(other.textBytes_),
      revision_(other.revision_) {
  // A move does not reset the plain numbers of other; clear does, and its new revision keeps the
  // two lists from sharing one.
  other.clear();
}

RecordList& RecordList::operator=(RecordList&& other) noexcept {
  if (this != &other) {
    chunks_ = std::move(other.chunks_);
    chunkSizes_ = std::move(other.chunkSizes_);
    used_ = other.used_;
    spans_ = std::move(other.spans_);
    textBytes_ = other.textBytes_;
    revision_ = other.revision_;
    other.clear();
  }
  return *this;
}

// One counter for every list, starting at 1; it is atomic, so lists changed on different threads
// get different numbers too.
std::uint64_t RecordList::NextRevision() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

void RecordList::Wide(std::size_t i, std::wstring& out) const {
  platform::Utf8ToWide(Utf8(i), out);
}

std::string_view RecordList::Utf8(std::size_t i) const {
  const Span& s = spans_[i];
  // An empty record has no bytes stored, and there may be no chunk to index.
  if (s.length == 0) return {};
  return {chunks_[s.chunk].get() + s.offset, s.length};
}

std::wstring RecordList::operator[](std::size_t i) const { return platform::Utf8ToWide(Utf8(i)); }

RecordList::Span RecordList::Store(std::string_view utf8) {
  if (utf8.empty()) return {0, 0, 0};
  // A record is not split over chunks: one that does not fit in the rest of the last chunk opens a
  // new one, of 4 MiB or of its own size if that is larger. The emptiness test must come first, as
  // it guards back().
  if (chunks_.empty() || used_ + utf8.size() > chunkSizes_.back()) {
    const std::size_t capacity = std::max(kChunkBytes, utf8.size());
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(capacity));
    chunkSizes_.push_back(capacity);
    used_ = 0;
  }
  const Span span{static_cast<std::uint32_t>(chunks_.size() - 1),
                  static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(utf8.size())};
  std::memcpy(chunks_.back().get() + used_, utf8.data(), utf8.size());
  used_ += utf8.size();
  return span;
}

void RecordList::PushUtf8(std::string_view utf8) {
  spans_.push_back(Store(utf8));
  textBytes_ += utf8.size();
}

namespace {

bool FitsOneLine(std::wstring_view text) {
  for (const wchar_t c : text)
    if (c == L'\r' || c == L'\n' || c == L'\0') return false;
  return true;
}

}  // namespace

void RecordList::push_back(std::wstring_view record) {
  // Nearly every record is one line already; only the others are copied to be made one.
  PushUtf8(FitsOneLine(record) ? platform::WideToUtf8(record)
                               : platform::WideToUtf8(OneLine(std::wstring(record))));
}

void RecordList::Set(std::size_t i, std::wstring_view record) {
  // The old bytes stay unused in their chunk; edits are rare next to appends.
  const std::string bytes = platform::WideToUtf8(OneLine(std::wstring(record)));
  revision_ = NextRevision();
  // The old length has to be taken off while the span still holds it.
  textBytes_ -= spans_[i].length;
  spans_[i] = Store(bytes);
  textBytes_ += bytes.size();
}

void RecordList::assign(std::size_t count, std::wstring_view record) {
  clear();
  const std::string bytes = platform::WideToUtf8(OneLine(std::wstring(record)));
  reserve(count);
  for (std::size_t i = 0; i < count; ++i) PushUtf8(bytes);
}

// Takes a new revision even when the list grows. Records cut off leave the byte count, but their
// bytes stay in the chunks.
void RecordList::resize(std::size_t count) {
  revision_ = NextRevision();
  while (spans_.size() > count) {
    textBytes_ -= spans_.back().length;
    spans_.pop_back();
  }
  spans_.resize(count, Span{0, 0, 0});
}

void RecordList::clear() {
  revision_ = NextRevision();
  chunks_.clear();
  chunkSizes_.clear();
  spans_.clear();
  used_ = 0;
  textBytes_ = 0;
}

std::vector<std::wstring> RecordList::ToVector() const {
  std::vector<std::wstring> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
  return out;
}

// Compares the text, not the spans: equal lists may be laid out differently and have different
// revisions.
bool RecordList::operator==(const RecordList& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i)
    if (Utf8(i) != other.Utf8(i)) return false;
  return true;
}

}  // namespace memory
