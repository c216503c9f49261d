// The find/replace/mark dialog over the bilingual table in the started program: opened from the
// frame's find command or Ctrl+F in the grid over the column whose heading was clicked, its
// buttons, radios and boxes clicked on screen. Find walks the column down, up and from the top,
// replace and replace all reach the file at once, mark and mark all write the marks into the
// cells, mark all switches the live marks on every press, and the table's save writes the marks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "common/CommandId.h"
#include "editor/ui/RichTextReplaceDlg.h"
#include "table/ui/GridCtrl.h"
// Last: the X headers it brings define names such as None.
#include "TableProgram.h"

namespace {

using app_test::FileRows;
using app_test::MarksIn;
using app_test::WaitFor;
using Dlg = editor::ui::CRichTextReplaceDlg;
using Spans = app_test::MarkSpans;

constexpr int kSaveCommand = 32940;

// Targets: "valve" twice in row 1, capitalised in row 2, inside "valves" in row 3.
constexpr const char* kFindFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
    "\\pard\\f0\\fs20 \\{0>First valve.<\\}85\\{>The valve opens the valve.<0\\} "
    "\\{0>Second Valve.<\\}70\\{>A Valve closes.<0\\}\\par\n"
    "\\{0>Third valves.<\\}100\\{>The valves stay.<0\\}\\par\n}";

// The marks in each row's target as the file holds them.
std::vector<Spans> FileTargetMarks(const std::wstring& path) {
  table::SegmentWriter reader;
  EXPECT_TRUE(reader.Load(path));
  std::vector<Spans> out;
  for (const table::SegmentRow& row : reader.Rows()) out.push_back(MarksIn(row.target));
  return out;
}

class TableFindTest : public app_test::TableModeProgramTest {
 protected:
  TableFindTest() : TableModeProgramTest("valves_Bil.rtf", kFindFile) {}

  void SetUp() override {
    TableModeProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = Table();
    ASSERT_EQ(Model().GetRowCount(), 4);
  }

  table::GridModel& Model() { return view_->GridWindow().Model(); }
  const table::GridMarkSettings& Highlight() { return Model().MarkSettings(); }

  // The translator's click on a column's heading chooses the column.
  void ClickHeading(int column) {
    table::CellRect r;
    ASSERT_TRUE(Model().GetCellRect(0, column, r));
    Model().OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
    Model().OnLButtonUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_EQ(Model().chosenColumn, column);
  }

  Dlg* OpenedDialog() {
    Dlg* dialog = editor::ui::OpenFindReplaceDialog();
    if (!dialog) return nullptr;
    EXPECT_TRUE(WaitFor([&] { return dialog->IsShownOnScreen(); }));
    dialog->Raise();
    // Its controls' events, counted before the dialog's own handlers run.
    const auto count = [this](wxCommandEvent& event) {
      ++clicks_;
      event.Skip();
    };
    dialog->Bind(wxEVT_BUTTON, count);
    dialog->Bind(wxEVT_RADIOBUTTON, count);
    dialog->Bind(wxEVT_CHECKBOX, count);
    return dialog;
  }

  // A real click on the control: the pointer moves over it and the button goes down and up.
  void ClickOn(Dlg& dialog, int id) {
    wxWindow* control = dialog.FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    const wxRect r = control->GetScreenRect();
    const int before = clicks_;
    // A label of a radio or a box is part of it; its left side is the knob.
    const bool knob = dynamic_cast<wxRadioButton*>(control) || dynamic_cast<wxCheckBox*>(control);
    const int x = knob ? r.x + std::min(8, r.width / 2) : r.x + r.width / 2;
    const int y = r.y + r.height / 2;
    ASSERT_EQ(app_test::Xdotool("mousemove " + std::to_string(x) + " " +
                                std::to_string(y) + " click 1"),
              0);
    ASSERT_TRUE(WaitFor([&] { return clicks_ > before; })) << "no click reached " << id;
  }

  static void SetField(Dlg& dialog, int id, const wchar_t* text) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    ASSERT_NE(field, nullptr);
    field->ChangeValue(text);
  }
  static wxString Field(Dlg& dialog, int id) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    return field ? field->GetValue() : wxString("<none>");
  }
  static bool Checked(Dlg& dialog, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(id));
    return radio && radio->GetValue();
  }

  table::ui::CMyGridView* view_ = nullptr;
  int clicks_ = 0;
};

