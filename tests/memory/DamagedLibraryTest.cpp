// Libraries whose files read wrongly open as nothing and are never written over; each fixture
// is a library written by the program and then damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "common/Keys.h"
#include "common/Settings.h"
#include "memory/BlockFile.h"
#include "memory/MemoryTestSupport.h"
#include "memory/SentLib.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace {

using memory::SentLib;
namespace keys = common::settings::keys;

constexpr int kRecordCount = 400;
const std::wstring kDamaged = L"文件已损坏，为免丢失数据，不打开这个知识库，也不改写它的文件：";
const std::wstring kBeyond =
    L"索引指向的句子多于句库文件中的句子（文件可能被截断），为免丢失数据，不打开这个知识库，"
    L"也不改写它的文件：";

// Descrambles or scrambles every block of a block file in place.
void ForEachBlock(std::string& bytes, std::size_t blockSize,
                  void (*fn)(unsigned char*, std::size_t)) {
  for (std::size_t at = 0; at < bytes.size(); at += blockSize)
    fn(reinterpret_cast<unsigned char*>(bytes.data() + at), std::min(blockSize, bytes.size() - at));
}

// Scrambling as ScrambleBlock does, with another key of 21 printable characters.
void ScrambleWithAnotherKey(unsigned char* bytes, std::size_t count) {
  static const std::string other = "Zq7#mW2!pL9@xR4$tK8&v";
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<unsigned char>(~(bytes[i] ^ static_cast<unsigned char>(other[i % 21])));
}

class DamagedLibrary : public memory_test::MemoryTest {
 protected:
  // A library of 400 records with Chinese targets, each filed under its own word and "all",
  // written by the program itself. Returns its index path.
  std::wstring WrittenLibrary(const std::wstring& name) {
    const std::wstring idx = MakeKnowledgeBase(name);
    SentLib lib;
    EXPECT_TRUE(lib.OpenLibrary(idx));
    for (int i = 0; i < kRecordCount; ++i) {
      lib.AppendRecord(SentLib::MakeHeader(2, 0) + L"| word" + std::to_wstring(i) +
                       L" all|^|{\\word" + std::to_wstring(i) + L"|0|词语" + std::to_wstring(i) +
                       L"/}全部");
      const std::wstring code = SentLib::EncodeSentenceNumber(i);
      SentLib::AddCodeToKey(*lib.LibraryIndex, L"all", code);
      SentLib::AddCodeToKey(*lib.LibraryIndex, L"word" + std::to_wstring(i), code);
    }
    EXPECT_TRUE(lib.SaveLibrary());
    lib.LibraryPath.clear();
    return idx;
  }

  std::wstring Path(const std::wstring& idx, const std::wstring& extension) {
    return idx.substr(0, idx.size() - 4) + extension;
  }

  // Opens the library, expecting a refusal with message + the named file, then closes it and
  // expects both files as they were.
  void ExpectRefusedAndKept(const std::wstring& idx, const std::wstring& message,
                            const std::wstring& namedFile) {
    const std::string pec = Bytes(Path(idx, L".pec")), pws = Bytes(Path(idx, L".pws"));
    {
      SentLib lib;
      EXPECT_FALSE(lib.OpenLibrary(idx));
      EXPECT_TRUE(lib.IsDamaged());
      EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{message + namedFile});
      EXPECT_EQ(lib.GetPairCount(), 0);
      lib.AppendRecord(L"h| new|^|新");
      EXPECT_FALSE(lib.SaveLibrary());
      EXPECT_FALSE(lib.SaveAfterConfirm());
    }  // the close saves nothing either, and says nothing more
    EXPECT_EQ(ui.Texts().size(), 1u);
    EXPECT_EQ(Bytes(Path(idx, L".pec")), pec);
    EXPECT_EQ(Bytes(Path(idx, L".pws")), pws);
  }
};

TEST_F(DamagedLibrary, AByteThatReadsAsZeroInsideABlock) {
  const std::wstring idx = WrittenLibrary(L"kb");
  std::string pec = Bytes(Path(idx, L".pec"));
  ASSERT_GT(pec.size(), 3 * memory::kRecordBlockSize);
  ForEachBlock(pec, memory::kRecordBlockSize, memory::ScrambleBlock);
  pec[memory::kRecordBlockSize + 100] = '\0';  // the reader would stop the block here
  ForEachBlock(pec, memory::kRecordBlockSize, memory::ScrambleBlock);
  platform::WriteFileAtomic(Path(idx, L".pec"), pec);
  ExpectRefusedAndKept(idx, kDamaged, Path(idx, L".pec"));
}

TEST_F(DamagedLibrary, AZeroInTheLastBlock) {
  const std::wstring idx = WrittenLibrary(L"kb");
  std::string pec = Bytes(Path(idx, L".pec"));
  ForEachBlock(pec, memory::kRecordBlockSize, memory::ScrambleBlock);
  pec[pec.size() - 20] = '\0';
  ForEachBlock(pec, memory::kRecordBlockSize, memory::ScrambleBlock);
  platform::WriteFileAtomic(Path(idx, L".pec"), pec);
  ExpectRefusedAndKept(idx, kDamaged, Path(idx, L".pec"));
}

