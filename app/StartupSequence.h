// The start-up of the program, step by step in its fixed order: the single-instance guard, the
// folders, the registry key, the direction and interface style, the main frame and the command
// line, then the cloud client, the work mode, the last knowledge base, the status panes and the
// switches, with the progress markers in status pane 0 ending in "Started". The account server
// is asked off the main thread: what reads its answer (the engine pane, the cloud switches, the
// nickname and "Started") follows once the answer is in.
#pragma once
#include <string>
#include <string_view>

#include "services/AppCore.h"
#include "services/IMainFrame.h"

namespace app {

// What the start-up needs of the GUI application.
class IAppHost {
 public:
  virtual ~IAppHost() = default;
  // True when no other instance of the program runs; the guard then lives as long as the host.
  virtual bool AcquireSingleInstance(std::wstring_view name) = 0;
  // Creates the main frame (not yet shown); null when it cannot be made.
  virtual IMainFrame* CreateMainFrame() = 0;
  virtual void ShowMainFrame() = 0;
  virtual void UpdateMainFrame() = 0;
};

struct StartupOptions {
  // A file named on the command line, opened instead of a new empty document.
  std::wstring fileToOpen;
};

class StartupSequence {
 public:
  StartupSequence(IAppHost& host, AppCore& app) : host_(host), app_(app) {}

  // True when the program is to run its message loop, false to end at once. The steps that
  // wait for the account server's answer run from the message loop once it is in (at once
  // when nothing is asked), so the sequence outlives Run while the server is asked.
  bool Run(const StartupOptions& options);
  // Whether every step ran, those after the server's answer included.
  bool Finished() const { return finished_; }

  // The frame once it exists (null before and after a failed creation).
  IMainFrame* Frame() const { return frame_; }

 private:
  void ResetStartState();
  bool GuardSingleInstance();
  void SeedInstalledProgramFolder();
  void WarnIfProgramFolderReadOnly();
  void ChooseRegistryKey();
  void LoadStdProfileSettings();
  void ReadDirectionAndStyle();
  bool ProcessCommandLine(const StartupOptions& options);
  void ReadUserIdentity();
  void RestoreWorkMode();
  void OpenLastKnowledgeBase();
  void ShowEnginePane();
  void ReadMemorySwitches();
  void ReadCloudSwitches();
  void Marker(std::wstring_view text);
  // The steps after the server's answer, once it is in and the others have run.
  void FinishOnceReady();

  IAppHost& host_;
  AppCore& app_;
  IMainFrame* frame_ = nullptr;
  bool cloudStarted_ = false;
  bool ownStepsDone_ = false;
  bool finished_ = false;
};

// The single-instance name: the executable's name without folder and extension.
std::wstring SingleInstanceName(std::wstring_view exeFileName);

// "" when the program can create and rewrite files in the folder, else the reason.
std::string ProgramFolderProblem(const std::wstring& folder);

}  // namespace app
