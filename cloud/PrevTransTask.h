// The price query of one account engine: what the text costs and how much of it the running
// balance of the request pays for. Run on the caller's thread, one engine after another, each
// priced against what the engines before it left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "cloud/EngineLoader.h"
#include "cloud/ThreadPool.h"
#include "services/EngineAbi.h"

namespace cloud {

// One query: the information export's input record, then its output record, laid out so that
// the query's address is the input and the address of out the output.
struct PriceQuery {
  TranslateInfoIn in{};
  TranslateInfoOut out{};
  std::int32_t resultCode = 0;  // the export's code, -1 no export, -2 no text or unknown engine
  bool done = false;
  std::string engineName;
};
static_assert(offsetof(PriceQuery, in) == 0 && offsetof(PriceQuery, out) == sizeof(TranslateInfoIn),
              "a price query starts with the input record, then the output record");

// Held across each call of Translate_GetInfo, with the running balance it lowers.
std::mutex& PriceQueryLock();
// The running balance of the request being priced.
double& RunningBalance();

class CPrevTransTask : public PoolTask {
 public:
  // pluginPath: the full path of the engine's plug-in.
  CPrevTransTask(std::wstring_view engineName, const std::wstring& pluginPath);
  void SetQuery(PriceQuery* query) { query_ = query; }
  void runTask() override;

 private:
  EnginePlugin plugin_;
  EngineInfoProc info_ = nullptr;
  std::string engineName_;
  PriceQuery* query_ = nullptr;
};

}  // namespace cloud
