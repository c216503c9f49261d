/*
 * Finds phrases in a large text table without loading it, through an index with the key and byte
 * offset of every step-th line. The table's lines must be sorted by key in byte order, each key
 * ending at a tab. The constructor may build the index file, then opens the table and loads the
 * index, which also sizes the read buffer. Lookup searches the index in memory and lets ScanBlock
 * read only the block that can hold the code, or for a prefix also the next one. Buffer, pattern
 * and hit count are shared members, so look-ups on one object must not overlap.
 */
#include "aids/ImePhraseTable.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "aids/TextLines.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace aids {
namespace {

constexpr std::int32_t kMaxOffset = std::numeric_limits<std::int32_t>::max();

// Digits only, within 32 bits.
bool ParseOffset(std::string_view text, std::int32_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 0;
}

}  // namespace

CImePhraseTable::CImePhraseTable(std::wstring tablePath, std::wstring indexPath, int step,
                                 bool build)
    : m_tablePath(std::move(tablePath)), m_indexPath(std::move(indexPath)), m_step(step) {
  m_index.reserve(5000);
  if (build) BuildIndex(m_tablePath, m_indexPath, m_step);
  // Opened before LoadIndex, which compares the size noted in the index with the table's.
  m_table.Open(m_tablePath);
  LoadIndex();
}

CImePhraseTable::~CImePhraseTable() = default;

// The first line is the table's size, then come the keys with their offsets. With step 2 the table
// "a\t1\nb\t2\nc\t3\n" gives 12, then "a" at 0 and "c" at 8. step must not be 0, as it divides the
// line number.
std::string CImePhraseTable::MakeIndex(std::string_view table, int step) {
  std::string index = std::to_string(table.size()) + "\r\n";
  std::size_t start = 0;
  long long line = 0;
  while (start < table.size()) {
    std::size_t lf = table.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? table.size() : lf;
    if (line % step == 0) {
      std::string_view text = table.substr(start, end - start);
      std::size_t tab = text.find('\t');
      // An indexed line without a tab ends the index here; the rest of the table then belongs to
      // the last block.
      if (tab == std::string_view::npos) break;
      index.append(text.substr(0, tab)).append("\t").append(std::to_string(start)).append("\r\n");
    }
    if (lf == std::string_view::npos) break;
    start = lf + 1;
    ++line;
  }
  return index;
}

bool CImePhraseTable::BuildIndex(std::wstring_view tablePath, std::wstring_view indexPath,
                                 int step, std::string* error) {
  if (step < 1) {
    if (error) *error = "the index step must be at least 1";
    return false;
  }
  std::string table;
  if (!platform::ReadFileBytes(tablePath, table)) {
    if (error) *error = "cannot read " + platform::NativePath(tablePath);
    return false;
  }
  if (table.size() > static_cast<std::size_t>(kMaxOffset)) {
    if (error) *error = platform::NativePath(tablePath) + " is 2 GiB or larger";
    return false;
  }
  return platform::WriteFileAtomic(indexPath, MakeIndex(table, step), error);
}

// Takes the index whole or not at all: one bad line empties it, and Lookup then finds nothing. An
// empty line ends the list without an error.
bool CImePhraseTable::LoadIndex() {
  m_index.clear();
  m_tableSize = 0;
  m_largestBlock = 0;
  std::string bytes;
  bool ok = platform::ReadFileBytes(m_indexPath, bytes);
  std::vector<std::string_view> lines;
  if (ok) lines = SplitLines(std::string_view(bytes));
  // The table may have grown since the index was made, but a shorter one is refused, since offsets
  // could point past its end.
  ok = ok && !lines.empty() && ParseOffset(lines[0], m_tableSize) && m_tableSize <= m_table.Size();
  // One below the lowest offset, so that a first entry at 0 counts as rising.
  std::int32_t previous = -1;
  for (std::size_t i = 1; ok && i < lines.size() && !lines[i].empty(); ++i) {
    std::size_t tab = lines[i].find('\t');
    ImeIndexEntry entry;
    // Offsets must rise and stay inside the table, or a block would be read out of bounds.
    ok = tab != std::string_view::npos && ParseOffset(lines[i].substr(tab + 1), entry.offset) &&
         entry.offset > previous && entry.offset < m_tableSize;
    if (!ok) break;
    entry.key.assign(lines[i].substr(0, tab));
    // Each step measures the block before this entry: offsets 0, 40 and 100 in a table of 130
    // bytes give 40 and 60, and the last block's 30 is added after the loop.
    m_largestBlock = std::max(m_largestBlock, entry.offset - std::max(previous, 0));
    previous = entry.offset;
    m_index.push_back(std::move(entry));
  }
  if (ok && !m_index.empty()) {
    m_largestBlock = std::max(m_largestBlock, m_tableSize - m_index.back().offset);
  }
  if (!ok) {
    m_index.clear();
    m_tableSize = 0;
    m_largestBlock = 0;
  }
  AllocateBuffer();
  return ok;
}

