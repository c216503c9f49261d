// The export flows over stub services: what reaches the caller's buffer, and what is charged.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "plugins/chat/ChatEngine.h"
#include "plugins/webrelay/WebEngine.h"

namespace {

using plugins::frame::TranslateExport;

// A chat engine whose service answers with a scripted reply.
class StubChatEngine : public plugins::chat::ChatEngine {
 public:
  // Post is overridden below and never looks at the address, so the calls go to no real service.
  StubChatEngine() : ChatEngine(plugins::frame::PluginSettings{"https://service", "", "", "", "", ""}) {}
  std::string reply;
  bool throws = false;
  std::string body;
  // The number of calls inside Post at this moment and the highest number seen so far. They are
  // atomic because the last test enters from two threads.
  std::atomic<int> inside{0}, mostInside{0};

 protected:
  int Post(const std::string& requestBody, std::string& out) override {
    const int now = ++inside;
    if (now > mostInside) mostInside = now;
    // The pause keeps a call inside long enough for a second one to overlap with it if nothing
    // holds that one back.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Counted down before the throw, so a call that fails does not stay counted as inside.
    --inside;
    if (throws) throw std::runtime_error("stub");
    body = requestBody;
    out = reply;
    return plugins::chat::kClientOk;
  }
};

class StubWebEngine : public plugins::webrelay::WebEngine {
 public:
  StubWebEngine() : WebEngine(plugins::frame::PluginSettings{}) {}
  std::string reply;

