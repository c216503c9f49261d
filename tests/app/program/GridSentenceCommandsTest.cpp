// The segment grid's sentence commands in the started program: the real grid window over the
// main frame, the real document with the build's knowledge base, and in place of the table view
// (which writes the bilingual file) a writer that keeps every call. Commands arrive as the
// grid's menu sends them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>

#include "common/AppSettings.h"
#include "services/IPaneView.h"
#include "StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "common/Globals.h"
#include "document/VelumirDoc.h"
#include "editor/VelumirView.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "editor/ui/RichTextReplaceDlg.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/RtfTextFunctions.h"
#include "support/ProgramDocument.h"
#include "table/GridCellRich.h"
#include "table/GridCommands.h"
#include "services/table/IEditGrid.h"
#include "services/table/IEditGridView.h"
#include "services/table/IGridCtrl.h"
#include "services/table/GridMarkSettings.h"
#include "services/table/GridTypes.h"
#include "services/table/IMyGridView.h"
#include "services/table/SegmentUpdate.h"
#include "table/ui/GridCtrl.h"
#include "terms/QcSettings.h"
#include "terms/ui/QcDialogs.h"
// Last: it brings the X headers.
#include "app/gui/GuiInput.h"

namespace {

using table::SegmentUpdate;
using table::ui::CGridCtrl;

// Cells and writer arguments may hold RTF, for instance after an in-place editor has written them.
// Stripping it lets the expected lines be written as plain text.
std::wstring Plain(const std::wstring& text) { return rt::RtfToPlainText(text); }

// The table view's writers: each call is kept as one line; the results come from fields.
class RecordingTableView : public table::IMyGridView,
                           public table::IEditGridView,
                           public app::IPaneView {
 public:
  // Not owned. SetUp fills it before the view is passed on, because InPlaceEditor, PostCloudResult
  // and ConfirmCurrentSentence use it without a null check.
  CGridCtrl* grid = nullptr;
  // One line has the form "Update [source] [value] [target] row fields save", as in "Update [The
  // pump.] [85] [一台泵。] 1 123 1". The digits of the fields are the grid's columns: 1 source, 2
  // value, 3 target.
  std::vector<std::wstring> calls;
  // What Log hands back from the segment writers. Setting it to Failed plays a document that
  // refuses the row.
  SegmentUpdate result = SegmentUpdate::Written;
  // QuerySaveTable counts here instead of asking, so a test can tell one question after a whole
  // column from one per row.
  int saveQuestions = 0;

  app::PaneKind Kind() const override { return app::PaneKind::TableView; }
  void SaveTableToDocument() override {}
  std::wstring BilingualPath() const override { return {}; }
  bool HasUnsavedChanges() const override { return false; }
  bool RowsWritten() const override { return false; }
  void TakeEditorEdits() override {
    if (grid) grid->TakeEditorEdits();
  }
  SegmentUpdate UpdateSegment(const std::wstring& s, const std::wstring& v, const std::wstring& t,
                              int row, std::wstring_view fields) override {
    return Log(L"Update", s, v, t, row, std::wstring(fields));
  }
  // The save argument is put after the fields, so "123 1" in a logged line means fields 123 with
  // save 1. The overload without it leaves no trailing number, which keeps the two apart in the
  // log.
  SegmentUpdate UpdateSegment(const std::wstring& s, const std::wstring& v, const std::wstring& t,
                              int row, std::wstring_view fields, int save) override {
    return Log(L"Update", s, v, t, row, std::wstring(fields) + L" " + std::to_wstring(save));
  }
  SegmentUpdate InsertBlankSegment(const std::wstring& s, const std::wstring& v,
                                   const std::wstring& t, int row,
                                   std::wstring_view position) override {
    return Log(L"Blank", s, v, t, row, std::wstring(position));
  }
  SegmentUpdate SplitSegment(const std::wstring& s, const std::wstring& v, const std::wstring& t,
                             int row) override {
    return Log(L"Split", s, v, t, row, L"");
  }
  // The row and texts are logged as the grid passes them. The grid has to compute the joined
  // source beforehand, since nothing is joined here.
  SegmentUpdate MergeWithNextSegment(const std::wstring& s, const std::wstring& v,
                                     const std::wstring& t, int row) override {
    return Log(L"Merge", s, v, t, row, L"");
  }
  bool WriteDocumentFile(const std::wstring&) override { return true; }
  bool WriteWordDocumentFile(const std::wstring&) override { return false; }
  void MergeSegmentsIntoParagraphs() override {}
  void QuerySaveTable() override { ++saveQuestions; }
  bool QueryCloseTable() override { return true; }
  table::IGridCtrl* Grid() override { return grid; }
  editor::IInPlaceRichEdit* InPlaceEditor() override { return grid->TargetEditor(); }
  void PostCloudResult(const std::wstring& text) override { grid->PostCloudResult(text); }
  // The view's confirm: the grid's confirm step, then value and target once more.
  std::optional<table::SegmentTexts> ConfirmCurrentSentence(const std::wstring& value,
                                                            int row) override {
    // The grid's step gets the value alone, with source and target left empty, and returns the
    // full texts of the row. It does its own write through this same view, so a successful confirm
    // leaves two lines in calls: fields 123 first, then the 23 written below.
    std::optional<table::SegmentTexts> confirmed =
        grid->ConfirmCurrentSentence({std::wstring(), value, std::wstring()});
    // A stopped quality check is read from the global flag as well as from the missing result.
    // Either one ends the confirm before the second write.
    if (!confirmed || table::QcStopFlag()) return std::nullopt;
    if (UpdateSegment(confirmed->source, confirmed->matchField, confirmed->target, row, L"23",
                      1) == SegmentUpdate::Failed)
      return std::nullopt;
    return confirmed;
  }

 private:
  SegmentUpdate Log(const wchar_t* what, const std::wstring& s, const std::wstring& v,
                    const std::wstring& t, int row, const std::wstring& rest) {
    // The value is logged raw, while source and target go through Plain. An empty rest adds no
    // trailing blank, so a split ends with its row number: "Split [pump.] [00] [] 2".
    calls.push_back(std::wstring(what) + L" [" + Plain(s) + L"] [" + v + L"] [" + Plain(t) + L"] " +
                    std::to_wstring(row) + (rest.empty() ? L"" : L" " + rest));
    return result;
  }
};

// The background colour is the one thing by which the fixture marks paragraphs. Rows 1 and 2 share
// it and may be joined; row 3 has the other colour, so joining row 2 with it is refused.
constexpr table::Colour kFirstParagraph = table::RGB(255, 255, 255);
constexpr table::Colour kSecondParagraph = table::RGB(230, 240, 255);

struct Row {
  const wchar_t* source;
  const wchar_t* value;
  const wchar_t* target;
  table::Colour paragraph;
};
// Rows 1 and 2 are one paragraph, row 3 the next.
const Row kRows[] = {{L"The pump.", L"85", L"泵。", kFirstParagraph},
                     {L" It runs.", L"00", L"", kFirstParagraph},
                     {L"A valve.", L"85K", L"阀。", kSecondParagraph}};

class GridSentenceCommands : public ::testing::Test {
 protected:
  // The skip and the failing asserts return from SetUp at once. With no display frame is still
  // null, and TearDown takes that as the sign that there is nothing to undo.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(app_test::StartOverBuiltKnowledgeBase(program));
    frame = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    document = test_support::ProgramDocument();
    ASSERT_TRUE(frame && document);
    library = document->Knowledge().Library.get();
    ASSERT_NE(library, nullptr);
    // From here on, messages and questions go to the recorder. The previous Ui is kept because
    // TearDown has to put it back.
    previousUi = platform::SetUi(&ui);
    const common::AppSettings& settings = common::TheSettings();
    // These settings are global to the program and tests overwrite them, so the values found at
    // the start are kept for TearDown.
    saved = {settings.cloudReplace, settings.tableToBilFile.On(), settings.qcOnConfirm.On()};

