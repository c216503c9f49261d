// The document's client in the GUI program: the application's client with the document's
// dialogs on wx (knowledge-base choice, creation and figures, project creation and view, the
// review's translate question, the settings dialogs, the imports and the browsers); and the
// program's Word-file converter.
#pragma once
#include "app/DocumentClient.h"

namespace app::ui {

class GuiDocumentClient : public DocumentClient {
 public:
  bool ShowLibNew(doc::LibNewPresenter& presenter) override;
  bool ShowLibSelect(doc::LibSelectPresenter& presenter) override;
  void ShowLibInfo(const doc::LibInfoForm& form) override;
  bool ShowProjectCreate(doc::ProjectCreatePresenter& presenter) override;
  void ShowProjectView(doc::ProjectViewForm& form) override;
  std::optional<bool> ShowNextPromptTrans(doc::DlgNextPromptTrans& prompt) override;
  bool ShowDlgSentSet(doc::DlgSentSetPresenter& presenter) override;
  bool ShowPreTransSetting(doc::PreTransSettingForm& form) override;
  bool ShowDlgFileTypeSelect(doc::DlgFileTypeSelectPresenter& presenter) override;
  bool Has(doc::BrowserDialog dialog) override;
  bool ShowSentImport(doc::SentImportPresenter& presenter) override;
  bool ShowDictImport(doc::DictImportChoices& choices,
                      const std::function<void(const doc::DictImportChoices&)>& start) override;
  void ShowDictCheck(const doc::DictCheckContext& context) override;
  void ShowSentLibCheck(doc::SentLibBrowserFields& fields) override;
  std::unique_ptr<doc::IProgressWindow> MakeProgressWindow() override;
};

}  // namespace app::ui

namespace doc {
class IDocConverter;
}  // namespace doc

namespace app::ui {

// The Word-file converter over LibreOffice, which the start-up hands to the document's client.
doc::IDocConverter& ProgramDocConverter();

}  // namespace app::ui
