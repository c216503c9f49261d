/*
 * Runs the HTTP client against a scripted server on the loopback address and checks what it sends,
 * what it hands back and how it gives up. A request ends as kHttpOk, kHttpFailed or kHttpTimedOut;
 * the HTTP status plays no part in that. The fixture gives each test its own program folder,
 * server and environment without proxies. The limit set by EndRequestsBy and the wait hook reach
 * beyond a single client, so the tests that set them also clear them. Timed tests compare the
 * elapsed time with what the server alone would take.
 */
#include "cloud/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/resource.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "cloud/ThreadPool.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"
#include "support/FakeHttpServer.h"

namespace {

using namespace std::chrono_literals;
using cloud::CHttpClient;
using test_support::FakeHttpServer;
using test_support::Reply;

// A program folder of its own (config.ini holds [CLOUDS] CaFile) and no proxy from the
// developer's environment between the client and 127.0.0.1.
class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override { common::SetProgramFolder(folder_.Wide()); }
  void TearDown() override { common::SetProgramFolder(L""); }

  // Time-outs short enough for a test; the server's silences are far longer.
  static std::unique_ptr<CHttpClient> Client() {
    // The total limit keeps its default of 39 s, so a silent server is given up after the 300 ms
    // receive time-out, well before the total runs out.
    auto client = std::make_unique<CHttpClient>(cloud::kHttpCodePage, cloud::kHttpAgent);
    cloud::HttpTimeouts timeouts;
    timeouts.connect = 2000ms;
    timeouts.receive = 300ms;
    client->SetTimeouts(timeouts);
    return client;
  }

  platform_test::ScratchFolder folder_;
  // Both spellings are cleared because environment names are case-sensitive.
  platform_test::ScopedEnv noProxy_[6] = {{"http_proxy", std::nullopt},  {"https_proxy", std::nullopt},
                                          {"HTTP_PROXY", std::nullopt},  {"HTTPS_PROXY", std::nullopt},
                                          {"all_proxy", std::nullopt},   {"ALL_PROXY", std::nullopt}};
  FakeHttpServer server_;
};

// compress writes the zlib format, which is what HTTP means by "deflate". compressBound gives the
// largest possible size; compress then sets size to the bytes really used, and resize cuts the
// rest off.
std::string Deflated(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size,
           reinterpret_cast<const Bytef*>(text.data()), text.size());
  out.resize(size);
  return out;
}

// A port on 127.0.0.1 that nobody listens on.
std::uint16_t ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The port stays 0, so bind lets the system pick a free one and getsockname reads it back.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST_F(HttpClientTest, TextRepliesArriveAsReceivedWhateverTheStatus) {
  struct Case {
    const char* name;
    Reply reply;
    std::string text;
  };
  // The length is given because the literal would otherwise end at its zero byte.
  const std::string withNul("co\0de", 5);
  Case cases[] = {
      {"empty body", Reply::Raw(""), ""},
      {"json", Reply::Json(R"({"co":"200"})"), R"({"co":"200"})"},
      {"error page", Reply::Html(500, "<html><body>Server Error</body></html>"),
       "<html><body>Server Error</body></html>"},
      {"nul byte", Reply::Raw(withNul), withNul},
      {"deflate", Reply::Raw(Deflated("压缩的回答"), "text/plain").With("Content-Encoding", "deflate"),
       "压缩的回答"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Script("/page", std::move(c.reply));
    // Old text in the string must be replaced, even by an empty body.
    std::string reply = "stale";
    // The 500 page counts as kHttpOk too: a caller has to judge the reply by its text.
    EXPECT_EQ(Client()->Post(server_.Url("/page"), reply, "{}"), cloud::kHttpOk);
    EXPECT_EQ(reply, c.text);
  }
}

TEST_F(HttpClientTest, RequestsCarryTheFixedHeadersAndTheBodyAsGiven) {
  // More than 4000 bytes, since HTTP clients may announce a large body with an Expect header and
  // wait for the server's consent; the check below wants no such header.
  const std::string body = R"({"reg":"A00111","ot":")" + std::string(4000, 'x') + "\"}";
  server_.Script("/manager/cloud/qev/A00111.shtml", Reply::Json("{}"));
  server_.Script("/get", Reply::Raw("page"));
  server_.Script("/empty", Reply::Raw(""));
  std::string reply;
  auto client = Client();
  ASSERT_EQ(client->Post(server_.Url("/manager/cloud/qev/A00111.shtml"), reply, body), 0);
  ASSERT_EQ(client->Get(server_.Url("/get?x=1"), reply), 0);
  // An empty body must still go out as a POST and not turn into a GET.
  ASSERT_EQ(client->Post(server_.Url("/empty"), reply, ""), 0);

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    SCOPED_TRACE(request.path);
    EXPECT_EQ(request.Header("Accept"), "*,*/*");
    EXPECT_EQ(request.Header("Accept-Language"), "zh-cn");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("Accept-Encoding"), "deflate");
    EXPECT_EQ(request.Header("User-Agent"), cloud::kHttpAgent);
    EXPECT_FALSE(request.HasHeader("Expect"));
  }
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/manager/cloud/qev/A00111.shtml");
  EXPECT_EQ(requests[0].body, body);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].path, "/get?x=1");
  EXPECT_EQ(requests[1].body, "");
  EXPECT_EQ(requests[2].method, "POST");
  EXPECT_EQ(requests[2].body, "");
}

