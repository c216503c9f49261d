/*
 * Prices the engines for one request, runs those that can be paid as pool tasks and joins what
 * they leave into one text. RunCloudJobs drives it: PrepareCloudJobs refills the prepared table,
 * each entry becomes a shared CloudJob, WaitForJobs polls the done flags, and PartOf turns each
 * job into an answer part. The table is one static vector without a lock, so preparations must not
 * overlap. Jobs and prompts are shared pointers because a task may still be writing after the wait
 * has ended; its results may be read only once its done flag is seen set.
 */
#include "cloud/CloudJobs.h"

#include <array>
#include <chrono>
#include <memory>
#include <thread>

#include "cloud/ClientM.h"
#include "cloud/CloudAccount.h"
#include "cloud/CloudJob.h"
#include "cloud/EngineErrors.h"
#include "cloud/EngineLoader.h"
#include "cloud/PrevTransTask.h"
#include "cloud/ThreadPool.h"
#include "cloud/TransCloundManage.h"
#include "cloud/TransTask.h"
#include "common/Convert.h"
#include "common/Settings.h"

namespace cloud {
namespace {

namespace keys = common::settings::keys;
using namespace std::chrono_literals;

constexpr auto kJobPoll = 300ms;
constexpr std::int32_t kTimedOutCode = 8604;

std::vector<PreparedEngine>& Prepared() {
  static std::vector<PreparedEngine> table;
  return table;
}

// The request's prompt slots, copied with their texts so that a task outliving the request
// still reads live memory.
struct PromptCopy {
  // Points into texts of the same object, so a PromptCopy must not be copied or moved once it is
  // filled.
  TranslateConfig block{};
  std::array<std::string, ENGINE_PROMPT_SLOTS> texts;
};

std::shared_ptr<const TranslateConfig> CopyPrompts(const TranslateConfig* prompts) {
  auto copy = std::make_shared<PromptCopy>();
  if (prompts)
    for (int i = 0; i < ENGINE_PROMPT_SLOTS; ++i)
      if (prompts->prompts[i]) {
        copy->texts[i] = prompts->prompts[i];
        copy->block.prompts[i] = copy->texts[i].c_str();
      }
  // The returned pointer shows only the block but shares ownership of the whole PromptCopy, texts
  // included. Null prompts give a block of null slots, not a null pointer.
  return std::shared_ptr<const TranslateConfig>(copy, &copy->block);
}

// Works byte by byte and keeps the length, so a CR LF pair becomes two line feeds.
std::string CrToLf(std::string text) {
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
}

std::size_t CountCrLf(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++count;
  return count;
}

EngineAnswerPart PartOf(const std::string& name, const CloudJob& job, bool done,
                        std::int32_t expectedLines) {
  EngineAnswerPart part;
  part.name = name;
  // Without the flag the task may still be writing answer and resultCode, so nothing is read from
  // the job here.
  if (!done) {
    part.form = EngineAnswerPart::Form::Failure;
    part.code = kTimedOutCode;
    return part;
  }
  part.answer = job.answer;
  part.code = job.resultCode;
  if (job.resultCode == kCannotPay) {
    part.form = EngineAnswerPart::Form::CannotPay;
    // For a job refused in RunCloudJobs this field holds the number of characters the balance
    // could pay.
    part.affordable = job.chargedCharCount;
  } else if (job.resultCode != ENGINE_CODE_SUCCESS) {
    part.form = EngineAnswerPart::Form::Failure;
  } else if (expectedLines > 0) {
    std::size_t lines = CountCrLf(part.answer);
    // A last line without its break is completed before the comparison: with 3 lines expected,
    // "a\r\nb\r\nc" counts 2, gets its final break and passes as 3.
    if (part.answer.size() < 2 || part.answer.compare(part.answer.size() - 2, 2, "\r\n") != 0) {
      part.answer += "\r\n";
      ++lines;
    }
    if (lines != static_cast<std::size_t>(expectedLines)) {
      part.form = EngineAnswerPart::Form::LineMismatch;
      part.code = kLineCountMismatch;
    }
  }
  return part;
}

// Polls the jobs until every one is done or the time is up.
void WaitForJobs(const std::vector<std::shared_ptr<CloudJob>>& jobs) {
  const int seconds = common::settings::ReadNumber(keys::JobTimeout);
  // A negative timeout counts as 0, which still checks the flags once before giving up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 0));
  for (;;) {
    bool all = true;
    for (const auto& job : jobs) all = all && job->done.load(std::memory_order_acquire);
    if (all || std::chrono::steady_clock::now() >= deadline) return;
    // The last sleep is shortened to the time left: with a 1 second timeout the checks fall at
    // about 0, 300, 600, 900 and 1000 ms.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        kJobPoll, deadline - std::chrono::steady_clock::now()));
  }
}

}  // namespace

const std::vector<PreparedEngine>& PreparedEngines() { return Prepared(); }

std::int32_t CloudTranslateText(const std::wstring& text, const std::wstring& text2,
                                std::wstring& result, std::int32_t sourceLanguage,
                                std::int32_t targetLanguage, const TranslateConfig* prompts) {
  std::string answer;
  const std::int32_t code =
      RunCloudJobs(CrToLf(common::CStringToUtf8(text)), answer, sourceLanguage, targetLanguage,
                   CrToLf(common::CStringToUtf8(text2)), 0, prompts);
  // Replaces the caller's text, also on failure, whereas RunCloudJobs appends to its own result.
  result = common::Utf8ToCString(answer);
  return code;
}

std::int32_t RunCloudJobs(const std::string& text, std::string& result,
                          std::int32_t sourceLanguage, std::int32_t targetLanguage,
                          const std::string& text2, std::int32_t expectedLines,
                          const TranslateConfig* prompts) {
  PrepareCloudJobs(text, sourceLanguage, targetLanguage, text2);
  // A copy, so that names and order still match the jobs by index after the wait, whatever happens
  // to the static table meanwhile.
  const std::vector<PreparedEngine> prepared = Prepared();
  if (prepared.empty()) return -5;
  CThreadPool& pool = GetThreadPool();
  const auto promptCopy = CopyPrompts(prompts);
  std::vector<std::shared_ptr<CloudJob>> jobs;
  for (const PreparedEngine& entry : prepared) {
    auto job = std::make_shared<CloudJob>();
    job->charCount = entry.price.charCount;
    job->chargedCharCount = entry.price.affordable;
    jobs.push_back(job);
    // An engine that can't pay for the whole text gets no task: with 1000 characters and 600
    // affordable the job is closed at once, and its part reports the 600. Setting done here keeps
    // WaitForJobs from waiting for it.
    if (entry.price.affordable < entry.price.charCount) {
      job->resultCode = kCannotPay;
      job->done = true;
      continue;
    }
    // Gift traffic was counted on text2, so that entry must also send text2; engines paid from the
    // balance get text.
    job->sourceText = entry.accountIndex == -1 ? text : text2;
    job->sourceLanguage = sourceLanguage;
    job->targetLanguage = targetLanguage;
    job->estimatedCost = entry.price.cost;
    job->balanceAfter = entry.price.remaining;
    job->accountIndex = entry.accountIndex;
    job->referenceId = entry.referenceId;
    job->referenceLevel = entry.referenceLevel;
    job->prompts = promptCopy;
    auto task = std::make_unique<CTransTask>(entry.name, entry.pluginPath, entry.accountIndex);
    // Every input field must be set by now, because a pool thread may read the job as soon as the
    // task is added.
    task->SetJob(job);
    pool.addTask(std::move(task));
  }
  WaitForJobs(jobs);
  std::vector<EngineAnswerPart> parts;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const bool done = jobs[i]->done.load(std::memory_order_acquire);
    parts.push_back(PartOf(prepared[i].name, *jobs[i], done, expectedLines));
  }
  result += JoinEngineAnswerParts(parts);
  // With several jobs the single failures show only in the joined text, not in the return value.
  if (jobs.size() != 1) return 0;
  if (!jobs[0]->done.load(std::memory_order_acquire)) return kTimedOutCode;
  return jobs[0]->resultCode == ENGINE_CODE_SUCCESS ? 0 : jobs[0]->resultCode;
}

