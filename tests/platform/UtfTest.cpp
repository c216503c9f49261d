/*
 * Checks the conversions between UTF-8, UTF-16 and wide strings: valid text survives a round trip,
 * and malformed input turns into U+FFFD.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"

using namespace platform;

TEST(Utf, RoundTripsAllPlanes) {
  // The characters take 1, 2, 3, 4 and 1 bytes in UTF-8; the fourth needs a surrogate pair in
  // UTF-16.
  const std::wstring text = L"a\u00e9\u4e2d\U0001F600z";
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
  EXPECT_EQ(Utf16ToWide(WideToUtf16(text)), text);
  EXPECT_EQ(Utf16LEToWide(WideToUtf16LE(text)), text);
  EXPECT_EQ(WideToUtf16(L"\U0001F600"), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(WideToUtf8(L"\u4e2d\u6587"), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(Utf, MalformedInputBecomesReplacement) {
  struct Case { std::string bytes; std::wstring expected; };
  const Case cases[] = {
      {"\xC3", L"\uFFFD"},                  // truncated sequence
      {"\xC0\xAF", L"\uFFFD\uFFFD"},        // overlong
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"a\xFF" "b", L"a\uFFFDb"},
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  // Longer than the results below, so text left over from an earlier call would show.
  std::wstring reused = L"a longer text of an earlier record";
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.bytes), c.expected);
    Utf8ToWide(c.bytes, reused);
    EXPECT_EQ(reused, c.expected);
    EXPECT_FALSE(IsValidUtf8(c.bytes));
  }
  EXPECT_EQ(Utf16ToWide(std::u16string{0xD800, u'a'}), L"\uFFFDa");
  EXPECT_EQ(Utf16ToWide(std::u16string{0xDC00}), L"\uFFFD");
  // The length is given because of the zero byte; the odd third byte is half a unit and becomes
  // U+FFFD.
  EXPECT_EQ(Utf16LEToWide(std::string("a\0b", 3)), L"a\uFFFD");
  EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}
