// The application object: runs the start-up sequence when wx starts it and the exit sequence
// when the main frame closes, guards against a second instance and closes cleanly on SIGTERM,
// SIGINT and SIGHUP.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>

#include "app/AppCommands.h"
#include "app/ui/DocumentDialogs.h"
#include "app/ExitSequence.h"
#include "app/HeadlessDialogs.h"
#include "app/StartupSequence.h"
#include "app/ui/ProgramEditorClient.h"
#include "app/ui/WxClipboard.h"
#include "document/WorkModes.h"
#include "document/FileCommandTable.h"
#include "platform/System.h"

namespace terms {
class QualityControl;
class SentenceTerms;
class NewTermMining;
}

namespace memory::ui {
class MatchPopup;
}

namespace doc {
class CloudRequests;
class CloudWordListHost;
}

namespace app::ui {

class CMainFrame;
class WxUi;

// Switches of the command line besides the file to open.
struct CommandLine {
  std::wstring fileToOpen;
  // Closes the main frame this long after the start-up ended (tests); 0 = never.
  long exitAfterStartMs = 0;
  // Saves a PNG of the main frame just before that close.
  std::wstring screenshotPath;
  // Message boxes are not shown: each is answered with its safe button (No, Cancel) and its
  // text goes to stderr (tests and runs without a person in front of the screen).
  bool headlessDialogs = false;
};

// args[0] is the program.
CommandLine ParseCommandLine(const std::vector<std::wstring>& args);

class CVelumirApp : public wxApp, private IAppHost, private IExitHost {
 public:
  CVelumirApp();
  ~CVelumirApp() override;

  bool OnInit() override;
  int OnExit() override;

 private:
  // IAppHost
  bool AcquireSingleInstance(std::wstring_view name) override;
  IMainFrame* CreateMainFrame() override;
  void ShowMainFrame() override;
  void UpdateMainFrame() override;
  // IExitHost
  bool StartProgram(const std::wstring& path, const std::vector<std::wstring>& args) override;
  void EndProcessNow(int code) override;

  void WireServices();
  // The aids' and the term lists' clients, with the program's entry, help and QC dialogs.
  void InstallAidsClients();
  // The preferred words of the target editors' input method (its settings dialog is the
  // program's windows').
  void InstallInputMethod();
  void ArmTestClose();
  // A close that did not come from the frame (a signal, the test's timer): carried out once no
  // dialog is open, without the frame's save question.
  void RequestCloseMainFrame();
  void CloseMainFrame();
  // The exit sequence, once, for a start that succeeded.
  void RunExitSteps();

  CommandLine commandLine_;
  // Its last steps wait for the account server's answer in the main loop.
  std::unique_ptr<StartupSequence> startup_;
  std::unique_ptr<WxUi> ui_;
  std::unique_ptr<HeadlessDialogs> headless_;
  std::unique_ptr<WxClipboard> clipboard_;
  std::unique_ptr<AppCommands> appCommands_;
  // The document's QC and sentence-term services; made before the document, which reads the
  // QC switches through them when it is made.
  std::unique_ptr<terms::QualityControl> qualityControl_;
  std::unique_ptr<terms::SentenceTerms> sentenceTerms_;
  std::unique_ptr<terms::NewTermMining> newTermMining_;
  std::unique_ptr<doc::WorkModes> workModes_;
  // What the document asks of the application; handed over before the document is made.
  GuiDocumentClient documentClient_;
  // The document's cloud requests, and the memory's way to them for unknown words.
  std::unique_ptr<doc::CloudRequests> cloudRequests_;
  std::unique_ptr<doc::CloudWordListHost> wordListHost_;
  std::unique_ptr<doc::FileCommandTable> fileCommands_;
  // The document's example-match pop-up; its window goes with the main frame.
  std::unique_ptr<memory::ui::MatchPopup> matchPopup_;
  std::unique_ptr<platform::SingleInstanceLock> instanceLock_;
  // What the editor's views and windows ask of the program.
  ProgramEditorClient editorClient_;
  CMainFrame* frame_ = nullptr;
  wxTimer closeTimer_;
  // A signal asked for the close: the exit does not wait long for the account server.
  bool closeBySignal_ = false;
  bool started_ = false;
  bool exitStepsDone_ = false;
};

}  // namespace app::ui
