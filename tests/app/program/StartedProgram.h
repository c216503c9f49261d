// The real application object started in this test process through its own OnInit, with a
// scratch program folder and the command line given, and closed through its frame and OnExit.
// wx runs once per process: ctest starts each test in a process of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/ui/VelumirApp.h"
#include "platform/PlatformTestSupport.h"

namespace app_test {

class StartedProgram {
 public:
  // args: the command line after the program's name.
  explicit StartedProgram(std::vector<std::string> args = {"--headless-dialogs"})
      : StartedProgram(std::move(args), std::filesystem::path()) {}
  // Over a program folder of the caller's, which outlives the program (a second start finds
  // what the first one left there); an empty path takes a scratch folder.
  StartedProgram(std::vector<std::string> args, const std::filesystem::path& home)
      : home_(home.empty() ? folder_.Path() : home) {
    args.insert(args.begin(), "Velumir");
    args_ = std::move(args);
    for (std::string& arg : args_) argv_.push_back(arg.data());
    argv_.push_back(nullptr);
  }
  ~StartedProgram() { Close(); }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  std::filesystem::path Home() const { return home_; }
  // Runs once the toolkit is up, before the program's own start-up (which may show boxes).
  void BeforeStartUp(std::function<void()> run) { beforeStartUp_ = std::move(run); }

  // Runs the program's own start-up; false when wx could not start or the start-up refused.
  bool Start() {
    if (!std::getenv("DISPLAY")) return false;
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
      ADD_FAILURE_AT(file.utf8_str(), line) << func.utf8_str() << ": " << cond.utf8_str() << " "
                                            << msg.utf8_str();
    });
    wxApp::SetInstance(new app::ui::CVelumirApp);
    int argc = static_cast<int>(args_.size());
    if (!wxEntryStart(argc, argv_.data())) return false;
    entered_ = true;
    if (beforeStartUp_) beforeStartUp_();
    started_ = wxTheApp->CallOnInit();
    return started_;
  }

  // Lets the pending events and idle work run.
  void Settle() {
    for (int round = 0; round < 5; ++round) {
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
  }

  void Close() {
    if (!entered_) return;
    entered_ = false;
    if (started_) {
      if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
      Settle();
      wxTheApp->OnExit();
    }
    wxEntryCleanup();
  }

 private:
  platform_test::ScratchFolder folder_;
  std::filesystem::path home_;
  platform_test::ScopedEnv programFolder_{"VELUMIR_HOME", home_.string()};
  // Its own runtime and config folders keep it apart from any other running copy.
  platform_test::ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.string()};
  platform_test::ScopedEnv config_{"XDG_CONFIG_HOME", (home_ / "user").string()};
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  std::function<void()> beforeStartUp_;
  bool entered_ = false;
  bool started_ = false;
};

// The build's program folder: the program, its data files and the knowledge bases it made.
inline std::filesystem::path BuiltProgramFolder() {
  return std::filesystem::path(VELUMIR_BUILD_DIR) / "app";
}

// Puts the build's own English-Chinese knowledge base and its base lists into a program folder,
// where the first start opens it; false when the build has not made them.
inline bool CopyBuiltKnowledgeBase(const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  const fs::path built = BuiltProgramFolder();
  const fs::path base = fs::path("KnowledgeLibs") / "英中专利智能知识库";
  if (!fs::exists(built / base)) return false;
  for (const char* file : {"engkx.bnd", "chnkx.bnd"}) fs::copy_file(built / file, home / file);
  fs::create_directories(home / base);
  fs::copy(built / base, home / base);
  return true;
}

// Starts the program over the build's knowledge base; false (with a failure noted when the
// build has not made it) when it did not start.
inline bool StartOverBuiltKnowledgeBase(StartedProgram& program) {
  if (!CopyBuiltKnowledgeBase(program.Home())) {
    ADD_FAILURE() << "the build makes its knowledge bases";
    return false;
  }
  if (!program.Start()) return false;
  program.Settle();
  return true;
}

// The whole content of a file, as bytes.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Calls run (which opens a modal dialog of type T); act works the dialog once it is on screen,
// and a dialog act leaves open is then cancelled. True when such a dialog was seen.
template <typename T>
bool WithModalDialog(const std::function<bool()>& run, const std::function<void(T&)>& act) {
  wxTimer timer;
  bool seen = false;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<T*>(window);
      if (seen || !dialog || !dialog->IsModal() || !dialog->IsShown()) continue;
      seen = true;
      act(*dialog);
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    }
  });
  timer.Start(20);
  EXPECT_TRUE(run());
  timer.Stop();
  return seen;
}

}  // namespace app_test
