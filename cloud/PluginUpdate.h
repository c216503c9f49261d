// Keeping the account's engine plug-ins in step with the account server: the engine list
// exchange decides per engine whether to refresh its credentials in place or to queue an update
// task, which adds, upgrades, removes or re-ranks the plug-in. A downloaded library is stored
// only when it carries a valid Ed25519 signature of the publisher's key ([CLOUDS]
// PluginSignKey); it is written beside the old one and renamed over it, so a crash or a failed
// download never leaves a half library, and a job still using the old one keeps its copy.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/ThreadPool.h"

namespace cloud {

inline constexpr char kEngineListPath[] = "/manager/cloud/client/getcloudstatus.shtml";
inline constexpr char kDownloadPath[] = "/manager/cloud/client/downloadcloud.shtml";

// Downloaded bytes: the library, its 64-byte detached signature, then this mark.
inline constexpr char kSignatureMark[] = "VLMRSIG1";
inline constexpr std::size_t kSignatureMarkSize = 8;
inline constexpr std::size_t kSignatureSize = 64;
// The largest plug-in size the server may announce.
inline constexpr unsigned kMaxPluginSize = 64u * 1024 * 1024;
// A downloaded library is tried from a file of this name, the process id and a number, ".so",
// in the program folder; the start-up removes those a killed process left.
inline constexpr char kCheckFilePrefix[] = "vlmr-check-";
// The most engines one engine-list reply may name; a longer list is a bad reply.
inline constexpr int kMostListedEngines = 256;

// Results of the exchange and the update task.
enum : std::int32_t {
  kUpdateBadRequest = -4,
  kUpdateHttpFailed = -20,
  kUpdateNoList = -80,
  kUpdateRefused = 0x9000,
  kUpdateNoMemory = -1,
  kUpdateUnknownOp = -2,
  kUpdateNotStored = -10,
  kUpdateBadSignature = -30,
  kUpdateBadLibrary = -31,
  kUpdateDowngrade = -32,
  kUpdateServerMessage = 36864,
};

// One engine's values as the engine list exchange collected them (UTF-8); a key keeps the
// first value put in.
using EngineUpdateRecord = std::map<std::string, std::string>;

struct UpgradeOrder {
  EngineUpdateRecord record;
  std::int32_t result = 0;
  std::uint8_t done = 0;
};

// Serialises the storing, removing and re-ranking of plug-ins with their files and rows.
std::mutex& PluginStoreLock();

class CCTransUpgradeTask : public PoolTask {
 public:
  // The task holds the order until its run ends; others may keep a share to read the result.
  explicit CCTransUpgradeTask(std::shared_ptr<UpgradeOrder> order) : order_(std::move(order)) {}
  void runTask() override;

  static std::int32_t add(const EngineUpdateRecord& record);
  static std::int32_t upgrade(const EngineUpdateRecord& record);
  static std::int32_t remove(const EngineUpdateRecord& record);
  static std::int32_t update(const EngineUpdateRecord& record);
  // The server's answer for the engine (at most cs + 4096 bytes): 0 with the bytes, else a
  // failure code (-1, -4, -20, 36864).
  static std::int32_t download(const EngineUpdateRecord& record, std::string& bytes);
  // Writes the library under the record's cp and replaces the engine's rows; the caller holds
  // PluginStoreLock. A cp that is the library file of another installed engine makes this an
  // update of that engine (its rows are replaced, name's are not made). 0 done, -10 not written
  // (also a cp that is no plug-in library name), -32 the record's version is lower than the
  // installed one's (nothing changed).
  static std::int32_t storagedll(const std::string& name, std::string_view library,
                                 const EngineUpdateRecord& record);

 private:
  std::shared_ptr<UpgradeOrder> order_;
};

// Checks the signature of downloaded bytes against [CLOUDS] PluginSignKey; 0 with the library
// bytes (without signature and mark) in library, -30 otherwise (no key, no mark, bad signature).
std::int32_t VerifyPluginSignature(std::string_view received, std::string& library);

// True when both texts hold version numbers and candidate's are lower ("v1.9" < "V1.10"); a
// replayed old library must not roll an installed engine back.
bool IsLowerVersion(std::string_view candidate, std::string_view installed);

// Steps after the exchange: reads the engine list reply, refreshes the credentials of the
// engines that are current and collects the records that need a task. 0, -4, -80 or 0x9000.
std::int32_t ReadEngineListReply(const std::string& reply,
                                 const std::map<std::string, std::string>& fields,
                                 std::vector<EngineUpdateRecord>& updates);

}  // namespace cloud