void CImePhraseTable::AllocateBuffer() {
  // The extra bytes hold the line feed before the block and the zero behind it; ScanBlock tests
  // for the same 3.
  m_block.assign(m_index.empty() ? 0 : static_cast<std::size_t>(m_largestBlock) + 3, '\0');
}

std::string CImePhraseTable::Lookup(std::string_view code, int max, bool prefix) {
  m_hits = 0;
  if (m_index.empty()) return {};
  const std::size_t n = m_index.size();
  auto blockLength = [&](std::size_t i) {
    std::int32_t end = i + 1 < n ? m_index[i + 1].offset : m_tableSize;
    return end - m_index[i].offset;
  };
  // The last block has no successor, so it is settled here without the search or a second read.
  if (code >= m_index.back().key) {
    return ScanBlock(code, m_index.back().offset, blockLength(n - 1), max, prefix);
  }
  if (code < m_index.front().key) return {};
  // The last entry whose key is not greater than the code; the first and last are settled above.
  std::size_t lo = 1, hi = n - 1, found = 0;
  bool equal = false;
  // With keys a, f, m, t and the code "h" the loop ends with hi on "f", whose block is the one
  // that could hold "h". As lo starts at 1, mid is never 0 and hi cannot wrap below zero.
  while (lo <= hi && !equal) {
    std::size_t mid = (lo + hi) / 2;
    const std::string& key = m_index[mid].key;
    if (code < key) {
      hi = mid - 1;
    } else if (code == key) {
      found = mid;
      equal = true;
    } else {
      lo = mid + 1;
    }
  }
  if (!equal) found = hi;
  std::string result = ScanBlock(code, m_index[found].offset, blockLength(found), max, prefix);
  // Lines with the same prefix can run on past the end of a block, so the next one is read while
  // there are fewer than max hits.
  if (prefix && m_hits < max && found + 1 < n) {
    std::string more =
        ScanBlock(code, m_index[found + 1].offset, blockLength(found + 1), max, prefix);
    if (!result.empty() && !more.empty()) result += "\r\n";
    result += more;
  }
  return result;
}

std::string CImePhraseTable::ScanBlock(std::string_view code, std::int32_t offset,
                                       std::int32_t length, int max, bool prefix) {
  std::string result;
  if (!m_table.IsOpen() || offset < 0 || length <= 0 ||
      static_cast<std::size_t>(length) + 3 > m_block.size()) {
    return result;
  }
  // The buffer starts with the line feed before the block, so the block's first line matches
  // like any other; before the table's first line there is none, so one is put there.
  std::size_t filled = 1;
  long long from = offset;
  std::size_t want = static_cast<std::size_t>(length);
  if (offset > 0) {
    // Reads one byte earlier to get the line feed that ends the previous line.
    from = offset - 1;
    want += 1;
    filled = 0;
  } else {
    m_block[0] = '\n';
  }
  // Only the bytes that were really read are searched, so a short read cannot bring up remains of
  // an earlier block.
  filled += m_table.ReadAt(from, m_block.data() + filled, want);
  m_block[filled] = '\0';
  const std::string_view data(m_block.data(), filled);

  m_pattern.assign("\n").append(code);
  // The tab closes the key for an exact look-up, so "ab" does not hit "abc".
  if (!prefix) m_pattern.push_back('\t');
  std::size_t cursor = 0;
  for (int taken = 0; taken < (prefix ? max : 1); ++taken) {
    std::size_t at = data.find(m_pattern, cursor);
    if (at == std::string_view::npos) break;
    std::size_t end = data.find_first_of("\r\n", at + 1);
    if (end == std::string_view::npos) break;
    if (!result.empty()) result += "\r\n";
    result.append(data.substr(at + 1, end - at - 1));
    // Stays on the line end rather than behind it, because the next line's match begins with that
    // line feed.
    cursor = end;
    // Counted for Lookup, which decides by it whether to read the next block.
    if (prefix) ++m_hits;
  }
  return result;
}

}  // namespace aids