 protected:
  int Exchange(const std::string&, std::string& out) const override {
    out = reply;
    return plugins::webrelay::kClientOk;
  }
};

// The content goes into the JSON as it is, so it must hold no bare quote, backslash or line break.
std::string ContentReply(const std::string& content) {
  return "{\"choices\":[{\"message\":{\"role\":\"assistant\",\"content\":\"" + content + "\"}}]}";
}

// The answer as written into a buffer of size bytes followed by a guard.
struct Written {
  std::string text;
  bool guardIntact;
};

template <class Call>
Written WriteInto(std::size_t size, Call call) {
  // The buffer is followed by 64 guard bytes. Any of them changed by the call shows a write beyond
  // the size the export promises.
  std::vector<char> buffer(size + 64, '\0');
  std::memset(buffer.data() + size, '#', 64);
  call(buffer.data());
  // strnlen stops at size, so an answer without its terminating zero comes back size bytes long,
  // which expectCut rejects.
  return {std::string(buffer.data(), strnlen(buffer.data(), size)),
          std::string(buffer.data() + size, 64) == std::string(64, '#')};
}

// Longer than the largest buffer, with a three-byte character across every boundary.
std::string LongAnswer() {
  // Each round adds five bytes, two letters and one three-byte character, so a cut can fall
  // between characters or inside one.
  std::string text;
  while (text.size() < ENGINE_ANSWER_SIZE_API + 100) text += "ab中";
  return text;
}

TEST(StubServiceTest, AnswersMessagesAndRawRepliesAreCutToEachExportsBuffer) {
  struct Case {
    TranslateExport which;
    std::size_t size;
  };
  const Case cases[] = {{TranslateExport::Translate, ENGINE_ANSWER_SIZE_TRANSLATE},
                        {TranslateExport::Api, ENGINE_ANSWER_SIZE_API},
                        {TranslateExport::Free, ENGINE_ANSWER_SIZE_FREE},
                        {TranslateExport::F2, ENGINE_ANSWER_SIZE_F2}};
  const std::string text = LongAnswer();
  // One byte goes to the terminating zero, and up to two more are given up to keep a character
  // whole. With a size of 100 there is room for 99 bytes: 19 rounds make 95, "ab" makes 97, and
  // the next character would need 100, so 97 bytes remain, which is size - 3.
  auto expectCut = [&](const Written& w, std::size_t size) {
    EXPECT_TRUE(w.guardIntact);
    EXPECT_LT(w.text.size(), size);
    EXPECT_GE(w.text.size(), size - 3);
    EXPECT_EQ(w.text, text.substr(0, w.text.size()));
    EXPECT_EQ(plugins::frame::Utf8ToAnsi(w.text), w.text) << "no character cut in half";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    StubChatEngine chatEngine;
    chatEngine.reply = ContentReply(text);
    expectCut(WriteInto(c.size, [&](char* answer) {
                EXPECT_EQ(chatEngine.Translate(c.which, "x", answer, 1, 2, nullptr), 9000);
              }), c.size);
    // An error reply takes another way through the engine: its message becomes the answer, under
    // code 8900, and must be cut by the same rule.
    chatEngine.reply = "{\"error\":{\"message\":\"" + text + "\"}}";
    expectCut(WriteInto(c.size, [&](char* answer) {
                EXPECT_EQ(chatEngine.Translate(c.which, "x", answer, 1, 2, nullptr), 8900);
              }), c.size);
    StubWebEngine webEngine;
    webEngine.reply = text;  // no sentence arrays: the raw reply comes back
    expectCut(WriteInto(c.size, [&](char* answer) {
                EXPECT_EQ(webEngine.Translate(c.which, "x", answer, 1, 2, nullptr), 8502);
              }), c.size);
  }
  StubChatEngine chatEngine;
  chatEngine.reply = ContentReply(text);
  // Chat takes no export argument, having a single buffer size of its own, so it is checked
  // outside the loop.
  expectCut(WriteInto(ENGINE_ANSWER_SIZE_CHAT, [&](char* answer) {
              EXPECT_EQ(chatEngine.Chat("x", answer, nullptr), 9000);
            }), ENGINE_ANSWER_SIZE_CHAT);
}

TEST(StubServiceTest, ChatEngineChargesTheAnswersCharacters) {
  StubChatEngine engine;
  // The answer is far longer than the five-letter source, so the count below can only come from
  // the answer.
  engine.reply = ContentReply(std::string(2500, 'a'));
  TranslateConfig config{};
  config.price = 2;
  std::vector<char> answer(ENGINE_ANSWER_SIZE_API);
  EXPECT_EQ(engine.Translate(TranslateExport::Api, "short", answer.data(), 1, 2, &config), 9000);
  EXPECT_EQ(config.charCount, 2500);
  // 2500 characters at a price of 2 per thousand make 5.
  EXPECT_DOUBLE_EQ(config.cost, 5);
  // Chat writes neither.
  TranslateConfig chat{};
  // A value other than zero, so that a write by Chat would show.
  chat.cost = 3;
  EXPECT_EQ(engine.Chat("hi", answer.data(), &chat), 9000);
  EXPECT_EQ(chat.charCount, 0);
  EXPECT_EQ(chat.cost, 3);
  // A small answer costs the minimum, rounded to five decimals.
  engine.reply = ContentReply("中文");
  TranslateConfig small{};
  EXPECT_EQ(engine.Translate(TranslateExport::F2, "a long source text", answer.data(), 1, 2, &small), 9000);
  // The two characters are six bytes of UTF-8 and the source has 18 characters, so the count is of
  // the answer's characters, neither bytes nor source.
  EXPECT_EQ(small.charCount, 2);
  EXPECT_DOUBLE_EQ(small.cost, 0.001);
}

TEST(StubServiceTest, WebEngineWritesNoCostAndJoinsThePieces) {
  StubWebEngine engine;
  // The first string of each inner array is the translated piece. The pieces are joined without a
  // separator, so the space in the result comes from "Hallo " itself.
  engine.reply = "[[[\"Hallo \",\"Hello \",null],[\"Welt\",\"world\",null]],null,\"en\"]";
  TranslateConfig config{};
  // A stale amount that the call must reset to 0, whereas Chat leaves the cost as it finds it.
  config.cost = 9;
  std::vector<char> answer(ENGINE_ANSWER_SIZE_F2);
  EXPECT_EQ(engine.Translate(TranslateExport::F2, "Hello world", answer.data(), 1, 5, &config), 9000);
  EXPECT_STREQ(answer.data(), "Hallo Welt");
  EXPECT_EQ(config.cost, 0);
  EXPECT_STREQ(config.engineTag, "google-free");
}

TEST(StubServiceTest, OneChatCallAtATimeAndExceptionsStayInside) {
  StubChatEngine engine;
  engine.reply = ContentReply("ok");
  // Both threads share the engine but have their own buffer and config. Each makes 20 rounds of
  // Translate and Chat, 80 calls in all, so the peak of 1 shows that the two methods also keep
  // each other out.
  auto run = [&] {
    for (int i = 0; i < 20; ++i) {
      std::vector<char> answer(ENGINE_ANSWER_SIZE_F2);
      TranslateConfig config{};
      std::strcpy(config.key, "k");
      engine.Translate(TranslateExport::F2, "x", answer.data(), 1, 2, &config);
      engine.Chat("y", answer.data(), &config);
    }
  };
  std::thread a(run), b(run);
  a.join();
  b.join();
  EXPECT_EQ(engine.mostInside, 1);

  engine.throws = true;
  char answer[ENGINE_ANSWER_SIZE_CHAT] = {};
  // The exception leaves Chat and is turned into code 8500 by GuardExport, the layer around the
  // engine.
  EXPECT_EQ(plugins::frame::GuardExport([&] { return engine.Chat("x", answer, nullptr); }), 8500);
  // The lock was released on the way out.
  engine.throws = false;
  EXPECT_EQ(engine.Chat("x", answer, nullptr), 9000);
}

}  // namespace
