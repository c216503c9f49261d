// A sorted phrase table of the input method ("key TAB value CR LF", keys in byte order) with a
// sparse index of every step-th line, so that a look-up reads at most two blocks of the file.
// Everything here is raw bytes of the table's code page; keys are the ASCII codes users type.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"

namespace aids {

struct ImeIndexEntry {
  std::string key;
  std::int32_t offset = 0;  // byte offset of the indexed line
};

class CImePhraseTable {
 public:
  // Keeps the paths; with build set writes the index anew first. Then reads the index, opens
  // the table and makes the block buffer once.
  CImePhraseTable(std::wstring tablePath, std::wstring indexPath, int step, bool build);
  ~CImePhraseTable();
  CImePhraseTable(const CImePhraseTable&) = delete;
  CImePhraseTable& operator=(const CImePhraseTable&) = delete;

  // Writes the index of a table: its size, then key and offset of lines 0, step, 2 * step ...
  // up to the first such line without a tab. false with a reason when it cannot.
  static bool BuildIndex(std::wstring_view tablePath, std::wstring_view indexPath, int step,
                         std::string* error = nullptr);
  // The index text of table bytes (what BuildIndex writes).
  static std::string MakeIndex(std::string_view table, int step);

  // Reads the index again. An index that does not fit the table (offsets out of order or past
  // its size, a size beyond the file, a malformed line) is refused: false and an empty index.
  bool LoadIndex();

  // The table lines whose key begins with code (prefix) or is code (exact), joined by CR LF;
  // at most max lines from each of the two blocks read.
  std::string Lookup(std::string_view code, int max, bool prefix);
  std::string ScanBlock(std::string_view code, std::int32_t offset, std::int32_t length, int max,
                        bool prefix);

  const std::vector<ImeIndexEntry>& Index() const { return m_index; }
  std::int32_t TableSize() const { return m_tableSize; }
  std::int32_t LargestBlock() const { return m_largestBlock; }

 private:
  void AllocateBuffer();

  std::wstring m_tablePath;
  std::wstring m_indexPath;
  int m_step = 100;
  int m_hits = 0;  // lines found so far by the current prefix look-up
  std::int32_t m_largestBlock = 0;
  std::int32_t m_tableSize = 0;
  // One byte before a block, the block, a terminating zero and a spare byte.
  std::vector<char> m_block;
  std::string m_pattern;
  platform::ReadOnlyFile m_table;
  std::vector<ImeIndexEntry> m_index;
};

}  // namespace aids
