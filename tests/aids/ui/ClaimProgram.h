// The program started in this test process through its own start-up with a claim sentence open,
// its program folder filled as scripts/run fills it: the shipped files and the dictionaries and
// knowledge bases the build made. Include it last: the X headers it brings define names such
// as None.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/timer.h>

#include "aids/ui/AdjustMeansDlg.h"

#include "app/program/StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "document/VelumirDoc.h"
#include "services/editor/ICurSent.h"
#include "platform/RecordingUi.h"
#include "app/gui/GuiInput.h"
#include "support/ProgramDocument.h"

namespace aids_test {

inline const std::filesystem::path kBuilt = std::filesystem::path(VELUMIR_BUILD_DIR) / "app";
inline const std::filesystem::path kShipped =
    std::filesystem::path(VELUMIR_FIXTURES) / ".." / ".." / "resources" / "home";

inline bool KnowledgeBaseBuilt() {
  return std::filesystem::exists(kBuilt / "engkx.bnd") &&
         std::filesystem::exists(kBuilt / "KnowledgeLibs" / "英中专利智能知识库");
}

inline void FillHome(const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  fs::copy(kShipped, home, fs::copy_options::recursive | fs::copy_options::skip_existing);
  for (const char* name : {"engkx.bnd", "chnkx.bnd"})
    if (fs::exists(kBuilt / name)) fs::copy(kBuilt / name, home / name);
  fs::copy(kBuilt / "KnowledgeLibs", home / "KnowledgeLibs", fs::copy_options::recursive);
}

// A screen point as xdotool takes it.
inline std::string At(const wxPoint& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The index of the analysed word with the unit text; -1 when there is none.
inline int IndexOf(const std::vector<common::CDictEntry>& words, const std::wstring& unit) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i].unit == unit) return static_cast<int>(i);
  return -1;
}

class ClaimProgramTest : public ::testing::Test {
 protected:
  // name: the file opened at the start, in a scratch folder.
  explicit ClaimProgramTest(const std::string& name = "claim.rtf")
      : rtf_((std::filesystem::path(files_.Path()) / name).string()),
        program_(std::vector<std::string>{"--headless-dialogs", rtf_}) {}
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    if (!KnowledgeBaseBuilt()) GTEST_SKIP() << "the build made no knowledge base";
    std::ofstream(rtf_) << FileText();
    FillHome(program_.Home());
    PrepareHome(program_.Home());
    ASSERT_TRUE(program_.Start());
    // From here on every question is answered with its first button (Yes).
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(app_test::WaitFor([&] { return frame_->IsShownOnScreen(); }))
        << "the main window on screen";
  }
  void TearDown() override {
    if (previousUi_) platform::SetUi(previousUi_);
  }
  // What a fixture adds to the filled program folder before the start.
  virtual void PrepareHome(const std::filesystem::path&) {}
  // The file's content: one claim sentence.
  virtual std::string FileText() const {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
           "A check valve is arranged in the fluid line of the pump.\\par}";
  }
  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  // The current sentence's target.
  std::wstring Target() {
    std::wstring text;
    if (editor::ICurSent* curSent = Doc().Links().curSent) curSent->GetTranslation(text, false);
    return text;
  }

  static void Press(wxWindow& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
  }
  static void Key(wxWindow& dialog, int key) {
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = key;
    hook.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(hook);
  }
  static std::wstring Field(wxWindow& dialog, int id) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    return field ? field->GetValue().ToStdWstring() : L"<none>";
  }
  // Runs act on a dialog of the class once it is shown modally.
  template <class Dialog>
  void WhenModal(std::function<void(Dialog&)> act) {
    okTimer_ = std::make_unique<wxTimer>();
    okTimer_->Bind(wxEVT_TIMER, [this, act](wxTimerEvent&) {
      for (wxWindow* top : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<Dialog*>(top);
        if (!dialog || !dialog->IsModal()) continue;
        okTimer_->Stop();
        act(*dialog);
        return;
      }
    });
    okTimer_->Start(20);
  }
  // The same for the lexicon entry dialog, noting what it opened with.
  void WorkDialog(std::function<void(aids::ui::CAdjustMeansDlg&)> act) {
    WhenModal<aids::ui::CAdjustMeansDlg>([this, act](aids::ui::CAdjustMeansDlg& dialog) {
      opened_ = dialog.Presenter().Entry();
      act(dialog);
    });
  }


  platform_test::ScratchFolder files_;
  std::string rtf_;
  app_test::StartedProgram program_;
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
  std::unique_ptr<wxTimer> okTimer_;  // made once wx runs
  aids::AdjustMeansEntry opened_;
};

}  // namespace aids_test
