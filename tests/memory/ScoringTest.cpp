#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory/Scoring.h"
#include "memory/SentLib.h"

namespace {

using memory::CollectCandidates;
using memory::ScoreWords;

std::vector<std::wstring> Words(std::initializer_list<const wchar_t*> words) {
  return {words.begin(), words.end()};
}

TEST(Tolerance, ProductsWithTheThresholdAreFloatProducts) {
  // 10 x 0.7f is 7 in float; the same in double truncates to 6.
  EXPECT_EQ(memory::Tolerance(10, 0.7f), 3);
  EXPECT_EQ(10 - static_cast<int>(10 * static_cast<double>(0.7f)), 4);
  EXPECT_EQ(memory::Tolerance(10, 0.8f), 2);
  EXPECT_EQ(memory::Tolerance(1, 0.8f), 1);
}

TEST(CollectCandidates, TenListsAcceptNumbersInEightOfThem) {
  // "|1|" sits in eight lists, "|2|" in seven: with e = 2 only 1 is a candidate.
  std::vector<std::wstring> lists;
  for (int i = 0; i < 10; ++i) {
    std::wstring list = L"|";
    if (i < 8) list += L"1|";
    if (i >= 3) list += L"2|";
    list += L"Z" + std::to_wstring(i) + L"|";
    lists.push_back(list);
  }
  std::vector<std::wstring> candidates;
  EXPECT_TRUE(CollectCandidates(lists, candidates, 0.8f));
  EXPECT_EQ(candidates, Words({L"1"}));
}

struct SmallCase {
  std::vector<std::wstring> lists;
  float x;
  std::vector<std::wstring> expected;
};

class SmallSentences : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallSentences, Tolerance) {
  std::vector<std::wstring> candidates;
  EXPECT_EQ(CollectCandidates(GetParam().lists, candidates, GetParam().x),
            !GetParam().expected.empty());
  EXPECT_EQ(candidates, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallSentences,
    ::testing::Values(
        // Three lists at 0.6: h = 1.2 gives e = 1, so a number in two lists is enough.
        SmallCase{{L"|1|2|", L"|1|", L"|3|"}, 0.6f, {L"1"}},
        // Two lists at 0.8: e = 1 without a dropped list, 0 with one (which counts as present);
        // of two lists of one length the later stands first, so its number comes first.
        SmallCase{{L"|1|", L"|2|"}, 0.8f, {L"2", L"1"}},
        SmallCase{{L"o||", L"|2|"}, 0.8f, {L"2"}},
        // A dropped list behind a one-number list of its length still counts as present and is
        // never read as the sentence number "o".
        SmallCase{{L"|2|5|", L"|5|", L"o||"}, 0.8f, {L"5"}},
        SmallCase{{L"|", L"|", L"|"}, 0.8f, {}}));

TEST(LengthFilter, UnitCountsFromTheHeader) {
  EXPECT_TRUE(memory::LengthFilter(L"012-2|0|1|u||240101", 10, 0.8f));
  EXPECT_FALSE(memory::LengthFilter(L"020-0|0|1|u||240101", 10, 0.8f));
  EXPECT_FALSE(memory::LengthFilter(L"", 10, 0.8f));
  EXPECT_TRUE(memory::IsLengthRatioWithin(9, 10, 0.8f));
  EXPECT_FALSE(memory::IsLengthRatioWithin(13, 10, 0.8f));
}

TEST(ScoreWords, WindowAndTheFallback) {
  const auto four = Words({L"The", L"unit", L"is", L"on"});
  EXPECT_FLOAT_EQ(ScoreWords(L"004-0", four, Words({L"the", L"unit", L"is", L"on"}), 0.8f), 1.0f);
  EXPECT_FLOAT_EQ(
      ScoreWords(L"005-0", four, Words({L"the", L"unit", L"is", L"on", L"now"}), 0.8f), 0.75f);
  const auto five = Words({L"a", L"b", L"c", L"d", L"e"});
  const auto ten = Words({L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j"});
  EXPECT_FLOAT_EQ(ScoreWords(L"010-0", five, ten, 0.8f), 0.25f);
  EXPECT_FLOAT_EQ(ScoreWords(L"005-0", ten, five, 0.8f), 0.25f);
  EXPECT_FLOAT_EQ(memory::ScoreUnits(L"004-0", four, Words({L"the", L"unit", L"is", L"on"}), 0.8f),
                  1.0f);
  EXPECT_FLOAT_EQ(memory::ScoreUnits(L"0", four, four, 0.8f), 0.0f);  // no count: no score
}

TEST(CountParts, SeparatorsAtTheEndsDoNotCount) {
  EXPECT_EQ(memory::CountParts(L"|a|b|", L'|'), 2);
  EXPECT_EQ(memory::CountParts(L"ab", L'|'), 1);
  EXPECT_EQ(memory::CountParts(L"", L'|'), 0);
}

}  // namespace
