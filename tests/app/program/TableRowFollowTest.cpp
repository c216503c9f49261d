// The row a confirm writes in the started program's table view is the row whose target editor
// holds the typed text, whatever road put the editor there: a press dragged into the next row,
// the document's merge after arrow-key moves, a blank row followed by the edit-target command.
// After a join or a blank row the source viewer over the row shows the row's new text. A table
// taller than its pane, scrolled to the end with the thumb, shows its last row whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/VelumirDoc.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "editor/ui/OriginalRichEditWindow.h"
#include "richtext/RtfTextFunctions.h"
#include "support/ProgramDocument.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "TableProgram.h"

namespace {

using app_test::FileRows;
using app_test::kTableModeCommand;
using app_test::WaitFor;
using table::GridModel;
using table::ui::CGridCtrl;

// Three segments of one paragraph.
constexpr const char* kRowFollowFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
    "\\pard\\f0\\fs20 \\{0>First source.<\\}85\\{>First target.<0\\} "
    "\\{0>Second source.<\\}70\\{>Second target.<0\\} "
    "\\{0>Third source.<\\}100\\{>Third target.<0\\}\\par\n}";

constexpr int kConfirmKey = 32795;  // Ctrl+K
constexpr int kMergeCommand = 204, kBlankRowCommand = 205, kEditTargetCommand = 2005;

class TableRowFollowTest : public app_test::TableModeProgramTest {
 public:
  TableRowFollowTest() : TableModeProgramTest("claims_Bil.rtf", kRowFollowFile) {}

  void SetUp() override {
    TableModeProgramTest::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) grid_ = &Table()->GridWindow();
  }
  GridModel& Model() { return grid_->Model(); }
  // The grid paints once more (the rich cells place the editors while they draw).
  void Paint() {
    program_->Settle();
    const int before = grid_->Paints();
    grid_->Refresh();
    ASSERT_TRUE(WaitFor([&] { return grid_->Paints() > before; }));
    program_->Settle();
  }
  table::CellRect Cell(int row) {
    table::CellRect r;
    EXPECT_TRUE(Model().GetCellRect(row, 2, r));
    return r;
  }
  void Click(int row) {
    const table::CellRect r = Cell(row);
    Model().OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
    Model().OnLButtonUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Paint();
  }
  void Key(int key) {
    Model().OnKeyDown(key, {});
    Paint();
  }
  void Menu(int id) {
    ASSERT_TRUE(grid_->RunGridCommand(id));
    Paint();
  }

  CGridCtrl* grid_ = nullptr;
};

struct Road {
  const char* name;
  std::function<void(TableRowFollowTest&)> steps;
  // The rows of the file after the typed target was confirmed with Ctrl+K.
  std::vector<std::wstring> targets;
};

