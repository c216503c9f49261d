/*
 * Fills the command table once, in the constructor, mostly with pairs of lambdas: one carries out
 * the command, the other sets its enabled or checked state. The lambdas look up the windows, work
 * modes, pop-up or term list at each call and test the pointer before use, so these may come and
 * go after construction. The application core and the document client are captured by reference
 * instead and must outlive the table.
 */
#include "app/AppCommands.h"

#include "app/AppHelpers.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "platform/System.h"
#include "app/AppWindows.h"
#include "services/IDefineTermCommand.h"
#include "app/AidsClient.h"
#include "app/TermsClient.h"
#include "services/ITermListCommands.h"
#include "services/IWorkModes.h"

namespace cmd = common::cmd;

namespace app {

void OpenUserManual() {
  // A missing manual is reported by the desktop's opener, not by the program.
  platform::ShellOpen(ManualPath(common::ProgramFolder(), common::ExeFileName()));
}

AppCommands::AppCommands(AppCore& app, doc::IDocumentClient& document) {
  AddRecentFiles(app, document);
  AddDialogs(app);
  AddTermCommands();
  AddTableModeCommands(document);
}

void AppCommands::AddTableModeCommands(doc::IDocumentClient& document) {
  // Both ids get the same handlers, so either one toggles the one table mode and both show the
  // same check mark.
  for (int id : {cmd::ID_BIL_TABLE, cmd::ID_BIL_TABLE_QA}) {
    Add(
        id,
        [&document] {
          if (IWorkModes* modes = document.WorkModes()) modes->ToggleTableMode();
        },
        [&document](CommandState& state) {
          IWorkModes* modes = document.WorkModes();
          state.enabled = modes && modes->BilingualFileOpen();
          state.checked = modes && modes->TableModeOn();
        });
  }
}

void AppCommands::AddRecentFiles(AppCore& app, doc::IDocumentClient& document) {
  for (int n = 0; n < cmd::kRecentFileCommandCount; ++n) {
    // The index is captured, not the path, so a command opens whatever stands at that position
    // when it runs: n = 2 gives ID_FILE_MRU_FILE1 + 2 and reads Entry(2). The ids therefore have
    // to be consecutive.
    Add(
        cmd::ID_FILE_MRU_FILE1 + n,
        [&app, &document, n] {
          const std::wstring path = app.recentFiles.Entry(n);
          if (path.empty()) return;
          // A file that went away is reported by the opening itself.
          if (IWorkModes* modes = document.WorkModes()) {
            // The work modes take precedence; the document opens the file directly only when the
            // client has none.
            modes->OpenRecentFile(path);
          } else if (app.document) {
            app.document->OnOpenDocument(path);
          }
        },
        [&app, n](CommandState& state) { state.enabled = !app.recentFiles.Entry(n).empty(); });
  }
}

namespace {

// A command that opens one of the windows' dialogs, disabled while there are no windows.
void AddDialog(CommandTable& table, int id, void (IAppWindows::*show)()) {
  // The member pointer is applied to the windows installed at the moment of the call, so a command
  // added before SetAppWindows starts working once windows are there.
  table.Add(
      id, [show] {
        if (IAppWindows* windows = AppWindows()) (windows->*show)();
      },
      [](CommandState& state) { state.enabled = AppWindows() != nullptr; });
}

}  // namespace

void AppCommands::AddDialogs(AppCore& app) {
  AddDialog(*this, cmd::ID_APP_ABOUT, &IAppWindows::ShowAbout);
  AddDialog(*this, cmd::IDD_SHORTCUT_LIST, &IAppWindows::ShowShortcutList);
  AddDialog(*this, cmd::ID_PRETRANS_SETTING, &IAppWindows::ShowPreTranslationSettings);
  // Both choices take effect at once and reach config.ini at exit.
  Add(
      cmd::ID_TABLE_SETTING,
      [] {
        IAppWindows* windows = AppWindows();
        if (!windows) return;
        common::AppSettings& settings = common::TheSettings();
        // The dialog edits local copies, so Cancel leaves both settings as they were. The switch
        // travels as 0 or 1, and any nonzero answer turns it on.
        int cloudReplace = settings.cloudReplace;
        int toBilFile = settings.tableToBilFile.On() ? 1 : 0;
        if (!windows->ShowTableSettings(cloudReplace, toBilFile)) return;
        settings.cloudReplace = cloudReplace;
        settings.tableToBilFile.Set(toBilFile != 0);
      },
      [&app](CommandState& state) { state.enabled = app.document && AppWindows() != nullptr; });
  Add(cmd::ID_HELP_CHM, [] { OpenUserManual(); });
}

void AppCommands::AddTermCommands() {
  Add(
      cmd::ID_TERM_DEFINE,
      [] {
        // Asked again here although the state below tests the same, because the pop-up can go or
        // lose its word between the state update and the command.
        IDefineTermCommand* command = ProgramAidsClient().DefineTermCommand();
        if (command && command->HasWord()) command->OnDefineTerm();
      },
      [](CommandState& state) {
        IDefineTermCommand* command = ProgramAidsClient().DefineTermCommand();
        state.enabled = command && command->HasWord();
      });
  const std::pair<int, void (ITermListCommands::*)()> commands[] = {
      {cmd::ID_PROJECT_TERM_SAVE_AS, &ITermListCommands::OnSaveTermsAs},
      {cmd::ID_PROJECT_TERM_ADD, &ITermListCommands::OnAddTerm},
      {cmd::ID_PROJECT_TERM_MODIFY, &ITermListCommands::OnModifyTerm},
      {cmd::ID_PROJECT_TERM_DELETE, &ITermListCommands::OnDeleteTerm},
      {cmd::ID_PROJECT_TERM_COPY_SOURCE, &ITermListCommands::OnCopySource},
      {cmd::ID_PROJECT_TERM_COPY_TARGET, &ITermListCommands::OnCopyTarget},
      {cmd::ID_PROJECT_TERM_COPY_PREFERRED, &ITermListCommands::OnCopyPreferredTarget},
      {cmd::ID_PROJECT_TERM_CLEAR, &ITermListCommands::OnClearTerms},
  };
  // The array is gone once this method returns, so each lambda keeps its own copy of the member
  // pointer. The init-capture makes that copy because C++17 does not let a lambda capture a
  // structured binding by name.
  for (const auto& [id, method] : commands) {
    Add(
        id,
        [method = method] {
          if (ITermListCommands* terms = ProgramTermsClient().TermListCommands())
            (terms->*method)();
        },
        [](CommandState& state) {
          state.enabled = ProgramTermsClient().TermListCommands() != nullptr;
        });
  }
}

}  // namespace app
