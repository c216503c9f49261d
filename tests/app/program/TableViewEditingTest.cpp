// Table mode's editing commands in the started program, sent through the frame as the menus and
// the ribbon send them: a format toggle and the mark reach the target editor shown over the
// clicked row, the mark goes into the row's cell, and with the target column chosen the next-mark
// and remove-all commands walk that column's cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "editor/FormatCommands.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "platform/RecordingUi.h"
#include "table/GridEditSurface.h"
#include "table/GridMarks.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

using app_test::WaitFor;

constexpr int kTableModeCommand = 32811;
constexpr int kMark = 33096, kNextMark = 33094, kRemoveAllMarks = 33319;

constexpr const char* kFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
    "\\pard\\f0\\fs20 \\{0>First source.<\\}85\\{>First target.<0\\} "
    "\\{0>Second source.<\\}70\\{>Second target.<0\\}\\par\n}";

std::vector<std::pair<int, int>> MarksIn(const std::wstring& rtf) {
  rt::COleRichEditCtrl ed;
  ed.SetRtf(rtf);
  std::vector<std::pair<int, int>> out;
  for (rt::Pos p = 0; auto span = table::FindMarkForward(ed.Doc(), p); p = span->end)
    out.emplace_back(span->start, span->end);
  return out;
}

class TableViewEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    path_ = folder_.Path() / "claims_Bil.rtf";
    std::ofstream(path_, std::ios::binary) << kFile;
    program_ = std::make_unique<app_test::StartedProgram>(
        std::vector<std::string>{"--headless-dialogs", path_.string()});
    ASSERT_TRUE(program_->Start());
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); }));
    ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
    program_->Settle();
    view_ = dynamic_cast<table::ui::CMyGridView*>(frame_->GetPane(app::PaneKind::TableView));
    ASSERT_NE(view_, nullptr);
    ASSERT_EQ(view_->GridWindow().Model().GetRowCount(), 3);
  }
  void TearDown() override {
    if (previousUi_) platform::SetUi(previousUi_);
  }
  void Click(int row, int column) {
    table::GridModel& model = view_->GridWindow().Model();
    table::CellRect r;
    ASSERT_TRUE(model.GetCellRect(row, column, r));
    model.OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
    model.OnLButtonUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    program_->Settle();
  }

  platform_test::ScratchFolder folder_;
  std::filesystem::path path_;
  std::unique_ptr<app_test::StartedProgram> program_;
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
  table::ui::CMyGridView* view_ = nullptr;
};

TEST_F(TableViewEditing, FormatAndMarkReachTheTargetEditorAndTheWalkFindsTheMark) {
  Click(1, 2);
  editor::ui::InPlaceRichEditWindow* target = view_->GridWindow().TargetEditor();
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(WaitFor([&] { return target->IsShown() && target->Row() == 1; }));
  rt::COleRichEditCtrl& ed = target->Editor();
  ASSERT_EQ(ed.Text(), L"First target.");

  // Bold on "First", through the frame's router; the toggle shows checked.
  ed.SetSel(0, 5);
  ASSERT_TRUE(frame_->ExecuteCommand(editor::fmt::Bold));
  ed.SetSel(0, 5);
  EXPECT_TRUE(ed.GetCharFormat().Is(rt::cf::Bold));
  ed.SetSel(6, 12);
  EXPECT_FALSE(ed.GetCharFormat().Is(rt::cf::Bold));

  // The mark on "target": the editor's text and the row's cell hold it, the target is unsaved.
  ed.SetSel(6, 12);
  EXPECT_TRUE(frame_->Router().Update(kMark).enabled);
  ASSERT_TRUE(frame_->ExecuteCommand(kMark));
  table::GridModel& model = view_->GridWindow().Model();
  EXPECT_EQ(MarksIn(model.GetItemText(1, 3)), (std::vector<std::pair<int, int>>{{6, 12}}));
  EXPECT_TRUE(model.changedText & table::kTargetUnsaved);
  // Marking it again changes nothing: a background of its own stays.
  ASSERT_TRUE(frame_->ExecuteCommand(kMark));
  EXPECT_EQ(MarksIn(model.GetItemText(1, 3)), (std::vector<std::pair<int, int>>{{6, 12}}));

  // Without a chosen column the walk asks for one.
  ui_.Clear();
  view_->GridWindow().HideEditors();
  model.chosenColumn = -1;
  ASSERT_TRUE(frame_->ExecuteCommand(kNextMark));
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, table::kChooseColumnFirst);

  // The target column chosen: the mark is found, then remove-all takes it off.
  ui_.Clear();
  model.chosenColumn = 3;
  ASSERT_TRUE(frame_->ExecuteCommand(kNextMark));
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(model.MarkSearch().row, 1);
  EXPECT_EQ(model.MarkSearch().start, 6);
  EXPECT_EQ(model.MarkSearch().end, 12);
  ASSERT_TRUE(frame_->ExecuteCommand(kRemoveAllMarks));
  EXPECT_TRUE(MarksIn(model.GetItemText(1, 3)).empty());
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, table::kNoMarkBelow);
}

}  // namespace