    // Created as a child of the main frame, so commands the grid passes on can reach the frame's
    // handlers. TearDown destroys it explicitly, since the frame outlives the test.
    grid = new CGridCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(900, 400));
    FillGrid();
    view.grid = grid;
    grid->CreateEditors(&view);
    // The document now finds the recorder where it would find the table view. The link points into
    // the fixture, so it must be cleared before the fixture goes.
    document->Links().gridView = &view;
    grid->Raise();
    program.Settle();
  }
  void TearDown() override {
    if (!frame) return;
    // Cut first, so the document can no longer reach the recorder, whose grid pointer is stale
    // once the grid is destroyed.
    document->Links().gridView = nullptr;
    grid->Destroy();
    program.Settle();
    common::TheSettings().cloudReplace = saved.cloudReplace;
    common::TheSettings().tableToBilFile.Set(saved.toBilFile != 0);
    common::TheSettings().qcOnConfirm.Set(saved.qc);
    // The prompt and the stop flag are global as well. A flag left at 1 would make the next test's
    // confirm return without a result.
    terms::SetQcPrompt({});
    table::SetQcStopFlag(0);
    platform::SetUi(previousUi);
  }

  // Builds the header row and the three rows of kRows, with columns number, source, value, target
  // and a narrow fifth. Tests that change rows call it again after DeleteAllItems, so each of
  // their cases starts from the same texts and colours.
  void FillGrid() {
    table::GridModel& g = grid->Model();
    g.SetListMode(true);
    g.SetSingleRowSelection(true);
    g.SetColumnCount(5);
    g.SetRowCount(4);
    // Row 0 is the header, so data rows count from 1 and row r comes from kRows[r - 1].
    g.SetFixedRowCount(1);
    const int widths[] = {40, 300, 50, 300, 30};
    for (int c = 0; c < 5; ++c) g.SetColumnWidth(c, widths[c]);
    for (int r = 1; r <= 3; ++r) {
      const Row& row = kRows[r - 1];
      g.SetCellType(r, 1, table::CellClass<table::CGridCellRich>());
      g.SetCellType(r, 3, table::CellClass<table::CGridCellRich>());
      g.SetItemText(r, 0, std::to_wstring(r));
      g.SetItemText(r, 1, row.source);
      g.SetItemText(r, 2, row.value);
      g.SetItemText(r, 3, row.target);
      // The whole row gets the paragraph's colour, column 0 included, which is where the join and
      // split test reads it back.
      for (int c = 0; c < 5; ++c) g.SetItemBkColour(r, c, row.paragraph);
      // Number, value and the fifth column are read-only, which leaves source and target as the
      // columns to edit.
      for (int c : {0, 2, 4}) g.SetItemState(r, c, table::GCS_READONLY);
    }
    g.AutoSizeRows();
  }

  // A click on the row, as the translator makes it (the row becomes the clicked and current
  // one); what the click said is forgotten.
  void Click(int row) {
    // The press and release land in the middle of the value cell, between the two editable
    // columns. A failed ASSERT in here leaves just this helper, and the calling test goes on.
    table::CellRect r;
    ASSERT_TRUE(grid->Model().GetCellRect(row, 2, r));
    grid->Model().OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
    grid->Model().OnLButtonUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    program.Settle();
    ASSERT_EQ(grid->Model().GetClickDownCell().row, row);
    ui.Clear();
  }
  // The command as the grid's menu sends it.
  void Menu(int id) {
    // ProcessWindowEvent runs the handlers before it returns, so a test can check the result right
    // after Menu. Only work the grid posts for later needs Settle.
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(grid);
    grid->ProcessWindowEvent(event);
  }
  // Starts at row 1 to leave out the header, and reads the current row count, so added or removed
  // rows show up in the comparison.
  std::vector<std::wstring> Column(int column) {
    std::vector<std::wstring> texts;
    for (int r = 1; r < grid->Model().GetRowCount(); ++r) {
      texts.push_back(Plain(grid->Model().GetItemText(r, column)));
    }
    return texts;
  }

  // Declared first and therefore destroyed last: the recorders below go away while the program
  // still exists.
  app_test::StartedProgram program;
  app::ui::CMainFrame* frame = nullptr;
  doc::CVelumirDoc* document = nullptr;
  memory::SentLib* library = nullptr;
  platform::RecordingUi ui;
  platform::Ui* previousUi = nullptr;
  // toBilFile is kept as an int and turned back into a bool in TearDown.
  struct {
    int cloudReplace, toBilFile;
    bool qc = false;
  } saved;
  CGridCtrl* grid = nullptr;
  RecordingTableView view;
};

