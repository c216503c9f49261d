// A relay inside the test process: a listener on one loopback address at a port the system
// gave this process (so two test runs on one machine never meet), a thread serving every
// connection from its script, and a record of what each one sent. Stops when destroyed.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace relay_test {

using namespace std::chrono_literals;

struct RelayScript {
  enum class Kind {
    Answer,      // the first part, then the second after the pause, then close
    Silence,     // read the request, answer nothing, hold the connection
    CloseEarly,  // read a little of the request, end the stream and close
    Drip,        // the first part a byte at a time, the pause between bytes
  };
  Kind kind = Kind::Answer;
  std::string first;
  std::string second;
  std::chrono::milliseconds pause{0};

  static RelayScript Answer(std::string reply) { return {Kind::Answer, std::move(reply), "", 0ms}; }
  static RelayScript TwoParts(std::string a, std::chrono::milliseconds pause, std::string b) {
    return {Kind::Answer, std::move(a), std::move(b), pause};
  }
  static RelayScript Silence() { return {Kind::Silence, "", "", 0ms}; }
  static RelayScript Drip(std::string reply, std::chrono::milliseconds every) {
    return {Kind::Drip, std::move(reply), "", every};
  }
  static RelayScript CloseEarly() { return {Kind::CloseEarly, "", "", 0ms}; }
};

// A socket bound to address:port that others may bind too while it does not listen; -1 when
// the port is taken.
inline int Bind(const char* address, unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  inet_pton(AF_INET, address, &where.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Binds address:port and listens; backlog 0 and no serving thread makes a relay that stops
// accepting once one connection waits (see FullRelay).
inline int Listen(const char* address, unsigned short port, int backlog) {
  const int fd = Bind(address, port);
  if (fd >= 0 && listen(fd, backlog) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The port of this process's relays on both addresses: one the system gave (a bind to port 0)
// and left free on the other address too. It stays bound, without listening, for the life of
// the process, so no other process is given it while the relays come and go.
inline unsigned short RelayPort(const char* address1, const char* address2) {
  static const unsigned short port = [&] {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const int first = Bind(address1, 0);
      if (first < 0) break;
      sockaddr_in bound{};
      socklen_t length = sizeof bound;
      getsockname(first, reinterpret_cast<sockaddr*>(&bound), &length);
      const unsigned short found = ntohs(bound.sin_port);
      if (Bind(address2, found) >= 0) return found;
      close(first);
    }
    return static_cast<unsigned short>(0);
  }();
  return port;
}

class FakeRelay {
 public:
  FakeRelay(const char* address, unsigned short port, RelayScript script) : script_(std::move(script)) {
    listener_ = Listen(address, port, 8);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) == 0) wakeRead_ = pipeFds[0], wakeWrite_ = pipeFds[1];
    if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
  }
  ~FakeRelay() {
    stopping_ = true;
    if (wakeWrite_ >= 0) [[maybe_unused]] const ssize_t woken = write(wakeWrite_, "x", 1);
    if (thread_.joinable()) thread_.join();
    for (int fd : {listener_, wakeRead_, wakeWrite_})
      if (fd >= 0) close(fd);
  }
  FakeRelay(const FakeRelay&) = delete;
  FakeRelay& operator=(const FakeRelay&) = delete;

  bool Listening() const { return listener_ >= 0; }
  std::vector<std::string> Requests() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }
  int Connections() const { return connections_; }

 private:
  // Waits for fd to become readable or the relay to stop; false when stopping.
  bool WaitReadable(int fd, std::chrono::milliseconds limit) {
    pollfd entries[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    const int ready = poll(entries, 2, static_cast<int>(limit.count()));
    return ready > 0 && !(entries[1].revents & POLLIN) && !stopping_;
  }
  bool Sleep(std::chrono::milliseconds time) {
    pollfd wake{wakeRead_, POLLIN, 0};
    return poll(&wake, 1, static_cast<int>(time.count())) == 0 && !stopping_;
  }

  void Serve() {
    while (!stopping_) {
      if (!WaitReadable(listener_, 60s)) continue;
      const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++connections_;
      Handle(fd);
      close(fd);
    }
  }

  void Handle(int fd) {
    std::string request;
    char chunk[4096];
    // The request has no length: it is complete when nothing more comes for a moment.
    while (WaitReadable(fd, request.empty() ? 5s : 200ms)) {
      const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      request.append(chunk, static_cast<std::size_t>(n));
      if (script_.kind == RelayScript::Kind::CloseEarly && request.size() >= 1024) break;
    }
    {
      const std::lock_guard<std::mutex> hold(lock_);
      requests_.push_back(request);
    }
    switch (script_.kind) {
      case RelayScript::Kind::CloseEarly:
        // The end of the stream first, so the client's sends after the close meet a closed pipe.
        shutdown(fd, SHUT_WR);
        Sleep(100ms);
        return;
      case RelayScript::Kind::Silence:
        // Until the client gives up and closes.
        while (WaitReadable(fd, 60s) && recv(fd, chunk, sizeof chunk, 0) > 0) continue;
        return;
      case RelayScript::Kind::Drip:
        for (char c : script_.first)
          if (!Sleep(script_.pause) || send(fd, &c, 1, MSG_NOSIGNAL) != 1) return;
        return;
      case RelayScript::Kind::Answer:
        SendText(fd, script_.first);
        if (!script_.second.empty() && Sleep(script_.pause)) SendText(fd, script_.second);
        return;
    }
  }

  static void SendText(int fd, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  RelayScript script_;
  int listener_ = -1, wakeRead_ = -1, wakeWrite_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex lock_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A relay that no longer accepts: a listener with backlog 0 whose one waiting place is taken by
// a connection that is never accepted, so further connections are left hanging.
class FullRelay {
 public:
  FullRelay(const char* address, unsigned short port) {
    listener_ = Listen(address, port, 0);
    waiting_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    inet_pton(AF_INET, address, &where.sin_addr);
    filled_ = listener_ >= 0 && connect(waiting_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
  }
  ~FullRelay() {
    close(waiting_);
    if (listener_ >= 0) close(listener_);
  }
  bool Full() const { return filled_; }

 private:
  int listener_ = -1;
  int waiting_ = -1;
  bool filled_ = false;
};

}  // namespace relay_test
