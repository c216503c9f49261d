// What keeps translation units whole in the target editors while VU++ is on: a unit is
// "{\" source "|" middle "|" target "/}", its head and end hidden, a boundary mark U+0007 on
// either side. These functions work on the editor's text with its hidden parts and a selection
// [start, end) in it; they never touch an editor.
#pragma once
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

// Snaps the selection (selected = its text, text = the editor's) to whole units. False when it
// cannot be made whole; unitCount gets the number of whole units it holds where that is known.
bool AdjustSelectionToUnits(rt::Pos& start, rt::Pos& end, std::wstring_view selected,
                            std::wstring_view text, int& unitCount);

// Widens a range that cuts into one unit to that whole unit; range gets the text of the result.
bool WidenToUnit(rt::Pos& start, rt::Pos& end, std::wstring& range, std::wstring_view text);

// The unit the range lies in: start and end become its bounds, and targetEmpty says whether
// its target text is empty. False when the range lies in no unit.
bool FindEnclosingUnit(rt::Pos& start, rt::Pos& end, bool& targetEmpty, std::wstring_view text);

// Drops boundary marks from the ends of a selection, keeping a mark that stands before a head
// or after an end mark. A lone mark or the whole text is left as it is.
void TrimBoundaryMarks(rt::Pos& start, rt::Pos& end, std::wstring_view text);

// The selection is exactly one boundary mark, or the whole text: the guards pass it unchanged.
bool GuardPassesUnchanged(rt::Pos start, rt::Pos end, std::wstring_view text);

}  // namespace editor
