#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "memory/Scoring.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"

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

// Each candidate word serves one sentence word at most, and only the sentence's own words in
// their places score 1: a word repeated in place of another never finds the candidate's one
// word twice. The three scores agree.
TEST(Scores, ACandidateWordIsTakenOnce) {
  struct Case {
    const char* name;
    std::wstring sentence, candidate;
    float score;
  };
  const float belowFull = memory::kBelowFullScore;
  const Case cases[] = {
      {"a word repeated in place of another", L"The sensor is fixed to a fixed support .",
       L"The sensor is fixed to a rigid support .", 8.0f / 9.0f},
      {"the second of two words repeated", L"the outer outer", L"the outer shell", 2.0f / 3.0f},
      {"a lower lower", L"a lower lower", L"a lower end", 2.0f / 3.0f},
      {"the same sentence", L"the outer shell", L"the outer shell", 1.0f},
      {"the same sentence in other letter case", L"The Outer shell", L"the outer shell", 1.0f},
      {"a word repeated on both sides", L"the cover and the cover", L"the cover and the cover",
       1.0f},
      {"the same words in another order", L"the shell outer", L"the outer shell", belowFull},
      {"a word left out", L"the outer shell is", L"the shell is", 0.5625f},
  };
  auto split = [](const std::wstring& text) {
    std::vector<std::wstring> words;
    std::wstring rest = text;
    for (std::size_t blank; (blank = rest.find(L' ')) != std::wstring::npos; rest.erase(0, blank + 1))
      words.push_back(rest.substr(0, blank));
    words.push_back(rest);
    return words;
  };
  std::unordered_map<std::wstring, std::int32_t> ids;
  auto idsOf = [&](const std::vector<std::wstring>& words) {
    std::vector<std::int32_t> out;
    for (std::wstring word : words) {
      for (wchar_t& c : word)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
      out.push_back(ids.emplace(word, static_cast<std::int32_t>(ids.size())).first->second);
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::wstring> sentence = split(c.sentence), candidate = split(c.candidate);
    const std::wstring count = std::to_wstring(candidate.size());
    EXPECT_FLOAT_EQ(ScoreWords(count, sentence, candidate, 0.8f), c.score);
    EXPECT_FLOAT_EQ(memory::ScoreUnits(count, sentence, candidate, 0.8f), c.score);
    EXPECT_FLOAT_EQ(memory::ScoreIds(static_cast<int>(candidate.size()), idsOf(sentence),
                                     idsOf(candidate), 0.8f),
                    c.score);
    EXPECT_EQ(ScoreWords(count, sentence, candidate, 0.8f) >= 1.0f, c.sentence.size() ==
              c.candidate.size() && std::equal(c.sentence.begin(), c.sentence.end(),
                                               c.candidate.begin(), [](wchar_t a, wchar_t b) {
                                                 return std::towlower(a) == std::towlower(b);
                                               }));
  }
}

// The straightforward forms of the candidate collection and the unit score, which the
// matchers' faster forms must agree with on any input.
namespace reference {

template <typename Fn>
void ForEachToken(std::wstring_view list, Fn fn) {
  std::size_t start = list.find_first_not_of(L'|');
  while (start != std::wstring_view::npos) {
    std::size_t end = list.find(L'|', start);
    if (end == std::wstring_view::npos) end = list.size();
    fn(list.substr(start, end - start));
    start = list.find_first_not_of(L'|', end);
  }
}

bool CollectCandidates(const std::vector<std::wstring>& lists,
                       std::vector<std::wstring>& candidates, float x) {
  std::vector<std::wstring_view> ordered;
  std::size_t dropped = 0;
  for (const std::wstring& list : lists) {
    if (list == L"o||") {
      ordered.insert(ordered.begin(), list);
      ++dropped;
    } else if (list == L"|") {
      ordered.push_back(list);
    } else {
      std::size_t at = dropped;
      while (at < ordered.size() && ordered[at].size() < list.size() && ordered[at] != L"|") ++at;
      ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), list);
    }
  }
  const int n = static_cast<int>(ordered.size());
  if (n == 0) return false;
  const int g = static_cast<int>(dropped);
  const int e = memory::CandidateTolerance(n, g, x);
  const int need = n - e, seedEnd = std::min(g + e + 1, n);
  struct Count {
    int lists = 0;
    int last = -1;
  };
  // Seed numbers enter the count; numbers of the later lists only count.
  std::unordered_map<std::wstring_view, Count> counts;
  for (int i = g; i < n; ++i) {
    ForEachToken(ordered[i], [&](std::wstring_view t) {
      if (i >= seedEnd && !counts.contains(t)) return;
      Count& c = counts[t];
      if (c.last != i) {
        ++c.lists;
        c.last = i;
      }
    });
  }
  std::unordered_set<std::wstring_view> seen;
  for (int i = g; i < seedEnd; ++i)
    ForEachToken(ordered[i], [&](std::wstring_view t) {
      if (!seen.contains(t) && g + counts[t].lists >= need) {
        candidates.emplace_back(t);
        seen.insert(t);
      }
    });
  return !candidates.empty();
}

}  // namespace reference

