#include <gtest/gtest.h>

#include "common/TextClass.h"

using namespace common;

TEST(TextClass, CharClassSignature) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"", L""},
      {L"123", L"10000"},
      {L"3.5", L"12000"},
      {L"1.2.3", L"12000"},
      {L"A-12", L"10305M-"},
      {L"10-20", L"10005M-"},
      {L"1-", L"10005M-"},
      {L"-12", L"10005"},  // a leading "-" alone is a sign, not a range
      {L"-1-2", L"10005M-"},
      {L"A4", L"10300"},
      {L"a1", L"10040"},
      {L"Fig.3a", L"12340"},
      {L"1/2", L"10005"},
      {L"1[", L"10005"},
      {L"1`", L"10005"},
      {L"1~", L"10005"},
      {L"1:?", L"10005"},
      {L"12 mm", L"-1"},  // the blank is of the class other
      {L"abc", L"-1"},    // no digit
      {L"x@1", L"-1"},
      {L"1\x7f", L"-1"},
      {L"1\t", L"-1"},
      {L"１", L"-1"},  // a full-width digit is not a digit
      {L"1中", L"-1"},
      {L"1\U0001F600", L"-1"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(CharClassSignature(text), expected) << text;
}

TEST(TextClass, ClassifyCodeToken) {
  const std::pair<const wchar_t*, int> cases[] = {
      {L"", -1},
      {L"2024", 1},
      {L"0", 1},
      {L"3.14", 2},
      {L"1..2", 2},
      {L".5", 2},
      {L".", 0},
      {L".........", 10},  // nine points total exactly 10
      {L"FIG", 3},
      {L"S100", 3},
      {L"A.1", 3},
      {L"ab12", 3},  // "a" and "b" count as letters
      {L"a", 3},
      {L"c1", 4},    // other small letters count as other characters
      {L"abc", 4},
      {L"1-2", 4},
      {L"中文", 4},
      {L"\U0001F600", 4},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ClassifyCodeToken(text), expected) << text;
}

TEST(TextClass, IsNominalPosTag) {
  const wchar_t* nominal[] = {L"adj",   L"adj|Me|n", L"adj|n",      L"adj|no", L"adj|pn",
                              L"Me|n",  L"n",        L"n|adj",      L"NB",     L"no",
                              L"no|adj", L"Pla|n",   L"pn",         L"tim",    L"",
                              L"adj|art|pn", L"adj|art|n|pn", L"no|art", L"S", L"SS"};
  for (const wchar_t* tag : nominal) EXPECT_TRUE(IsNominalPosTag(0, tag)) << tag;

  const std::pair<const wchar_t*, bool> others[] = {
      {L"v", false},  {L"vS", true},    {L"ST", true}, {L"N", false},
      {L"adv", false}, {L"n|v", false}, {L" n", false}, {L"s", false},
  };
  for (const auto& [tag, expected] : others) EXPECT_EQ(IsNominalPosTag(0, tag), expected) << tag;

  // The Ctrl mode accepts any tag.
  EXPECT_TRUE(IsNominalPosTag(17, L"v"));
  EXPECT_FALSE(IsNominalPosTag(16, L"v"));
}
