// The started program in Doc mode: a.rtf in its home folder (Rtf() gives its content), the
// recording answerer, and the frame's commands run and settled.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/program/StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"
#include "word/WordAutomation.h"
#include "word/ui/WordFormViewWindow.h"

namespace word_ui_test {

namespace fs = std::filesystem;

class DocModeProgramTest : public ::testing::Test {
 protected:
  virtual std::string Rtf() const {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Hello world\\par}";
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(program_.Start());
    program_.Settle();
    ui_ = std::make_unique<platform::ScopedRecordingUi>();
    std::ofstream(File("a.rtf"), std::ios::binary) << Rtf();
  }
  void TearDown() override {
    program_.Close();
    ui_.reset();
  }

  app::ui::CMainFrame& Frame() {
    return *dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
  }
  fs::path File(const std::string& name) { return program_.Home() / name; }
  std::wstring Wide(const fs::path& path) { return platform::Utf8ToWide(path.string()); }
  std::string Read(const std::string& name) {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The text of a file as an application of its own reads it.
  std::wstring FileText(const std::string& name) {
    auto app = word::CreateWordApplication();
    return app->GetDocuments().Open(Wide(File(name))).Editor().Text();
  }
  void Run(int command) {
    EXPECT_TRUE(Frame().ExecuteCommand(command)) << command;
    program_.Settle();
  }
  word::ui::WordFormViewWindow* View() {
    return dynamic_cast<word::ui::WordFormViewWindow*>(Frame().GetWorkView());
  }
  // Doc mode with a.rtf open through the program's own open command.
  rt::Editor& OpenInDocMode() {
    Run(common::cmd::ID_VIEW_WORD_MODE);
    EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
    EXPECT_NE(View(), nullptr);
    ui_->files.push_back(Wide(File("a.rtf")));
    Run(common::cmd::ID_FILE_OPEN);
    EXPECT_NE(View()->Control(), nullptr);
    return View()->Control()->GetEditor();
  }

  app_test::StartedProgram program_;
  std::unique_ptr<platform::ScopedRecordingUi> ui_;
};

}  // namespace word_ui_test