constexpr float kThresholds[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f};

TEST(CollectCandidates, AgreesWithTheStraightforwardCountOnGeneratedLists) {
  // Large and small collections one after the other, so that the counting table is reused
  // with slots of earlier, longer lists.
  std::mt19937 rng(17);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 400; ++round) {
    const int pool = 1 + pick(round % 3 == 0 ? 3000 : 40);
    std::vector<std::wstring> lists;
    const int n = 1 + pick(36);
    for (int l = 0; l < n; ++l) {
      const int kind = pick(20);
      if (kind == 0) {
        lists.push_back(L"o||");
      } else if (kind == 1) {
        lists.push_back(L"|");
      } else if (kind == 2 && !lists.empty()) {
        lists.push_back(lists.back());
      } else {
        std::wstring list = L"|";
        // Now and then a number written as the notation never writes it: "05" beside "5",
        // a character outside the notation, a text too long for a number.
        const bool odd = round % 7 == 0;
        for (int t = pick(round % 3 == 0 ? 800 : 12); t >= 0; --t) {
          const std::wstring number = memory::SentLib::EncodeSentenceNumber(pick(pool));
          const int shape = odd ? pick(12) : 3;
          list += shape == 0   ? L"0" + number
                  : shape == 1 ? number + L"\u20AC"
                  : shape == 2 ? L"1234567890" + number
                               : number;
          list += pick(10) == 0 ? L"||" : L"|";
        }
        lists.push_back(list);
      }
    }
    const float x = kThresholds[pick(5)];
    std::vector<std::wstring> expected, actual;
    const bool found = reference::CollectCandidates(lists, expected, x);
    ASSERT_EQ(CollectCandidates(lists, actual, x), found) << "round " << round;
    ASSERT_EQ(actual, expected) << "round " << round;
  }
}

TEST(ScoreIds, AgreesWithScoreWordsAndPlainScoreUnits) {
  // Words of a small vocabulary in mixed case: ids are equal where the words are equal with A
  // to Z lowered, as ScoreWords compares them.
  std::mt19937 rng(41);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::vector<std::wstring> vocabulary{L"valve", L"Valve", L"VALVE", L"seal", L"Seal",
                                             L"ring", L"ÉCROU", L"écrou", L"a", L"A"};
  auto id = [&](const std::wstring& word) {
    std::wstring lowered = word;
    for (wchar_t& c : lowered)
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return static_cast<std::int32_t>(std::hash<std::wstring>{}(lowered) & 0x7FFFFFFF);
  };
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::wstring> sentence(static_cast<std::size_t>(pick(14))),
        candidate(static_cast<std::size_t>(pick(14)));
    for (auto* words : {&sentence, &candidate})
      for (std::wstring& word : *words) word = vocabulary[static_cast<std::size_t>(pick(10))];
    std::vector<std::int32_t> sentenceIds, candidateIds;
    for (const std::wstring& word : sentence) sentenceIds.push_back(id(word));
    for (const std::wstring& word : candidate) candidateIds.push_back(id(word));
    const int count = pick(16);
    const float x = kThresholds[pick(5)];
    const float byIds = memory::ScoreIds(count, sentenceIds, candidateIds, x);
    ASSERT_EQ(byIds, ScoreWords(std::to_wstring(count), sentence, candidate, x)) << round;
    ASSERT_EQ(byIds, memory::ScoreUnits(std::to_wstring(count), sentence, candidate, x)) << round;
  }
}

