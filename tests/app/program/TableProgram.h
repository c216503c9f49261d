// The started program over a bilingual file of the test's, for the tests of table mode: the
// file's rows and marks as they stand on disk, and a fixture whose program opened the file.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "platform/RecordingUi.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/RtfTextFunctions.h"
#include "support/MarkSpans.h"
#include "table/GridMarks.h"
#include "table/SegmentWriter.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace app_test {

inline constexpr int kTableModeCommand = 32811;

// Source, stored value and target of each well-formed segment of the file, as plain text.
inline std::vector<std::array<std::wstring, 3>> FileRows(const std::wstring& path) {
  table::SegmentWriter reader;
  EXPECT_TRUE(reader.Load(path));
  std::vector<std::array<std::wstring, 3>> out;
  for (const table::SegmentRow& row : reader.Rows())
    out.push_back({rt::RtfToPlainText(row.source), row.value, rt::RtfToPlainText(row.target)});
  return out;
}

using test_support::MarkSpans;
using test_support::MarksIn;

// The program started with the fixture's bilingual file on its command line; every question
// gets its first button (Yes).
class TableProgramTest : public ::testing::Test {
 protected:
  explicit TableProgramTest(const char* name, const char* rtf) : name_(name), rtf_(rtf) {}

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    path_ = folder_.Path() / name_;
    std::ofstream(path_, std::ios::binary) << rtf_;
    program_ = std::make_unique<StartedProgram>(
        std::vector<std::string>{"--headless-dialogs", path_.string()});
    ASSERT_TRUE(program_->Start());
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); })) << "the main window on screen";
  }
  void TearDown() override {
    if (previousUi_) platform::SetUi(previousUi_);
  }
  // Table mode (32811) over the file, the table view shown.
  void EnterTableMode() {
    ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
    program_->Settle();
    ASSERT_NE(Table(), nullptr);
  }
  table::ui::CMyGridView* Table() {
    return dynamic_cast<table::ui::CMyGridView*>(frame_->GetPane(app::PaneKind::TableView));
  }
  std::wstring Path() const { return path_.wstring(); }

  const char* name_;
  const char* rtf_;
  platform_test::ScratchFolder folder_;
  std::filesystem::path path_;
  std::unique_ptr<StartedProgram> program_;
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
};

// The same with the table view shown from the start (32811).
class TableModeProgramTest : public TableProgramTest {
 protected:
  using TableProgramTest::TableProgramTest;
  void SetUp() override {
    TableProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EnterTableMode();
  }
};

}  // namespace app_test
