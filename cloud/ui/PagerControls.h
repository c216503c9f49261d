// The page controls that the record windows share: "<<", "<", the current page, ">", ">>" and the
// page count, in one row.
#pragma once
#include <functional>

#include "cloud/RechargeLogic.h"

class wxButton;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace cloud::ui {

class PagerControls {
 public:
  // Makes the controls in parent; move runs for a press of one of the four buttons.
  wxSizer* Create(wxWindow* parent, std::function<void(PageMove)> move);
  // The texts and which buttons are enabled.
  void Show(const PagerView& view);
  // Shows or hides the two page texts.
  void ShowTexts(bool shown);
  // Disables the four buttons.
  void DisableButtons();

  wxButton* first = nullptr;     // "<<"
  wxButton* previous = nullptr;  // "<"
  wxButton* next = nullptr;      // ">"
  wxButton* last = nullptr;      // ">>"
  wxStaticText* current = nullptr;
  wxStaticText* count = nullptr;
};

}  // namespace cloud::ui
