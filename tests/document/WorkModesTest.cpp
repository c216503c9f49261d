// Table mode in and out of the work pane, and recent files opened in the view of the work mode
// with the caret where work stopped.
#include "DocTestSupport.h"
#include "app/FrameSettingsCommands.h"
#include "app/MainFrameServices.h"
#include "common/AppSettings.h"
#include "document/FileCommands.h"
#include "document/WorkModes.h"
#include "richtext/RtfFile.h"

namespace {

using platform::Answer;

// The work pane: every switch asked for, answered with result; the Word view as the work view.
class WorkPaneFrame : public app::NullMainFrame {
 public:
  // Requests are recorded in order, including those answered with false, so a failed attempt
  // counts in the expected lists.
  std::vector<app::WorkViewKind> switches;
  bool result = true;
  app::IPaneView* workView = nullptr;
  bool SwitchWorkView(app::WorkViewKind kind) override {
    switches.push_back(kind);
    return result;
  }
  app::IPaneView* GetWorkView() override { return workView; }
};

class WorkModesTest : public doc_test::DocTest {
 protected:
  WorkModesTest() {
    // The pane takes the place of the base fixture's frame. The destructor gives the frame back,
    // because pane_ is destroyed before the base class and the client must not be left with it.
    client_.Use(pane_);
    Doc().SetWorkViews(&view_, &grid_);
  }
  ~WorkModesTest() override { client_.Use(frame_); }

  // A saved file with the text, open in the document.
  void OpenSaved(const std::wstring& name, const std::wstring& text) {
    SetText(text);
    // The folder has to exist before the save; some names lie in project folders.
    platform::CreateFolders(platform::FolderOf(Path(name)));
    ASSERT_TRUE(Doc().OnSaveDocument(Path(name)));
    // Opening after the save ties the document to the file, so path, kind and text are those of a
    // file on disk.
    ASSERT_TRUE(Doc().OnOpenDocument(Path(name)));
    ui_.Clear();
  }
  std::wstring Text() const { return doc_->Text().Text(); }
  // The table view in the work pane over an open bilingual file, with unsaved row changes that
  // reached the text behind the table.
  void EnterTableWithChanges() {
    OpenSaved(L"doc_Bil.rtf", L"Disk text.");
    // This call toggles, so table mode must be off beforehand; otherwise it would leave the table.
    modes_.ToggleTableMode();
    ASSERT_TRUE(common::TableMode());
    // The file says "Disk text." and the memory "Edited in the table.", so a test can tell from
    // the text whether the file was read again.
    SetText(L"Edited in the table.");
    grid_.unsaved = true;
    // Stands for the grid's way of writing the file: it saves the text behind the table, so a Yes
    // puts the edited text on disk.
    grid_.fileWriter = [this](const std::wstring& path) {
      return rt::SaveDocumentFile(path, doc_->Text().Doc(), true);
    };
    // Forgets the switch made on entering, so that tests see only those made on leaving.
    pane_.switches.clear();
  }

  WorkPaneFrame pane_;
  fakes::FakeGridView grid_;
  doc::WorkModes modes_{Doc()};
};

TEST_F(WorkModesTest, TableModeIsOnlyForTheBilingualFile) {
  OpenSaved(L"report_Ori.rtf", L"Source text.");
  modes_.ToggleTableMode();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, L"请先回到双语文件再试。");
  EXPECT_EQ(ui_.shown[0].caption, L"温馨提示");
  EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Information);
  EXPECT_FALSE(common::TableMode());
  // The refusal comes before the pane is asked for anything.
  EXPECT_TRUE(pane_.switches.empty());
  EXPECT_FALSE(modes_.BilingualFileOpen());

  OpenSaved(L"report_Bil.rtf", L"Pair text.");
  EXPECT_TRUE(modes_.BilingualFileOpen());
  // The pane now refuses the table view. The mode must stay off, or later commands would act on a
  // table that is not shown.
  pane_.result = false;
  modes_.ToggleTableMode();
  EXPECT_EQ(ui_.LastText(), L"未能进入双语表格模式！");
  EXPECT_FALSE(common::TableMode());

  pane_.result = true;
  // Marked as modified to show that a successful entry leaves the document unmodified.
  Doc().SetModified(true);
  ui_.Clear();
  modes_.ToggleTableMode();
  EXPECT_TRUE(common::TableMode());
  EXPECT_TRUE(modes_.TableModeOn());
  EXPECT_FALSE(Doc().IsModified());
  // One request from the refused attempt and one from the successful one.
  EXPECT_EQ(pane_.switches, (std::vector{app::WorkViewKind::Table, app::WorkViewKind::Table}));
  EXPECT_EQ(view_.removeProtectMarksCalls, 2);  // the segment marks go first, each time
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(WorkModesTest, LeavingReadsTheBilingualFileAgainWithTheAnsweredChanges) {
  struct Case {
    Answer answer;
    std::wstring text;  // after leaving
    int saves;
  } cases[] = {{Answer::No, L"Disk text.", 0}, {Answer::Yes, L"Edited in the table.", 1}};
  // After No the file is read as it was, so the edit is gone and nothing was saved. After Yes the
  // rows are saved once and the same reading brings the edited text.
  for (const Case& c : cases) {
    EnterTableWithChanges();
    grid_.saves = 0;
    grid_.rowsWritten = false;
    ui_.answers = {c.answer};
    modes_.ToggleTableMode();
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"双语表格内容已经被修改是否保存？"});
    EXPECT_FALSE(common::TableMode());
    EXPECT_EQ(pane_.switches, std::vector{app::WorkViewKind::RichText});
    EXPECT_EQ(grid_.saves, c.saves);
    EXPECT_EQ(Text(), c.text);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), Path(L"doc_Bil.rtf"));
    EXPECT_EQ(Doc().CurrentFilePath(), Path(L"doc_Bil.rtf"));
  }
}

