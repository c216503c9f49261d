// Work in the started program's table view is not dropped on the way out: a target typed into
// the row's editor with real keys and not confirmed, and a mark, are asked about when the table
// is left (32811), on File Save (Ctrl+S) and when the program closes; Yes writes them, Cancel at
// the close keeps the program open with the work in the table, and so does a save that fails. A working file of a plain-text
// name is written back as plain text. A bilingual file that cannot be saved stops the view and
// export commands with the writer's reason, and the bilingual document stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/CommandId.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "document/ViewCommands.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "richtext/RtfTextFunctions.h"
#include "support/ProgramDocument.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "TableProgram.h"

namespace {

namespace fs = std::filesystem;
using app_test::FileRows;
using app_test::kTableModeCommand;
using app_test::WaitFor;
using platform::Answer;

constexpr const char* kRtfFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
    "\\pard\\f0\\fs20 \\{0>First source.<\\}85\\{>First target.<0\\} "
    "\\{0>Second source.<\\}70\\{>Second target.<0\\}\\par\n"
    "\\{0>Third source.<\\}100\\{>Third target.<0\\}\\par\n}";

constexpr const char* kTextFile =
    "{0>First source.<}85{>First target.<0} {0>Second source.<}70{>Second target.<0}\r\n"
    "{0>Third source.<}100{>Third target.<0}\r\n";

constexpr int kMarkCommand = 33096;
const std::wstring kQuestion(table::ui::kTableModified);

std::vector<std::wstring> Targets(const std::wstring& path) {
  std::vector<std::wstring> out;
  for (const auto& row : FileRows(path)) out.push_back(row[2]);
  return out;
}

// The table entered from the bilingual file of the command line.
class TableWork : public app_test::TableProgramTest {
 protected:
  TableWork(const char* name, const char* file) : TableProgramTest(name, file) {}

  void EnterTable() {
    ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
    program_->Settle();
    ASSERT_NE(Table(), nullptr);
    grid_ = &Table()->GridWindow();
    ui_.Clear();
  }
  table::GridModel& Model() { return grid_->Model(); }

  // A click on the row's value cell brings the editors over the row; the target editor takes
  // the keyboard, and the text is typed over its whole content with real keys.
  void TypeTarget(int row, const std::string& text) {
    table::CellRect r;
    ASSERT_TRUE(Model().GetCellRect(row, 2, r));
    Model().OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
    Model().OnLButtonUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    program_->Settle();
    editor::ui::InPlaceRichEditWindow* target = grid_->TargetEditor();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(WaitFor([&] { return target->IsShownOnScreen() && target->Row() == row; }))
        << "no target editor over row " << row;
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_))),
              0);
    target->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return target->HasFocus(); })) << "the editor took no focus";
    target->Editor().SelectAll();
    ASSERT_EQ(app_test::Xdotool("type --delay 30 '" + text + "'"), 0);
    const std::wstring wanted(text.begin(), text.end());
    ASSERT_TRUE(WaitFor([&] { return target->Editor().Text() == wanted; }))
        << "the editor holds " << platform::WideToUtf8(std::wstring(target->Editor().Text()));
    ui_.Clear();
  }

  // Ctrl+S as the translator presses it, in the editor that has the keyboard.
  void PressSave() {
    const std::size_t before = ui_.shown.size();
    ASSERT_EQ(app_test::Xdotool("key --delay 40 ctrl+s"), 0);
    ASSERT_TRUE(WaitFor([&] { return ui_.shown.size() > before; })) << "Ctrl+S asked nothing";
  }

  // The main window closed as the user closes it: a failure at once when the close is refused
  // (the answers are given as it asks), else success once the window has gone.
  ::testing::AssertionResult CloseProgram() {
    if (!frame_->Close(false)) return ::testing::AssertionFailure() << "the close was refused";
    program_->Settle();
    return WaitFor([] { return wxTheApp->GetTopWindow() == nullptr; }) << " for the main window to go";
  }

  table::ui::CGridCtrl* grid_ = nullptr;
};

