// Dorvane against fake relays on 127.0.0.2 and 127.0.0.3, loaded as the program loads it; the
// relays listen on a port the system left free, which the plug-in's settings name.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "FakeRelay.h"
#include "plugins/PluginTestSupport.h"
#include "plugins/webrelay/WebClient.h"

namespace {

using relay_test::FakeRelay;
using relay_test::RelayScript;
using namespace std::chrono_literals;

constexpr char kRelay1[] = "127.0.0.2";
constexpr char kRelay2[] = "127.0.0.3";

// RelayPort picks the port on the first call and returns the same one afterwards, so relays and
// settings agree throughout the run.
unsigned short Port() { return relay_test::RelayPort(kRelay1, kRelay2); }

std::string PortLine() { return "Port=" + std::to_string(Port()) + "\n"; }

// The text ends with a line break and is still inside [Relay], so a test can append another key,
// as the one with ReplyWait does.
std::string BothRelays() { return "[Relay]\nRelay1=127.0.0.2\nRelay2=127.0.0.3\n" + PortLine(); }

struct Result {
  std::uint16_t code;
  std::string answer;
};

// Each call installs the plug-in anew with its own settings and drops it on return, so nothing set
// for one call reaches the next.
Result Translate(const std::string& text, std::int32_t source, std::int32_t target,
                 const std::string& ini = BothRelays(), const char* exportName = "EnterDLL_TranslateF2") {
  plugin_test::InstalledPlugin plugin(WEB_PLUGIN, "Kivastra.so", ini);
  // The buffer starts as zeros, so a call that writes no answer yields an empty string.
  std::vector<char> answer(ENGINE_ANSWER_SIZE_API);
  const std::uint16_t code = plugin.Translate(exportName)(text.c_str(), answer.data(), source, target, nullptr);
  return {code, answer.data()};
}

TEST(WebQueryTest, OnlyAsciiLettersPassUnencoded) {
  // Digits are encoded as well: '5' is 0x35 and becomes %35. A character beyond ASCII is encoded
  // byte by byte, in upper-case hex.
  EXPECT_EQ(plugins::webrelay::EncodeText("Hi 5!"), "Hi%20%35%21");
  EXPECT_EQ(plugins::webrelay::EncodeText("中"), "%E4%B8%AD");
  EXPECT_EQ(plugins::webrelay::EncodeText("aZ-_.~"), "aZ%2D%5F%2E%7E");
  struct Case {
    int value;
    int digit;
  };
  // Both ends of the range 0 to 15 and the values just outside, which give -1.
  for (const Case& c : {Case{0, '0'}, Case{9, '9'}, Case{10, 'A'}, Case{15, 'F'}, Case{16, -1}, Case{-1, -1}})
    EXPECT_EQ(plugins::webrelay::HexDigit(c.value), c.digit) << c.value;
  // Reading takes either case but writing gives upper case, so 'a' becomes 10 and comes back as
  // 'A'.
  for (const char c : std::string("0aAfF9"))
    EXPECT_EQ(plugins::webrelay::HexDigit(plugins::webrelay::HexValue(c)), std::toupper(static_cast<unsigned char>(c)));
  // 'g' follows the last hex letter and '/' comes right before '0', so both sit just outside the
  // accepted ranges.
  EXPECT_EQ(plugins::webrelay::HexValue('g'), -1);
  EXPECT_EQ(plugins::webrelay::HexValue('/'), -1);
}

TEST(RelayTest, TheQueryGoesToRelayOneBehindItsTag) {
  FakeRelay relay1(kRelay1, Port(), RelayScript::Answer("RWEB[[[\"你好 5！\",\"Hi 5!\",null]],null,\"en\"]"));
  // Relay 2 has a usable reply ready, so a wrong choice of relay would show in the answer as well
  // as in the connection count.
  FakeRelay relay2(kRelay2, Port(), RelayScript::Answer("RWEB[[[\"never\",\"x\"]],null,"));
  ASSERT_TRUE(relay1.Listening() && relay2.Listening());
  const Result result = Translate("Hi 5!", 1, 2);
  EXPECT_EQ(result.code, 9000);
  EXPECT_EQ(result.answer, "你好 5！");
  // The relay records a request before it replies, so the record is complete once Translate has
  // returned. Languages 1 and 2 appear as en and zh-CN.
  EXPECT_EQ(relay1.Requests(), std::vector<std::string>{"RWEB&sl=en&tl=zh-CN&q=Hi%20%35%21"});
  EXPECT_EQ(relay2.Connections(), 0);
}

TEST(RelayTest, RelayTwoWhenRelayOneRefusesOrDoesNotAccept) {
  FakeRelay relay2(kRelay2, Port(), RelayScript::Answer("RWEB[[[\"Bonjour\",\"Hello\",null]],null,\"en\"]"));
  {
    SCOPED_TRACE("refusing");
    // Nothing listens at relay 1 here. RelayPort keeps the port bound there without listening, so
    // the connection is refused at once.
    EXPECT_EQ(Translate("Hello", 1, 6).answer, "Bonjour");
  }
  {
    SCOPED_TRACE("not accepting");
    relay_test::FullRelay relay1(kRelay1, Port());
    ASSERT_TRUE(relay1.Full());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Translate("Hello", 1, 6).answer, "Bonjour");
    // The limit is a little under two seconds, to leave slack for timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1900ms) << "relay 1 had its two seconds";
  }
  // One connection from each of the two blocks above.
  EXPECT_EQ(relay2.Connections(), 2);
}