// Leaving reads the file again: when a Yes could not write the rows, the table stays with them.
TEST_F(WorkModesTest, AYesThatCannotWriteTheRowsStaysInTheTable) {
  struct Case {
    const char* name;
    bool saveFails, writeFails;
  } cases[] = {{"the rows are not saved", true, false}, {"the file is not written", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case ends still in table mode, and EnterTableWithChanges needs it off to enter.
    common::SetTableMode(false);
    EnterTableWithChanges();
    grid_.saveFails = c.saveFails;
    // Set after EnterTableWithChanges, which installs a working writer. This one fails in the
    // second step: the rows are saved, but the file is not.
    if (c.writeFails) grid_.fileWriter = [](const std::wstring&) { return false; };
    ui_.answers = {Answer::Yes};
    modes_.ToggleTableMode();
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"双语表格内容已经被修改是否保存？"});
    EXPECT_TRUE(common::TableMode());
    EXPECT_TRUE(pane_.switches.empty());
    // Had the file been read again, the text would be "Disk text." and the only copy of the
    // changes would be lost.
    EXPECT_EQ(Text(), L"Edited in the table.");
    // Reset for the next case; the writer needs no reset, since entering sets it anew.
    grid_.saveFails = false;
  }
}

TEST_F(WorkModesTest, RowsWrittenAlreadyAreNotWrittenTwiceAndAFailedSwitchStaysInTheTable) {
  EnterTableWithChanges();
  // Rows already written make the Yes skip the save, so the count stays 0. The switch is then
  // refused, and the mode must remain on.
  grid_.rowsWritten = true;
  pane_.result = false;
  ui_.answers = {Answer::Yes};
  modes_.ToggleTableMode();
  EXPECT_EQ(grid_.saves, 0);
  EXPECT_EQ(ui_.LastText(), L"未能进入Rtf工作模式（环境)！");
  EXPECT_TRUE(common::TableMode());
  // The result is 0 while the pane still refuses, and also 0 below where table mode is off, so it
  // does not tell these cases apart.
  EXPECT_EQ(modes_.LeaveTableMode(), 0);

  // Without table mode there is nothing to leave.
  common::SetTableMode(false);
  pane_.switches.clear();
  EXPECT_EQ(modes_.LeaveTableMode(), 0);
  EXPECT_TRUE(pane_.switches.empty());
}

TEST_F(WorkModesTest, InWordModeLeavingReopensTheFileInWord) {
  fakes::FakeWordView word;
  pane_.workView = &word;
  OpenSaved(L"doc_Bil.rtf", L"Pair text.");
  modes_.ToggleTableMode();
  // Changed only after the table was entered: the work mode at the time of leaving decides which
  // view is asked for, here Word in place of rich text.
  common::TheSettings().workMode = common::WorkMode::Doc;
  pane_.switches.clear();
  pane_.result = false;
  modes_.ToggleTableMode();
  EXPECT_EQ(ui_.LastText(), L"未能进入Word工作模式（环境）！");
  EXPECT_TRUE(common::TableMode());
  pane_.result = true;
  // The failed attempt left table mode on, so the same toggle is again a request to leave.
  modes_.ToggleTableMode();
  EXPECT_FALSE(common::TableMode());
  EXPECT_EQ(pane_.switches, (std::vector{app::WorkViewKind::Word, app::WorkViewKind::Word}));
  // Two switches were asked for but only one file was opened: the file goes to Word only after the
  // pane has accepted the switch.
  EXPECT_EQ(word.opened, std::vector<std::wstring>{Path(L"doc_Bil.rtf")});
}

// A project's bilingual file whose information file, as another program writes it, puts the
// caret at 7; and its source file.
class RecentFilesTest : public WorkModesTest {
 protected:
  void SetUp() override {
    platform::CreateFolders(Path(kFolder));
    SetText(L"0123456789 text");
    ASSERT_TRUE(Doc().OnSaveDocument(Path(kBilingual)));
    ASSERT_TRUE(Doc().OnSaveDocument(Path(kSource)));
    WriteBytes(std::wstring(kFolder) + L"report.vlp",
               "\xFF\xFE" + std::string("[\0B\0I\0L\0]\0\r\0\n\0L\0A\0S\0T\0P\0O\0S\0=\0"
                                        "7\0\r\0\n\0", 40));
    // The document is emptied, so text found later can only come from the file a test opens.
    SetText(L"");
    Doc().SetModified(false);
    ui_.Clear();
  }
  static constexpr const wchar_t* kFolder = L"VelumirProjects/英中/report/";
  static constexpr const wchar_t* kBilingual = L"VelumirProjects/英中/report/report_Bil.rtf";
  static constexpr const wchar_t* kSource = L"VelumirProjects/英中/report/report_Ori.rtf";
};