struct Hit {
  int row, start, end;
  bool operator==(const Hit&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Hit& h) {
  return os << "(" << h.row << ", " << h.start << ".." << h.end << ")";
}

TEST_F(TableFindTest, FindWalksTheChosenColumnDownUpAndFromTheTop) {
  ClickHeading(3);
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_EDIT_FIND));
  Dlg* dialog = OpenedDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsModal());
  EXPECT_TRUE(Checked(*dialog, Dlg::kScopeTarget));
  EXPECT_TRUE(Checked(*dialog, Dlg::kDown));
  SetField(*dialog, Dlg::kFindField, L"valve");

  // Each walk presses find next until the rows are searched; the highlight follows each hit.
  const auto walk = [&] {
    std::vector<Hit> hits;
    ui_.Clear();
    for (int press = 0; press < 8 && ui_.shown.empty(); ++press) {
      ClickOn(*dialog, Dlg::kFindNext);
      if (ui_.shown.empty()) {
        EXPECT_EQ(Highlight().column, 3);
        hits.push_back({Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd});
      }
    }
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"查询结束！"});
    return hits;
  };
  const std::vector<Hit> down = {{1, 4, 9}, {1, 20, 25}, {2, 2, 7}, {3, 4, 9}};
  EXPECT_EQ(walk(), down);
  ClickOn(*dialog, Dlg::kUp);
  const std::vector<Hit> up = {{3, 4, 9}, {2, 2, 7}, {1, 20, 25}, {1, 4, 9}};
  EXPECT_EQ(walk(), up);

  // Whole word and match case from the top ("全部"): "Valve" and "valves" are passed over.
  ClickOn(*dialog, Dlg::kWholeWord);
  ClickOn(*dialog, Dlg::kMatchCase);
  ClickOn(*dialog, Dlg::kAll);
  const std::vector<Hit> exact = {{1, 4, 9}, {1, 20, 25}};
  EXPECT_EQ(walk(), exact);

  // The source column: its one exact "valve"; the target's highlight goes.
  ClickOn(*dialog, Dlg::kScopeSource);
  ClickOn(*dialog, Dlg::kFindNext);
  EXPECT_EQ(Highlight().column, 1);
  EXPECT_EQ((Hit{Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd}),
            (Hit{1, 6, 11}));

  // White space only is no text to find.
  SetField(*dialog, Dlg::kFindField, L"  ");
  ui_.Clear();
  ClickOn(*dialog, Dlg::kFindNext);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"请输入需要查找（替换）的字符串！"});

  ClickOn(*dialog, wxID_CANCEL);
  ASSERT_TRUE(WaitFor([] { return editor::ui::OpenFindReplaceDialog() == nullptr; }));
  EXPECT_EQ(Highlight().matchRow, -1);
  // Nothing found changes the file.
  std::ostringstream file;
  file << std::ifstream(path_, std::ios::binary).rdbuf();
  EXPECT_EQ(file.str(), kFindFile);
}