TEST_F(HttpClientTest, BufferFormFillsAtMostTheCount) {
  struct Case {
    const char* name;
    std::string reply;
    std::uint32_t count;
    std::string expected;
  };
  // The literal is split because E is a hex digit and would be read as part of the \x7f escape.
  // The given length of 6 keeps the zero byte and the one after it.
  const std::string binary("\x7f" "ELF\0\x01", 6);
  const Case cases[] = {
      {"shorter reply", binary, 64, binary},
      {"cut at the count", std::string(5000, 'b') + "tail", 4096, std::string(4096, 'b')},
      {"exact size", "12345678", 8, "12345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Script("/download", Reply::Raw(c.reply));
    // The 16 extra bytes are a guard zone that shows any write past the count.
    std::string buffer(c.count + 16, '#');
    // The count goes in as the room in the buffer and comes back as the bytes written. A reply of
    // 5004 bytes into 4096 still succeeds, with the first 4096 kept.
    std::uint32_t count = c.count;
    EXPECT_EQ(Client()->PostToBuffer(server_.Url("/download"), buffer.data(), "{}", &count), 0);
    EXPECT_EQ(count, c.expected.size());
    EXPECT_EQ(buffer.substr(0, count), c.expected);
    EXPECT_EQ(buffer.substr(c.count), std::string(16, '#'));  // nothing past the count
  }
}

TEST_F(HttpClientTest, FailuresGiveOneWithNothingKept) {
  char buffer[16];
  std::uint32_t zero = 0;
  std::string reply = "stale";
  // The port is that of the running server, so a request sent despite the wrong scheme would reach
  // it.
  EXPECT_EQ(Client()->Get(L"ftp://127.0.0.1:" + std::to_wstring(server_.Port()) + L"/x", reply),
            cloud::kHttpFailed);
  EXPECT_EQ(reply, "");
  EXPECT_EQ(Client()->Post(L"127.0.0.1/no-scheme", reply, "{}"), cloud::kHttpFailed);
  EXPECT_EQ(Client()->PostToBuffer(server_.Url("/download"), buffer, "{}", &zero),
            cloud::kHttpFailed);
  EXPECT_EQ(Client()->PostToBuffer(server_.Url("/download"), buffer, "{}", nullptr),
            cloud::kHttpFailed);
  EXPECT_TRUE(server_.Requests().empty());  // none of these was sent

  // The server takes the request and closes the connection without an answer.
  server_.Script("/closed", Reply::Close());
  reply = "stale";
  EXPECT_EQ(Client()->Post(server_.Url("/closed"), reply, "{}"), cloud::kHttpFailed);
  EXPECT_EQ(reply, "");
  // A refused connection is a failure at once, not a time-out.
  EXPECT_EQ(Client()->Post(L"http://127.0.0.1:" + std::to_wstring(ClosedPort()) + L"/", reply, "{}"),
            cloud::kHttpFailed);
}

// A listener whose accept queue is full: the next connection attempt gets no answer at all.
class FullListener {
 public:
  FullListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(fd_, 0);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // With a backlog of 0 the queue has less room than the three fillers need. Nothing ever
    // accepts them, so the queue stays full while this object lives.
    for (int& filler : fillers_) {
      // Non-blocking, because connect would otherwise hang in this constructor once the queue is
      // full.
      filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
    }
  }
  ~FullListener() {
    for (int filler : fillers_) ::close(filler);
    ::close(fd_);
  }
  std::uint16_t Port() const { return port_; }

 private:
  int fd_;
  int fillers_[3];
  std::uint16_t port_;
};

TEST_F(HttpClientTest, ConnectTimeOutTriesThreeTimesThenGivesTwo) {
  FullListener listener;
  CHttpClient client(cloud::kHttpCodePage, cloud::kHttpAgent);
  cloud::HttpTimeouts timeouts;
  // Three tries of 200 ms make at least 600 ms, far below the default total of 39 s, so the number
  // of tries ends the request and not the deadline.
  timeouts.connect = 200ms;
  client.SetTimeouts(timeouts);
  std::string reply;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Post(L"http://127.0.0.1:" + std::to_wstring(listener.Port()) + L"/", reply, "{}"),
            cloud::kHttpTimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 3 * timeouts.connect);
}

