#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "memory/FakeDict.h"
#include "memory/MemoryTestSupport.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"

namespace {

using memory::LastMatchResult;
using memory::SentLib;
using memory::WordIndex;
using Units = std::vector<std::wstring>;

// The ten words of the sentence under work; the planted records differ from it in known places.
const Units kSentence{L"printer", L"sends", L"signal", L"over", L"cable",
                      L"towards", L"control", L"unit", L"every", L"second"};

Units Replaced(Units units, std::initializer_list<std::size_t> at) {
  for (std::size_t i : at) units[i] = L"other" + std::to_wstring(i);
  return units;
}

// A library in memory only, with a knowledge-base and a project index and no dictionary.
class Matching : public memory_test::MemoryTest {
 protected:
  void SetUp() override {
    MemoryTest::SetUp();
    savedThreshold_ = common::TheSettings().matchRate.Threshold();
    common::TheSettings().matchRate.SetThreshold(0.8f);
    lib.LibraryIndex = std::make_unique<WordIndex>();
    lib.ProjectIndex = std::make_unique<WordIndex>();
  }
  void TearDown() override {
    common::TheSettings().matchRate.SetThreshold(savedThreshold_);
    MemoryTest::TearDown();
  }

  static void Analysed(const Units& units) {
    memory::SetSentenceUnitList(units);
    memory::SetSentenceValueList(units);
    memory::SetSentenceJoinCount(0);
  }
  // Stores a confirmed pair as the next knowledge-base record; its sentence number.
  int AddRecord(const Units& units, const std::wstring& target) {
    Analysed(units);
    lib.AddPairRecord(0.0f, target);
    return static_cast<int>(lib.Records.size()) - 1;
  }
  void AddProject(const Units& units, const std::wstring& rate, const std::wstring& target) {
    Analysed(units);
    int joins = 0;
    lib.AddProjectPair(SentLib::JoinUnits(units, joins), rate, target);
  }
  // Analyses units as the current sentence and matches it.
  bool Match(const Units& units) {
    Analysed(units);
    int joins = 0;
    record.clear();
    number.clear();
    score = 0.0f;
    const std::optional<memory::BestHit> best = lib.MatchSentence(SentLib::JoinUnits(units, joins));
    // A match that passes nothing leaves its best hit below the threshold in LastMatchResult.
    if (!best) {
      score = LastMatchResult().hits[0].score;
      return false;
    }
    record = best->record;
    number = best->number;
    score = best->score;
    return true;
  }
  // A library of twenty records: sixteen other sentences that share a few words with
  // kSentence, and near-duplicates of it at 0.8, 1.0, 0.9 and 0.7 at records 16 to 19.
  void FillLibrary() {
    for (int k = 0; k < 16; ++k) {
      Units filler{L"filler" + std::to_wstring(k), L"alpha", L"beta", L"printer", L"gamma",
                   L"delta", L"signal", L"epsilon", L"zeta", L"eta" + std::to_wstring(k)};
      AddRecord(filler, L"填充" + std::to_wstring(k));
    }
    AddRecord(Replaced(kSentence, {3, 7}), L"八成");
    AddRecord(kSentence, L"全同");
    AddRecord(Replaced(kSentence, {5}), L"九成");
    AddRecord(Replaced(kSentence, {1, 4, 8}), L"七成");
  }
  std::wstring HitTarget(int k) const {
    return SentLib::GetRecordPart(LastMatchResult().hits[k].record, 3);
  }

  SentLib lib;
  std::wstring record, number;
  float score = 0.0f;

