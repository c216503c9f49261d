/*
 * Builds the table of an engine's languages from one name per number, and resolves a source and a
 * target number to two names, with blank rows marked by the number 43.
 */
#include "plugins/frame/LanguageTable.h"

#include "plugins/frame/PluginFrame.h"

namespace plugins::frame {

LanguageTable BuildLanguageTable(const LanguageNames& names) {
  std::array<std::int32_t, kLanguageRows> targets{};
  for (std::int32_t j = 0; j < kLanguageRows; ++j) targets[j] = *names[j] ? j : kLanguageRows;
  LanguageTable table;
  for (std::int32_t r = 0; r < kLanguageRows; ++r)
    table[r] = LanguageEntry{*names[r] ? r : kLanguageRows, targets, names[r]};
  return table;
}

int LookupLanguagePair(const LanguageTable& table, std::int32_t source, std::int32_t target,
                       std::string& sourceName, std::string& targetName) {
  if (source == target) return kPairSame;
  if (source < 0 || source >= kLanguageRows || target < 0 || target >= kLanguageRows)
    return kPairUnknown;
  const LanguageEntry& row = table[source];
  if (row.number == kLanguageRows) return kPairUnknown;
  sourceName = row.name;
  for (std::int32_t j = 0; j < kLanguageRows; ++j) {
    // A blank row holds 43 here, which a target in range cannot equal, so a blank target ends in
    // kPairUnknown, with sourceName already set.
    if (row.targets[j] == target) {
      targetName = table[j].name;
      return kPairOk;
    }
  }
  return kPairUnknown;
}

}  // namespace plugins::frame
