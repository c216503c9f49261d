/*
 * Exercises the chat window's logic without a window: choosing an engine by file name, running a
 * chat or translation through a plugin, saving the history, and the prompt shown after failures.
 * For the session tests a fake plugin file is scripted with its reply, RunChat or
 * RunChatTranslation loads and calls it, and Seen() tells what reached it. Refusals are read from
 * the recording user interface. The prompt tests replace the clock and the callbacks, so their
 * whole result is an ordered list of events.
 */
#include "cloud/ChatSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakePlugin.h"
#include "cloud/EngineCredentials.h"
#include "cloud/FailurePrompt.h"
#include "common/Globals.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"

namespace {

using Texts = std::vector<std::wstring>;

class ChatSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    common::SetProgramFolder(folder_.Wide());
    // The configuration is shared by all calls in the process and keeps what an earlier call put
    // there, such as the model, so each test starts from an empty one.
    cloud::ChatEngineConfig() = {};
    ASSERT_TRUE(cloud::WriteEngineKey(L"CHAT_OPENAI", L"sk-openai"));
    ASSERT_TRUE(cloud::WriteEngineKey(L"CHAT_VOLCANO", L"0a1b-volcano"));
  }
  void TearDown() override { common::SetProgramFolder(L""); }

  platform_test::ScratchFolder folder_;
  // Must stay below folder_, whose path its initializer uses: members are initialized in the order
  // they are declared. It is in force before SetUp writes the keys.
  platform_test::ScopedEnv configHome_{"XDG_CONFIG_HOME", (folder_.Path() / "config").string()};
  platform::ScopedRecordingUi ui_;
};

