/*
 * Answers the document's requests by forwarding them to the frame, the application state, the
 * cloud windows and the pop-up record, looked up at each call; the converter is instead a pointer
 * kept in the object.
 */
#include "app/DocumentClient.h"

#include "app/MainFrameServices.h"
#include "app/TheApp.h"
#include "app/CloudWindows.h"
#include "document/DocConverter.h"
#include "editor/VisiblePopups.h"
#include "services/IMainFrame.h"

namespace app {

IMainFrame& DocumentClient::Frame() { return MainFrame(); }

AppCore& DocumentClient::App() { return TheApp(); }

void DocumentClient::ShowKnowledgeBaseName(std::wstring_view libName) {
  Frame().SetStatusText(2, KnowledgeBasePaneText(libName));
}

bool DocumentClient::ShowRechargeModal() {
  ICloudWindows* windows = CloudWindows();
  // With no cloud windows installed, false tells the caller that no recharge dialog was shown.
  if (!windows) return false;
  windows->ShowRechargeModal();
  return true;
}

doc::IDocConverter& DocumentClient::DocConverter() {
  return converter_ ? *converter_ : doc::NoDocConverter();
}

doc::IDocConverter* DocumentClient::UseDocConverter(doc::IDocConverter* converter) {
  // Handing back the previous pointer lets a caller restore it later.
  doc::IDocConverter* previous = converter_;
  converter_ = converter;
  return previous;
}

void DocumentClient::HideMeaningPopups() { editor::HidePopups(editor::kMeaningPopups); }

}  // namespace app
