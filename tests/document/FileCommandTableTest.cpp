// The file, project and knowledge-base commands as the frame reaches them: which are enabled in
// which state, the buttons that run other commands, the reference format's way back from a
// target file to its bilingual file, and the creation dialog's refusals.
#include "DocTestSupport.h"
#include "app/CommandRouter.h"
#include "common/CommandId.h"
#include "document/FileCommandTable.h"
#include "document/FileCommands.h"
#include "document/LibDialogs.h"
#include "document/ProjectDialogs.h"

namespace {

using doc::FileCommandTable;

// These tests send command ids to the table and check what the document, the recorded dialogs and
// the inner command runner saw. Enabling is asked through a router, as the frame does it, while
// commands are run straight on the table. A command that only stands for another ends in ran_; one
// the table carries out itself leaves ran_ empty and shows in the document or in a dialog hook.
// The table is built on first use and lives as long as one test.
class FileCommandTableTest : public doc_test::DocTest {
 protected:
  FileCommandTable& Table() {
    if (!table_)
      table_ = std::make_unique<FileCommandTable>(Doc(), [this](int id) {
        // The ribbon flag is read while the inner command runs, because it is already down again
        // when OnCommand returns.
        ran_.push_back({id, Doc().RibbonCommand()});
        return true;
      });
    return *table_;
  }
  // As the frame's chain asks.
  bool Enabled(int id) {
    app::CommandRouter router;
    router.Append([this]() -> app::ICommandTarget* { return &Table(); });
    // Serving is checked apart from enabling, so an id nobody handles is reported as that and not
    // just as a wrong enabled state.
    EXPECT_TRUE(router.Serves(id)) << id;
    return router.Update(id).enabled;
  }

