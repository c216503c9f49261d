/*
 * Sends GET and POST requests through libcurl and brings the reply back as text or in a caller's
 * buffer. SendRequest checks the URL and buffer and fixes one deadline, Perform repeats attempts
 * whose connection timed out, PerformOnce sets up the handles, and Drive steps the transfer while
 * libcurl's callbacks record data and progress in the shared Transfer. A client keeps the handles
 * of its current request in members, so it can carry only one request at a time. The process-wide
 * request limit and wait hook are read again as Drive loops, so a change reaches requests already
 * under way.
 */
#include "cloud/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "cloud/ThreadPool.h"

#include "common/Convert.h"
#include "common/Settings.h"

namespace cloud {

namespace {

using Clock = std::chrono::steady_clock;

// The request headers of every exchange. libcurl itself sends "Accept-Encoding: deflate" and
// decodes the reply; "Expect:" keeps it from holding back a body until the server agrees.
constexpr const char* kHeaders[] = {"Accept: *,*/*", "Accept-Language: zh-cn",
                                    "Content-Type: application/json", "Expect:"};

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpScheme(std::string_view url) {
  const std::size_t end = url.find("://");
  if (end == std::string_view::npos) return false;
  std::string scheme(url.substr(0, end));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return scheme == "http" || scheme == "https";
}

// EndRequestsBy's limit in steady-clock ticks; 0 for none.
std::atomic<Clock::rep> requestLimit{0};

Clock::time_point RequestLimit() {
  const Clock::rep ticks = requestLimit.load();
  return ticks == 0 ? Clock::time_point::max() : Clock::time_point(Clock::duration(ticks));
}

struct WaitHook {
  std::mutex lock;
  std::function<void()> hook;
  std::thread::id thread;
};

WaitHook& TheWaitHook() {
  static WaitHook waitHook;
  return waitHook;
}

// Runs the hook when this thread installed it; outside the lock, as the hook runs other code.
void RunWaitHook() {
  std::function<void()> hook;
  {
    WaitHook& w = TheWaitHook();
    std::lock_guard guard(w.lock);
    if (!w.hook || w.thread != std::this_thread::get_id()) return;
    hook = w.hook;
  }
  hook();
}

}  // namespace

void EndRequestsBy(Clock::time_point limit) {
  // 0 is kept for "no limit", so a limit at or before the clock's epoch is raised to 1 tick and
  // still counts as long past.
  requestLimit = limit == Clock::time_point() ? 0 : std::max<Clock::rep>(limit.time_since_epoch().count(), 1);
}

// A new hook replaces the old one and is tied to the calling thread; an empty function removes it.
void SetWaitHook(std::function<void()> hook) {
  WaitHook& w = TheWaitHook();
  std::lock_guard guard(w.lock);
  w.hook = std::move(hook);
  w.thread = std::this_thread::get_id();
}

// State of one request. body and buffer are borrowed from the caller and must outlive the
// transfer; deadline is set once, so Reset between attempts leaves it alone.
struct CHttpClient::Transfer {
  std::string_view verb;
  std::string url;
  const std::string* body = nullptr;
  std::string text;             // text form
  char* buffer = nullptr;       // buffer form
  std::uint32_t capacity = 0;
  std::uint32_t filled = 0;
  bool cut = false;             // the buffer was full and the rest of the reply left unread
  bool tooLarge = false;        // the text form's reply outgrew kMaxReplyText
  bool connected = false;
  bool sent = false;
  Clock::time_point lastActivity;
  Clock::time_point deadline;   // of the whole request, every attempt included

