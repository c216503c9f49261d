// TransMarbeckDsF2 against a fake chat-completions service over TLS, loaded as the program
// loads it.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/FakeHttpServer.h"
#include "plugins/PluginTestSupport.h"
#include "plugins/chat/ChatClient.h"
#include "plugins/chat/HttpsPost.h"
#include "platform/Utf.h"

namespace {

using test_support::FakeHttpServer;
using test_support::LocalhostCertificate;
using test_support::Reply;

// Both the scripted replies and the Endpoint URLs are built from this path, so a request lands on
// the reply that was scripted for it.
constexpr char kPath[] = "/api/v3/chat/completions";

TEST(ChatEscapingTest, LineBreaksByTheEngineRuleAndEverythingElseAsJson) {
  struct Case {
    std::string text, escaped;
  };
  const Case cases[] = {
      {"A\r\nB", "A\\r\\nB"},
      {"A\nB", "A\\r\\nB"},
      {"A\r\nB\nC", "A\\r\\nB\\nC"},
      {"a\tb\"c\"", "a\\tb\\\"c\\\""},
      {"back\\slash", "back\\\\slash"},
      {"cr\ronly", "cr\\ronly"},
      {std::string("x\x01y\x1f", 4), "x\\u0001y\\u001f"},
      {"中文", "中文"},
  };
  for (const Case& c : cases) EXPECT_EQ(plugins::chat::EscapeText(c.text), c.escaped) << c.text;
}

// A TLS fake of the service, trusted through the plug-in's CaFile, and the plug-in installed
// beside its settings.
class ChatServiceTest : public testing::Test {
 protected:
  // The settings text needs the address of a server that already exists. Members are built in the
  // order of their declaration, so server_ has to stay declared before plugin_.
  ChatServiceTest()
      : server_(LocalhostCertificate()),
        plugin_(CHAT_PLUGIN, "MarbeckDS.so",
                "[Service]\nEndpoint=" + platform::WideToUtf8(server_.Url(kPath)) +
                    "\nCaFile=" + LocalhostCertificate().certificate + "\n") {}

  // Zeroing the block leaves the prompt slots null and the text fields terminated. The copies are
  // unbounded, so key and model have to fit their fields. An empty model makes the plug-in use its
  // built-in one, unless the settings name a model.
  TranslateConfig Block(const char* key = "the-key", const char* model = "") {
    TranslateConfig config{};
    std::strcpy(config.key, key);
    std::strcpy(config.model, model);
    return config;
  }
  // Gives an empty string when nothing was received, so that a comparison fails with a readable
  // message instead of reading the back of an empty list.
  std::string LastBody() {
    const auto requests = server_.Requests();
    return requests.empty() ? "" : requests.back().body;
  }