TEST_F(RecentFilesTest, ABilingualFileOpensAtItsLastPositionAndASourceFileAtTheStart) {
  EXPECT_EQ(modes_.OpenRecentDocument(Path(kBilingual)), 0);
  EXPECT_EQ(Text(), L"0123456789 text");
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  // An empty selection at 7, the position from the information file, not a selected range.
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{7, 7}));
  EXPECT_EQ(Doc().CurrentFilePath(), Path(kBilingual));
  EXPECT_EQ(app::TheApp().recentFiles.Entry(0), Path(kBilingual));
  EXPECT_EQ(rt::ProtectMarkup(), 1);
  EXPECT_EQ(view_.activateCalls, 1);
  EXPECT_TRUE(ui_.shown.empty());

  EXPECT_EQ(modes_.OpenRecentDocument(Path(kSource)), 0);
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Source);
  // The source file lies in the same project folder as the stored position, but that position
  // belongs to the bilingual file and must not be used here.
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{0, 0}));
  EXPECT_EQ(rt::ProtectMarkup(), 1);
}

TEST_F(RecentFilesTest, AMissingFileIsReportedAndChangesNoMode) {
  const std::wstring missing = Path(L"gone_Bil.rtf");
  rt::SetProtectMarkup(true);
  // The result is 0 as for a file that did open in this mode, so the message is what reports the
  // failure.
  EXPECT_EQ(modes_.OpenRecentDocument(missing), 0);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"无法打开文件：" + missing});
  EXPECT_EQ(rt::ProtectMarkup(), 1);
  EXPECT_FALSE(common::TableMode());
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Rtf);
  EXPECT_TRUE(pane_.switches.empty());
  EXPECT_EQ(view_.activateCalls, 0);
}

TEST_F(RecentFilesTest, InTableModeARecentFileIsRefused) {
  common::SetTableMode(true);
  modes_.OpenRecentFile(Path(kBilingual));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"请回到双语单栏状态，再打开此文档"});
  // Still the empty text left by SetUp: the refusal comes before anything is read.
  EXPECT_EQ(Text(), L"");
  // The same call goes through once table mode is off, so the mode alone was the reason for the
  // refusal.
  common::SetTableMode(false);
  modes_.OpenRecentFile(Path(kBilingual));
  EXPECT_EQ(Text(), L"0123456789 text");
}

TEST_F(RecentFilesTest, InWordModeWordOpensItAndNamesTheFile) {
  fakes::FakeWordView word;
  pane_.workView = &word;
  common::TheSettings().workMode = common::WorkMode::Doc;
  Doc().SetModified(true);
  // Word has no document afterwards: nothing is taken over.
  EXPECT_EQ(modes_.OpenRecentDocument(L"/docs/notes.txt"), 0);
  // The modified flag is cleared although Word took over no document.
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_TRUE(ui_.shown.empty());

  word.documentFolder = L"/docs";
  word.documentName = L"notes_Ori.txt";
  // A file Word could not open (it said why and shows the previous one): nothing is taken.
  word.opens = false;
  // Kept to show that a failed opening leaves the path alone, even though Word still reports a
  // document, its previous one.
  const std::wstring before = Doc().GetPathName();
  EXPECT_EQ(modes_.OpenRecentDocument(L"/docs/gone_Bil.rtf"), 0);
  EXPECT_EQ(Doc().GetPathName(), before);
  EXPECT_TRUE(ui_.shown.empty());
  // The fake records the failed request too. It is removed here so that the list below holds only
  // the other two.
  word.opened.pop_back();
  word.opens = true;
  // The result is 1 only here, where Word opened the file and the document took over its name; the
  // two calls above gave 0.
  EXPECT_EQ(modes_.OpenRecentDocument(L"/docs/notes_Ori.txt"), 1);
  EXPECT_EQ(word.opened,
            (std::vector<std::wstring>{L"/docs/notes.txt", L"/docs/notes_Ori.txt"}));
  EXPECT_EQ(Doc().GetPathName(), L"/docs/notes_Ori.txt");
  EXPECT_EQ(app::TheApp().recentFiles.Entry(0), L"/docs/notes_Ori.txt");
  // The kind follows from the _Ori marker in the name Word reports, not from the extension.
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Source);
  EXPECT_EQ(Doc().CurrentFilePath(), L"/docs/notes_Ori.txt");
  EXPECT_EQ(pane_.GetTitleText(), L"/docs/notes_Ori.txt");
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{doc::kTxtInWordAdvice});
}

}  // namespace
