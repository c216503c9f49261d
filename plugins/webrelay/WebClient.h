// The web-translation client of Dorvane: the encoded query, the exchange with a relay and the
// parsers of the service's answer that the relay passes back.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/frame/LanguageTable.h"

namespace plugins::webrelay {

enum ClientResult : int {
  kClientOk = 0,
  kSocketFailed = -1,
  kTimedOut = -3,
  kWaitFailed = -21,
  kUnparsable = -4,
};

// The language table with the service's language codes.
const plugins::frame::LanguageTable& Languages();

// "0"-"9", "A"-"F" for 0 to 15; -1 for larger values.
int HexDigit(int value);
// Two upper-case hexadecimal digits per byte, high half first.
std::string HexEncode(const unsigned char* bytes, std::size_t count);
// 0 to 15 for a hexadecimal digit of either case, else -1.
int HexValue(char c);
// A to Z and a to z as they are; every other byte "%" and its two digits.
std::string EncodeText(std::string_view text);

// 0 with "&sl=" source "&tl=" target "&q=" encoded; or the pair check's -2 or -41.
int BuildWebQuery(std::string_view encoded, std::int32_t source, std::int32_t target,
                  std::string& query);

// The port the relays listen on unless their settings name another.
inline constexpr unsigned short kRelayPort = 9120;

inline constexpr int kConnectSeconds = 2;
inline constexpr int kSendMilliseconds = 10000;
inline constexpr int kEmptyPolls = 40;
inline constexpr int kPollPauseMilliseconds = kSendMilliseconds / kEmptyPolls;

struct RelayAddresses {
  std::string relay1, relay2;  // dotted IPv4
  unsigned short port = kRelayPort;  // both relays'; 0 for a setting that is no port
  // How long the relay has to begin its reply: kEmptyPolls empty reads, a fortieth of it apart.
  std::chrono::milliseconds replyWait{kSendMilliseconds};
};

// The relays of a plug-in's settings: the port kRelayPort when the setting is empty, the
// number from 1 to 65535 it holds, else 0 (nothing is sent). The reply wait is the number of
// milliseconds from kEmptyPolls to kSendMilliseconds that wait holds, else kSendMilliseconds:
// a setting shortens the wait, never lengthens it.
RelayAddresses RelayAddressesOf(const std::string& relay1, const std::string& relay2,
                                const std::string& port, const std::string& wait = {});
inline constexpr std::size_t kReplyBufferSize = 102404;  // with the terminating zero
// The whole exchange: both connect attempts, the send and the polling budget added up, so a
// relay that drips its reply cannot hold the caller for longer.
inline constexpr std::chrono::milliseconds kExchangeDeadline{2 * kConnectSeconds * 1000 +
                                                             kSendMilliseconds +
                                                             kEmptyPolls * kPollPauseMilliseconds};
inline constexpr char kInvalidReply[] = " Response Invalid Data";

// A non-blocking TCP connection to a dotted IPv4 address within seconds: 0 with the socket
// (still non-blocking); -1 for an address that is not dotted IPv4 or a socket that cannot be
// made; -3 when the connection is refused or not accepted in time; -21 when waiting fails.
int ConnectWithTimeout(int& socketOut, const std::string& address, unsigned short port, int seconds);

// "RWEB" and the query to relay 1, or to relay 2 when relay 1 gives -3 (both at the port of
// relays; -1 when that is 0); the reply after the
// "RWEB" tag (kInvalidReply without it). 0, -1, -3 or -21; -3 also when the exchange is not
// over by the deadline (counted from the call).
int RelayExchange(const RelayAddresses& relays, const std::string& query, std::string& reply,
                  std::chrono::milliseconds deadline = kExchangeDeadline);
int RelayTranslate(const RelayAddresses& relays, const std::string& query, std::string& reply);

// The translated pieces of a reply joined, 0; -4 when the reply holds none. ParseWebReplyLf
// reads the answers of the German and French pairs, which end their pieces differently.
int ParseWebReply(std::string_view reply, std::string& translation);
int ParseWebReplyLf(std::string_view reply, std::string& translation);

}  // namespace plugins::webrelay