  // Destroyed after plugin_, so the service is still there while the plug-in goes away.
  FakeHttpServer server_;
  plugin_test::InstalledPlugin plugin_;
};

// The text is pasted between the quotes unescaped, so callers pass it already written as JSON. A
// backslash the service is to send as a character has to arrive here as two.
std::string Content(const std::string& text) {
  return "{\"id\":\"x\",\"choices\":[{\"index\":0,\"message\":{\"role\":\"assistant\",\"content\":\"" +
         text + "\"}}],\"usage\":{\"total_tokens\":3}}";
}

// Each export uses its own share of the prompt slots. The plain translate export ignores them. The
// Api export puts slots 0 and 1 before the default instruction. The F2 case shows slot 3 taking
// the place of that instruction and slot 4 appended to the user text. The chat export sends a
// fixed system message whatever slot 0 holds.
TEST_F(ChatServiceTest, BodiesAndHeadersAsTheServiceExpectsThem) {
  struct Case {
    const char* name;
    const char* exportName;  // nullptr: the chat export
    // Positions 2 and 3 of this list stand for slots 3 and 4. The loop reads four entries without
    // checking, so every case has to give four.
    std::vector<const char*> slots;  // slots 0, 1, 3 and 4 in that order
    std::string text;
    // Compared byte for byte, so the blanks after "messages": and "stream": are part of the
    // expectation.
    std::string body;
  };
  const Case cases[] = {
      {"plain translate", "EnterDLL_Translate", {"P0", "P1", nullptr, "S4"}, "Hello",
       "{\"model\":\"deepseek-v3-241226\",\"messages\": [{\"role\":\"system\",\"content\":\""
       "请将下列内容从 英文 翻译成 中文 : \"},{\"role\":\"user\",\"content\":\"Hello\"}],\"stream\": false}"},
      {"slots 0 and 1", "EnterDLL_TranslateApi", {"参照下列术语（A=B), ", "严格！", nullptr, "S4"}, "Hello",
       "{\"model\":\"deepseek-v3-241226\",\"messages\": [{\"role\":\"system\",\"content\":\""
       "参照下列术语（A=B), 严格！请将下列内容从 英文 翻译成 中文 : \"},{\"role\":\"user\",\"content\":\"Hello\"}],"
       "\"stream\": false}"},
      {"slot 4 and an instruction", "EnterDLL_TranslateF2", {nullptr, "P1\n", "Translate it", "\n\nX"},
       "A\r\nB",
       "{\"model\":\"deepseek-v3-241226\",\"messages\": [{\"role\":\"system\",\"content\":\""
       "P1\\r\\nTranslate it : \"},{\"role\":\"user\",\"content\":\"A\\r\\nB\\r\\n\\r\\nX\"}],\"stream\": false}"},
      {"chat", nullptr, {"P0", nullptr, nullptr, nullptr}, "line1\nline2",
       "{\"model\":\"deepseek-v3-241226\",\"messages\": [{\"role\":\"system\",\"content\":\""
       "You are a helpful assistant.\"},{\"role\":\"user\",\"content\":\"line1\\r\\nline2\"}],\"stream\": false}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Script(kPath, Reply::Json(Content("ok")));
    TranslateConfig config = Block();
    // Slot 2 is not set by any case and stays null from the zeroed block.
    config.prompts[0] = c.slots[0];
    config.prompts[1] = c.slots[1];
    config.prompts[3] = c.slots[2];
    config.prompts[4] = c.slots[3];
    std::vector<char> answer(ENGINE_ANSWER_SIZE_API);
    // Pair 1 to 2 is what puts 英文 and 中文 into the default instruction. The chat export takes no
    // language pair.
    const std::uint16_t code =
        c.exportName ? plugin_.Translate(c.exportName)(c.text.c_str(), answer.data(), 1, 2, &config)
                     : plugin_.Chat()(c.text.c_str(), answer.data(), &config);
    ASSERT_EQ(code, 9000);
    EXPECT_STREQ(answer.data(), "ok");
    EXPECT_EQ(LastBody(), c.body);
  }
  // The chat case is last in the table, so these headers are those of the chat export's request.
  const test_support::RecordedRequest request = server_.Requests().back();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, kPath);
  EXPECT_EQ(request.Header("Authorization"), "Bearer the-key");
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(request.Header("User-Agent"), "WinHTTP Example/1.0");
  // Some HTTP client libraries add these two headers by themselves; the request has to go out
  // without them.
  EXPECT_FALSE(request.HasHeader("Expect"));
  EXPECT_FALSE(request.HasHeader("Accept"));
}

// The plug-in keeps the key and model of the last block it was given. The second call passes no
// block at all and still has to send "k2" and the same model. This differs from a block with an
// empty model, which goes back to the built-in one.
TEST_F(ChatServiceTest, ModelAndKeyStayForCallsWithoutABlock) {
  server_.Script(kPath, Reply::Json(Content("one")));
  server_.Script(kPath, Reply::Json(Content("two")));
  TranslateConfig config = Block("k2", "doubao-1-5-pro-32k-250115");
  char answer[ENGINE_ANSWER_SIZE_F2] = {};
  ASSERT_EQ(plugin_.Translate("EnterDLL_TranslateF2")("a", answer, 2, 1, &config), 9000);
  // Wipes "one", so that the text checked below can only have been written by the second call.
  std::memset(answer, 0, sizeof answer);
  ASSERT_EQ(plugin_.Translate("EnterDLL_TranslateF2")("b", answer, 2, 1, nullptr), 9000);
  EXPECT_STREQ(answer, "two");
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Authorization"), "Bearer k2");
  EXPECT_NE(requests[1].body.find("\"model\":\"doubao-1-5-pro-32k-250115\""), std::string::npos);
  // Pair 2 to 1 swaps the two language names in the default instruction.
  EXPECT_NE(requests[1].body.find("请将下列内容从 中文 翻译成 英文 : "), std::string::npos);
}

// [Service] Model of the plug-in's settings names the model of every request and the engine
// tag, over the one the program passes; without it the program's and then the built-in one.
TEST(ChatModelSettingTest, TheSettingsModelWinsOverTheProgramsAndTheBuiltInOne) {
  struct Case {
    const char* name;
    // Appended straight after the CaFile line, so it still belongs to [Service]. The cases also
    // vary the case of the key and the blanks around the equals sign.
    const char* iniLine;  // appended to the settings file
    const char* passed;   // the model the program passes
    // Also expected in the message on stderr and, behind "HS-", in the engine tag. The names used
    // here are short enough not to be cut there.
    const char* model;    // the model of the request
  };
  const Case cases[] = {
      {"no setting, none passed", "", "", "deepseek-v3-241226"},
      {"no setting, one passed", "", "doubao-1-5-pro-32k-250115", "doubao-1-5-pro-32k-250115"},
      {"setting, none passed", "Model = qwen2.5:7b\n", "", "qwen2.5:7b"},
      {"setting over the passed one", "model=llama-3.1-8b-instruct\n", "deepseek-v3-250324",
       "llama-3.1-8b-instruct"},
      {"empty setting", "Model=\n", "deepseek-v3-250324", "deepseek-v3-250324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own server and its own installed plug-in. A plug-in carried over would
    // still hold the previous model and would already have printed its one message.
    FakeHttpServer server(LocalhostCertificate());
    plugin_test::InstalledPlugin plugin(
        CHAT_PLUGIN, "MarbeckDS.so",
        "[Service]\nEndpoint=" + platform::WideToUtf8(server.Url(kPath)) +
            "\nCaFile=" + LocalhostCertificate().certificate + "\n" + c.iniLine);
    server.Script(kPath, Reply::Json(Content("ok")));
    server.Script(kPath, Reply::Json(Content("ok")));
    TranslateConfig config{};
    std::strcpy(config.key, "k");
    std::strcpy(config.model, c.passed);
    char answer[ENGINE_ANSWER_SIZE_F2] = {};
    // The whole of stderr is compared, so the line must appear exactly once on the first call, and
    // the second call, through another export, must add nothing.
    testing::internal::CaptureStderr();
    ASSERT_EQ(plugin.Translate("EnterDLL_TranslateF2")("a", answer, 2, 1, &config), 9000);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TransMarbeckDsF2: " + platform::WideToUtf8(server.Url(kPath)) +
                  " answered, model " + c.model + "\n");
    EXPECT_EQ(std::string(config.engineTag), std::string("HS-") + c.model);
    testing::internal::CaptureStderr();
    ASSERT_EQ(plugin.Chat()("b", answer, &config), 9000);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once per run";
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
      // The strings read from the tree belong to it, so the owner has to live until the comparison
      // is done.
      std::unique_ptr<cJSON, decltype(&cJSON_Delete)> body(cJSON_Parse(request.body.c_str()),
                                                           cJSON_Delete);
      // cJSON_Parse gives null for a body that is not JSON; stopping here keeps the lookup below
      // off a null tree.
      ASSERT_TRUE(body);
      EXPECT_STREQ(cJSON_GetObjectItem(body.get(), "model")->valuestring, c.model);
    }
  }
}

