// The application's side of the document: the running main frame, the application's state and
// the cloud windows the GUI installs, handed to the document at start-up. The document's own
// dialogs are the GUI's (app/ui/DocumentDialogs.h); without it none is shown.
#pragma once
#include "services/DocumentClient.h"

namespace app {

class DocumentClient : public doc::IDocumentClient {
 public:
  IMainFrame& Frame() override;
  AppCore& App() override;
  void ShowKnowledgeBaseName(std::wstring_view libName) override;
  bool ShowRechargeModal() override;
  bool ShowLibNew(doc::LibNewPresenter& presenter) override;
  bool ShowLibSelect(doc::LibSelectPresenter& presenter) override;
  void ShowLibInfo(const doc::LibInfoForm& form) override;
  bool ShowProjectCreate(doc::ProjectCreatePresenter& presenter) override;
  void ShowProjectView(doc::ProjectViewForm& form) override;
  std::optional<bool> ShowNextPromptTrans(doc::DlgNextPromptTrans& prompt) override;
  bool ShowDlgSentSet(doc::DlgSentSetPresenter& presenter) override;
  bool ShowPreTransSetting(doc::PreTransSettingForm& form) override;
  bool ShowDlgFileTypeSelect(doc::DlgFileTypeSelectPresenter& presenter) override;
};

}  // namespace app
