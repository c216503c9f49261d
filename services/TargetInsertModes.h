// The modes in which the editor and the interactive aids hand a text to the application's
// active target editor (editor::IEditorClient::InsertIntoTargetEditor).
#pragma once

namespace app {

// Modes of InsertIntoTargetEditor.
inline constexpr int kCommitCandidate = 1;
inline constexpr int kReplaceSelection = 2;

}  // namespace app