  std::unique_ptr<FileCommandTable> table_;
  std::vector<std::pair<int, int>> ran_;  // id and the ribbon flag while it ran
};

TEST_F(FileCommandTableTest, CommandsAreEnabledByTableModeAndTheOpenFile) {
  struct Case {
    const char* state;
    bool tableMode;
    doc::FileKind fileKind;
    std::wstring path;
    bool fileCommands, bilingualOnly, languageButtons;
  };
  // The plain and the reference file have the same kind, Other, yet differ in the language
  // buttons, so the _Ref in the path must decide there. The table mode row repeats the bilingual
  // file's kind and path, so the mode alone accounts for its disabled commands.
  const Case cases[] = {
      {"plain file", false, doc::FileKind::Other, L"/p/a.rtf", true, false, true},
      {"bilingual file", false, doc::FileKind::Bilingual, L"/p/a_Bil.rtf", true, true, true},
      {"target file", false, doc::FileKind::Target, L"/p/a_Tar.rtf", true, false, false},
      {"reference file", false, doc::FileKind::Other, L"/p/a_Ref.rtf", true, false, false},
      {"table mode", true, doc::FileKind::Bilingual, L"/p/a_Bil.rtf", false, false, false},
  };
  for (const Case& c : cases) {
    // Mode and file kind are set through free functions, not on the document, so each case sets
    // all three inputs and inherits nothing from the one before.
    common::SetTableMode(c.tableMode);
    doc::SetOpenFileKind(c.fileKind);
    Doc().SetPathName(c.path, false);
    for (int id : {57600, 57601, 57603, 32867, 32869, 32870, 33277})
      EXPECT_EQ(Enabled(id), c.fileCommands) << c.state << " " << id;
    for (int id : {33163, 33164}) EXPECT_EQ(Enabled(id), c.bilingualOnly) << c.state << " " << id;
    for (int id : {33253, 33257})
      EXPECT_EQ(Enabled(id), c.languageButtons) << c.state << " " << id;
    // Always there: saving under a name, the projects and the knowledge bases.
    for (int id : {32940, 33292, 33295, 33296, 33298, 32853, 32896, 32956})
      EXPECT_TRUE(Enabled(id)) << c.state << " " << id;
  }
}

TEST_F(FileCommandTableTest, ButtonsRunTheirCommandsWithTheRibbonFlag) {
  Doc().SetPathName(Path(L"a_Bil.rtf"), false);
  EXPECT_TRUE(Table().OnCommand(common::cmd::ID_START_TABLE));
  EXPECT_TRUE(Table().OnCommand(common::cmd::ID_START_BIL));
  // Order and flags both count: the table button runs its command with the flag down, the format
  // button with it up.
  EXPECT_EQ(ran_, (std::vector<std::pair<int, int>>{{common::cmd::ID_BIL_TABLE, 0},
                                                    {common::cmd::ID_BIL_FORMAT_TRANSFORM, 1}}));
  EXPECT_FALSE(Doc().RibbonCommand());

  // The language buttons run the knowledge-base choice as the ribbon's.
  int flagInDialog = -1;
  // The hook returns false, so no base is chosen. The starting value -1 would show that the dialog
  // never opened.
  client_.libSelect = [&](doc::LibSelectPresenter&) {
    flagInDialog = Doc().RibbonCommand();
    return false;
  };
  EXPECT_TRUE(Table().OnCommand(common::cmd::ID_BN_SOURCE));
  EXPECT_EQ(flagInDialog, 1);
  EXPECT_FALSE(Doc().RibbonCommand());
  // The hook holds a reference to a local variable and must be gone before the test returns.
  client_.libSelect = nullptr;
}

TEST_F(FileCommandTableTest, ReferenceFormatGoesFromTheTargetToItsBilingualFile) {
  const std::wstring folder = L"VelumirProjects/英中/report/";
  // The three files share one folder and the stem "report"; the way from report_Tar.rtf to
  // report_Bil.rtf and report.vlp rests on these names.
  WriteRtf(folder + L"report_Tar.rtf", "Target text.");
  WriteRtf(folder + L"report_Bil.rtf", "Bilingual text.");
  WriteBytes(folder + L"report.vlp", "\xFF\xFE");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(folder + L"report_Tar.rtf")));
  EXPECT_TRUE(Table().OnCommand(common::cmd::ID_START_BIL));
  // Path, current file, text, kind, project information and title have to change together; one
  // left behind would still describe the target file.
  EXPECT_EQ(Doc().GetPathName(), Path(folder + L"report_Bil.rtf"));
  EXPECT_EQ(Doc().CurrentFilePath(), Doc().GetPathName());
  EXPECT_EQ(Doc().Text().Text(), L"Bilingual text.");
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_EQ(common::ProjectInfoPath(), Path(folder + L"report.vlp"));
  EXPECT_EQ(frame_.GetTitleText(), Doc().GetPathName());
  // For a bilingual file the same button passes a command on; from a target file the table opens
  // the other file itself, so nothing reaches the runner.
  EXPECT_TRUE(ran_.empty());
}

TEST_F(FileCommandTableTest, ReferenceFormatWithoutTheBilingualFileSaysSoAndStays) {
  // Only the path is set and no file is written. The bilingual file is looked for as .rtf although
  // this one is a .docx.
  Doc().SetPathName(Path(L"p/report_Ref.docx"), false);
  ui_.Clear();
  // The command counts as handled even when it ends in a refusal.
  EXPECT_TRUE(Table().OnCommand(common::cmd::ID_START_BIL));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"双语文件（*_Bil.rtf）不存在"});
  EXPECT_EQ(ui_.shown.back().caption, L"温馨提示");
  EXPECT_EQ(Doc().GetPathName(), Path(L"p/report_Ref.docx"));

  // A plain file: nothing happens.
  ui_.Clear();
  Doc().SetPathName(Path(L"p/report.rtf"), false);
  EXPECT_TRUE(Table().OnCommand(common::cmd::ID_START_BIL));
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_TRUE(ran_.empty());
}

