// A start of the program writes no toolkit warning or critical: its start-up boxes on screen and
// answered from the keyboard (Return takes the offered answer, Esc the one that changes
// nothing), the frame laid out in the user interface that answer chose, and a message box of
// the running program answered the same way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "platform/ui.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

// What the process writes to its standard error while it lives, echoed there at the end. GLib
// lets a process set only one log writer and wx sets its own where it filters the toolkit's
// messages, so the test reads what the default writer prints instead of setting one.
class ErrorOutput {
 public:
  ErrorOutput() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    std::FILE* file = std::tmpfile();
    if (saved_ < 0 || !file) return;
    file_ = file;
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~ErrorOutput() { Stop(); }
  // Ends the capture; the lines written meanwhile.
  std::vector<std::string> Stop() {
    if (!file_) return lines_;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::rewind(file_);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, got);
    std::fclose(file_);
    file_ = nullptr;
    std::fputs(text.c_str(), stderr);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
    return lines_;
  }

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
  std::vector<std::string> lines_;
};

// The warnings and criticals among the lines, as GLib's default writer prints them
// ("(Velumir:123): Gtk-CRITICAL **: 12:00:00.000: ...").
std::vector<std::string> Complaints(const std::vector<std::string>& lines) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.find("-CRITICAL **") != std::string::npos || line.find("-WARNING **") != std::string::npos)
      found.push_back(line);
  return found;
}

// Answers every modal box that comes on screen with a real key, once each.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::string key) : key_(std::move(key)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Answer(); });
    timer_.Start(50);
  }
  int Answered() const { return answered_; }

 private:
  static std::set<wxDialog*> OpenBoxes() {
    std::set<wxDialog*> open;
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog && dialog->IsModal() && dialog->IsShownOnScreen()) open.insert(dialog);
    }
    return open;
  }
  void Answer() {
    if (busy_) return;  // the key's own wait handles events, this timer's among them
    // A box answered and gone may leave its address to the next one.
    const std::set<wxDialog*> open = OpenBoxes();
    std::erase_if(waiting_, [&](wxDialog* d) { return !open.count(d); });
    for (wxDialog* dialog : open) {
      if (waiting_.count(dialog)) continue;
      const unsigned long xid = app_test::XidOf(dialog);
      if (xid == 0) continue;
      waiting_.insert(dialog);
      ++answered_;
      busy_ = true;
      EXPECT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(xid) + " key " + key_), 0);
      busy_ = false;
      return;
    }
  }

  std::string key_;
  wxTimer timer_;
  std::set<wxDialog*> waiting_;  // answered, not yet closed
  int answered_ = 0;
  bool busy_ = false;
};

class StartupLogTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StartupLogTest, AStartWithItsBoxesAnsweredByKeyWritesNoToolkitComplaint) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ErrorOutput output;
  std::vector<std::string> lines;
  {
    app_test::StartedProgram program(std::vector<std::string>{});
    std::unique_ptr<BoxAnswerer> answerer;
    program.BeforeStartUp([&] { answerer = std::make_unique<BoxAnswerer>(GetParam()); });
    ASSERT_TRUE(program.Start());
    auto* frame = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(app_test::WaitFor([&] { return frame->IsShownOnScreen(); }));
    // The frame's first layouts run while the loop turns.
    for (int round = 0; round < 20; ++round) {
      program.Settle();
      wxYield();
    }
    EXPECT_GE(answerer->Answered(), 1) << "the start showed no box";
    const int before = answerer->Answered();
    platform::ShowMessage(L"继续吗？", {}, platform::Buttons::YesNo, platform::Icon::Question);
    EXPECT_EQ(answerer->Answered(), before + 1) << "the box came on screen";
    for (int round = 0; round < 20; ++round) {
      program.Settle();
      wxYield();
    }
    answerer.reset();
    program.Close();
    lines = output.Stop();
  }
  const std::vector<std::string> complaints = Complaints(lines);
  EXPECT_TRUE(complaints.empty()) << complaints.size() << " complaints, the first: " << complaints.front();
}

INSTANTIATE_TEST_SUITE_P(Keys, StartupLogTest, ::testing::Values("Return", "Escape"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
