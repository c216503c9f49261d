// The application's own commands: the entries of the recent-file list, table mode, About, the
// shortcut list, the table-translation and pre-translation settings, the user manual and the
// commands of the project term list.
#pragma once
#include <functional>
#include <string>

#include "app/AppHelpers.h"
#include "services/AppCore.h"
#include "services/CommandTarget.h"

namespace app {

class AppCommands : public CommandTable {
 public:
  explicit AppCommands(AppCore& app);

 private:
  void AddRecentFiles(AppCore& app);
  void AddDialogs(AppCore& app);
  void AddTermCommands();
  void AddTableModeCommands();
};

// Command ID_HELP_CHM: opens the manual of ManualPath (or the program folder) with the desktop.
void OpenUserManual();

}  // namespace app