 private:
  float savedThreshold_ = 0.0f;
};

TEST_F(Matching, PlantedNearDuplicatesRankAtTheirScores) {
  FillLibrary();
  ASSERT_EQ(lib.Records.size(), 20u);
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(record, SentLib::GetRecordPart(lib.Records[17], 1) + L"|^|全同");
  EXPECT_EQ(number, L"17");
  EXPECT_FLOAT_EQ(score, 1.0f);
  EXPECT_EQ(LastMatchResult().bestPass, L"1");
  // Three replaced words leave the 0.7 record in seven of ten lists: not a candidate.
  const std::vector<std::wstring> targets{HitTarget(0), HitTarget(1), HitTarget(2)};
  EXPECT_EQ(targets, (std::vector<std::wstring>{L"全同", L"九成", L"八成"}));
  EXPECT_FLOAT_EQ(LastMatchResult().hits[1].score, 0.9f);
  EXPECT_FLOAT_EQ(LastMatchResult().hits[2].score, 0.8f);
  EXPECT_EQ(LastMatchResult().hits[1].number, L"18");
  EXPECT_EQ(LastMatchResult().hits[2].number, L"16");
  EXPECT_EQ(LastMatchResult().hits[0].record, lib.Records[17]);
  EXPECT_EQ(lib.IndexLists().size(), kSentence.size());
  EXPECT_FALSE(lib.ExactHit);  // only a project pair sets it
}

TEST_F(Matching, RecordsAreMatchedAsTheyReadAfterEveryChange) {
  FillLibrary();
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(number, L"17");
  // A browser edit replaces the exact record; a record appended after a lookup is found by
  // the next one.
  lib.Records.Set(17, SentLib::GetRecordPart(lib.Records[19], 0) + L"| " +
                          SentLib::GetRecordPart(lib.Records[19], 1) + L"|^|改过");
  AddRecord(Replaced(kSentence, {9}), L"新加");
  ASSERT_TRUE(Match(kSentence));
  // Of two equal scores the later record ranks first.
  EXPECT_EQ(HitTarget(0), L"新加");
  EXPECT_EQ(HitTarget(1), L"九成");
  EXPECT_FLOAT_EQ(score, 0.9f);
  // A record with a header field longer than usual and one whose words hold "^" fields are
  // read as they stand.
  int joins = 0;
  lib.Records.push_back(L"000000000000010-0|0|1|u||240101| " +
                        SentLib::JoinUnits(kSentence, joins) + L"|^|长头");
  lib.IndexLibraryUnits(kSentence);
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(number, L"21");
  EXPECT_EQ(HitTarget(0), L"长头");
  lib.Records = memory::RecordList();
  ASSERT_FALSE(Match(kSentence));
}

TEST_F(Matching, UnitsWithAlternativeSegmentationsAreScoredFromTheRecords) {
  // A dictionary member that gives every unit of two characters its characters as an
  // alternative segmentation, as the Chinese member does: the records are read and scored
  // with the alternatives.
  common::SetDirection(common::Direction::FromCode(L"21"));
  dict::CDict holder;
  auto fake = std::make_unique<memory_test::FakeDict>();
  std::map<std::wstring, int> segmented;
  fake->segment = [&segmented](const std::wstring& s) {
    ++segmented[s];
    return s.size() == 2 ? s + L"^" + s.substr(0, 1) + L"|" + s.substr(1) + L"|^" : s;
  };
  holder.member = std::move(fake);
  lib.SetDictionary(&holder);
  const Units sentence{L"打印", L"通过", L"电缆", L"发送", L"信号", L"给", L"控制",
                       L"单元", L"每", L"秒"};
  AddRecord(Units{L"无关", L"句子", L"电缆"}, L"unrelated");
  AddRecord(sentence, L"exact");
  AddRecord(sentence, L"again");
  segmented.clear();
  ASSERT_TRUE(Match(sentence));
  // The sentence's units and then each text of the two records once.
  EXPECT_EQ(segmented[L"电缆"], 2);
  EXPECT_EQ(number, L"2");
  EXPECT_FLOAT_EQ(score, 1.0f);
  EXPECT_EQ(HitTarget(0), L"again");
  EXPECT_EQ(HitTarget(1), L"exact");
  EXPECT_TRUE(LastMatchResult().hits[2].record.empty()) << "the short record is filtered out";
  lib.SetDictionary(nullptr);
}

TEST_F(Matching, UnitMatcherOfChineseSourcesScoresTheSameRecords) {
  common::SetDirection(common::Direction::FromCode(L"21"));
  const Units sentence{L"打印机", L"通过", L"电缆", L"发送", L"信号", L"给", L"控制",
                       L"单元", L"每", L"秒"};
  AddRecord(Units{L"无关", L"句子", L"电缆"}, L"unrelated");
  Units changed = sentence;
  changed[4] = L"数据";
  AddRecord(changed, L"nine tenths");
  ASSERT_TRUE(Match(sentence));
  EXPECT_EQ(number, L"1");
  EXPECT_FLOAT_EQ(score, 0.9f);
  EXPECT_EQ(HitTarget(0), L"nine tenths");
  EXPECT_TRUE(LastMatchResult().hits[1].record.empty());
}

TEST_F(Matching, NoListNoCandidateNoHit) {
  FillLibrary();
  EXPECT_FALSE(Match(Units{L"entirely", L"unknown", L"words", L"here"}));
  EXPECT_EQ(record, L"");
  EXPECT_EQ(score, 0.0f);
  for (const memory::MatchHit& hit : LastMatchResult().hits) EXPECT_TRUE(hit.record.empty());
  EXPECT_EQ(lib.IndexLists(), (std::vector<std::wstring>{L"|", L"|", L"|", L"|"}));
}

// A library of one field drops the lists of its common words from the index ("o||", as the
// file keeps them); a sentence made only of such words is still found, with its near
// duplicates, while the index keeps its markers.
TEST_F(Matching, SentenceOfOnlyDroppedWordsIsFoundFromTheRecords) {
  FillLibrary();
  ASSERT_TRUE(Match(kSentence));
  const std::array<memory::MatchHit, 3> kept = LastMatchResult().hits;
  for (const std::wstring& word : kSentence) lib.LibraryIndex->Set(word, L"o||");
  // Not a list left: the lists of the records' own words give the same hits.
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(number, L"17");
  EXPECT_FLOAT_EQ(score, 1.0f);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(LastMatchResult().hits[k].record, kept[k].record) << k;
    EXPECT_EQ(LastMatchResult().hits[k].number, kept[k].number) << k;
  }
  EXPECT_EQ(lib.IndexLists(), std::vector<std::wstring>(kSentence.size(), L"o||"));
  // Two words unknown to the library, the rest dropped: the 0.8 record is found.
  ASSERT_TRUE(Match(Replaced(kSentence, {2, 6})));
  EXPECT_FLOAT_EQ(score, 0.8f);
  EXPECT_EQ(HitTarget(0), L"全同");
  // A word list that is kept and gives candidates decides alone, as before: this one holds
  // only a record the dropped words lead nowhere near.
  lib.LibraryIndex->Set(L"printer", L"|0|");
  EXPECT_FALSE(Match(kSentence));
  EXPECT_EQ(HitTarget(0), SentLib::GetRecordPart(lib.Records[0], 3));
}