// Parses the body again instead of comparing its text, so what counts is that every string comes
// back from JSON exactly as it went in: model, terms, instruction and user text.
TEST_F(ChatServiceTest, QuotesAndBackslashesInTermsAndTextKeepTheBodyJson) {
  server_.Script(kPath, Reply::Json(Content("ok")));
  TranslateConfig config = Block("k", "m\"odel");
  // Written unescaped, the first quote would end the content string and the rest, with its own
  // member and closing brace, would be read as JSON syntax.
  const std::string terms = "参照下列术语（\"A\\B\" = C\", \"x\":1}), ";
  // The block holds only the pointer, so terms has to outlive the call.
  config.prompts[0] = terms.c_str();
  config.prompts[3] = "say \"hi\"\\";
  // Adds a tab and a control byte, which JSON does not allow unescaped inside a string.
  const std::string text = "He said \"a\\b\"\t\x02";
  char answer[ENGINE_ANSWER_SIZE_F2] = {};
  ASSERT_EQ(plugin_.Translate("EnterDLL_TranslateF2")(text.c_str(), answer, 1, 2, &config), 9000);
  const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> body(cJSON_Parse(LastBody().c_str()), &cJSON_Delete);
  ASSERT_NE(body, nullptr) << LastBody();
  // The three members are model, messages and stream; one more would mean that part of a text had
  // become structure.
  EXPECT_EQ(cJSON_GetArraySize(body.get()), 3);
  EXPECT_STREQ(cJSON_GetObjectItem(body.get(), "model")->valuestring, "m\"odel");
  const cJSON* messages = cJSON_GetObjectItem(body.get(), "messages");
  // Slot 3 follows slot 0 directly, and the separator " : " is added behind it.
  EXPECT_EQ(std::string(cJSON_GetObjectItem(cJSON_GetArrayItem(messages, 0), "content")->valuestring),
            terms + "say \"hi\"\\ : ");
  EXPECT_EQ(std::string(cJSON_GetObjectItem(cJSON_GetArrayItem(messages, 1), "content")->valuestring),
            text);
}

