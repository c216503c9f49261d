// Helpers that the editor, the interactive aids, the term lists and the Word view call on the
// application: hiding the meaning pop-ups and handing words to the active target editor.
#pragma once
#include <string_view>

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

// Modes of InsertIntoTargetEditor.
inline constexpr int kCommitCandidate = 1;
inline constexpr int kReplaceSelection = 2;

// Hands the meanings to the target editor's input method; nonzero without any effect for ""
// and " " (and when there is no target editor).
int SetPreferredInputWords(std::wstring_view words);
// Gives the target editor the focus and commits a candidate (mode 1) or replaces the selection
// (mode 2); nonzero without any effect for "" and " ". Returns 0 once the editor took the text.
int InsertIntoTargetEditor(std::wstring_view text, int mode);

}  // namespace app
