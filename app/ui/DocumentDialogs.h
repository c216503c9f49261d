// The document's client in the GUI program: the application's client with the document's
// dialogs (knowledge-base choice, creation and figures) on wx; and the installers of the other
// document dialogs (project creation and view) and of the Word-file converter.
#pragma once
#include "app/DocumentClient.h"

namespace app::ui {

class GuiDocumentClient : public DocumentClient {
 public:
  bool ShowLibNew(doc::LibNewPresenter& presenter) override;
  bool ShowLibSelect(doc::LibSelectPresenter& presenter) override;
  void ShowLibInfo(const doc::LibInfoForm& form) override;
};

void InstallDocumentDialogs();
// Takes them away again (the program's end, tests).
void RemoveDocumentDialogs();

}  // namespace app::ui
