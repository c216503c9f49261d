// The process-wide account records of the cloud client: the account with its balances and state
// marker, and the gift-traffic accounts per engine level that the account server reports.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace cloud {

// Account state marker values.
constexpr std::uint32_t kFreshAccountMarker = 0x55AA0000;  // a fresh account row was inserted
constexpr std::uint32_t kFreshAccountAnswered = 0xAA55;    // the server answered for that row

// An amount that the pool's workers change (holding UsageLock) while the main thread reads it
// without the lock (the balance pane, the pricing of the next request): every read gives a
// whole value that some write stored. Changes that read first run under UsageLock.
class SharedAmount {
 public:
  SharedAmount(double value = 0) : value_(value) {}
  SharedAmount(const SharedAmount& other) : value_(other.Get()) {}
  SharedAmount& operator=(const SharedAmount& other) { return *this = other.Get(); }
  SharedAmount& operator=(double value) {
    value_.store(value, std::memory_order_release);
    return *this;
  }
  SharedAmount& operator+=(double delta) { return *this = Get() + delta; }
  operator double() const { return Get(); }
  double Get() const { return value_.load(std::memory_order_acquire); }

 private:
  std::atomic<double> value_;
};

struct CloudAccount {
  std::uint32_t stateMarker = 0;
  std::string userCode;           // UTF-8, sent as "uc"
  std::string userName;           // UTF-8, sent as "un"
  SharedAmount balance;             // yuan; column cb
  SharedAmount unconfirmed;         // charges not yet confirmed by the server; column ua
  SharedAmount unconfirmedTraffic;  // gift traffic (characters) not yet confirmed; column ua2
  SharedAmount trafficTotal;  // unused gift traffic of the valid levels, thousands of characters
  std::wstring giftEngineName;    // level name of the valid level
  std::string accountKey;         // user name, "@", user code
};

// The one account of the process.
CloudAccount& Account();

// One gift-traffic account of the user for one engine level. Texts hold at most
// kEngineAccountTextMax bytes.
struct EngineAccount {
  std::int32_t id = 0;
  std::string accountKey;
  std::uint32_t level = 0;    // "lvl"
  std::string levelName;      // "lv_na"
  std::string platformName;   // "pl_na"
  double traffic = 0;         // "tra", thousands of characters
  SharedAmount unused;        // "ud", thousands of characters; -1 unlimited; workers change it
  std::int32_t valid = 0;     // "val": 1 valid
};

constexpr std::size_t kEngineAccountTextMax = 99;
constexpr int kEngineAccountMax = 20;

}  // namespace cloud