TEST_F(HttpClientTest, ServerSilentPastTheReceiveTimeoutGivesTwo) {
  server_.Script("/slow", Reply::Json(R"({"co":"200"})").After(30s));
  std::string reply = "stale";
  EXPECT_EQ(Client()->Post(server_.Url("/slow"), reply, "{}"), cloud::kHttpTimedOut);
  EXPECT_EQ(reply, "");
  // Unlike a connect time-out, a receive time-out is not tried again: the server has already had
  // the request.
  EXPECT_EQ(server_.Requests().size(), 1u);
}

// Peak resident memory of the process in KiB.
long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(HttpClientTest, TextRepliesAboveTheCapFailAndKeepNothing) {
  const long before = PeakResidentKiB();
  // 300 MiB against an allowed rise of 64 MiB: the client has to stop reading at the cap instead
  // of collecting the reply first and measuring it afterwards.
  server_.Script("/huge", Reply::Streamed(300u * 1024 * 1024));
  server_.Script("/at-cap", Reply::Streamed(cloud::kMaxReplyText, 'y'));
  server_.Script("/above-cap", Reply::Streamed(cloud::kMaxReplyText + 1));
  std::string reply = "stale";
  EXPECT_EQ(Client()->Post(server_.Url("/huge"), reply, "{}"), cloud::kHttpFailed);
  EXPECT_EQ(reply, "");
  // Measured before the /at-cap request, whose reply is meant to be held in full.
  EXPECT_LT(PeakResidentKiB() - before, 64 * 1024) << "the reply was held in memory";
  EXPECT_EQ(Client()->Get(server_.Url("/at-cap"), reply), cloud::kHttpOk);
  EXPECT_EQ(reply, std::string(cloud::kMaxReplyText, 'y'));
  EXPECT_EQ(Client()->Get(server_.Url("/above-cap"), reply), cloud::kHttpFailed);
  EXPECT_EQ(reply, "");
}

// Every byte comes well within the receive time-out, but the whole request has its deadline.
TEST_F(HttpClientTest, ADrippingServerIsGivenUpAtTheDeadline) {
  for (const bool buffer : {false, true}) {
    SCOPED_TRACE(buffer ? "buffer form" : "text form");
    // 1000 bytes at 20 ms each take 20 s. The gaps stay far below the receive time-out of 2 s, so
    // only the total of 600 ms can end the request.
    server_.Script("/drip", Reply::Drip(std::string(1000, 'd'), 20ms));
    auto client = Client();
    cloud::HttpTimeouts timeouts;
    timeouts.receive = 2000ms;
    timeouts.total = 600ms;
    client->SetTimeouts(timeouts);
    const auto start = std::chrono::steady_clock::now();
    std::string reply = "stale";
    // Twice the size of the whole reply, so the buffer form cannot end early because its buffer is
    // full.
    std::string bytes(2000, '\0');
    std::uint32_t count = static_cast<std::uint32_t>(bytes.size());
    EXPECT_EQ(buffer ? client->PostToBuffer(server_.Url("/drip"), bytes.data(), "{}", &count)
                     : client->Post(server_.Url("/drip"), reply, "{}"),
              cloud::kHttpTimedOut);
    // The text form clears its string on failure; the buffer form is not given the string at all.
    EXPECT_EQ(reply, buffer ? "stale" : "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);  // the drip alone takes 20 s
  }
  // The default deadline is the time-outs added up.
  EXPECT_EQ(cloud::HttpTimeouts().total, 39000ms);
}

// A task whose request is under way when the pool goes: the request gives up at once, so the
// exit does not wait for a slow server.
TEST_F(HttpClientTest, StoppingThePoolEndsTheRequestsOfItsWorkers) {
  server_.Script("/drip", Reply::Drip(std::string(1000, 'd'), 20ms));
  struct Task : cloud::PoolTask {
    // Points to a local of the test, which must outlive the pool that runs the task.
    std::int32_t* result;
    std::wstring url;
    Task(std::int32_t* r, std::wstring u) : result(r), url(std::move(u)) {}
    void runTask() override {
      std::string reply;
      *result = Client()->Post(url, reply, "{}");
    }
  };
  std::int32_t result = -1;
  auto pool = std::make_unique<cloud::CThreadPool>(1, 2);
  pool->addTask(std::make_unique<Task>(&result, server_.Url("/drip")));
  // Without this wait the pool could go while the task is still queued, and no request would be
  // cut off.
  ASSERT_TRUE(server_.WaitForRequests(1, 30s));
  const auto start = std::chrono::steady_clock::now();
  // The worker writes result, so the pool must have ended it before the check below reads the
  // value.
  pool.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);  // the drip alone takes 20 s
  // A request cut off by the pool counts as failed, not as timed out.
  EXPECT_EQ(result, cloud::kHttpFailed);
}