using Texts = std::vector<std::wstring>;

// Each case checks the grid's columns, the writer's log, the messages and the changed bits
// together. A split of row 1 leaves "The " with its 85 and its target, puts "pump." with 00 and an
// empty target into row 2, and renumbers to 1 to 4; the writer hears only of the new row. A join
// keeps row 1's 85 in the grid, although the Merge call carries 00.
TEST_F(GridSentenceCommands, JoinBlankRowAndSplitChangeTheRowsAndTellTheTableView) {
  struct Case {
    const char* name;
    int row;      // the clicked row
    int command;  // 204, 205; 0 splits the source "The pump." after "The "
    Texts sources, values, targets, numbers;
    Texts calls, shown;
  } cases[] = {
      {"join with the next row of the paragraph", 1, 204,
       {L"The pump. It runs.", L"A valve."}, {L"85", L"85K"}, {L"泵。", L"阀。"}, {L"1", L"2"},
       {L"Merge [The pump. It runs.] [00] [泵。] 1"}, {}},
      {"join across paragraphs is refused", 2, 204,
       {L"The pump.", L" It runs.", L"A valve."}, {L"85", L"00", L"85K"}, {L"泵。", L"", L"阀。"},
       {L"1", L"2", L"3"}, {}, {std::wstring(table::kMergeAcrossParagraphs)}},
      {"join on the last row does nothing", 3, 204,
       {L"The pump.", L" It runs.", L"A valve."}, {L"85", L"00", L"85K"}, {L"泵。", L"", L"阀。"},
       {L"1", L"2", L"3"}, {}, {}},
      {"blank row above the clicked row", 2, 205,
       {L"The pump.", L"", L" It runs.", L"A valve."}, {L"85", L"00", L"00", L"85K"},
       {L"泵。", L"", L"", L"阀。"}, {L"1", L"2", L"3", L"4"}, {L"Blank [] [00] [] 2 Above"}, {}},
      {"split at the caret", 1, 0,
       {L"The ", L"pump.", L" It runs.", L"A valve."}, {L"85", L"00", L"00", L"85K"},
       {L"泵。", L"", L"", L"阀。"}, {L"1", L"2", L"3", L"4"}, {L"Split [pump.] [00] [] 2"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->Model().DeleteAllItems();
    FillGrid();
    view.calls.clear();
    // Cleared so that the bits read below come from this command alone.
    grid->Model().changedText = 0;
    Click(c.row);
    // The split has no menu command here. It is called directly with the two halves that a caret
    // after "The " would give.
    if (c.command) Menu(c.command);
    else grid->SplitSentenceAtCaret(L"The ", L"pump.");
    EXPECT_EQ(Column(1), c.sources);
    EXPECT_EQ(Column(2), c.values);
    EXPECT_EQ(Column(3), c.targets);
    EXPECT_EQ(Column(0), c.numbers);
    EXPECT_EQ(view.calls, c.calls);
    EXPECT_EQ(ui.Texts(), c.shown);
    // A case that expects a writer call is one that changed rows. Refused and idle joins must
    // leave both the log and changedText empty.
    const bool changed = !c.calls.empty();
    EXPECT_EQ(grid->Model().changedText, changed ? 3u : 0u);
    if (changed) {
      // The new or joined row stays in its paragraph.
      const int row = c.command == 0 ? c.row + 1 : c.row;
      EXPECT_EQ(grid->Model().GetCell(row, 0)->GetBackClr(), kFirstParagraph);
    }
  }
}

// Commit and confirm treat the changed bits differently. A commit leaves the target bit set
// whatever the writer answers; a confirm clears the bits for Written and Unchanged and keeps both
// for Failed. The message about the row appears after either step when the write failed.
TEST_F(GridSentenceCommands, ARowTheDocumentDidNotTakeStaysChangedAndTheTranslatorIsTold) {
  struct Case {
    const char* name;
    SegmentUpdate result;
    unsigned bitsAfterConfirm;
    Texts shown;
  } cases[] = {
      {"written", SegmentUpdate::Written, 0, {}},
      {"unchanged", SegmentUpdate::Unchanged, 0, {}},
      {"failed", SegmentUpdate::Failed, table::kTargetUnsaved | table::kSourceUnsaved,
       {table::RowNotWrittenMessage(1)}},
  };
  // Without the quality check, the writer's answer alone decides how the confirm ends.
  common::TheSettings().qcOnConfirm.Set(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.result = c.result;
    view.calls.clear();
    grid->Model().changedText = 0;
    grid->Model().currentRow = 1;
    // The grid is not refilled between cases, so the value is set afresh and the expected line can
    // start from 85 whatever the last confirm left.
    grid->Model().SetItemText(1, 2, L"85");
    ui.Clear();
    // The target editor's commit (209) with its own text.
    grid->CommitRowToDocument(L"", L"", L"一台泵。");
    EXPECT_EQ(grid->Model().GetItemText(1, 3), L"一台泵。");
    EXPECT_EQ(view.calls, Texts{L"Update [The pump.] [85] [一台泵。] 1 123 1"});
    EXPECT_EQ(ui.Texts(), c.shown);
    EXPECT_NE(grid->Model().changedText & table::kTargetUnsaved, 0u);

    // A confirm clears the bits only when the document took the row.
    ui.Clear();
    // The confirm returns its texts even when the writer failed. The failure shows in the bits
    // that stay and in the message, not in a missing result.
    EXPECT_TRUE(grid->ConfirmCurrentSentence({}).has_value());
    EXPECT_EQ(grid->Model().changedText, c.bitsAfterConfirm);
    EXPECT_EQ(ui.Texts(), c.shown);
  }
}

// A confirm that goes through appends K once (85 to 85K, but 85K stays and an empty value stays
// empty), writes the row twice and adds one pair to the library. A stopped one sets the stop flag
// and leaves value, log and library as they were.
TEST_F(GridSentenceCommands, ConfirmAppendsKWritesTheRowAndStoresThePairUnlessQcStopsIt) {
  struct Case {
    const char* name;
    const wchar_t* value;
    bool qc;                 // QC on confirm, with a finding for the row's target
    int remembered;          // -1 prompt shown and closed, 0 remembered "保存", 1 "不保存"
    const wchar_t* valueAfter;
    bool stored;
  } cases[] = {
      {"85 becomes 85K", L"85", false, 0, L"85K", true},
      {"85K stays", L"85K", false, 0, L"85K", true},
      {"an empty value stays empty", L"", false, 0, L"", true},
      {"remembered 保存 goes on", L"85", true, 0, L"85K", true},
      {"remembered 不保存 stops it", L"85", true, 1, L"85", false},
      {"the prompt closed stops it", L"85", true, -1, L"85", false},
  };
  terms::QcSwitches all;
  // All checks are switched on; whether they run at a confirm is decided per case by qcOnConfirm.
  all.on.fill(true);
  terms::UseQcSettings(all);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->Model().DeleteAllItems();
    FillGrid();
    grid->Model().SetItemText(1, 2, c.value);
    grid->Model().currentRow = 1;
    view.calls.clear();
    ui.Clear();
    common::TheSettings().qcOnConfirm.Set(c.qc);
    // The sentence's analysis has a valve the target does not translate.
    document->Knowledge().Entries = {};
    common::CDictEntry valve;
    valve.unit = valve.head = L"valve";
    valve.translations = L"阀门|阀";
    // Row 1's target "泵。" contains neither 阀门 nor 阀, so this single entry is enough to give a
    // finding.
    document->Knowledge().Entries.push_back(valve);
    terms::SetQcPrompt({});
    // The one number becomes two switches: -1 remembers nothing and so brings up the prompt, 0
    // remembers to save, 1 remembers not to save.
    terms::SetQcRememberChoice(c.remembered >= 0);
    terms::SetQcDoNotSave(c.remembered == 1);
    const int pairs = library->GetPairCount();
    if (c.remembered < 0) {
      // The command does not return while the modal prompt is open, so it has to run inside the
      // helper. The empty second function makes no choice in the dialog.
      EXPECT_TRUE(app_test::WithModalDialog<terms::ui::DlgNextPromptQc>(
          [&] {
            Menu(1205);
            return true;
          },
          [](terms::ui::DlgNextPromptQc&) {}));
    } else {
      Menu(1205);
    }
    EXPECT_EQ(grid->Model().GetItemText(1, 2), c.valueAfter);
    EXPECT_EQ(table::QcStopFlag(), c.stored ? 0 : 1);
    if (c.stored) {
      const std::wstring value = c.valueAfter;
      // The first line is the grid's own confirm write, the second the view's, which leaves out
      // the source. Both already carry the value with its K.
      EXPECT_EQ(view.calls, (Texts{L"Update [The pump.] [" + value + L"] [泵。] 1 123 1",
                                   L"Update [The pump.] [" + value + L"] [泵。] 1 23 1"}));
      // The cases store the same two texts again and again, and the count is still expected to
      // rise by one for each.
      EXPECT_EQ(library->GetPairCount(), pairs + 1);
    } else {
      EXPECT_TRUE(view.calls.empty());
      EXPECT_EQ(library->GetPairCount(), pairs);
    }
  }

  // Confirm and next moves on after a stopped confirm as well.
  grid->Model().currentRow = 1;
  terms::SetQcRememberChoice(true);
  terms::SetQcDoNotSave(true);
  Menu(33204);
  EXPECT_EQ(table::QcStopFlag(), 1);
  EXPECT_EQ(grid->Model().currentRow, 2);
  Menu(33203);
  EXPECT_EQ(grid->Model().currentRow, 3);
  Menu(33203);
  EXPECT_EQ(grid->Model().currentRow, 3) << "the last row stays current";
}

// The setting counts only when the target already has text: 0 asks, 1 replaces, 2 keeps. An empty
// target is filled under any of the values tried here. A replaced target gets the value AT and its
// changed bit, and is written to the document only when tableToBilFile is on.
TEST_F(GridSentenceCommands, ACloudResultReplacesTheTargetByTheTableSettings) {
  struct Case {
    const char* name;
    int row;  // 2 has an empty target, 1 "泵。"
    int cloudReplace, toBilFile;
    // Where no question is expected, the prepared answer is the opposite of the expected outcome,
    // so a question asked by mistake would also change the result.
    platform::Answer answer;
    bool asked, replaced;
  } cases[] = {
      {"empty target, keep setting", 2, 2, 1, platform::Answer::No, false, true},
      {"empty target, no file write", 2, 0, 0, platform::Answer::No, false, true},
      {"每次提示 asks, Yes", 1, 0, 1, platform::Answer::Yes, true, true},
      {"每次提示 asks, No", 1, 0, 1, platform::Answer::No, true, false},
      {"是 replaces without asking", 1, 1, 1, platform::Answer::No, false, true},
      {"是 replaces, no file write", 1, 1, 0, platform::Answer::No, false, true},
      {"否 keeps without asking", 1, 2, 1, platform::Answer::Yes, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->Model().DeleteAllItems();
    FillGrid();
    grid->Model().currentRow = c.row;
    grid->Model().changedText = 0;
    common::TheSettings().cloudReplace = c.cloudReplace;
    common::TheSettings().tableToBilFile.Set(c.toBilFile != 0);
    view.calls.clear();
    ui.Clear();
    ui.answers = {c.answer};
    const std::wstring before = grid->Model().GetItemText(c.row, 3);
    // The document hands the result over inside its request; it is written afterwards.
    view.PostCloudResult(L"云译文。");
    EXPECT_EQ(grid->Model().GetItemText(c.row, 3), before);
    program.Settle();
    EXPECT_EQ(ui.Texts(), c.asked ? Texts{std::wstring(table::kReplaceTargetQuestion)} : Texts{});
    EXPECT_EQ(grid->Model().GetItemText(c.row, 3), c.replaced ? L"云译文。" : before);
    EXPECT_EQ(grid->Model().GetItemText(c.row, 2), c.replaced ? L"AT" : kRows[c.row - 1].value);
    // The target bit is set even when the row has also been written to the document.
    EXPECT_EQ(grid->Model().changedText, c.replaced ? unsigned(table::kTargetUnsaved) : 0u);
    const std::wstring source = kRows[c.row - 1].source;
    // Fields 23 cover value and target, as the source is untouched by a cloud result. The logged
    // source is still the row's full text.
    EXPECT_EQ(view.calls, c.replaced && c.toBilFile
                              ? Texts{L"Update [" + Plain(source) + L"] [AT] [云译文。] " +
                                      std::to_wstring(c.row) + L" 23 1"}
                              : Texts{});
  }
  EXPECT_EQ(grid->OnCloudResult(-1, 2), 1) << "another column is not the grid's";
}

TEST_F(GridSentenceCommands, AResultForTheRowInTheOpenTargetEditorIsOneUndoableReplacement) {
  // With 1 the filled target is replaced without a question, so no answer has to be prepared.
  common::TheSettings().cloudReplace = 1;
  common::TheSettings().tableToBilFile.Set(true);
  Click(1);
  editor::ui::InPlaceRichEditWindow* editor = grid->TargetEditor();
  // The editor may appear after the click has returned. Without the wait, the result could arrive
  // while no editor is open and take the path of the test above.
  ASSERT_TRUE(app_test::WaitFor([&] { return editor->IsShown() && editor->Row() == 1; }));
  EXPECT_EQ(editor->Editor().Text(), L"泵。");
  view.calls.clear();
  view.PostCloudResult(L"一台泵。");
  program.Settle();
  EXPECT_EQ(editor->Editor().Text(), L"一台泵。");
  EXPECT_EQ(Plain(grid->Model().GetItemText(1, 3)), L"一台泵。");
  EXPECT_EQ(view.calls, Texts{L"Update [The pump.] [AT] [一台泵。] 1 23 1"});
  ASSERT_TRUE(editor->Editor().CanUndo());
  editor->Editor().Undo();
  // A single Undo brings back the old text and leaves nothing more to undo, so neither loading the
  // row nor the replacement may add a further step.
  EXPECT_EQ(editor->Editor().Text(), L"泵。");
  EXPECT_FALSE(editor->Editor().CanUndo());
}

// Each row is sent with its text in the chosen column and the marker "[[no changing]]" in the
// other two; the log's own brackets make that three. Save is 0 on these writes, and one question
// follows for the whole column. An empty target, as in row 2, is written too.
TEST_F(GridSentenceCommands, SavingAColumnWritesEveryRowOfItAndNothingElse) {
  struct Case {
    int column;
    Texts calls;
  } cases[] = {
      {1, {L"Update [The pump.] [[[no changing]]] [[[no changing]]] 1 1 0",
           L"Update [ It runs.] [[[no changing]]] [[[no changing]]] 2 1 0",
           L"Update [A valve.] [[[no changing]]] [[[no changing]]] 3 1 0"}},
      {3, {L"Update [[[no changing]]] [[[no changing]]] [泵。] 1 3 0",
           L"Update [[[no changing]]] [[[no changing]]] [] 2 3 0",
           L"Update [[[no changing]]] [[[no changing]]] [阀。] 3 3 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    view.calls.clear();
    view.saveQuestions = 0;
    // Both columns start as changed, so the zero at the end shows that the save itself cleared
    // them.
    grid->Model().changedText = 3;
    grid->Model().chosenColumn = c.column;
    Menu(203);
    EXPECT_EQ(view.calls, c.calls);
    EXPECT_EQ(view.saveQuestions, 1);
    EXPECT_EQ(grid->Model().changedText, 0u);
  }
}

// The row menu depends on the clicked row and the row after it; a chosen column replaces it with
// the column menu. Row 1 offers 204 a second time near the end because row 2 is in its paragraph.
// Row 2 lacks that later entry but keeps the 204 at the top.
TEST_F(GridSentenceCommands, TheMenusFollowTheClickAndTheChosenColumn) {
  const auto ids = [](const std::vector<table::ui::GridMenuItem>& items) {
    std::vector<int> out;
    for (const auto& item : items) out.push_back(item.id);
    return out;
  };
  Click(1);
  const auto sentence = grid->ContextMenuItems(1, 3);
  EXPECT_EQ(ids(sentence),
            (std::vector<int>{1201, 204, 1205, 33203, 33204, 0, 9, -1, 0, 11, -1, 0, 204, 205}));
  // Portuguese has no cloud request behind it.
  for (int menu : {7, 10}) {
    // Positions 7 and 10 are the two entries with id -1, which hold the language submenus. The
    // language whose id ends in 09 is the disabled one in both.
    SCOPED_TRACE(menu);
    ASSERT_EQ(sentence[menu].submenu.size(), 12u);
    for (const auto& language : sentence[menu].submenu) {
      EXPECT_EQ(language.enabled, language.id % 100 != 9) << language.id;
    }
  }
  Click(2);
  EXPECT_EQ(ids(grid->ContextMenuItems(2, 1)),
            (std::vector<int>{1201, 204, 1205, 33203, 33204, 0, 9, -1, 0, 11, -1, 0, 205}))
      << "no join across paragraphs";
  EXPECT_TRUE(grid->ContextMenuItems(1, 1).empty()) << "another row than the clicked one";
  EXPECT_TRUE(grid->ContextMenuItems(0, 1).empty()) << "the header row";
  grid->Model().chosenColumn = 3;
  EXPECT_EQ(ids(grid->ContextMenuItems(2, 3)), (std::vector<int>{201, 202, 0, 203}));
  // The entry at position 3 is command 203, and its text names the target because column 3 is
  // chosen.
  EXPECT_EQ(grid->ContextMenuItems(2, 3)[3].text, L"保存译文更新(&S)");
  EXPECT_TRUE(grid->ContextMenuItems(2, 1).empty()) << "a chosen column hides the row menu";
}

TEST_F(GridSentenceCommands, TheSentenceMenusTranslateItemGoesToTheFramesTranslateCommand) {
  int translated = 0;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
    if (event.GetId() == 32792) ++translated;
    // Skip lets the frame's own handler run after the counter, so the command is counted without
    // being swallowed.
    event.Skip();
  }, 32792);
  Click(1);
  Menu(1201);
  EXPECT_EQ(translated, 1);
}

}  // namespace

namespace {

TEST_F(GridSentenceCommands, FindAndReplaceOpenOneDialogOverTheChosenColumn) {
  // The fixture replaces only the document's gridView link; its other view has to be the program's
  // real editor view.
  ASSERT_NE(dynamic_cast<editor::CVelumirView*>(document->Links().view), nullptr);
  Menu(201);
  editor::ui::CRichTextReplaceDlg* first = editor::ui::OpenFindReplaceDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(grid->Model().MarkSettings().column, 3) << "the target when no column is chosen";

  // Ctrl+R in the grid opens it anew over the chosen source column.
  grid->Model().chosenColumn = 1;
  // The key event is built by hand and sent to the grid itself, so the shortcut is tested without
  // depending on which window has the focus.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = 'R';
  key.m_controlDown = true;
  key.SetEventObject(grid);
  grid->ProcessWindowEvent(key);
  program.Settle();
  ASSERT_NE(editor::ui::OpenFindReplaceDialog(), nullptr);
  EXPECT_NE(editor::ui::OpenFindReplaceDialog(), first);
  EXPECT_EQ(grid->Model().MarkSettings().column, 1);
  editor::ui::CloseFindReplaceDialog();
}

// Hits are counted within a row as well as across rows: "a" gives 2, both from "A valve.", and "。"
// gives 2 from rows 1 and 3. With matchCase "the" misses "The", and as a whole word "pu" misses
// "pump". Column 0 gives 0 although it holds a "1", and so do column 5 and an empty text.
TEST_F(GridSentenceCommands, MarkCountAddsTheHitsOfEveryRowInTheColumnSearched) {
  struct Case {
    int column;
    const wchar_t* text;
    bool wholeWord, matchCase;
    int hits;
  } cases[] = {
      {1, L"the", false, false, 1}, {1, L"the", false, true, 0},  {1, L"a", false, false, 2},
      {1, L"pu", false, false, 1},  {1, L"pu", true, false, 0},   {3, L"泵", false, false, 1},
      {3, L"。", false, false, 2},   {0, L"1", false, false, 0},   {5, L"a", false, false, 0},
      {1, L"", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << platform::WideToUtf8(c.text));
    // A reference into the model, so setting its fields is all that CountMarkMatches needs; no
    // dialog has to be open.
    table::GridMarkSettings& marks = grid->Model().Marks();
    marks.column = c.column;
    marks.text = c.text;
    marks.wholeWord = c.wholeWord;
    marks.matchCase = c.matchCase;
    EXPECT_EQ(grid->CountMarkMatches(), c.hits);
  }
}

TEST_F(GridSentenceCommands, EditingACellPutsItsEditorOverTheFocusRow) {
  Click(2);
  // 2003 opens the source editor and 2005 the target editor. Neither carries a row: both go to the
  // one the click made current.
  Menu(2003);
  editor::ui::InPlaceRichEditWindow* source = grid->SourceEditor();
  ASSERT_TRUE(app_test::WaitFor([&] { return source->IsShown() && source->Row() == 2; }));
  EXPECT_EQ(source->Column(), 1);
  EXPECT_EQ(source->Editor().Text(), L" It runs.");
  Menu(2005);
  editor::ui::InPlaceRichEditWindow* target = grid->TargetEditor();
  ASSERT_TRUE(app_test::WaitFor([&] { return target->IsShown() && target->Row() == 2; }));
  EXPECT_EQ(target->Column(), 3);

  // The source edited there is what the commit (209) writes.
  source->Editor().SetSel(0, -1);
  source->Editor().ReplaceSel(L"It runs fast.", true);
  view.calls.clear();
  Menu(209);
  EXPECT_EQ(Plain(grid->Model().GetItemText(2, 1)), L"It runs fast.");
  EXPECT_EQ(view.calls, Texts{L"Update [It runs fast.] [00] [] 2 123 1"});
}

}  // namespace

namespace {

TEST_F(GridSentenceCommands, TheSentenceMenusEntriesSendTheirCommandsToTheGrid) {
  // With the check off, the first pick cannot be stopped and its write reaches the log.
  common::TheSettings().qcOnConfirm.Set(false);
  Click(1);
  std::unique_ptr<wxMenu> menu = grid->MakeContextMenu(grid->ContextMenuItems(1, 3));
  // Each entry by its text, as the translator picks it.
  const auto pick = [&](const wchar_t* text) {
    const int id = menu->FindItem(wxString(text));
    ASSERT_NE(id, wxNOT_FOUND) << platform::WideToUtf8(text);
    // 0x8000 is 32768, and commands such as 33203 and 33204 lie above it. The items therefore
    // carry other, smaller ids, and the grid has to lead them back to its commands; the picks
    // below show that it does.
    EXPECT_LT(id, 0x8000);
    // Enabled as the menu is shown, past the frame's handlers of unknown ids.
    wxUpdateUIEvent update(id);
    update.SetEventObject(menu.get());
    grid->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(menu.get());
    grid->ProcessWindowEvent(event);
  };
  view.calls.clear();
  pick(L"确认本句并翻译/校对下一句(Ctrl+Enter)");
  // Just the first line is compared, as a confirm may write the row more than once. Row 1's 85 has
  // become 85K by then.
  EXPECT_EQ(view.calls.front(), L"Update [The pump.] [85K] [泵。] 1 123 1");
  EXPECT_EQ(grid->Model().currentRow, 2);
  pick(L"翻译/校对下一句(Ctrl+L)");
  EXPECT_EQ(grid->Model().currentRow, 3);
  view.calls.clear();
  // The next-sentence moves made row 3 the clicked one.
  pick(L"插入空行(&I)");
  EXPECT_EQ(view.calls, Texts{L"Blank [] [00] [] 3 Above"});
}

}  // namespace
