// An HTTP(S) server inside the test process for the cloud tests: 127.0.0.1 on an ephemeral
// port, one thread, a FIFO of scripted replies per path and a record of every request. It stops
// when destroyed; every connection has a deadline, so a silent client cannot hold it.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

using Headers = std::vector<std::pair<std::string, std::string>>;

// One scripted reply.
struct Reply {
  int status = 200;
  Headers headers;  // besides Content-Length and Connection
  std::string body;
  std::chrono::milliseconds delay{0};  // silence before anything is sent
  bool closeAtOnce = false;            // close the connection without a reply
  // With it, the head goes out at once and the body one byte at a time, this far apart.
  std::chrono::milliseconds dripEvery{0};
  // Above 0, the body is that many copies of fill, made while it is sent (body unused).
  std::size_t streamedSize = 0;
  char fill = 'x';
  // With dripEvery: the rest of the body goes at once after the server's Release.
  bool heldUntilRelease = false;

  static Reply Json(std::string json, int status = 200);
  static Reply Drip(std::string body, std::chrono::milliseconds every);
  // A JSON reply whose head goes out at once, then blanks (which JSON allows before its text),
  // one at a time this far apart, until the server's Release: a server as slow as a test wants.
  static Reply HeldDrip(std::string json, std::chrono::milliseconds every);
  static Reply Streamed(std::size_t size, char fill = 'x');
  static Reply Raw(std::string bytes, std::string contentType = "application/octet-stream");
  static Reply Html(int status, std::string page);
  static Reply Close();
  Reply&& After(std::chrono::milliseconds silence) &&;
  Reply&& With(std::string name, std::string value) &&;
};

struct RecordedRequest {
  std::string method;
  std::string path;  // with the query
  Headers headers;   // in the order received
  std::string body;
  // The value of the first header of that name (any case); empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

// The certificate and key files a TLS server presents.
struct TlsFiles {
  std::string certificate;
  std::string key;
};

class FakeHttpServer {
 public:
  // Plain HTTP; with tls, HTTPS presenting those files.
  FakeHttpServer();
  explicit FakeHttpServer(const TlsFiles& tls);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  std::uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path (https in TLS mode).
  std::wstring Url(std::string_view path) const;

  // Appends a reply to the path's queue; a path with an empty queue answers 404.
  void Script(const std::string& path, Reply reply);
  std::vector<RecordedRequest> Requests() const;
  // Waits until n requests arrived (or the deadline passed); true when they did.
  bool WaitForRequests(std::size_t n, std::chrono::milliseconds deadline);
  // Sends the rest of every held reply at once, from now on.
  void Release() { released_ = true; }
  // Whether a held reply was under way (its head sent) and is no longer: sent whole, or its
  // client gone.
  bool HeldReplyEnded() const { return heldEnded_; }
  // How long a connection may take from accept to the end of its reply.
  void SetConnectionDeadline(std::chrono::milliseconds deadline) { connectionDeadline_ = deadline; }

 private:
  struct Tls;
  void Start();
  void Serve();
  void HandleConnection(int fd);
  Reply NextReply(const std::string& path);
  bool Pause(std::chrono::milliseconds time);

  std::unique_ptr<Tls> tls_;
  int listener_ = -1;
  int wakeRead_ = -1, wakeWrite_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> released_{false};
  std::atomic<bool> heldEnded_{false};
  std::atomic<std::chrono::milliseconds> connectionDeadline_{std::chrono::milliseconds(10000)};
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::map<std::string, std::deque<Reply>> replies_;
  std::vector<RecordedRequest> requests_;
  std::thread thread_;
};

// A self-signed certificate for IP 127.0.0.1, made once per test program with "openssl req"
// in a temporary folder that is removed at exit. Empty files when openssl failed.
const TlsFiles& LocalhostCertificate();

}  // namespace test_support