// The exit's limit cuts a request under way on another thread and every later one, whatever
// their own deadlines.
TEST_F(HttpClientTest, RequestsEndByTheExitsLimit) {
  FakeHttpServer later;  // the fake serves one connection at a time
  server_.Script("/drip", Reply::Drip(std::string(1000, 'd'), 20ms));
  later.Script("/drip", Reply::Drip(std::string(1000, 'd'), 20ms));
  cloud::HttpTimeouts patient;
  patient.receive = 5000ms;  // only the limit can end these
  auto post = [&](const std::wstring& url) {
    CHttpClient client(cloud::kHttpCodePage, cloud::kHttpAgent);
    client.SetTimeouts(patient);
    std::string reply;
    return client.Post(url, reply, "{}");
  };
  // Written by the other thread and read only after join, so it needs no lock.
  std::int32_t running = -1;
  std::thread other([&] { running = post(server_.Url("/drip")); });
  ASSERT_TRUE(server_.WaitForRequests(1, 30s));
  const auto start = std::chrono::steady_clock::now();
  // The limit is a point in time, not a duration: the running request and the one started next
  // both end 500 ms after start.
  cloud::EndRequestsBy(start + 500ms);
  EXPECT_EQ(post(later.Url("/drip")), cloud::kHttpTimedOut);
  other.join();
  EXPECT_EQ(running, cloud::kHttpTimedOut);
  EXPECT_EQ(later.Requests().size(), 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);  // each drip alone takes 20 s
  // An empty time point lifts the limit, which would otherwise end the requests of later tests;
  // the request below proves it is gone.
  cloud::EndRequestsBy({});
  server_.Script("/ok", Reply::Json("{}"));
  EXPECT_EQ(post(server_.Url("/ok")), cloud::kHttpOk);
}

// The GUI keeps its windows painted through the hook while the main thread waits for a server.
TEST_F(HttpClientTest, TheWaitHookRunsOnlyOnTheThreadThatSetIt) {
  // A plain int is enough as long as the hook stays on this thread, which is what the test checks.
  int calls = 0;
  cloud::SetWaitHook([&calls] { ++calls; });
  // 150 ms is long enough for the hook to run and half the receive time-out, so the requests still
  // succeed. There is one reply for each of the two requests.
  server_.Script("/late", Reply::Json("{}").After(150ms));
  server_.Script("/late", Reply::Json("{}").After(150ms));
  std::string reply;
  EXPECT_EQ(Client()->Post(server_.Url("/late"), reply, "{}"), cloud::kHttpOk);
  EXPECT_GT(calls, 0);
  const int onThisThread = calls;
  std::thread other([&] {
    std::string otherReply;
    EXPECT_EQ(Client()->Post(server_.Url("/late"), otherReply, "{}"), cloud::kHttpOk);
  });
  other.join();
  EXPECT_EQ(calls, onThisThread);
  // The hook refers to the local counter and must be gone before the function returns.
  cloud::SetWaitHook(nullptr);
}

TEST_F(HttpClientTest, HttpsTrustsOnlyTheConfiguredCaFile) {
  const test_support::TlsFiles& files = test_support::LocalhostCertificate();
  ASSERT_FALSE(files.certificate.empty()) << "openssl req failed";
  FakeHttpServer tls(files);
  tls.Script("/secure", Reply::Json(R"({"co":"200"})"));
  std::string reply;
  // No CaFile is set yet, so the server's own certificate is not accepted. The handshake fails
  // before any request is sent, as the empty request list shows.
  EXPECT_EQ(Client()->Post(tls.Url("/secure"), reply, "{}"), cloud::kHttpFailed);
  EXPECT_TRUE(tls.Requests().empty());

  ASSERT_TRUE(common::settings::WriteText(common::settings::keys::CaFile,
                                          platform::Utf8ToWide(files.certificate)));
  // Client() makes a new client, which picks up the CaFile written just above.
  EXPECT_EQ(Client()->Post(tls.Url("/secure"), reply, "{}"), cloud::kHttpOk);
  EXPECT_EQ(reply, R"({"co":"200"})");
  ASSERT_EQ(tls.Requests().size(), 1u);
  EXPECT_EQ(tls.Requests()[0].body, "{}");
}

}  // namespace
