// One cloud request to the account engines: the selected engines are priced against the
// balance (and the service's own engine against the gift traffic), each engine that can be
// paid runs as a job on the thread pool, and the answers come back joined into one text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "services/EngineAbi.h"

namespace cloud {

constexpr std::size_t kPreparedEngineMax = 10;
// The service's own engine, paid from gift traffic.
inline constexpr wchar_t kGiftEngineName[] = L"澄澜";

struct PreparedEngine {
  std::int32_t accountIndex = -1;  // -1: the balance pays; else the gift-traffic account
  std::int32_t referenceId = 0, referenceLevel = 0;
  std::string name;        // UTF-8
  std::wstring pluginPath;  // full path
  TranslateInfoOut price{};
};

// The engines the last PrepareCloudJobs took, at most 10.
const std::vector<PreparedEngine>& PreparedEngines();

// The text (and second text) with CR made LF, through RunCloudJobs; the joined answer goes to
// result. Returns what RunCloudJobs returns.
std::int32_t CloudTranslateText(const std::wstring& text, const std::wstring& text2,
                                std::wstring& result, std::int32_t sourceLanguage,
                                std::int32_t targetLanguage, const TranslateConfig* prompts);
// -5 when no engine takes part; with one job 0 when it answered, else its code; with several
// jobs 0. The joined answer text is appended to result. Waits at most [CLOUDS] JobTimeout
// seconds: a job still running then has its part with 8604.
std::int32_t RunCloudJobs(const std::string& text, std::string& result,
                          std::int32_t sourceLanguage, std::int32_t targetLanguage,
                          const std::string& text2, std::int32_t expectedLines,
                          const TranslateConfig* prompts);
// Fills the prepared-engine table; 0.
std::int32_t PrepareCloudJobs(const std::string& text, std::int32_t sourceLanguage,
                              std::int32_t targetLanguage, const std::string& text2);
// Counts the text with the service's own engine and adds the gift-traffic entry when an
// account's traffic pays for it; 0.
std::int32_t CountCharsByPlugin(const std::string& text, std::int32_t sourceLanguage);

}  // namespace cloud
