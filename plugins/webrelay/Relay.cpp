// The exchange with a relay over plain TCP: non-blocking connect with a time-out, the whole
// request sent within the send time, and a polled receive.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "plugins/webrelay/WebClient.h"

namespace plugins::webrelay {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the events until the deadline; the poll result (0 for the time-out).
int WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

// The whole request within the send time (and before the exchange's end); false when it could
// not all go.
bool SendAll(int fd, const std::string& request, Clock::time_point end) {
  const auto deadline = std::min(end, Clock::now() + std::chrono::milliseconds(kSendMilliseconds));
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (WaitFor(fd, POLLOUT, deadline) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Reads until the first empty read after data; nothing within kEmptyPolls empty reads (the
// reply wait), or a reply still coming at the end of the exchange, gives an empty result.
std::string Receive(int fd, Clock::time_point end, std::chrono::milliseconds replyWait) {
  const std::chrono::milliseconds pause = replyWait / kEmptyPolls;
  std::vector<char> buffer(kReplyBufferSize, '\0');
  std::size_t received = 0;
  for (int budget = kEmptyPolls; budget > 0;) {
    if (Clock::now() >= end) return {};
    const std::size_t room = buffer.size() - 1 - received;  // the last byte stays the terminator
    const ssize_t n = room > 0 ? recv(fd, buffer.data() + received, room, 0) : 0;
    if (n > 0) {
      received += static_cast<std::size_t>(n);
    } else if (received > 0) {
      break;
    } else {
      --budget;
    }
    std::this_thread::sleep_for(pause);
  }
  return std::string(buffer.data(), received);
}

// The number a setting of up to five digits holds; -1 for any other setting.
long SettingNumber(const std::string& setting) {
  const bool digits = !setting.empty() && setting.size() <= 5 &&
                      setting.find_first_not_of("0123456789") == std::string::npos;
  return digits ? std::stol(setting) : -1;
}

}  // namespace

RelayAddresses RelayAddressesOf(const std::string& relay1, const std::string& relay2,
                                const std::string& port, const std::string& wait) {
  RelayAddresses relays{relay1, relay2};
  const long waitMs = SettingNumber(wait);
  if (waitMs >= kEmptyPolls && waitMs <= kSendMilliseconds) relays.replyWait = std::chrono::milliseconds(waitMs);
  if (port.empty()) return relays;
  const long number = SettingNumber(port);
  relays.port = number >= 1 && number <= 65535 ? static_cast<unsigned short>(number) : 0;
  return relays;
}

int ConnectWithTimeout(int& socketOut, const std::string& address, unsigned short port, int seconds) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  if (address.empty() || inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) return kSocketFailed;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return kSocketFailed;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    close(fd);
    return kSocketFailed;
  }
  int result = kClientOk;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    if (errno == ECONNREFUSED) {
      result = kTimedOut;
    } else if (errno != EINPROGRESS) {
      result = kSocketFailed;
    } else {
      const int ready = WaitFor(fd, POLLOUT, Clock::now() + std::chrono::seconds(seconds));
      int error = 0;
      socklen_t length = sizeof error;
      if (ready < 0 || (ready > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0))
        result = kWaitFailed;
      else if (ready == 0 || error != 0)  // not accepted in time, or refused
        result = kTimedOut;
    }
  }
  if (result != kClientOk) {
    close(fd);
    return result;
  }
  socketOut = fd;
  return kClientOk;
}

int RelayExchange(const RelayAddresses& relays, const std::string& query, std::string& reply,
                  std::chrono::milliseconds deadline) {
  const auto finish = Clock::now() + deadline;
  const std::string request = "RWEB" + query;
  int fd = -1;
  if (relays.port == 0) return kSocketFailed;
  int connected = ConnectWithTimeout(fd, relays.relay1, relays.port, kConnectSeconds);
  if (connected == kTimedOut) connected = ConnectWithTimeout(fd, relays.relay2, relays.port, kConnectSeconds);
  if (connected != kClientOk) return connected;
  if (!SendAll(fd, request, finish)) {
    close(fd);
    return kTimedOut;
  }
  const std::string received = Receive(fd, finish, relays.replyWait);
  close(fd);
  if (received.empty()) return kTimedOut;
  if (received.compare(0, 4, "RWEB") != 0) {
    reply = kInvalidReply;
    return kClientOk;
  }
  const std::size_t end = received.find('\0', 4);
  reply = received.substr(4, end == std::string::npos ? std::string::npos : end - 4);
  return kClientOk;
}

int RelayTranslate(const RelayAddresses& relays, const std::string& query, std::string& reply) {
  return RelayExchange(relays, query, reply);
}

}  // namespace plugins::webrelay
