// Table mode in the started program: a bilingual file from the command line, the table-mode
// command (32811) shows one row per well-formed segment in paragraph colours, a committed row
// reaches its own segment of the file at once, so does a target confirmed with Ctrl+K, and
// leaving the table keeps every stored value and brings the written segment back into the
// bilingual view. The editing commands sent through the frame reach the editor over the clicked
// row, and the marks walk the chosen column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "StartedProgram.h"
#include "app/ui/ExFontDialog.h"
#include "app/ui/MainFrame.h"
#include "common/CommandId.h"
#include "editor/FormatCommands.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "common/Globals.h"
#include "document/VelumirDoc.h"
#include "platform/RecordingUi.h"
#include "richtext/RtfTextFunctions.h"
#include "support/ProgramDocument.h"
#include "table/GridMarks.h"
#include "table/ui/GridButtonBars.h"
#include "table/SegmentWriter.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "GridClick.h"
#include "TableProgram.h"

namespace {

using app_test::FileRows;
using app_test::kTableModeCommand;
using app_test::MarksIn;
using app_test::WaitFor;

// A segment without "<}" before the second row, and a paragraph break after the second row.
constexpr const char* kViewFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
    "\\pard\\f0\\fs20 \\{0>First source.<\\}85\\{>First target.<0\\} "
    "\\{0>Broken source\\{>lost<0\\} "
    "\\{0>Second source.<\\}70\\{>Second target.<0\\}\\par\n"
    "\\{0>Third source.<\\}100\\{>Third target.<0\\}\\par\n}";

constexpr int kMark = 33096, kNextMark = 33094, kRemoveAllMarks = 33319;

using app_test::Click;

class TableViewTest : public app_test::TableProgramTest {
 protected:
  TableViewTest() : TableProgramTest("claims_Bil.rtf", kViewFile) {}
};

TEST_F(TableViewTest, RowsShowTheFileAndACommittedRowReachesItsSegment) {
  ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
  program_->Settle();
  table::ui::CMyGridView* view = Table();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Mode(), 1);
  EXPECT_EQ(view->BilingualPath(), Path());
  table::GridModel& model = view->GridWindow().Model();
  ASSERT_EQ(model.GetRowCount(), 4);
  EXPECT_EQ(model.GetItemText(0, 1), L"原文");
  EXPECT_EQ(model.GetItemText(0, 3), L"译文");
  struct Row {
    std::wstring number, source, value, target;
    table::Colour colour;
  };
  const Row rows[] = {
      {L"1", L"First source.", L"85", L"First target.", table::ui::kParagraphColourB},
      {L"2", L"Second source.", L"70", L"Second target.", table::ui::kParagraphColourB},
      {L"3", L"Third source.", L"100", L"Third target.", table::ui::kParagraphColourA},
  };
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    const Row& want = rows[row - 1];
    EXPECT_EQ(model.GetItemText(row, 0), want.number);
    EXPECT_EQ(rt::RtfToPlainText(model.GetItemText(row, 1)), want.source);
    EXPECT_EQ(model.GetItemText(row, 2), want.value);
    EXPECT_EQ(rt::RtfToPlainText(model.GetItemText(row, 3)), want.target);
    EXPECT_EQ(model.GetCell(row, 0)->GetBackClr(), want.colour);
  }
  EXPECT_EQ(model.GetCell(0, 0)->GetBackClr(), table::ui::kParagraphColourA);
  // The five columns share the pane's width 3 : 43 : 6 : 43 : 5.
  const int width = view->GetClientSize().GetWidth();
  int total = 0;
  for (int column = 0; column < 5; ++column) total += model.GetColumnWidth(column);
  EXPECT_NEAR(total, width, 40);
  EXPECT_EQ(model.GetColumnWidth(1), model.GetColumnWidth(3));
  EXPECT_NEAR(model.GetColumnWidth(1), 43 * model.GetColumnWidth(2) / 6, 4);

  // The grid's commit of row 2 (after the malformed segment) writes the file at once.
  view->GridWindow().SetCurrentRow(2);
  view->GridWindow().CommitRowToDocument(L"", L"", L"{\\rtf1\\ansi Second new.}");
  EXPECT_FALSE(view->HasUnsavedChanges());
  const std::vector<std::array<std::wstring, 3>> written = {
      {L"First source.", L"85", L"First target."},
      {L"Second source.", L"70", L"Second new."},
      {L"Third source.", L"100", L"Third target."},
  };
  EXPECT_EQ(FileRows(Path()), written);

  // The target typed in the row's editor and confirmed with Ctrl+K (32795) reaches row 1's
  // segment; the empty sentence editor of table mode takes nothing away.
  view->GridWindow().SetCurrentRow(1);
  view->GridWindow().OnEditTargetCell();
  editor::ui::InPlaceRichEditWindow* target = view->GridWindow().TargetEditor();
  ASSERT_NE(target, nullptr);
  target->Editor().SelectAll();
  ASSERT_TRUE(target->Editor().TypeText(L"Typed target."));
  ASSERT_TRUE(frame_->ExecuteCommand(32795));
  program_->Settle();
  EXPECT_EQ(rt::RtfToPlainText(model.GetItemText(1, 3)), L"Typed target.");
  EXPECT_EQ(FileRows(Path())[0][2], L"Typed target.");
  // The row shows its stored 85; the confirm marks that value, in the row and in the file.
  EXPECT_EQ(FileRows(Path())[0][1], L"85K");
  EXPECT_EQ(model.GetItemText(1, 2), L"85K");

  // A row changed in the grid only: leaving asks, Yes saves the table; the stored values stay.
  model.SetItemText(3, 3, L"{\\rtf1\\ansi Third new.}");
  model.changedText = table::kTargetUnsaved;
  ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
  program_->Settle();
  EXPECT_EQ(Table(), nullptr);
  const std::vector<std::array<std::wstring, 3>> saved = {
      {L"First source.", L"85K", L"Typed target."},
      {L"Second source.", L"70", L"Second new."},
      {L"Third source.", L"100", L"Third new."},
  };
  EXPECT_EQ(FileRows(Path()), saved);
  const std::wstring text(test_support::ProgramDocument()->Text().Text());
  EXPECT_NE(text.find(L"{0>Broken source{>lost<0}"), std::wstring::npos);
  EXPECT_NE(text.find(L"{0>Second source.<}70{>Second new.<0}"), std::wstring::npos);
}

