/*
 * Runs a small HTTP or HTTPS server on one background thread and answers each request with the
 * next reply scripted for its path. Start opens the stop pipe and the listener, then Serve accepts
 * connections and HandleConnection takes each through handshake, request, record and reply before
 * the next is accepted. The test's thread and the server thread share the reply queues and the
 * request record under lock_, while the stop and release flags are atomics. The Reply builders
 * only fill in fields, and HandleConnection chooses the way of sending from them. Destruction
 * wakes the thread through the pipe and joins it before the descriptors are closed.
 */
#include "support/FakeHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/System.h"
#include "platform/Utf.h"

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;
// Compared before each further read, so a head may pass it by up to one 4096-byte chunk before it
// is refused.
constexpr std::size_t kMaxHead = 64 * 1024;

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return out;
}

// The result points into the caller's text, so that text must outlive it. Text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// One accepted connection, plain or TLS, every wait bounded by the deadline and the stop pipe.
class Connection {
 public:
  // Takes over fd and ssl, which the destructor releases; wake stays the server's. A null ssl
  // means plain HTTP.
  Connection(int fd, SSL* ssl, Clock::time_point deadline, int wake)
      : fd_(fd), ssl_(ssl), deadline_(deadline), wake_(wake) {
    // Non-blocking, so a call that finds nothing ready returns and the waiting happens in Wait. A
    // blocking call would notice neither the deadline nor the stop pipe.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    if (ssl_) SSL_set_fd(ssl_, fd_);
  }
  ~Connection() {
    if (ssl_) {
      // Comes before the free and the close because it still writes the TLS closing alert to the
      // socket. It is called once and does not wait for the client's own alert.
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    ::close(fd_);
  }

  bool Expired() const { return Clock::now() >= deadline_; }

  bool Handshake() {
    if (!ssl_) return true;
    while (true) {
      const int rc = SSL_accept(ssl_);
      if (rc == 1) return true;
      if (!WaitAfter(SSL_get_error(ssl_, rc))) return false;
    }
  }
  // Bytes read, 0 at the end of the stream, -1 on error, time-out or stop.
  long Read(char* data, std::size_t size) {
    while (true) {
      if (ssl_) {
        const int rc = SSL_read(ssl_, data, static_cast<int>(size));
        if (rc > 0) return rc;
        const int error = SSL_get_error(ssl_, rc);
        // Only the client's closing alert counts as the end of the stream; a TLS connection cut
        // without one gives -1.
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        if (!WaitAfter(error)) return -1;
      } else {
        const ssize_t rc = ::recv(fd_, data, size, 0);
        if (rc >= 0) return rc;
        if (errno != EAGAIN && errno != EINTR) return -1;
        if (!Wait(POLLIN)) return -1;
      }
    }
  }
  // Handles partial writes: if 4 of 10 bytes are taken, the next turn offers the other 6. When
  // nothing was taken, data is unchanged, so SSL_write is repeated with the same pointer and
  // length, as OpenSSL requires.
  bool WriteAll(std::string_view data) {
    while (!data.empty()) {
      if (ssl_) {
        const int rc = SSL_write(ssl_, data.data(), static_cast<int>(data.size()));
        if (rc > 0) {
          data.remove_prefix(rc);
          continue;
        }
        if (!WaitAfter(SSL_get_error(ssl_, rc))) return false;
      } else {
        const ssize_t rc = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (rc > 0) {
          data.remove_prefix(rc);
          continue;
        }
        if (rc < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (!Wait(POLLOUT)) return false;
      }
    }
    return true;
  }

 private:
  // TLS may need to write while reading or read while writing, so OpenSSL's answer picks the
  // direction, not the calling method. Any other error is final.
  bool WaitAfter(int sslError) {
    if (sslError == SSL_ERROR_WANT_READ) return Wait(POLLIN);
    if (sslError == SSL_ERROR_WANT_WRITE) return Wait(POLLOUT);
    return false;
  }
  // True means the socket is worth trying again, which includes a hang-up or socket error that the
  // next call will report. Less than one whole millisecond left rounds down to 0 and counts as
  // expired.
  bool Wait(short events) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{fd_, events, 0}, {wake_, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
    // A stop wins even when the socket is ready too.
    return fds[1].revents == 0;
  }

  int fd_;
  SSL* ssl_;
  Clock::time_point deadline_;
  int wake_;
};

// Reads the head and the Content-Length body; false when the request is incomplete.
bool ReadRequest(Connection& connection, RecordedRequest& request) {
  std::string data;
  char chunk[4096];
  std::size_t headEnd;
  // Searches all the data gathered so far, so a blank line split between two reads is still found.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() > kMaxHead) return false;
    const long n = connection.Read(chunk, sizeof chunk);
    if (n <= 0) return false;
    data.append(chunk, n);
  }
  const std::string_view head(data.data(), headEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string_view first = head.substr(0, lineEnd);
  // The path lies between the first and the last space. "GET /a?x=1 HTTP/1.1" has them at 3 and
  // 10, which gives the six characters "/a?x=1". With a single space both positions are equal and
  // the request is refused.
  const std::size_t s1 = first.find(' '), s2 = first.rfind(' ');
  if (s1 == std::string_view::npos || s2 == s1) return false;
  request.method = first.substr(0, s1);
  request.path = first.substr(s1 + 1, s2 - s1 - 1);
  std::size_t contentLength = 0;
  // On the last header line find gives npos, so the line runs to the end of the head and the loop
  // ends after it. A head without header lines skips the loop.
  while (lineEnd != std::string_view::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string_view line = head.substr(start, lineEnd == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name(Trim(line.substr(0, colon)));
    std::string value(Trim(line.substr(colon + 1)));
    // Without this header the length stays 0 and the body is recorded as empty. If it is repeated,
    // the last one counts.
    if (Lower(name) == "content-length") contentLength = std::strtoul(value.c_str(), nullptr, 10);
    request.headers.emplace_back(std::move(name), std::move(value));
  }
  // The reads for the head may already have brought part of the body, or all of it.
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < contentLength) {
    const long n = connection.Read(chunk, sizeof chunk);
    if (n <= 0) return false;
    request.body.append(chunk, n);
  }
  // Drops bytes beyond the declared length; a connection serves one request only.
  request.body.resize(contentLength);
  return true;
}

std::string ReplyHead(const Reply& reply) {
  // A streamed reply has an empty body field, so its length must come from streamedSize.
  const std::size_t length = reply.streamedSize > 0 ? reply.streamedSize : reply.body.size();
  std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) +
                     "\r\nContent-Length: " + std::to_string(length) +
                     "\r\nConnection: close\r\n";
  for (const auto& [name, value] : reply.headers) text += name + ": " + value + "\r\n";
  return text + "\r\n";
}

// The streamed body in chunks, until all went or the client stopped taking it.
void WriteStreamed(Connection& connection, const Reply& reply) {
  // One block is reused, so a large reply needs no memory of its own size. 150000 bytes go out as
  // 65536, 65536 and 18928.
  const std::string chunk(64 * 1024, reply.fill);
  for (std::size_t left = reply.streamedSize; left > 0;) {
    const std::size_t n = std::min(left, chunk.size());
    if (!connection.WriteAll(std::string_view(chunk).substr(0, n))) return;
    left -= n;
  }
}

}  // namespace

