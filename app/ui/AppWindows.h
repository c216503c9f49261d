// The program's windows for the application's own commands (About, the shortcut list, the table
// and pre-translation settings, the input method's settings), with the main thread's event loop
// and the document's table switch, handed over at start-up.
#pragma once

namespace app {
class IAppWindows;
}  // namespace app

namespace app::ui {

// The program's windows; InstallAppWindows hands them over from the main thread.
IAppWindows& ProgramAppWindows();
void InstallAppWindows();

}  // namespace app::ui