TEST_F(TableViewTest, FormatAndMarkReachTheTargetEditorAndTheWalkFindsTheMark) {
  ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
  program_->Settle();
  table::ui::CMyGridView* view_ = Table();
  ASSERT_NE(view_, nullptr);
  Click(view_, 1);
  program_->Settle();
  editor::ui::InPlaceRichEditWindow* target = view_->GridWindow().TargetEditor();
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(WaitFor([&] { return target->IsShown() && target->Row() == 1; }));
  rt::COleRichEditCtrl& ed = target->Editor();
  ASSERT_EQ(ed.Text(), L"First target.");

  // Bold on "First", through the frame's router; the toggle shows checked.
  ed.SetSel(0, 5);
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_CHAR_BOLD));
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

// The target editor's own menu over a row: its items keep the state the editor gives them (the
// frame would grey out the font dialog and confirm as commands it does not serve), and the font
// dialog the program installed formats the selection with the user's answer; the focus the
// dialog takes does not end the edit under it.
TEST_F(TableViewTest, TheTargetEditorsMenuOpensTheProgramsFontDialog) {
  EnterTableMode();
  table::ui::CMyGridView* view = Table();
  Click(view, 1);
  program_->Settle();
  editor::ui::InPlaceRichEditWindow* target = view->GridWindow().TargetEditor();
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(WaitFor([&] { return target->IsShown() && target->Row() == 1; }));
  target->Editor().SetSel(0, 5);

  wxMenu menu;
  for (int id : {editor::ipe::FontDialog, editor::ipe::Confirm}) {
    menu.Append(id, L"item");
    wxUpdateUIEvent update(id);
    update.SetEventObject(&menu);
    target->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetSetEnabled()) << id;
    EXPECT_TRUE(update.GetEnabled()) << id;
  }

  // 字体对话框 chosen in the menu: the dialog shows the selection's format; superscript and OK.
  bool answered = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<app::ui::CExFontDialog*>(window);
      if (answered || !dialog || !dialog->IsModal()) continue;
      answered = true;
      wxFocusEvent lost(wxEVT_KILL_FOCUS, target->GetId());
      lost.SetEventObject(target);
      lost.SetWindow(dialog);
      target->ProcessWindowEvent(lost);
      EXPECT_TRUE(target->IsShown()) << "the edit goes on under the dialog";
      EXPECT_EQ(dialog->ScriptBox()->GetSelection(), 0);
      dialog->ScriptBox()->SetSelection(1);
      wxWindow* ok = dialog->FindWindow(wxID_OK);
      ASSERT_NE(ok, nullptr);
      wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
      click.SetEventObject(ok);
      ok->ProcessWindowEvent(click);
    }
  });
  timer.Start(20);
  wxCommandEvent chosen(wxEVT_MENU, editor::ipe::FontDialog);
  chosen.SetEventObject(&menu);
  target->ProcessWindowEvent(chosen);
  timer.Stop();
  ASSERT_TRUE(answered) << "the font dialog opened";
  target->Editor().SetSel(0, 5);
  EXPECT_EQ(target->Editor().GetCharFormat().offset, 60);
  EXPECT_FALSE(target->FontDialogOpen());
  EXPECT_TRUE(target->IsShown());
}

