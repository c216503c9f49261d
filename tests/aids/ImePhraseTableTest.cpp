// Phrase tables with a sparse index: which lines a look-up returns, whole lines however long,
// and indexes that do not fit their table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "aids/ImePhraseTable.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"

namespace {

using aids::CImePhraseTable;

// 350 lines of 16 bytes, so four blocks of the index step 100:
//   0-99    ba, ba001-ba099
//   100-199 bb, bb001-bb099
//   200-299 bb100-bb109, bc001-bc081, bd001-bd009
//   300-349 bd010-bd049, be001-be010
std::vector<std::string> SyntheticKeys() {
  std::vector<std::string> keys;
  auto run = [&](const char* stem, int from, int to) {
    char key[16];
    for (int i = from; i <= to; ++i) {
      std::snprintf(key, sizeof key, "%s%03d", stem, i);
      keys.push_back(key);
    }
  };
  // A bare stem goes before its numbered keys because the shorter key sorts first in byte order;
  // look-ups rely on the list ascending.
  keys.push_back("ba");
  run("ba", 1, 99);
  keys.push_back("bb");
  run("bb", 1, 109);
  run("bc", 1, 81);
  run("bd", 1, 49);
  run("be", 1, 10);
  return keys;
}

// key TAB "词" (GBK) and the line number, padded to 16 bytes with CR LF.
std::string LineOf(const std::string& key, int number) {
  std::string line = key + "\t\xB4\xCA" + std::to_string(number);
  // Padding to 14, with the CR LF added in SetUp, makes line n start at byte 16 * n. Key, tab, two
  // GBK bytes and number must not exceed 14 bytes, or the unsigned subtraction wraps; bb100 with
  // number 200 takes 5 + 1 + 2 + 3 = 11.
  line.append(14 - line.size(), 'x');
  return line;
}

// The first line is the table's size in bytes; each later line gives the first key of a block and
// its byte offset. The last block, from 4800, holds only 50 lines.
constexpr const char* kHandIndex = "5600\r\nba\t0\r\nbb\t1600\r\nbb100\t3200\r\nbd010\t4800\r\n";

class PhraseTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keys_ = SyntheticKeys();
    // The tests use fixed offsets and line numbers, so a changed run of keys stops here instead of
    // failing in many look-ups.
    ASSERT_EQ(keys_.size(), 350u);
    for (std::size_t i = 0; i < keys_.size(); ++i) table_ += LineOf(keys_[i], static_cast<int>(i)) + "\r\n";
    ASSERT_EQ(table_.size(), 5600u);
    ASSERT_TRUE(platform::WriteFileAtomic(Path(L"t.lxm"), table_));
  }

  std::wstring Path(const std::wstring& name) const { return folder_.Wide(name); }

  // The lines first..last (inclusive) of one or more runs, joined as a look-up joins them.
  std::string Lines(std::initializer_list<std::pair<int, int>> runs) const {
    std::string text;
    for (auto [first, last] : runs) {
      for (int i = first; i <= last; ++i) {
        if (!text.empty()) text += "\r\n";
        text += LineOf(keys_[i], i);
      }
    }
    return text;
  }

  platform_test::ScratchFolder folder_;
  std::vector<std::string> keys_;
  std::string table_;
};

TEST_F(PhraseTableTest, BuiltIndexIsTheHandWrittenOne) {
  EXPECT_EQ(CImePhraseTable::MakeIndex(table_, 100), kHandIndex);
  ASSERT_TRUE(CImePhraseTable::BuildIndex(Path(L"t.lxm"), Path(L"t.idx"), 100));
  std::string written;
  ASSERT_TRUE(platform::ReadFileBytes(Path(L"t.idx"), written));
  EXPECT_EQ(written, kHandIndex);
  // Indexing ends at the first indexed line without a tab.
  EXPECT_EQ(CImePhraseTable::MakeIndex("a\tx\r\nb\tx\r\nnotab\r\nd\tx\r\n", 2), "22\r\na\t0\r\n");
}

// A look-up starts in the block of the last index key not above the code, so b finds nothing
// although every key begins with it. A prefix search that finds fewer than max lines goes on into
// the next block, where max counts afresh: bd lies between bb100 and bd010, asks for 10 and gets 9
// + 10 = 19. When the found block already gives max lines, as for bb with 10, the search ends
// there.
TEST_F(PhraseTableTest, LookupsOnBuiltAndHandWrittenIndex) {
  struct Case {
    const char* what;
    const char* code;
    int max;
    bool prefix;
    std::string expected;
  };
  const Case cases[] = {
      {"first line of the table", "ba", 1, true, Lines({{0, 0}})},
      {"first line, then its block", "ba", 10, true, Lines({{0, 9}})},
      {"first line, exact", "ba", 10, false, Lines({{0, 0}})},
      {"code before the first key", "a", 10, true, ""},
      {"prefix of every key, but before the first key", "b", 10, true, ""},
      {"equal to an index key", "bb", 10, true, Lines({{100, 109}})},
      {"equal to an index key goes on into the next block", "bb", 150, true,
       Lines({{100, 199}, {200, 209}})},
      {"equal to the last key: the last block only", "bd010", 10, true, Lines({{300, 300}})},
      {"after the last key", "bd04", 10, true, Lines({{330, 339}})},
      {"9 lines in the found block and 10 from the next", "bd", 10, true,
       Lines({{291, 299}, {300, 309}})},
      {"inside a block", "bc", 5, true, Lines({{210, 214}})},
      {"nothing with that prefix", "bbz", 10, true, ""},
      {"exact line inside a block", "bc040", 10, false, Lines({{249, 249}})},
      {"exact needs the whole key", "bc04", 10, false, ""},
      {"exact stays in one block", "bd009", 10, false, Lines({{299, 299}})},
      {"exact of the last index key", "bd010", 10, false, Lines({{300, 300}})},
  };
  ASSERT_TRUE(platform::WriteFileAtomic(Path(L"hand.idx"), kHandIndex));
  // The last argument makes the constructor write the index first, as built.idx does not exist
  // yet. The other table reads the hand-written file as it stands, so the same cases check both.
  CImePhraseTable built(Path(L"t.lxm"), Path(L"built.idx"), 100, true);
  CImePhraseTable hand(Path(L"t.lxm"), Path(L"hand.idx"), 100, false);
  for (CImePhraseTable* table : {&built, &hand}) {
    ASSERT_EQ(table->Index().size(), 4u);
    EXPECT_EQ(table->TableSize(), 5600);
    EXPECT_EQ(table->LargestBlock(), 1600);
    for (const Case& c : cases) {
      EXPECT_EQ(table->Lookup(c.code, c.max, c.prefix), c.expected) << c.what;
    }
  }
}

