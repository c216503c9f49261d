// The application's side of the Doc-mode view: the running frame, the program's meaning
// pop-ups and its fallback to mode "Rtf" when the document layer will not start.
#pragma once

#include "services/IWordClient.h"

namespace app {

class WordClient : public word::IWordClient {
 public:
  IMainFrame& Frame() override;
  void HidePopups(editor::PopupSlots slots) override;
  void ReportWordUnavailable() override;
};

// The one the program hands to each Doc-mode view it makes.
word::IWordClient& ProgramWordClient();

}  // namespace app