TEST_F(TableViewTest, TheButtonBarsFollowTheClickedRowAndConfirmWritesTheRow) {
  ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
  program_->Settle();
  table::ui::CMyGridView* view = Table();
  ASSERT_NE(view, nullptr);
  table::ui::COperGrid* bar1 = view->ButtonBar(1);
  table::ui::COperGrid* bar2 = view->ButtonBar(2);
  EXPECT_FALSE(bar1->IsShown());
  EXPECT_FALSE(bar2->IsShown());
  Click(view, 2);
  ASSERT_TRUE(WaitFor([&] { return bar1->IsShown() && bar2->IsShown(); }));
  table::GridModel& model = view->GridWindow().Model();
  for (auto [bar, column] : {std::pair{bar1, 2}, std::pair{bar2, 4}}) {
    SCOPED_TRACE(column);
    table::CellRect r;
    ASSERT_TRUE(model.GetCellRect(2, column, r));
    EXPECT_EQ(bar->GetPosition(), wxPoint(r.left + 6, r.top + 4));
  }
  // A bar shows its own buttons only.
  EXPECT_TRUE(bar1->FindWindow(table::ui::kBarTranslate)->IsShown());
  EXPECT_FALSE(bar1->FindWindow(table::ui::kBarConfirm)->IsShown());
  EXPECT_TRUE(bar2->FindWindow(table::ui::kBarConfirm)->IsShown());
  EXPECT_FALSE(bar2->FindWindow(table::ui::kBarTranslate)->IsShown());

  // Confirm: the row's target goes into its segment at once.
  editor::ui::InPlaceRichEditWindow* target = view->GridWindow().TargetEditor();
  ASSERT_TRUE(WaitFor([&] { return target->IsShown() && target->Row() == 2; }));
  target->Editor().SelectAll();
  target->Editor().ReplaceSel(L"Second confirmed.");
  bar2->Press(table::ui::kBarConfirm);
  ASSERT_TRUE(WaitFor([&] { return FileRows(Path()).at(1)[2] == L"Second confirmed."; }));

  // The codes past 100 show a bar, the grid's (0, 98) and (0, 96) hide both.
  view->OnPlaceButtonBar(0, 98);
  view->OnPlaceButtonBar(0, 96);
  EXPECT_FALSE(bar1->IsShown());
  EXPECT_FALSE(bar2->IsShown());
  view->OnPlaceButtonBar(0, 104);
  EXPECT_TRUE(bar2->IsShown());
  EXPECT_FALSE(bar1->IsShown());
}

}  // namespace

namespace {

// A file of ten thousand rows: the row-number column is as wide as "10000" needs on one line,
// the room coming out of the source and target columns alike.
std::string TenThousandRows() {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n\\pard\\f0\\fs20 ";
  for (int n = 0; n < 10000; ++n) rtf += "\\{0>S.<\\}0\\{>T.<0\\} ";
  return rtf + "\\par\n}";
}
const std::string kTenThousandRows = TenThousandRows();

class TableRowNumbersTest : public app_test::TableModeProgramTest {
 protected:
  TableRowNumbersTest() : TableModeProgramTest("rows_Bil.rtf", kTenThousandRows.c_str()) {}
};

TEST_F(TableRowNumbersTest, TheLargestRowNumberStandsOnOneLine) {
  table::GridModel& model = Table()->GridWindow().Model();
  ASSERT_EQ(model.GetRowCount(), 10001);
  ASSERT_EQ(model.GetItemText(10000, 0), L"10000");
  table::CGridCellBase* cell = model.GetCell(10000, 0);
  ASSERT_NE(cell, nullptr);
  const std::wstring largest = L"10000", one = L"1";
  EXPECT_EQ(cell->GetTextExtent(&largest).cy, cell->GetTextExtent(&one).cy)
      << "\"10000\" wraps in a column " << model.GetColumnWidth(0) << " pixels wide";
  EXPECT_EQ(model.GetColumnWidth(1), model.GetColumnWidth(3));
  // The pane's width still holds the five columns.
  int total = 0;
  for (int column = 0; column < 5; ++column) total += model.GetColumnWidth(column);
  EXPECT_NEAR(total, Table()->GetClientSize().GetWidth(), 40);
}

}  // namespace
