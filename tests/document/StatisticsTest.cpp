/*
 * Checks the text-building steps behind the source statistics one by one, with small inputs and
 * exact expected output. Units are counted into rows of the form count^unit, and rows of that form
 * are then sorted into unknown units, known units and term lines; term lines are merged with the
 * rows a project already has. The order of the count list is checked twice, against fixed tables
 * and against a second, slower tally built from plain text. Only the term file tests touch the
 * disk, in a scratch folder of their own.
 */
#include "document/Statistics.h"

#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Units = std::vector<std::wstring>;

Units Repeat(const std::wstring& unit, int times) { return Units(times, unit); }

Units Join(std::initializer_list<Units> parts) {
  Units all;
  for (const Units& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The tally as a text of "1" runs and the bucket text, kept as the order the list must show.
std::vector<std::wstring> TextTallyOrder(const Units& units) {
  // Each unit stands as a run of 1s, a caret and its name, and the length of the run is its count:
  // a, b, a gives |11^a||1^b|. The caret and bar around the name make the search match whole
  // units, so units must not contain either sign themselves.
  std::wstring tally;
  for (const std::wstring& u : units) {
    const std::size_t at = tally.find(L"^" + u + L"|");
    if (at != std::wstring::npos) {
      tally.insert(at, L"1");
    } else {
      tally += L"|1^" + u + L"|";
    }
  }
  std::wstring buckets;
  // One label for each count from 100 down to 1. A unit goes in front of the first label of its
  // count, so the latest comes first: a then b, each seen once, gives |1^b|1^a|1^ at the end.
  for (int k = 100; k >= 1; --k) buckets += L"|" + std::to_wstring(k) + L"^";
  std::size_t pos = 0;
  while ((pos = tally.find(L'|', pos)) != std::wstring::npos && pos + 1 < tally.size()) {
    const std::size_t end = tally.find(L'|', pos + 1);
    const std::wstring entry = tally.substr(pos + 1, end - pos - 1);
    pos = end;
    const std::size_t caret = entry.find(L'^');
    // The caret's position equals the number of 1s before it, so 11^a gives count 2. The leading
    // bar keeps count 1 from being found inside 21.
    const std::wstring key = L"|" + std::to_wstring(caret) + L"^";
    const std::wstring placed = key + entry.substr(caret + 1);
    const std::size_t first = buckets.find(key);
    if (first != std::wstring::npos) {
      buckets.insert(first, placed);
    } else {
      // Counts above 100 have no label, so the first unit of such a count goes in front of
      // everything. A later unit with the same count finds that entry and is placed before it.
      buckets.insert(0, placed + L"|");
    }
  }
  std::vector<std::wstring> out;
  pos = 0;
  while (pos < buckets.size()) {
    std::size_t end = buckets.find(L'|', pos + 1);
    if (end == std::wstring::npos) end = buckets.size();
    const std::wstring entry = buckets.substr(pos + 1, end - pos - 1);
    // An entry that ends in a caret is a label without a unit and is left out.
    if (!entry.empty() && entry.back() != L'^') out.push_back(entry);
    pos = end;
  }
  return out;
}

struct DistributionCase {
  const char* name;
  Units units;
  std::vector<std::wstring> expected;
};

class DistributionTable : public testing::TestWithParam<DistributionCase> {};

TEST_P(DistributionTable, ListsCountsInPlacementOrder) {
  std::vector<std::wstring> list;
  doc::BuildMatchRateDistribution(GetParam().units, list);
  EXPECT_EQ(list, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Units, DistributionTable,
    testing::Values(
        DistributionCase{"RepeatFirst", {L"a", L"b", L"a"}, {L"2^a", L"1^b"}},
        DistributionCase{"SameCountLatestFirst", {L"a", L"b"}, {L"1^b", L"1^a"}},
        DistributionCase{"Empty", {}, {}},
        // A unit that is part of another stays its own entry.
        DistributionCase{"NestedUnits", {L"ab", L"b", L"a", L"b", L"1^b"},
                         {L"2^b", L"1^1^b", L"1^a", L"1^ab"}},
        DistributionCase{"AboveHundredFirst",
                         Join({{L"x", L"y"}, Repeat(L"u", 150), Repeat(L"y", 99)}),
                         {L"150^u", L"100^y", L"1^x"}},
        // Counts above 100: a new count goes in front; a unit joining a count goes before the
        // units of that count. Count 100 keeps its fixed place after them.
        DistributionCase{"AboveHundredLatestPlacedFirst",
                         Join({Repeat(L"p", 150), Repeat(L"q", 120), Repeat(L"r", 150),
                               Repeat(L"s", 101), Repeat(L"t", 100)}),
                         {L"101^s", L"120^q", L"150^r", L"150^p", L"100^t"}}),
    [](const testing::TestParamInfo<DistributionCase>& info) { return info.param.name; });

TEST(Distribution, AppendsWithoutEmptyingTheList) {
  std::vector<std::wstring> list{L"7^kept"};
  doc::BuildMatchRateDistribution({L"a", L"a"}, list);
  EXPECT_EQ(list, (std::vector<std::wstring>{L"7^kept", L"2^a"}));
}

// Many units with counts on both sides of 100, against the text tally's order.
TEST(Distribution, MatchesTheTextTallyOrder) {
  Units units;
  // The fixed seed gives the same units in each run. About 40 of 100 draws fall on 8 units,
  // roughly 300 each of the 6000, and the rest spread over 400 units, roughly 9 each, so counts
  // land on both sides of 100.
  unsigned seed = 7;
  for (int i = 0; i < 6000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const unsigned r = (seed >> 16) % 100;
    // A few units are common enough to pass 100.
    const unsigned id = r < 40 ? r % 8 : 8 + (seed >> 8) % 400;
    units.push_back(L"w" + std::to_wstring(id));
  }
  std::vector<std::wstring> list;
  doc::BuildMatchRateDistribution(units, list);
  EXPECT_EQ(list, TextTallyOrder(units));
  // The input reaches past 100, so both placements are compared.
  EXPECT_GT(std::stoi(list.front()), 100);
}

struct EntryCase {
  const char* name;
  std::wstring language;
  std::wstring hitSource;
  std::wstring workSource;
  std::wstring expected;
};

class RepeatedEntryTable : public testing::TestWithParam<EntryCase> {};

TEST_P(RepeatedEntryTable, WritesBothSentencesAndAnEmptyLine) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(doc::RepeatedSentenceEntry(L"0", 100, c.hitSource, 2, c.workSource,
                                       common::Direction::FromCode(c.language).Source()),
            c.expected);
}

// Both lines of an entry are cleaned alike. English turns the bell character into a blank, while
// Chinese and Korean lose blanks and bells altogether.
INSTANTIATE_TEST_SUITE_P(
    Sources, RepeatedEntryTable,
    testing::Values(
        EntryCase{"EnglishBellBecomesBlank", L"1", L"The cat\asat.", L"The cat sat.",
                  L"[句0 100%] The cat sat.\n[句2 100%] The cat sat.\n\n"},
        EntryCase{"ChineseWithoutBlanks", L"2", L"我 爱\a你。", L"我 爱 你。",
                  L"[句0 100%] 我爱你。\n[句2 100%] 我爱你。\n\n"},
        EntryCase{"KoreanWithoutBlanks", L"4", L"a b", L"a  b", L"[句0 100%] ab\n[句2 100%] ab\n\n"}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

TEST(RepeatedEntry, ScoreAndHitTextAsGiven) {
  EXPECT_EQ(doc::RepeatedSentenceEntry(L"12", 86, L"x y", 40, L"x z", common::Lang::English),
            L"[句12 86%] x y\n[句40 86%] x z\n\n");
}

// The new alpha row replaces the old one, and the empty row is dropped. The emoji starts with the
// surrogate D83D, which is below FF01, although its code point 1F600 is above it; comparing whole
// code points would swap the last two rows.
TEST(ProjectTermLines, RunRowWinsAndOtherRowsStayInSourceOrder) {
  const std::vector<std::wstring> run{L"alpha^阿尔法^^S^3", L"delta^德尔塔^^S^2"};
  const std::vector<std::wstring> existing{L"zeta^泽塔^^S", L"alpha^旧^^S^1", L"",
                                           L"beta^贝塔^^SS", L"\U0001F600^笑^^S",
                                           L"\uFF01^叹^^S"};
  // Sources compare by UTF-16 code units: the surrogate pair sorts before U+FF01.
  EXPECT_EQ(doc::MergeProjectTermLines(run, existing),
            (std::vector<std::wstring>{L"alpha^阿尔法^^S^3", L"beta^贝塔^^SS",
                                       L"delta^德尔塔^^S^2", L"zeta^泽塔^^S",
                                       L"\U0001F600^笑^^S", L"\uFF01^叹^^S"}));
}

class ProjectTermFile : public testing::Test {
 protected:
  std::string Read() const {
    std::ifstream in(folder_.Path() / "patent.ter", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Utf16File(const std::wstring& text) {
    return "\xFF\xFE" + platform::WideToUtf16LE(text);
  }
  platform_test::ScratchFolder folder_;
  // Built from folder_, which therefore has to be declared before it.
  std::wstring path_ = folder_.Wide(L"patent.ter");
};

TEST_F(ProjectTermFile, FreshProjectGetsTheRunsLines) {
  ASSERT_TRUE(doc::WriteProjectTermFile(path_, {L"bolt^螺栓^^S^4", L"nut^螺母^^S^2"}));
  EXPECT_EQ(Read(), Utf16File(L"bolt^螺栓^^S^4\nnut^螺母^^S^2\n"));
}

TEST_F(ProjectTermFile, TranslatorsTermSurvivesTheRewrite) {
  // The temporary stream closes at the end of this statement, so the rows are on disk before the
  // rewrite reads them. Their CRLF ends come back as plain line feeds.
  std::ofstream(folder_.Path() / "patent.ter", std::ios::binary)
      << Utf16File(L"washer^垫圈^^S\r\nbolt^旧译^^S^1\r\n");
  ASSERT_TRUE(doc::WriteProjectTermFile(path_, {L"bolt^螺栓^^S^4"}));
  EXPECT_EQ(Read(), Utf16File(L"bolt^螺栓^^S^4\nwasher^垫圈^^S\n"));
}

TEST_F(ProjectTermFile, MissingFolderFails) {
  EXPECT_FALSE(doc::WriteProjectTermFile(folder_.Wide(L"none/patent.ter"), {L"bolt^螺栓^^S^4"}));
}

TEST(StatisticsReport, ElevenLinesJoinedByCrLf) {
  doc::StatisticsTotals totals;
  totals.words = 12;
  totals.units = 15;
  totals.distinctUnits = 9;
  totals.sentences = 3;
  totals.AddRepeat(100, 4);
  totals.AddRepeat(72, 5);
  EXPECT_EQ(doc::StatisticsReportText(totals),
            L"单词总数(含标点符号): 12\r\n单元总数(含标点符号): 15\r\n"
            L"单元数(不计重复):   9\r\n\r\n句子总数:          3\r\n\r\n"
            L"100%重复句子: 1句（4字/词）\r\n 90%重复句子: 0句（0字/词）\r\n"
            L" 80%重复句子: 0句（0字/词）\r\n 70%重复句子: 1句（5字/词）\r\n"
            L" 60%重复句子: 0句（0字/词）");
}

// The first band takes 100 alone, and the next four take ten scores each down to 60. Anything
// lower is counted in no band. All five bands are checked for each score, so one counted twice
// would show.
TEST(StatisticsReport, ScoresFallIntoTheirBands) {
  const std::vector<std::pair<int, int>> cases{{100, 0}, {99, 1}, {90, 1}, {89, 2}, {80, 2},
                                               {79, 3}, {70, 3}, {69, 4}, {60, 4}};
  for (const auto& [score, band] : cases) {
    doc::StatisticsTotals totals;
    totals.AddRepeat(score, 7);
    for (int b = 0; b < 5; ++b) {
      EXPECT_EQ(totals.bands[b].sentences, b == band ? 1 : 0) << score << " band " << b;
      EXPECT_EQ(totals.bands[b].words, b == band ? 7 : 0) << score << " band " << b;
    }
  }
  doc::StatisticsTotals below;
  below.AddRepeat(59, 7);
  below.AddRepeat(0, 7);
  for (const auto& band : below.bands) EXPECT_EQ(band.sentences, 0);
}

TEST(FrequencyUnits, UnknownUnitsAndSortedTermLines) {
  const std::map<std::wstring, std::wstring> dictionary{
      {L"the", L"the^这^^art"},   {L"of", L"of^的^^pre"},      {L"nut", L"nut^螺母^^S"},
      {L"bolt", L"bolt^螺栓^^nS"}, {L"red", L"red^红^^adj"},   {L"foo", L"foo^^^no"},
      {L"a", L"a^一^^S"}};
  const auto lookup = [&](const std::wstring& unit) {
    auto it = dictionary.find(unit);
    return it == dictionary.end() ? std::wstring() : it->second;
  };
  // The rows keep their given order in both texts. b and a are left out as one-letter units, a
  // even though it has the mark S; the and of go by their marks art and pre, and foo has no
  // translation and the mark no.
  const doc::FrequencyUnits units = doc::SortFrequencyUnits(
      {L"5^the", L"4^nut", L"3^xyzzy", L"2^bolt", L"2^a", L"2^b", L"1^red", L"1^foo", L"1^of",
       L"1^qux"},
      lookup);
  EXPECT_EQ(units.unknownText, L"\n3^xyzzy\n1^qux");
  EXPECT_EQ(units.knownText, L"4^nut^螺母^^S^\n2^bolt^螺栓^^nS^\n1^red^红^^adj^\n");
  // Only the units marked S or nS become term lines, so red stays out. The count moves from the
  // front to the end, 2^bolt giving bolt^螺栓^^nS^2, and the lines are sorted by source, which puts
  // bolt before the more frequent nut.
  EXPECT_EQ(units.termLines,
            (std::vector<std::wstring>{L"bolt^螺栓^^nS^2", L"nut^螺母^^S^4"}));
  // The term extraction's marks also leave out the small "be".
  const doc::FrequencyUnits wider = doc::SortFrequencyUnits(
      {L"2^is", L"2^red"},
      [](const std::wstring& unit) { return unit == L"is" ? L"is^是^^be" : L"red^红^^adj"; },
      doc::kTermFunctionMarks);
  EXPECT_EQ(wider.knownText, L"2^red^红^^adj^\n");
  EXPECT_EQ(doc::SortFrequencyUnits({L"2^is"}, [](const std::wstring&) { return L"is^是^^be"; })
                .knownText,
            L"2^is^是^^be^\n");
}

}  // namespace
