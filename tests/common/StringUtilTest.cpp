/*
 * Checks the string helpers for splitting, trimming, replacing and changing letter case. Most
 * tests run a table of inputs and expected results through one helper and print the input when a
 * row fails. The edge cases are empty texts, empty patterns or separators, and characters outside
 * ASCII.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/StringUtil.h"

using namespace common;

// The text is trimmed first and then cut, and blanks after a separator are skipped: "  a , b  "
// becomes "a , b" and gives "a " and "b". With keepEmpty set, ", ," yields three empty parts, yet
// a text that is blank throughout yields none.
TEST(StringUtil, SplitToArray) {
  struct Case {
    const wchar_t* text;
    const wchar_t* separator;
    int keepEmpty;
    std::vector<std::wstring> expected;
  };
  const Case cases[] = {
      {L"a,b,c", L",", 0, {L"a", L"b", L"c"}},
      {L"  a , b  ", L",", 0, {L"a ", L"b"}},  // blanks before a separator stay, after it go
      {L"a,\tb", L",", 0, {L"a", L"b"}},
      {L"a,\u3000b", L",", 0, {L"a", L"b"}},
      {L"a,,b", L",", 0, {L"a", L"b"}},
      {L"a,,b", L",", 1, {L"a", L"", L"b"}},
      {L"a,", L",", 0, {L"a"}},
      {L"a,", L",", 1, {L"a", L""}},
      {L",a", L",", 0, {L"a"}},
      {L",a", L",", 1, {L"", L"a"}},
      {L", ,", L",", 1, {L"", L"", L""}},
      {L"a||b||c", L"||", 0, {L"a", L"b", L"c"}},
      {L"a|b", L"||", 0, {L"a|b"}},
      {L"aXbxc", L"x", 0, {L"aXb", L"c"}},  // case-sensitive
      {L"甲，乙，丙", L"，", 0, {L"甲", L"乙", L"丙"}},
      {L"\U0001F600|b", L"|", 0, {L"\U0001F600", L"b"}},
      {L" a b ", L"", 0, {L"a b"}},  // no separator: the whole trimmed text
      {L"   ", L",", 1, {}},
      {L"", L",", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\" separator \"" << c.separator
                                    << "\" keep " << c.keepEmpty);
    // The old entry shows that the result replaces the vector's content, even when there are no
    // parts.
    std::vector<std::wstring> parts{L"old"};
    EXPECT_EQ(SplitToArray(c.text, c.separator, parts, c.keepEmpty),
              static_cast<int>(c.expected.size()));
    EXPECT_EQ(parts, c.expected);
  }
}

TEST(StringUtil, WhiteSpaceAndTrimming) {
  for (wchar_t c : {L' ', L'\t', L'\n', L'\v', L'\f', L'\r', L'\u3000', L'\u2003', L'\u2028'})
    EXPECT_TRUE(IsWhiteSpace(c)) << static_cast<int>(c);
  // The no-break spaces U+00A0, U+2007 and U+202F do not count as white space, so trimming leaves
  // them in place.
  for (wchar_t c : {L'a', L'\0', L'\u00a0', L'\u2007', L'\u202f', L'\ufeff', L'_'})
    EXPECT_FALSE(IsWhiteSpace(c)) << static_cast<int>(c);

  EXPECT_EQ(TrimmedWhiteSpace(L" \t a b \r\n"), L"a b");
  EXPECT_EQ(TrimmedWhiteSpace(L"\u3000中文\u3000"), L"中文");
  EXPECT_EQ(TrimmedWhiteSpace(L" \n "), L"");
  std::wstring bars = L"||a|b||";
  EXPECT_EQ(TrimRightChar(TrimLeftChar(bars, L'|'), L'|'), L"a|b");
  std::wstring only = L"^^^";
  EXPECT_EQ(TrimRightChar(only, L'^'), L"");
}

// The search moves from left to right and goes on behind each match: in "aaa" the pattern "aa"
// matches at 0, the single "a" left over stays, and the result is "ba" with a count of 1. An empty
// pattern changes nothing.
TEST(StringUtil, ReplaceAllWide) {
  struct Case {
    const wchar_t *text, *pattern, *replacement, *expected;
    int count;
  };
  const Case cases[] = {
      {L"a.b.c", L".", L"..", L"a..b..c", 2},  // an inserted replacement is not searched again
      {L"aaa", L"aa", L"b", L"ba", 1},
      {L"abc", L"", L"x", L"abc", 0},
      {L"", L"a", L"b", L"", 0},
      {L"=msg=msg", L"=msg", L"", L"", 2},
      {L"中文中", L"中", L"X", L"X文X", 2},
  };
  for (const auto& c : cases) {
    std::wstring text = c.text;
    EXPECT_EQ(ReplaceAllWide(text, c.pattern, c.replacement), c.count) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// The mapping is one character to one character, so "ß", whose capital form would be "SS", stays
// as it is. The pair at U+10428 needs a wchar_t of 32 bits.
TEST(StringUtil, SimpleCaseMappingIgnoresTheProcessLocale) {
  const std::pair<wchar_t, wchar_t> pairs[] = {
      {L'a', L'A'},           {L'z', L'Z'},           {L'\u00e9', L'\u00c9'},
      {L'\u0436', L'\u0416'},  {L'\u03b1', L'\u0391'},  {L'\uff41', L'\uff21'},
      {L'\U00010428', L'\U00010400'},
  };
  for (const auto& [lower, upper] : pairs) {
    EXPECT_EQ(ToUpperChar(lower), upper) << static_cast<int>(lower);
    EXPECT_EQ(ToLowerChar(upper), lower) << static_cast<int>(upper);
  }
  for (wchar_t unchanged : {L'中', L'1', L'{', L'\u00df', L'\0'}) {
    EXPECT_EQ(ToUpperChar(unchanged), unchanged);
    EXPECT_EQ(ToLowerChar(unchanged), unchanged);
  }
  EXPECT_EQ(ToUpperText(L"Straße 中 éa"), L"STRAßE 中 ÉA");
  EXPECT_EQ(ToLowerText(L"ÉCOLE Ж"), L"école ж");
}
