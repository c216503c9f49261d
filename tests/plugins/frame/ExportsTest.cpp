// The exports of both plug-ins as the program binds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/PluginTestSupport.h"

namespace {

using plugin_test::InstalledPlugin;
using plugin_test::kTranslateExports;

// The same built library can be installed under any file name. The name matters because the
// plug-in looks for its settings under the name it was loaded by.
struct PluginCase {
  const char* built;
  const char* file;
  double defaultPrice;
};
const PluginCase kChat{CHAT_PLUGIN, "TransMarbeckDsF2.so", 0.5};
const PluginCase kWeb{WEB_PLUGIN, "Dorvane.so", 0.1};

// The translate exports of the table and the five looked up one by one make up the nine. Loading
// is asserted first, with the loader's own error, since the lookups mean nothing without it.
TEST(PluginExportsTest, BothLoadThroughTheProgramLoaderWithAllNineExports) {
  for (const PluginCase& c : {kChat, kWeb}) {
    SCOPED_TRACE(c.file);
    InstalledPlugin plugin(c.built, c.file);
    ASSERT_TRUE(plugin.Loaded()) << plugin.Plugin().Error();
    for (const auto& e : kTranslateExports) EXPECT_NE(plugin.Translate(e.name), nullptr) << e.name;
    EXPECT_NE(plugin.Chat(), nullptr);
    EXPECT_NE(plugin.TransCount(), nullptr);
    EXPECT_NE(plugin.Version(), nullptr);
    EXPECT_NE(plugin.WordsByPrice(), nullptr);
    EXPECT_NE(plugin.Info(), nullptr);
  }
}

TEST(PluginExportsTest, VersionIsV100InBoth) {
  for (const PluginCase& c : {kChat, kWeb}) {
    InstalledPlugin plugin(c.built, c.file);
    char buffer[ENGINE_ANSWER_SIZE_VERSION];
    // The filler shows how far the plug-in writes. "v1.0.0" takes bytes 0 to 5 and its terminator
    // byte 6, so byte 7 has to keep its 'x'; the rest of the buffer is not padded.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(plugin.Version()(buffer), 9000);
    EXPECT_STREQ(buffer, "v1.0.0");
    EXPECT_EQ(buffer[7], 'x');
  }
}

// Counts neither bytes nor characters. 中文 is six bytes but two units, and a character beyond the
// first plane takes a surrogate pair and counts as two. A null text counts as empty.
TEST(PluginExportsTest, CharacterCountIsUtf16UnitsOfTheText) {
  InstalledPlugin plugin(kChat.built, kChat.file);
  const auto count = plugin.TransCount();
  EXPECT_EQ(count("", 0), 0);
  EXPECT_EQ(count("abc", 0), 3);
  EXPECT_EQ(count("中文", 2), 2);
  EXPECT_EQ(count("\xF0\x9F\x98\x80", 0), 2);  // one character beyond the first plane
  EXPECT_EQ(count(nullptr, 0), 0);
}

// Prices are per 1000 characters, and price 0 takes the plug-in's default: a balance of 10 buys 10
// / 0.5 * 1000 = 20000 characters in one and 10 / 0.1 * 1000 = 100000 in the other. A balance of
// 0.0009 would pay for one character at 0.5 but is below the minimum charge of 0.001, so it buys
// none. The last case comes to 1e15 and is held at INT32_MAX.
TEST(PluginExportsTest, WordsByPriceUsesTheEnginePriceAndSaturates) {
  struct Case {
    double balance, price;
    std::int32_t chat, web;
  };
  const Case cases[] = {
      {10, 0, 20000, 100000},
      {10, 2, 5000, 5000},
      {0.0009, 0.5, 0, 0},
      {1e9, 0.001, INT32_MAX, INT32_MAX},
  };
  InstalledPlugin chat(kChat.built, kChat.file);
  InstalledPlugin web(kWeb.built, kWeb.file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    EXPECT_EQ(chat.WordsByPrice()(c.balance, c.price), c.chat);
    EXPECT_EQ(web.WordsByPrice()(c.balance, c.price), c.web);
  }
}

// When the balance covers the cost, the whole text is affordable and the cost is taken off.
// Otherwise only the part it can pay for is charged: 2500 characters at 2 cost 5, a balance of 3
// pays for 1500 of them, and nothing remains. A balance under the minimum charge of 0.001 buys
// nothing and stays as it was. Even an empty text costs that minimum.
TEST(PluginExportsTest, InfoPricesTheTextAndLowersTheBalance) {
  struct Case {
    const char* name;
    std::string text;
    double price, balance;
    const PluginCase* plugin;
    std::int32_t count, affordable;
    // cost is the price of the whole text, while costRounded is what is really taken from the
    // balance. The two part when the balance falls short, as with 5 and 3.
    double cost, costRounded, remaining;
  };
  const std::string chars2500(2500, 'a');
  const Case cases[] = {
      {"one character at the minimum", "a", 0.5, 1, &kChat, 1, 1, 0.001, 0.001, 0.999},
      {"2000 at the chat default", std::string(2000, 'a'), 0, 5, &kChat, 2000, 2000, 1, 1, 4},
      {"2000 at the web default", std::string(2000, 'a'), 0, 5, &kWeb, 2000, 2000, 0.2, 0.2, 4.8},
      {"balance pays 1500 of 2500", chars2500, 2, 3, &kChat, 2500, 1500, 5, 3, 0},
      {"two at the minimum", chars2500, 0.5, 0.001, &kChat, 2500, 2, 1.25, 0.001, 0},
      {"nothing affordable", chars2500, 0.5, 0.0009, &kWeb, 2500, 0, 1.25, 0, 0.0009},
      {"empty text", "", 0.5, 1, &kChat, 0, 0, 0.001, 0.001, 0.999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstalledPlugin plugin(c.plugin->built, c.plugin->file);
    // The plug-in lowers the balance through the pointer in the record, so it gets a copy and the
    // table keeps its value.
    double balance = c.balance;
    TranslateInfoIn in{c.text.c_str(), 2, 0, &balance, c.price};
    TranslateInfoOut out{};
    ASSERT_EQ(plugin.Info()(&in, &out), 9000);
    EXPECT_EQ(out.charCount, c.count);
    EXPECT_EQ(out.affordable, c.affordable);
    EXPECT_DOUBLE_EQ(out.cost, c.cost);
    EXPECT_DOUBLE_EQ(out.costRounded, c.costRounded);
    // The subtraction is not exact in binary, hence a tolerance. The balance below must be the
    // very value reported as remaining, so that one is compared exactly.
    EXPECT_NEAR(out.remaining, c.remaining, 1e-12);
    EXPECT_EQ(balance, out.remaining);
  }
}

// A missing balance is refused like a missing record, because the result has to be written back
// through it.
TEST(PluginExportsTest, InfoWithoutItsRecordsIsRefused) {
  InstalledPlugin plugin(kWeb.built, kWeb.file);
  TranslateInfoOut out{};
  TranslateInfoIn noBalance{"a", 0, 0, nullptr, 0};
  EXPECT_EQ(plugin.Info()(&noBalance, &out), 8410);
  EXPECT_EQ(plugin.Info()(nullptr, &out), 8410);
}

// A block as the program fills it.
TranslateConfig Block(const char* key, const std::string& model, double price = 0) {
  TranslateConfig config{};
  std::strncpy(config.key, key, sizeof config.key - 1);
  // Copies without a terminator. Unlike the key, a model may fill its field to the last byte,
  // which the case with 512 characters relies on.
  std::memcpy(config.model, model.data(), std::min(model.size(), sizeof config.model));
  config.price = price;
  return config;
}

// The tag field has 32 bytes: "HS-", at most 28 characters of the model and a terminator. An empty
// or unterminated model gives the built-in name, even though the plug-in has just been given
// another model by the case before.
TEST(ChatPluginTest, TagNamesTheModelCutTo28Characters) {
  struct Case {
    std::string model;
    std::string tag;
  };
  const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  const Case cases[] = {
      {"doubao-1-5-pro-32k-250115", "HS-doubao-1-5-pro-32k-250115"},
      {forty, "HS-" + forty.substr(0, 28)},
      {"", "HS-deepseek-v3-241226"},
      {std::string(512, 'm'), "HS-deepseek-v3-241226"},  // unterminated field
  };
  InstalledPlugin plugin(kChat.built, kChat.file);
  for (const char* name : {"EnterDLL_TranslateApi", "EnterDLL_TranslateFree", "EnterDLL_TranslateF2"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.tag);
      TranslateConfig config = Block("", c.model);
      // Old content over the whole field, so that the comparison below also proves the bytes
      // behind the tag are cleared.
      std::memset(config.engineTag, 'x', sizeof config.engineTag);
      char answer[ENGINE_ANSWER_SIZE_API] = {};
      // The key is empty, so the call ends in 8603 without any transfer; the tag has to be written
      // before that check.
      EXPECT_EQ(plugin.Translate(name)("text", answer, 1, 2, &config), 8603);
      EXPECT_EQ(std::string(config.engineTag, sizeof config.engineTag),
                c.tag + std::string(sizeof config.engineTag - c.tag.size(), '\0'));
    }
  }
  TranslateConfig chat = Block("", "doubao-1-5-pro-32k-250115");
  char answer[ENGINE_ANSWER_SIZE_CHAT] = {};
  EXPECT_EQ(plugin.Chat()("hello", answer, &chat), 8603);
  EXPECT_STREQ(chat.engineTag, "HS-doubao-1-5-pro-32k-250115");
  // The plain translate export stores key and model but leaves the tag alone.
  TranslateConfig plain = Block("", "doubao-1-5-pro-32k-250115");
  // Stands for a tag set earlier, which this export must not touch.
  std::strcpy(plain.engineTag, "kept");
  EXPECT_EQ(plugin.Translate("EnterDLL_Translate")("text", answer, 1, 2, &plain), 8603);
  EXPECT_STREQ(plain.engineTag, "kept");
}

TEST(ChatPluginTest, RightAfterLoadingTheKeyIsEmptyAndNothingIsSent) {
  // With an endpoint configured but no key given, every export stops before the network.
  InstalledPlugin plugin(kChat.built, kChat.file, "[Service]\nEndpoint=https://127.0.0.1:9/api/v3/chat/completions\n");
  for (const auto& e : kTranslateExports) {
    // Each export has its own buffer size, which the table gives along with its name.
    std::vector<char> answer(e.size);
    EXPECT_EQ(plugin.Translate(e.name)("text", answer.data(), 1, 2, nullptr), 8603) << e.name;
    EXPECT_EQ(answer[0], '\0');
  }
  char answer[ENGINE_ANSWER_SIZE_CHAT] = {};
  EXPECT_EQ(plugin.Chat()("hello", answer, nullptr), 8603);
}

// The key is empty as well, yet the code is 8410 and not 8603, so the null check comes before the
// key check. The tag is already filled in by then, which means the block is read before the other
// arguments.
TEST(ChatPluginTest, NullTextOrAnswerAfterKeyModelAndTagWereTaken) {
  InstalledPlugin plugin(kChat.built, kChat.file);
  TranslateConfig config = Block("", "doubao-1-5-pro-32k-250115");
  // A short buffer will do, because these calls end before there is an answer to write.
  char answer[16] = {};
  EXPECT_EQ(plugin.Translate("EnterDLL_TranslateApi")(nullptr, answer, 1, 2, &config), 8410);
  EXPECT_STREQ(config.engineTag, "HS-doubao-1-5-pro-32k-250115");
  EXPECT_EQ(plugin.Translate("EnterDLL_TranslateF2")("text", nullptr, 1, 2, &config), 8410);
  EXPECT_EQ(plugin.Chat()(nullptr, answer, &config), 8410);
  EXPECT_EQ(plugin.Translate("EnterDLL_Translate")(nullptr, nullptr, 1, 2, nullptr), 8410);
}

// The plain export refuses a null text before it touches the block. The others first set the tag
// and clear cost and count, and only then refuse it, so a caller finds no figures of an earlier
// call in a refused block.
TEST(WebPluginTest, NullTextLeavesThePlainExportsBlockAloneAndResetsTheOthers) {
  InstalledPlugin plugin(kWeb.built, kWeb.file);
  for (const auto& e : kTranslateExports) {
    SCOPED_TRACE(e.name);
    TranslateConfig config = Block("key", "model", 0.5);
    // Values no reset would leave behind, so that an untouched block and a reset one can be told
    // apart.
    config.cost = 7;
    config.charCount = 7;
    std::strcpy(config.engineTag, "before");
    char answer[16] = {};
    EXPECT_EQ(plugin.Translate(e.name)(nullptr, answer, 1, 2, &config), 8410);
    if (std::string(e.name) == "EnterDLL_Translate") {
      EXPECT_STREQ(config.engineTag, "before");
      EXPECT_EQ(config.cost, 7);
      EXPECT_EQ(config.charCount, 7);
    } else {
      // "google-free" has 11 characters and the other 21 bytes of the 32-byte field must be zero.
      EXPECT_EQ(std::string(config.engineTag, sizeof config.engineTag),
                std::string("google-free") + std::string(21, '\0'));
      EXPECT_EQ(config.cost, 0);
      EXPECT_EQ(config.charCount, 0);
    }
  }
}

// The export exists, so that the plug-in binds like the other one, but it gives 65535, the largest
// 16-bit value. Null arguments give it too and not 8410, so they are not checked first.
TEST(WebPluginTest, ChatIsNotOffered) {
  InstalledPlugin plugin(kWeb.built, kWeb.file);
  char answer[ENGINE_ANSWER_SIZE_CHAT] = {};
  TranslateConfig config{};
  EXPECT_EQ(plugin.Chat()("hello", answer, &config), 65535);
  EXPECT_EQ(plugin.Chat()(nullptr, nullptr, nullptr), 65535);
  EXPECT_EQ(answer[0], '\0');
}

TEST(PluginExportsTest, LanguagePairsAreCheckedBeforeAnythingElse) {
  // A pair in the table goes on to the engine's next step: 8603 for the chat engine without a
  // key, 8500 for the web engine without relays.
  struct Case {
    std::int32_t source, target;
    std::uint16_t chat, web;
  };
  // Equal numbers are looked at first: 24 to 24 gives 8602 although 24 has no language, as 24 to 2
  // shows with 8601. Negative numbers, numbers above 42 and blank rows such as 29 and 35 give 8601
  // on either side.
  const Case cases[] = {
      {1, 2, 8603, 8500}, {2, 1, 8603, 8500}, {2, 2, 8602, 8602}, {24, 24, 8602, 8602},
      {0, 2, 8601, 8601}, {24, 2, 8601, 8601}, {1, 29, 8601, 8601}, {43, 2, 8601, 8601},
      {1, 43, 8601, 8601}, {-1, 2, 8601, 8601}, {2, -5, 8601, 8601}, {32, 2, 8603, 8500},
      {34, 2, 8603, 8500}, {42, 36, 8603, 8500}, {1, 35, 8601, 8601},
  };
  InstalledPlugin chat(kChat.built, kChat.file);
  InstalledPlugin web(kWeb.built, kWeb.file);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + "-" + std::to_string(c.target));
    // Fresh for every pair and shared by both calls, so it also shows that neither of them wrote
    // text.
    char answer[ENGINE_ANSWER_SIZE_F2] = {};
    EXPECT_EQ(chat.Translate("EnterDLL_TranslateF2")("text", answer, c.source, c.target, nullptr), c.chat);
    EXPECT_EQ(web.Translate("EnterDLL_TranslateF2")("text", answer, c.source, c.target, nullptr), c.web);
    EXPECT_EQ(answer[0], '\0');
  }
}

TEST(PluginExportsTest, SettingsAreReadFromTheIniNamedAfterTheLoadedFile) {
  // An endpoint beside the file the engine table loads: the key given, the transfer is tried.
  const std::string ini = "[Service]\nEndpoint=https://127.0.0.1:9/api/v3/chat/completions\n";
  InstalledPlugin named(kChat.built, "MarbeckDS.so", ini);
  TranslateConfig config = Block("key", "");
  char answer[ENGINE_ANSWER_SIZE_F2] = {};
  // How the transfer fails does not matter here. Any code but 8603 shows that the endpoint was
  // found and the call got past that check.
  EXPECT_NE(named.Translate("EnterDLL_TranslateF2")("text", answer, 1, 2, &config), 8603);
  // The same settings under another name are not this file's.
  InstalledPlugin other(kChat.built, "MarbeckDoubao.so");
  // Named after the built library and not after the installed file, so the plug-in has to ignore
  // it and report the missing endpoint.
  std::ofstream(other.Folder() / "TransMarbeckDsF2.ini") << ini;
  EXPECT_EQ(other.Translate("EnterDLL_TranslateF2")("text", answer, 1, 2, &config), 8603);
}

}  // namespace