// Follows a reply from the wire to the code and the text in the answer buffer. An error object
// that comes first gives 8900 and its message, or 8500 and no text when it has no message. One
// that comes after the id ends in 8500 with the parse message, as does content that is not a
// string. Bodies that are no complete JSON give 8500 and an empty answer, and a transfer stopped
// at the cap gives 8110.
TEST_F(ChatServiceTest, RepliesBecomeAnswersAndCodes) {
  struct Case {
    const char* name;
    Reply reply;
    std::uint16_t code;
    std::string answer;
  };
  // Longer than the F2 buffer: of its 5000 characters 4095 are kept, which leaves room for the
  // terminator.
  const std::string longText(5000, 'x');
  // Not const, because the loop moves each reply out of its case.
  Case cases[] = {
      {"success", Reply::Json(Content("译文")), 9000, "译文"},
      {"error first", Reply::Json("{\"error\":{\"code\":\"Unauthorized\",\"message\":\"bad key\"}}", 401),
       8900, "bad key"},
      {"error without message", Reply::Json("{\"error\":{\"code\":\"x\"}}", 400), 8500, ""},
      {"error after a string", Reply::Json("{\"id\":\"x\",\"error\":{\"message\":\"m\"}}"), 8500,
       "parse response data failed!"},
      {"content as a number", Reply::Json("{\"choices\":[{\"message\":{\"content\":5}}]}"), 8500,
       "parse response data failed!"},
      {"not JSON", Reply::Html(502, "<html>bad gateway</html>"), 8500, ""},
      {"empty", Reply::Raw(""), 8500, ""},
      {"cut short", Reply::Raw("{\"choices\":[{\"message\":{\"content\":\"abc"), 8500, ""},
      {"escaped line break", Reply::Json(Content("one\\\\ntwo")), 9000, "one\r\ntwo"},
      {"escaped CR LF", Reply::Json(Content("one\\\\r\\\\ntwo\\\\nthree")), 9000, "one\r\ntwo\\nthree"},
      {"above the buffer", Reply::Json(Content(longText)), 9000, longText.substr(0, 4095)},
      // Never held in memory: the transfer stops at the cap.
      {"300 MB", Reply::Streamed(300u * 1024 * 1024), 8110, ""},
      {"one byte above the cap", Reply::Streamed(plugins::chat::kMaxReplyBytes + 1), 8110, ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Script(kPath, std::move(c.reply));
    TranslateConfig config = Block();
    // One byte more than the plug-in may use. The '#' in it shows a write past the end, and the
    // zeros before it make an answer that was never written read as empty.
    std::vector<char> answer(ENGINE_ANSWER_SIZE_F2 + 1, '\0');
    answer[ENGINE_ANSWER_SIZE_F2] = '#';
    // Captured only to keep the transfer messages out of the test log; they are not compared here.
    testing::internal::CaptureStderr();
    EXPECT_EQ(plugin_.Translate("EnterDLL_TranslateF2")("x", answer.data(), 1, 2, &config), c.code);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(answer.data()), c.answer);
    EXPECT_EQ(answer[ENGINE_ANSWER_SIZE_F2], '#');
  }
}