Reply Reply::Json(std::string json, int status) {
  Reply reply;
  reply.status = status;
  reply.headers = {{"Content-Type", "application/json"}};
  reply.body = std::move(json);
  return reply;
}

Reply Reply::Drip(std::string body, std::chrono::milliseconds every) {
  Reply reply = Json(std::move(body));
  reply.dripEvery = every;
  return reply;
}

Reply Reply::HeldDrip(std::string json, std::chrono::milliseconds every) {
  // More blanks than a client waits for: its whole-request limit ends the drip first.
  Reply reply = Drip(std::string(100000, ' ') + std::move(json), every);
  // Looked at only while dripping, so the interval must be above 0; with 0 the whole text would go
  // out at once.
  reply.heldUntilRelease = true;
  return reply;
}

// A size of 0 leaves streamedSize at 0, and the reply is then sent as an ordinary one with an
// empty body.
Reply Reply::Streamed(std::size_t size, char fill) {
  Reply reply = Raw("", "text/plain");
  reply.streamedSize = size;
  reply.fill = fill;
  return reply;
}

Reply Reply::Raw(std::string bytes, std::string contentType) {
  Reply reply;
  reply.headers = {{"Content-Type", std::move(contentType)}};
  reply.body = std::move(bytes);
  return reply;
}

