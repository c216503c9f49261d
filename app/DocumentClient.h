// The application's side of the document: the running main frame, the application's state and
// the work modes over its document, the cloud windows the GUI installs, handed to the document at start-up. The document's own
// dialogs are left to the client that has windows (app/ui/DocumentDialogs.h).
#pragma once
#include "services/IDocumentClient.h"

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
  // The converter handed over, else doc::NoDocConverter.
  doc::IDocConverter& DocConverter() override;
  // The converter of the program's Word files (not owned); nullptr for none. Answers the
  // previous one.
  doc::IDocConverter* UseDocConverter(doc::IDocConverter* converter);
  // The editor's record of the visible pop-ups.
  void HideMeaningPopups() override;

 private:
  IWorkModes* workModes_ = nullptr;
  doc::IDocConverter* converter_ = nullptr;
};

}  // namespace app
