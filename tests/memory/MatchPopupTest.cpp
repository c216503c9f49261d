// What the example-match pop-up shows for the best hit: score labels, the texts of both panes
// and the colours of the differences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory/MatchPopup.h"
#include "memory/MemoryState.h"

namespace {

using memory::BuildPopupContent;
using memory::ColourRange;
using memory::kPopupColours;
using memory::MatchResult;
using memory::RepairState;

// Checks what BuildPopupContent makes of a match result, a repair state and a direction, and the
// helpers that label scores, flatten units and find colour ranges. The record of the first hit is
// split into source and target, each headed by the score label. The difference numbers in the
// repair state then choose which source words and target units get a colour. Ranges are offsets
// into the finished pane text with the label counted in, so a change to the label's width moves
// them all.
const common::Direction kEnglishToChinese(common::Lang::English, common::Lang::Chinese);

// The label has at least two digits, so 0.05 gives 05% and 0 gives 00%; only a full match takes
// three.
TEST(ScoreLabel, CutsThePrintedScoreToItsPercent) {
  const struct {
    float score;
    const wchar_t* label;
  } cases[] = {{1.0f, L"100%"}, {0.85f, L"85%"}, {0.6f, L"60%"}, {0.05f, L"05%"}, {0.0f, L"00%"}};
  for (const auto& c : cases) EXPECT_EQ(memory::ScoreLabel(c.score), c.label) << c.score;
}

// Only the first hit is filled, the one whose texts the tests expect in the panes; everything else
// keeps its default.
MatchResult Hit(const std::wstring& record, float score) {
  MatchResult match;
  match.hits[0].record = record;
  match.hits[0].score = score;
  return match;
}

// A pane gets the Chinese text only when its own language is Chinese. In direction 13 neither side
// is, so both use English. No score label is put in front.
TEST(PopupContent, WithoutAHitEachPaneNamesItsOwnLanguage) {
  const struct {
    const wchar_t* direction;
    const wchar_t* source;
    const wchar_t* target;
  } cases[] = {{L"12", L"No Matched Sentence", L"没有匹配句子"},
               {L"21", L"没有匹配句子", L"No Matched Sentence"},
               {L"13", L"No Matched Sentence", L"No Matched Sentence"}};
  for (const auto& c : cases) {
    const auto content =
        BuildPopupContent(MatchResult(), RepairState(), common::Direction::FromCode(c.direction));
    EXPECT_EQ(content.source, c.source) << c.direction;
    EXPECT_EQ(content.target, c.target) << c.direction;
    EXPECT_TRUE(content.sourceColours.empty());
  }
}

TEST(PopupContent, ShowsTheHitHeadedByItsScore) {
  RepairState repair;
  const auto content = BuildPopupContent(
      Hit(L"003-1|0|1|u|c|261215| the power\asupply [[unit]]|^|^电源单元", 1.0f), repair, kEnglishToChinese);
  EXPECT_EQ(content.source, L"[100%] the power_supply unit");
  EXPECT_EQ(content.target, L"[100%] 电源单元");
  // An old record: source and target separated by "^" alone.
  EXPECT_EQ(BuildPopupContent(Hit(L"h| a b^x", 0.05f), repair, kEnglishToChinese).target, L"[05%] x");
  // A record without separator or without a blank leaves its parts empty, without a prefix.
  const auto broken = BuildPopupContent(Hit(L"h|nothing", 0.9f), repair, kEnglishToChinese);
  EXPECT_EQ(broken.source, L"");
  EXPECT_EQ(broken.target, L"");
}

TEST(PopupContent, AProjectPairHitShowsTheTextsOfItsSegment) {
  const auto content = BuildPopupContent(
      Hit(L"002-0|0|1|||261215| {0>the cat<}100K{>猫<0}", 1.0f), RepairState(), kEnglishToChinese);
  EXPECT_EQ(content.source, L"[100%] the cat");
  EXPECT_EQ(content.target, L"[100%] 猫");
}

TEST(PopupContent, ColoursTheDifferingWordAndItsUnitInTheFirstColour) {
  RepairState repair;
  // Differences count words from zero, so 1 is "power" in "the power supply". The unit in the
  // target carries the same 1 between its bars.
  repair.hitDifferences = {1};
  const auto content = BuildPopupContent(
      Hit(L"h| the power supply|^|{\\power|1|电源/}单元", 0.85f), repair, kEnglishToChinese);
  EXPECT_EQ(content.source, L"[85%] the power supply");
  ASSERT_EQ(content.sourceColours.size(), 1u);
  EXPECT_EQ(content.source.substr(content.sourceColours[0].start,
                                  content.sourceColours[0].end - content.sourceColours[0].start),
            L"power");
  EXPECT_EQ(content.sourceColours[0].colour, (memory::PopupColour{215, 50, 50}));
  // Two blanks follow the label: one belongs to it, the other is put before the unit's target when
  // the unit is flattened.
  EXPECT_EQ(content.target, L"[85%]  电源 单元");
  ASSERT_EQ(content.targetColours.size(), 1u);
  EXPECT_EQ(content.target.substr(content.targetColours[0].start,
                                  content.targetColours[0].end - content.targetColours[0].start),
            L"电源");
}

TEST(PopupContent, ARunOfBlanksCountsAsOneWhenWordsAreCounted) {
  // The label takes offsets 0 to 5, "the" 6 to 8 and the two blanks 9 and 10, so word 1 covers 11
  // up to 16. Counting each blank would make word 1 empty. Difference 5 lies past the three words
  // and adds no range.
  const auto ranges = memory::ColourSourceDifferences(L"[85%] the  power supply", {1, 5});
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges[0].start, 11);
  EXPECT_EQ(ranges[0].end, 16);
}

