// What keeps translation units whole in the target editors while VU++ is on: a unit is
// "{\" source "|" middle "|" target "/}", its head and end hidden, a boundary mark U+0007 on
// either side. These functions work on the editor's text with its hidden parts and a selection
// [start, end) in it; they never touch an editor.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "richtext/CharFormat.h"

namespace editor {

inline constexpr wchar_t kBoundaryMark = L'\a';

// Whether VU++ is on, and with it the guards below.
inline bool VuPlusPlusOn() { return common::TheSettings().tmPlusPlus.On(); }

// Shown by every guard that refuses a selection.
inline constexpr std::wstring_view kBrokenUnitMessage =
    L"所选内容中包含不完整VL智能翻译单元（格式），请重新选择或临时取消VU++功能。";

// A selection snapped to whole units.
struct UnitSelection {
  rt::Pos start = 0, end = 0;
  // The number of whole units it holds; none where that is not known (a selection between two
  // units, or one that keeps only the text after a unit).
  std::optional<int> unitCount;
};

// Snaps the selection [start, end) (selected = its text, text = the editor's) to whole units.
// Nullopt when it cannot be made whole.
std::optional<UnitSelection> AdjustSelectionToUnits(rt::Pos start, rt::Pos end,
                                                    std::wstring_view selected,
                                                    std::wstring_view text);

// A range widened to the one unit it cuts into: the bounds and the text of the result.
struct WidenedRange {
  rt::Pos start = 0, end = 0;
  std::wstring text;
};

// Widens a range [start, end) that cuts into one unit to that whole unit; nullopt when it cuts
// into none, or into more than one.
std::optional<WidenedRange> WidenToUnit(rt::Pos start, rt::Pos end, std::wstring_view text);

// The unit a range lies in: its bounds, and whether its target text is empty.
struct EnclosingUnit {
  rt::Pos start = 0, end = 0;
  bool targetEmpty = false;
};

// The unit the range [start, end) lies in; nullopt when it lies in no unit.
std::optional<EnclosingUnit> FindEnclosingUnit(rt::Pos start, rt::Pos end, std::wstring_view text);

// Drops boundary marks from the ends of a selection, keeping a mark that stands before a head
// or after an end mark. A lone mark or the whole text is left as it is.
void TrimBoundaryMarks(rt::Pos& start, rt::Pos& end, std::wstring_view text);

// The selection is exactly one boundary mark, or the whole text: the guards pass it unchanged.
bool GuardPassesUnchanged(rt::Pos start, rt::Pos end, std::wstring_view text);

}  // namespace editor
