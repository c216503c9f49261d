// The user manual's path and the rows of the shortcut list.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The user manual of the executable: a .chm in the program folder for the two editions,
// the program folder itself for any other executable name.
std::wstring ManualPath(const std::wstring& programFolder, const std::wstring& exeFileName);

// One row of the shortcut list: number, function, keys, explanation.
using ShortcutRow = std::array<std::wstring_view, 4>;
// Three groups of five, an empty row between two groups.
const std::vector<ShortcutRow>& ShortcutListRows();

}  // namespace app
