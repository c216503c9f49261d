#include "document/Statistics.h"

#include <gtest/gtest.h>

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
  for (int k = 100; k >= 1; --k) buckets += L"|" + std::to_wstring(k) + L"^";
  std::size_t pos = 0;
  while ((pos = tally.find(L'|', pos)) != std::wstring::npos && pos + 1 < tally.size()) {
    const std::size_t end = tally.find(L'|', pos + 1);
    const std::wstring entry = tally.substr(pos + 1, end - pos - 1);
    pos = end;
    const std::size_t caret = entry.find(L'^');
    const std::wstring key = L"|" + std::to_wstring(caret) + L"^";
    const std::wstring placed = key + entry.substr(caret + 1);
    const std::size_t first = buckets.find(key);
    if (first != std::wstring::npos) {
      buckets.insert(first, placed);
    } else {
      buckets.insert(0, placed + L"|");
    }
  }
  std::vector<std::wstring> out;
  pos = 0;
  while (pos < buckets.size()) {
    std::size_t end = buckets.find(L'|', pos + 1);
    if (end == std::wstring::npos) end = buckets.size();
    const std::wstring entry = buckets.substr(pos + 1, end - pos - 1);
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

}  // namespace
