/*
 * Runs one engine call from start to finish: it calls the plug-in's translate export, copies the
 * answer into the shared job, then records and reports the call under UsageLock. An empty text or
 * an unusable plug-in only sets a negative result code and is not recorded. The account index
 * picks the export, the monthly table, the amount to lower and the upload. Setting the job's done
 * flag is the last step, whichever way the run of a job ends.
 */
#include "cloud/TransTask.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

#include "cloud/ClientM.h"
#include "cloud/ClientRun.h"
#include "cloud/CloudAccount.h"
#include "cloud/LocalTable.h"
#include "cloud/TransCloundManage.h"
#include "common/Convert.h"
#include "common/LocalDb.h"

namespace cloud {
namespace {

double TaskRound3(double value) { return common::RoundToDigits(value, 3); }

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Ends in a comma because PrepareUsageTable appends further columns; "to" is quoted since TO is an
// SQL keyword.
constexpr const char* kUsageColumns =
    "(id INTEGER PRIMARY KEY,un VARCHAR(100),sn VARCHAR(100),cn VARCHAR(100),fr VARCHAR(50),"
    "'to' VARCHAR(50),ot TEXT,dt TEXT,dd VARCHAR(50),tt INTEGER,oc INTEGER,dc INTEGER,"
    "op DOUBLE , dp DOUBLE,bn DOUBLE,rc DOUBLE,cf INTEGER,";

}  // namespace

bool PrepareUsageTable(const std::string& name, bool traffic) {
  const std::string table = QuotedIdentifier(name);
  if (!TableExists(name.c_str()))
    return ExecSql("CREATE TABLE " + table + " " + kUsageColumns +
                   (traffic ? "refid INTEGER,reflvl INTEGER," : "") +
                   "ec VARCHAR(20),ed TEXT);");
  if (!common::LocalColumnExists(name.c_str(), "ec") ||
      !common::LocalColumnExists(name.c_str(), "ed")) {
    common::AddLocalColumn(name.c_str(), "ec", "VARCHAR(20)");
    common::AddLocalColumn(name.c_str(), "ed", "TEXT");
    // Runs only in a call that found a column absent; on a complete table it would overwrite the
    // recorded error codes.
    ExecSql("update " + table + " set ec = 9000, ed = 'Success'");
  }
  return true;
}

// A plug-in that does not load leaves translate_ null, which runTask later reports as -1. For an
// engine that is not installed, config_ keeps its zeroed fields.
CTransTask::CTransTask(std::string engineName, const std::wstring& pluginPath,
                       std::int32_t accountIndex)
    : accountIndex_(accountIndex) {
  if (plugin_.LoadPath(pluginPath)) {
    translate_ = plugin_.Bind<EngineTranslateProc>(accountIndex == -1 ? "EnterDLL_TranslateApi"
                                                                      : "EnterDLL_TranslateFree");
  }
  engineName_ = recordedName_ = std::move(engineName);
  FillEngineConfig(engineName_, &config_);
}

void CTransTask::runTask() {
  if (!job_) return;
  CloudJob& job = *job_;
  // Taken before the call, so a call that runs past the end of a month is still booked in the
  // month it began.
  dateText_ = common::GetLocalTimeText();
  usageTable_ = "tbl" + dateText_.substr(0, 7);
  trafficTable_ = "tbl_2_" + dateText_.substr(0, 7);
  if (job.sourceText.empty()) {
    job.resultCode = -2;
    // The release store makes the fields written before it visible to a thread that reads done
    // with acquire, so the job's results must be complete by then.
    job.done.store(true, std::memory_order_release);
    return;
  }
  if (!translate_) {
    job.resultCode = -1;
    job.done.store(true, std::memory_order_release);
    return;
  }
  if (job.prompts)
    std::memcpy(config_.prompts, job.prompts->prompts, sizeof config_.prompts);
  std::memset(config_.engineTag, 0, sizeof config_.engineTag);

  std::vector<char> answer(ENGINE_ANSWER_SIZE_API, '\0');
  const std::int64_t before = NowMs();
  const std::uint16_t code = translate_(job.sourceText.c_str(), answer.data(), job.sourceLanguage,
                                        job.targetLanguage, &config_);
  const std::int64_t after = NowMs();
  job.answer.assign(answer.data(), strnlen(answer.data(), answer.size()));
  const std::string tag(config_.engineTag, strnlen(config_.engineTag, sizeof config_.engineTag));
  // Gift-traffic rows carry the engine's tag: "demo" with tag "x" is recorded as "demo_x". The
  // name grows in place, so a second run of the same task would add a tag twice.
  if (accountIndex_ != -1 && !tag.empty()) recordedName_ += "_" + tag;
  job.resultCode = code;
  job.elapsedMs = after > before ? static_cast<std::int32_t>(after - before) : -1;

  {
    // Taken only after the plug-in has answered, so a slow call does not hold up the recording of
    // others. It covers the lowering of the balance, so two tasks cannot both subtract from the
    // same old value.
    std::lock_guard guard(UsageLock());
    if (code == ENGINE_CODE_SUCCESS) {
      const bool balance = accountIndex_ == -1;
      job.chargedCharCount = balance ? config_.charCount : 0;
      job.chargedCost = balance ? config_.cost : 0;
      if (balance) {
        RecordUsage(job);
        CClientRun::UploadUsage(job, 0);
      } else {
        RecordTrafficUsage(job);
        CClientRun::UploadTrafficUsage(job, 0);
      }
    } else {
      job.errorCode = std::to_string(code);
      job.errorText = job.answer;
      // Record subtracts estimatedCost without looking at the result code, so it must be 0 by
      // then, or a failed call would lower the balance.
      job.estimatedCost = job.chargedCost = 0;
      job.chargedCharCount = 0;
      if (accountIndex_ == -1) {
        RecordUsage(job);
        CClientRun::UploadErrorLog(job, 1);
      } else {
        RecordTrafficUsage(job);
        CClientRun::UploadErrorLog(job, 2);
      }
    }
  }
  job.done.store(true, std::memory_order_release);
}

int CTransTask::RecordUsage(CloudJob& job) { return Record(job, false); }
int CTransTask::RecordTrafficUsage(CloudJob& job) { return Record(job, true); }

int CTransTask::Record(CloudJob& job, bool traffic) {
  // The name goes in as it is: the statement binds it, nothing needs doubling.
  job.recordedName = recordedName_;
  job.dateText = dateText_;
  job.tableName = traffic ? trafficTable_ : usageTable_;
  if (!CloudDb()) return -10;
  if (!PrepareUsageTable(job.tableName, traffic)) return -70;
  const bool success = job.resultCode == ENGINE_CODE_SUCCESS;
  if (!traffic) {
    CloudAccount& account = Account();
    // The balance stops at 0: 5 with a cost of 1.25 leaves 3.75, while 1 with the same cost leaves
    // 0.
    const double left = account.balance >= job.estimatedCost ? account.balance - job.estimatedCost : 0;
    account.balance = TaskRound3(left);
    job.balanceAfter = account.balance;
  } else if (job.balanceAfter >= 0) {
    // On entry balanceAfter holds the amount before this call, on exit what is left. A negative
    // one stays out of the arithmetic and becomes -1.
    job.balanceAfter = job.balanceAfter > job.estimatedCost ? job.balanceAfter - job.estimatedCost : 0;
  } else {
    job.balanceAfter = -1;
  }
  // The order must match columns and marks: 16 values here, two references for gift traffic, then
  // ec and ed, so 18 or 20 in total.
  std::vector<SqlValue> values{Account().accountKey,
                               std::string(kProductString),
                               job.recordedName,
                               std::to_string(job.sourceLanguage),
                               std::to_string(job.targetLanguage),
                               job.sourceText,
                               job.answer,
                               job.dateText,
                               static_cast<std::int64_t>(job.elapsedMs),
                               static_cast<std::int64_t>(job.charCount),
                               static_cast<std::int64_t>(job.chargedCharCount),
                               TaskRound3(job.estimatedCost),
                               TaskRound3(job.chargedCost),
                               TaskRound3(job.balanceAfter),
                               0.0,
                               static_cast<std::int64_t>(success ? 0 : 1)};
  std::string columns = "un,sn,cn,fr,\"to\",ot,dt,dd,tt,oc,dc,op,dp,bn,rc,cf,";
  std::string marks = "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,";
  if (traffic) {
    columns += "refid,reflvl,";
    marks += "?,?,";
    values.emplace_back(static_cast<std::int64_t>(job.referenceId));
    values.emplace_back(static_cast<std::int64_t>(job.referenceLevel));
  }
  values.emplace_back(success ? std::string("9000") : job.errorCode);
  values.emplace_back(success ? std::string("Success") : job.errorText);
  auto inserted = QueryRows("INSERT INTO " + QuotedIdentifier(job.tableName) + " (" + columns +
                                "ec,ed) VALUES(" + marks + "?,?) RETURNING id",
                            values);
  if (!inserted) return -71;
  if (!inserted->rows.empty() && !inserted->rows[0].empty())
    job.rowId = static_cast<std::int32_t>(NumberOf(inserted->rows[0][0]));
  if (!success) return 0;
  if (!traffic) {
    // Mode 1 writes only the balance, so the 0 passed for the unconfirmed charges is not used.
    UpdateAccountBalance(job.balanceAfter, 0, 1);
  } else if (ClientLevels() && job.accountIndex >= 0 &&
             static_cast<std::size_t>(job.accountIndex) < EngineAccounts().size()) {
    EngineAccount& level = EngineAccounts()[static_cast<std::size_t>(job.accountIndex)];
    if (level.unused != -1) {
      // The account level counts in thousands: 3000 left in the job becomes 3 here. A level of -1
      // is left as it is.
      level.unused = job.balanceAfter / 1000;
      const std::int32_t index = job.accountIndex;
      ClientLevels()->UpdateRows(1, &index);
    }
  }
  return 0;
}

}  // namespace cloud
