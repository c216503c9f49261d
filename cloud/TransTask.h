// One account-engine call on the thread pool: the plug-in is loaded when the task is made, its
// translate export runs on a worker, and the call is recorded in the month's usage table and
// reported to the account server under UsageLock. The job is shared with the request, so a
// task that outlives the request's wait still finishes, records and reports on live data.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cloud/CloudJob.h"
#include "cloud/EngineLoader.h"
#include "cloud/ThreadPool.h"
#include "services/EngineAbi.h"

namespace cloud {

class CTransTask : public PoolTask {
 public:
  // accountIndex -1: the balance pays (EnterDLL_TranslateApi); else the gift-traffic account of
  // that index pays (EnterDLL_TranslateFree).
  CTransTask(std::string engineName, const std::wstring& pluginPath, std::int32_t accountIndex);
  void SetJob(std::shared_ptr<CloudJob> job) { job_ = std::move(job); }
  void runTask() override;

  // The row of a balance call in "tbl<year>-<month>": 0, -10 no database, -70 the table could
  // not be made, -71 the insert failed.
  int RecordUsage(CloudJob& job);
  // The row of a gift-traffic call in "tbl_2_<year>-<month>"; the same results.
  int RecordTrafficUsage(CloudJob& job);

 private:
  int Record(CloudJob& job, bool traffic);

  std::shared_ptr<CloudJob> job_;
  EnginePlugin plugin_;
  EngineTranslateProc translate_ = nullptr;
  std::string engineName_, recordedName_;
  std::int32_t accountIndex_;
  std::string dateText_, usageTable_, trafficTable_;
  TranslateConfig config_{};
};

// Creates a monthly usage table when missing; an older one without ec and ed gains both, its
// rows reading as successes. False when the table could not be made.
bool PrepareUsageTable(const std::string& name, bool traffic);

}  // namespace cloud