TEST(ChatEngineTable, PrepareChoosesTheEngineByTheFileName) {
  struct Case {
    const wchar_t* file;
    int index;
  };
  // Index 0 means no chat engine, which RunChat refuses. Two file names lead to index 2.
  const Case cases[] = {
      {L"Orlin_35.dll", 1},   {L"Orlin_40.dll", 2},      {L"Orlin_Chat_40.dll", 2},
      {L"Tolvane.dll", 3},    {L"MarbeckDS.dll", 4},     {L"MarbeckDoubao.dll", 5},
      {L"Zandel.dll", 0},     {L"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cloud::ChatEngineIndexForFile(c.file), c.index) << c.file;
}

TEST(ChatEngineTable, EntriesAndTheRecordName) {
  EXPECT_EQ(cloud::ChatHistoryEntry(2, L"Hi", L"Hello"), L"Chat: Hi\nResult40: Hello\n\n");
  EXPECT_EQ(cloud::ChatHistoryEntry(5, L"Hi", L"你好"), L"Chat: Hi\nResultHSDB: 你好\n\n");
  EXPECT_EQ(cloud::TranslationHistoryEntry(5, L"MarbeckDoubao.dll", L"齿轮", L"歯車"),
            L"MarbeckDoubao\nSource: 齿轮\nTarget40: 歯車\n\n");
  EXPECT_EQ(cloud::TranslationHistoryEntry(1, L"Orlin_35.dll", L"a", L"b"),
            L"Orlin_35\nSource: a\nTarget35: b\n\n");
  EXPECT_EQ(cloud::TranslationRequest(3, L"齿轮"),
            L"Please translate the following into Japanese: 齿轮");
  std::tm time{};
  // std::tm counts years from 1900 and months from 0, so this is 3 February 2025, 09:05. The name
  // joins the numbers without leading zeros: 2025, 2, 3, 9, 5 gives 20252395.
  time.tm_year = 125;
  time.tm_mon = 1;
  time.tm_mday = 3;
  time.tm_hour = 9;
  time.tm_min = 5;
  EXPECT_EQ(cloud::ChatRecordFileName(time), L"ChatGPT-20252395.txt");
}

TEST_F(ChatSessionTest, ChatWithGpt40GoesThroughTheChatExport) {
  cloud_test::FakePlugin plugin(folder_.Path(), "Orlin_40.so");
  // The doubled backslash is one literal backslash in JSON, so the answer holds the escape as
  // plain text and not the zero-width character; the session has to remove that text.
  plugin.Script(R"({"answer":"Hello\\u200b there"})");
  const cloud::ChatOutcome outcome = cloud::RunChat(2, L"Hi");
  EXPECT_TRUE(outcome.answered);
  EXPECT_EQ(outcome.output, L"Hello there");
  const cloud_test::SeenCall seen = plugin.Seen();
  EXPECT_EQ(seen.exportName, "EnterDLL_Chat");
  EXPECT_EQ(seen.text, "Hi");
  EXPECT_EQ(seen.key, "sk-openai");
  EXPECT_DOUBLE_EQ(seen.price, 0.5);
}

TEST_F(ChatSessionTest, TranslationWithDouBaoIntoJapaneseThenGpt35KeepsTheModel) {
  cloud_test::FakePlugin doubao(folder_.Path(), "MarbeckDoubao.so");
  doubao.Script(R"({"answer":"歯車"})");
  cloud::ChatOutcome outcome = cloud::RunChatTranslation(5, L"齿轮", 2, 3);
  EXPECT_EQ(outcome.output, L"歯車");
  cloud_test::SeenCall seen = doubao.Seen();
  EXPECT_EQ(seen.exportName, "EnterDLL_Translate");
  EXPECT_EQ(seen.text, "Please translate the following into Japanese: 齿轮");
  EXPECT_EQ(seen.model, "doubao-1-5-pro-32k-250115");
  EXPECT_EQ(seen.key, "0a1b-volcano");
  EXPECT_EQ(seen.src, 2);
  EXPECT_EQ(seen.dst, 3);

  cloud_test::FakePlugin gpt(folder_.Path(), "Orlin_35.so");
  // The languages are translated into the plugin's numbering before the call: 12 becomes 34 and 11
  // becomes 30, whereas 2 and 3 above went through unchanged.
  outcome = cloud::RunChatTranslation(1, L"a", 12, 11);
  seen = gpt.Seen();
  EXPECT_EQ(seen.model, "doubao-1-5-pro-32k-250115");  // left from DouBao
  EXPECT_EQ(seen.src, 34);                              // Arabic
  EXPECT_EQ(seen.dst, 30);                              // Turkish
}

TEST_F(ChatSessionTest, RefusalsAndFailures) {
  // No plugin file exists yet. Engine 0 is refused before any loading, engine 3 fails at loading,
  // and in both cases called stays false.
  EXPECT_FALSE(cloud::RunChat(0, L"Hi").called);
  EXPECT_EQ(ui_.LastText(), L"请选择API后再试");
  EXPECT_FALSE(cloud::RunChat(3, L"Hi").called);
  EXPECT_EQ(ui_.LastText(), L"Load ..._Chat.dll Fail!");
  EXPECT_FALSE(cloud::RunChatTranslation(3, L"Hi", 1, 2).called);
  EXPECT_EQ(ui_.LastText(), L"Load ...Chat.dll Fail!");

  cloud_test::FakePlugin plugin(folder_.Path(), "Tolvane.so");
  plugin.Script(R"({"code":8110})");
  cloud::ChatOutcome outcome = cloud::RunChat(3, L"Hi");
  // Once the plugin has been reached, called is true even if it returns an error code; answered is
  // what tells success, and the output is replaced by a fixed text.
  EXPECT_TRUE(outcome.called);
  EXPECT_FALSE(outcome.answered);
  EXPECT_EQ(outcome.output, L"Gpt Error");
  // An exception from the plugin must not leave RunChat: it becomes a message to the user and the
  // same output as an error code.
  plugin.Script(R"({"throw":true})");
  outcome = cloud::RunChat(3, L"Hi");
  EXPECT_EQ(ui_.LastText(), L"...Chat errors");
  EXPECT_EQ(outcome.output, L"Gpt Error");
}

TEST_F(ChatSessionTest, HistoryIsWrittenAsUtf8AndReplacedOnlyWhenAsked) {
  std::tm time{};
  time.tm_year = 125;
  time.tm_mon = 1;
  time.tm_mday = 3;
  time.tm_hour = 9;
  time.tm_min = 5;
  const std::wstring history = L"Chat: 안녕 مرحبا\nResult40: 好\n\n";
  ASSERT_TRUE(cloud::SaveChatHistory(history, time));
  const auto path = folder_.Path() / "ChatGPT-20252395.txt";
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // Comparing whole bytes also proves that no byte order mark is written and that line ends stay
  // single.
  EXPECT_EQ(bytes.str(), "Chat: 안녕 مرحبا\nResult40: 好\n\n");
  // The first save left the file in place, so the second one has to ask, and a No makes it return
  // false.
  ui_.answers = {platform::Answer::No};
  EXPECT_FALSE(cloud::SaveChatHistory(L"other", time));
  EXPECT_EQ(ui_.LastText(), L"ChatGPT记录文件已经存在，是否替换？");
}

// Keeps the callback instead of waiting, so a test lets the time run out by calling elapsed
// itself. Stop only sets a flag and leaves the callback callable.
class FakeTimer : public cloud::IPromptTimer {
 public:
  int startedMs = 0;
  std::function<void()> elapsed;
  void Start(int ms, std::function<void()> run) override {
    startedMs = ms;
    elapsed = std::move(run);
  }
  void Stop() override { stopped = true; }
  bool stopped = false;
};

struct PromptRecord {
  Texts events;
  // The callbacks hold a pointer to this record, so it has to outlive the prompt; the tests
  // declare it first for that reason.
  cloud::FailurePromptLinks Links() {
    return {[this] { events.push_back(L"cancel run"); }, [this] { events.push_back(L"rearm"); },
            [this](bool off) { events.push_back(off ? L"off" : L"on"); },
            [this](bool notice) { events.push_back(notice ? L"notice closed" : L"closed"); }};
  }
};

TEST(FailurePromptTest, UnansweredClosesAsNoAndStaysOffForTheRun) {
  FakeTimer timer;
  PromptRecord record;
  cloud::FailurePrompt prompt(timer, record.Links());
  prompt.Open();
  EXPECT_EQ(timer.startedMs, 2000);
  EXPECT_TRUE(prompt.NoticeOpen());
  timer.elapsed();
  // When the time runs out, the prompt closes before its notice, so the notice's "off" is the last
  // word and stays in force for the run.
  EXPECT_EQ(record.events, (Texts{L"rearm", L"on", L"closed", L"notice closed", L"off"}));
}

// With an answer in time the notice closes first, and the check box then sets the final state:
// "on" when unticked, "off" when ticked. Yes differs from No only by the additional "cancel run".
TEST(FailurePromptTest, YesCancelsTheRunAndTheCheckBoxDecides) {
  struct Case {
    bool yes;
    bool dontShow;
    Texts events;
  };
  const Case cases[] = {
      {true, false, {L"notice closed", L"off", L"cancel run", L"rearm", L"on", L"closed"}},
      {false, false, {L"notice closed", L"off", L"rearm", L"on", L"closed"}},
      {false, true, {L"notice closed", L"off", L"rearm", L"off", L"closed"}},
  };
  for (const Case& c : cases) {
    FakeTimer timer;
    PromptRecord record;
    cloud::FailurePrompt prompt(timer, record.Links());
    prompt.Open();
    if (c.dontShow) prompt.ToggleDontShowAgain();
    prompt.Answer(c.yes);
    EXPECT_EQ(record.events, c.events) << c.yes << c.dontShow;
    EXPECT_TRUE(timer.stopped);
    prompt.Answer(!c.yes);  // answered once only
    EXPECT_EQ(record.events, c.events);
  }
}

TEST(FailurePromptTest, NoticeClosedEarlyLeavesTheTimersNoToTheCheckBox) {
  FakeTimer timer;
  PromptRecord record;
  cloud::FailurePrompt prompt(timer, record.Links());
  prompt.Open();
  prompt.NoticeClosed();
  timer.elapsed();
  // The notice's "off" comes at once here, so the later timeout overrides it with the unticked
  // box's "on": the opposite end state of the unanswered prompt with its notice still open.
  EXPECT_EQ(record.events, (Texts{L"off", L"rearm", L"on", L"closed"}));
}

}  // namespace