// A missing key and a missing endpoint give the same code, 8603, and both are noticed before any
// connection is made.
TEST_F(ChatServiceTest, NothingIsSentWithoutKeyOrEndpoint) {
  char answer[ENGINE_ANSWER_SIZE_F2] = {};
  TranslateConfig config = Block("");
  EXPECT_EQ(plugin_.Translate("EnterDLL_TranslateF2")("x", answer, 1, 2, &config), 8603);
  // Installed without settings, so it has no endpoint. The block gets a key again before the
  // calls, which leaves the endpoint as the only thing missing.
  plugin_test::InstalledPlugin noEndpoint(CHAT_PLUGIN, "MarbeckDoubao.so");
  config = Block("k");
  EXPECT_EQ(noEndpoint.Translate("EnterDLL_TranslateF2")("x", answer, 1, 2, &config), 8603);
  EXPECT_EQ(noEndpoint.Chat()("x", answer, &config), 8603);
  EXPECT_TRUE(server_.Requests().empty());
}

// The settings name no CaFile, so nothing vouches for the server's certificate. The handshake
// fails and the call gives 8110 before the request, and with it the key, goes out.
TEST(ChatTransportTest, AnUntrustedCertificateIsRefusedBeforeTheRequest) {
  FakeHttpServer server(LocalhostCertificate());
  server.Script(kPath, Reply::Json(Content("never")));
  plugin_test::InstalledPlugin plugin(CHAT_PLUGIN, "MarbeckDS.so",
                                      "[Service]\nEndpoint=" + platform::WideToUtf8(server.Url(kPath)) + "\n");
  TranslateConfig config{};
  // An easily recognised key, so that the search through stderr below would find it if a message
  // repeated it.
  std::strcpy(config.key, "SECRET-KEY-123");
  char answer[ENGINE_ANSWER_SIZE_F2] = {};
  testing::internal::CaptureStderr();
  EXPECT_EQ(plugin.Translate("EnterDLL_TranslateF2")("x", answer, 1, 2, &config), 8110);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "Failed to send HTTP request.\n");
  EXPECT_EQ(errors.find("SECRET"), std::string::npos);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(answer[0], '\0');
}

// The scheme in the URL does not choose the transport. The server is set up with a certificate, so
// getting the scripted reply back shows that TLS was used.
TEST(ChatTransportTest, AnHttpEndpointIsStillSentOverTls) {
  FakeHttpServer server(LocalhostCertificate());
  server.Script(kPath, Reply::Json(Content("secure")));
  std::string reply;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + kPath;
  EXPECT_EQ(plugins::chat::HttpsPostJson(url, "k", LocalhostCertificate().certificate, "{}", reply), 0);
  // HttpsPostJson hands back the whole body; picking the content out of it is left to its callers.
  EXPECT_EQ(reply, Content("secure"));
  EXPECT_EQ(server.Requests().size(), 1u);
}