TEST_F(PhraseTableTest, LongLinesAndLongKeysComeWhole) {
  // A value far beyond 2560 bytes, and a key beyond the 255 bytes of an index line.
  const std::string longValue(6000, 'v');
  const std::string longKey = "k" + std::string(300, 'q');
  std::string table = "a\t1\r\nk\t" + longValue + "\r\n";
  char key[8];
  for (int i = 0; i < 98; ++i) {
    std::snprintf(key, sizeof key, "k%03d", i);
    table += std::string(key) + "\t2\r\n";
  }
  table += longKey + "\tlast\r\n";  // line 100, so an index key
  ASSERT_TRUE(platform::WriteFileAtomic(Path(L"long.lxm"), table));
  CImePhraseTable phrases(Path(L"long.lxm"), Path(L"long.idx"), 100, true);
  ASSERT_EQ(phrases.Index().size(), 2u);
  EXPECT_EQ(phrases.Index()[1].key, longKey);
  // The code k lies between the index keys a and the long one, so the first block is searched, and
  // max 1 ends it at the 6000-byte value.
  EXPECT_EQ(phrases.Lookup("k", 1, true), "k\t" + longValue);
  EXPECT_EQ(phrases.Lookup(longKey, 10, false), longKey + "\tlast");
}

// One bad entry empties the whole index, including the good lines before it. Offsets must be
// numbers that rise strictly and stay below the stated size, and that size must not exceed the
// table file.
TEST_F(PhraseTableTest, IndexThatDoesNotFitItsTableIsRefused) {
  struct Case {
    const char* what;
    std::string index;
  };
  const Case cases[] = {
      {"offsets out of order", "5600\r\nba\t0\r\nbb100\t3200\r\nbb\t1600\r\n"},
      {"the same offset twice", "5600\r\nba\t0\r\nbb\t1600\r\nbb100\t1600\r\n"},
      {"offset at the table's end", "5600\r\nba\t0\r\nbb\t5600\r\n"},
      {"offset beyond the table", "5600\r\nba\t0\r\nbb\t99999\r\n"},
      {"size beyond the table file", "99999\r\nba\t0\r\nbb\t1600\r\n"},
      {"size beyond 32 bits", "4294967296\r\nba\t0\r\n"},
      {"negative offset", "5600\r\nba\t-16\r\nbb\t1600\r\n"},
      {"offset that is no number", "5600\r\nba\t0\r\nbb\t16x0\r\n"},
      {"line without a tab", "5600\r\nba\t0\r\nbb 1600\r\n"},
      {"no size", "\r\nba\t0\r\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::WriteFileAtomic(Path(L"bad.idx"), c.index));
    CImePhraseTable phrases(Path(L"t.lxm"), Path(L"bad.idx"), 100, false);
    EXPECT_TRUE(phrases.Index().empty()) << c.what;
    EXPECT_EQ(phrases.Lookup("bb", 10, true), "") << c.what;
  }
  // Reading stops at an empty line; what came before it stands.
  ASSERT_TRUE(platform::WriteFileAtomic(Path(L"short.idx"), "5600\r\nba\t0\r\n\r\nbb\tjunk\r\n"));
  CImePhraseTable shortIndex(Path(L"t.lxm"), Path(L"short.idx"), 100, false);
  EXPECT_EQ(shortIndex.Index().size(), 1u);
  EXPECT_EQ(shortIndex.Lookup("bd049", 1, false), Lines({{339, 339}}));
}

TEST_F(PhraseTableTest, MissingFilesGiveEmptyLookups) {
  ASSERT_TRUE(platform::WriteFileAtomic(Path(L"t.idx"), kHandIndex));
  CImePhraseTable noIndex(Path(L"t.lxm"), Path(L"none.idx"), 100, false);
  CImePhraseTable noTable(Path(L"none.lxm"), Path(L"t.idx"), 100, false);
  // The code zz is above every index key, so with noTable a good index leads to a table that
  // cannot be read; the result is empty too.
  for (CImePhraseTable* table : {&noIndex, &noTable}) {
    EXPECT_EQ(table->Lookup("bb", 10, true), "");
    EXPECT_EQ(table->Lookup("zz", 10, true), "");
  }
  std::string error;
  EXPECT_FALSE(CImePhraseTable::BuildIndex(Path(L"none.lxm"), Path(L"n.idx"), 100, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_FALSE(platform::FileExists(Path(L"n.idx")));
}

}  // namespace
