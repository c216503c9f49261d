#include "document/Statistics.h"

#include <array>
#include <cstddef>
#include <unordered_map>

namespace doc {

void BuildMatchRateDistribution(const std::vector<std::wstring>& units,
                                std::vector<std::wstring>& list) {
  // Tally in order of first appearance.
  std::unordered_map<std::wstring_view, std::size_t> index;
  std::vector<std::wstring_view> order;
  std::vector<std::size_t> counts;
  index.reserve(units.size());
  for (const std::wstring& unit : units) {
    auto [it, added] = index.try_emplace(unit, order.size());
    if (added) {
      order.push_back(unit);
      counts.push_back(0);
    }
    ++counts[it->second];
  }

  // Counts 1 to 100 have a fixed place, from 100 down. A count above 100 gets its group
  // when its first unit is placed, in front of every group made before.
  constexpr std::size_t kFixed = 100;
  std::array<std::vector<std::size_t>, kFixed + 1> fixed;
  std::unordered_map<std::size_t, std::size_t> groupOf;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t c = counts[i];
    if (c <= kFixed) {
      fixed[c].push_back(i);
      continue;
    }
    auto [it, added] = groupOf.try_emplace(c, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }

  // Later units of one count are placed before the earlier ones.
  auto emit = [&](const std::vector<std::size_t>& members) {
    for (auto m = members.rbegin(); m != members.rend(); ++m) {
      std::wstring entry = std::to_wstring(counts[*m]);
      entry += L'^';
      entry += order[*m];
      list.push_back(std::move(entry));
    }
  };
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) emit(*g);
  for (std::size_t c = kFixed; c >= 1; --c) emit(fixed[c]);
}

}  // namespace doc