  void Reset() {
    text.clear();
    filled = 0;
    cut = tooLarge = false;
    connected = sent = false;
  }
  // Whole milliseconds until the earlier of the two limits, cut toward zero: 0.6 ms left gives 0,
  // which Perform and Drive treat as expired.
  std::chrono::milliseconds Left(Clock::time_point now) const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::min(deadline, RequestLimit()) - now);
  }

  static std::size_t OnData(char* data, std::size_t size, std::size_t n, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * n;
    t.lastActivity = Clock::now();
    if (!t.buffer) {
      // text never exceeds kMaxReplyText, so the subtraction cannot wrap; testing before the
      // append keeps it so.
      if (bytes > kMaxReplyText - t.text.size()) {
        t.tooLarge = true;
        return 0;  // stops the transfer
      }
      t.text.append(data, bytes);
      return bytes;
    }
    // With room for 10 bytes and chunks of 6 and 6, the second call copies 4 and returns 4, so
    // libcurl ends with a write error that PerformOnce accepts because cut is set. A reply of
    // exactly 10 bytes is not cut.
    const std::size_t room = t.capacity - t.filled;
    const std::size_t take = std::min(room, bytes);
    std::copy_n(data, take, t.buffer + t.filled);
    t.filled += static_cast<std::uint32_t>(take);
    if (take < bytes) t.cut = true;  // returning less stops the transfer
    return take;
  }
  static std::size_t OnHeader(char*, std::size_t size, std::size_t n, void* self) {
    static_cast<Transfer*>(self)->lastActivity = Clock::now();
    return size * n;
  }
  // libcurl calls this once the connection, TLS included, is ready and before the request goes
  // out; from here on Drive applies the send and receive time-outs.
  static int OnConnected(void* self, char*, char*, int, int) {
    auto& t = *static_cast<Transfer*>(self);
    t.connected = true;
    t.lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
  }
};

CHttpClient::CHttpClient(std::string codePage, std::string agent)
    : codePage_(std::move(codePage)), agent_(std::move(agent)) {
  InitCurlOnce();
}

CHttpClient::~CHttpClient() { CloseRequest(); }

std::int32_t CHttpClient::Get(std::wstring_view url, std::string& reply) {
  Reply got = SendRequest("GET", url, {});
  reply = std::move(got.text);
  return got.result;
}

std::int32_t CHttpClient::Post(std::wstring_view url, std::string& reply, std::string body) {
  Reply got = SendRequest("POST", url, body);
  reply = std::move(got.text);
  return got.result;
}

std::int32_t CHttpClient::PostToBuffer(std::wstring_view url, char* buffer, std::string body,
                                       std::uint32_t* count) {
  const Reply got = SendRequest("POST", url, body, buffer, count ? *count : 0);
  // A null count gives capacity 0, which SendRequest refuses for a real buffer, so count is not
  // null here when the result is kHttpOk.
  if (buffer && got.result == kHttpOk) *count = got.filled;
  return got.result;
}

CHttpClient::Reply CHttpClient::SendRequest(std::string_view verb, std::wstring_view url,
                                            const std::string& body, char* buffer,
                                            std::uint32_t capacity) {
  Reply reply;
  Transfer transfer;
  transfer.verb = verb;
  transfer.url = common::CStringToUtf8(url);
  transfer.body = &body;
  if (!IsHttpScheme(transfer.url)) return reply;
  if (buffer) {
    // Refused before anything is sent: there is nowhere to put the reply.
    if (capacity == 0) return reply;
    transfer.buffer = buffer;
    transfer.capacity = capacity;
  }
  transfer.deadline = Clock::now() + timeouts_.total;
  reply.result = Perform(transfer);
  if (reply.result != kHttpOk) return reply;
  if (buffer) reply.filled = transfer.filled;
  else reply.text = std::move(transfer.text);
  return reply;
}

// Attempts again only while no connection could be made in time; a refusal ends at once.
std::int32_t CHttpClient::Perform(Transfer& transfer) {
  for (int attempt = 1;; ++attempt) {
    transfer.Reset();
    bool connectTimedOut = false;
    const std::int32_t result = PerformOnce(transfer, connectTimedOut);
    // With the defaults, a host that never answers costs three attempts of 3000 ms, about 9 s,
    // before kHttpTimedOut is returned; less when the deadline or the request limit comes first.
    if (!connectTimedOut || attempt >= timeouts_.connectAttempts ||
        transfer.Left(Clock::now()).count() <= 0)
      return result;
  }
}

