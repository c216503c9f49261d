// The application's own commands: the entries of the recent-file list, table mode, About, the
// shortcut list, the table-translation and pre-translation settings, the user manual and the
// commands of the project term list.
#pragma once
#include <functional>
#include <string>

#include "app/AppHelpers.h"
#include "services/AppCore.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"

namespace app {

class AppCommands : public CommandTable {
 public:
  // Table mode and the recent files go to the document client's work modes.
  AppCommands(AppCore& app, doc::IDocumentClient& document);

 private:
  void AddRecentFiles(AppCore& app, doc::IDocumentClient& document);
  void AddDialogs(AppCore& app);
  void AddTermCommands();
  void AddTableModeCommands(doc::IDocumentClient& document);
};

// Command ID_HELP_CHM: opens the manual of ManualPath (or the program folder) with the desktop.
void OpenUserManual();

}  // namespace app