// The settings shorten the relay's ten seconds, so that the silence is over soon.
TEST(RelayTest, ASilentRelayIsATimeOut) {
  FakeRelay relay1(kRelay1, Port(), RelayScript::Silence());
  FakeRelay relay2(kRelay2, Port(), RelayScript::Silence());
  const auto start = std::chrono::steady_clock::now();
  // 400 ms are forty polls of 10 ms. The lower limit of 360 ms below leaves a tenth as slack.
  const Result result = Translate("Hello", 1, 2, BothRelays() + "ReplyWait=400\n");
  EXPECT_EQ(result.code, 8604);
  EXPECT_EQ(result.answer, "");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 360ms) << "forty empty polls";
  // Relay 2 stands in only when connecting fails. Once relay 1 has accepted, its silence ends the
  // call.
  EXPECT_EQ(relay2.Connections(), 0) << "relay 1 accepted";
}

// Every read brings a byte, so the polling budget never runs out; the exchange's deadline ends
// it with a time-out instead of hours of waiting.
TEST(RelayTest, ADrippingRelayIsGivenUpAtTheDeadline) {
  FakeRelay relay1(kRelay1, Port(), RelayScript::Drip("RWEB" + std::string(2000, 'd'), 50ms));
  std::string reply = "stale";
  const auto start = std::chrono::steady_clock::now();
  // Called directly rather than through the plug-in, because the deadline is a parameter here: 800
  // ms instead of the usual 24 s.
  EXPECT_EQ(plugins::webrelay::RelayExchange({kRelay1, kRelay2, Port()}, "&q=x", reply, 800ms), plugins::webrelay::kTimedOut);
  // An exchange that fails leaves the caller's string as it was.
  EXPECT_EQ(reply, "stale");
  // Destroying the relay wakes it from its pause between bytes, so the test does not wait for the
  // rest of the drip either.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);  // the drip alone takes 100 s
  EXPECT_EQ(plugins::webrelay::kExchangeDeadline, 24s);
}