class TableUnsavedWorkTest : public TableWork {
 protected:
  TableUnsavedWorkTest() : TableWork("claims_Bil.rtf", kRtfFile) {}
};

// Each road out of the table with a target typed and not confirmed: the table's question, and
// the typed target in the file after Yes.
TEST_F(TableUnsavedWorkTest, ATypedTargetIsAskedAboutAndYesWritesItOnEveryRoad) {
  struct Road {
    const char* name;
    std::function<void()> leave;
    platform::Buttons buttons;
  };
  const Road roads[] = {
      {"leaving the table",
       [this] {
         ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
         program_->Settle();
         EXPECT_EQ(Table(), nullptr);
       },
       platform::Buttons::YesNo},
      {"Ctrl+S", [this] { PressSave(); }, platform::Buttons::YesNo},
      {"closing the program",
       [this] { EXPECT_TRUE(CloseProgram()) << "the program stayed"; },
       platform::Buttons::YesNoCancel},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    if (!wxTheApp || !wxTheApp->GetTopWindow()) break;  // the close comes last
    { std::ofstream(path_, std::ios::binary) << rtf_; }
    if (Table()) ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
    program_->Settle();
    EnterTable();
    TypeTarget(2, "Typed.");
    road.leave();
    ASSERT_EQ(ui_.Texts(), std::vector<std::wstring>{kQuestion});
    EXPECT_EQ(ui_.shown[0].buttons, road.buttons);
    EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Question);
    EXPECT_EQ(Targets(Path()),
              (std::vector<std::wstring>{L"First target.", L"Typed.", L"Third target."}));
    // The stored values stay; the file is still RTF.
    EXPECT_EQ(FileRows(Path())[1][1], L"70");
    EXPECT_TRUE(app_test::FileBytes(path_).starts_with("{\\rtf"));
  }
}

// No keeps the file as it was; the typed target stays in the table while the table is open.
TEST_F(TableUnsavedWorkTest, NoOnSaveKeepsTheFileAndTheTableStillHoldsTheTypedTarget) {
  EnterTable();
  TypeTarget(2, "Typed.");
  ui_.answers = {Answer::No};
  PressSave();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kQuestion});
  EXPECT_EQ(Targets(Path()),
            (std::vector<std::wstring>{L"First target.", L"Second target.", L"Third target."}));
  EXPECT_EQ(rt::RtfToPlainText(Model().GetItemText(2, 3)), L"Typed.");
  EXPECT_TRUE(Table()->HasUnsavedChanges());

  // Leaving asks once more, and Yes now writes it.
  ui_.Clear();
  ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
  program_->Settle();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kQuestion});
  EXPECT_EQ(Targets(Path()),
            (std::vector<std::wstring>{L"First target.", L"Typed.", L"Third target."}));
  // The bilingual view shows what the table wrote.
  const std::wstring text(test_support::ProgramDocument()->Text().Text());
  EXPECT_NE(text.find(L"{0>Second source.<}70{>Typed.<0}"), std::wstring::npos) << text.size();
}

// The close asks about a mark too; Cancel keeps the program, the table and its work, and the
// next close with Yes writes the typed target with its mark.
TEST_F(TableUnsavedWorkTest, CancelAtTheCloseKeepsTheProgramAndYesThenWritesTheWork) {
  EnterTable();
  TypeTarget(2, "Typed and marked.");
  editor::ui::InPlaceRichEditWindow* target = grid_->TargetEditor();
  target->Editor().SetSel(0, 5);
  ASSERT_TRUE(frame_->ExecuteCommand(kMarkCommand));
  program_->Settle();
  const std::string before = app_test::FileBytes(path_);

  ui_.answers = {Answer::Cancel};
  EXPECT_FALSE(CloseProgram());
  ASSERT_EQ(ui_.Texts(), std::vector<std::wstring>{kQuestion});
  EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNoCancel);
  ASSERT_EQ(wxTheApp->GetTopWindow(), frame_);
  EXPECT_TRUE(frame_->IsShown());
  ASSERT_NE(Table(), nullptr);
  EXPECT_TRUE(common::TableMode());
  EXPECT_EQ(app_test::FileBytes(path_), before);
  EXPECT_EQ(rt::RtfToPlainText(Model().GetItemText(2, 3)), L"Typed and marked.");
  EXPECT_EQ(app_test::MarksIn(Model().GetItemText(2, 3)), (app_test::MarkSpans{{0, 5}}));

  ui_.Clear();
  ui_.answers = {Answer::Yes};
  EXPECT_TRUE(CloseProgram());
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_EQ(ui_.shown[0].text, kQuestion);
  table::SegmentWriter reader;
  ASSERT_TRUE(reader.Load(Path()));
  const std::vector<table::SegmentRow> rows = reader.Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rt::RtfToPlainText(rows[1].target), L"Typed and marked.");
  EXPECT_EQ(app_test::MarksIn(rows[1].target), (app_test::MarkSpans{{0, 5}}));
}

