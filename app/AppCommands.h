// The application's own commands: the entries of the recent-file list, table mode, About, the
// shortcut list, the table-translation and pre-translation settings, the user manual and the
// commands of the project term list.
#pragma once
#include <functional>
#include <string>

#include "app/AppCore.h"
#include "app/CommandRouter.h"

namespace app {

// The dialogs these commands show, installed by the GUI and by the subsystems that build them;
// a command whose dialog is not installed is disabled.
struct AppDialogHooks {
  std::function<void()> showAbout;
  std::function<void()> showShortcutList;
  // The table-translation settings with their two choices; true on OK.
  std::function<bool(int& cloudReplace, int& tableToBilFile)> tableSettings;
  // Shows the pre-translation settings and applies them on OK.
  std::function<void()> preTranslationSettings;
};
AppDialogHooks& AppDialogs();

// The project term list's commands, carried out by the one term list object.
class ITermListCommands {
 public:
  virtual ~ITermListCommands() = default;
  virtual void OnSaveTermsAs() = 0;
  virtual void OnAddTerm() = 0;
  virtual void OnModifyTerm() = 0;
  virtual void OnDeleteTerm() = 0;
  virtual void OnCopySource() = 0;
  virtual void OnCopyTarget() = 0;
  virtual void OnCopyPreferredTarget() = 0;
  virtual void OnClearTerms() = 0;
};
// The term list while it exists; its commands are disabled while this is null.
inline ITermListCommands* TermListCommands = nullptr;

// Command 1045 (术语表 > 定义术语): the meaning pop-up makes the word it was last shown for a
// term. The pop-up installs itself; the command is disabled while none is there or it has no
// word of the current analysis.
class IDefineTermCommand {
 public:
  virtual ~IDefineTermCommand() = default;
  virtual bool HasWord() const = 0;
  virtual void OnDefineTerm() = 0;
};
inline IDefineTermCommand* DefineTermCommand = nullptr;

// Table mode and the opening of recent files, which work on the document in the view of the
// work mode; the document subsystem installs them. Until then the table-mode commands are
// disabled and a recent file is opened by the document alone.
class IWorkModes {
 public:
  virtual ~IWorkModes() = default;
  // Commands 32811 and 33320: into the table view or back to the view of the work mode.
  virtual void ToggleTableMode() = 0;
  // A recent-file entry (57616 to 57624); refused while the table view is shown.
  virtual void OpenRecentFile(const std::wstring& path) = 0;
  virtual bool TableModeOn() const = 0;
  // The open file is a bilingual working file ("_Bil.").
  virtual bool BilingualFileOpen() const = 0;
};
inline IWorkModes* WorkModes = nullptr;

class AppCommands : public CommandTable {
 public:
  explicit AppCommands(AppCore& app);

 private:
  void AddRecentFiles(AppCore& app);
  void AddDialogs(AppCore& app);
  void AddTermCommands();
  void AddTableModeCommands();
};

// Command 33121: opens the manual of ManualPath (or the program folder) with the desktop.
void OpenUserManual();

}  // namespace app