std::int32_t CHttpClient::PerformOnce(Transfer& t, bool& connectTimedOut) {
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    return kHttpFailed;
  }
  request_ = easy;
  multi_ = multi;

  curl_slist* headers = nullptr;
  for (const char* header : kHeaders) headers = curl_slist_append(headers, header);
  struct HeaderList {
    curl_slist* list;
    ~HeaderList() { curl_slist_free_all(list); }
  } headerList{headers};
  // Declared after the header list, so the handles go before the list they point to.
  struct Closer {
    CHttpClient* client;
    ~Closer() { client->CloseRequest(); }
  } closer{this};

  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, agent_.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "deflate");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
  // Never 0, which libcurl takes as its own long default. With 1200 ms left of the request and a
  // 3000 ms connect time-out, the limit is 1200 ms.
  const auto connectLimit = std::clamp(t.Left(Clock::now()), std::chrono::milliseconds(1),
                                      timeouts_.connect);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit.count()));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string caFile =
      common::CStringToUtf8(common::settings::ReadText(common::settings::keys::CaFile));
  if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());

  if (t.verb == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    if (t.verb != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(t.verb).c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps this pointer instead of copying the body, so the body must live until the
    // transfer ends; the explicit size lets it hold zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body->data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body->size()));
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::OnConnected);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);

  curl_multi_add_handle(multi, easy);
  if (const std::int32_t stopped = Drive(t); stopped != kHttpOk) return stopped;

  // Stays a failure if no finished message for this handle turns up.
  CURLcode code = CURLE_FAILED_INIT;
  int pending = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) code = message->data.result;
  }
  if (code == CURLE_OK) return kHttpOk;
  if (code == CURLE_WRITE_ERROR && t.cut) return kHttpOk;
  if (t.tooLarge) return kHttpFailed;
  // Only a time-out before OnConnected ran leads to another attempt; after it the server may
  // already have received the request.
  if (code == CURLE_OPERATION_TIMEDOUT) {
    connectTimedOut = !t.connected;
    return kHttpTimedOut;
  }
  return kHttpFailed;
}

// Runs the transfer until libcurl ends it (kHttpOk; its result is read afterwards), or a
// time-out ends it first: the one of the current phase since its last progress, or the
// request's deadline, however steadily bytes arrive.
std::int32_t CHttpClient::Drive(Transfer& t) {
  auto* easy = static_cast<CURL*>(request_);
  auto* multi = static_cast<CURLM*>(multi_);
  const curl_off_t bodySize = t.verb == "GET" ? 0 : static_cast<curl_off_t>(t.body->size());
  curl_off_t uploaded = 0;
  int running = 1;
  while (true) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) return kHttpFailed;
    if (!running) return kHttpOk;
    // Ending as kHttpFailed leaves connectTimedOut false, so Perform makes no further attempt.
    if (PoolWorkerStopping()) return kHttpFailed;
    RunWaitHook();
    const auto now = Clock::now();
    if (t.Left(now).count() <= 0) return kHttpTimedOut;
    auto limit = timeouts_.connect;
    if (t.connected) {
      curl_off_t up = 0;
      // No callback reports upload progress here, so the byte count is compared with that of the
      // previous pass.
      curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &up);
      if (up != uploaded) t.lastActivity = now;
      uploaded = up;
      // A GET has bodySize 0 and enters the receive phase on its first pass after connecting;
      // restarting lastActivity gives the reply its full receive time.
      if (!t.sent && uploaded >= bodySize) {
        t.sent = true;
        t.lastActivity = now;
      }
      limit = t.sent ? timeouts_.receive : timeouts_.send;
      if (now - t.lastActivity >= limit) return kHttpTimedOut;
    }
    const auto left = t.connected ? limit - std::chrono::duration_cast<std::chrono::milliseconds>(
                                                now - t.lastActivity)
                                  : std::chrono::milliseconds(100);
    const auto wait = std::min(left, t.Left(now));
    // At least 1 ms, so a nearly used-up limit does not make the loop spin; at most 100 ms, so the
    // pool's stop, the wait hook and a changed request limit are noticed soon. With 2500 ms left
    // it waits up to 100.
    const int waitMs = static_cast<int>(std::clamp<long long>(wait.count(), 1, 100));
    curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
  }
}

// The easy handle leaves the multi handle before either is freed, as libcurl requires. Clearing
// the members makes a second call, such as the destructor's, do nothing.
void CHttpClient::CloseRequest() {
  auto* easy = static_cast<CURL*>(request_);
  auto* multi = static_cast<CURLM*>(multi_);
  if (multi && easy) curl_multi_remove_handle(multi, easy);
  if (easy) curl_easy_cleanup(easy);
  if (multi) curl_multi_cleanup(multi);
  request_ = nullptr;
  multi_ = nullptr;
}

}  // namespace cloud