TEST_F(FileCommandTableTest, NewProjectAsksForTheDocumentThenCreatesItsProject) {
  WriteRtf(L"docs/report.rtf", "One sentence.");
  // This is the answer the file picker will give.
  ui_.files = {Path(L"docs/report.rtf")};
  bool creationShown = false;
  client_.projectCreate = [&](doc::ProjectCreatePresenter& dialog) {
    creationShown = true;
    // The form already names the source copy: report.rtf becomes report_Ori.rtf.
    EXPECT_EQ(dialog.form.source, L"report_Ori.rtf");
    return false;
  };
  EXPECT_TRUE(Table().OnCommand(common::cmd::ID_FILE_OPEN_PROJECT));
  client_.projectCreate = nullptr;
  EXPECT_EQ(ui_.Texts().front(), L"打开要翻译的文档");
  // Declining the creation dialog leaves the chosen document open under its own path.
  EXPECT_EQ(Doc().GetPathName(), Path(L"docs/report.rtf"));
  EXPECT_TRUE(creationShown);
}

TEST_F(FileCommandTableTest, KnowledgeBaseInformationOfTheOpenBase) {
  doc::LibInfoForm shown;
  int showings = 0;
  client_.libInfo = [&](const doc::LibInfoForm& form) {
    // The form is copied, so it can be checked after the dialog call has ended.
    shown = form;
    ++showings;
  };
  // The base is set by its .idx path, while the form shows the .Kxd path with the same stem.
  Doc().Bases().SetPath(Path(L"kb/kb.idx"));
  EXPECT_TRUE(Table().OnCommand(common::cmd::ID_LIB_SHOW));
  client_.libInfo = nullptr;
  ASSERT_EQ(showings, 1);
  // No information file: the recorded figures stay empty, the live ones count nothing.
  EXPECT_EQ(shown.path, Path(L"kb/kb.Kxd"));
  EXPECT_EQ(shown.name, L"");
  EXPECT_EQ(shown.pairs, L"");
  EXPECT_EQ(shown.livePairs, L"0");
  EXPECT_EQ(shown.userEntries, L"0");
}

TEST_F(FileCommandTableTest, CreationDialogsRefuseWhatCannotBeCreated) {
  // A plain file named "blocker" makes every folder below it impossible to create.
  WriteBytes(L"blocker", "x");
  struct Case {
    std::wstring name, folder, refusal;
  };
  // An empty refusal means the input is accepted. A name of blanks counts as no name, a relative
  // folder is reported by its full path, and missing parent folders are no reason to refuse.
  const Case cases[] = {
      {L"", L"KnowledgeLibs/a/", L"请输入知识库名称。"},
      {L"  ", L"KnowledgeLibs/a/", L"请输入知识库名称。"},
      {L"英中", Path(L"blocker/kb/"), doc::FolderNotWritableMessage(Path(L"blocker/kb/"))},
      {L"英中", L"blocker/kb/", doc::FolderNotWritableMessage(Path(L"blocker/kb/"))},
      {L"英中", L"KnowledgeLibs/deep/er/", L""},
      {L"英中", Path(L"new/"), L""},
  };
  for (const Case& c : cases) {
    doc::LibNewPresenter dialog;
    dialog.form.name = c.name;
    dialog.form.folder = c.folder;
    EXPECT_EQ(dialog.CheckBeforeOk(), c.refusal) << platform::WideToUtf8(c.folder);
  }
  EXPECT_FALSE(platform::FolderExists(Path(L"KnowledgeLibs")));  // checking makes nothing

  doc::ProjectCreatePresenter project(Doc());
  // An empty folder has its own message, different from the one for a folder that can't be
  // written.
  project.form.folder = L"";
  EXPECT_EQ(project.CheckBeforeOk(), L"请输入项目目录。");
  project.form.folder = Path(L"blocker/x");
  EXPECT_EQ(project.CheckBeforeOk(), doc::FolderNotWritableMessage(Path(L"blocker/x")));
  project.form.folder = Path(L"VelumirProjects/英中/report");
  EXPECT_EQ(project.CheckBeforeOk(), L"");
}

}  // namespace
