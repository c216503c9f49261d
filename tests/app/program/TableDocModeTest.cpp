// Table mode over a bilingual file in work mode "Doc", in the started program: the table-mode
// command (32811) shows the rows through the table's own Word in the Doc colours with only the
// target editable; a committed target, a split and a merge each reach the file on disk at once,
// and so does a row left unsaved in the grid when the table closes. A Word that cannot start
// for the table is told, table mode is left and the program goes on in its Word view.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GridClick.h"
#include "TableProgram.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "richtext/RtfTextFunctions.h"
#include "table/WordTableDocument.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
#include "word/WordFormView.h"
#include "word/ui/DocModeProgram.h"

namespace {

using app_test::kTableModeCommand;

#define MARK(m) "{\\f1\\fs20\\sub\\cf1 " m "}"
// Rows 1 and 2 in one paragraph, row 3 in the next.
constexpr const char* kDocModeFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}"
    "{\\colortbl;\\red128\\green0\\blue128;}\n"
    "\\pard\\f0\\fs24 " MARK("\\{0>") "First source." MARK("<\\}85\\{>") "First target." MARK(
        "<0\\}") " " MARK("\\{0>") "Second half." MARK("<\\}70\\{>") "Second target." MARK("<0\\}")
    "\\par\n" MARK("\\{0>") "Third source." MARK("<\\}100\\{>") "Third target." MARK("<0\\}")
    "\\par\n}";

using Rows = std::vector<std::array<std::wstring, 3>>;

using app_test::Click;

class TableDocModeTest : public word_ui_test::DocModeProgramTest {
 protected:
  void SetUp() override {
    DocModeProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::ofstream(File("claims_Bil.rtf"), std::ios::binary) << kDocModeFile;
  }
  std::wstring Path() { return Wide(File("claims_Bil.rtf")); }
  // Doc mode with the bilingual file open through the program's own open command.
  void OpenBilingualInDocMode() {
    Run(common::cmd::ID_VIEW_WORD_MODE);
    ASSERT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
    ui_->files.push_back(Path());
    Run(common::cmd::ID_FILE_OPEN);
    ASSERT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  }
  table::ui::CMyGridView* Table() {
    return dynamic_cast<table::ui::CMyGridView*>(Frame().GetPane(app::PaneKind::TableView));
  }
  // The rows of the file on disk as a new table reads them.
  Rows OnDisk() {
    table::WordTableDocument reader(Path());
    const auto rows = reader.FillRowsFromWord();
    EXPECT_TRUE(rows.has_value());
    Rows out;
    if (!rows) return out;
    for (const table::SegmentRow& row : *rows) {
      out.push_back({rt::RtfToPlainText(row.source), row.value, rt::RtfToPlainText(row.target)});
    }
    return out;
  }
};

TEST_F(TableDocModeTest, RowsComeThroughTheTablesWordAndEveryEditReachesTheFile) {
  OpenBilingualInDocMode();
  Run(kTableModeCommand);
  table::ui::CMyGridView* view = Table();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Mode(), 2);
  EXPECT_TRUE(ui_->Texts().empty());
  table::GridModel& model = view->GridWindow().Model();
  ASSERT_EQ(model.GetRowCount(), 4);
  const table::Colour colours[] = {table::ui::kWordParagraphColourA,
                                   table::ui::kWordParagraphColourA,
                                   table::ui::kWordParagraphColourB};
  const Rows loaded = {{L"First source.", L"85", L"First target."},
                       {L"Second half.", L"70", L"Second target."},
                       {L"Third source.", L"100", L"Third target."}};
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(rt::RtfToPlainText(model.GetItemText(row, 1)), loaded[row - 1][0]);
    EXPECT_EQ(model.GetItemText(row, 2), loaded[row - 1][1]);
    EXPECT_EQ(rt::RtfToPlainText(model.GetItemText(row, 3)), loaded[row - 1][2]);
    EXPECT_EQ(model.GetCell(row, 0)->GetBackClr(), colours[row - 1]);
    // Only the target is edited in place.
    EXPECT_TRUE(model.GetItemState(row, 1) & table::GCS_READONLY);
    EXPECT_FALSE(model.GetItemState(row, 3) & table::GCS_READONLY);
  }
  EXPECT_NE(model.GetCell(0, 0)->GetBackClr(), table::ui::kWordParagraphColourA);
  EXPECT_NE(model.GetCell(0, 0)->GetBackClr(), table::ui::kWordParagraphColourB);

  // A committed target is in the file at once; its stored value stays.
  view->GridWindow().SetCurrentRow(2);
  view->GridWindow().CommitRowToDocument(L"", L"", L"{\\rtf1\\ansi Zweites Ziel.}");
  EXPECT_FALSE(view->HasUnsavedChanges());
  EXPECT_EQ(OnDisk(), (Rows{{L"First source.", L"85", L"First target."},
                            {L"Second half.", L"70", L"Zweites Ziel."},
                            {L"Third source.", L"100", L"Third target."}}));

  // The split of row 1 before "source.": the second part starts empty, as the grid shows it.
  Click(view, 1);
  program_.Settle();
  view->GridWindow().SplitSentenceAtCaret(L"{\\rtf1\\ansi First }", L"{\\rtf1\\ansi source.}");
  ASSERT_EQ(model.GetRowCount(), 5);
  EXPECT_EQ(OnDisk(), (Rows{{L"First ", L"85", L"First target."},
                            {L"source.", L"00", L""},
                            {L"Second half.", L"70", L"Zweites Ziel."},
                            {L"Third source.", L"100", L"Third target."}}));

  // Row 2 merged with row 3 (one paragraph): row 2's value, the targets joined.
  Click(view, 2);
  program_.Settle();
  view->GridWindow().MergeWithNextRow();
  ASSERT_EQ(model.GetRowCount(), 4);
  EXPECT_EQ(OnDisk(), (Rows{{L"First ", L"85", L"First target."},
                            {L"source. Second half.", L"00", L"Zweites Ziel."},
                            {L"Third source.", L"100", L"Third target."}}));
  EXPECT_TRUE(ui_->Texts().empty());

  // A row changed in the grid only: leaving asks, and Yes writes it into the file.
  model.SetItemText(3, 3, L"{\\rtf1\\ansi Drittes.}");
  model.changedText = table::kTargetUnsaved;
  Run(kTableModeCommand);
  EXPECT_EQ(Table(), nullptr);
  EXPECT_NE(View(), nullptr);
  EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{L"双语表格内容已经被修改是否保存？"});
  EXPECT_EQ(OnDisk(), (Rows{{L"First ", L"85", L"First target."},
                            {L"source. Second half.", L"00", L"Zweites Ziel."},
                            {L"Third source.", L"100", L"Drittes."}}));
}