// HttpsPostJson returns the number of the step that failed and prints one line for it. A scheme
// other than http or https already fails at step 1, with the same message as text that is no URL.
// A refused connection shows up at step 6.
TEST(ChatTransportTest, StepsThatFailGiveTheirNumberAndMessage) {
  struct Case {
    std::string url;
    int step;
    const char* message;
  };
  const Case cases[] = {
      {"not a url", 1, "Failed to parse URL.\n"},
      {"ftp://127.0.0.1/x", 1, "Failed to parse URL.\n"},
      {"https://127.0.0.1:1/api", 6, "Failed to send HTTP request.\n"},  // refused
  };
  for (const Case& c : cases) {
    std::string reply;
    testing::internal::CaptureStderr();
    EXPECT_EQ(plugins::chat::HttpsPostJson(c.url, "k", "", "{}", reply), c.step) << c.url;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  }
  // The members are endpoint, certificate file and key. The certificate file may be empty, as
  // here. PostChatRequest has negative codes of its own: -21 for this failed send and -9 when
  // endpoint or key is empty.
  const plugins::chat::ServiceAccess refused{"https://127.0.0.1:1/api", "", "k"};
  std::string reply;
  testing::internal::CaptureStderr();
  EXPECT_EQ(plugins::chat::PostChatRequest(refused, "{}", reply), -21);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(plugins::chat::PostChatRequest({"", "", "k"}, "{}", reply), -9);
  EXPECT_EQ(plugins::chat::PostChatRequest({"https://x", "", ""}, "{}", reply), -9);
}

// The connection and the request succeed and only the reply is held back, so the failure is step
// 7, receiving, and not step 6.
TEST(ChatTransportTest, ASilentServiceIsGivenUpAfterTheIdleTime) {
  FakeHttpServer server(LocalhostCertificate());
  server.Script(kPath, Reply::Json(Content("late")).After(std::chrono::seconds(30)));
  std::string reply;
  plugins::chat::PostTimeouts timeouts;
  timeouts.idleSeconds = 1;
  const auto start = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  const int step = plugins::chat::HttpsPostJson(platform::WideToUtf8(server.Url(kPath)), "k",
                                       LocalhostCertificate().certificate, "{}", reply, timeouts);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to receive HTTP response.\n");
  EXPECT_EQ(step, 7);
  // Well above the one second of idle time to allow for a slow machine, yet below the 30 seconds
  // after which the reply would come.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// Each byte well within the idle time, the whole reply far beyond the total time.
TEST(ChatTransportTest, ADrippingServiceIsGivenUpAtTheTotalTime) {
  FakeHttpServer server(LocalhostCertificate());
  // The 1000 letters alone take 20 seconds at 20 ms each, while the gap between two bytes never
  // comes near an idle limit. Only the total time can end this transfer.
  server.Script(kPath, Reply::Drip(Content(std::string(1000, 'd')), std::chrono::milliseconds(20)));
  std::string reply;
  plugins::chat::PostTimeouts timeouts;
  timeouts.totalMs = 600;
  const auto start = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  const int step = plugins::chat::HttpsPostJson(platform::WideToUtf8(server.Url(kPath)), "k",
                                       LocalhostCertificate().certificate, "{}", reply, timeouts);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to receive HTTP response in time.\n");
  // A result of its own, so that callers can tell a passed deadline from the failed receive of
  // step 7.
  EXPECT_EQ(step, plugins::chat::kPostDeadlinePassed);
  // Bytes that arrived before the deadline are dropped, so no caller sees half a reply.
  EXPECT_EQ(reply, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  // Reported as the time-out it is; the defaults add up the connect, send and receive times.
  EXPECT_EQ(plugins::chat::PostTimeouts().totalMs, 120000);
}

}  // namespace
