// The one HTTP client of the cloud client: a GET or a POST of a JSON body with a fixed set of
// headers, fixed time-outs and connect attempts, the reply as text or into a caller's buffer.
// Over libcurl; certificates are always verified ([CLOUDS] CaFile adds a trusted CA file).
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cloud {

// Every user of the client passes these.
inline constexpr char kHttpCodePage[] = "UTF-8";
inline constexpr char kHttpAgent[] =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)";

// Results of the request operations.
enum : std::int32_t { kHttpOk = 0, kHttpFailed = 1, kHttpTimedOut = 2 };

// The largest reply the text form takes: the server's answers are small JSON objects and
// pages; anything larger is a failure, not memory spent on it.
inline constexpr std::size_t kMaxReplyText = 4u * 1024 * 1024;

struct HttpTimeouts {
  std::chrono::milliseconds connect{3000};  // per attempt, TLS handshake included
  int connectAttempts = 3;
  std::chrono::milliseconds send{10000};    // without progress while the request goes out
  std::chrono::milliseconds receive{3000};  // without a byte of the reply
  // The whole request, every attempt included: the connect attempts, the send and the
  // session's receive time-out (20000 ms) added up, so a server that drips its reply a byte at
  // a time cannot hold a request longer.
  std::chrono::milliseconds total{3 * 3000 + 10000 + 20000};
};

// No request, begun or under way, lasts past limit: the exit sets one request's deadline, so its
// own exchanges and its wait for running ones take no longer together. A default time point
// lifts the limit.
void EndRequestsBy(std::chrono::steady_clock::time_point limit);

// Called about every 100 ms while a request of the thread that installed it waits (the GUI
// installs one on the main thread that keeps the windows painted); nothing by default.
void SetWaitHook(std::function<void()> hook);

class CHttpClient {
 public:
  // codePage names the reply's code page; with "UTF-8" (every caller) the reply text is the
  // bytes as received.
  CHttpClient(std::string codePage, std::string agent);
  virtual ~CHttpClient();
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  std::int32_t Get(std::wstring_view url, std::string& reply);
  std::int32_t Post(std::wstring_view url, std::string& reply, std::string body);
  // On entry *count is the buffer's size, on return the number of bytes read; a longer reply
  // is cut at the size.
  std::int32_t PostToBuffer(std::wstring_view url, char* buffer, std::string body,
                            std::uint32_t* count);
  // What a request brought back: its result (kHttpOk or a failure), and the reply as text
  // (text form; empty unless it succeeded) or the number of bytes written into the buffer.
  struct Reply {
    std::int32_t result = kHttpFailed;
    std::string text;
    std::uint32_t filled = 0;
  };
  // Text form when buffer is null, buffer form otherwise: at most capacity bytes, and a
  // capacity of 0 is refused before anything is sent.
  Reply SendRequest(std::string_view verb, std::wstring_view url, const std::string& body,
                    char* buffer = nullptr, std::uint32_t capacity = 0);
  void CloseRequest();

  // For tests: time-outs short enough to wait for.
  void SetTimeouts(const HttpTimeouts& timeouts) { timeouts_ = timeouts; }

 private:
  struct Transfer;
  std::int32_t Perform(Transfer& transfer);
  std::int32_t PerformOnce(Transfer& transfer, bool& connectTimedOut);
  std::int32_t Drive(Transfer& transfer);

  std::string codePage_;
  std::string agent_;
  HttpTimeouts timeouts_;
  // The running request's easy handle and the multi handle that drives it.
  void* request_ = nullptr;
  void* multi_ = nullptr;
};

// Base of the cloud manager; it adds nothing of its own.
class CWinSock {
 public:
  virtual ~CWinSock() = default;
};

}  // namespace cloud
