/*
 * Checks the short direction codes and the typed source and target languages they stand for. Codes
 * go in through FromCode, are read through the accessors and come out again through Code, with
 * tables that include half-filled, empty and unknown codes. The last test works on the direction
 * held for the whole program, which it saves first and puts back.
 */
#include <gtest/gtest.h>

#include "common/Direction.h"

using namespace common;

// A code read from a file comes back as the same bytes, whatever its characters: the
// settings and the knowledge-base index write what they read.
TEST(Direction, CodeRoundTripsThroughTheTypedValue) {
  struct Case {
    const wchar_t* code;
    Lang source, target;
  };
  const Case cases[] = {
      {L"12", Lang::English, Lang::Chinese},
      {L"21", Lang::Chinese, Lang::English},
      {L"51", Lang::German, Lang::English},
      {L"A2", Lang::Portuguese, Lang::Chinese},
      {L"UY", Lang::Turkish, Lang::Arabic},
      {L"43", Lang::Korean, Lang::Japanese},
      {L"1", Lang::English, Lang::None},  // a source alone
      {L"", Lang::None, Lang::None},      // no direction yet
      {L"B1", static_cast<Lang>(L'B'), Lang::English},  // a character no language has
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code \"" << c.code << "\"");
    const Direction direction = Direction::FromCode(c.code);
    EXPECT_EQ(direction.Source(), c.source);
    // A missing character reads as Lang::None and is left out again when written, so "1" comes
    // back as "1" without padding.
    EXPECT_EQ(direction.Target(), c.target);
    EXPECT_EQ(direction.Code(), c.code);
    // A source alone is not empty; only the code without characters is.
    EXPECT_EQ(direction.Empty(), *c.code == L'\0');
  }
}

TEST(Direction, OnlyTheFirstTwoCharactersCount) {
  EXPECT_EQ(Direction::FromCode(L"123"), Direction(Lang::English, Lang::Chinese));
  EXPECT_EQ(Direction::FromCode(L"123").Code(), L"12");
}

TEST(Direction, NamedDirectionsAndWritingOfEachSide) {
  struct Case {
    const wchar_t* code;
    // Spaced and Cjk are not opposites: for the source of "B1" both are false, so neither can be
    // derived from the other. A pair such as "22" is neither of the two named directions.
    bool englishToChinese, chineseToEnglish, sourceSpaced, sourceCjk, targetSpaced, targetCjk;
  };
  const Case cases[] = {
      {L"12", true, false, true, false, false, true},
      {L"21", false, true, false, true, true, false},
      {L"22", false, false, false, true, false, true},
      {L"11", false, false, true, false, true, false},
      {L"32", false, false, false, true, false, true},
      {L"9U", false, false, true, false, true, false},
      {L"Y4", false, false, true, false, false, true},
      {L"B1", false, false, false, false, true, false},
      {L"1", false, false, true, false, false, false},
      {L"", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code \"" << c.code << "\"");
    const Direction d = Direction::FromCode(c.code);
    EXPECT_EQ(d.IsEnglishToChinese(), c.englishToChinese);
    EXPECT_EQ(d.IsChineseToEnglish(), c.chineseToEnglish);
    EXPECT_EQ(d.SourceSpaced(), c.sourceSpaced);
    EXPECT_EQ(d.SourceCjk(), c.sourceCjk);
    EXPECT_EQ(d.TargetSpaced(), c.targetSpaced);
    EXPECT_EQ(d.TargetCjk(), c.targetCjk);
  }
}

TEST(Direction, TheProgramsDirectionIsWhatWasLastSet) {
  // The value outlives this test, so it must be put back or later tests would start with an empty
  // direction.
  const Direction saved = TheDirection();
  SetDirection(Direction(Lang::Chinese, Lang::English));
  EXPECT_TRUE(TheDirection().IsChineseToEnglish());
  SetDirection({});
  EXPECT_TRUE(TheDirection().Empty());
  EXPECT_EQ(TheDirection().Code(), L"");
  SetDirection(saved);
}
