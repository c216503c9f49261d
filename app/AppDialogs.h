// The dialogs the application's own commands show, installed by its GUI start-up; a command
// whose dialog is not installed is disabled.
#pragma once
#include <functional>

namespace app {

struct AppDialogHooks {
  std::function<void()> showAbout;
  std::function<void()> showShortcutList;
  // The table-translation settings with their two choices; true on OK.
  std::function<bool(int& cloudReplace, int& tableToBilFile)> tableSettings;
  // Shows the pre-translation settings and applies them on OK.
  std::function<void()> preTranslationSettings;
};
AppDialogHooks& AppDialogs();

}  // namespace app
