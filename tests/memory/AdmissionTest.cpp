#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dict/CDict.h"
#include "common/Direction.h"
#include "memory/FakeDict.h"
#include "memory/MemoryTestSupport.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"

namespace {

using memory::SentLib;
using memory::WordIndex;
using memory_test::FakeDict;

// A library in memory only (no files), with all three indexes and a fake dictionary.
class Admission : public memory_test::FakeDictionaryTest {
 protected:
  void SetUp() override {
    FakeDictionaryTest::SetUp();
    lib.SetDictionary(&holder);
    lib.LibraryIndex = std::make_unique<WordIndex>();
    lib.ProjectIndex = std::make_unique<WordIndex>();
    lib.StatisticsIndex = std::make_unique<WordIndex>();
  }
  void TearDown() override {
    lib.SetDictionary(nullptr);
    FakeDictionaryTest::TearDown();
  }

  void Analysed(const std::vector<std::wstring>& units, int joins = 0) {
    memory::SetSentenceUnitList(units);
    memory::SetSentenceValueList(units);
    memory::SetSentenceJoinCount(joins);
  }
  std::wstring List(const WordIndex& index, const std::wstring& key) { return index.ListOf(key); }

  SentLib lib;
};

TEST_F(Admission, ConfirmedPairBecomesAnIndexedRecord) {
  Analysed({L"power supply", L"unit"});
  lib.Records.assign(3, L"older");
  lib.AddPairRecord(0.5f, L"电源\r\n单元");
  ASSERT_EQ(lib.Records.size(), 4u);
  EXPECT_EQ(lib.Records[3], SentLib::MakeHeader(3, 1) + L"| power\x07supply unit|^|电源 单元");
  EXPECT_EQ(SentLib::GetRecordPart(lib.Records[3], 0).substr(0, 5), L"003-1");
  for (const wchar_t* key : {L"power supply", L"power", L"supply", L"unit"})
    EXPECT_EQ(List(*lib.LibraryIndex, key), L"|3|") << key;
}

struct RepeatCase {
  float score;
  std::wstring target;
  bool stored;
};

void PrintTo(const RepeatCase& c, std::ostream* os) {
  *os << c.score << " " << platform::WideToUtf8(c.target);
}

class ConfirmRepeats : public Admission, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(ConfirmRepeats, AnExactRepeatOfTheBestHitIsNotStoredAgain) {
  Analysed({L"a", L"b"});
  memory::LastMatchResult().hits[0] = {L"002-0|0|1|u||240101| a b|^|甲乙", 1.0f, L"0"};
  lib.AddPairRecord(GetParam().score, GetParam().target);
  EXPECT_EQ(lib.Records.size(), GetParam().stored ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmRepeats,
                         ::testing::Values(RepeatCase{1.0f, L"甲乙", false},
                                           RepeatCase{1.0f, L"甲丙", true},
                                           RepeatCase{0.99f, L"甲乙", true}));

TEST_F(Admission, ProjectPairsSkipOnlyExactHitsOfTheProjectPass) {
  Analysed({L"a", L"b"});
  const std::wstring hit = L"002-0|0|1|u||240101| {0>a b<}100{>甲乙<0}";
  memory::LastMatchResult().hits[0] = {hit, 1.0f, L"0"};
  memory::LastMatchResult().bestPass = L"1";  // found in the knowledge-base pass
  lib.AddProjectPair(L"a b", L"", L"甲乙");
  EXPECT_EQ(lib.ProjectPairs.size(), 1u);
  EXPECT_EQ(SentLib::GetRecordPart(lib.ProjectPairs[0], 2), L"00");  // empty rate
  memory::LastMatchResult().bestPass = L"0";
  lib.AddProjectPair(L"a b", L"100K", L"甲乙");
  EXPECT_EQ(lib.ProjectPairs.size(), 1u);
  memory::LastMatchResult().bestPass = L"1";
  lib.ExactHit = true;
  lib.AddProjectPair(L"a b", L"100K", L"甲乙");
  EXPECT_EQ(lib.ProjectPairs.size(), 1u);
  lib.AddProjectPair(L"a b", L"100K", L"甲丁");
  EXPECT_EQ(lib.ProjectPairs.size(), 2u);
  memory::SetStatisticsRun(true);
  lib.AddProjectPair(L"a b", L"100K", L"甲乙");
  EXPECT_EQ(lib.ProjectPairs.size(), 3u);
  EXPECT_EQ(List(*lib.ProjectIndex, L"a"), L"|0|1|2|");
  lib.AddStatisticsPair(L"a b", L"", L"甲乙");  // statistics pairs are stored whatever the hit
  EXPECT_EQ(lib.StatisticsPairs.size(), 1u);
  EXPECT_EQ(List(*lib.StatisticsIndex, L"b"), L"|0|");
}

TEST_F(Admission, NothingWithoutASourceOrUnits) {
  Analysed({});
  lib.AddProjectPair(L"a", L"00", L"甲");
  Analysed({L"a"});
  lib.AddProjectPair(L"", L"00", L"甲");
  lib.AddStatisticsPair(L"", L"00", L"甲");
  EXPECT_TRUE(lib.ProjectPairs.empty());
  EXPECT_TRUE(lib.StatisticsPairs.empty());
}

TEST_F(Admission, PairLineKeepsTheJoinCountOfTheAnalysis) {
  Analysed({L"power supply", L"on"}, 1);
  lib.AddProjectPair(L"power\x07supply on", L"85", L"电源打开");
  EXPECT_EQ(lib.ProjectPairs[0],
            SentLib::MakeHeader(3, 1) + L"| {0>power\x07supply on<}85{>电源打开<0}");
}

TEST_F(Admission, KeysPreferTheIndexThenLowerCaseThenTheBaseForm) {
  lib.Records.assign(2, L"r");
  lib.LibraryIndex->Set(L"printer", L"|0|");
  lib.IndexLibraryUnits({L"Printer"});
  EXPECT_EQ(List(*lib.LibraryIndex, L"printer"), L"|0|1|");
  EXPECT_FALSE(lib.LibraryIndex->Contains(L"Printer"));

  WordIndex& project = *lib.ProjectIndex;
  lib.ProjectPairs.assign(1, L"p");
  lib.IndexProjectUnits({L"Printer"});
  EXPECT_EQ(List(project, L"Printer"), L"|0|");  // no key, no base form: the unit itself

  dictionary->baseForms = {{L"Printers", L"printer"}, {L"Nothing", L" "}};
  lib.ProjectPairs.assign(2, L"p");
  lib.IndexProjectUnits({L"Printers", L"Nothing"});
  EXPECT_EQ(List(project, L"printer"), L"|1|");
  EXPECT_EQ(project.Size(), 2u);  // a blank base form files nothing
}

TEST_F(Admission, BaseFormAlreadyFiledSendsTheLowerCaseWordsOn) {
  dictionary->baseForms = {{L"Color Printers", L"color printer"}};
  lib.ProjectPairs.assign(1, L"p");
  lib.IndexProjectUnits({L"color printer", L"Color Printers"});
  EXPECT_EQ(List(*lib.ProjectIndex, L"printers"), L"|0|");
  EXPECT_EQ(List(*lib.ProjectIndex, L"color"), L"|0|");
}

TEST_F(Admission, SentenceNumbersOfTheNewestLine) {
  lib.ProjectPairs.assign(29, L"p");
  lib.IndexProjectUnits({L"x"});
  lib.ProjectPairs.push_back(L"p");
  lib.IndexProjectUnits({L"x", L"x"});  // the same line twice under one key: one code
  EXPECT_EQ(List(*lib.ProjectIndex, L"x"), L"|S|T|");
}

TEST_F(Admission, ACodeAnywhereInTheListIsNotFiledAgain) {
  WordIndex index;
  index.Set(L"x", L"|5|S|7|");  // as a file may hold it: not in order
  EXPECT_FALSE(SentLib::AddCodeToKey(index, L"x", L"S"));
  EXPECT_FALSE(SentLib::AddCodeToKey(index, L"x", L"5"));
  EXPECT_TRUE(SentLib::AddCodeToKey(index, L"x", L"1S"));  // "S" inside another code is no match
  EXPECT_EQ(List(index, L"x"), L"|5|S|7|1S|");
}

TEST_F(Admission, ARecordSourceNeverHoldsTheSeparator) {
  Analysed({L"a|^|b", L"c"});
  lib.AddPairRecord(0.5f, L"甲|^|乙");
  EXPECT_EQ(SentLib::GetRecordPart(lib.Records[0], 1), L"a^b c");
  EXPECT_EQ(SentLib::GetRecordPart(lib.Records[0], 3), L"甲|^|乙");
  memory::SetSentenceJoinCount(0);
  lib.AddProjectPair(L"a|^|b c", L"", L"甲");
  EXPECT_EQ(SentLib::GetRecordPart(lib.ProjectPairs[0], 1), L"a^b c");
}

TEST_F(Admission, BlankUnitsAndUnwritableKeysAreNeverFiled) {
  lib.Records.assign(1, L"r");
  lib.IndexLibraryUnits({L"", L" ", L"    ", L"x^2", L"a\nb"});
  EXPECT_TRUE(lib.LibraryIndex->Empty());
  lib.IndexLibraryUnits({L"      "});  // six blanks are no blank text
  EXPECT_EQ(lib.LibraryIndex->Size(), 1u);
}

TEST_F(Admission, UnknownMultiwordUnitsBecomeUserEntries) {
  dictionary->baseTable->Set(L"known phrase", L"已知");
  lib.Records.assign(1, L"r");
  lib.IndexLibraryUnits({L"new\x07phrase", L"known\x07phrase"});
  EXPECT_EQ(*dictionary->baseTable->Find(L"new phrase"), L"待编辑");
  EXPECT_EQ(*dictionary->userFlagTable->Find(L"new phrase"), L"n");
  EXPECT_FALSE(dictionary->userFlagTable->Contains(L"known phrase"));
  EXPECT_EQ(dictionary->prefixesAdded, std::vector<std::wstring>{L"new phrase"});
  EXPECT_EQ(List(*lib.LibraryIndex, L"new phrase"), L"|0|");
  EXPECT_EQ(List(*lib.LibraryIndex, L"phrase"), L"|0|");
}

TEST_F(Admission, UnspacedSourcesFileWholeUnitsAndTheirParts) {
  common::SetDirection(common::Direction::FromCode(L"21"));
  dictionary->normalize = [](std::wstring s) {
    return s == L"电源单元" ? std::wstring(L"电源 单元") : s;
  };
  lib.Records.assign(1, L"r");
  lib.IndexLibraryUnits({L"电源 单元"});
  EXPECT_EQ(List(*lib.LibraryIndex, L"电源单元"), L"|0|");
  EXPECT_EQ(List(*lib.LibraryIndex, L"电源"), L"|0|");
  EXPECT_EQ(List(*lib.LibraryIndex, L"单元"), L"|0|");
  lib.ProjectPairs.assign(1, L"p");
  lib.IndexProjectUnitsWhole({L"电源 单元", L" "});
  EXPECT_EQ(lib.ProjectIndex->Size(), 1u);
  EXPECT_EQ(List(*lib.ProjectIndex, L"电源单元"), L"|0|");
}

struct CapCase {
  std::wstring direction;
  std::wstring unit;
  std::size_t droppedAbove;  // the length past which the list becomes "o||"
};

void PrintTo(const CapCase& c, std::ostream* os) {
  *os << platform::WideToUtf8(c.direction + L" " + c.unit);
}

class ListCap : public Admission, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ListCap, LongListsAreDropped) {
  common::SetDirection(common::Direction::FromCode(GetParam().direction));
  WordIndex index;
  std::size_t longest = 0;
  long long n = 0;
  for (; n < 20000; ++n) {
    SentLib::AddCodeToKey(index, GetParam().unit, SentLib::EncodeSentenceNumber(n));
    const std::wstring& list = *index.Find(GetParam().unit);
    if (list == L"o||") break;
    longest = list.size();
  }
  EXPECT_EQ(*index.Find(GetParam().unit), L"o||");
  EXPECT_LE(longest, GetParam().droppedAbove);
  EXPECT_GT(longest, GetParam().droppedAbove - 8);
  SentLib::AddCodeToKey(index, GetParam().unit, SentLib::EncodeSentenceNumber(n + 1));
  EXPECT_EQ(*index.Find(GetParam().unit), L"o||");  // a dropped list stays dropped
}

INSTANTIATE_TEST_SUITE_P(Cases, ListCap,
                         ::testing::Values(CapCase{L"12", L"The", 30000},
                                           CapCase{L"12", L"power", 40000},
                                           CapCase{L"21", L"的", 30000},
                                           CapCase{L"21", L"the", 40000},
                                           CapCase{L"32", L"の", 40000}));

TEST_F(Admission, ComparisonUnitsAreSegmented) {
  dictionary->segment = [](const std::wstring& s) { return L"<" + s + L">"; };
  std::vector<std::wstring> out{L"stale"};
  lib.NormalizeUnitsForComparison({L"a b", L"x-ray", L"plain"}, out);
  EXPECT_EQ(out, (std::vector<std::wstring>{L"<a b>", L"<x ray>", L"plain"}));
  common::SetDirection(common::Direction::FromCode(L"21"));
  lib.NormalizeUnitsForComparison({L"电源", L"电"}, out);
  EXPECT_EQ(out, (std::vector<std::wstring>{L"<电源>", L"电"}));
}

}  // namespace