std::int32_t PrepareCloudJobs(const std::string& text, std::int32_t sourceLanguage,
                              std::int32_t /*targetLanguage*/, const std::string& text2) {
  Prepared().clear();
  // Runs before the switch for the balance engines is read, so the gift-traffic entry comes first
  // in the table and remains even when that switch is off.
  if (!text2.empty() && common::settings::ReadSwitch(keys::Traffic))
    CountCharsByPlugin(text2, sourceLanguage);
  const std::vector<CloudEngine> selected = SelectedEngines();
  if (selected.empty() || !common::settings::ReadSwitch(keys::Api)) return 0;
  // Set from the account before the first engine is priced and put back to 0 after the loop.
  RunningBalance() = Account().balance;
  for (const CloudEngine& engine : selected) {
    auto value = [&](const wchar_t* key) {
      auto it = engine.find(key);
      return it == engine.end() ? std::wstring() : it->second;
    };
    PriceQuery query;
    query.in.text = text.c_str();
    query.in.extra = sourceLanguage;
    CPrevTransTask task(value(L"cn"), value(L"cp"));
    task.SetQuery(&query);
    // Called directly on this thread, not through the pool, so the query and the text it points to
    // outlive the call.
    task.runTask();
    // The gift-traffic entry counts towards the limit too, leaving room for 9 engines beside it.
    // Engines past the limit are still priced but not kept.
    if (query.resultCode == ENGINE_CODE_SUCCESS && Prepared().size() < kPreparedEngineMax) {
      PreparedEngine entry;
      entry.name = common::CStringToUtf8(value(L"cn"));
      entry.pluginPath = value(L"cp");
      entry.price = query.out;
      Prepared().push_back(entry);
    }
  }
  RunningBalance() = 0;
  return 0;
}

