// The process-wide record of the pop-ups shown at the moment: one slot each for the candidate
// pop-up of a target editor, its word-completion pop-up, the meaning pop-up of the interactive
// area and that of the source editor. Whoever shows a pop-up puts it into its slot;
// HidePopupWindows hides the ones of a set of slots and empties those slots.
#pragma once
#include <array>
#include <cstddef>

namespace editor {

// A pop-up window as the record sees it.
class IPopupWindow {
 public:
  virtual ~IPopupWindow() = default;
  virtual bool IsVisible() const = 0;
  virtual void Hide() = 0;
};

enum class PopupSlot { Candidates, Completion, InterPartMeaning, SourceMeaning };

// A set of slots: one slot, or several joined with |.
class PopupSlots {
 public:
  // A slot stands for the set of that slot alone.
  constexpr PopupSlots(PopupSlot slot) : bits_(Bit(slot)) {}
  constexpr bool Has(PopupSlot slot) const { return (bits_ & Bit(slot)) != 0; }
  constexpr PopupSlots operator|(PopupSlots other) const { return PopupSlots(bits_ | other.bits_); }
  constexpr PopupSlots operator&(PopupSlots other) const { return PopupSlots(bits_ & other.bits_); }

 private:
  constexpr explicit PopupSlots(unsigned bits) : bits_(bits) {}
  static constexpr unsigned Bit(PopupSlot slot) { return 1u << static_cast<unsigned>(slot); }
  unsigned bits_;
};

constexpr PopupSlots operator|(PopupSlot a, PopupSlot b) { return PopupSlots(a) | b; }

// The meaning pop-ups of the interactive area and of the source editor.
inline constexpr PopupSlots kMeaningPopups =
    PopupSlot::InterPartMeaning | PopupSlot::SourceMeaning;

// The slots, in the order of PopupSlot.
inline std::array<IPopupWindow*, 4> VisiblePopups = {};

inline IPopupWindow*& PopupIn(PopupSlot slot) {
  return VisiblePopups[static_cast<std::size_t>(slot)];
}

// A pop-up that is destroyed leaves every slot that holds it.
inline void ForgetPopup(const IPopupWindow* popup) {
  for (IPopupWindow*& held : VisiblePopups) {
    if (held == popup) held = nullptr;
  }
}

// For each slot of the set, the pop-up in it is hidden when it is visible and the slot emptied.
inline void HidePopupWindows(PopupSlots slots) {
  for (std::size_t i = 0; i < VisiblePopups.size(); ++i) {
    if (!slots.Has(static_cast<PopupSlot>(i))) continue;
    IPopupWindow*& popup = VisiblePopups[i];
    if (!popup || !popup->IsVisible()) continue;
    popup->Hide();
    popup = nullptr;
  }
}

// The same for the two meaning pop-ups only; the other slots of the set are left alone.
inline void HidePopups(PopupSlots slots) { HidePopupWindows(slots & kMeaningPopups); }

}  // namespace editor
