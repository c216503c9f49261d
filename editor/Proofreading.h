// Proofreading edits of every editor: while the switch is on, removed text stays, red and struck
// through, and new text is marked red and underlined; removing a marked insertion removes it for
// good. The views and the target editors make their edits through these, as the user's.
#pragma once
#include <optional>

#include "richtext/Editor.h"

namespace editor {

inline constexpr rt::ColorRef kProofRed = rt::Rgb(255, 0, 0);

// The proofreading switch is on.
bool InProofreading();

// A change of the attributes in mask to effects (and color).
rt::CharFormat FormatChange(std::uint32_t mask, std::uint32_t effects, rt::ColorRef color = 0);
// Pure red, not the automatic colour.
bool IsProofRed(const rt::CharFormat& format);

// Text a revision removed: red and struck through, not underlined, or marked deleted by the
// document's own revision tracking. It stays only to be seen; find and replace pass it over.
bool IsDeletedRevision(const rt::CharFormat& format);
// Some character of [start, end) is such text.
bool HoldsDeletedRevision(const rt::Document& document, rt::Range range);

// Red, struck through, not underlined; red, underlined, not struck through; black (automatic
// for the views), neither.
rt::CharFormat DeletedFormat();
rt::CharFormat InsertedFormat();
rt::CharFormat PlainTypingFormat(bool black);

// A format change of the selection as the user's (an empty selection sets the typing format).
bool UserFormat(rt::Editor& editor, const rt::CharFormat& change);

// The selection is empty, or underlined and pure red all through.
bool IsTrackedInsertion(const rt::Editor& editor);
// Each changes the selection only when it differs; nullopt is the automatic colour.
void SetSelectionColor(rt::Editor& editor, std::optional<rt::ColorRef> color);
void SetSelectionStrikeout(rt::Editor& editor, bool on);
void SetSelectionUnderline(rt::Editor& editor, bool on);
void MarkDeleted(rt::Editor& editor);
// Selects the range and marks it inserted.
void MarkInserted(rt::Editor& editor, rt::Range range);
// A marked insertion goes (caret at its start); other text stays, marked deleted (caret at its
// end).
void RemoveOrMarkSelection(rt::Editor& editor);
// Delete and Backspace in proofreading mode; true when the key was dealt with.
bool ProofDelete(rt::Editor& editor);
bool ProofBackspace(rt::Editor& editor);

// The selection's plain text to the user's clipboard, and the clipboard's text over the selection
// (undoable); what editors without a window of their own copy and paste.
bool CopySelectedText(const rt::Editor& editor);
bool PasteClipboardText(rt::Editor& editor);

}  // namespace editor
