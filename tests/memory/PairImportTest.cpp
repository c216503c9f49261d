/*
 * Runs sentence-pair imports from text and TMX files into a library opened on a knowledge base in
 * a scratch folder, then checks the stored records, the index, the report files and the recorded
 * messages. The fixture supplies the library with a fake dictionary, and its helpers write an
 * input file, import it and read the result back. Parameterised suites cover how a line is split,
 * how the bytes of a TMX file are decoded and how the target is taken out of a record. Tests that
 * check what was saved open the library again from the same files. Recorded messages pile up
 * within a test, so one that checks a second run clears them first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/Direction.h"
#include "common/StringUtil.h"
#include "dict/CDict.h"
#include "memory/FakeDict.h"
#include "memory/MemoryTestSupport.h"
#include "memory/PairImport.h"
#include "memory/ParseFile.h"
#include "memory/SentLib.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace {

using memory::ImportOutcome;
using memory::ImportSettings;
using memory::SentLib;
using memory_test::FakeDict;
using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

// Start of the success message; the count of imported pairs is appended to it. The test of a
// failed save also searches for it, to prove that success was not reported.
constexpr wchar_t kImported[] = L"句库导入成功，共导入句对：";

// Builds the bytes of a UTF-8 text file with its mark. The last line gets a CR LF as well, so
// input without a final line end has to be built by hand.
std::string Utf8File(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  return "\xEF\xBB\xBF" + platform::WideToUtf8(text);
}

// An open knowledge base on disk with a fake dictionary member.
class PairImport : public memory_test::FakeDictionaryTest {
 protected:
  // The base comes first: it sets the program folder and the direction and puts the fake into
  // holder, which Reopen hands to the new library.
  void SetUp() override {
    FakeDictionaryTest::SetUp();
    Reopen();
  }
  // The library goes first, while the program folder, the direction and the memory state it was
  // used with are still in place; the base then resets all three.
  void TearDown() override {
    lib.reset();
    FakeDictionaryTest::TearDown();
  }
  // Replaces the library by one read from disk; the old object is gone before the files are
  // opened, so what the new one holds was saved. The files are made only when kb.idx is missing,
  // since making them again would empty the records under test. A failed assertion here leaves
  // only this method, not the calling test.
  void Reopen() {
    lib = std::make_unique<SentLib>();
    lib->SetDictionary(&holder);
    if (!platform::FileExists(scratch.Wide(L"kb.idx"))) MakeKnowledgeBase(L"kb");
    ASSERT_TRUE(lib->OpenLibrary(scratch.Wide(L"kb.idx")));
  }
  // Chinese source: the normalisation spaces out characters and "电源" is one unit.
  void ChineseSource() {
    // Replaces the direction the base fixture has set, so it must run before the import. The
    // base's TearDown clears the direction again.
    common::SetDirection(common::Direction::FromCode(L"21"));
    dictionary->normalize = [](std::wstring text) {
      std::wstring spaced;
      for (wchar_t c : text) {
        if (!spaced.empty()) spaced += L' ';
        spaced += c;
      }
      return spaced;
    };
    // The key has a blank because it must match the text after the normalisation above. 电源单元已连接。
    // has eight characters, and with this entry they become seven units.
    dictionary->baseTable->Set(L"电 源", L"power supply^^n^240101");
  }

  std::wstring Write(const std::wstring& name, const std::string& bytes) {
    const std::wstring path = scratch.Wide(name);
    platform::WriteFileAtomic(path, bytes);
    return path;
  }
  // Without a name, repeated calls in one test write the same pairs.txt again, while the library
  // keeps the records of the earlier calls.
  ImportOutcome ImportText(const std::vector<std::wstring>& lines, ImportSettings options = {},
                           const std::wstring& name = L"pairs.txt") {
    return memory::ImportSentencePairs(*lib, Write(name, Utf8File(lines)), options);
  }
  // Source and target of the records in stored order, read through GetRecordPart, so a test can
  // compare pairs without depending on the header or on which separator the record uses.
  Pairs Imported() const {
    Pairs pairs;
    for (const std::wstring& record : lib->Records)
      pairs.emplace_back(SentLib::GetRecordPart(record, 1), SentLib::GetRecordPart(record, 3));
    return pairs;
  }
  // A report may be in the code page or in UTF-8 with its mark. Decoding it here lets a test check
  // the wording alone; ReportsAndMessages compares the raw bytes.
  std::wstring Report(const std::wstring& path) {
    return platform::DecodeMarkedText(Bytes(path));
  }

  std::unique_ptr<SentLib> lib;
};

// Where a line ends up: in the library, in the _Err report or in the _Word report. The last two
// leave the library without a record.
enum class PairFate { Imported, Error, Word };

// One input line and its fate. The source and target are compared only for an imported line, so
// the other cases leave them empty.
struct LineCase {
  const char* name;
  // With 1 a source of a single word is set aside, with 0 it is imported like any other.
  int wordsApart;
  std::wstring line;
  PairFate fate;
  std::wstring source = {}, target = {};
};

// GoogleTest finds this through the namespace of the argument's type, so it has to stay beside
// LineCase; a failure then shows the name of the case.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TextLines : public PairImport, public ::testing::WithParamInterface<LineCase> {};

// Imports a file of one line into an empty library. An empty path in the outcome means that the
// run left no such report.
TEST_P(TextLines, EachLineIsImportedRejectedOrSetAside) {
  const LineCase& c = GetParam();
  ImportSettings options;
  options.wordsApart = c.wordsApart;
  const ImportOutcome outcome = ImportText({c.line}, options);
  const std::wstring trimmed = common::TrimmedWhiteSpace(c.line);
  switch (c.fate) {
    case PairFate::Imported:
      ASSERT_EQ(lib->Records.size(), 1u);
      EXPECT_EQ(Imported(), (Pairs{{c.source, c.target}}));
      EXPECT_EQ(outcome.errorPath, L"");
      EXPECT_EQ(outcome.wordPath, L"");
      break;
    case PairFate::Error:
      EXPECT_TRUE(lib->Records.empty());
      EXPECT_EQ(outcome.errorPath, scratch.Wide(L"pairs_Err.txt"));
      EXPECT_EQ(Report(outcome.errorPath), trimmed + L"\r\n");
      break;
    case PairFate::Word:
      EXPECT_TRUE(lib->Records.empty());
      EXPECT_EQ(outcome.wordPath, scratch.Wide(L"pairs_Word.txt"));
      EXPECT_EQ(Report(outcome.wordPath), trimmed + L"\r\n");
      break;
  }
}

// The cases fix the order of the separators: "|^|" wins wherever it stands, then the first "^",
// then a tab. So "a^b|^|c" has the source "a^b", and "a\tb^c" keeps its tab in the source. A
// target of nothing but bars, carets and blanks counts as empty. The single-word test comes before
// the target test, so "x|^|^^" is set aside and not rejected. The names hold blanks, which test
// names may not, so the cases run under their numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLines,
    ::testing::Values(
        LineCase{"bars", 1, L"How are you?|^|你好吗？", PairFate::Imported, L"How are you?", L"你好吗？"},
        LineCase{"caret", 1, L"How are you?^你好吗？", PairFate::Imported, L"How are you?", L"你好吗？"},
        LineCase{"tab", 1, L"How are you?\t你好吗？", PairFate::Imported, L"How are you?", L"你好吗？"},
        LineCase{"caret before tab", 0, L"a\tb^c", PairFate::Imported, L"a\tb", L"c"},
        LineCase{"second caret stays in the target", 0, L"a^b^c", PairFate::Imported, L"a", L"b^c"},
        LineCase{"caret in the source", 0, L"a^b|^|c", PairFate::Imported, L"a^b", L"c"},
        LineCase{"bars in the target", 1, L"two words|^|x|^|y", PairFate::Imported, L"two words",
                 L"x|^|y"},
        // Only the separator goes: bars and carets of the target's own stay.
        LineCase{"trimmed, the target's own bars and carets kept", 1,
                 L"  padded words|^||^译文^|  ", PairFate::Imported, L"padded words", L"|^译文^|"},
        LineCase{"target starting with a bar", 1, L"Quelle und Ziel|^|| Ziel", PairFate::Imported,
                 L"Quelle und Ziel", L"| Ziel"},
        LineCase{"target starting with a caret", 1, L"Quelle und Ziel^^Ziel", PairFate::Imported,
                 L"Quelle und Ziel", L"^Ziel"},
        LineCase{"no separator", 1, L"no separator here", PairFate::Error},
        LineCase{"empty source", 1, L"|^|x", PairFate::Error},
        LineCase{"empty target", 1, L"two words|^|^^", PairFate::Error},
        LineCase{"blank target", 1, L"two words^| |", PairFate::Error},
        LineCase{"single word before the target test", 1, L"x|^|^^", PairFate::Word},
        LineCase{"single word", 1, L"word|^|词", PairFate::Word},
        LineCase{"single word kept", 0, L"word|^|词", PairFate::Imported, L"word", L"词"}));

TEST_F(PairImport, ReadsTextFilesAsOtherProgramsSaveThem) {
  const std::wstring text = L"How are you?|^|你好吗？\r\nGood night.^晚安。\r\n";
  const std::vector<std::pair<const char*, std::string>> files{
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + platform::WideToUtf8(text)},
      {"UTF-16LE with its mark", "\xFF\xFE" + platform::WideToUtf16LE(text)},
      {"GBK without a mark", platform::WideToCodePage(text, 936)},
  };
  // A patent sentence longer than any read buffer stays one pair.
  const std::wstring longSource = L"The claimed device" + std::wstring(6000, L'x') + L" works.";
  memory::ImportSentencePairs(*lib, Write(L"long.txt", platform::WideToCodePage(longSource + L"^长句。\r\n", 936)), {});
  EXPECT_EQ(Imported(), (Pairs{{longSource, L"长句。"}}));
  for (const auto& [name, bytes] : files) {
    // The index refers to records by number, so it is cleared together with them; lists left from
    // the previous file would point at the records of the next one.
    lib->Records.clear();
    lib->LibraryIndex->Clear();
    memory::ImportSentencePairs(*lib, Write(L"pairs.txt", bytes), {});
    EXPECT_EQ(Imported(), (Pairs{{L"How are you?", L"你好吗？"}, {L"Good night.", L"晚安。"}}))
        << name;
  }
}

TEST_F(PairImport, AUtf16FileLargerThanAReadPieceKeepsEveryLineWhole) {
  // Lines of uneven lengths, so that the ends of the file's pieces fall inside lines; CR LF and
  // LF alone, and a last line without a line end.
  std::wstring text;
  Pairs expected;
  // A line takes about 720 characters, two bytes each in UTF-16, so 800 lines give some 1.15
  // million bytes. The i % 13 shifts the line ends against any fixed piece size.
  for (int i = 0; i < 800; ++i) {
    const std::wstring source = L"line " + std::to_wstring(i) + L" " + std::wstring(700 + i % 13, L'x');
    const std::wstring target = L"译文" + std::to_wstring(i);
    expected.emplace_back(source, target);
    text += source + L"|^|" + target + (i == 799 ? L"" : i % 2 ? L"\r\n" : L"\n");
  }
  // Guards the premise of the test: if the lines are ever shortened to below 1 MiB in total, it
  // fails here instead of passing without crossing a piece boundary.
  ASSERT_GT(text.size() * 2, std::size_t{1} << 20);
  const ImportOutcome outcome =
      memory::ImportSentencePairs(*lib, Write(L"pairs.txt", "\xFF\xFE" + platform::WideToUtf16LE(text)), {});
  EXPECT_EQ(outcome.imported, 800);
  EXPECT_EQ(outcome.errorPath, L"");
  EXPECT_EQ(Imported(), expected);
}

TEST_F(PairImport, RecordLayoutAndIndex) {
  ImportText({L"How are you?|^|你好吗？"});
  ASSERT_EQ(lib->Records.size(), 1u);
  // An imported record has two blanks after the header's bar and a single "^" before the target,
  // unlike the "| source|^|target" form that other tests append by hand. The header's 3 is the
  // number of words.
  EXPECT_EQ(lib->Records[0], SentLib::MakeHeader(3, 0) + L"|  How are you?^你好吗？");
  for (const wchar_t* word : {L"How", L"are", L"you?"})
    EXPECT_EQ(lib->LibraryIndex->ListOf(word), L"|0|") << word;
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(kImported) + L"1"});
  EXPECT_EQ(ui.shown.at(0).icon, platform::Icon::Information);
  Reopen();  // saved at the end of the run
  EXPECT_EQ(lib->GetPairCount(), 1);
}

TEST_F(PairImport, ReportsAndMessages) {
  const std::wstring errPath = scratch.Wide(L"pairs_Err.txt"), wordPath = scratch.Wide(L"pairs_Word.txt");
  // Of the seven lines the two blank ones are counted nowhere; two are imported, two have no
  // source and one is a single word.
  const ImportOutcome outcome = ImportText({L"", L"   ", L"How are you?|^|你好吗？", L"|^|x",
                                            L"word|^|词", L"|^|한국어", L"Good night.^晚安。"});
  EXPECT_EQ(outcome.imported, 2);
  EXPECT_EQ(outcome.rejected, 2);
  EXPECT_EQ(outcome.setAside, 1);
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{std::wstring(kImported) + L"2",
                                                   L"未导入的内容请见文件：\n" + errPath,
                                                   L"未导入的单词（单元）请见文件：\n" + wordPath}));
  // The code page cannot hold the Korean line: that report is UTF-8 with its mark.
  EXPECT_EQ(Bytes(errPath), "\xEF\xBB\xBF" + platform::WideToUtf8(L"|^|x\r\n|^|한국어\r\n"));
  EXPECT_EQ(Bytes(wordPath), platform::WideToAnsi(L"word|^|词\r\n"));
}

TEST_F(PairImport, ReportsNeverReplaceAFileOfTheUsers) {
  const std::wstring errPath = Write(L"pairs_Err.txt", "mine");
  // Written in capitals on purpose: the name counts as taken whatever its case, so the report
  // moves on to "(2)".
  Write(L"PAIRS_WORD.TXT", "mine too");
  const ImportOutcome outcome = ImportText({L"|^|x", L"word|^|词"});
  EXPECT_EQ(outcome.errorPath, scratch.Wide(L"pairs_Err(2).txt"));
  EXPECT_EQ(outcome.wordPath, scratch.Wide(L"pairs_Word(2).txt"));
  EXPECT_EQ(Bytes(errPath), "mine");
  EXPECT_EQ(Bytes(scratch.Wide(L"PAIRS_WORD.TXT")), "mine too");
  EXPECT_EQ(Report(outcome.errorPath), L"|^|x\r\n");

  // Reports that stayed empty are not left behind.
  ImportText({L"Good night.^晚安。"}, {}, L"clean.txt");
  EXPECT_FALSE(platform::FileExists(scratch.Wide(L"clean_Err.txt")));
  EXPECT_FALSE(platform::FileExists(scratch.Wide(L"clean_Word.txt")));
}

TEST_F(PairImport, FilesThatCannotBeImported) {
  const std::wstring csv = Write(L"pairs.csv", Utf8File({L"How are you?|^|你好吗？"}));
  ImportOutcome outcome = memory::ImportSentencePairs(*lib, csv, {});
  EXPECT_EQ(ui.Texts(),
            std::vector<std::wstring>{L"无法识别要导入的文件类型，未导入任何句对：\n" + csv});
  EXPECT_TRUE(lib->Records.empty());
  EXPECT_FALSE(platform::FileExists(scratch.Wide(L"pairs_Err.csv")));

  ui.Clear();
  memory::ImportSentencePairs(*lib, scratch.Wide(L"missing.txt"), {});
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"要导入的文件不存在!"});

  ui.Clear();
  // The extension is recognised whatever its case.
  outcome = ImportText({L"How are you?|^|你好吗？"}, {}, L"pairs.TxT");
  EXPECT_EQ(outcome.imported, 1);
}

TEST_F(PairImport, DedupeComparesWithWhatIsStored) {
  // Stored with "|^|" and one blank, while an import writes "^" and two. The comparison has to go
  // by source and target, as the raw records differ.
  lib->AppendRecord(SentLib::MakeHeader(2, 0) + L"| Good night.|^|晚安。");
  ImportSettings dedupe;
  dedupe.dedupe = 1;
  const std::vector<std::wstring> lines{L"How are you?|^|你好吗？", L"Good night.^晚安。",
                                        L"How are you?^你好吗？"};
  // Only "How are you?" is new: "Good night." is stored already, and the third line repeats the
  // first with another separator, so pairs taken earlier in the same run count too. The same file
  // then adds nothing, and without dedupe all three lines go in: 2 + 3 = 5.
  EXPECT_EQ(ImportText(lines, dedupe).imported, 1);
  EXPECT_EQ(ImportText(lines, dedupe).imported, 0);
  EXPECT_EQ(lib->Records.size(), 2u);
  EXPECT_EQ(ImportText(lines).imported, 3);
  EXPECT_EQ(lib->Records.size(), 5u);
}

TEST_F(PairImport, ChineseSourcesAreStoredAsUnitsAndDedupedAsSuch) {
  ChineseSource();
  ImportSettings dedupe;
  dedupe.dedupe = 1;
  EXPECT_EQ(ImportText({L"电源单元已连接。|^|The power unit is connected."}, dedupe).imported, 1);
  ASSERT_EQ(lib->Records.size(), 1u);
  EXPECT_EQ(lib->Records[0],
            SentLib::MakeHeader(7, 0) + L"|  电源 单 元 已 连 接 。^The power unit is connected.");
  EXPECT_EQ(lib->LibraryIndex->ListOf(L"电源"), L"|0|");
  // The file holds the sentence without blanks and the record holds it as units, so the repeat is
  // found only if the new source is brought into unit form before the comparison.
  EXPECT_EQ(ImportText({L"电源单元已连接。|^|The power unit is connected."}, dedupe).imported, 0);
  EXPECT_EQ(lib->Records.size(), 1u);
}

TEST_F(PairImport, WordsApartSetsAsideWordsNotChineseSentences) {
  ChineseSource();
  // A Chinese sentence has no blanks of its own, so words cannot be told from sentences by the raw
  // line. After segmentation 电源 is one unit and is set aside, while the sentence has seven and
  // goes in.
  const ImportOutcome outcome =
      ImportText({L"电源|^|power supply", L"电源单元已连接。|^|The power unit is connected."});
  EXPECT_EQ(outcome.setAside, 1);
  EXPECT_EQ(Report(outcome.wordPath), L"电源|^|power supply\r\n");
  EXPECT_EQ(Imported(), (Pairs{{L"电源 单 元 已 连 接 。", L"The power unit is connected."}}));
}

// Calls the library directly, without the line reader in front. A side of blanks is refused like
// an empty one, and a refusal leaves no record behind.
TEST_F(PairImport, AdmissionRefusesEmptySides) {
  EXPECT_FALSE(lib->AddImportedPair(L"", L"x"));
  EXPECT_FALSE(lib->AddImportedPair(L" ", L"x"));
  EXPECT_FALSE(lib->AddImportedPair(L"a b", L" "));
  EXPECT_TRUE(lib->AddImportedPair(L"a b", L"甲乙"));
  EXPECT_EQ(Imported(), (Pairs{{L"a b", L"甲乙"}}));
}

// The sources have four words each, so the default options do not set them aside.
std::vector<std::wstring> NumberedPairs(int count) {
  std::vector<std::wstring> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back(L"Sentence number " + std::to_wstring(i) + L" here.|^|第" + std::to_wstring(i) +
                    L"句。");
  return lines;
}

TEST_F(PairImport, ProgressFollowsTheAnnouncedCount) {
  const std::wstring path = Write(L"doc_Kx.txt", Utf8File(NumberedPairs(200)));
  // With 200 pairs announced, one percent is two pairs.
  const ImportOutcome outcome = lib->ImportPairFile(path, 200);
  EXPECT_EQ(outcome.imported, 200);
  ASSERT_GE(ui.progress.size(), 3u);
  EXPECT_EQ(ui.progress.front().title, L"VELUMIR");
  EXPECT_EQ(ui.progress[1].percent, 0);
  // The first entry carries the title, so the texts are checked from the second on and the rise in
  // percent from the third.
  for (std::size_t i = 1; i < ui.progress.size(); ++i) {
    EXPECT_EQ(ui.progress[i].text, L"总句对数：200");
    if (i > 1) {
      EXPECT_GT(ui.progress[i].percent, ui.progress[i - 1].percent);
    }
  }
  EXPECT_EQ(ui.progress.back().percent, 100);

  // Cancelled at the update that shows 50 %: that was after the 100th pair.
  ui.Clear();
  // The update at 0 % is the first, so the 51st shows 50 %, which at two pairs a percent is pair
  // 100.
  ui.cancelAfterUpdates = 51;
  lib->Records.clear();
  lib->LibraryIndex->Clear();
  const ImportOutcome cancelled = lib->ImportPairFile(path, 200);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.imported, 100);
  EXPECT_EQ(ui.progress.back().percent, 50);
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"句库导入已取消，共导入句对：100"});
  // A cancelled run still saves the pairs it took: they are found again on disk.
  Reopen();
  EXPECT_EQ(lib->GetPairCount(), 100);
}

TEST_F(PairImport, ProgressWithoutACountFollowsTheFile) {
  const std::string bytes = Utf8File(NumberedPairs(50));
  const std::wstring path = Write(L"pairs.txt", bytes);
  // A count of 0 means that none was announced, so the progress goes by the bytes read; the text
  // shows the file size with the mark and line ends included.
  lib->ImportPairFile(path, 0);
  ASSERT_GE(ui.progress.size(), 3u);
  EXPECT_EQ(ui.progress[1].text, L"文件大小：" + std::to_wstring(bytes.size()));
  // The closing 100 % would be there even if nothing had been reported on the way. The entry
  // before it shows that the progress followed the reading almost to the end.
  EXPECT_GE(ui.progress[ui.progress.size() - 2].percent, 90);
  EXPECT_EQ(ui.progress.back().percent, 100);
}

// Answers the question for import options from its fields. It fills in the settings even when ok
// is false, so the caller must go by the return value.
class ScriptedHost : public memory::PairImportHost {
 public:
  bool ok = true;
  ImportSettings chosen;
  bool AskImportOptions(ImportSettings& settings) override {
    settings = chosen;
    return ok;
  }
};

TEST_F(PairImport, ImportPairFileAsksForItsOptions) {
  ScriptedHost host;
  // The host is a local of this test, so the previous one is put back at the end; the registered
  // pointer would otherwise outlive it.
  memory::PairImportHost* previous = memory::SetPairImportHost(&host);
  const std::wstring path = Write(L"pairs.txt", Utf8File({L"word|^|词"}));
  // This record exists only in memory, so it shows whether a run refused at the options saves all
  // the same: kb.pec has to stay empty.
  lib->AppendRecord(SentLib::MakeHeader(2, 0) + L"| not yet saved|^|未保存");
  host.ok = false;
  lib->ImportPairFile(path, 0);
  EXPECT_EQ(lib->Records.size(), 1u);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(platform::FileExists(scratch.Wide(L"pairs_Word.txt")));
  EXPECT_EQ(Bytes(scratch.Wide(L"kb.pec")), "");  // no save either
  lib->Records.clear();

  host.ok = true;
  host.chosen.wordsApart = 0;
  lib->ImportPairFile(path, 0);
  EXPECT_EQ(lib->importSettings.wordsApart, 0);
  EXPECT_EQ(Imported(), (Pairs{{L"word", L"词"}}));
  memory::SetPairImportHost(previous);
}

// The header names no single source language and the Chinese side stands first in its unit, so
// neither can decide which text is the source; the language tags have to. The second unit has no
// Chinese side and ends up in the error report with an empty target.
const std::string kLawTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header srclang="*all*"/><body>
<tu><tuv xml:lang="ZH-CN"><seg>本发明涉及一种阀门。</seg></tuv>
    <tuv xml:lang="EN-US"><seg>The invention relates to a valve &amp; seal.</seg></tuv></tu>
<tu><tuv xml:lang="EN-US"><seg>Only English.</seg></tuv></tu>
</body></tmx>
)";

TEST_F(PairImport, TmxRunTakesEachSideByItsLanguage) {
  const std::wstring tmx = Write(L"law.tmx", kLawTmx);
  // Takes the name that the run would use for its own pair file. The user's file has to survive,
  // and the pair file written under another name has to be gone afterwards.
  Write(L"law_Kx.txt", "the user's own notes");
  const ImportOutcome outcome = memory::ImportSentencePairs(*lib, tmx, {});
  EXPECT_EQ(Imported(),
            (Pairs{{L"The invention relates to a valve & seal.", L"本发明涉及一种阀门。"}}));
  EXPECT_EQ(Bytes(scratch.Wide(L"law_Kx.txt")), "the user's own notes");
  EXPECT_FALSE(platform::FileExists(scratch.Wide(L"law_Kx(2).txt")));
  EXPECT_EQ(outcome.errorPath, scratch.Wide(L"law_Err.txt"));
  EXPECT_EQ(Report(outcome.errorPath), L"Only English.|^|\r\n");
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{std::wstring(kImported) + L"1",
                                                   L"未导入的内容请见文件：\n" + outcome.errorPath}));
}

TEST_F(PairImport, TmxRunThatCannotReadTheFile) {
  const std::wstring tmx = Write(L"bad.tmx", "<tmx version=\"2.0\"><body/></tmx>");
  const ImportOutcome outcome = memory::ImportSentencePairs(*lib, tmx, {});
  // The message with the particular cause comes first, then the general one that the file could
  // not be read.
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{L"获取TMX 版本错误！", L"解晰tmx文件失败！"}));
  EXPECT_EQ(outcome.imported, 0);
  EXPECT_EQ(platform::ListFolder(scratch.Wide(), L"bad*"), std::vector<std::wstring>{L"bad.tmx"});

  // The library's own run reads text files only; a TMX file comes through its pair file.
  ui.Clear();
  lib->ImportPairFile(tmx, 0);
  EXPECT_EQ(ui.Texts(),
            std::vector<std::wstring>{L"无法识别要导入的文件类型，未导入任何句对：\n" + tmx});
}

// TMX files of the shapes that other tools write, through the import road into the library and
// back out through the export: placeholders with a blank between them, a target starting with
// "|", a source holding "|^|".
const std::string kShapesTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header srclang="en-US"/><body>
<tu><tuv xml:lang="en-US"><seg>Select File<ph x="1"/> <ph x="2"/>Open now.</seg></tuv>
    <tuv xml:lang="zh-CN"><seg>选择文件<ph x="1"/> <ph x="2"/>打开。</seg></tuv></tu>
<tu><tuv xml:lang="en-US"><seg>Cliquez <ph x="1"/> Enregistrer ici.</seg></tuv>
    <tuv xml:lang="zh-CN"><seg>点击保存。</seg></tuv></tu>
<tu><tuv xml:lang="en-US"><seg>The target starts with a bar.</seg></tuv>
    <tuv xml:lang="zh-CN"><seg>| 目标以竖线开头。</seg></tuv></tu>
<tu><tuv xml:lang="en-US"><seg>Use a |^| b as joiner.</seg></tuv>
    <tuv xml:lang="zh-CN"><seg>用|^|连接^。</seg></tuv></tu>
</body></tmx>
)";

TEST_F(PairImport, TmxShapesComeInWholeAndGoBackOutAsTheyCame) {
  // The blanks around placeholders shrink to one: "Cliquez ", a placeholder and " Enregistrer"
  // give "Cliquez Enregistrer".
  const ImportOutcome outcome = memory::ImportSentencePairs(*lib, Write(L"shapes.tmx", kShapesTmx), {});
  EXPECT_EQ(outcome.imported, 4);
  // A library source cannot hold the record's separator: its "|^|" is kept as "^".
  const Pairs stored{{L"Select File Open now.", L"选择文件 打开。"},
                     {L"Cliquez Enregistrer ici.", L"点击保存。"},
                     {L"The target starts with a bar.", L"| 目标以竖线开头。"},
                     {L"Use a ^ b as joiner.", L"用|^|连接^。"}};
  EXPECT_EQ(Imported(), stored);

  // The way back: the stored pairs are exported and imported into a second, empty knowledge base.
  // They must come out equal to the first import, so a stored text does not change further on a
  // second pass.
  std::vector<memory::TmxPair> pairs;
  for (const auto& [source, target] : Imported()) pairs.push_back({source, target});
  memory::CParseFile writer;
  writer.ExportTmx14(scratch.Wide(L"back.tmx"), pairs);
  ui.Clear();
  lib = std::make_unique<SentLib>();
  lib->SetDictionary(&holder);
  platform::RemoveFile(scratch.Wide(L"kb.pec"));
  MakeKnowledgeBase(L"kb2");
  ASSERT_TRUE(lib->OpenLibrary(scratch.Wide(L"kb2.idx")));
  EXPECT_EQ(memory::ImportSentencePairs(*lib, scratch.Wide(L"back.tmx"), {}).imported, 4);
  EXPECT_EQ(Imported(), stored);
}

TEST_F(PairImport, ExportTakesThePairsTextsApart) {
  // The export gets source and target as separate strings and never joins them into one line, so
  // separators inside either text come through unchanged.
  const std::string tmx = memory::CParseFile::BuildTmx(
      memory::CParseFile::Version::Tmx14,
      {{L"Use a |^| b.", L"| 乙^丙"}, {L"a^b", L"^c"}});
  for (const char* seg : {"<seg>Use a |^| b.</seg>", "<seg>| 乙^丙</seg>", "<seg>a^b</seg>",
                          "<seg>^c</seg>"})
    EXPECT_NE(tmx.find(seg), std::string::npos) << seg;
}

struct EncodingCase {
  const char* name;
  std::string declaration;  // the XML declaration's encoding, empty for none
  std::string english;      // the bytes of the English segment
  std::wstring source;      // what the library holds, empty when the file is refused
  std::vector<std::wstring> messages;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class TmxEncodings : public PairImport, public ::testing::WithParamInterface<EncodingCase> {};

// An empty expected source marks a file that must be refused as a whole: no record, and the listed
// messages in their order.
TEST_P(TmxEncodings, NarrowEncodingsAreConvertedOrTheFileIsRefused) {
  const EncodingCase& c = GetParam();
  const std::string declaration =
      c.declaration.empty() ? "<?xml version=\"1.0\"?>"
                            : "<?xml version=\"1.0\" encoding=\"" + c.declaration + "\"?>";
  // The Chinese side as character references, which every encoding holds.
  const std::string file = declaration + "\n<tmx version=\"1.4\"><body><tu>"
                           "<tuv xml:lang=\"en-US\"><seg>" + c.english + "</seg></tuv>"
                           "<tuv xml:lang=\"zh-CN\"><seg>&#x8D39;&#x7528;&#x3002;</seg></tuv>"
                           "</tu></body></tmx>";
  const ImportOutcome outcome = memory::ImportSentencePairs(*lib, Write(L"enc.tmx", file), {});
  if (c.source.empty()) {
    EXPECT_EQ(outcome.imported, 0);
    EXPECT_TRUE(lib->Records.empty());
    EXPECT_EQ(ui.Texts(), c.messages);
    return;
  }
  EXPECT_EQ(Imported(), (Pairs{{c.source, L"费用。"}}));
  // U+FFFD is what a lossy conversion puts in place of bytes it cannot read.
  for (const std::wstring& record : lib->Records)
    EXPECT_EQ(record.find(L'\xFFFD'), std::wstring::npos);
}

const std::wstring kRefused = L"解晰tmx文件失败！";
// The name of the encoding is appended, in lower case; utf-8 stands there when the file declares
// none.
const std::wstring kBadBytes = L"TMX文件中有不符合其字符编码的字节，文件未导入。字符编码：";

// Some literals are split, as in "\xFC" "ck.", because a hex escape runs on over following hex
// digits and would swallow the c. Byte 0x81 has no character in windows-1252, and a lone 0xE9
// before a blank is not valid UTF-8. These names hold only letters and digits, so they can serve
// as test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, TmxEncodings,
    ::testing::Values(
        EncodingCase{"Windows1252", "windows-1252", "R\xE9sum\xE9 f\xFCr 5 \x80 pro St\xFC" "ck.",
                     L"Résumé für 5 € pro Stück."},
        EncodingCase{"Latin1UpperCase", "ISO-8859-1", "Caf\xE9 cr\xE8me br\xFBl\xE9" "e.",
                     L"Café crème brûlée."},
        EncodingCase{"Gbk", "GBK", "Cost \xB7\xD1\xD3\xC3 paid.", L"Cost 费用 paid."},
        EncodingCase{"Utf8Declared", "UTF-8", "Caf\xC3\xA9 au lait.", L"Café au lait."},
        EncodingCase{"ByteOutsideWindows1252", "windows-1252", "Bad \x81 byte here.", L"",
                     {kBadBytes + L"windows-1252", kRefused}},
        EncodingCase{"Latin1BytesInAFileWithoutDeclaration", "", "Caf\xE9 au lait.", L"",
                     {kBadBytes + L"utf-8", kRefused}},
        EncodingCase{"UnknownEncoding", "KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4 world.", L"",
                     {L"无法识别TMX文件声明的字符编码：koi8-r", kRefused}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PairImport, AFailedSaveIsNoSuccess) {
  // Without this file the save at the end of the run fails, while the import into memory still
  // goes through.
  platform::RemoveFile(scratch.Wide(L"kb.pws"));
  const ImportOutcome outcome = ImportText({L"How are you?|^|你好吗？"});
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(ui.LastText(),
            L"句库导入的句对未能保存到知识库文件，目前只在内存中，请检查知识库文件后再保存。"
            L"共导入句对：1");
  for (const std::wstring& text : ui.Texts()) EXPECT_EQ(text.find(kImported), std::wstring::npos);
}

struct TargetCase {
  std::wstring record, target;
};

// These cases have no name, so the record itself identifies them in a failure.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << platform::WideToUtf8(c.record); }

class RecordTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RecordTargets, TargetOfARecord) {
  EXPECT_EQ(SentLib::GetRecordTarget(GetParam().record), GetParam().target);
}

// A target made of pieces such as {\a|0|甲/} yields the last field of each piece, joined in order:
// 甲 and 乙 give 甲乙. A plain target starts right after the first separator, so "a^^|b^c" gives
// "^|b^c". The source is looked for behind the header's blank, so "noblank^x" has no target in
// spite of its "^".
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordTargets,
    ::testing::Values(TargetCase{L"002-0|0|1|u||240101|  abc^{\\x abc|=|甲/}", L"甲"},
                      TargetCase{L"002-0|0|1|u||240101| a b|^|{\\a|0|甲/}{\\b|1|乙/}", L"甲乙"},
                      TargetCase{L"002-0|0|1|u||240101|  a^^|b^c", L"^|b^c"},
                      TargetCase{L"002-0|0|1|u||240101|  no separator", L""},
                      TargetCase{L"noblank^x", L""}, TargetCase{L"", L""}));

}  // namespace
