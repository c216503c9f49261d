// Source statistics: the unit frequency list.
#pragma once
#include <string>
#include <vector>

namespace doc {

// Appends to `list` one text per distinct unit of `units`: the decimal count, "^" and the
// unit. Counts from 100 down to 1 follow each other in falling order, the units of one count
// in the reverse order of their first appearance. Counts above 100 come before all of them:
// a count seen for the first time goes to the front, and a unit joining a count already
// placed goes before the units of that count. `list` is not emptied first.
void BuildMatchRateDistribution(const std::vector<std::wstring>& units,
                                std::vector<std::wstring>& list);

}  // namespace doc