TEST(RelayTest, RepliesBecomeAnswersAndCodes) {
  struct Case {
    const char* name;
    std::int32_t source, target;
    std::string reply;
    std::uint16_t code;
    std::string answer;
  };
  // The escape has three hex digits where four are needed. The same text serves as the reply
  // behind the tag and as the expected answer, since an unreadable reply comes back raw.
  const std::string cutEscape = "[[[\"a\\u00e]],null,";
  const Case cases[] = {
      {"no tag", 1, 2, "[[[\"x\",\"y\"]],null,", 8502, " Response Invalid Data"},
      {"two sentence arrays", 1, 5, "RWEB[[[\"Hallo. \",\"Hello. \",null,null,1],[\"Welt\",\"World\",null]],null,\"en\"]",
       9000, "Hallo. Welt"},
      {"escapes", 1, 2, "RWEB[[[\"a\\u003db\\u0026c \\u00e9 \\ud83d\\ude00\",\"x\"]],null,", 9000,
       "a=b&c é \U0001F600"},
      {"escape cut short", 1, 2, "RWEB" + cutEscape, 8502, cutEscape},
      {"escaped line breaks", 1, 2, "RWEB[[[\"one\\ntwo\",\"x\"]],null,", 9000, "one\r\ntwo"},
      {"German to French", 5, 6, "RWEB[[[\"Bonjour\",\"Hallo\",null]]\n,null,\"de\"]", 9000, "Bonjour"},
      {"French to German", 6, 5, "RWEB[[[\"Hallo\",\"Bonjour\",null]]\n,null,\"fr\"]", 9000, "Hallo"},
      {"English to French, line-feed reply", 1, 6, "RWEB[[[\"Bonjour\",\"Hello\",null]]\n,null,\"en\"]",
       8502, "[[[\"Bonjour\",\"Hello\",null]]\n,null,\"en\"]"},
      {"English to French", 1, 6, "RWEB[[[\"Bonjour\",\"Hello\",null]],null,\"en\"]", 9000, "Bonjour"},
      {"German to French, other marker", 5, 6, "RWEB[[[\"Bonjour\",\"Hallo\",null]],null,\"de\"]", 8502,
       "[[[\"Bonjour\",\"Hallo\",null]],null,\"de\"]"},
      {"tag only", 1, 2, "RWEB", 8502, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round and destroyed at its end, so the address is free again before the
    // next script starts.
    FakeRelay relay1(kRelay1, Port(), RelayScript::Answer(c.reply));
    const Result result = Translate("x", c.source, c.target);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.answer, c.answer);
  }
}

TEST(RelayTest, AReplyInTwoPartsIsCutAtThePause) {
  // Once data has come, a pause of 1500 ms counts as the end of the reply. The first part alone
  // lacks the closing marker, so it comes back raw with 8502.
  FakeRelay relay1(kRelay1, Port(), RelayScript::TwoParts("RWEB[[[\"Eins\",\"one\",null],", 1500ms,
                                                  "[\"Zwei\",\"two\",null]],null,\"en\"]"));
  const Result result = Translate("one two", 1, 5);
  EXPECT_EQ(result.code, 8502);
  EXPECT_EQ(result.answer, "[[[\"Eins\",\"one\",null],");
}

TEST(RelayTest, MissingOrMalformedAddressesSendNothing) {
  // A working relay 2 shows that a malformed first address stops the call instead of being passed
  // over.
  FakeRelay relay2(kRelay2, Port(), RelayScript::Answer("RWEB[[[\"x\",\"y\"]],null,"));
  // An empty address, a number above 255, a host name and an address with a port: only plain
  // dotted numbers are accepted.
  for (const char* relay1 : {"", "300.1.2.3", "localhost", "127.0.0.2:9120"}) {
    SCOPED_TRACE(relay1);
    EXPECT_EQ(Translate("Hello", 1, 2, std::string("[Relay]\nRelay1=") + relay1 + "\nRelay2=127.0.0.3\n" +
                                           PortLine()).code,
              8500);
  }
  // A port that is none sends nothing either, rather than falling back to another one.
  for (const char* port : {"0", "65536", "99999999", "x", "-1", "9120a"}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(Translate("Hello", 1, 2, std::string("[Relay]\nRelay1=127.0.0.2\nRelay2=127.0.0.3\nPort=") + port + "\n").code,
              8500);
  }
  // Without settings there is no relay address, so the built-in port alone does not lead to a
  // call.
  EXPECT_EQ(Translate("Hello", 1, 2, "").code, 8500);
  EXPECT_EQ(relay2.Connections(), 0);
}

