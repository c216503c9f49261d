// The frame's arithmetic, converters, bounded writes, settings reader and language tables.
#include <gtest/gtest.h>

#include <string>

#include "plugins/chat/ChatClient.h"
#include "plugins/frame/LanguageTable.h"
#include "plugins/frame/PluginFrame.h"
#include "plugins/frame/PluginSettings.h"
#include "plugins/webrelay/WebClient.h"

namespace {

// The price goes in per 1000 characters and the cost comes back through the same pointer. One
// character at 0.5 would cost 0.0005 and is raised to 0.001; three cost 0.0015, which is neither
// raised nor rounded. The minimum also holds for no characters at all.
TEST(PluginFrameTest, CostHasAMinimumAndTakesTheDefaultForPriceZero) {
  struct Case {
    std::uint32_t n;
    double price, defaultPrice, cost;
  };
  const Case cases[] = {
      {1, 0.5, 0.5, 0.001}, {2000, 0, 0.5, 1},   {2000, 0, 0.1, 0.2},
      {3, 0.5, 0.5, 0.0015}, {0, 2, 0.5, 0.001}, {2500, 2, 0.5, 5},
  };
  for (const Case& c : cases) {
    double price = c.price;
    EXPECT_EQ(plugins::frame::ComputeCost(c.n, &price, c.defaultPrice), 0);
    EXPECT_DOUBLE_EQ(price, c.cost) << c.n << " at " << c.price;
  }
}

// Negative values mirror positive ones, so -2.5 goes to -3 and not to -2. A small negative value
// may come back as negative zero, which compares equal to 0.
TEST(PluginFrameTest, RoundingIsHalfAwayFromZero) {
  struct Case {
    double value;
    int digits;
    double rounded;
  };
  const Case cases[] = {{2.5, 0, 3}, {-2.5, 0, -3}, {0, 3, 0}, {0.0015, 3, 0.002},
                        {1.234564, 5, 1.23456}, {-0.00049, 3, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(plugins::frame::RoundToDigits(c.value, c.digits), c.rounded) << c.value;
}

// The search goes on behind the inserted text. Otherwise replacing "a" by "aa" would find its own
// output again and never end. An empty search string leaves the text as it is.
TEST(PluginFrameTest, ReplaceAllSearchesOnAfterEachReplacement) {
  EXPECT_EQ(plugins::frame::ReplaceAll("a\nb\nc", "\n", "\\r\\n"), "a\\r\\nb\\r\\nc");
  EXPECT_EQ(plugins::frame::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(plugins::frame::ReplaceAll("abc", "", "x"), "abc");
}

// Works on the two-character escapes left in a reply. If the text holds an escaped CR LF, only
// those are turned back and a lone \n stays as written; without one, each \n becomes CR LF. Other
// escapes are not touched.
TEST(PluginFrameTest, LineBreaksComeBackAsCrLf) {
  EXPECT_EQ(plugins::frame::RestoreLineBreaks("a\\r\\nb\\nc"), "a\r\nb\\nc");
  EXPECT_EQ(plugins::frame::RestoreLineBreaks("a\\nb"), "a\r\nb");
  EXPECT_EQ(plugins::frame::RestoreLineBreaks("a\\tb"), "a\\tb");
}

// The size includes the terminator. "ab中" needs 2 + 3 + 1 = 6 bytes, so with 5 the whole character
// goes and its first bytes are not left behind.
TEST(PluginFrameTest, BoundedWritesCutBeforeACharacterThatDoesNotFit) {
  struct Case {
    std::string text;
    std::size_t size;
    std::string written;
  };
  const Case cases[] = {
      {"abc", 4, "abc"},
      {"abcd", 4, "abc"},
      {"ab中", 5, "ab"},       // 中 needs three bytes, two are left
      {"ab中", 6, "ab中"},
      {"中文", 4, "中"},
      {"\xF0\x9F\x98\x80x", 4, ""},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    // Two bytes more than the function is told about; they must still be '#' afterwards.
    std::string buffer(c.size + 2, '#');
    plugins::frame::WriteBounded(buffer.data(), c.size, c.text);
    EXPECT_EQ(std::string(buffer.c_str()), c.written) << c.text << " in " << c.size;
    EXPECT_EQ(buffer.substr(c.size), "##") << "nothing past the buffer";
  }
  plugins::frame::WriteBounded(nullptr, 10, "x");  // nothing to write into
}

TEST(PluginFrameTest, ConvertersKeepEveryCharacterAndMarkMalformedBytes) {
  const std::string text = "A中\xF0\x9F\x98\x80";
  EXPECT_EQ(plugins::frame::Utf8ToWide(text), u"A中\U0001F600");
  EXPECT_EQ(plugins::frame::WideToUtf8(u"A中\U0001F600"), text);
  EXPECT_EQ(plugins::frame::Utf8ToAnsi(text), text);
  // A stray byte gives one replacement character, and each byte of a character cut short gives one
  // as well. The literal is split because the b would otherwise be read as part of the hex escape.
  EXPECT_EQ(plugins::frame::Utf8ToWide("a\xFF" "b\xE4\xB8"), u"a\uFFFDb\uFFFD\uFFFD");
  EXPECT_EQ(plugins::frame::WideToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(plugins::frame::AnsiToCString(""), u"");
  EXPECT_EQ(plugins::frame::TransCount("a\xFF"), 2);
}

// The text mixes a byte order mark, both kinds of comment, CR LF, and blanks around key and value.
// The first of two equal keys wins, an empty value reads like a missing one, and Relay2 is not
// found because it stands in another section.
TEST(PluginSettingsTest, IniValuesBySectionAndKeyInAnyCase) {
  const std::string ini =
      "\xEF\xBB\xBF; settings\n[service]\r\n endpoint = https://host/api/v3/chat/completions \r\n"
      "CaFile=\n# Endpoint=ignored\n[Relay]\nRelay1=127.0.0.2\nRelay1=127.0.0.9\n[Other]\nRelay2=x\n";
  EXPECT_EQ(plugins::frame::IniValue(ini, "Service", "Endpoint"), "https://host/api/v3/chat/completions");
  EXPECT_EQ(plugins::frame::IniValue(ini, "Service", "CaFile"), "");
  EXPECT_EQ(plugins::frame::IniValue(ini, "Relay", "Relay1"), "127.0.0.2");
  EXPECT_EQ(plugins::frame::IniValue(ini, "Relay", "Relay2"), "");
  EXPECT_EQ(plugins::frame::IniValue("", "Relay", "Relay1"), "");
  const plugins::frame::PluginSettings none = plugins::frame::ReadPluginSettings("/nonexistent/x.ini");
  // Joined into one string, which is empty only if every setting is. A file that cannot be read
  // therefore counts as one without settings.
  EXPECT_EQ(none.endpoint + none.caFile + none.relay1 + none.relay2 + none.relayPort + none.relayWait, "");
}

// Result -2 stands for equal numbers and is decided before the table is asked, so even -3 to -3
// gives it. Result -41 means that a side has no language. The exports report these as 8602 and
// 8601. Rows 32 and 34 both name Arabic.
TEST(LanguageTableTest, PairsGiveTheNamesOfEachPlugin) {
  struct Case {
    std::int32_t source, target;
    int result;
    const char *chatSource, *chatTarget, *webSource, *webTarget;
  };
  const Case cases[] = {
      {1, 2, 0, "英文", "中文", "en", "zh-CN"},
      {2, 1, 0, "中文", "英文", "zh-CN", "en"},
      {32, 2, 0, "阿拉伯语", "中文", "ar", "zh-CN"},
      {34, 2, 0, "阿拉伯语", "中文", "ar", "zh-CN"},
      {30, 10, 0, "土耳其语", "葡萄牙语", "tr", "pt"},
      {39, 42, 0, "菲律宾语", "乌尔都语", "fil", "ur"},
      {2, 2, -2, "", "", "", ""},
      {24, 24, -2, "", "", "", ""},
      {-3, -3, -2, "", "", "", ""},
      {0, 2, -41, "", "", "", ""},
      {24, 1, -41, "", "", "", ""},
      {43, 2, -41, "", "", "", ""},
      {-1, 2, -41, "", "", "", ""},
      {31, 2, -41, "", "", "", ""},
      {35, 1, -41, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + "-" + std::to_string(c.target));
    std::string s, t;
    EXPECT_EQ(plugins::frame::LookupLanguagePair(plugins::chat::Languages(), c.source, c.target, s, t), c.result);
    EXPECT_EQ(s + "|" + t, std::string(c.chatSource) + "|" + c.chatTarget);
    // Cleared so that names from the first table cannot pass for output of the second lookup.
    s.clear(), t.clear();
    EXPECT_EQ(plugins::frame::LookupLanguagePair(plugins::webrelay::Languages(), c.source, c.target, s, t), c.result);
    EXPECT_EQ(s + "|" + t, std::string(c.webSource) + "|" + c.webTarget);
  }
  // A blank target row is refused after the source name was written.
  std::string s, t;
  EXPECT_EQ(plugins::frame::LookupLanguagePair(plugins::webrelay::Languages(), 1, 29, s, t), -41);
  // A failed lookup can leave one name filled in, so callers have to go by the result and not by
  // the strings.
  EXPECT_EQ(s, "en");
  EXPECT_EQ(t, "");
}

}  // namespace
