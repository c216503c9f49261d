#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/DictEntry.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "memory/FakeDict.h"
#include "memory/MemoryTestSupport.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"

namespace {

using memory::LastRepairState;
using memory::SentLib;
using Units = std::vector<std::wstring>;
using Positions = std::vector<unsigned>;

// The repair with the marked sources it gives.
class Repair : public memory_test::RepairTest {
 protected:
  std::wstring RepairOf(const std::wstring& record) {
    const memory::FuzzyRepair repair = lib.RepairFuzzyMatch(record, 0.8f);
    markedNew = repair.markedNew;
    markedHit = repair.markedHit;
    return repair.target;
  }

  std::wstring markedNew, markedHit;
};

const Units kHit{L"the", L"apparatus", L"comprises", L"a", L"housing"};
const std::wstring kHitTarget =
    L"{\\the|0|该/}{\\apparatus|1|装置/}{\\comprises|2|包括/}一个{\\housing|4|外壳/}。";

TEST_F(Repair, OneChangedWordTakesTheNewWordsTranslation) {
  dictionary->baseTable->Set(L"device", L"设备|器件^^n^");
  Analysed({L"the", L"device", L"comprises", L"a", L"housing"});
  EXPECT_EQ(RepairOf(HitRecord(kHit, kHitTarget)),
            L"{\\the|0|该/}{\\device|1|设备/}{\\comprises|2|包括/}一个{\\housing|4|外壳/}。");
  EXPECT_EQ(markedNew, L" the [[device]] comprises a housing");
  EXPECT_EQ(markedHit, L" the [[apparatus]] comprises a housing");
  EXPECT_EQ(LastRepairState().markedHitSource, markedHit);
  EXPECT_EQ(LastRepairState().repairedUnits, Positions{1});
  EXPECT_EQ(LastRepairState().hitDifferences, Positions{1});
  EXPECT_FALSE(LastRepairState().wordByWord);
  // The TM+ switch runs the same repair.
  EXPECT_EQ(lib.RepairFuzzyMatchPlus(HitRecord(kHit, kHitTarget), 0.8f).target,
            L"{\\the|0|该/}{\\device|1|设备/}{\\comprises|2|包括/}一个{\\housing|4|外壳/}。");
}

TEST_F(Repair, IdenticalUnitsLeaveTheTargetAndTheListsAsTheyAre) {
  Analysed(kHit);
  EXPECT_EQ(RepairOf(HitRecord(kHit, kHitTarget)), kHitTarget);
  EXPECT_EQ(markedNew, L" the apparatus comprises a housing");
  EXPECT_EQ(markedHit, markedNew);
  EXPECT_TRUE(LastRepairState().repairedUnits.empty());
  EXPECT_TRUE(LastRepairState().hitDifferences.empty());
}

TEST_F(Repair, RewritingThatGivesUpLeavesTheUnrepairedHitTarget) {
  // Three hit units more than the new sentence: within its allowance on the new side, but
  // more differing hit units than the rewriting takes.
  Units longer = kHit;
  for (const wchar_t* unit : {L"with", L"two", L"doors"}) longer.push_back(unit);
  const std::wstring target = kHitTarget.substr(0, kHitTarget.size() - 1) +
                              L"{\\with|5|和/}{\\two|6|两扇/}{\\doors|7|门/}。";
  Analysed(kHit);
  EXPECT_EQ(lib.RewriteHitTarget(target, longer, Positions{5, 6, 7}, kHit, Positions{}, 0.8f),
            L"");
  EXPECT_EQ(RepairOf(HitRecord(longer, target)), L"该装置包括一个外壳和两扇门。");
  EXPECT_EQ(LastRepairState().hitDifferences, (Positions{5, 6, 7}));
  EXPECT_TRUE(LastRepairState().repairedUnits.empty());
}

TEST_F(Repair, SentencesTooFarApartGiveTheHitTargetWithoutHeads) {
  Analysed({L"an", L"entirely", L"different", L"claim", L"text"});
  EXPECT_EQ(RepairOf(HitRecord(kHit, kHitTarget)), L"该装置包括一个外壳。");
  EXPECT_EQ(LastRepairState().markedHitSource, L" the apparatus comprises a housing");
  EXPECT_EQ(markedHit, LastRepairState().markedHitSource);
  EXPECT_TRUE(markedNew.empty());
  EXPECT_FALSE(LastRepairState().wordByWord);
}

TEST_F(Repair, HitContainedInALongerSentenceIsMarkedButNotRewritten) {
  // The new sentence has three units the hit lacks, more than it allows; the hit's units are
  // all in it, so the hit side's differences are accepted word by word.
  Analysed(kHit);
  const Units shorter{L"the", L"apparatus"};
  EXPECT_EQ(RepairOf(HitRecord(shorter, L"{\\the|0|该/}{\\apparatus|1|装置/}")), L"该装置");
  EXPECT_TRUE(LastRepairState().wordByWord);
  EXPECT_EQ(LastRepairState().repairedUnits, (Positions{2, 3, 4}));
  EXPECT_TRUE(LastRepairState().hitDifferences.empty());
  EXPECT_EQ(LastRepairState().markedHitSource, L" the apparatus");
  EXPECT_TRUE(markedNew.empty());
}

TEST_F(Repair, MatchingEmptiesTheRepairStateOfTheLastSentence) {
  LastRepairState().repairedUnits = {1};
  LastRepairState().hitDifferences = {2};
  LastRepairState().markedHitSource = L" [[x]]";
  lib.LibraryIndex = std::make_unique<memory::WordIndex>();
  memory::SetSentenceUnitList({L"a"});
  lib.MatchSentence(L"a");
  EXPECT_TRUE(LastRepairState().repairedUnits.empty());
  EXPECT_TRUE(LastRepairState().hitDifferences.empty());
  EXPECT_TRUE(LastRepairState().markedHitSource.empty());
  LastRepairState().markedHitSource = L" [[x]]";
  memory::ResetMemoryState();
  EXPECT_TRUE(LastRepairState().markedHitSource.empty());
}

// Ten units u0 to u9 in a target where each has its unit and the translation tK.
std::wstring TenUnitTarget(const Units& units) {
  std::wstring target;
  for (std::size_t k = 0; k < units.size(); ++k)
    target += L"{\\" + units[k] + L"|" + std::to_wstring(k) + L"|" +
              (units[k].starts_with(L"u") ? L"t" + units[k].substr(1) : units[k]) + L"/}";
  return target;
}

Units TenWith(std::initializer_list<std::pair<std::size_t, const wchar_t*>> changes) {
  Units units{L"u0", L"u1", L"u2", L"u3", L"u4", L"u5", L"u6", L"u7", L"u8", L"u9"};
  for (const auto& [at, unit] : changes) units[at] = unit;
  return units;
}

TEST_F(Repair, RunsOfDifferingUnitsAreReplacedInTheirPlaceOrInsertedByANeighbour) {
  const Units hit = TenWith({});
  const std::wstring target = TenUnitTarget(hit);
  // Two adjacent differences, the second the last one: replaced together. New units without
  // an entry value are their own translation.
  Units now = TenWith({{4, L"n4"}, {5, L"n5"}});
  Analysed(now);
  EXPECT_EQ(lib.RewriteHitTarget(target, hit, {4, 5}, now, {4, 5}, 0.8f), TenUnitTarget(now));

  // Different following units: the hit unit goes, and the new one follows its neighbour.
  now = TenWith({{4, L"n4"}, {5, L"x5"}});
  Analysed(now);
  EXPECT_EQ(lib.RewriteHitTarget(target, hit, {4}, now, {4}, 0.8f),
            TenUnitTarget(TenWith({{4, L"n4"}})));

  // Three adjacent differences use up both turns: the old translations stay, and the new
  // units are inserted after the unit before them.
  now = TenWith({{3, L"n3"}, {4, L"n4"}, {5, L"n5"}});
  Analysed(now);
  const std::wstring head = TenUnitTarget({L"u0", L"u1", L"u2"});
  EXPECT_EQ(lib.RewriteHitTarget(target, hit, {3, 4, 5}, now, {3, 4, 5}, 0.8f),
            head + L"{\\n3|3|n3/}{\\n4|4|n4/}{\\n5|5|n5/}" + target.substr(head.size()));

  // A new unit's entry gives its first alternative.
  now = TenWith({{4, L"n4"}});
  Analysed(now);
  entries[4].translations = L"甲|乙";
  const std::wstring before = TenUnitTarget({L"u0", L"u1", L"u2", L"u3"});
  const std::wstring after = target.substr(TenUnitTarget({L"u0", L"u1", L"u2", L"u3", L"u4"}).size());
  EXPECT_EQ(lib.RewriteHitTarget(target, hit, {4}, now, {4}, 0.8f),
            before + L"{\\n4|4|甲/}" + after);
}

struct AlignCase {
  const char* name;
  Units a, b;
  Positions diffA, diffB;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, RecordsUnitsWithoutPartnerInTheirWindow) {
  Positions diffA, diffB;
  SentLib::AlignUnits(GetParam().a, GetParam().b, diffA, diffB, 0.8f);
  EXPECT_EQ(diffA, GetParam().diffA);
  EXPECT_EQ(diffB, GetParam().diffB);
}

const Units kTen{L"u0", L"u1", L"u2", L"u3", L"u4", L"u5", L"u6", L"u7", L"u8", L"u9"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Alignment,
    ::testing::Values(
        AlignCase{"Identical", kHit, kHit, {}, {}},
        AlignCase{"EmptyB", kHit, {}, {}, {}},
        AlignCase{"OneNewUnitAgainstThree", {L"x"}, {L"a", L"b", L"c"}, {0}, {0, 1, 2}},
        AlignCase{"ShortHitLeavesTheTailUnjudged", kTen, {L"u0"}, {}, {}},
        AlignCase{"ShortHitMissingItsOnlyUnit", kTen, {L"zz"}, {0}, {0}},
        // Half window 1 for ten units: a unit moved by two places has no partner.
        AlignCase{"MovedOnePlace", kTen,
                  {L"u0", L"u1", L"u3", L"u2", L"u4", L"u5", L"u6", L"u7", L"u8", L"u9"},
                  {}, {}},
        AlignCase{"MovedTwoPlaces", kTen,
                  {L"u0", L"u1", L"u2", L"u5", L"u3", L"u4", L"u6", L"u7", L"u8", L"u9"},
                  {5}, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Renumbering, PositionsFollowTheNewSentenceWithinTheWindow) {
  // Two units: half window 1. "=" reads as 0 and stays at position 0.
  EXPECT_EQ(SentLib::RenumberTargetUnits(L"002-0|0|1|u||240101| y x|^|{\\y|=|乙/}{\\x|=|甲/}",
                                         Units{L"x", L"y"}, 0.8f),
            L"{\\y|1|乙/}{\\x|=|甲/}");
  // Ten units: a unit two places off (half window + 1) only when its head occurs once.
  EXPECT_EQ(SentLib::RenumberTargetUnits(L"| u|^|{\\u5|3|五/}", kTen, 0.8f), L"{\\u5|5|五/}");
  EXPECT_EQ(SentLib::RenumberTargetUnits(L"| u|^|{\\u5|3|五/}{\\u5|3|五/}", kTen, 0.8f),
            L"{\\u5|3|五/}{\\u5|3|五/}");
  EXPECT_EQ(SentLib::RenumberTargetUnits(L"| u|^|{\\u5|1|五/}", kTen, 0.8f), L"{\\u5|1|五/}");
  EXPECT_EQ(SentLib::RenumberTargetUnits(L"| u|^|plain text", kTen, 0.8f), L"plain text");
}

TEST(StripRepairUnits, RemovesHeadsAndEnds) {
  EXPECT_EQ(SentLib::StripRepairUnits(L"a{\\b|3|c/}d"), L"acd");
  EXPECT_EQ(SentLib::StripRepairUnits(L"{\\a|b/}"), L"{\\a|b");
  EXPECT_EQ(SentLib::StripRepairUnits(L"no units/}"), L"no units/}");
  EXPECT_EQ(SentLib::StripRepairUnits(L"{\\x|=|甲/}{\\y|1|乙/}"), L"甲乙");
}

struct ClassCase {
  const wchar_t* unit;
  const wchar_t* translations;
  int expected;
};
class NumericClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(NumericClass, ClassifiesUnitsWithoutTranslations) {
  EXPECT_EQ(memory::ClassifyNumericToken(GetParam().unit, GetParam().translations),
            GetParam().expected)
      << platform::WideToUtf8(GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumericClass,
                         ::testing::Values(ClassCase{L"123", L"", 1}, ClassCase{L"1.5", L"", 2},
                                           ClassCase{L".", L"", 0}, ClassCase{L"3A", L"", 3},
                                           ClassCase{L"3b", L"", 3}, ClassCase{L"3c", L"", 4},
                                           ClassCase{L".........", L"", 10},
                                           ClassCase{L"", L"", -1}, ClassCase{L"12", L"|", 0},
                                           ClassCase{L"12", L"十二", 0}));

TEST_F(Repair, PlainTranslationsRegainTheirUnits) {
  dictionary->baseTable->Set(L"unit", L"单元|装置^^n^");
  dictionary->baseTable->Set(L"element", L"单元|元件^^n^");
  // The first place of the noun's alternative lies inside another unit.
  EXPECT_EQ(lib.MarkPlainTranslations(L"{\\power unit|2|电源单元/}和单元", {L"unit"}, {1}),
            L"{\\power unit|2|电源单元/}和{\\unit|1|单元/}");
  // An alternative that another differing unit claims first: the next one is tried.
  EXPECT_EQ(lib.MarkPlainTranslations(L"单元和装置", {L"unit", L"element"}, {1, 4}),
            L"单元和{\\unit|1|装置/}");
  // A unit whose head is there already is left alone.
  EXPECT_EQ(lib.MarkPlainTranslations(L"{\\unit|1|单元/}和单元", {L"unit"}, {1}),
            L"{\\unit|1|单元/}和单元");
  // Chinese targets pass over a place next to "|".
  EXPECT_EQ(lib.MarkPlainTranslations(L"单元|x", {L"unit"}, {1}), L"单元|x");
}

TEST_F(Repair, NumbersUnknownToTheDictionaryAreFoundByTheirOwnText) {
  common::SetDirection(common::Direction::FromCode(L"21"));  // an English target
  EXPECT_EQ(lib.MarkPlainTranslations(L"Figure 12 shows 12a", {L"12"}, {3}),
            L"Figure {\\12|3|12/} shows 12a");
  // A Chinese target: digits 1 to 8 beside the number keep it from being taken.
  common::SetDirection(common::Direction::FromCode(L"12"));
  EXPECT_EQ(lib.MarkPlainTranslations(L"图12和312", {L"12"}, {0}), L"图{\\12|0|12/}和312");
  // A number the dictionary translates is searched by its translations.
  dictionary->baseTable->Set(L"12", L"十二^^^");
  EXPECT_EQ(lib.MarkPlainTranslations(L"图12和十二", {L"12"}, {0}), L"图12和{\\12|0|十二/}");
}

// Three differing reference signs: the two turns replace the first two, and the third takes
// the new sign that stands between the same neighbours, each where it stands in the target
// (which names them in another order). A new number between other neighbours is not placed,
// and the repair gives up rather than write a wrong one.
TEST_F(Repair, EveryDifferingReferenceSignIsReplacedWhereItStands) {
  const Units hit = {L"the", L"housing", L"(", L"20", L")", L"is", L"connected", L"to", L"the",
                     L"frame", L"(", L"10", L")", L"by", L"the", L"bracket", L"(", L"40", L")", L"."};
  const std::wstring target = L"壳体(20)通过支架(40)连接至框架(10)。";
  Units now = hit;
  now[3] = L"21";
  now[11] = L"11";
  now[17] = L"41";
  Analysed(now);
  EXPECT_EQ(lib.RewriteHitTarget(target, hit, {3, 11, 17}, now, {3, 11, 17}, 0.8f),
            L"壳体({\\21|3|21/})通过支架({\\41|17|41/})连接至框架({\\11|11|11/})。");

  Units other = now;
  other[16] = L"[";
  other[18] = L"]";
  Analysed(other);
  EXPECT_EQ(lib.RewriteHitTarget(target, hit, {3, 11, 17}, other, {3, 11, 17}, 0.8f), L"");
}

// Given the hit's units, a number takes its unit only where it stands for the differing unit:
// the same occurrence in the target as in the hit, never a number inside another.
TEST_F(Repair, ANumberIsWrappedWhereItStandsForTheDifferingUnit) {
  const std::vector<std::wstring> hit = {L"超过", L"50", L"°C", L"时", L"，", L"控制器",
                                         L"(", L"50", L")", L"启动"};
  const std::wstring target = L"超过50 °C时，控制器(50)启动";
  struct Case {
    const char* name;
    std::wstring target;
    std::vector<std::wstring> hit;
    std::wstring unit;
    unsigned position;
    std::wstring marked;
  };
  const Case cases[] = {
      {"the temperature", target, hit, L"50", 1, L"超过{\\50|1|50/} °C时，控制器(50)启动"},
      {"the reference sign", target, hit, L"50", 7, L"超过50 °C时，控制器({\\50|7|50/})启动"},
      {"a count the target does not share", L"超过50 °C时", hit, L"50", 1, L"超过50 °C时"},
      {"a number inside a decimal is none", L"0.5和5", {L"0.5", L"和", L"5"}, L"5", 2,
       L"0.5和{\\5|2|5/}"},
      {"a decimal", L"宽度为0.8 mm至1.5 mm", {L"宽度", L"为", L"0.8", L"mm", L"至", L"1.5", L"mm"},
       L"1.5", 5, L"宽度为0.8 mm至{\\1.5|5|1.5/} mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lib.MarkPlainTranslations(c.target, {c.unit}, {c.position}, &c.hit), c.marked);
  }
}

}  // namespace

// The same sentences repaired from an imported pair (a plain target) and from a confirmed one
// (every unit marked up): a new word that finds no place leaves the hit unrepaired, and its
// differences marked, never a target that lacks a word.
struct RepairRow {
  const char* name;
  Units hit;
  Units now;
  std::wstring target;    // the hit's target
  std::wstring repaired;  // what the translator gets
  Positions repairedUnits, hitDifferences;
};
void PrintTo(const RepairRow& r, std::ostream* os) { *os << r.name; }

const Units kBoardHit{L"The", L"inner", L"housing", L"supports", L"an", L"auxiliary",
                      L"printed", L"circuit", L"board", L"."};
// "auxiliary" becomes "second", and "printed circuit" changes its order.
const Units kBoardSwapped{L"The", L"inner", L"housing", L"supports", L"an", L"second",
                          L"circuit", L"printed", L"board", L"."};
const Units kBoardSecond{L"The", L"inner", L"housing", L"supports", L"an", L"second",
                         L"printed", L"circuit", L"board", L"."};
const std::wstring kBoardPlain = L"内壳体支撑一块辅助印刷电路板。";
const std::wstring kBoardMarked =
    L"{\\The|0|该/}{\\inner|1|内/}{\\housing|2|壳体/}{\\supports|3|支撑/}{\\an|4|一块/}"
    L"{\\auxiliary|5|辅助/}{\\printed|6|印刷/}{\\circuit|7|电路/}{\\board|8|板/}{\\.|9|。/}";

class RepairTable : public Repair, public ::testing::WithParamInterface<RepairRow> {};

TEST_P(RepairTable, NewWordIsPlacedOrTheHitStaysUnrepaired) {
  const RepairRow& r = GetParam();
  dictionary->baseTable->Set(L"auxiliary", L"辅助^^adj^");
  dictionary->baseTable->Set(L"second", L"第二^^adj^");
  Analysed(r.now);
  EXPECT_EQ(RepairOf(HitRecord(r.hit, r.target)), r.repaired);
  EXPECT_EQ(LastRepairState().repairedUnits, r.repairedUnits);
  EXPECT_EQ(LastRepairState().hitDifferences, r.hitDifferences);
  EXPECT_NE(LastRepairState().markedHitSource.find(L"[[auxiliary]]"), std::wstring::npos);
  EXPECT_NE(markedNew.find(L"[[second]]"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RepairTable,
    ::testing::Values(
        RepairRow{"ImportedSameOrder", kBoardHit, kBoardSecond, kBoardPlain,
                  L"内壳体支撑一块{\\second|5|第二/}印刷电路板。", {5}, {5}},
        RepairRow{"ConfirmedSameOrder", kBoardHit, kBoardSecond, kBoardMarked,
                  L"{\\The|0|该/}{\\inner|1|内/}{\\housing|2|壳体/}{\\supports|3|支撑/}"
                  L"{\\an|4|一块/}{\\second|5|第二/}{\\printed|6|印刷/}{\\circuit|7|电路/}"
                  L"{\\board|8|板/}{\\.|9|。/}",
                  {5}, {5}},
        // The old word goes, and the plain target has no neighbour unit for the new one.
        RepairRow{"ImportedNoPlaceForTheNewWord", kBoardHit, kBoardSwapped, kBoardPlain,
                  kBoardPlain, {5}, {5}},
        // The unit before the new word is there: the new word follows it.
        RepairRow{"ConfirmedNewWordAfterItsNeighbour", kBoardHit, kBoardSwapped, kBoardMarked,
                  L"{\\The|0|该/}{\\inner|1|内/}{\\housing|2|壳体/}{\\supports|3|支撑/}"
                  L"{\\an|4|一块/}{\\second|5|第二/}{\\printed|7|印刷/}{\\circuit|6|电路/}"
                  L"{\\board|8|板/}{\\.|9|。/}",
                  {5}, {5}}),
    [](const auto& info) { return std::string(info.param.name); });