Reply Reply::Html(int status, std::string page) {
  Reply reply;
  reply.status = status;
  reply.headers = {{"Content-Type", "text/html"}};
  reply.body = std::move(page);
  return reply;
}

Reply Reply::Close() {
  Reply reply;
  reply.closeAtOnce = true;
  return reply;
}

// Changes the temporary and hands back a reference to it, so a chain of calls must be consumed in
// the same expression, for example as the argument of Script.
Reply&& Reply::After(std::chrono::milliseconds silence) && {
  delay = silence;
  return std::move(*this);
}

Reply&& Reply::With(std::string name, std::string value) && {
  headers.emplace_back(std::move(name), std::move(value));
  return std::move(*this);
}

// An absent header and one with an empty value both give an empty string; HasHeader tells them
// apart.
std::string RecordedRequest::Header(std::string_view name) const {
  const std::string wanted = Lower(name);
  for (const auto& [key, value] : headers)
    if (Lower(key) == wanted) return value;
  return {};
}

bool RecordedRequest::HasHeader(std::string_view name) const {
  const std::string wanted = Lower(name);
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return Lower(header.first) == wanted; });
}

struct FakeHttpServer::Tls {
  SSL_CTX* context = nullptr;
  ~Tls() { SSL_CTX_free(context); }
};

FakeHttpServer::FakeHttpServer() { Start(); }