TEST_F(DamagedLibrary, ARecordFileCutAtABlockEdge) {
  const std::wstring idx = WrittenLibrary(L"kb");
  std::string pec = Bytes(Path(idx, L".pec"));
  const std::size_t blocks = pec.size() / memory::kRecordBlockSize;
  pec.resize(blocks / 2 * memory::kRecordBlockSize);  // the new last block ends in filler
  platform::WriteFileAtomic(Path(idx, L".pec"), pec);
  ExpectRefusedAndKept(idx, kDamaged, Path(idx, L".pec"));
}

TEST_F(DamagedLibrary, ARecordFileOfFewerRecordsThanItsIndexNames) {
  const std::wstring idx = WrittenLibrary(L"kb");
  std::string pec = Bytes(Path(idx, L".pec"));
  memory::BlockWriter half(memory::kRecordBlockSize);
  int lines = 0;
  memory::ReadBlockLines(pec, memory::kRecordBlockSize, [&](std::string_view line) {
    if (lines++ < kRecordCount / 2 + 2) half.AddLine(line);
  });
  platform::WriteFileAtomic(Path(idx, L".pec"), half.Finish());  // a sound file of 202 records
  ExpectRefusedAndKept(idx, kBeyond, Path(idx, L".pec"));
}

TEST_F(DamagedLibrary, ARecordFileCutInsideABlock) {
  const std::wstring idx = WrittenLibrary(L"kb");
  std::string pec = Bytes(Path(idx, L".pec"));
  pec.resize(pec.size() / 2 + 7);
  platform::WriteFileAtomic(Path(idx, L".pec"), pec);
  ExpectRefusedAndKept(idx, kDamaged, Path(idx, L".pec"));
}

TEST_F(DamagedLibrary, ARecordFileOfAnotherKey) {
  const std::wstring idx = WrittenLibrary(L"kb");
  std::string pec = Bytes(Path(idx, L".pec"));
  ForEachBlock(pec, memory::kRecordBlockSize, memory::ScrambleBlock);
  ForEachBlock(pec, memory::kRecordBlockSize, ScrambleWithAnotherKey);
  platform::WriteFileAtomic(Path(idx, L".pec"), pec);
  ExpectRefusedAndKept(idx, kDamaged, Path(idx, L".pec"));
}

