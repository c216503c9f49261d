// The 43-row language table of an engine plug-in and the pair check every translate export runs
// before any network work. Row r is language number r of the engine interface.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace plugins::frame {

inline constexpr std::int32_t kLanguageRows = 43;

struct LanguageEntry {
  std::int32_t number;                          // r, or 43 for a blank row
  std::array<std::int32_t, kLanguageRows> targets;  // j for a row in use, 43 for a blank one
  std::string name;                             // display name or service code; empty if blank
};

using LanguageTable = std::array<LanguageEntry, kLanguageRows>;
// One name per row, UTF-8; an empty name makes a blank row.
using LanguageNames = std::array<const char*, kLanguageRows>;

LanguageTable BuildLanguageTable(const LanguageNames& names);

// 0 with both names set; -2 for equal numbers (whatever they are); -41 for a number outside
// the table or a blank row.
int LookupLanguagePair(const LanguageTable& table, std::int32_t source, std::int32_t target,
                       std::string& sourceName, std::string& targetName);

}  // namespace plugins::frame
