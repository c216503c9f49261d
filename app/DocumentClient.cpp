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

bool DocumentClient::ShowLibNew(doc::LibNewPresenter&) { return false; }

bool DocumentClient::ShowLibSelect(doc::LibSelectPresenter&) { return false; }

void DocumentClient::ShowLibInfo(const doc::LibInfoForm&) {}

bool DocumentClient::ShowProjectCreate(doc::ProjectCreatePresenter&) { return false; }

void DocumentClient::ShowProjectView(doc::ProjectViewForm&) {}

std::optional<bool> DocumentClient::ShowNextPromptTrans(doc::DlgNextPromptTrans&) {
  return std::nullopt;
}

bool DocumentClient::ShowDlgSentSet(doc::DlgSentSetPresenter&) { return false; }

bool DocumentClient::ShowPreTransSetting(doc::PreTransSettingForm&) { return false; }

bool DocumentClient::ShowDlgFileTypeSelect(doc::DlgFileTypeSelectPresenter&) { return false; }

}  // namespace app