// A Yes whose save fails says why and keeps the work in the table, on leaving the table and at
// the close (which then keeps the program open); once the file can be written, it gets it.
TEST_F(TableUnsavedWorkTest, AFailedSaveKeepsTheTableAndItsWork) {
  struct Road {
    const char* name;
    std::function<bool()> leave;  // true when the table went
  };
  const Road roads[] = {
      {"leaving the table",
       [this] {
         EXPECT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
         program_->Settle();
         return Table() == nullptr;
       }},
      {"closing the program", [this] { return static_cast<bool>(CloseProgram()); }},
  };
  EnterTable();
  TypeTarget(2, "Typed.");
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    fs::remove(path_);
    fs::create_directory(path_);
    ui_.Clear();
    ui_.answers = {Answer::Yes};
    EXPECT_FALSE(road.leave());
    ASSERT_EQ(ui_.shown.size(), 2u);
    EXPECT_EQ(ui_.shown[0].text, kQuestion);
    EXPECT_TRUE(ui_.shown[1].text.starts_with(L"保存文档失败。\n"));
    EXPECT_NE(ui_.shown[1].text.find(Path()), std::wstring::npos);
    ASSERT_EQ(wxTheApp->GetTopWindow(), frame_);
    ASSERT_NE(Table(), nullptr);
    EXPECT_TRUE(common::TableMode());
    EXPECT_TRUE(Table()->HasUnsavedChanges());
    EXPECT_EQ(rt::RtfToPlainText(Model().GetItemText(2, 3)), L"Typed.");
    fs::remove(path_);
  }
  ui_.Clear();
  ui_.answers = {Answer::Yes};
  EXPECT_TRUE(CloseProgram());
  EXPECT_EQ(Targets(Path()),
            (std::vector<std::wstring>{L"First target.", L"Typed.", L"Third target."}));
}

// Without anything unsaved the close asks nothing about the table.
TEST_F(TableUnsavedWorkTest, TheCloseAsksNothingWhenTheTableHoldsNothingUnsaved) {
  EnterTable();
  const std::string before = app_test::FileBytes(path_);
  EXPECT_TRUE(CloseProgram());
  for (const std::wstring& text : ui_.Texts()) EXPECT_NE(text, kQuestion);
  EXPECT_EQ(app_test::FileBytes(path_), before);
}

class PlainTextTableTest : public TableWork {
 protected:
  PlainTextTableTest() : TableWork("claims_Bil.txt", kTextFile) {}
};