// The bound by which a matcher passes a candidate by unscored is never below its score: with
// repeated words, words out of their windows, and counts on both sides of the sentence's
// length, where the score changes its formula below 0.6 and more words matched can score less.
TEST(IdScoreBound, IsNeverBelowTheScoreAndMeetsACandidateAtTheRate) {
  std::mt19937 rng(43);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::int32_t> sentence(static_cast<std::size_t>(pick(16))),
        candidate(static_cast<std::size_t>(pick(16)));
    for (auto* ids : {&sentence, &candidate})
      for (std::int32_t& id : *ids) id = pick(6);
    const int count = pick(40);
    const float x = kThresholds[pick(5)];
    memory::IdScoreBound bound(sentence);
    ASSERT_GE(bound.Max(count, candidate), memory::ScoreIds(count, sentence, candidate, x))
        << "round " << round;
  }
  // Seven of ten words in place, at a rate of 70 %: the bound is the score itself, so a
  // candidate exactly at the rate is still ranked beside hits of the same score.
  const std::vector<std::int32_t> sentence{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<std::int32_t> candidate{1, 2, 3, 4, 5, 6, 7, 20, 21, 22};
  memory::IdScoreBound bound(sentence);
  const float score = memory::ScoreIds(10, sentence, candidate, 0.7f);
  EXPECT_EQ(score, 0.7f);
  EXPECT_EQ(bound.Max(10, candidate), score);
  // The same words twice in the candidate count once each, as the sentence holds them once.
  const std::vector<std::int32_t> twice{1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, once{1, 2, 3, 4, 5};
  EXPECT_EQ(bound.Max(10, twice), memory::ScoreIds(10, sentence, once, 0.7f));
}

TEST(LengthFilter, OnTheHeadersFirstFieldAsOnTheHeader) {
  for (const std::wstring header :
       {L"012-2|0|1|u||240101", L"7|0|1", L"010-0|0|1|u\x07x\x07y||240101", L"009|0|1|a\x07b^c\x07",
        L"012--3|0", L"x-y|0", L"|0|1", L"030-20|0|1|u||240101"}) {
    const std::wstring_view field = std::wstring_view(header).substr(0, header.find(L'|'));
    const std::wstring_view beforeCaret = std::wstring_view(header).substr(0, header.find(L'^'));
    const int joins = static_cast<int>(std::count(beforeCaret.begin(), beforeCaret.end(), L'\x07'));
    for (int n = 0; n < 40; ++n)
      for (float x : kThresholds)
        ASSERT_EQ(memory::LengthFilterOnField(field, joins, n, x), memory::LengthFilter(header, n, x))
            << platform::WideToUtf8(header) << " n " << n << " x " << x;
  }
}

TEST(ScoreUnits, AReusedPreparationScoresAsAFreshOne) {
  // Units with case differences and "^" alternatives of one to three "|" parts; one prepared
  // candidate is reused for candidates of every length, as the matcher reuses it.
  std::mt19937 rng(29);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::vector<std::wstring> vocabulary = {L"unit", L"Unit", L"power", L"supply", L"A",
                                                L"a", L"layer", L"Layer", L"cover", L""};
  auto word = [&] { return vocabulary[static_cast<std::size_t>(pick(10))]; };
  auto parts = [&] {
    std::wstring text = word();
    for (int k = pick(3); k > 0; --k) text += L"|" + word();
    return text;
  };
  auto units = [&](int n) {
    std::vector<std::wstring> out;
    for (int k = 0; k < n; ++k) {
      std::wstring text = word();
      const int kind = pick(6);
      if (kind >= 3) text += L"^" + parts();
      if (kind >= 5) text += L"^" + parts();
      if (kind == 2) text += L"^^" + parts();
      out.push_back(text);
    }
    return out;
  };
  memory::ScoringUnits prepared, reused;
  for (int round = 0; round < 300; ++round) {
    const std::vector<std::wstring> sentence = units(1 + pick(30));
    prepared.Assign(sentence, sentence.size());
    const float x = kThresholds[pick(5)];
    for (int k = 0; k < 6; ++k) {
      const std::vector<std::wstring> candidate = units(1 + pick(34));
      const int count = static_cast<int>(candidate.size()) + pick(7) - 3;
      reused.Assign(candidate, candidate.size());
      ASSERT_EQ(memory::ScoreUnits(count, prepared, reused, x),
                memory::ScoreUnits(std::to_wstring(count) + L"-0|0|1", sentence, candidate, x))
          << "round " << round;
    }
  }
}

TEST(CountParts, SeparatorsAtTheEndsDoNotCount) {
  EXPECT_EQ(memory::CountParts(L"|a|b|", L'|'), 2);
  EXPECT_EQ(memory::CountParts(L"ab", L'|'), 1);
  EXPECT_EQ(memory::CountParts(L"", L'|'), 0);
}

}  // namespace