TEST_F(DamagedLibrary, RandomBytesForRecordsOrIndex) {
  std::mt19937 rng(5);
  std::string noise(30000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  const std::wstring idx = WrittenLibrary(L"kb");
  platform::WriteFileAtomic(Path(idx, L".pec"), noise);
  ExpectRefusedAndKept(idx, kDamaged, Path(idx, L".pec"));

  ui.Clear();
  const std::wstring other = WrittenLibrary(L"kb2");
  platform::WriteFileAtomic(Path(other, L".pws"), noise);
  ExpectRefusedAndKept(other, kDamaged, Path(other, L".pws"));
  ui.Clear();
  platform::WriteFileAtomic(Path(other, L".pws"), "\xFF\xFE" + noise);
  ExpectRefusedAndKept(other, kDamaged, Path(other, L".pws"));
}

TEST_F(DamagedLibrary, AnIndexWhoseListsAreNoNumbers) {
  const std::wstring idx = WrittenLibrary(L"kb");
  platform::WriteFileAtomic(Path(idx, L".pws"),
                            "\xFF\xFE" + platform::WideToUtf16LE(L"all^|0|1|\nword1^garbage\n"));
  ExpectRefusedAndKept(idx, kDamaged, Path(idx, L".pws"));
}

// A block index is read as blocks whatever the installation's flags say and whatever its first
// scrambled bytes look like.
struct BlockIndexCase {
  const char* name;
  std::wstring kbName;
  std::wstring pws12;          // flag of "英中" libraries; empty: not written
  std::string scrambledStart;  // the first bytes the file is to have; empty: any
};

void PrintTo(const BlockIndexCase& c, std::ostream* os) { *os << c.name; }

class BlockIndexWithoutMark : public memory_test::MemoryTest,
                              public ::testing::WithParamInterface<BlockIndexCase> {};

TEST_P(BlockIndexWithoutMark, LoadsItsKeys) {
  const BlockIndexCase& c = GetParam();
  if (!c.pws12.empty()) common::settings::WriteText(keys::Pws12, c.pws12);
  // The first key is chosen so that the file's first bytes scramble to the wanted ones.
  std::string first = "k";
  if (!c.scrambledStart.empty()) {
    first = c.scrambledStart;
    memory::ScrambleBlock(reinterpret_cast<unsigned char*>(first.data()), first.size());
  }
  memory::BlockWriter writer(memory::kIndexBlockSize);
  writer.AddLine(first + "^|0|");
  writer.AddLine("power^|1|");
  const std::string pws = writer.Finish();
  ASSERT_TRUE(pws.starts_with(c.scrambledStart));
  memory::BlockWriter records(memory::kRecordBlockSize);
  records.AddLine("h| a|^|甲");
  records.AddLine("h| power|^|功率");
  const std::wstring idx = MakeKnowledgeBase(c.kbName, records.Finish(), pws);
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(idx)) << c.name;
  EXPECT_EQ(lib.LibraryIndex->ListOf(L"power"), L"|1|");
  EXPECT_EQ(lib.LibraryIndex->ListOf(platform::Utf8ToWide(first)), L"|0|");
  EXPECT_TRUE(ui.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockIndexWithoutMark,
    ::testing::Values(BlockIndexCase{"flag L", L"英中库", L"L", ""},
                      BlockIndexCase{"no flag for the path", L"plain", L"", ""},
                      BlockIndexCase{"starts like UTF-16", L"英中库", L"L", "\xFF\xFE"},
                      BlockIndexCase{"starts like UTF-8", L"plain", L"", "\xEF\xBB\xBF"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

class DamagedProject : public memory_test::MemoryTest {
 protected:
  void SetUp() override {
    MemoryTest::SetUp();
    ASSERT_TRUE(lib.OpenLibrary(MakeKnowledgeBase(L"kb")));
    lib.ProjectPairs = {L"h| {0>a<}00{>甲<0}", L"h| {0>b<}00{>乙<0}"};
    SentLib::AddCodeToKey(*lib.ProjectIndex, L"a", L"0");
    SentLib::AddCodeToKey(*lib.ProjectIndex, L"b", L"1");
    ASSERT_TRUE(lib.SaveProjectLibrary(scratch.Wide(L"doc.vlp")));
  }
  void TearDown() override {
    lib.LibraryPath.clear();
    MemoryTest::TearDown();
  }

  // Opening fails with the message; the project pairs then added never reach the files.
  void ExpectKeptAtClose(const std::wstring& message) {
    const std::string tec = Bytes(scratch.Wide(L"doc.tec"));
    const std::string tws = Bytes(scratch.Wide(L"doc.tws"));
    EXPECT_FALSE(lib.OpenProjectLibrary(scratch.Wide(L"doc.vlp")));
    EXPECT_EQ(ui.LastText(), message);
    lib.ProjectPairs.push_back(L"h| {0>c<}00{>丙<0}");
    EXPECT_FALSE(lib.SaveProjectLibrary(scratch.Wide(L"doc_Bil.rtf")));
    memory::SetProjectLibraryPath(scratch.Wide(L"doc_Bil.idx"));
    lib.CloseLibrary();
    EXPECT_EQ(Bytes(scratch.Wide(L"doc.tec")), tec);
    EXPECT_EQ(Bytes(scratch.Wide(L"doc.tws")), tws);
  }

  SentLib lib;
};

const std::wstring kProjectKept =
    L"项目句库的索引文件缺失或已损坏，为免丢失数据，不改写项目句库的文件：";

TEST_F(DamagedProject, AMissingIndexKeepsThePairFile) {
  platform::RemoveFile(scratch.Wide(L"doc.tws"));
  ExpectKeptAtClose(L"指定的.tws文件不存在！");
  EXPECT_FALSE(platform::FileExists(scratch.Wide(L"doc.tws")));
}

TEST_F(DamagedProject, ADamagedIndex) {
  std::string tws = Bytes(scratch.Wide(L"doc.tws"));
  tws.resize(tws.size() - 2);
  platform::WriteFileAtomic(scratch.Wide(L"doc.tws"), tws);
  ExpectKeptAtClose(kProjectKept + scratch.Wide(L"doc.tws"));
}

TEST_F(DamagedProject, AnIndexNamingMorePairsThanThereAre) {
  platform::WriteFileAtomic(scratch.Wide(L"doc.tec"), "\xFF\xFE" + platform::WideToUtf16LE(
                                                          L"h| {0>a<}00{>甲<0}\n"));
  ExpectKeptAtClose(kProjectKept + scratch.Wide(L"doc.tws"));
}

TEST_F(DamagedProject, APairFileThatDidNotReadCleanly) {
  // UTF-16 cut inside a unit.
  platform::WriteFileAtomic(scratch.Wide(L"doc.tec"), Bytes(scratch.Wide(L"doc.tec")) + "x");
  ExpectKeptAtClose(L"项目句库文件的编码无法完整识别，为免丢失数据，不改写项目句库的文件：" +
                    scratch.Wide(L"doc.tec"));
}

TEST_F(DamagedProject, ANewProjectIsWrittenAtClose) {
  EXPECT_FALSE(lib.OpenProjectLibrary(scratch.Wide(L"new.vlp")));
  lib.ProjectPairs = {L"h| {0>a<}00{>甲<0}"};
  EXPECT_TRUE(lib.SaveProjectLibrary(scratch.Wide(L"new_Bil.rtf")));
  EXPECT_TRUE(platform::FileExists(scratch.Wide(L"new.tws")));
}

}  // namespace