// A working file made from a text source stays text: its pairs read back whole, in the table
// and in the bilingual view.
TEST_F(PlainTextTableTest, TheTableWritesATextWorkingFileAsText) {
  EnterTable();
  ASSERT_EQ(Model().GetRowCount(), 4);
  TypeTarget(2, "Typed.");
  PressSave();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kQuestion});
  const std::string bytes = app_test::FileBytes(path_);
  EXPECT_FALSE(bytes.starts_with("{\\rtf")) << bytes.substr(0, 40);
  EXPECT_NE(bytes.find("{0>Second source.<}70{>Typed.<0}"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("{0>First source.<}85{>First target.<0}"), std::string::npos) << bytes;
  // The line between the paragraphs stays.
  EXPECT_NE(bytes.find("<0}\r\n{0>Third source."), std::string::npos) << bytes;

  ui_.Clear();
  ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
  program_->Settle();
  EXPECT_TRUE(ui_.shown.empty()) << platform::WideToUtf8(ui_.LastText());
  const std::wstring text(test_support::ProgramDocument()->Text().Text());
  EXPECT_EQ(text.find(L"rtf1"), std::wstring::npos);
  EXPECT_NE(text.find(L"{0>Second source.<}70{>Typed.<0}"), std::wstring::npos);
  EnterTable();
  EXPECT_EQ(Targets(Path()),
            (std::vector<std::wstring>{L"First target.", L"Typed.", L"Third target."}));
  EXPECT_EQ(rt::RtfToPlainText(Model().GetItemText(2, 3)), L"Typed.");
}

class FailedBilingualSaveTest : public TableWork {
 protected:
  FailedBilingualSaveTest() : TableWork("claims_Bil.rtf", kRtfFile) {}
  fs::path Sibling(const char* name) const { return folder_.Path() / name; }
};

// A folder where the bilingual file stood makes its save fail: the command says why and stops
// before any question or any file of the view, and the bilingual document stays open as it was.
TEST_F(FailedBilingualSaveTest, TheViewAndExportCommandsStopWhenTheBilingualFileCannotBeSaved) {
  struct Case {
    const char* name;
    int command;
  };
  const Case cases[] = {{"view source", common::cmd::ID_LANGUAGE_ORI},
                        {"view target", common::cmd::ID_LANGUAGE_TAR},
                        {"export the translation", common::cmd::ID_FILE_OUTPUT_TAR}};
  doc::CVelumirDoc* document = test_support::ProgramDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  const std::wstring text(document->Text().Text());
  fs::remove(path_);
  fs::create_directory(path_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    ui_.answers = {Answer::Yes, Answer::Yes};
    ASSERT_TRUE(frame_->ExecuteCommand(c.command));
    program_->Settle();
    ASSERT_EQ(ui_.shown.size(), 1u) << platform::WideToUtf8(ui_.LastText());
    const std::wstring& said = ui_.shown[0].text;
    EXPECT_TRUE(said.starts_with(L"保存文档失败。\n")) << platform::WideToUtf8(said);
    EXPECT_NE(said.find(Path()), std::wstring::npos) << "the file is named";
    EXPECT_EQ(document->GetPathName(), Path());
    EXPECT_EQ(std::wstring(document->Text().Text()), text);
    EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
    for (const char* name : {"claims_Ori.rtf", "claims_Tar.rtf", "claims_Bil_Backup.rtf"})
      EXPECT_FALSE(fs::exists(Sibling(name))) << name;
  }
}

// The bilingual file saved, but the source file cannot be written: the document goes back to
// the bilingual file instead of staying a source-only text under the source's name.
TEST_F(FailedBilingualSaveTest, ASourceFileThatCannotBeWrittenLeavesTheBilingualFileOpen) {
  doc::CVelumirDoc* document = test_support::ProgramDocument();
  ASSERT_NE(document, nullptr);
  const std::wstring text(document->Text().Text());
  fs::create_directory(Sibling("claims_Ori.rtf"));
  ui_.Clear();
  ui_.answers = {Answer::Yes};
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_LANGUAGE_ORI));
  program_->Settle();
  ASSERT_EQ(ui_.shown.size(), 2u);
  EXPECT_EQ(ui_.shown[0].text, L"是否更新原文文件？");
  EXPECT_TRUE(ui_.shown[1].text.starts_with(L"保存文档失败。\n"));
  EXPECT_NE(ui_.shown[1].text.find(L"claims_Ori.rtf"), std::wstring::npos);
  EXPECT_EQ(document->GetPathName(), Path());
  EXPECT_EQ(std::wstring(document->Text().Text()), text);
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_FALSE(document->IsModified());
}

}  // namespace