TEST_F(TableFindTest, ReplaceAndReplaceAllReachTheFileAndCountWhatWasReplaced) {
  ClickHeading(3);
  // Ctrl+F in the grid.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = 'F';
  key.m_controlDown = true;
  key.SetEventObject(&view_->GridWindow());
  view_->GridWindow().ProcessWindowEvent(key);
  Dlg* dialog = OpenedDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Checked(*dialog, Dlg::kScopeTarget));

  // An empty find text is refused, with the message of each button.
  SetField(*dialog, Dlg::kFindField, L"");
  const std::pair<int, const wchar_t*> refusals[] = {
      {Dlg::kReplace, L"请输入需要查找的字符串！"},
      {Dlg::kReplaceAll, L"请输入需要替换的字符串！"},
      {Dlg::kMark, L"请输入需要查找的字符串！"},
      {Dlg::kMarkAll, L"请输入需要查找的字符串！"},
  };
  for (const auto& [button, message] : refusals) {
    SCOPED_TRACE(button);
    ui_.Clear();
    ClickOn(*dialog, button);
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{message});
  }

  // Replace finds first, replaces the match and goes on to the next one.
  SetField(*dialog, Dlg::kFindField, L"valve");
  SetField(*dialog, Dlg::kReplaceField, L"gate");
  ui_.Clear();
  ClickOn(*dialog, Dlg::kReplace);
  EXPECT_EQ(FileRows(Path())[0][2], L"The gate opens the valve.");
  EXPECT_EQ((Hit{Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd}),
            (Hit{1, 19, 24}));
  ClickOn(*dialog, Dlg::kReplace);
  EXPECT_EQ(FileRows(Path())[0][2], L"The gate opens the gate.");
  EXPECT_EQ(Highlight().matchRow, 2);
  // With match case on, the "Valve" found before is not the text to replace: only the next
  // match is found.
  ClickOn(*dialog, Dlg::kMatchCase);
  ClickOn(*dialog, Dlg::kReplace);
  EXPECT_EQ(FileRows(Path())[1][2], L"A Valve closes.");
  EXPECT_EQ((Hit{Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd}),
            (Hit{3, 4, 9}));
  EXPECT_TRUE(ui_.shown.empty());

  // Replace all with match case off: both rows left, counted and written; the rows keep their
  // stored values and sources.
  ClickOn(*dialog, Dlg::kMatchCase);
  SetField(*dialog, Dlg::kFindField, L"Valve");
  SetField(*dialog, Dlg::kReplaceField, L"Gate");
  ClickOn(*dialog, Dlg::kReplaceAll);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, L"替换2个匹配项！");
  EXPECT_EQ(ui_.shown[0].caption, L"信息提示");
  EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Information);
  EXPECT_EQ(Field(*dialog, Dlg::kStatus), L"替换2个匹配项！");
  const std::vector<std::array<std::wstring, 3>> replaced = {
      {L"First valve.", L"85", L"The gate opens the gate."},
      {L"Second Valve.", L"70", L"A Gate closes."},
      {L"Third valves.", L"100", L"The Gates stay."},
  };
  EXPECT_EQ(FileRows(Path()), replaced);
  EXPECT_EQ(rt::RtfToPlainText(Model().GetItemText(3, 3)), L"The Gates stay.");
  EXPECT_EQ(Highlight().matchRow, -1);

  // The same text for both does nothing and says nothing; the next button empties the count.
  ui_.Clear();
  SetField(*dialog, Dlg::kReplaceField, L"Valve");
  ClickOn(*dialog, Dlg::kReplaceAll);
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(Field(*dialog, Dlg::kStatus), L"");
  EXPECT_EQ(FileRows(Path()), replaced);
}

