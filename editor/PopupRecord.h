// The process-wide record of the pop-ups shown at the moment: one slot per code, "1C" the
// candidate pop-up of a target editor, "1E" its word-completion pop-up, "10" the meaning
// pop-up of the interactive area, "20" that of the source editor. Whoever shows a pop-up puts
// it into its slot; HidePopupWindows hides the ones a bar list names and empties their slots.
#pragma once
#include <array>
#include <string_view>

namespace editor {

// A pop-up window as the record sees it.
class IPopupWindow {
 public:
  virtual ~IPopupWindow() = default;
  virtual bool IsVisible() const = 0;
  virtual void Hide() = 0;
};

enum class PopupSlot { Candidates, Completion, InterPartMeaning, SourceMeaning };

inline constexpr std::array<std::wstring_view, 4> kPopupCodes = {L"1C", L"1E", L"10", L"20"};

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

// For each code of the record that occurs in codes (a substring search, so "10|20" names
// two), the pop-up in that slot is hidden when it is visible and the slot emptied. Other codes
// are ignored.
inline void HidePopupWindows(std::wstring_view codes) {
  for (std::size_t i = 0; i < kPopupCodes.size(); ++i) {
    if (codes.find(kPopupCodes[i]) == std::wstring_view::npos) continue;
    IPopupWindow*& popup = VisiblePopups[i];
    if (!popup || !popup->IsVisible()) continue;
    popup->Hide();
    popup = nullptr;
  }
}

// The same for the two meaning pop-ups only ("10", "20").
inline void HidePopups(std::wstring_view codes) {
  const bool inter = codes.find(L"10") != std::wstring_view::npos;
  const bool source = codes.find(L"20") != std::wstring_view::npos;
  HidePopupWindows(std::wstring_view(inter && source ? L"10|20" : inter ? L"10" : source ? L"20" : L""));
}

}  // namespace editor
