// The record of the pop-ups shown at the moment: one slot each for the candidate pop-up of a
// target editor, its word-completion pop-up, the meaning pop-up of the interactive area and that
// of the source editor. Whoever shows a pop-up puts it into its slot; HidePopupWindows hides the
// ones of a set of slots and empties those slots. The document, which does not build on the
// editor, hides the meaning pop-ups through its client.
#pragma once
#include "services/editor/IPopupWindow.h"

namespace editor {

// The pop-up in the slot, null while none is open there; whoever shows one puts it in, and
// whoever hides one may clear it.
IPopupWindow*& PopupIn(PopupSlot slot);

// A pop-up that is destroyed leaves every slot that holds it.
void ForgetPopup(const IPopupWindow* popup);

// Empties every slot and hides nothing: the record starts afresh.
void ForgetAllPopups();

// For each slot of the set, the pop-up in it is hidden when it is visible and the slot emptied.
void HidePopupWindows(PopupSlots slots);

// The same for the two meaning pop-ups only; the other slots of the set are left alone.
void HidePopups(PopupSlots slots);

}  // namespace editor