TEST_F(TableFindTest, MarkAndMarkAllWriteTheMarksAndEachMarkAllSwitchesTheLiveMarks) {
  ClickHeading(3);
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_EDIT_FIND));
  Dlg* dialog = OpenedDialog();
  ASSERT_NE(dialog, nullptr);
  SetField(*dialog, Dlg::kFindField, L"valve");

  // The first mark finds, the second marks that match in the cell and finds the next.
  ClickOn(*dialog, Dlg::kMark);
  EXPECT_TRUE(MarksIn(Model().GetItemText(1, 3)).empty());
  ClickOn(*dialog, Dlg::kMark);
  EXPECT_EQ(MarksIn(Model().GetItemText(1, 3)), (Spans{{4, 9}}));
  EXPECT_EQ((Hit{Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd}),
            (Hit{1, 20, 25}));
  EXPECT_TRUE(Model().changedText & table::kTargetUnsaved);
  EXPECT_TRUE(view_->HasUnsavedChanges());

  // From the top, mark all marks every match of the column (the one marked already counts),
  // and the live marks come on although mark left its flag set.
  ClickOn(*dialog, Dlg::kAll);
  ui_.Clear();
  ClickOn(*dialog, Dlg::kMarkAll);
  ASSERT_EQ(ui_.shown.size(), 2u);
  EXPECT_EQ(ui_.shown[0].text, L"查询结束！");
  EXPECT_EQ(ui_.shown[1].text, L"查找标记匹配字符串共 4个");
  EXPECT_EQ(ui_.shown[1].caption, L"信息提示");
  EXPECT_EQ(ui_.shown[1].icon, platform::Icon::Information);
  EXPECT_EQ(Field(*dialog, Dlg::kStatus), L"查找标记匹配字符串共 4个");
  EXPECT_TRUE(Highlight().markAll);
  EXPECT_EQ(Highlight().column, 3);
  const std::vector<Spans> marked = {{{4, 9}, {20, 25}}, {{2, 7}}, {{4, 9}}};
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(MarksIn(Model().GetItemText(row, 3)), marked[row - 1]) << row;
  app_test::Screenshot(view_, "table-find-mark-all");

  // Each press switches the live marks; the marks in the cells stay.
  for (bool live : {false, true, false}) {
    SCOPED_TRACE(live);
    ClickOn(*dialog, Dlg::kMarkAll);
    EXPECT_EQ(Highlight().markAll, live);
    for (int row = 1; row <= 3; ++row)
      EXPECT_EQ(MarksIn(Model().GetItemText(row, 3)), marked[row - 1]) << row;
  }
  // The source column was not touched.
  EXPECT_TRUE(MarksIn(Model().GetItemText(1, 1)).empty());

  // Nothing reached the file yet; the table's save writes the marks (the question gets Yes).
  for (const Spans& row : FileTargetMarks(Path())) EXPECT_TRUE(row.empty());
  ui_.Clear();
  ASSERT_TRUE(frame_->ExecuteCommand(kSaveCommand));
  program_->Settle();
  EXPECT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(FileTargetMarks(Path()), marked);
  const std::vector<std::array<std::wstring, 3>> rows = {
      {L"First valve.", L"85", L"The valve opens the valve."},
      {L"Second Valve.", L"70", L"A Valve closes."},
      {L"Third valves.", L"100", L"The valves stay."},
  };
  EXPECT_EQ(FileRows(Path()), rows);
  EXPECT_FALSE(view_->HasUnsavedChanges());

  // Closing takes the highlight and the live marks away.
  ClickOn(*dialog, Dlg::kMarkAll);
  ASSERT_TRUE(Highlight().markAll);
  ClickOn(*dialog, wxID_CANCEL);
  ASSERT_TRUE(WaitFor([] { return editor::ui::OpenFindReplaceDialog() == nullptr; }));
  EXPECT_FALSE(Highlight().markAll);
  EXPECT_EQ(Highlight().matchRow, -1);
}

// F3 in the grid repeats the dialog's last search with its options, downwards over the chosen
// column from the match shown, or from the current row once the dialog took its highlight away.
TEST_F(TableFindTest, F3RepeatsTheLastSearchDownTheChosenColumn) {
  ClickHeading(3);
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_EDIT_FIND));
  Dlg* dialog = OpenedDialog();
  ASSERT_NE(dialog, nullptr);
  SetField(*dialog, Dlg::kFindField, L"valve");
  ClickOn(*dialog, Dlg::kMatchCase);  // "Valve" is passed over
  ClickOn(*dialog, Dlg::kFindNext);
  ASSERT_EQ((Hit{Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd}),
            (Hit{1, 4, 9}));
  const auto pressF3 = [&] {
    const Hit before{Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd};
    const std::size_t messages = ui_.shown.size();
    view_->GridWindow().SetFocus();
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) +
                                " key F3"),
              0);
    ASSERT_TRUE(WaitFor([&] {
      return ui_.shown.size() > messages ||
             Hit{Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd} != before;
    })) << "F3 did nothing";
  };
  // With the dialog open, from its match on.
  pressF3();
  EXPECT_EQ((Hit{Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd}),
            (Hit{1, 20, 25}));
  dialog->Close();  // as its cancel button does
  ASSERT_TRUE(WaitFor([] { return editor::ui::OpenFindReplaceDialog() == nullptr; }));
  ASSERT_EQ(Highlight().matchRow, -1);

  // Closed: from the current row, the same search again.
  view_->GridWindow().SetCurrentRow(1);
  ui_.Clear();
  std::vector<Hit> hits;
  for (int press = 0; press < 6 && ui_.shown.empty(); ++press) {
    pressF3();
    if (ui_.shown.empty())
      hits.push_back({Highlight().matchRow, Highlight().matchStart, Highlight().matchEnd});
  }
  EXPECT_EQ(hits, (std::vector<Hit>{{1, 4, 9}, {1, 20, 25}, {3, 4, 9}}));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"查询结束！"});
  EXPECT_EQ(Highlight().column, 3);
}

}  // namespace
