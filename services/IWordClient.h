// What the Doc-mode view needs of the application: the frame whose format boxes its font
// commands read, the meaning pop-ups it closes when the translator works in the document, and
// the report of a document layer that would not start. The application hands one to each view
// it makes.
#pragma once

#include "services/editor/IPopupWindow.h"

namespace app {
class IMainFrame;
}

namespace word {

class IWordClient {
 public:
  virtual ~IWordClient() = default;
  // The running frame (its font-name and font-size boxes).
  virtual app::IMainFrame& Frame() = 0;
  // Hides the meaning pop-ups of the set that are visible.
  virtual void HidePopups(editor::PopupSlots slots) = 0;
  // The layer did not start: tells the user, and the program goes on in mode "Rtf".
  virtual void ReportWordUnavailable() = 0;
};

}  // namespace word
