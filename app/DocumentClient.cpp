#include "app/DocumentClient.h"

#include "services/AppCore.h"
#include "services/CloudDialogs.h"
#include "services/MainFrame.h"

namespace app {

IMainFrame& DocumentClient::Frame() { return MainFrame(); }

AppCore& DocumentClient::App() { return TheApp(); }

void DocumentClient::ShowKnowledgeBaseName(std::wstring_view libName) {
  Frame().SetStatusText(2, KnowledgeBasePaneText(libName));
}

bool DocumentClient::ShowRechargeModal() {
  const auto& show = CloudDialogs().showRechargeModal;
  if (!show) return false;
  show();
  return true;
}

}  // namespace app