// The relays' own port unless the settings name another.
TEST(RelayTest, ThePortIsTheRelaysOwnUnlessTheSettingsNameOne) {
  struct Case {
    const char* setting;
    unsigned short port;
  };
  // An empty setting means the default port, while 0 stands for a setting that is no port. "04711"
  // is read as decimal despite its leading zero; a leading space, a stray letter or a value above
  // 65535 gives 0.
  for (const Case& c : {Case{"", plugins::webrelay::kRelayPort}, Case{"1", 1}, Case{"65535", 65535}, Case{"04711", 4711},
                        Case{"0", 0}, Case{"65536", 0}, Case{" 80", 0}, Case{"8o", 0}}) {
    SCOPED_TRACE(c.setting);
    const plugins::webrelay::RelayAddresses relays = plugins::webrelay::RelayAddressesOf(kRelay1, kRelay2, c.setting);
    EXPECT_EQ(relays.port, c.port);
    EXPECT_EQ(relays.relay1, kRelay1);
    EXPECT_EQ(relays.relay2, kRelay2);
  }
  EXPECT_EQ(plugins::webrelay::kRelayPort, 9120) << "the port the relays listen on";
  EXPECT_EQ(plugins::webrelay::RelayAddresses{}.port, plugins::webrelay::kRelayPort);
}

// Ten seconds for the reply unless the settings shorten them.
TEST(RelayTest, TheReplyWaitIsTenSecondsUnlessTheSettingsShortenIt) {
  struct Case {
    const char* setting;
    std::chrono::milliseconds wait;
  };
  // Whole numbers from 40 to 10000 are taken as milliseconds, both ends included. Anything else
  // gives the full ten seconds and is not moved to the nearest limit: "39" means 10 s, not 40 ms.
  // A bad port, by contrast, does not fall back to its default.
  for (const Case& c : {Case{"", 10s}, Case{"40", 40ms}, Case{"400", 400ms}, Case{"10000", 10s},
                        Case{"39", 10s}, Case{"10001", 10s}, Case{"0", 10s}, Case{"-5", 10s},
                        Case{" 400", 10s}, Case{"4oo", 10s}, Case{"999999", 10s}}) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(plugins::webrelay::RelayAddressesOf(kRelay1, kRelay2, "", c.setting).replyWait, c.wait);
  }
  EXPECT_EQ(plugins::webrelay::RelayAddresses{}.replyWait, 10s);
}

TEST(RelayTest, ARelayClosingMidRequestEndsTheCallNotTheProgram) {
  // Far more than the socket buffers take, so sending goes on after the relay has closed.
  std::string text;
  // Each character is three bytes and becomes nine when encoded, so the query is about 18 MB long.
  for (int i = 0; i < 2'000'000; ++i) text += "中";
  FakeRelay relay1(kRelay1, Port(), RelayScript::CloseEarly());
  const Result result = Translate(text, 2, 1);
  // The same code as for a time-out: a connection lost while sending is not told apart from
  // silence.
  EXPECT_EQ(result.code, 8604);
  ASSERT_EQ(relay1.Requests().size(), 1u);
  // Only the start is compared, because the relay stops reading once it has at least 1024 bytes.
  EXPECT_EQ(relay1.Requests()[0].substr(0, 22), "RWEB&sl=zh-CN&tl=en&q=");
}

TEST(RelayTest, LongQueriesAreSentWhole) {
  // Letters pass unencoded, so the request must hold this very text behind its 22-byte head. The
  // relay answers only after 200 ms without new data, so a query sent in many pieces is still
  // recorded as one.
  std::string text(300'000, 'a');
  FakeRelay relay1(kRelay1, Port(), RelayScript::Answer("RWEB[[[\"ok\",\"a\"]],null,"));
  EXPECT_EQ(Translate(text, 1, 2).answer, "ok");
  ASSERT_EQ(relay1.Requests().size(), 1u);
  EXPECT_EQ(relay1.Requests()[0], "RWEB&sl=en&tl=zh-CN&q=" + text);
}

}  // namespace
