/*
 * Prices one text for one engine: the constructor binds the plug-in's export, SetQuery names the
 * caller's record, and runTask fills that record under the lock that guards the running balance.
 */
#include "cloud/PrevTransTask.h"

#include "cloud/TransCloundManage.h"
#include "common/Convert.h"

namespace cloud {

std::mutex& PriceQueryLock() {
  static std::mutex lock;
  return lock;
}

double& RunningBalance() {
  static double balance = 0;
  return balance;
}

CPrevTransTask::CPrevTransTask(std::wstring_view engineName, const std::wstring& pluginPath) {
  // A failed load leaves info_ null, which runTask later reports as -1.
  if (!plugin_.LoadPath(pluginPath)) return;
  info_ = plugin_.Bind<EngineInfoProc>("Translate_GetInfo");
  engineName_ = common::CStringToUtf8(engineName);
}

void CPrevTransTask::runTask() {
  if (!query_) return;
  PriceQuery& query = *query_;
  auto round3 = [](double v) { return common::RoundToDigits(v, 3); };
  TranslateConfig config{};
  if (!info_) {
    query.resultCode = -1;
  } else if (!query.in.text) {
    query.resultCode = -2;
  } else if (FillEngineConfig(engineName_, &config) != 0) {
    query.resultCode = -2;
  } else {
    query.engineName = engineName_;
    query.in.price = config.price;
    std::lock_guard guard(PriceQueryLock());
    double& balance = RunningBalance();
    // Rounding on both sides of the call keeps binary fraction errors from adding up across
    // engines.
    balance = round3(balance);
    query.in.balance = &balance;
    const std::uint16_t code = info_(&query.in, &query.out);
    balance = round3(balance);
    query.out.cost = round3(query.out.cost);
    query.out.costRounded = round3(query.out.costRounded);
    query.out.remaining = round3(query.out.remaining);
    // The shared balance must not stay reachable through the record once the lock is released.
    query.in.balance = nullptr;
    query.resultCode = code;
  }
  query.done = true;
}

}  // namespace cloud
