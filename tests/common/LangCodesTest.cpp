/*
 * Pins the tables that tie together a language's number, its code character, its list position and
 * its names, along with six-digit dates and the short codes of translation engines. Most tests run
 * rows of input and expected output, including values just outside the valid ones. Number and
 * character conversions are also chained to show that they undo each other for the supported
 * languages. The test of today's date is the one that depends on the clock.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "common/LangCodes.h"

using namespace common;

TEST(LangCodes, DirectionTestsReadOneCharacterEach) {
  struct Case {
    // An unknown character makes both tests of its own side false and leaves the other side alone:
    // "B1" still has a spaced target.
    const wchar_t* code;
    bool spacedSource, cjkSource, spacedTarget, cjkTarget;
  };
  const Case cases[] = {
      {L"12", true, false, false, true},  {L"21", false, true, true, false},
      {L"2U", false, true, true, false},  {L"YA", true, false, true, false},
      {L"34", false, true, false, true},  {L"9Y", true, false, true, false},
      {L"B1", false, false, true, false},  // "B" names no language
      {L"a5", false, false, true, false},  // small letters are not code characters
      {L"1", true, false, false, false},   // one character: no target
      {L"", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code \"" << c.code << "\"");
    const Direction direction = Direction::FromCode(c.code);
    EXPECT_EQ(direction.SourceSpaced(), c.spacedSource);
    EXPECT_EQ(direction.SourceCjk(), c.cjkSource);
    EXPECT_EQ(direction.TargetSpaced(), c.spacedTarget);
    EXPECT_EQ(direction.TargetCjk(), c.cjkTarget);
  }
}

TEST(LangCodes, ListPositionsOfTurkishAndArabic) {
  // Language numbers jump from 10 to 30 and 34, while list positions run on with 11 and 12, so
  // these two need a mapping. Other values pass through unchanged, even -1; nothing is clamped or
  // rejected.
  EXPECT_EQ(LanguageListIndexToNumber(11), 30);
  EXPECT_EQ(LanguageListIndexToNumber(12), 34);
  EXPECT_EQ(LanguageNumberToListIndex(30), 11);
  EXPECT_EQ(LanguageNumberToListIndex(34), 12);
  for (int unchanged : {0, 1, 10, 13, 29, 35, -1}) {
    EXPECT_EQ(LanguageListIndexToNumber(unchanged), unchanged);
    EXPECT_EQ(LanguageNumberToListIndex(unchanged), unchanged);
  }
}

TEST(LangCodes, NumberToCodeCharOnlyForTheTwelveLanguages) {
  const std::pair<int, const wchar_t*> known[] = {{1, L"1"},  {5, L"5"},  {9, L"9"},
                                                  {10, L"A"}, {30, L"U"}, {34, L"Y"}};
  for (const auto& [number, code] : known) EXPECT_EQ(LanguageNumberToCodeChar(number), code);
  // The neighbours of 30 and 34 are tested because the numbers have gaps: a plain range check up
  // to 34 would wrongly accept 11 or 31.
  for (int number : {0, 11, 20, 29, 31, 33, 35, -1, 100})
    EXPECT_EQ(LanguageNumberToCodeChar(number), L"") << number;
}

TEST(LangCodes, CodeCharToLanguageNumber) {
  // The rows follow one subtraction per character range: from '0' on 48, from 'A' on 55, from 'a'
  // on 62, and below '0' the character's own value. So 'U' is 85 - 55 = 30 and '@' is 64 - 48 =
  // 16. Results are not unique: 'Z' and 'a' both give 35, so a number does not prove that the
  // character was a valid code.
  const std::pair<wchar_t, int> cases[] = {
      {L'U', 30}, {L'Y', 34}, {L'A', 10}, {L'Z', 35}, {L'1', 1}, {L'0', 0},
      {L'a', 35}, {L'z', 60}, {L'@', 16}, {L'`', 41}, {L' ', 32}, {L'/', 47},
  };
  for (const auto& [c, number] : cases) EXPECT_EQ(CodeCharToLanguageNumber(c), number) << static_cast<int>(c);
  // Every language's code character leads back to its number.
  for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30, 34})
    EXPECT_EQ(CodeCharToLanguageNumber(LanguageNumberToCodeChar(number)[0]), number);
}

TEST(LangCodes, LanguageNameAndCode) {
  struct Case {
    wchar_t codeChar;
    // The style picks the language in which the name is written, and the flag picks the full name
    // (0) or the short code (1). For example, '4' in style 3 gives "韓国語" or "韩".
    int style, flag;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L'Y', 2, 0, L"阿文"},     {L'5', 1, 0, L"Germany"},     {L'5', 1, 1, L"DE"},
      {L'7', 1, 1, L"SP"},       {L'A', 1, 1, L"PU"},          {L'A', 1, 0, L"Portuguese"},
      {L'U', 1, 1, L"TR"},       {L'2', 2, 1, L"中"},          {L'4', 2, 0, L"韩文"},
      {L'4', 3, 0, L"韓国語"},   {L'4', 3, 1, L"韩"},          {L'7', 3, 0, L"スペイン語"},
      {L'7', 3, 1, L"西"},       {L'A', 3, 0, L"萄語"},        {L'1', 0, 0, L"English"},
      {L'1', 9, 1, L"EN"},       // any other style is the English one
      {static_cast<wchar_t>(0x131), 1, 0, L"English"},  // only the low eight bits count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "char " << static_cast<int>(c.codeChar) << " style "
                                    << c.style << " flag " << c.flag);
    EXPECT_EQ(LanguageNameAndCode(c.codeChar, c.style, c.flag), c.expected);
  }
  // '中' is 0x4E2D, whose low eight bits are 0x2D, a hyphen, so it stays unknown even after the cut
  // to one byte.
  for (wchar_t unknown : {L'B', L'0', L'中'}) {
    for (int style : {1, 2, 3}) {
      EXPECT_EQ(LanguageNameAndCode(unknown, style, 0), L"");
      EXPECT_EQ(LanguageNameAndCode(unknown, style, 1), L"");
    }
  }
  // Direction names join the Chinese-style codes of both characters.
  EXPECT_EQ(LanguageNameAndCode(L'1', 2, 1) + LanguageNameAndCode(L'2', 2, 1), L"英中");
}

TEST(LangCodes, SixDigitDates) {
  auto date = [](int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0. The zeroed struct leaves the fields not
    // set here defined.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return t;
  };
  EXPECT_EQ(FormatYymmdd(date(2025, 1, 1)), L"250101");
  EXPECT_EQ(FormatYymmdd(date(2024, 3, 5)), L"240305");
  EXPECT_EQ(FormatYymmdd(date(1999, 12, 31)), L"991231");
  // Only the last two digits of the year are kept, so 2100 gives "00" and dates do not sort across
  // a century.
  EXPECT_EQ(FormatYymmdd(date(2100, 10, 9)), L"001009");

  // Today's date, taken around the call so that midnight cannot make it flaky.
  auto localToday = [] {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    // Local time, not UTC: around midnight the two differ by a day, and TodayYymmdd must follow
    // the local one.
    localtime_r(&now, &t);
    return FormatYymmdd(t);
  };
  const std::wstring before = localToday();
  const std::wstring today = TodayYymmdd();
  const std::wstring after = localToday();
  EXPECT_TRUE(today == before || today == after) << "got " << testing::PrintToString(today);
}

TEST(LangCodes, EngineNameToCode) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"Google", L"GG"},    {L"google", L"GG"},     {L"谷歌", L"GG"},     {L"小牛", L"XN"},
      {L"墨川远帆", L"YF"},  {L"墨远", L"YF"},       {L"墨远川帆", L"YF"}, {L"搜狗", L"SG"},
      {L"澄澜", L"VL"},      {L"澄澜F1", L"VL"},     {L"百度", L"BD"},     {L"Orlin_3.5", L"G3"},
      {L"Orlin_35", L"G3"},  {L"Orlin_4.0", L"G4"},  {L"Orlin_40", L"G4"}, {L"DeepL", L"DL"},
      {L"DeepSeek", L"DS"},  {L"DouBao", L"DB"},     {L"澄澜GAI", L"GA"},
      // Exact and case-sensitive; everything else is the service's own engine.
      {L"Google Translate", L"AT"}, {L"GOOGLE", L"AT"}, {L"deepl", L"AT"}, {L"", L"AT"},
      {L" Google", L"AT"},
  };
  // The whole name has to match. A prefix test would go wrong, since "澄澜" and "澄澜F1" give VL but
  // "澄澜GAI" gives GA.
  for (const auto& [name, code] : cases) EXPECT_EQ(EngineNameToCode(name), code) << name;
}

TEST(LangCodes, StripEngineMessagePrefix) {
  // A known name goes together with "=msg:", while elsewhere only "=msg" is cut, so
  // "Other=msg:Hallo" keeps "Other:". The known prefixes have to go first: with "=msg" already
  // cut, "DeepL=msg:" would no longer match and the name would stay. Removal works anywhere in the
  // text and repeatedly, not just at the start.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"DeepL=msg:Hallo", L"Hallo"},
      {L"Other=msg:Hallo", L"Other:Hallo"},  // unknown engines keep name and colon
      {L"no prefix here", L"no prefix here"},
      {L"", L""},
      {L"google=msg:Google=msg:text", L"text"},
      {L"百度=msg:a 百度=msg:b", L"a b"},
      {L"澄澜F1=msg:译文", L"译文"},
      {L"澄澜GAI=msg:译文", L"译文"},
      {L"Orlin_35=msg:x", L"x"},
      {L"DouBao=msg:DeepSeek=msg:y", L"y"},
      {L"a=msgb=msg", L"ab"},
  };
  for (const auto& [answer, expected] : cases)
    EXPECT_EQ(StripEngineMessagePrefix(answer), expected) << answer;
}