TEST(PopupContent, SeventeenDifferencesUseTheSixteenColoursThenTheFormatAtTheCaret) {
  std::wstring source = L"[60%]";
  std::wstring target = L"[60%] ";
  std::vector<unsigned> differences;
  for (unsigned i = 0; i < 17; ++i) {
    source += L" w" + std::to_wstring(i);
    // Each unit carries the number of its source word, so the same list of differences fits both
    // texts.
    target += L"{\\w" + std::to_wstring(i) + L"|" + std::to_wstring(i) + L"|t" +
              std::to_wstring(i) + L"/}";
    differences.push_back(i);
  }
  for (const auto& ranges : {memory::ColourSourceDifferences(source, differences),
                             memory::ColourTargetDifferences(target, differences)}) {
    ASSERT_EQ(ranges.size(), 17u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(ranges[i].colour, kPopupColours[i]) << i;
    // The table repeats its first colour at index 8. Starting over for the seventeenth range would
    // give colour 0, but the check below expects colour 15.
    EXPECT_EQ(kPopupColours[8], kPopupColours[0]);
    // The caret stands at the end of the sixteenth range: its colour is applied again.
    EXPECT_EQ(ranges[16].colour, kPopupColours[15]);
  }
}

// A number with no word or unit behind it yields no range, and an empty source is accepted as
// well.
TEST(PopupContent, DifferencesBeyondTheWordsOrUnitsAreSkipped) {
  EXPECT_TRUE(memory::ColourSourceDifferences(L"[85%] a b", {7}).empty());
  EXPECT_TRUE(memory::ColourTargetDifferences(L"[85%] 单元", {1}).empty());
  EXPECT_TRUE(memory::ColourSourceDifferences(L"", {0}).empty());
}

TEST(FlattenUnits, KeepsTheUnitsTargetsBetweenBlanks) {
  // The head and the number are dropped and a blank is set on each side of the target, which keeps
  // it apart from the text that follows.
  EXPECT_EQ(memory::FlattenUnits(L"{\\power|3|电源/}单元"), L" 电源 单元");
  EXPECT_EQ(memory::FlattenUnits(L"no units"), L"no units");
  // A head without its second bar stays as it is.
  EXPECT_EQ(memory::FlattenUnits(L"{\\a|b"), L"{\\a|b");
}

TEST(PopupContent, TheRepairWordTextIsColouredInPlaceOfTheHitSource) {
  RepairState repair;
  repair.hitDifferences = {0};
  repair.wordText = L"new\awords";
  const auto content = BuildPopupContent(Hit(L"h| old words|^|旧", 0.7f), repair, kEnglishToChinese);
  ASSERT_EQ(content.sourceColours.size(), 1u);
  // The label "[70%] " takes six characters and "new_words" nine, giving 6 to 15. The first word
  // of the hit's own source, "old", would end at 9.
  EXPECT_EQ(content.sourceColours[0].start, 6);
  EXPECT_EQ(content.sourceColours[0].end, 15);  // "new_words" as one word
}

}  // namespace
