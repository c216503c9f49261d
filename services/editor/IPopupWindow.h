// The pop-ups as the record of those shown at the moment sees them (the record itself is the
// editor's, editor/VisiblePopups.h): a pop-up that can be hidden, the four slots (the candidate
// pop-up of a target editor, its word-completion pop-up, the meaning pop-up of the interactive
// area and that of the source editor) and sets of them.
#pragma once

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

}  // namespace editor