// The records' own word lists take a record as a candidate once it holds as many of the
// sentence's words as the match rate needs (8 of 10 at 0.8, 7 at 0.7); the word matcher shows
// hits down to two tenths below the rate, so a record of 7 words would show at 0.7 if it were
// looked at. Alike whether the lists of the rarest words are walked number by number (many
// other records) or the records are counted 64 at a time (the sentence's words in most records).
class RecordWordsEdge : public Matching, public ::testing::WithParamInterface<int> {};

TEST_P(RecordWordsEdge, ACandidateHoldsTheWordsTheMatchRateNeeds) {
  for (int k = 0; k < GetParam(); ++k) {
    Units other;
    for (int w = 0; w < 10; ++w) other.push_back(L"misc" + std::to_wstring((k + w) % 97));
    AddRecord(other, L"别的");
  }
  AddRecord(Replaced(kSentence, {3, 7}), L"八成");
  AddRecord(Replaced(kSentence, {1, 4, 8}), L"七成");
  for (const std::wstring& word : kSentence) lib.LibraryIndex->Set(word, L"o||");
  const struct {
    float rate;
    std::vector<std::wstring> targets;
  } cases[] = {
      {0.8f, {L"八成", L""}},
      {0.7f, {L"八成", L"七成"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    common::TheSettings().matchRate.SetThreshold(c.rate);
    ASSERT_TRUE(Match(kSentence));
    EXPECT_FLOAT_EQ(score, 0.8f);
    for (std::size_t k = 0; k < c.targets.size(); ++k)
      EXPECT_EQ(HitTarget(static_cast<int>(k)), c.targets[k]) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, RecordWordsEdge, ::testing::Values(0, 3000),
                         [](const auto& info) {
                           return info.param == 0 ? std::string("CountedInBlocks")
                                                  : std::string("MergedFromTheRarest");
                         });

// The records' own word lists are made when the library opens, while the knowledge base's
// direction may still be that of the one open before; a lookup under the new direction finds
// what a library opened under it finds.
TEST_F(Matching, WordListsMadeWhenTheLibraryOpensServeTheDirectionSetAfterIt) {
  const std::wstring idx = MakeKnowledgeBase(L"kb");
  ASSERT_TRUE(lib.OpenLibrary(idx));
  FillLibrary();
  for (const std::wstring& word : kSentence) lib.LibraryIndex->Set(word, L"o||");
  ASSERT_TRUE(Match(kSentence));
  const std::array<memory::MatchHit, 3> kept = LastMatchResult().hits;
  ASSERT_TRUE(lib.SaveLibrary());
  for (const std::wstring& direction : {L"21", L"12"}) {
    common::SetDirection(common::Direction::FromCode(direction));
    SentLib reopened;
    ASSERT_TRUE(reopened.OpenLibrary(idx));
    common::SetDirection(common::Direction::FromCode(L"12"));
    Analysed(kSentence);
    int joins = 0;
    const std::optional<memory::BestHit> found =
        reopened.MatchSentence(SentLib::JoinUnits(kSentence, joins));
    ASSERT_TRUE(found.has_value()) << platform::WideToUtf8(direction);
    EXPECT_EQ(found->number, L"17");
    EXPECT_FLOAT_EQ(found->score, 1.0f);
    for (std::size_t k = 0; k < kept.size(); ++k) {
      EXPECT_EQ(LastMatchResult().hits[k].record, kept[k].record) << k;
      EXPECT_EQ(LastMatchResult().hits[k].number, kept[k].number) << k;
    }
    reopened.LibraryPath.clear();  // closing without a save
  }
}

TEST_F(Matching, ListsThatGrowPastTheLimitAreDroppedYetTheirSentencesFound) {
  // Sixteen thousand records of nine of the ten words each: every word's list passes the
  // limit of the index and is dropped; the tenth record from the end is the sentence itself.
  const int records = 16000;
  for (int k = 0; k < records; ++k) {
    const std::size_t left = static_cast<std::size_t>(k % 10);
    Units units = k == records - 10 ? kSentence : Replaced(kSentence, {left});
    AddRecord(units, L"译" + std::to_wstring(k));
  }
  for (const std::wstring& word : kSentence)
    EXPECT_TRUE(lib.LibraryIndex->ListOf(word) == L"o||") << "not dropped: " << platform::WideToUtf8(word);
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(number, std::to_wstring(records - 10));
  EXPECT_FLOAT_EQ(score, 1.0f);
  EXPECT_FLOAT_EQ(LastMatchResult().hits[1].score, 0.9f);
  EXPECT_FLOAT_EQ(LastMatchResult().hits[2].score, 0.9f);
  // A record added after the lookup is found by the next one.
  AddRecord(kSentence, L"新加");
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(HitTarget(0), L"新加");
  EXPECT_EQ(HitTarget(1), L"译" + std::to_wstring(records - 10));
}

TEST_F(Matching, OneWordSentenceFallsBackToTheUnitMatcher) {
  AddRecord(Units{L"Abstract"}, L"摘要");
  ASSERT_TRUE(Match(Units{L"Abstract"}));
  EXPECT_EQ(record, L"Abstract|^|摘要");
  EXPECT_FLOAT_EQ(score, 1.0f);
}

TEST_F(Matching, WordMatcherAcceptsDownToTwoTenthsBelowTheThreshold) {
  // Three words moved out of their windows: 7 of 10 positions match, 0.7.
  Units moved = kSentence;
  moved[4] = kSentence[0];
  moved[9] = kSentence[4];
  moved[0] = kSentence[9];
  AddRecord(moved, L"移位");
  ASSERT_TRUE(Match(kSentence));
  EXPECT_FLOAT_EQ(score, 0.7f);

  // The batch road matches on units only, and there 0.7 is below the threshold.
  memory::SetBatchRun(true);
  EXPECT_FALSE(Match(kSentence));
  EXPECT_FLOAT_EQ(score, 0.7f);
  EXPECT_EQ(HitTarget(0), L"移位");
}

// An imported sentence is stored as its words; the analysis of the same sentence joins some of
// them into units. Both roads, the translator's and the batch run's, meet it whole.
TEST_F(Matching, ARecordStoredAsWordsIsAnExactHitOnBothRoads) {
  const std::wstring source = L"The invention discloses a heat dissipation device for a battery pack .";
  ASSERT_TRUE(lib.AddImportedPair(source, L"本发明公开了一种电池组的散热装置。"));
  const Units units{L"The", L"invention", L"discloses", L"a", L"heat dissipation", L"device",
                    L"for", L"a", L"battery pack", L"."};
  for (bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch run" : "translator's road");
    memory::SetBatchRun(batch);
    ASSERT_TRUE(Match(units));
    EXPECT_FLOAT_EQ(score, 1.0f);
    EXPECT_EQ(SentLib::GetRecordPart(record, 3), L"本发明公开了一种电池组的散热装置。");
    EXPECT_EQ(LastMatchResult().bestPass, L"1");
  }
}

TEST_F(Matching, ProjectPairsCountInTheUnitMatcherOnlyWhenExactOrConfirmed) {
  memory::SetBatchRun(true);
  AddProject(Replaced(kSentence, {2}), L"90", L"未确认");
  EXPECT_FALSE(Match(kSentence));
  EXPECT_TRUE(LastMatchResult().hits[0].record.empty());

  AddProject(Replaced(kSentence, {6}), L"K90", L"已确认");
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(LastMatchResult().bestPass, L"0");
  EXPECT_EQ(SentLib::GetRecordPart(record, 3), L"已确认");
  EXPECT_FALSE(lib.ExactHit);

  AddProject(kSentence, L"00", L"同句");
  ASSERT_TRUE(Match(kSentence));
  EXPECT_TRUE(lib.ExactHit);
  EXPECT_EQ(SentLib::GetRecordPart(record, 3), L"同句");
}

TEST_F(Matching, WordMatcherTakesProjectPairsRatedFromSixtyOn) {
  AddProject(Replaced(kSentence, {2}), L"50", L"五十");
  EXPECT_FALSE(Match(kSentence));
  EXPECT_TRUE(LastMatchResult().hits[0].record.empty());

  AddProject(Replaced(kSentence, {6}), L"60", L"六十");
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(LastMatchResult().bestPass, L"0");
  EXPECT_FLOAT_EQ(score, 0.9f);
  EXPECT_EQ(SentLib::GetRecordPart(record, 3), L"六十");
}

TEST_F(Matching, BatchRunStopsAfterTheProjectOnlyAtAConfirmedExactPair) {
  memory::SetBatchRun(true);
  AddRecord(Replaced(kSentence, {5}), L"库");
  AddProject(kSentence, L"100", L"项目");
  ASSERT_TRUE(Match(kSentence));
  // The library pass ran: it succeeded too, and its hit ranks below the exact pair.
  EXPECT_EQ(LastMatchResult().bestPass, L"1");
  EXPECT_EQ(HitTarget(0), L"项目");
  EXPECT_EQ(HitTarget(1), L"库");

  lib.ProjectPairs.clear();
  lib.ProjectIndex = std::make_unique<WordIndex>();
  AddProject(kSentence, L"K100", L"确认项目");
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(LastMatchResult().bestPass, L"0");
  EXPECT_EQ(HitTarget(0), L"确认项目");
  EXPECT_TRUE(LastMatchResult().hits[1].record.empty());
}

TEST_F(Matching, StatisticsRunSeesOnlyTheSentencesAnalysedSoFar) {
  lib.StatisticsIndex = std::make_unique<WordIndex>();
  memory::SetStatisticsRun(true);
  auto addPair = [&](const Units& units, const std::wstring& target) {
    Analysed(units);
    int joins = 0;
    lib.AddStatisticsPair(SentLib::JoinUnits(units, joins), L"00", target);
  };
  Units longer = Replaced(kSentence, {1, 2});
  longer.push_back(L"extra");
  addPair(longer, L"一");
  addPair(kSentence, L"二");
  memory::SetStatisticsSentenceNumber(0);
  // 8 of 10 units at a length ratio of 0.9: 0.72, reported although below the threshold;
  // the exact sentence 1 is not analysed yet.
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(number, L"0");
  EXPECT_FLOAT_EQ(score, 8.0f * (9.0f / 10.0f) / 10.0f);
  EXPECT_EQ(LastMatchResult().bestPass, L"0");
  EXPECT_TRUE(LastMatchResult().hits[1].record.empty());

  memory::SetStatisticsSentenceNumber(1);
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(number, L"1");
  EXPECT_FLOAT_EQ(score, 1.0f);
}

TEST_F(Matching, SentenceNumbersOutsideTheRecordListAreSkipped) {
  AddRecord(kSentence, L"真");
  // Lists as a damaged or foreign index file may hold them: numbers past the end (99, "%",
  // "^" and "*" are all valid codes), and codes outside the notation.
  for (const std::wstring& word : kSentence)
    lib.LibraryIndex->Set(word, L"|\u00FC|%|^|*|\u20AC|0|zz|");
  ASSERT_TRUE(Match(kSentence));
  EXPECT_EQ(number, L"0");
  EXPECT_EQ(HitTarget(0), L"真");
  EXPECT_TRUE(LastMatchResult().hits[1].record.empty());
}

TEST_F(Matching, ProjectPassFindsInflectedWordsThroughBaseFormsOnlyWithADictionary) {
  AddProject(kSentence, L"100", L"项目");
  Units inflected = kSentence;
  inflected[0] = L"printers";
  std::vector<std::wstring> lists;
  // Without a dictionary member only the words themselves are looked up.
  lib.LookupWordIndex(inflected, lists, SentLib::kProjectPass);
  EXPECT_EQ(lists[0], L"|");
  EXPECT_EQ(lists[1], L"|0|");
  EXPECT_EQ(LastMatchResult().unitIndexLists, lists);

  dict::CDict holder;
  auto fake = std::make_unique<memory_test::FakeDict>();
  fake->baseForms[L"printers"] = L"printer";
  holder.member = std::move(fake);
  lib.SetDictionary(&holder);
  lib.LookupWordIndex(inflected, lists, SentLib::kProjectPass);
  EXPECT_EQ(lists[0], L"|0|");
  // The knowledge-base index is looked up exactly.
  lib.LookupWordIndex(inflected, lists, SentLib::kLibraryPass);
  EXPECT_EQ(lists[0], L"|");
  lib.SetDictionary(nullptr);

  // A closed index gives no list at all.
  lib.ProjectIndex.reset();
  lib.LookupWordIndex(inflected, lists, SentLib::kProjectPass);
  EXPECT_TRUE(lists.empty());
  EXPECT_TRUE(LastMatchResult().unitIndexLists.empty());
}

// The tie rule of the three best hits, fed with candidates in order.
struct Candidate {
  float score;
  const wchar_t* source;
  const wchar_t* target;
};
struct RankCase {
  const char* name;
  std::vector<Candidate> candidates;
  std::vector<std::wstring> expected;  // targets of the kept hits, best first
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class Ranking : public ::testing::TestWithParam<RankCase> {};

TEST_P(Ranking, KeepsTheThreeBestWithLaterTiesAboveAndRepeatsOnce) {
  memory::MatchResult result;
  int k = 0;
  for (const Candidate& c : GetParam().candidates) {
    SentLib::RankHit(result, c.score,
                     std::wstring(L"010-0|0|1|u||240101| ") + c.source + L"|^|" + c.target,
                     std::to_wstring(k++));
  }
  std::vector<std::wstring> targets;
  for (const memory::MatchHit& hit : result.hits)
    if (!hit.record.empty()) targets.push_back(SentLib::GetRecordPart(hit.record, 3));
  EXPECT_EQ(targets, GetParam().expected);
  for (std::size_t i = 1; i < result.hits.size(); ++i)
    EXPECT_GE(result.hits[i - 1].score, result.hits[i].score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ranking,
    ::testing::Values(
        RankCase{"ByScore", {{0.5f, L"a", L"x"}, {0.9f, L"b", L"y"}, {0.7f, L"c", L"z"}},
                 {L"y", L"z", L"x"}},
        RankCase{"FourthBestDropped",
                 {{0.6f, L"a", L"w"}, {0.7f, L"b", L"x"}, {0.8f, L"c", L"y"}, {0.9f, L"d", L"z"}},
                 {L"z", L"y", L"x"}},
        RankCase{"LaterTieAbove", {{0.9f, L"s", L"first"}, {0.9f, L"s", L"second"}},
                 {L"second", L"first"}},
        RankCase{"RepeatOfBestAtSameScore", {{0.9f, L"s", L"t"}, {0.9f, L"s", L"t"}}, {L"t"}},
        RankCase{"RepeatAtLowerScoreKept", {{0.9f, L"s", L"t"}, {0.8f, L"s", L"t"}},
                 {L"t", L"t"}},
        RankCase{"RepeatOfSecondBehindATie",
                 {{0.9f, L"s", L"a"}, {0.9f, L"s", L"b"}, {0.9f, L"s", L"a"}},
                 {L"b", L"a"}},
        RankCase{"RepeatOfSecond", {{1.0f, L"x", L"x"}, {0.8f, L"y", L"y"}, {0.8f, L"y", L"y"}},
                 {L"x", L"y"}},
        RankCase{"RepeatOfThird",
                 {{1.0f, L"x", L"x"}, {0.9f, L"y", L"y"}, {0.8f, L"z", L"z"}, {0.8f, L"z", L"z"},
                  {0.8f, L"w", L"w"}},
                 {L"x", L"y", L"w"}},
        RankCase{"ZeroScoresFillEmptyPlaces", {{0.0f, L"a", L"x"}, {0.0f, L"b", L"y"}},
                 {L"y", L"x"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
