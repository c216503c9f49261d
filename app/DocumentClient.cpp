#include "app/DocumentClient.h"

#include "services/AppCore.h"
#include "app/CloudWindows.h"
#include "services/MainFrame.h"

namespace app {

IMainFrame& DocumentClient::Frame() { return MainFrame(); }

AppCore& DocumentClient::App() { return TheApp(); }

void DocumentClient::ShowKnowledgeBaseName(std::wstring_view libName) {
  Frame().SetStatusText(2, KnowledgeBasePaneText(libName));
}

bool DocumentClient::ShowRechargeModal() {
  ICloudWindows* windows = CloudWindows();
  if (!windows) return false;
  windows->ShowRechargeModal();
  return true;
}

}  // namespace app
