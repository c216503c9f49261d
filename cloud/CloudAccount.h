// The process-wide account records of the cloud client: the account with its balances and state
// marker, and the gift-traffic accounts per engine level that the account server reports.
#pragma once
#include <cstdint>
#include <string>

namespace cloud {

// Account state marker values.
constexpr std::uint32_t kFreshAccountMarker = 0x55AA0000;  // a fresh account row was inserted
constexpr std::uint32_t kFreshAccountAnswered = 0xAA55;    // the server answered for that row

struct CloudAccount {
  std::uint32_t stateMarker = 0;
  std::string userCode;           // UTF-8, sent as "uc"
  std::string userName;           // UTF-8, sent as "un"
  double balance = 0;             // yuan; column cb
  double unconfirmed = 0;         // charges not yet confirmed by the server; column ua
  double unconfirmedTraffic = 0;  // gift traffic (characters) not yet confirmed; column ua2
  double trafficTotal = 0;        // unused gift traffic of the valid levels, thousands of characters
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
  double unused = 0;          // "ud", thousands of characters; -1 unlimited
  std::int32_t valid = 0;     // "val": 1 valid
};

constexpr std::size_t kEngineAccountTextMax = 99;
constexpr int kEngineAccountMax = 20;

}  // namespace cloud
