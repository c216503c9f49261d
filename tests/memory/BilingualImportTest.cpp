// Bilingual lines in the sentence-pair import: a normal or hidden segment per line, after any
// text, its rate left out; the import dialog's run and the library's own run differ only for a
// line holding both kinds.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dict/CDict.h"
#include "memory/FakeDict.h"
#include "memory/MemoryTestSupport.h"
#include "memory/PairImport.h"
#include "memory/SentLib.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace {

using memory::ImportOutcome;
using memory::ImportSettings;
using memory::SentLib;
using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

class BilingualImport : public memory_test::OpenLibraryTest {
 protected:
  std::wstring WriteLines(const std::vector<std::wstring>& lines,
                          const std::wstring& name = L"pairs.bil") {
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    const std::wstring path = scratch.Wide(name);
    platform::WriteFileAtomic(path, "\xEF\xBB\xBF" + platform::WideToUtf8(text));
    return path;
  }
  Pairs Imported() const {
    Pairs pairs;
    for (const std::wstring& record : lib.Records)
      pairs.emplace_back(SentLib::GetRecordPart(record, 1), SentLib::GetRecordPart(record, 3));
    return pairs;
  }
  std::wstring Report(const std::wstring& path) { return platform::DecodeMarkedText(Bytes(path)); }
};

enum class Fate { Imported, Error, Word };

struct BilCase {
  const char* name;
  std::wstring line;
  Fate fate;
  std::wstring source = {}, target = {};
};

void PrintTo(const BilCase& c, std::ostream* os) { *os << c.name; }

class BilingualLines : public BilingualImport, public ::testing::WithParamInterface<BilCase> {};

TEST_P(BilingualLines, EachLineIsImportedRejectedOrSetAside) {
  const BilCase& c = GetParam();
  const ImportOutcome outcome = memory::ImportSentencePairs(lib, WriteLines({c.line}), {});
  switch (c.fate) {
    case Fate::Imported:
      EXPECT_EQ(Imported(), (Pairs{{c.source, c.target}}));
      EXPECT_EQ(outcome.errorPath, L"");
      EXPECT_EQ(outcome.wordPath, L"");
      EXPECT_EQ(ui.Texts().front(), L"句库导入成功，共导入句对：1");
      break;
    case Fate::Error:
      EXPECT_TRUE(lib.Records.empty());
      EXPECT_EQ(outcome.errorPath, scratch.Wide(L"pairs_Err.bil"));
      EXPECT_EQ(Report(outcome.errorPath), c.line + L"\r\n");
      break;
    case Fate::Word:
      EXPECT_TRUE(lib.Records.empty());
      EXPECT_EQ(outcome.wordPath, scratch.Wide(L"pairs_Word.bil"));
      EXPECT_EQ(Report(outcome.wordPath), c.line + L"\r\n");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BilingualLines,
    ::testing::Values(
        // The target keeps a caret of its own: records lose only their separator.
        BilCase{"Normal", L"{0>Hallo there!<}0{>^你好！<0}", Fate::Imported, L"Hallo there!",
                L"^你好！"},
        BilCase{"NormalSingleWordIsImported", L"{0>Hallo!<}0{>你好！<0}", Fate::Imported,
                L"Hallo!", L"你好！"},
        BilCase{"Hidden", L"{*>Hallo there<}0{>你好<*}", Fate::Imported, L"Hallo there",
                L"你好"},
        BilCase{"HiddenSingleWordGoesToTheWordFile", L"{*>Hallo<}0{>你好<*}", Fate::Word},
        BilCase{"BothMarksReadAsNormal", L"{0>a cat<}80{>猫<0} {*>a dog<}0{>狗<*}",
                Fate::Imported, L"a cat", L"猫"},
        BilCase{"TextBeforeTheSegment", L"12. {0>The cat<}95{>猫<0}", Fate::Imported,
                L"The cat", L"猫"},
        BilCase{"TargetRunsToTheLineEndWithoutItsMark", L"{0>The cat<}0{>猫", Fate::Imported,
                L"The cat", L"猫"},
        BilCase{"NoTargetMark", L"{0>The cat<}0 猫<0}", Fate::Error},
        BilCase{"NoSourceEnd", L"{0>The cat{>猫<0}", Fate::Error},
        BilCase{"NoSegment", L"The cat|^|猫", Fate::Error},
        BilCase{"BlankSource", L"{0> <}0{>猫<0}", Fate::Error},
        BilCase{"EmptyTarget", L"{0>The cat<}0{><0}", Fate::Error}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BilingualImport, TheLibrarysOwnRunReadsALineWithBothMarksAsHidden) {
  lib.ImportPairFile(WriteLines({L"{0>a cat<}80{>猫<0} {*>a dog<}0{>狗<*}"}), 0);
  EXPECT_EQ(Imported(), (Pairs{{L"a dog", L"狗"}}));
}

TEST_F(BilingualImport, AFileOfSegmentsKeepsItsPairsInOrderAndSkipsBlankLines) {
  const ImportOutcome outcome = memory::ImportSentencePairs(
      lib, WriteLines({L"{0>The cat sleeps.<}0{>猫在睡。<0}", L"   ", L"",
                       L"{*>The dog runs.<}00{>狗在跑。<*}", L"stray text"}),
      {});
  EXPECT_EQ(outcome.imported, 2);
  EXPECT_EQ(outcome.rejected, 1);
  EXPECT_EQ(Imported(), (Pairs{{L"The cat sleeps.", L"猫在睡。"}, {L"The dog runs.", L"狗在跑。"}}));
  EXPECT_TRUE(outcome.saved);
}

}  // namespace
