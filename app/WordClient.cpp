/*
 * Forwards the Doc-mode view's requests to the application's own functions.
 */
#include "app/WordClient.h"

#include "services/DocModeFallback.h"
#include "services/IMainFrame.h"
#include "services/TargetInsertModes.h"

namespace app {

IMainFrame& WordClient::Frame() { return MainFrame(); }

// The app:: qualifier is needed: without it the member would call itself without end.
void WordClient::HidePopups(editor::PopupSlots slots) { app::HidePopups(slots); }

void WordClient::ReportWordUnavailable() { app::ReportWordUnavailable(); }

word::IWordClient& ProgramWordClient() {
  static WordClient client;
  return client;
}

}  // namespace app
