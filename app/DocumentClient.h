// The application's side of the document: the running main frame, the application's state and
// the work modes over its document, the cloud windows the GUI installs, handed to the document at start-up. The document's own
// dialogs are left to the client that has windows (app/ui/DocumentDialogs.h).
#pragma once
#include "services/DocumentClient.h"

namespace app {

class DocumentClient : public doc::IDocumentClient {
 public:
  IMainFrame& Frame() override;
  AppCore& App() override;
  void ShowKnowledgeBaseName(std::wstring_view libName) override;
  bool ShowRechargeModal() override;
  IWorkModes* WorkModes() override { return workModes_; }
  // The work modes the program made over its document; nullptr when they go.
  void UseWorkModes(IWorkModes* modes) { workModes_ = modes; }

 private:
  IWorkModes* workModes_ = nullptr;
};

}  // namespace app
