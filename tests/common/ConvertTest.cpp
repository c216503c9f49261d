/*
 * Checks the conversions between wide text, UTF-8 and the ANSI code page, then the number,
 * point-size and replacement helpers, and last the time and system names. Tests whose result
 * depends on the code page use the AnsiCodePageTest fixture, which fixes it through an environment
 * variable; the others must hold under any setting. Most are tables of input and expected output,
 * with a trace or message that names the failing row. The Chinese constants give one text in three
 * encodings and tie the conversion and buffer tests together.
 */
#include "common/Convert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cwchar>
#include <string>
#include <utility>
#include <regex>

#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"

namespace common {
namespace {

// Two characters, which take four bytes in GBK and six in UTF-8. The buffer sizes and lengths
// expected further down follow from these counts.
const std::wstring kChinese = L"中文";
const std::string kChineseGbk = "\xD6\xD0\xCE\xC4";
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

// The legacy code page of the stored files: GBK unless a test says otherwise.
class AnsiCodePageTest : public ::testing::Test {
 protected:
  // As a member it is constructed before each test body and destroyed after it, so the setting
  // covers the whole test. A test of ANSI conversions must use this fixture, or it depends on the
  // environment it runs in.
  platform_test::ScopedEnv codePage_{"VELUMIR_CODEPAGE", "936"};
};

// ---- Unicode text and UTF-8 ----

struct Utf8Case {
  const wchar_t* text;
  const char* utf8;
};

// Prints the UTF-8 form in quotes, so that the row with the empty text is still visible in a
// failure message.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << '"' << c.utf8 << '"'; }

class Utf8RoundTrip : public ::testing::TestWithParam<Utf8Case> {};

// The CString and WString variants must agree with each other as well as with the table, so a
// change to one of them has to be made to both.
TEST_P(Utf8RoundTrip, ConvertsBothWays) {
  const auto& c = GetParam();
  EXPECT_EQ(CStringToUtf8(c.text), c.utf8);
  EXPECT_EQ(WStringToUtf8(c.text), c.utf8);
  EXPECT_EQ(Utf8ToCString(c.utf8), c.text);
  EXPECT_EQ(Utf8ToWString(c.utf8), c.text);
}

// Letters outside GBK must survive: Unicode text never passes through the ANSI code page.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8RoundTrip,
    ::testing::Values(Utf8Case{L"", ""}, Utf8Case{L"plain", "plain"},
                      Utf8Case{L"中文", "\xE4\xB8\xAD\xE6\x96\x87"},
                      Utf8Case{L"ğİş", "\xC4\x9F\xC4\xB0\xC5\x9F"},
                      Utf8Case{L"سلام", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
                      Utf8Case{L"\U0001F600", "\xF0\x9F\x98\x80"}));

TEST_F(AnsiCodePageTest, UnicodeConversionsKeepLettersTheCodePageLacks) {
  const std::wstring arabicTurkish = L"سلام ğ";
  EXPECT_EQ(Utf8ToCString(CStringToUtf8(arabicTurkish)), arabicTurkish);
  // Each letter missing from the code page becomes one question mark, four for the Arabic word and
  // one for the Turkish letter, while the space between them survives.
  EXPECT_EQ(CStringToAnsi(arabicTurkish), "???? ?");
}

TEST(Utf8Conversion, MalformedUtf8BecomesReplacementCharacters) {
  const char* inputs[] = {
      "a\xE4\xB8",              // truncated sequence
      "a\xC0\xAF",              // overlong "/"
      "a\xED\xA0\x80",          // encoded surrogate
      "a\xFF\xFE",              // bytes that never occur
      "a\x80\x80",              // stray continuation bytes
      "a\xF4\x90\x80\x80",      // above U+10FFFF
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    std::wstring text = Utf8ToCString(input);
    // Fatal, because the next check indexes the first character.
    ASSERT_FALSE(text.empty());
    // The valid byte before the damage must be kept; only the malformed part is replaced.
    EXPECT_EQ(text[0], L'a');
    // Asks for at least one replacement character and leaves open how many a broken sequence
    // yields.
    EXPECT_NE(text.find(L'\uFFFD'), std::wstring::npos);
    EXPECT_TRUE(platform::IsValidUtf8(CStringToUtf8(text)));
  }
}

TEST(Utf8Conversion, StraySurrogatesAndOutOfRangeValuesGiveValidUtf8) {
  // The values are appended one by one because a literal cannot name a surrogate or a number above
  // 10FFFF.
  std::wstring text = L"x";
  text += static_cast<wchar_t>(0xD800);
  // High and low surrogate stand in pairing order here, yet they must not be joined into one
  // character: each becomes its own EF BF BD.
  text += static_cast<wchar_t>(0xDC00);
  // One past the last Unicode code point. It fits only where wchar_t is wider than 16 bits.
  text += static_cast<wchar_t>(0x110000);
  std::string utf8 = CStringToUtf8(text);
  EXPECT_TRUE(platform::IsValidUtf8(utf8));
  EXPECT_EQ(utf8, "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// ---- ANSI code page ----

TEST_F(AnsiCodePageTest, ChineseRoundTripsThroughGbk) {
  EXPECT_EQ(CStringToAnsi(kChinese), kChineseGbk);
  EXPECT_EQ(WStringToAnsi(kChinese), kChineseGbk);
  EXPECT_EQ(AnsiToCString(kChineseGbk), kChinese);
  EXPECT_EQ(AnsiToWString(kChineseGbk), kChinese);
  // This variant takes a char pointer, which is why it can also be asked about null.
  EXPECT_EQ(AnsiToString(kChineseGbk.c_str()), kChinese);
  EXPECT_EQ(AnsiToUtf8(kChineseGbk), kChineseUtf8);
  EXPECT_EQ(Utf8ToAnsi(kChineseUtf8), kChineseGbk);
}

TEST_F(AnsiCodePageTest, EmptyAndNullGiveEmptyTexts) {
  EXPECT_EQ(CStringToAnsi(L""), "");
  EXPECT_EQ(AnsiToCString(""), L"");
  EXPECT_EQ(AnsiToString(nullptr), L"");
  EXPECT_EQ(AnsiToUtf8(""), "");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

TEST_F(AnsiCodePageTest, AnsiToWStringEndsAtTheFirstZero) {
  // The zero is added as a counted string, since a plain "\0" literal would append nothing.
  std::string withZero = kChineseGbk + std::string(1, '\0') + "tail";
  EXPECT_EQ(AnsiToWString(withZero), kChinese);
  EXPECT_EQ(AnsiToUtf8(withZero), kChineseUtf8);
  // Two Chinese characters, the zero and the four letters of "tail" make seven.
  EXPECT_EQ(AnsiToCString(withZero).size(), 7u);  // the plain conversion keeps it all
}

TEST_F(AnsiCodePageTest, MalformedGbkNeverCrashes) {
  // A lone lead byte, one after a letter, a pair outside the code page and a lead byte with a
  // wrong second byte. The test asks only for valid UTF-8 afterwards, not for particular
  // substitutes.
  for (const char* bad : {"\xD6", "a\xD6", "\xFF\xFF", "\x81\x20"}) {
    SCOPED_TRACE(bad);
    std::wstring text = AnsiToCString(bad);
    EXPECT_TRUE(platform::IsValidUtf8(CStringToUtf8(text)));
    EXPECT_TRUE(platform::IsValidUtf8(AnsiToUtf8(bad)));
  }
}

// ---- Terminated buffers ----

TEST(AllocatedBuffers, Utf8AllocHoldsTheTextAndATerminator) {
  // Empty text still gives a buffer, holding just the terminator, so callers can tell it from a
  // null result.
  auto empty = CStringToUtf8Alloc(L"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], '\0');
  auto chinese = CStringToUtf8Alloc(kChinese);
  ASSERT_NE(chinese, nullptr);
  EXPECT_STREQ(chinese.get(), kChineseUtf8.c_str());
}

// Null means there is no text and is refused, whereas an empty string is a text and clears the
// output. A caller can rely on the old value after false.
TEST(AllocatedBuffers, Utf8AssignLeavesTheOutputAloneForNull) {
  std::wstring out = L"old";
  EXPECT_FALSE(Utf8ToCStringAssign(out, nullptr));
  EXPECT_EQ(out, L"old");
  EXPECT_TRUE(Utf8ToCStringAssign(out, ""));
  EXPECT_EQ(out, L"");
  EXPECT_TRUE(Utf8ToCStringAssign(out, kChineseUtf8.c_str()));
  EXPECT_EQ(out, kChinese);
}

TEST_F(AnsiCodePageTest, AnsiAllocsConvertBothWays) {
  auto ansi = WideToAnsiAlloc(kChinese);
  ASSERT_NE(ansi, nullptr);
  EXPECT_STREQ(ansi.get(), kChineseGbk.c_str());
  auto wide = AnsiToWideAlloc(kChineseGbk.c_str());
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::wstring(wide.get()), kChinese);
  // Unlike Utf8ToCStringAssign, this one turns null into an empty, terminated buffer.
  auto fromNull = AnsiToWideAlloc(nullptr);
  ASSERT_NE(fromNull, nullptr);
  EXPECT_EQ(fromNull[0], L'\0');
}

TEST_F(AnsiCodePageTest, CopyToAnsiBufferNeedsRoomForTheTerminator) {
  // The length is in bytes and leaves out the terminator, so a caller must allocate one more.
  EXPECT_EQ(AnsiLength(kChinese), 4u);
  EXPECT_EQ(AnsiLength(L""), 0u);

  // Four bytes of text and the terminator: the smallest size that succeeds.
  char exact[5];
  EXPECT_TRUE(CopyToAnsiBuffer(kChinese, exact, sizeof exact));
  EXPECT_EQ(std::string(exact), kChineseGbk);

  // Room for the text but not for its terminator. The fill shows which bytes the failing call
  // touches.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_FALSE(CopyToAnsiBuffer(kChinese, small, sizeof small));
  // A failed copy leaves an empty string rather than a shortened one, which could end in half a
  // character.
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(small[1], 'x');  // nothing written past the terminator
  // With no buffer at all, even the terminator must not be written.
  EXPECT_FALSE(CopyToAnsiBuffer(kChinese, nullptr, 0));
}

// ---- Numbers ----

TEST(IntToString, WritesSignedDecimal) {
  EXPECT_EQ(IntToString(-5), L"-5");
  EXPECT_EQ(IntToString(0), L"0");
  EXPECT_EQ(IntToString(123), L"123");
  // INT_MIN has no positive counterpart in int, so a version that negates first and then writes
  // digits would overflow here.
  EXPECT_EQ(IntToString(INT_MIN), L"-2147483648");
  EXPECT_EQ(IntToString(INT_MAX), L"2147483647");
}

// Reading stops at the first character that does not fit, so "12-3" gives 12. Numbers out of range
// are clamped to INT_MAX or INT_MIN, a case for which atoi itself promises nothing.
TEST(StringToInt, ReadsTheLeadingNumberAsAtoiDoes) {
  struct Case {
    const wchar_t* text;
    int value;
  } cases[] = {
      {L" 42abc", 42},       {L"abc", 0},          {L"-7", -7},
      {L"+5", 5},            {L"\t\r\n\v\f 9", 9}, {L"", 0},
      {L"- 5", 0},           {L"=", 0},            {L"12-3", 12},
      {L"１２", 0},          // full-width digits are no number
      {L"\u3000 5", 0},      // nor is the ideographic space white space here
      {L"2147483647", INT_MAX}, {L"99999999999", INT_MAX},
      {L"-2147483648", INT_MIN}, {L"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    EXPECT_EQ(StringToInt(c.text), c.value);
  }
}

// The longest valid start counts: "0xg" is the 0 before the x, "7e" is 7 because its exponent has
// no digits, and "1,5" is 1 because only a point separates decimals. The values are compared
// exactly, without a tolerance.
TEST(StringToFloat, ReadsTheLeadingNumberAsAtofDoesInto32Bits) {
  struct Case {
    const wchar_t* text;
    float value;
  } cases[] = {
      {L"12.5", 12.5f},   {L"abc", 0.0f},      {L"", 0.0f},       {L" -3.5e2x", -350.0f},
      {L".5", 0.5f},      {L"5.", 5.0f},       {L"+2", 2.0f},     {L"+-1", 0.0f},
      {L"1,5", 1.0f},     {L"0x1p3", 8.0f},    {L"0x10", 16.0f},  {L"0xg", 0.0f},
      {L"1e-999", 0.0f},  {L"１", 0.0f},       {L"7e", 7.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    EXPECT_EQ(StringToFloat(c.text), c.value);
  }
}

TEST(StringToFloat, ReturnsTheNearestSinglePrecisionValue) {
  float tenth = StringToFloat(L"0.1");
  EXPECT_EQ(tenth, 0.1f);
  // As a double, 0.1f differs from 0.1, which shows that the result was really rounded to 32 bits.
  EXPECT_NE(static_cast<double>(tenth), 0.1);
}

TEST(StringToFloat, OverflowInfinityAndNan) {
  EXPECT_EQ(StringToFloat(L"1e999"), INFINITY);
  EXPECT_EQ(StringToFloat(L"-1e999"), -INFINITY);
  EXPECT_EQ(StringToFloat(L"1e39"), INFINITY);  // fits a double, not a float
  // The digits before the exponent count too: this is 1e993, still too large, and the next one is
  // 1e-994, still too small.
  EXPECT_EQ(StringToFloat(L"0.000001e999"), INFINITY);
  EXPECT_EQ(StringToFloat(L"100000e-999"), 0.0f);
  EXPECT_EQ(StringToFloat(L"Infinity"), INFINITY);
  // NaN is not equal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(StringToFloat(L"nan")));
}

// The size boxes show and read points to the half point: 10.5 is the common Chinese body size.
TEST(PointsText, ShowsWholeAndHalfPoints) {
  // A point is 20 twips and the result moves in steps of 10. A value midway goes up: 215 is 10.75
  // points and shows 11, 205 is 10.25 and shows 10.5. Negative sizes show 0.
  const std::pair<int, const wchar_t*> cases[] = {
      {240, L"12"}, {210, L"10.5"}, {200, L"10"}, {215, L"11"}, {205, L"10.5"},
      {190, L"9.5"}, {0, L"0"}, {-40, L"0"}, {32760, L"1638"}};
  for (const auto& [twips, text] : cases) EXPECT_EQ(common::PointsText(twips), text) << twips;
}

TEST(TwipsOfPointsText, ReadsPointsToTheHalfPoint) {
  // "10.25" is 20.5 half points, rounded to 21 and so 210 twips, while "10.2" is 20.4, rounded to
  // 20 and so 200. Results stop at 32760 twips, the 1638 points that PointsText also shows; text
  // without a positive number gives 0.
  const std::pair<const wchar_t*, int> cases[] = {
      {L"10.5", 210}, {L"12", 240}, {L" 9.5", 190}, {L"10.25", 210}, {L"10.2", 200},
      {L"14 pt", 280}, {L"1638", 32760}, {L"5000", 32760}, {L"大", 0}, {L"", 0},
      {L"0", 0}, {L"-3", 0}, {L"nan", 0}};
  for (const auto& [text, twips] : cases) {
    EXPECT_EQ(common::TwipsOfPointsText(text), twips) << std::string(text, text + wcslen(text));
  }
}

// The output is written on failure too, with the number read so far or the largest value, so
// callers must test the result and not the value. A minus sign wraps modulo 2^32: "-1" gives
// 4294967295 and "-4294967295" gives 1.
TEST(ParseUnsigned, AcceptsOnlyOneWholeNumberInRange) {
  struct Case {
    const char* text;
    bool ok;
    unsigned value;
  } cases[] = {
      {"123", true, 123},
      {" 7", true, 7},
      {"+8", true, 8},
      {"-1", true, 4294967295u},
      {"-4294967295", true, 1},
      {"4294967295", true, 4294967295u},
      {"0", true, 0},
      {"12a", false, 12},
      {"7 ", false, 7},
      {"", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {"99999999999", false, 4294967295u},
      {"4294967296", false, 4294967295u},
      {"-4294967296", false, 4294967295u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects 555, so a call that fails to write the output is caught.
    unsigned value = 555;
    EXPECT_EQ(ParseUnsigned(c.text, value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

TEST(UnsignedToString, WritesDecimal) {
  // Old content must be replaced, not appended to.
  std::string out = "old";
  EXPECT_TRUE(UnsignedToString(out, 0));
  EXPECT_EQ(out, "0");
  EXPECT_TRUE(UnsignedToString(out, 4294967295u));
  EXPECT_EQ(out, "4294967295");
}

// Each search resumes behind the inserted text: turning "x" into "xx" would otherwise find its own
// output without end. In "aaa" the leftmost "aa" is taken and the single "a" left over stays,
// giving "ba". An empty pattern changes nothing.
TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanningReplacements) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"a.b.c", ".", "..", "a..b..c"},
      {"aaa", "aa", "b", "ba"},
      {"xyx", "x", "xx", "xxyxx"},
      {"abc", "d", "e", "abc"},
      {"abc", "", "e", "abc"},
      {"", "a", "b", ""},
      {"a\"b", "\"", "\\\"", "a\\\"b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    // The text is edited in place and also returned, so both have to be checked.
    EXPECT_EQ(ReplaceAll(text, c.pattern, c.replacement), c.result);
    EXPECT_EQ(text, c.result);
  }
}

TEST(RoundToDigits, RoundsHalfAwayFromZero) {
  // 1.25, 2.5 and 0.125 are exact in binary, so these are true ties: 1.25 scales to 12.5, goes to
  // 13 and back to 1.3. Negative ties move away from zero as well, -2.5 to -3.
  EXPECT_DOUBLE_EQ(RoundToDigits(1.25, 1), 1.3);
  EXPECT_DOUBLE_EQ(RoundToDigits(-2.5, 0), -3);
  EXPECT_DOUBLE_EQ(RoundToDigits(2.5, 0), 3);
  EXPECT_DOUBLE_EQ(RoundToDigits(0.125, 2), 0.13);
  EXPECT_DOUBLE_EQ(RoundToDigits(-0.125, 2), -0.13);
  EXPECT_DOUBLE_EQ(RoundToDigits(12.3456, 3), 12.346);
  EXPECT_EQ(RoundToDigits(0, 3), 0);
}

// ---- Time and system ----

TEST(GetLocalTimeText, FormatsWithLeadingZeros) {
  std::tm time{};
  // tm counts years from 1900 and months from 0, so month 2 is March.
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_hour = 9;
  time.tm_min = 7;
  time.tm_sec = 2;
  EXPECT_EQ(GetLocalTimeText(time), "2024-03-05 09:07:02");
  // The current time differs on each run, so only its shape can be checked.
  EXPECT_TRUE(std::regex_match(GetLocalTimeText(),
                               std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

TEST(GetOsVersionName, NamesTheSystemAndItsWordWidth) {
  std::string name = platform::WideToUtf8(GetOsVersionName());
  // One word without blanks, an optional version such as "10.0", then 32 or 64.
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\S+( \d+\.\d+)? (32|64))"))) << name;
  // A 64-bit program needs a 64-bit system, so the ending is certain here. A 32-bit program can
  // run on either kind, which leaves nothing to check.
  if constexpr (sizeof(void*) == 8) {
    EXPECT_TRUE(name.ends_with(" 64")) << name;
  }
}

}  // namespace
}  // namespace common