TEST_F(TableRowFollowTest, TheConfirmWritesTheRowWhoseEditorHoldsTheText) {
  const Road roads[] = {
      {"a press on row 2 dragged into row 3",
       [](TableRowFollowTest& t) {
         const table::CellRect from = t.Cell(2), to = t.Cell(3);
         const int x = (from.left + from.right) / 2;
         t.Model().OnLButtonDown(x, (from.top + from.bottom) / 2, {});
         t.Model().OnMouseMove(x, (to.top + to.bottom) / 2, true);
         t.Model().OnLButtonUp(x, (to.top + to.bottom) / 2);
         t.Paint();
       },
       {L"First target.", L"Second target.", L"Typed."}},
      {"the document's merge after arrow keys left the clicked row behind",
       [](TableRowFollowTest& t) {
         t.Click(1);
         t.Key(table::gridkey::Down);
         t.Key(table::gridkey::Down);
         test_support::ProgramDocument()->OnAddContent();
         t.Paint();
       },
       {L"Typed.", L"Third target."}},
      {"a blank row above row 2, then the edit-target command on the focus row",
       [](TableRowFollowTest& t) {
         t.Click(2);
         t.Menu(kBlankRowCommand);
         t.Menu(kEditTargetCommand);
       },
       {L"First target.", L" ", L"Typed.", L"Third target."}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // Each road starts from the file as written and the table shown afresh.
    ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
    program_->Settle();
    { std::ofstream(path_, std::ios::binary) << rtf_; }
    ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
    program_->Settle();
    ASSERT_NE(Table(), nullptr);
    grid_ = &Table()->GridWindow();
    ui_.Clear();

    road.steps(*this);
    editor::ui::InPlaceRichEditWindow* target = grid_->TargetEditor();
    ASSERT_TRUE(target->IsShown());
    const int editorRow = target->Row();
    EXPECT_EQ(Model().currentRow, editorRow);
    target->Editor().SelectAll();
    ASSERT_TRUE(target->Editor().TypeText(L"Typed."));
    ASSERT_TRUE(frame_->ExecuteCommand(kConfirmKey));
    program_->Settle();
    EXPECT_EQ(rt::RtfToPlainText(Model().GetItemText(editorRow, 3)), L"Typed.");
    std::vector<std::wstring> targets;
    for (const auto& row : FileRows(Path())) targets.push_back(row[2]);
    EXPECT_EQ(targets, road.targets);
  }
}

TEST_F(TableRowFollowTest, TheSourceViewerShowsTheRowsNewTextAfterAJoinOrABlankRow) {
  editor::ui::OriginalRichEditWindow* viewer = grid_->SourceViewer();
  auto shown = [&] {
    rt::COleRichEditCtrl& edit = viewer->Editor();
    return edit.TextRange(0, edit.TextLength());
  };
  Click(1);
  ASSERT_EQ(viewer->Row(), 1);
  EXPECT_EQ(shown(), L"First source.");
  Menu(kMergeCommand);
  EXPECT_EQ(viewer->Row(), 1);
  EXPECT_EQ(shown(), L"First source.Second source.");
  EXPECT_EQ(shown(), rt::RtfToPlainText(Model().GetItemText(1, 1)));
  Click(2);
  ASSERT_EQ(shown(), L"Third source.");
  Menu(kBlankRowCommand);
  EXPECT_EQ(viewer->Row(), 2);
  EXPECT_EQ(shown(), L"");
  EXPECT_EQ(Model().currentRow, 2);
}

}  // namespace
namespace {

// Eighty segments: the table is taller than its pane.
std::string LongFile() {
  std::string body;
  for (int i = 1; i <= 80; ++i) {
    body += "\\{0>Source sentence number " + std::to_string(i) + ".<\\}85\\{>Target " +
            std::to_string(i) + ".<0\\} ";
  }
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n\\pard\\f0\\fs20 " + body +
         "\\par\n}";
}
const std::string kLongFile = LongFile();

class LongTableTest : public app_test::TableProgramTest {
 protected:
  LongTableTest() : TableProgramTest("long_Bil.rtf", kLongFile.c_str()) {}
};

TEST_F(LongTableTest, WithTheThumbAtTheEndTheLastRowShowsWholeInsideThePane) {
  ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
  program_->Settle();
  table::ui::CMyGridView* view = Table();
  ASSERT_NE(view, nullptr);
  CGridCtrl& grid = view->GridWindow();
  GridModel& model = grid.Model();
  // The grid fills its pane and no more; the pane lies inside the area its parent gives it.
  EXPECT_TRUE(wxRect(view->GetClientSize()).Contains(grid.GetRect()));
  EXPECT_TRUE(wxRect(view->GetParent()->GetClientSize()).Contains(view->GetRect()));
  EXPECT_EQ(model.ClientHeight(), grid.GetClientSize().GetHeight());
  ASSERT_TRUE(model.Bars().vertical);

  model.OnVScroll(table::sb::ThumbTrack, model.Bars().vMax);
  model.OnVScroll(table::sb::ThumbPosition, model.Bars().vMax);
  program_->Settle();
  table::CellRect last;
  ASSERT_TRUE(model.GetCellRect(model.GetRowCount() - 1, 1, last));
  EXPECT_GT(last.top, model.GetFixedRowHeight());
  EXPECT_LE(last.bottom, grid.GetClientSize().GetHeight());
}

}  // namespace
