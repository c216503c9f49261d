#include "app/AppCommands.h"

#include "app/CommandId.h"

namespace app {

AppCommands::AppCommands(AppCore& app) {
  for (int n = 0; n < cmd::kRecentFileCommandCount; ++n) {
    Add(
        cmd::ID_FILE_MRU_FILE1 + n,
        [&app, n] {
          const std::wstring path = app.recentFiles.Entry(n);
          // A file that went away is reported by the opening itself.
          if (!path.empty() && app.document) app.document->OnOpenDocument(path);
        },
        [&app, n](CommandState& state) { state.enabled = !app.recentFiles.Entry(n).empty(); });
  }
}

}  // namespace app
