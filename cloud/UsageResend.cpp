// The resends of usage rows the account server never confirmed.
#include <cstdio>
#include <ctime>
#include <mutex>

#include "cloud/ClientRun.h"
#include "cloud/CloudAccount.h"
#include "cloud/LocalTable.h"
#include "common/Convert.h"

namespace cloud {
namespace {

// Thirty days, or 2,592,000 seconds. The 64-bit type makes step * kStepSeconds a 64-bit product;
// in 32 bits it would overflow from step 829 on.
constexpr std::int64_t kStepSeconds = 30LL * 24 * 60 * 60;

std::int32_t ResendIntOf(const std::optional<std::string>& value) {
  return common::StringToInt(common::Utf8ToCString(TextOf(value)));
}

// A job record of one stored row, found by column name.
CloudJob JobOfRow(const ResultTable& table, const ResultTable::Row& row, const std::string& name,
                  bool traffic) {
  // Fields whose column is absent from the table keep the values CloudJob starts with.
  CloudJob job;
  job.tableName = name;
  // Stops at the shorter of the two lists, so a row with fewer values than there are columns is
  // never read past its end. Matching by name makes the column order of SELECT * irrelevant.
  for (std::size_t i = 0; i < table.columns.size() && i < row.size(); ++i) {
    const std::string& column = table.columns[i];
    const auto& value = row[i];
    if (column == "id") job.rowId = ResendIntOf(value);
    else if (column == "fr") job.sourceLanguage = ResendIntOf(value);
    else if (column == "to") job.targetLanguage = ResendIntOf(value);
    else if (column == "oc") job.charCount = ResendIntOf(value);
    else if (column == "dc") job.chargedCharCount = ResendIntOf(value);
    else if (column == "op") job.estimatedCost = NumberOf(value);
    else if (column == "cn") job.recordedName = TextOf(value);
    else if (column == "dd") job.dateText = TextOf(value);
    else if (column == "ot") job.sourceText = TextOf(value);
    else if (column == "dt") job.answer = TextOf(value);
    else if (traffic && column == "refid") job.referenceId = ResendIntOf(value);
    else if (traffic && column == "reflvl") job.referenceLevel = ResendIntOf(value);
  }
  // The balance does not come from the stored row: it is the account's figure at the time of the
  // resend.
  job.balanceAfter = traffic ? Account().trafficTotal : Account().balance;
  return job;
}

// Returns -1 only when no database is open. A 0 means the months were walked through, not that any
// row was found or accepted.
int Resend(int months, std::int64_t now, bool traffic) {
  // Held until the return, so the uploads also run under the usage lock.
  std::lock_guard guard(UsageLock());
  if (!CloudDb()) return -1;
  // A negative time stands for the present; the step back then starts from it.
  if (now < 0) now = static_cast<std::int64_t>(std::time(nullptr));
  for (int step = 0; step < months; ++step) {
    const std::string name = UsageTableName(now - step * kStepSeconds, traffic);
    if (!TableExists(name.c_str())) continue;
    // A row may carry either the user name or the account key in un, so both are bound as
    // parameters. The table name cannot be bound and is quoted instead.
    auto table = QueryRows("SELECT * FROM " + QuotedIdentifier(name) +
                               " where (un = ? OR un = ?) AND cf = 0 order by id ASC",
                           {Account().userName, Account().accountKey});
    if (!table) continue;
    for (const auto& row : table->rows) {
      CloudJob job = JobOfRow(*table, row, name, traffic);
      if (traffic)
        CClientRun::UploadTrafficUsage(job, 1);
      else
        CClientRun::UploadUsage(job, 1);
    }
  }
  return 0;
}

}  // namespace

// The month is taken in local time. March 2024 has tm_year 124 and tm_mon 2, which gives
// "tbl2024-03", or "tbl_2_2024-03" for traffic.
std::string UsageTableName(std::int64_t time, bool traffic) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  char name[32];
  std::snprintf(name, sizeof name, traffic ? "tbl_2_%.04d-%.02d" : "tbl%.04d-%.02d",
                local.tm_year + 1900, local.tm_mon + 1);
  return name;
}

int ResendUnconfirmedUsage(int months, std::int64_t now) { return Resend(months, now, false); }

int ResendUnconfirmedTrafficUsage(int months, std::int64_t now) {
  return Resend(months, now, true);
}

}  // namespace cloud
