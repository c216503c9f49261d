/*
 * Checks conversion between wide text and code pages, and the rule that picks a code page for
 * narrow text of unknown origin. Samples run in both directions, then error cases fix that an
 * unmappable character becomes a question mark and a bad byte U+FFFD, with the rest still
 * converted. AnsiCodePage follows the VELUMIR_CODEPAGE variable, with 936 as fallback, and feeds
 * the choice between that page and UTF-8; a byte order mark overrides both.
 */
#include "platform/CodePage.h"
#include "platform/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"

namespace platform {
namespace {

using platform_test::ScopedEnv;

TEST(CodePage, GbkRoundTripOfChinese) {
  const std::string bytes = WideToCodePage(L"中文", 936);
  EXPECT_EQ(bytes, "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(CodePageToWide(bytes, 936), L"中文");
}

struct Sample {
  int codePage;
  std::string bytes;
  std::wstring text;
};

class CodePageSample : public testing::TestWithParam<Sample> {};

TEST_P(CodePageSample, DecodesAndEncodesBack) {
  const Sample& s = GetParam();
  ASSERT_TRUE(IsCodePageSupported(s.codePage));
  EXPECT_EQ(CodePageToWide(s.bytes, s.codePage), s.text);
  EXPECT_EQ(WideToCodePage(s.text, s.codePage), s.bytes);
}

// The rows fix the Windows variants: byte 80 is the euro sign in 936, and A1A4 and A1AA give
// U+00B7 and U+2014, where some GB2312 tables give U+30FB and U+2015. The last row passes a length
// of 3, as a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    EachSupported, CodePageSample,
    testing::Values(Sample{936, "\xD6\xD0\xCE\xC4 \x80", L"中文 €"},
                    Sample{936, "\xA1\xA4\xA1\xAA", L"\u00B7\u2014"},
                    Sample{932, "\x93\xFA\x96\x7B\xB1", L"日本\uFF71"},
                    Sample{949, "\xC7\xD1\xB1\xDB\xA2\xE6", L"한글€"},
                    Sample{950, "\xA4\xA4\xA4\xE5\xA3\xE1", L"中文€"},
                    Sample{1250, "\x8A\xB9", L"\u0160\u0105"},
                    Sample{1251, "\xC0\xFF", L"\u0410\u044F"},
                    Sample{1252, "\x80\xE9", L"€é"},
                    Sample{1253, "\xC1\xF9", L"\u0391\u03C9"},
                    Sample{1254, "\xD0\xFD", L"\u011E\u0131"},
                    Sample{1255, "\xE0\xFA", L"\u05D0\u05EA"},
                    Sample{1256, "\xC7\xED", L"\u0627\u064A"},
                    Sample{1257, "\xC0\xE8", L"\u0104\u010D"},
                    Sample{1258, "\xC3\xD0", L"\u0102\u0110"},
                    Sample{20127, "Abc", L"Abc"},
                    Sample{28591, "\xE9\xFF", L"é\u00FF"},
                    Sample{kCodePageUtf8, "\xC3\xA9\xE4\xB8\xAD", L"é中"},
                    // Embedded zeros are ordinary characters at this level.
                    Sample{936, std::string("a\0b", 3), std::wstring(L"a\0b", 3)}));

TEST(CodePage, DecoderHoldingACharacterForCombiningMarksStillEmitsIt) {
  // CP1255 and CP1258 decoders keep the last base character until they see what follows.
  EXPECT_EQ(CodePageToWide("Ha", 1258), L"Ha");
  // The letter ends the input here, so it appears only if the decoder is flushed after the last
  // byte.
  EXPECT_EQ(CodePageToWide("\xE0", 1255), L"\u05D0");
  // ... and before a bad byte, so the order stays.
  EXPECT_EQ(CodePageToWide("\xE0\xFF\xE0", 1255), L"\u05D0\uFFFD\u05D0");
}

// Each character the code page lacks costs one question mark and the rest goes on, so a, U+1F600,
// b gives a?b in 936. The lone surrogate D800 and the value 110000, above the last Unicode value
// 10FFFF, are treated the same way; the latter needs a wchar_t wider than 16 bits.
TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
  const struct {
    std::wstring text;
    int codePage;
    std::string expected;
  } cases[] = {
      {L"a\U0001F600b", 936, "a?b"},
      {L"中", 1252, "?"},
      {L"€x", 932, "?x"},
      {L"é", 20127, "?"},
      {std::wstring(1, wchar_t(0xD800)) + L"z", 936, "?z"},
      {std::wstring(1, wchar_t(0x110000)), 1252, "?"},
      {L"中文\u0E01中", 936, "\xD6\xD0\xCE\xC4?\xD6\xD0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideToCodePage(c.text, c.codePage), c.expected) << c.codePage;
  }
}

// The first row splits its literal because \xFFb would be one escape. In the second, a blank
// cannot follow lead byte 81 in 936, so only 81 is replaced and the blank is read again as itself.
TEST(CodePage, InvalidBytesBecomeReplacementAndDecodingContinues) {
  const struct {
    std::string bytes;
    int codePage;
    std::wstring expected;
  } cases[] = {
      {"a\xFF" "b", 936, L"a\uFFFDb"},
      // A lead byte with a bad trail byte: the trail byte still decodes.
      {"\x81 x", 936, L"\uFFFD x"},
      // Cut off by the end of the input.
      {"\xD6\xD0\xCE", 936, L"中\uFFFD"},
      {"\x93", 932, L"\uFFFD"},
      {"x\x81y", 1252, L"x\uFFFDy"},
      {"\x80", 20127, L"\uFFFD"},
      {"\xC3", kCodePageUtf8, L"\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageToWide(c.bytes, c.codePage), c.expected) << c.codePage;
  }
}

TEST(CodePage, LongTextCrossesConversionChunks) {
  std::wstring text;
  std::string bytes;
  // Each round is two wide characters but three bytes, so a block boundary of the converter can
  // fall inside 中 and must not break it.
  for (int i = 0; i < 5000; ++i) {
    text += L"中a";
    bytes += "\xD6\xD0" "a";
  }
  text += L"\U0001F600";
  bytes += "?";
  EXPECT_EQ(WideToCodePage(text, 936), bytes);
  // The question mark would not decode back to U+1F600, so both ends are changed: FF is invalid in
  // 936 and must give one U+FFFD after the long valid part.
  bytes.back() = '\xFF';
  text.back() = L'\uFFFD';
  EXPECT_EQ(CodePageToWide(bytes, 936), text);
}

TEST(CodePage, UnsupportedCodePageGivesEmptyResults) {
  // The results are empty even for plain ASCII, so a caller that needs to tell this from empty
  // input has to ask IsCodePageSupported.
  for (int codePage : {0, 437, 874, 1200, -1, 65000}) {
    SCOPED_TRACE(codePage);
    EXPECT_FALSE(IsCodePageSupported(codePage));
    EXPECT_EQ(WideToCodePage(L"abc", codePage), "");
    EXPECT_EQ(CodePageToWide("abc", codePage), L"");
  }
}

TEST(CodePage, ConcurrentConversionsStayCorrect) {
  std::vector<std::thread> workers;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([t, &failures] {
      const int codePage = t % 2 ? 936 : 1251;
      const std::wstring text = t % 2 ? L"中文测试" : L"\u0410\u0411\u0412";
      for (int i = 0; i < 2000; ++i) {
        // Each worker counts in its own element, so no lock is needed, and the main thread reads
        // the counts after the joins. Two workers share each code page.
        if (CodePageToWide(WideToCodePage(text, codePage), codePage) != text) ++failures[t];
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

struct AnsiOverride {
  std::optional<std::string> value;
  int expected;
};

class CodePageAnsi : public testing::TestWithParam<AnsiOverride> {};

TEST_P(CodePageAnsi, FollowsEnvironment) {
  ScopedEnv env("VELUMIR_CODEPAGE", GetParam().value);
  EXPECT_EQ(AnsiCodePage(), GetParam().expected);
}

// The value must be a supported number from its first to its last character; an empty value, a
// prefix, a trailing blank, an unsupported page or an overflowing number falls back to 936.
INSTANTIATE_TEST_SUITE_P(Cases, CodePageAnsi,
                         testing::Values(AnsiOverride{std::nullopt, 936},
                                         AnsiOverride{"1252", 1252},
                                         AnsiOverride{"65001", 65001},
                                         AnsiOverride{"932", 932},
                                         AnsiOverride{"", 936},
                                         AnsiOverride{"cp1252", 936},
                                         AnsiOverride{"1252 ", 936},
                                         AnsiOverride{"437", 936},
                                         AnsiOverride{"99999999999999999999", 936}));

// Three settings follow each other within one process, so the code page must not be kept from the
// first conversion. The inner blocks end one override before the next begins.
TEST(CodePage, AnsiConversionsUseTheOverride) {
  {
    ScopedEnv env("VELUMIR_CODEPAGE", std::nullopt);
    EXPECT_EQ(WideToAnsi(L"中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(AnsiToWide("\xD6\xD0\xCE\xC4"), L"中文");
  }
  {
    ScopedEnv env("VELUMIR_CODEPAGE", "1252");
    EXPECT_EQ(WideToAnsi(L"é中"), "\xE9?");
    EXPECT_EQ(AnsiToWide("\xE9"), L"é");
  }
  {
    ScopedEnv env("VELUMIR_CODEPAGE", "65001");
    EXPECT_EQ(WideToAnsi(L"中"), "\xE4\xB8\xAD");
    EXPECT_EQ(AnsiToWide("\xE4\xB8\xAD"), L"中");
  }
}

// The one rule for narrow text, with bytes as other programs write them.
struct DecodeCase {
  // Becomes part of the test name, so it must be unique and hold only letters and digits.
  const char* name;
  const char* ansi;  // VELUMIR_CODEPAGE
  std::string bytes;
  std::wstring text;
  int codePage;  // what NarrowTextCodePage picks; 0 where a mark decides
};

std::string InCodePage(std::wstring_view text, int codePage) { return WideToCodePage(text, codePage); }
std::string Gbk(std::wstring_view text) { return InCodePage(text, 936); }
std::string Utf8(std::wstring_view text) { return WideToUtf8(text); }

class NarrowDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(NarrowDecodeTest, PicksTheCodePageByTheOneRule) {
  const DecodeCase& c = GetParam();
  ScopedEnv env("VELUMIR_CODEPAGE", c.ansi);
  EXPECT_EQ(DecodeMarkedText(c.bytes), c.text);
  // A row with code page 0 must carry a mark and any other row must not, so a row that contradicts
  // itself fails here.
  EXPECT_EQ(ByteOrderMarkOf(c.bytes) != TextMark::None, c.codePage == 0);
  if (c.codePage != 0) {
    EXPECT_EQ(NarrowTextCodePage(c.bytes), c.codePage);
    EXPECT_EQ(DecodeNarrowText(c.bytes), c.text);
  }
}

// The same bytes can be well formed both ways, so the ANSI page takes part in the choice: D1 A7 CF
// B0 stays 学习 under 936 but is read as ѧϰ in UTF-8 under 1252. Yet C3 A9 goes to UTF-8 even under
// 936, as in café. Text that is pure ASCII or empty reports UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, NarrowDecodeTest,
    testing::Values(
        // GBK whose bytes are also well-formed 2-byte UTF-8 ("ѧϰ", "½ΰ").
        DecodeCase{"GbkXuexi", "936", Gbk(L"学习"), L"学习", 936},
        DecodeCase{"GbkLuWei", "936", Gbk(L"陆伟"), L"陆伟", 936},
        DecodeCase{"GbkNotUtf8", "936", Gbk(L"中文^chinese"), L"中文^chinese", 936},
        DecodeCase{"Utf8Chinese", "936", "power unit^\xE7\x94\xB5\xE6\xBA\x90\xE5\x8D\x95\xE5\x85\x83",
                   L"power unit^电源单元", kCodePageUtf8},
        DecodeCase{"Utf8FourBytes", "936", "\xF0\x9D\x84\x9E\xC3\xA9", L"𝄞é", kCodePageUtf8},
        DecodeCase{"Latin1Cafe", "1252", "caf\xE9", L"café", 1252},
        DecodeCase{"Utf8CafeUnder1252", "1252", "caf\xC3\xA9", L"café", kCodePageUtf8},
        // Two-byte UTF-8 that a double-byte code page also reads: the text an English, German,
        // Czech or Russian file holds is UTF-8 under every one of them.
        DecodeCase{"Utf8CafeUnderGbk", "936", "caf\xC3\xA9", L"café", kCodePageUtf8},
        DecodeCase{"Utf8DegreesUnderGbk", "936", Utf8(L"heated to 45 °C ± 0.5 °C"),
                   L"heated to 45 °C ± 0.5 °C", kCodePageUtf8},
        DecodeCase{"Utf8SignsUnderBig5", "950", Utf8(L"10 µm × 2, 3 W/(m²·K), ½"),
                   L"10 µm × 2, 3 W/(m²·K), ½", kCodePageUtf8},
        DecodeCase{"Utf8GermanUnderShiftJis", "932", Utf8(L"Größe der Öffnung"),
                   L"Größe der Öffnung", kCodePageUtf8},
        DecodeCase{"Utf8CzechUnderUhc", "949", Utf8(L"příliš žluťoučký kůň"),
                   L"příliš žluťoučký kůň", kCodePageUtf8},
        DecodeCase{"Utf8RussianUnderGbk", "936", Utf8(L"Привод вала (10)"), L"Привод вала (10)",
                   kCodePageUtf8},
        DecodeCase{"Utf8CombiningUnderGbk", "936", Utf8(L"cafe\u0301"), L"cafe\u0301",
                   kCodePageUtf8},
        // Double-byte text whose bytes are well-formed two-byte UTF-8 stays in its code page.
        DecodeCase{"GbkShitai", "936", Gbk(L"师太"), L"师太", 936},
        DecodeCase{"GbkWithAscii", "936", Gbk(L"a1 偶然 b2 沙漠"), L"a1 偶然 b2 沙漠", 936},
        DecodeCase{"GbkOneCharacterOfAPair", "936", Gbk(L"The cat|^|猫\r\n"), L"The cat|^|猫\r\n",
                   936},
        DecodeCase{"Big5Mogu", "950", InCodePage(L"蘑菇", 950), L"蘑菇", 950},
        DecodeCase{"UhcHanja", "949", InCodePage(L"年均 恬淡", 949), L"年均 恬淡", 949},
        DecodeCase{"ShiftJisHalfWidth", "932", InCodePage(L"ﾂｱﾉｱ", 932), L"ﾂｱﾉｱ", 932},
        DecodeCase{"ShiftJisKanji", "932", InCodePage(L"温度ｾﾝｻ(10)", 932), L"温度ｾﾝｻ(10)", 932},
        DecodeCase{"GbkBytesUnder1252", "1252", Gbk(L"学习"), L"ѧϰ", kCodePageUtf8},
        DecodeCase{"Ascii", "936", "plain ascii^text", L"plain ascii^text", kCodePageUtf8},
        DecodeCase{"Empty", "936", "", L"", kCodePageUtf8},
        // A mark decides, whatever the bytes after it would read as.
        DecodeCase{"Utf8Mark", "936", "\xEF\xBB\xBF\xD1\xA7", L"ѧ", 0},
        DecodeCase{"Utf16LeMark", "936", "\xFF\xFE\x66\x5B", L"学", 0},
        DecodeCase{"Utf16BeMark", "936", "\xFE\xFF\x5B\x66", L"学", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One function asks whether bytes decode without an error, the other whether text encodes without
// loss; an unsupported page answers false to both, even for a plain letter.
TEST(CodePage, ValidityAndCapacityOfACodePage) {
  EXPECT_TRUE(IsValidInCodePage(Gbk(L"中文"), 936));
  EXPECT_FALSE(IsValidInCodePage("caf\xE9\r\n", 936));  // a lead byte before a line end
  EXPECT_FALSE(IsValidInCodePage("\xD6", 936));          // cut off
  EXPECT_FALSE(IsValidInCodePage("\xC3", kCodePageUtf8));
  EXPECT_FALSE(IsValidInCodePage("a", 437));              // unsupported
  EXPECT_TRUE(CodePageHolds(L"中文€", 936));
  EXPECT_FALSE(CodePageHolds(L"中ᚠ", 936));
  EXPECT_TRUE(CodePageHolds(L"ᚠ", kCodePageUtf8));
  EXPECT_FALSE(CodePageHolds(L"a", 437));
}

TEST(CodePage, CharsetTableBothWays) {
  const std::vector<std::pair<int, int>> table = {
      {0, 1252},   {128, 932},  {129, 949},  {134, 936},  {136, 950},  {238, 1250}, {204, 1251},
      {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257}, {163, 1258},
      {77, 10000}, {78, 10001}};
  for (auto [charset, codePage] : table) {
    SCOPED_TRACE(charset);
    EXPECT_EQ(CodePageFromCharset(charset), codePage);
    EXPECT_EQ(CharsetFromCodePage(codePage), charset);
    EXPECT_TRUE(IsCodePageSupported(codePage));
  }
  // 0 means no match in both directions, but it is also the charset of 1252, so a 0 from
  // CharsetFromCodePage does not tell the two apart. Pages 65001 and 28591 can be converted yet
  // have no charset.
  for (int charset : {1, 2, 255, 222, -1}) EXPECT_EQ(CodePageFromCharset(charset), 0) << charset;
  for (int codePage : {65001, 437, 0, 28591}) EXPECT_EQ(CharsetFromCodePage(codePage), 0) << codePage;
}

}  // namespace
}  // namespace platform
