/*
 * Checks that a sentence library written to disk comes back unchanged, and that a failed open or
 * save leaves the user's files as they should be. A test builds a knowledge base in a scratch
 * folder, opens it with SentLib, changes records and index in memory, saves or closes, then
 * compares raw file bytes, a reopened library and the messages collected in ui. Going out of scope
 * also closes a library, so the order of scopes matters and a test that must keep its files first
 * empties LibraryPath. The later fixture does the same for the project and statistics files kept
 * beside a document.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "common/Direction.h"
#include "common/Settings.h"
#include "memory/BlockFile.h"
#include "memory/MemoryTestSupport.h"
#include "memory/SentLib.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"

namespace {

using memory::SentLib;
using memory::WordIndex;
namespace keys = common::settings::keys;

// Holds "^" but no "|", so placing it inside a record cannot by itself form the "|^|" that parts
// the two sides of a pair.
constexpr wchar_t kNotationSpecials[] =
    L"~!@#$%^&*()_-={}[],.<>?;:\u00E0\u00E1`"
    L"\u00E8\u00E9\u00EA\u00EC\u00ED\u00F2\u00F3\u00F9\u00FA\u00FC";

// FF FE is the little-endian byte-order mark. The helper serves both as input for index files and
// as the expected bytes of saved ones, so mark and byte order have to match what the library
// writes.
std::string Utf16File(const std::wstring& text) {
  return "\xFF\xFE" + platform::WideToUtf16LE(text);
}

// The block size has to suit the kind of file: kRecordBlockSize for records, kIndexBlockSize for a
// word index. Lines go in without line ends, as UTF-8.
std::string BlockFile(const std::vector<std::wstring>& lines, std::size_t blockSize) {
  memory::BlockWriter writer(blockSize);
  for (const std::wstring& line : lines) writer.AddLine(platform::WideToUtf8(line));
  return writer.Finish();
}

// A .pec of count records, enough for the sentence numbers of an index fixture.
std::string RecordFile(int count) {
  std::vector<std::wstring> records;
  for (int i = 0; i < count; ++i) records.push_back(L"h| s" + std::to_wstring(i) + L"|^|t");
  return BlockFile(records, memory::kRecordBlockSize);
}

class SentLibFiles : public memory_test::MemoryTest {
 protected:
  // A library filled with records 0..count-1, each filed under "all" and its own word.
  void Fill(SentLib& lib, int count) {
    for (int i = 0; i < count; ++i) {
      lib.AppendRecord(SentLib::MakeHeader(2, 0) + L"| word" + std::to_wstring(i) + L" all|^|词");
      // The number comes from the loop and not from the record's position, so the two agree only
      // when the library is empty before the call.
      const std::wstring code = SentLib::EncodeSentenceNumber(i);
      SentLib::AddCodeToKey(*lib.LibraryIndex, L"all", code);
      SentLib::AddCodeToKey(*lib.LibraryIndex, L"word" + std::to_wstring(i), code);
    }
  }
};

TEST_F(SentLibFiles, WriteCloseReopenGivesTheSameRecordsAndIndex) {
  const std::wstring idx = MakeKnowledgeBase(L"英中专利库");
  std::vector<std::wstring> records;
  WordIndex index;
  {
    SentLib lib;
    ASSERT_TRUE(lib.OpenLibrary(idx));
    Fill(lib, 120);  // sentence numbers 0..99 use every character of the notation
    lib.AppendRecord(L"001-0|0|1|Velumir||240101| " + std::wstring(kNotationSpecials) +
                     L" |^| {0> <} {> <0} ^|^|" + kNotationSpecials);
    lib.AppendRecord(L"001-0|0|1|Velumir||240101| 长句|^|" + std::wstring(3000, L'长'));
    // An empty record must come back as a record of its own; were it skipped, sentence numbers
    // after it would point one record too far.
    lib.AppendRecord(L"");
    // Copies are taken while the library is open, because closing empties Records and releases the
    // index.
    records = lib.Records.ToVector();
    index = *lib.LibraryIndex;
  }  // the destructor closes and saves
  EXPECT_TRUE(ui.shown.empty());
  SentLib reopened;
  ASSERT_TRUE(reopened.OpenLibrary(idx));
  EXPECT_EQ(reopened.Records.ToVector(), records);
  EXPECT_TRUE(*reopened.LibraryIndex == index);
  const std::wstring all = *reopened.LibraryIndex->Find(L"all");
  // Inside a number list "^" is sentence number 68, so "|^|" here is an entry and not the
  // separator of a pair. A reader that split lists at it would lose the rest.
  EXPECT_NE(all.find(L"|^|"), std::wstring::npos);
  EXPECT_NE(all.find(L"|\u00FC|"), std::wstring::npos);
  // The 120 filled records plus the three appended by hand; the empty one counts too.
  EXPECT_EQ(reopened.GetPairCount(), 123);
}

TEST_F(SentLibFiles, LineBreaksNeverShiftLaterRecords) {
  const std::wstring idx = MakeKnowledgeBase(L"kb");
  {
    SentLib lib;
    ASSERT_TRUE(lib.OpenLibrary(idx));
    // A carriage return with its line feed becomes one space, not two, as the expected "first
    // line" shows.
    lib.AppendRecord(L"h| one|^|first\r\nline");
    // Pushing straight into Records goes round AppendRecord, so cleaning at the append alone would
    // not be enough: the raw line feed would split this record and move "three" from number 2 to
    // 3.
    lib.Records.push_back(L"h| two|^|put in\nby hand");
    lib.AppendRecord(L"h| three|^|third");
  }
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(idx));
  EXPECT_EQ(lib.Records.ToVector(),
            (std::vector<std::wstring>{L"h| one|^|first line", L"h| two|^|put in by hand",
                                       L"h| three|^|third"}));
}

TEST_F(SentLibFiles, SaveWritesTheTextIndexAndSetsTheDirectionFlag) {
  const std::wstring idx = MakeKnowledgeBase(L"英中库");
  common::SetDirection(common::Direction::FromCode(L"12"));
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(idx));
  lib.AppendRecord(L"h| a|^|甲");
  SentLib::AddCodeToKey(*lib.LibraryIndex, L"a", L"0");
  ASSERT_TRUE(lib.SaveLibrary());
  EXPECT_EQ(Bytes(scratch.Wide(L"英中库.pws")), Utf16File(L"a^|0|\n"));
  // Saving under direction 12 turns that direction's flag to "L", for a text index, while the flag
  // of the opposite direction still reads "P".
  EXPECT_EQ(common::settings::ReadText(keys::Pws12), L"L");
  EXPECT_EQ(common::settings::ReadText(keys::Pws21), L"P");
  std::string pec = Bytes(scratch.Wide(L"英中库.pec"));
  // Running ScrambleBlock over the stored bytes gives the readable text back, so the record file
  // is compared as UTF-8 while the index above is compared as plain UTF-16.
  memory::ScrambleBlock(reinterpret_cast<unsigned char*>(pec.data()), pec.size());
  EXPECT_EQ(pec, platform::WideToUtf8(L"h| a|^|甲\n"));
}

// The layout of a word index and how it is read, whatever the installation's flags say.
struct LayoutCase {
  const char* name;
  std::wstring kbName;  // decides which flag applies
  std::wstring pws12;   // the flag of "英中" libraries, empty: not written
  std::string pws;      // the file
};

// GoogleTest finds this function by the type of its argument; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring a second testing::Test
// base beside the one MemoryTest already has.
class WordIndexLayouts : public memory_test::MemoryTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(WordIndexLayouts, LoadsTheSameIndex) {
  const LayoutCase& c = GetParam();
  // Has to be written before the library opens, since for a file without a mark the flag decides
  // how the bytes are read.
  if (!c.pws12.empty()) common::settings::WriteText(keys::Pws12, c.pws12);
  const std::wstring idx = MakeKnowledgeBase(c.kbName, RecordFile(69), c.pws);  // "^" is 68
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(idx)) << c.name;
  EXPECT_EQ(lib.LibraryIndex->Size(), 2u) << c.name;
  EXPECT_EQ(lib.LibraryIndex->ListOf(L"power supply"), L"|0|5|^|") << c.name;
  EXPECT_EQ(lib.LibraryIndex->ListOf(L"电源"), L"|1|") << c.name;
  EXPECT_TRUE(ui.shown.empty()) << c.name;
}

// The first line parts key and list with "^", the second with "^^", and both must give a key
// without a caret. The key ends at the first caret, as the last "^" of the first line is a
// sentence number.
const std::wstring kIndexText = L"power supply^|0|5|^|\n电源^^|1|\n";

INSTANTIATE_TEST_SUITE_P(
    Layouts, WordIndexLayouts,
    ::testing::Values(
        // A text index under the "P" flag: its byte-order mark wins over the flag.
        LayoutCase{"text index, flag P", L"英中库", L"P", Utf16File(kIndexText)},
        LayoutCase{"text index, flag L", L"英中库", L"L", Utf16File(kIndexText)},
        LayoutCase{"UTF-8 text index with mark, flag P", L"英中库", L"",
                   "\xEF\xBB\xBF" + platform::WideToUtf8(kIndexText)},
        // Block indexes carry no mark; the flag tells.
        LayoutCase{"block index, default flag", L"英中库", L"",
                   BlockFile({L"power supply^|0|5|^|", L"电源^^|1|"}, memory::kIndexBlockSize)},
        // A library whose path names no direction reads text, in the ANSI code page.
        LayoutCase{"text index without mark or flag", L"plain", L"P",
                   "power supply^|0|5|^|\r\n\xB5\xE7\xD4\xB4^^|1|\r\n"}),
    [](const auto& info) {
      // Test names may hold just letters, digits and underscores, so "text index, flag P" becomes
      // "text_index__flag_P". Names must still differ after this replacement. The cast matters
      // because isalnum is undefined for negative char values.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(SentLibFiles, IndexLinesWithoutAListDifferByLayout) {
  const std::vector<std::wstring> lines{L"lonely", L"empty^", L"twice^^|3|"};
  std::wstring text = L"^nokey\n";  // a list that is no number list would be damage in blocks
  for (const auto& line : lines) text += line + L"\n";
  {
    SentLib lib;
    // Four records have the numbers 0 to 3, so the list "|3|" points at a record that exists.
    ASSERT_TRUE(lib.OpenLibrary(
        MakeKnowledgeBase(L"英中块", RecordFile(4), BlockFile(lines, memory::kIndexBlockSize))));
    EXPECT_EQ(*lib.LibraryIndex->Find(L"lonely"), L"");  // a key with an empty list
    EXPECT_EQ(*lib.LibraryIndex->Find(L"twice"), L"|3|");
    lib.LibraryPath.clear();  // keep the files as they are
  }
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(MakeKnowledgeBase(L"英中文本", RecordFile(4), Utf16File(text))));
  EXPECT_EQ(lib.LibraryIndex->Size(), 1u);  // only "twice" has a key and a list
  EXPECT_EQ(*lib.LibraryIndex->Find(L"twice"), L"|3|");
}

TEST_F(SentLibFiles, IndexPathChangesOnlyTheFileName) {
  // The folder name itself contains ".idx" and "_Bil", so a replacement made anywhere in the path
  // would give a folder that does not exist.
  ASSERT_TRUE(platform::CreateFolders(scratch.Wide(L"a.idx_Bil")));
  const std::wstring idx = MakeKnowledgeBase(L"a.idx_Bil/kb");
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(idx));
  EXPECT_EQ(lib.WordIndexPath, scratch.Wide(L"a.idx_Bil/kb.pws"));
}

TEST_F(SentLibFiles, OpeningFailuresNameTheMissingFile) {
  {
    SentLib lib;
    EXPECT_FALSE(lib.OpenLibrary(scratch.Wide(L"none.idx")));
    EXPECT_EQ(ui.LastText(), L"未能打开指定的知识库文件！");
    EXPECT_EQ(lib.ProjectIndex, nullptr);
  }
  ui.Clear();
  // The name decides the message: "英中" names a direction and its index is expected in blocks,
  // while "kb" below names none and is read as text, which reports a missing file in other words.
  const std::wstring blockIdx = MakeKnowledgeBase(L"英中无索引");
  platform::RemoveFile(scratch.Wide(L"英中无索引.pws"));
  {
    SentLib lib;
    EXPECT_FALSE(lib.OpenLibrary(blockIdx));
    EXPECT_EQ(ui.LastText(), L"未能打开指定的句库文件！");
  }
  ui.Clear();
  const std::wstring textIdx = MakeKnowledgeBase(L"kb");
  platform::RemoveFile(scratch.Wide(L"kb.pws"));
  SentLib lib;
  EXPECT_FALSE(lib.OpenLibrary(textIdx));
  // Comparing the whole list of messages also proves that no second message followed.
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"文件不存在！"});
}

TEST_F(SentLibFiles, ClosingWithoutItsIndexFileKeepsTheRecordFile) {
  const std::wstring idx =
      MakeKnowledgeBase(L"kb", BlockFile({L"h| a|^|b"}, memory::kRecordBlockSize));
  platform::RemoveFile(scratch.Wide(L"kb.pws"));
  const std::string pecBefore = Bytes(scratch.Wide(L"kb.pec"));
  {
    SentLib lib;
    EXPECT_FALSE(lib.OpenLibrary(idx));
    // The open fails at the index, after the record has been read. The library therefore holds
    // data that a close could write, which is the danger tested here.
    EXPECT_EQ(lib.Records.size(), 1u);
    lib.AppendRecord(L"h| c|^|d");
    // Drops the message of the failed open, so that what remains comes from the close at the end
    // of this block.
    ui.Clear();
  }
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{
                            L"指定的pec/pws文件不存在，请检查是否为只读介质或磁盘已满。\n" +
                            scratch.Wide(L"kb.pec") +
                            L"：打开知识库时未能读出它的文件，为免丢失数据，不改写这些文件"});
  EXPECT_EQ(Bytes(scratch.Wide(L"kb.pec")), pecBefore);
  EXPECT_FALSE(platform::FileExists(scratch.Wide(L"kb.pws")));
}

TEST_F(SentLibFiles, AnIndexThatCannotBeWrittenStopsTheWholeSave) {
  const std::wstring idx = MakeKnowledgeBase(L"kb");
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(idx));
  lib.AppendRecord(L"h| a|^|b");
  platform::RemoveFile(scratch.Wide(L"kb.pws"));
  // A folder in the place of the index file makes writing fail even for a user with full rights,
  // where a read-only file might not.
  ASSERT_TRUE(platform::CreateFolders(scratch.Wide(L"kb.pws")));  // no file to write
  EXPECT_FALSE(lib.SaveLibrary());
  EXPECT_EQ(ui.LastText(), L"指定的pec/pws文件不存在，请检查是否为只读介质或磁盘已满。\n" +
                               scratch.Wide(L"kb.pws") + L"：Is a directory");
  // The record file is still empty as it was made, so the failure was met before the new record
  // reached the disk.
  EXPECT_EQ(Bytes(scratch.Wide(L"kb.pec")), "");
  lib.LibraryPath.clear();
}

// A disk that fills during the save: the message names the file that could not be written and
// the system's reason. Records written before an index that was not are found at the next open,
// which makes the index again from them.
TEST_F(SentLibFiles, ASaveCutShortNamesTheFileAndTheReason) {
  struct Case {
    const char* name;
    const wchar_t* file;  // that could not be written
    std::wstring message;
    // Also tells whether the record file changed: only in that case do the new records reach it,
    // and the next open finds 401 pairs and reports.
    bool rebuiltAtOpen;
  };
  const std::wstring missing = L"指定的pec/pws文件不存在，请检查是否为只读介质或磁盘已满。";
  const Case cases[] = {
      {"nothing fits", L"kb.saving", missing, false},
      {"the records do not fit", L"kb.pec", missing, false},
      {"the index does not fit after the records",
       L"kb.pws", L"句库文件已保存，句库索引未能保存，下次打开知识库时将根据句库文件重建索引。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring idx = MakeKnowledgeBase(L"kb");
    // The cases share one scratch folder, so a file left by an earlier case must not take part in
    // the next.
    platform::RemoveFile(scratch.Wide(L"kb.saving"));
    SentLib lib;
    ASSERT_TRUE(lib.OpenLibrary(idx));
    Fill(lib, 400);
    for (int i = 0; i < 400; ++i)  // an index well larger than the records
      SentLib::AddCodeToKey(*lib.LibraryIndex, L"a-longer-key-of-the-index-" + std::to_wstring(i),
                            SentLib::EncodeSentenceNumber(i));
    ASSERT_TRUE(lib.SaveLibrary());
    const std::string pec = Bytes(scratch.Wide(L"kb.pec")), pws = Bytes(scratch.Wide(L"kb.pws"));
    // The third case needs room between the two sizes: a limit of the record file plus 100 bytes
    // must let one more short record through and still cut off the index.
    ASSERT_LT(pec.size() + 200, pws.size());
    lib.AppendRecord(L"h| one more|^|t");
    // The filled records have the numbers 0 to 399, so the one just appended is 400.
    SentLib::AddCodeToKey(*lib.LibraryIndex, L"more", SentLib::EncodeSentenceNumber(400));
    const std::wstring file(c.file);
    // A limit of 0 stops the first file written, kb.saving. With 200 bytes that file fits but 401
    // records do not. With 100 bytes more than the old record file, the records fit and the index
    // fails.
    const rlim_t limit = file == L"kb.saving" ? 0 : file == L"kb.pec" ? 200 : pec.size() + 100;
    ui.Clear();
    {
      // The limit lasts for this block only, so that the reopening below, which may have to
      // rebuild the index, runs without it.
      platform_test::ScopedFileSizeLimit full(limit);
      ASSERT_TRUE(full.Ok());
      EXPECT_FALSE(lib.SaveLibrary());
    }
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.LastText().starts_with(c.message + L"\n" + scratch.Wide(file) + L"："))
        << platform::WideToUtf8(ui.LastText());
    EXPECT_TRUE(ui.LastText().ends_with(L"File too large")) << platform::WideToUtf8(ui.LastText());
    // The old index stays whole in all three cases, even where the new one was begun and did not
    // fit.
    EXPECT_EQ(Bytes(scratch.Wide(L"kb.pws")), pws);
    EXPECT_EQ(Bytes(scratch.Wide(L"kb.pec")) != pec, c.rebuiltAtOpen);
    lib.LibraryPath.clear();  // no save at the close

    ui.Clear();
    SentLib reopened;
    ASSERT_TRUE(reopened.OpenLibrary(idx));
    EXPECT_EQ(reopened.GetPairCount(), c.rebuiltAtOpen ? 401 : 400);
    EXPECT_EQ(reopened.LibraryIndex->Contains(L"more"), c.rebuiltAtOpen);
    EXPECT_EQ(!ui.shown.empty(), c.rebuiltAtOpen);
    reopened.LibraryPath.clear();
  }
}

TEST_F(SentLibFiles, ASecondCloseWritesNothing) {
  const std::wstring idx = MakeKnowledgeBase(L"kb");
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(idx));
  lib.AppendRecord(L"h| a|^|b");
  lib.CloseLibrary();
  EXPECT_TRUE(lib.Records.empty());
  EXPECT_EQ(lib.LibraryIndex, nullptr);
  // A marker in place of the real content: any later write by the second close or the save would
  // replace it.
  platform::WriteFileAtomic(scratch.Wide(L"kb.pec"), "kept");
  lib.CloseLibrary();
  EXPECT_FALSE(lib.SaveLibrary());
  EXPECT_EQ(Bytes(scratch.Wide(L"kb.pec")), "kept");
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(SentLibFiles, TheConfirmSaveStopsAboveOneHundredThousandRecords) {
  const std::wstring idx = MakeKnowledgeBase(L"kb");
  SentLib lib;
  ASSERT_TRUE(lib.OpenLibrary(idx));
  // Exactly at the limit of 100000 the save still goes through; one record more and it is refused,
  // leaving the file as it was.
  lib.Records.assign(SentLib::kConfirmSaveLimit, L"h| s|^|t");
  EXPECT_TRUE(lib.SaveAfterConfirm());
  const std::string atLimit = Bytes(scratch.Wide(L"kb.pec"));
  EXPECT_FALSE(atLimit.empty());
  lib.AppendRecord(L"h| one more|^|t");
  EXPECT_EQ(lib.GetPairCount(), 100001);
  EXPECT_FALSE(lib.SaveAfterConfirm());
  EXPECT_EQ(Bytes(scratch.Wide(L"kb.pec")), atLimit);
  lib.CloseLibrary();  // the close writes a large library all the same
  SentLib reopened;
  ASSERT_TRUE(reopened.OpenLibrary(idx));
  EXPECT_EQ(reopened.GetPairCount(), 100001);
  EXPECT_EQ(reopened.Records.back(), L"h| one more|^|t");
}

class ProjectFiles : public memory_test::MemoryTest {
 protected:
  void SetUp() override {
    // GoogleTest calls just the overriding SetUp, so the base one must be called here, before its
    // scratch folder is used.
    MemoryTest::SetUp();
    ASSERT_TRUE(platform::CreateFolders(scratch.Wide(L"P_Bil.v1")));
    ASSERT_TRUE(lib.OpenLibrary(MakeKnowledgeBase(L"kb")));
  }
  // Destroyed with the fixture, after the test body, so whatever its own close writes or reports
  // comes too late for a test's checks. A test that looks at the close calls CloseLibrary itself.
  SentLib lib;
};

TEST_F(ProjectFiles, SavedForTheBilingualPathAndReadForTheProjectFile) {
  lib.ProjectPairs = {L"002-0|0|1|Velumir||240101| {0>a b<}00K{>甲乙<0}", L"h| {0>c<}95{>丙<0}"};
  SentLib::AddCodeToKey(*lib.ProjectIndex, L"a", L"0");
  SentLib::AddCodeToKey(*lib.ProjectIndex, L"c", L"1");
  // "doc_Bil.idx" here and "doc.vlp" at the reading lead to the same doc.tec and doc.tws. The
  // "_Bil" in the folder's name must stay.
  ASSERT_TRUE(lib.SaveProjectLibrary(scratch.Wide(L"P_Bil.v1/doc_Bil.idx")));
  const std::wstring folder = scratch.Wide(L"P_Bil.v1/");
  EXPECT_TRUE(platform::FileExists(folder + L"doc.tec"));
  EXPECT_TRUE(platform::FileExists(folder + L"doc.tws"));
  EXPECT_EQ(Bytes(folder + L"doc.tec"),
            Utf16File(lib.ProjectPairs[0] + L"\n" + lib.ProjectPairs[1] + L"\n"));

  // A second library on another knowledge base starts without these pairs, so what it holds after
  // opening can only come from the files.
  SentLib other;
  ASSERT_TRUE(other.OpenLibrary(MakeKnowledgeBase(L"kb2")));
  ASSERT_TRUE(other.OpenProjectLibrary(folder + L"doc.vlp"));
  EXPECT_EQ(other.ProjectPairs, lib.ProjectPairs);
  EXPECT_TRUE(*other.ProjectIndex == *lib.ProjectIndex);
}

TEST_F(ProjectFiles, StatisticsFilesExistOnlyWithTheirIndex) {
  lib.StatisticsPairs = {L"h| {0>a<}00{>b<0}"};
  // Pairs without an index are refused; the same call succeeds once an index is there.
  EXPECT_FALSE(lib.SaveStatisticsLibrary(scratch.Wide(L"P_Bil.v1/doc.vlp")));
  lib.StatisticsIndex = std::make_unique<WordIndex>();
  SentLib::AddCodeToKey(*lib.StatisticsIndex, L"a", L"0");
  ASSERT_TRUE(lib.SaveStatisticsLibrary(scratch.Wide(L"P_Bil.v1/doc.vlp")));
  EXPECT_EQ(Bytes(scratch.Wide(L"P_Bil.v1/doc_sat.tec")), Utf16File(L"h| {0>a<}00{>b<0}\n"));
  std::string tws = Bytes(scratch.Wide(L"P_Bil.v1/doc_sat.tws"));
  // The two statistics files differ in form: the pairs are plain UTF-16 with a mark, the index is
  // scrambled UTF-8.
  memory::ScrambleBlock(reinterpret_cast<unsigned char*>(tws.data()), tws.size());
  EXPECT_EQ(tws, "a^|0|\n");
}

TEST_F(ProjectFiles, FailuresAndTheirMessages) {
  EXPECT_FALSE(lib.SaveProjectLibrary(L""));
  EXPECT_FALSE(lib.SaveProjectLibrary(scratch.Wide(L"missing/doc.vlp")));
  EXPECT_TRUE(ui.LastText().starts_with(L"指定的.tec文件不存在!\n" + scratch.Wide(L"missing/doc.tec") + L"："));
  EXPECT_TRUE(ui.LastText().ends_with(L"No such file or directory")) << platform::WideToUtf8(ui.LastText());

  // Old pairs must go even when the open fails, or they would pass for those of the project just
  // asked for.
  lib.ProjectPairs = {L"stale"};
  EXPECT_FALSE(lib.OpenProjectLibrary(scratch.Wide(L"P_Bil.v1/none.vlp")));
  EXPECT_EQ(ui.LastText(), L"指定的.tec文件不存在！");
  EXPECT_TRUE(lib.ProjectPairs.empty());

  platform::WriteFileAtomic(scratch.Wide(L"P_Bil.v1/half.tec"), Utf16File(L"h| {0>a<}00{>b<0}\n"));
  // With the pairs file present and its index missing, the new pair is read, but this old entry
  // must not survive, as its number 0 would now point at another sentence.
  SentLib::AddCodeToKey(*lib.ProjectIndex, L"old", L"0");
  EXPECT_FALSE(lib.OpenProjectLibrary(scratch.Wide(L"P_Bil.v1/half.vlp")));
  EXPECT_EQ(ui.LastText(), L"指定的.tws文件不存在！");
  EXPECT_EQ(lib.ProjectPairs.size(), 1u);
  EXPECT_TRUE(lib.ProjectIndex->Empty());

  // A missing project index makes the save fail even though the folder exists and pairs are
  // loaded.
  lib.ProjectIndex.reset();
  EXPECT_FALSE(lib.SaveProjectLibrary(scratch.Wide(L"P_Bil.v1/doc.vlp")));
}

TEST_F(ProjectFiles, CloseSavesTheOpenProject) {
  // The path is set by a free function and not on lib, so the close learns of the open project
  // from state outside the object.
  memory::SetProjectLibraryPath(scratch.Wide(L"P_Bil.v1/doc_Bil.idx"));
  lib.ProjectPairs = {L"h| {0>a<}00{>b<0}"};
  lib.CloseLibrary();
  EXPECT_EQ(Bytes(scratch.Wide(L"P_Bil.v1/doc.tec")), Utf16File(L"h| {0>a<}00{>b<0}\n"));
  EXPECT_EQ(lib.ProjectIndex, nullptr);
}

}  // namespace
