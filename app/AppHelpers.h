// The user manual's path, the rows of the shortcut list, and the helpers that hand words to the
// active target editor and hide the meaning pop-ups.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "services/TargetInsertModes.h"

namespace editor {
class IInPlaceRichEdit;
class PopupSlots;  // services/editor/IPopupWindow.h
}

namespace app {

// Hides the meaning pop-ups of the set (that of the interactive area, that of the source
// editor), each only while it is visible (its pointer is then cleared); other slots are ignored.
void HidePopups(editor::PopupSlots slots);

// The target editor: the table view's in-place editor in table mode, else the current-sentence
// view's; null when that view is not there.
editor::IInPlaceRichEdit* TargetInputEditor();

// Hands the meanings to the target editor's input method; nonzero without any effect for ""
// and " " (and when there is no target editor).
int SetPreferredInputWords(std::wstring_view words);
// Gives the target editor the focus and commits a candidate (mode 1) or replaces the selection
// (mode 2); nonzero without any effect for "" and " ". Returns 0 once the editor took the text.
int InsertIntoTargetEditor(std::wstring_view text, int mode);

// The user manual of the executable: a .chm in the program folder for the two editions,
// the program folder itself for any other executable name.
std::wstring ManualPath(const std::wstring& programFolder, const std::wstring& exeFileName);

// One row of the shortcut list: number, function, keys, explanation.
using ShortcutRow = std::array<std::wstring_view, 4>;
// Three groups of five, an empty row between two groups.
const std::vector<ShortcutRow>& ShortcutListRows();

}  // namespace app