TEST_F(TableDocModeTest, AWordThatCannotStartForTheTableLeavesTableModeAndTheProgramUp) {
  OpenBilingualInDocMode();
  // The Word view's own start worked; the table's is the next one, and it fails.
  int starts = 0;
  const word::ApplicationFactory previous =
      word::SetApplicationFactory([&starts]() -> std::unique_ptr<word::IWordApplication> {
        if (++starts == 1) return nullptr;
        return word::CreateWordApplication();
      });
  const std::string before = app_test::FileBytes(File("claims_Bil.rtf"));
  Run(kTableModeCommand);
  program_.Settle();
  EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{std::wstring(table::kWordStartFailed)});
  EXPECT_EQ(Table(), nullptr);
  EXPECT_FALSE(common::TableMode());
  EXPECT_NE(View(), nullptr);
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
  ASSERT_NE(wxTheApp->GetTopWindow(), nullptr);
  EXPECT_TRUE(wxTheApp->GetTopWindow()->IsShown());
  EXPECT_EQ(app_test::FileBytes(File("claims_Bil.rtf")), before);

  // The program goes on: table mode works once Word starts again.
  Run(kTableModeCommand);
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(Table()->GridWindow().Model().GetRowCount(), 4);
  word::SetApplicationFactory(previous);
}

// File Save in the table asks about rows changed in the grid only: Yes writes them into the
// file, No leaves the file and the rows as they are.
TEST_F(TableDocModeTest, SavingTheTableAsksAndYesWritesTheUnsavedRows) {
  OpenBilingualInDocMode();
  Run(kTableModeCommand);
  table::ui::CMyGridView* view = Table();
  ASSERT_NE(view, nullptr);
  table::GridModel& model = view->GridWindow().Model();
  const Rows loaded = OnDisk();
  struct Case {
    platform::Answer answer;
    std::wstring target;
    bool written;
  };
  for (const Case& c : {Case{platform::Answer::No, L"Nicht.", false},
                        Case{platform::Answer::Yes, L"Gespeichert.", true}}) {
    SCOPED_TRACE(c.written);
    ui_->Clear();
    ui_->answers = {c.answer};
    model.SetItemText(1, 3, L"{\\rtf1\\ansi " + c.target + L"}");
    model.changedText = table::kTargetUnsaved;
    Run(common::cmd::ID_FILE_SAVE);
    EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{std::wstring(table::ui::kWordTableModified)});
    Rows expected = loaded;
    if (c.written) expected[0][2] = c.target;
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_EQ(view->HasUnsavedChanges(), !c.written);
  }
}

// Each row shows the value its segment holds, and a target confirmed with Ctrl+K (32795) marks
// that value confirmed, in the row and in the file: a stored 100 never becomes 00K.
TEST_F(TableDocModeTest, ARowShowsItsStoredValueAndTheConfirmKeepsIt) {
  OpenBilingualInDocMode();
  Run(kTableModeCommand);
  table::ui::CMyGridView* view = Table();
  ASSERT_NE(view, nullptr);
  table::GridModel& model = view->GridWindow().Model();
  const std::wstring stored[] = {L"85", L"70", L"100"};
  Rows expected = OnDisk();
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(model.GetItemText(row, 2), stored[row - 1]);
    Click(view, row);
    program_.Settle();
    view->GridWindow().OnEditTargetCell();
    editor::ui::InPlaceRichEditWindow* target = view->GridWindow().TargetEditor();
    ASSERT_NE(target, nullptr);
    target->Editor().SelectAll();
    ASSERT_TRUE(target->Editor().TypeText(L"Bestätigt."));
    Run(common::cmd::ID_TRANS_OK);
    EXPECT_EQ(model.GetItemText(row, 2), stored[row - 1] + L"K");
    expected[row - 1][1] = stored[row - 1] + L"K";
    expected[row - 1][2] = L"Bestätigt.";
    EXPECT_EQ(OnDisk(), expected);
  }
  EXPECT_TRUE(ui_->Texts().empty());
}

}  // namespace