std::int32_t CountCharsByPlugin(const std::string& text, std::int32_t sourceLanguage) {
  // Empty means that no plug-in could count, which is different from a count of 0.
  std::optional<std::int32_t> count;
  std::wstring path;
  for (const CloudEngine& engine : InstalledEngines()) {
    auto cn = engine.find(L"cn");
    auto cp = engine.find(L"cp");
    // Tries the installed engines in order until one has the right name, a usable path, a library
    // that loads and the counting export.
    if (cn == engine.end() || cn->second != kGiftEngineName || cp == engine.end()) continue;
    const std::optional<std::wstring> file = PluginPath(cp->second);
    if (!file) continue;
    EnginePlugin plugin;
    if (!plugin.LoadPath(*file)) continue;
    auto counter = plugin.Bind<EngineTransCountProc>("Translate_GetTransCount");
    if (!counter) continue;
    count = counter(text.c_str(), sourceLanguage);
    path = *file;
    break;
  }
  if (!count) return 0;
  const auto& accounts = EngineAccounts();
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const EngineAccount& account = accounts[i];
    if (common::Utf8ToCString(account.platformName) != kGiftEngineName) continue;
    // Unused traffic is kept in thousands: 2.5 pays for a count of 2400 but not for 2600. The
    // first account that passes is taken.
    if (!(account.unused * 1000 >= *count || account.unused == -1)) continue;
    if (Prepared().size() >= kPreparedEngineMax) break;
    PreparedEngine entry;
    // A position in EngineAccounts(), so it is meaningful only while that table keeps its order.
    entry.accountIndex = static_cast<std::int32_t>(i);
    entry.referenceId = account.id;
    entry.referenceLevel = static_cast<std::int32_t>(account.level);
    entry.name = account.platformName;
    entry.pluginPath = path;
    // Equal values let the entry pass the payment test in RunCloudJobs; the cost is in characters
    // here, not in yuan.
    entry.price.charCount = entry.price.affordable = *count;
    entry.price.cost = *count;
    entry.price.costRounded = 0;
    entry.price.remaining = account.unused * 1000;
    Prepared().push_back(entry);
    break;  // one gift-traffic entry per request
  }
  return 0;
}

}  // namespace cloud
