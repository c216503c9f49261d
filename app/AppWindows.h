// What the application's own commands ask of the GUI it runs in, handed over by the GUI at
// start-up: the dialogs of its commands, the main thread's event loop and the document's table
// switch. A headless run installs none: the dialogs' commands are then disabled, work handed to
// the main thread runs at once and the table view is never the work view.
#pragma once
#include <functional>
#include <memory>

namespace app {

class IChineseInputDialog;

class IAppWindows {
 public:
  virtual ~IAppWindows() = default;
  // The application's dialogs, modal over the program's top window.
  virtual void ShowAbout() = 0;
  virtual void ShowShortcutList() = 0;
  // The table-translation settings with their two choices; true on OK.
  virtual bool ShowTableSettings(int& cloudReplace, int& tableToBilFile) = 0;
  // Shows the pre-translation settings and applies them on OK.
  virtual void ShowPreTranslationSettings() = 0;
  // The aids' settings dialog of the built-in input method.
  virtual std::unique_ptr<IChineseInputDialog> MakeChineseInputDialog() = 0;
  // Hands work from another thread to the main thread's event loop, which runs it later.
  virtual void PostToMainThread(std::function<void()> work) = 0;
  // Whether the table view is the work view.
  virtual bool TableModeOn() = 0;
};

// Installs windows (not owned) and takes the calling thread as the main thread; answers the
// previous ones. nullptr is the headless run.
IAppWindows* SetAppWindows(IAppWindows* windows);
// The windows in use; null while there are none.
IAppWindows* AppWindows();

}  // namespace app
