// The program started in this test process through its own start-up with a claim sentence open,
// its program folder filled as scripts/run fills it: the shipped files and the dictionaries and
// knowledge bases the build made. Include it last: the X headers it brings define names such
// as None.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/program/StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "document/VelumirDoc.h"
#include "editor/EditorServices.h"
#include "platform/RecordingUi.h"
#include "app/gui/GuiInput.h"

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

class ClaimProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    if (!KnowledgeBaseBuilt()) GTEST_SKIP() << "the build made no knowledge base";
    std::ofstream(rtf_) << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                           "A check valve is arranged in the fluid line of the pump.\\par}";
    FillHome(program_.Home());
    PrepareHome(program_.Home());
    ASSERT_TRUE(program_.Start());
    // From here on every question is answered with its first button (Yes).
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(app_test::WaitFor([&] { return frame_->IsShownOnScreen(); }));
  }
  void TearDown() override {
    if (previousUi_) platform::SetUi(previousUi_);
  }
  // What a fixture adds to the filled program folder before the start.
  virtual void PrepareHome(const std::filesystem::path&) {}
  doc::CVelumirDoc& Doc() { return *doc::TheDocument(); }
  // The current sentence's target.
  std::wstring Target() {
    std::wstring text;
    if (editor::ICurSent* curSent = Doc().Links().curSent) curSent->GetTranslation(text, false);
    return text;
  }

  platform_test::ScratchFolder files_;
  std::string rtf_ = (std::filesystem::path(files_.Path()) / "claim.rtf").string();
  app_test::StartedProgram program_{{"--headless-dialogs", rtf_}};
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
};

}  // namespace aids_test