// Throws when either file cannot be loaded, which includes the empty names LocalhostCertificate
// gives after a failure.
FakeHttpServer::FakeHttpServer(const TlsFiles& files) : tls_(std::make_unique<Tls>()) {
  tls_->context = SSL_CTX_new(TLS_server_method());
  if (!tls_->context ||
      SSL_CTX_use_certificate_chain_file(tls_->context, files.certificate.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(tls_->context, files.key.c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("fake server: cannot load the TLS certificate");
  // Must come last, because the thread it starts reads tls_.
  Start();
}

void FakeHttpServer::Start() {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("fake server: pipe");
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("fake server: cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  // Started once the port and descriptors are set. The socket is already listening, so a client
  // may connect as soon as the constructor returns.
  thread_ = std::thread([this] { Serve(); });
}

FakeHttpServer::~FakeHttpServer() {
  stopping_ = true;
  // Never drained: every later wait of the server thread ends at once.
  [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, "x", 1);
  // The thread still polls these descriptors, so they may be closed only after it has ended.
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

std::wstring FakeHttpServer::Url(std::string_view path) const {
  const std::string scheme = tls_ ? "https" : "http";
  return platform::Utf8ToWide(scheme + "://127.0.0.1:" + std::to_string(port_) +
                              std::string(path));
}

// The path must be given without a query, since HandleConnection cuts the query off before the
// lookup.
void FakeHttpServer::Script(const std::string& path, Reply reply) {
  std::lock_guard lock(lock_);
  replies_[path].push_back(std::move(reply));
}

std::vector<RecordedRequest> FakeHttpServer::Requests() const {
  std::lock_guard lock(lock_);
  return requests_;
}

// Counts requests since the server started, not since this call. True does not mean they were
// answered, because a request is recorded before its reply is sent.
bool FakeHttpServer::WaitForRequests(std::size_t n, std::chrono::milliseconds deadline) {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, deadline, [&] { return requests_.size() >= n; });
}

// Each scripted reply serves once: with two queued, the third request to that path gets the 404.
Reply FakeHttpServer::NextReply(const std::string& path) {
  std::lock_guard lock(lock_);
  auto found = replies_.find(path);
  if (found == replies_.end() || found->second.empty()) return Reply::Html(404, "");
  Reply reply = std::move(found->second.front());
  found->second.pop_front();
  return reply;
}

// True when the time ran out undisturbed, false when the server is stopping or poll failed.
bool FakeHttpServer::Pause(std::chrono::milliseconds time) {
  pollfd wake{wakeRead_, POLLIN, 0};
  return ::poll(&wake, 1, static_cast<int>(time.count())) == 0;
}

void FakeHttpServer::Serve() {
  // A client that gave up must not kill the test program when the reply is written.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // SSL_write takes no MSG_NOSIGNAL flag, so the signal is blocked instead, for this thread alone.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  while (!stopping_) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(fds, 2, -1) <= 0 || fds[1].revents) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) HandleConnection(fd);
  }
}

void FakeHttpServer::HandleConnection(int fd) {
  SSL* ssl = tls_ ? SSL_new(tls_->context) : nullptr;
  // The deadline runs from here and is shared by handshake, request and reply; it does not restart
  // for each step.
  Connection connection(fd, ssl, Clock::now() + connectionDeadline_.load(), wakeRead_);
  RecordedRequest request;
  // An incomplete request is neither recorded nor given a reply, so the path's queue stays as it
  // was.
  if (!connection.Handshake() || !ReadRequest(connection, request)) {
    ERR_clear_error();
    return;
  }
  const std::string path = request.path.substr(0, request.path.find('?'));
  {
    std::lock_guard lock(lock_);
    // Recorded before anything is sent, so a client that has its reply can count on finding its
    // request in Requests.
    requests_.push_back(request);
  }
  changed_.notify_all();
  const Reply reply = NextReply(path);
  if (reply.closeAtOnce) return;
  if (reply.delay.count() > 0 && !Pause(reply.delay)) return;
  if (reply.streamedSize > 0) {
    if (connection.WriteAll(ReplyHead(reply))) WriteStreamed(connection, reply);
  } else if (reply.dripEvery.count() > 0) {
    bool going = connection.WriteAll(ReplyHead(reply));
    for (std::size_t i = 0; going && i < reply.body.size(); ++i) {
      // Checked before each byte, so a Release during a pause takes effect once that pause is over
      // and its byte is sent. By then i bytes have gone and the rest follows in one write.
      if (reply.heldUntilRelease && released_) {
        connection.WriteAll(std::string_view(reply.body).substr(i));
        break;
      }
      // Pause watches only the stop pipe, and a one-byte write seldom has to wait, so the deadline
      // needs its own check here.
      going = Pause(reply.dripEvery) && !connection.Expired() &&
              connection.WriteAll(std::string_view(reply.body).substr(i, 1));
    }
    // Reached however the drip ended, and never reset, so after one held reply it says nothing
    // about later ones.
    if (reply.heldUntilRelease) heldEnded_ = true;
  } else {
    connection.WriteAll(ReplyHead(reply) + reply.body);
  }
  ERR_clear_error();
}

namespace {

// The folder of the made certificate, removed when the test program ends.
struct CertificateFolder {
  std::filesystem::path path;
  TlsFiles files;
  CertificateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velumir-cert-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    // Set before openssl runs, so the folder is removed even if that fails. If mkdtemp failed,
    // path stays empty and the destructor removes nothing.
    path = pattern;
    const std::string cert = (path / "cert.pem").string(), key = (path / "key.pem").string();
    // -nodes leaves the key unencrypted, so it loads without a passphrase. The subjectAltName
    // entry is what clients match against the IP address in the URL.
    const std::vector<std::wstring> args = {
        L"req", L"-x509", L"-newkey", L"ec", L"-pkeyopt", L"ec_paramgen_curve:prime256v1",
        L"-nodes", L"-days", L"2", L"-subj", L"/CN=127.0.0.1",
        L"-addext", L"subjectAltName=IP:127.0.0.1",
        L"-keyout", platform::Utf8ToWide(key), L"-out", platform::Utf8ToWide(cert)};
    int pid = 0;
    if (!platform::StartProgram(L"openssl", args, &pid)) return;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) files = {cert, key};
  }
  ~CertificateFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const TlsFiles& LocalhostCertificate() {
  // Made on the first call, so programs that never ask for it do not run openssl. The returned
  // reference holds until the program's statics are destroyed.
  static CertificateFolder folder;
  return folder.files;
}

}  // namespace test_support
