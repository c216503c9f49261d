/*
 * Holds one raw, non-owning pointer per pop-up slot in a single shared array, which callers fill
 * through the reference PopupIn returns and the forget and hide functions clear.
 */
#include "editor/VisiblePopups.h"

#include <array>
#include <cstddef>

namespace editor {

namespace {

// The slots, in the order of PopupSlot.
std::array<IPopupWindow*, 4> visible = {};

}  // namespace

IPopupWindow*& PopupIn(PopupSlot slot) { return visible[static_cast<std::size_t>(slot)]; }

void ForgetPopup(const IPopupWindow* popup) {
  for (IPopupWindow*& held : visible) {
    if (held == popup) held = nullptr;
  }
}

void ForgetAllPopups() { visible = {}; }

void HidePopupWindows(PopupSlots slots) {
  for (std::size_t i = 0; i < visible.size(); ++i) {
    if (!slots.Has(static_cast<PopupSlot>(i))) continue;
    IPopupWindow*& popup = visible[i];
    // A pop-up found already invisible keeps its slot; just the ones hidden here are cleared.
    if (!popup || !popup->IsVisible()) continue;
    popup->Hide();
    popup = nullptr;
  }
}

void HidePopups(PopupSlots slots) { HidePopupWindows(slots & kMeaningPopups); }

}  // namespace editor
