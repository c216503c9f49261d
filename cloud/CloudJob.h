// One account-engine call of a cloud request: what the caller prices and hands to the engine
// call task, what the task records and the usage uploads report. The done flag is written
// last by the task; a reader that sees it set sees every other field the task wrote.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "services/EngineAbi.h"

namespace cloud {

struct CloudJob {
  CloudJob() = default;
  // A copy (a record built from a stored row, a test's job) takes the flag's current value.
  CloudJob(const CloudJob& other) { *this = other; }
  CloudJob& operator=(const CloudJob& other);

  std::string sourceText;  // UTF-8; "ot"
  std::string answer;      // the engine's answer, or what it left on failure; "dt"
  std::int32_t sourceLanguage = 0, targetLanguage = 0;  // "fr", "to"
  std::int32_t resultCode = 0;  // 9000, a plug-in code, 9002, -1 or -2
  std::atomic<bool> done{false};
  std::int32_t charCount = 0;         // "oc"
  std::int32_t chargedCharCount = 0;  // "dc"
  double estimatedCost = 0;           // "op"
  double chargedCost = 0;             // column dp
  double balanceAfter = 0;            // "bn" (yuan, or characters of gift traffic)
  std::string dateText;               // "dd"
  std::string recordedName;           // "cn"
  std::string tableName;              // the monthly usage table of the row
  std::int32_t rowId = 0;
  std::int32_t elapsedMs = 0;
  std::int32_t accountIndex = -1;  // -1: the balance pays; else the gift-traffic account's index
  std::int32_t referenceId = 0, referenceLevel = 0;
  std::string errorCode, errorText;           // "ec", "ed"
  // The request's prompt slots; the block and the texts it points to live as long as any job
  // of the request (a task may outlive the request's wait).
  std::shared_ptr<const TranslateConfig> prompts;
};

inline CloudJob& CloudJob::operator=(const CloudJob& other) {
  if (this == &other) return *this;
  sourceText = other.sourceText;
  answer = other.answer;
  sourceLanguage = other.sourceLanguage;
  targetLanguage = other.targetLanguage;
  resultCode = other.resultCode;
  done.store(other.done.load());
  charCount = other.charCount;
  chargedCharCount = other.chargedCharCount;
  estimatedCost = other.estimatedCost;
  chargedCost = other.chargedCost;
  balanceAfter = other.balanceAfter;
  dateText = other.dateText;
  recordedName = other.recordedName;
  tableName = other.tableName;
  rowId = other.rowId;
  elapsedMs = other.elapsedMs;
  accountIndex = other.accountIndex;
  referenceId = other.referenceId;
  referenceLevel = other.referenceLevel;
  errorCode = other.errorCode;
  errorText = other.errorText;
  prompts = other.prompts;
  return *this;
}

}  // namespace cloud
