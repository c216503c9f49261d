// Projects: the names a document's project gets (cut to fit the system's limits for a long
// name), the silent creation with its files, the project sentence library, binding an opened
// file to its project and its caret, the file commands' classification of project files, and
// creation with the dialog; a creation refused or failing halfway leaves nothing behind.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "DocTestSupport.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "fakes/FakeServices.h"
#include "document/CloudRequests.h"
#include "document/FileCommands.h"
#include "document/ProjectDialogs.h"
#include "document/Projects.h"
#include "document/ViewCommands.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "services/terms/ITerms.h"

namespace {

using platform::Answer;

class ProjectsFakeTerms : public terms::ITerms {
 public:
  std::wstring BoundPath() const override { return bound; }
  void CloseTermFile() override { bound.clear(), events.push_back(L"close"); }
  int OpenTermFile(const std::wstring& path) override {
    bound = path;
    events.push_back(L"open " + path);
    return 1;
  }
  bool LoadTermFile(const std::wstring& path, bool) override {
    events.push_back(L"load " + path);
    return true;
  }
  void SaveTermFile() override { events.push_back(L"save"); }
  bool IsChanged() const override { return false; }
  void SetChanged(bool) override {}
  std::wstring AddTerm(const std::wstring& line, int, bool, bool) override { return line; }
  std::wstring bound;
  std::vector<std::wstring> events;
};

class ProjectsTest : public doc_test::DocTest {
 protected:
  ProjectsTest() {
    Doc().Links().terms = &terms_;
    ui_.answers.clear();
  }
  ~ProjectsTest() override {
    Doc().Links().wordView = nullptr;  // a test's own Word view is gone by now
    Doc().UseProjectRuns(nullptr);
    client_.projectCreate = nullptr;
  }
  // A plain document "report.rtf" in the scratch folder, open in the document.
  void OpenPlainDocument(const std::wstring& text = L"First sentence. Second one.") {
    SetText(text);
    ASSERT_TRUE(Doc().OnSaveDocument(Path(L"report.rtf")));
    ASSERT_TRUE(Doc().OnOpenDocument(Path(L"report.rtf")));
  }
  std::wstring ProjectFile(const std::wstring& name) const {
    return L"VelumirProjects/英中/report/" + name;
  }
  // The project of report.rtf made once, then Doc mode with word as its view; bilingual gets
  // the bytes of the project's bilingual file.
  void MadeBeforeNowInWordMode(fakes::FakeWordView& word, std::string& bilingual) {
    OpenPlainDocument();
    ASSERT_TRUE(Doc().CreateProjectSilently(Path(L"report.rtf"), L"_Bil"));
    bilingual = ReadBytes(ProjectFile(L"report_Bil.rtf"));
    Doc().Links().wordView = &word;
    common::TheSettings().workMode = common::WorkMode::Doc;
  }
  // The project of the open document made silently or through the creation dialog (with
  // its follow-up runs off).
  bool CreateOnRoad(bool dialogRoad) {
    if (!dialogRoad) return Doc().CreateProjectSilently(Doc().GetPathName(), L"_Bil");
    client_.projectCreate = [](doc::ProjectCreatePresenter& dialog) {
      dialog.OnPreFormClicked(false);
      return true;
    };
    return Doc().CreateProject(Doc().GetPathName(), L"_Bil");
  }
  // Everything under the scratch folder's projects folder, as paths below it.
  std::vector<std::wstring> ProjectEntries() const {
    std::vector<std::wstring> entries;
    const std::filesystem::path projects = platform::NativePath(Path(L"VelumirProjects"));
    if (!std::filesystem::exists(projects)) return entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(projects))
      entries.push_back(
          platform::Utf8ToWide(std::filesystem::relative(entry.path(), projects).string()));
    return entries;
  }
  // A plain-text document of one sentence saved under name and open in the document.
  void OpenText(const std::wstring& name) {
    SetText(L"The sensor layer is mounted on the cooling plate.");
    ASSERT_TRUE(Doc().OnSaveDocument(Path(name)));
    ASSERT_TRUE(Doc().OnOpenDocument(Path(name)));
  }
  ProjectsFakeTerms terms_;
};

std::size_t Bytes(std::wstring_view text) { return platform::WideToUtf8(text).size(); }

const common::Direction kEnglishToChinese(common::Lang::English, common::Lang::Chinese);
const std::wstring kLongAscii(248, L'a');    // 248 bytes
const std::wstring kChinese100(100, L'专');  // 300 bytes: a name on an NTFS or SMB disk
const std::wstring kChinese80(80, L'利');    // 240 bytes

// In Doc mode a project made again opens its bilingual file in Word; when Word cannot, the
// creation stops before the active document is saved over that file.
TEST_F(ProjectsTest, InWordModeABilingualFileWordCannotOpenIsNeverSavedOver) {
  fakes::FakeWordView word;
  std::string bilingual;
  ASSERT_NO_FATAL_FAILURE(MadeBeforeNowInWordMode(word, bilingual));
  struct Case {
    bool opens;
    bool created;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.opens);
    word.opens = c.opens;
    word.opened.clear();
    word.savedAs.clear();
    EXPECT_EQ(Doc().CreateProjectSilently(Path(L"report.rtf"), L"_Bil"), c.created);
    EXPECT_EQ(word.opened, std::vector<std::wstring>{Path(ProjectFile(L"report_Bil.rtf"))});
    const bool savedOver =
        std::find(word.savedAs.begin(), word.savedAs.end(),
                  Path(ProjectFile(L"report_Bil.rtf"))) != word.savedAs.end();
    EXPECT_EQ(savedOver, c.opens);  // saved only as the document Word opened from it
    EXPECT_EQ(ReadBytes(ProjectFile(L"report_Bil.rtf")), bilingual);
  }
}

// The same through the creation dialog: the files kept (every replace question answered No)
// and Word unable to open the bilingual file, the creation ends there without its message.
TEST_F(ProjectsTest, InWordModeTheDialogRoadStopsWhenWordCannotOpenTheBilingualFile) {
  fakes::FakeWordView word;
  std::string bilingual;
  ASSERT_NO_FATAL_FAILURE(MadeBeforeNowInWordMode(word, bilingual));
  client_.projectCreate = [](doc::ProjectCreatePresenter& dialog) {
    dialog.OnPreFormClicked(false);
    return true;
  };
  for (const bool opens : {false, true}) {
    SCOPED_TRACE(opens);
    word.opens = opens;
    word.opened.clear();
    ui_.Clear();
    ui_.answers.assign(6, Answer::No);
    EXPECT_EQ(Doc().CreateProject(Path(L"report.rtf"), L"_Bil"), opens);
    EXPECT_TRUE(word.savedAs.empty());  // nothing saved over the kept files
    ASSERT_FALSE(word.opened.empty());
    EXPECT_EQ(word.opened.front(), Path(ProjectFile(L"report_Bil.rtf")));
    EXPECT_EQ(word.opened.size(), opens ? 2u : 1u);
    EXPECT_EQ(ReadBytes(ProjectFile(L"report_Bil.rtf")), bilingual);
  }
}

TEST_F(ProjectsTest, NamesOfAProjectFromItsDocument) {
  struct Case {
    std::wstring path, folder, source, bilingual, target;
  };
  const std::wstring projects = Path(L"VelumirProjects/英中/");
  const Case cases[] = {
      {L"/d/report.docx", projects + L"report", L"report_Ori.docx", L"report_Bil.docx",
       L"report_Tar.docx"},
      {L"/d/notes", projects + L"notes", L"notes_Ori.rtf", L"notes_Bil.rtf", L"notes_Tar.rtf"},
      {L"/d/a_b.rtf", projects + L"a_b", L"a_b_Ori.rtf", L"a_b_Bil.rtf", L"a_b_Tar.rtf"},
      {L"/d/v1.2.txt", projects + L"v1.2", L"v1.2_Ori.txt", L"v1.2_Bil.txt", L"v1.2_Tar.txt"}};
  for (const Case& c : cases) {
    doc::ProjectFileNames names;
    ASSERT_TRUE(doc::ProjectNamesFromPath(c.path, kEnglishToChinese, names)) << c.path;
    EXPECT_EQ(names.folder, c.folder);
    EXPECT_EQ(names.source, c.source);
    EXPECT_EQ(names.bilingual, c.bilingual);
    EXPECT_EQ(names.target, c.target);
  }
  doc::ProjectFileNames names;
  EXPECT_FALSE(doc::ProjectNamesFromPath(L"report.rtf", kEnglishToChinese, names));
  EXPECT_FALSE(Doc().CreateProjectSilently(L"report.rtf", L"_Bil"));
}

TEST_F(ProjectsTest, MarkersKindsAndSiblings) {
  EXPECT_EQ(doc::FileKindOf(L"/p/a_Bil.rtf"), doc::FileKind::Bilingual);
  EXPECT_EQ(doc::FileKindOf(L"/p/a_Ori.doc"), doc::FileKind::Source);
  EXPECT_EQ(doc::FileKindOf(L"/p/a_Tar.rtf"), doc::FileKind::Target);
  EXPECT_EQ(doc::FileKindOf(L"/p/a_Ref.rtf"), doc::FileKind::Other);
  EXPECT_TRUE(doc::IsProjectFileName(L"/p/a_Ref.rtf"));
  EXPECT_FALSE(doc::IsProjectFileName(L"/p/_Bil.rtf"));  // the marker must follow a character
  EXPECT_FALSE(doc::IsProjectFileName(L"/p_Bil.x/a.rtf"));
  EXPECT_EQ(doc::ProjectSiblingPath(L"/p/report_Bil.docx", L"vlp"), L"/p/report.vlp");
  EXPECT_EQ(doc::ProjectSiblingPath(L"/p/a_b_Tar.rtf", L"ter"), L"/p/a_b.ter");
}

TEST_F(ProjectsTest, SilentCreationMakesTheProjectFilesAndOpensTheBilingualFile) {
  OpenPlainDocument();
  SetConfig(L"USER", L"UserName", L"li");
  common::TheSettings().account.nickname = L"nick";
  ASSERT_TRUE(Doc().CreateProjectSilently(Doc().GetPathName(), L"_Bil"));

  for (const auto* name : {L"report.rtf", L"report_Ori.rtf", L"report_Bil.rtf", L"report_Tar.rtf"})
    EXPECT_NE(ReadBytes(ProjectFile(name)).find("First sentence. Second one."), std::string::npos)
        << name;
  EXPECT_EQ(ReadBytes(ProjectFile(L"report.ter")), "\xFF\xFE");
  EXPECT_EQ(ReadBytes(ProjectFile(L"report.tec")), "\xFF\xFE");
  EXPECT_EQ(ReadBytes(ProjectFile(L"report.tws")), "");
  EXPECT_FALSE(platform::FileExists(Path(ProjectFile(L"report.idx"))));
  const std::wstring vlp = Path(ProjectFile(L"report.vlp"));
  EXPECT_EQ(ReadBytes(ProjectFile(L"report.vlp")).substr(0, 2), "\xFF\xFE");
  auto key = [&](const wchar_t* name) {
    return platform::ReadProfileString(L"PROJECT", name, L"<missing>", 500, vlp);
  };
  EXPECT_EQ(key(L"CREATOR"), L"nick|li");
  EXPECT_EQ(key(L"CREATETIME"), common::TodayYymmdd());
  EXPECT_EQ(key(L"TITLE"), L"report");
  EXPECT_EQ(key(L"DIRECTION"), L"英中");
  EXPECT_EQ(platform::ReadProfileSectionNames(vlp), std::vector<std::wstring>{L"PROJECT"});

  EXPECT_EQ(common::ProjectInfoPath(), vlp);
  EXPECT_EQ(common::ProjectTermPath(), Path(ProjectFile(L"report.ter")));
  EXPECT_EQ(memory::ProjectLibraryPath(), Path(ProjectFile(L"report.idx")));
  EXPECT_EQ(doc::ProjectName(), L"report");
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_EQ(Doc().GetPathName(), Path(ProjectFile(L"report_Bil.rtf")));
  EXPECT_EQ(Doc().CurrentFilePath(), Doc().GetPathName());
  EXPECT_EQ(frame_.GetStatusText(0), L"ProjectCreated");
  EXPECT_EQ(frame_.GetStatusText(1), L"项目：英中/report");
  EXPECT_EQ(terms_.bound, vlp);
  EXPECT_EQ(Config(L"PROJECT", L"ProjectType"), L"rtf");
  EXPECT_TRUE(ui_.Texts().empty());
}

TEST_F(ProjectsTest, CreatingAgainKeepsTheLibraryPairsAndTheCaretPosition) {
  OpenPlainDocument();
  ASSERT_TRUE(Doc().CreateProjectSilently(Doc().GetPathName(), L"_Bil"));
  const std::string pairs = "\xFF\xFE" + std::string("{\0000\0>\0", 8);
  WriteBytes(ProjectFile(L"report.tec"), pairs);
  WriteBytes(ProjectFile(L"report.tws"), "index");
  Select(5, 5);
  ASSERT_TRUE(Doc().SaveCurrentDocument());

  memory::SetProjectLibraryPath({});
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"report.rtf")));
  ASSERT_TRUE(Doc().CreateProjectSilently(Doc().GetPathName(), L"_Bil"));
  EXPECT_EQ(ReadBytes(ProjectFile(L"report.tec")), pairs);
  EXPECT_EQ(ReadBytes(ProjectFile(L"report.tws")), "index");
  EXPECT_EQ(platform::ReadProfileString(L"BIL", L"LASTPOS", L"", 20,
                                        Path(ProjectFile(L"report.vlp"))),
            L"5");
}

// A file another program wrote holds what our writer does not keep (style sheet, fonts): both
// roads leave it as it was, and the project's copies of an unchanged document are its bytes.
TEST_F(ProjectsTest, CreationNeverWritesTheUsersFileAndCopiesItsBytes) {
  std::string original;
  ASSERT_TRUE(platform::ReadFileBytes(
      platform::Utf8ToWide(VELUMIR_FIXTURES "/rtf/libreoffice-road.rtf"), original));
  for (bool dialogRoad : {false, true}) {
    SCOPED_TRACE(dialogRoad ? "dialog road" : "silent road");
    std::filesystem::remove_all(platform::NativePath(Path(L"VelumirProjects")));
    WriteBytes(L"report.rtf", original);
    ASSERT_TRUE(Doc().OnOpenDocument(Path(L"report.rtf")));
    ASSERT_TRUE(CreateOnRoad(dialogRoad));
    EXPECT_EQ(ReadBytes(L"report.rtf"), original);
    for (const auto* name : {L"report.rtf", L"report_Ori.rtf", L"report_Bil.rtf", L"report_Tar.rtf"})
      EXPECT_EQ(ReadBytes(ProjectFile(name)), original) << name;
    EXPECT_EQ(Doc().GetPathName(), Path(ProjectFile(L"report_Bil.rtf")));
    EXPECT_NE(Doc().Text().Text().find(L"The sensor layer is mounted"), std::wstring::npos);

    // An edited document goes into the project as it now stands; the user's file stays.
    std::filesystem::remove_all(platform::NativePath(Path(L"VelumirProjects")));
    ASSERT_TRUE(Doc().OnOpenDocument(Path(L"report.rtf")));
    Select(0, 0);
    Doc().Text().ReplaceSel(L"Edited. ");
    ASSERT_TRUE(CreateOnRoad(dialogRoad));
    EXPECT_EQ(ReadBytes(L"report.rtf"), original);
    EXPECT_NE(ReadBytes(ProjectFile(L"report_Ori.rtf")).find("Edited. "), std::string::npos);
  }
}

TEST_F(ProjectsTest, ReopeningTheBilingualFileFindsItsProjectAndCaret) {
  OpenPlainDocument();
  ASSERT_TRUE(Doc().CreateProjectSilently(Doc().GetPathName(), L"_Bil"));
  Select(9, 9);
  ASSERT_TRUE(Doc().SaveCurrentDocument());
  // A plain file closes the project: its library and terms are saved, the list emptied.
  terms_.events.clear();
  ASSERT_TRUE(doc::OpenDocumentFile(Doc(), Path(L"report.rtf")));
  EXPECT_TRUE(common::ProjectInfoPath().empty());
  EXPECT_TRUE(memory::ProjectLibraryPath().empty());
  EXPECT_EQ(terms_.events, (std::vector<std::wstring>{L"save", L"close"}));
  EXPECT_EQ(frame_.GetStatusText(1), L"当前项目：");

  const int activations = view_.activateCalls;
  ASSERT_TRUE(doc::OpenDocumentFile(Doc(), Path(ProjectFile(L"report_Bil.rtf"))));
  EXPECT_EQ(view_.activateCalls, activations + 1);  // the work view takes the focus
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_EQ(common::ProjectInfoPath(), Path(ProjectFile(L"report.vlp")));
  EXPECT_EQ(memory::ProjectLibraryPath(), Path(ProjectFile(L"report.idx")));
  EXPECT_EQ(rt::seg::LastSelStart(), 9);
  EXPECT_EQ(Doc().Text().GetSel().start, 9);
  EXPECT_EQ(Doc().Text().GetSel().end, 9);
  EXPECT_TRUE(ui_.Texts().empty());
}

TEST_F(ProjectsTest, CaretComesFromAnInformationFileWrittenElsewhere) {
  platform::CreateFolders(Path(L"VelumirProjects/英中/report"));
  SetText(L"0123456789 text");
  ASSERT_TRUE(Doc().OnSaveDocument(Path(ProjectFile(L"report_Bil.rtf"))));
  // As the profile functions of another program write it: UTF-16LE with BOM, CR LF.
  WriteBytes(ProjectFile(L"report.vlp"),
             "\xFF\xFE" + std::string("[\0B\0I\0L\0]\0\r\0\n\0L\0A\0S\0T\0P\0O\0S\0=\0"
                                      "7\0\r\0\n\0", 40));
  const int activations = view_.activateCalls;
  ASSERT_TRUE(doc::OpenProjectFile(Doc(), Path(ProjectFile(L"report_Bil.rtf"))));
  EXPECT_EQ(Doc().Text().GetSel().start, 7);
  EXPECT_EQ(view_.activateCalls, activations + 1);
}

TEST_F(ProjectsTest, ABilingualFileOfAnotherDirectionAsksToSwitch) {
  platform::CreateFolders(Path(L"VelumirProjects/英中/report"));
  SetText(L"text");
  ASSERT_TRUE(Doc().OnSaveDocument(Path(ProjectFile(L"report_Bil.rtf"))));
  ASSERT_TRUE(Doc().OnSaveDocument(Path(ProjectFile(L"report_Ori.rtf"))));
  common::SetDirection(common::Direction::FromCode(L"21"));
  ui_.answers = {Answer::No};
  ASSERT_TRUE(Doc().OnOpenDocument(Path(ProjectFile(L"report_Bil.rtf"))));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"该项目与当前知识库不符，是否切换知识库？"});
  EXPECT_EQ(common::TheDirection().Code(), L"21");
  // The source file of the same project: no question, no switch of the project.
  ui_.Clear();
  terms_.events.clear();
  ASSERT_TRUE(Doc().OnOpenDocument(Path(ProjectFile(L"report_Ori.rtf"))));
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_TRUE(terms_.events.empty());
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Source);

  ui_.answers = {Answer::Yes};
  ASSERT_TRUE(Doc().OnOpenDocument(Path(ProjectFile(L"report_Bil.rtf"))));
  EXPECT_EQ(ui_.Texts().back(), L"未能打开相应知识库");
  EXPECT_EQ(common::TheDirection().Code(), L"21");
}

TEST_F(ProjectsTest, ProjectFileCommandClassifiesFiles) {
  WriteBytes(L"report.tec", "\xFF\xFE");
  EXPECT_FALSE(doc::OpenProjectFile(Doc(), Path(L"report.tec")));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"目前无法打开此类文件！"});
  ui_.Clear();
  WriteBytes(L"plain.rtf", "{\\rtf1 x}");
  EXPECT_FALSE(doc::OpenProjectFile(Doc(), Path(L"plain.rtf")));
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_TRUE(Doc().GetPathName().empty());
  doc::ViewProjectInformation();
  doc::ViewProjectTerms();
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{L"该项目信息文件(.Vlp)不存在",
                                                    L"该项目术语文件(.ter)不存在"}));
}

// Project runs whose pair step is the test's; the other runs do nothing.
class PairSteps : public doc::IProjectRuns {
 public:
  explicit PairSteps(std::function<bool()> step) : step_(std::move(step)) {}
  void RunProjectStatistics(const std::wstring&) override {}
  void CheckSingleEngineSelection() override {}
  void PreTranslateProject(const std::wstring&, bool, bool, bool) override {}
  bool FormNextProjectPair() override { return step_(); }

 private:
  std::function<bool()> step_;
};

TEST_F(ProjectsTest, FormingPairsStopsWhenNoPairIsFormed) {
  OpenPlainDocument();
  ASSERT_TRUE(Doc().CreateProjectSilently(Doc().GetPathName(), L"_Bil"));
  int steps = 0;
  // The step fills the current-sentence record with the sentence it turned into a pair.
  PairSteps runs([&] {
    const bool formed = ++steps <= 3;
    Doc().Sentence().curSource = formed ? L"sentence" : L"";
    return formed;
  });
  Doc().UseProjectRuns(&runs);
  common::SetDirection(common::Direction::FromCode(L"12"));
  EXPECT_TRUE(Doc().FormBilingualPairs(Doc().CurrentFilePath()));
  EXPECT_EQ(steps, 5);  // three pairs, then two steps without one
}

TEST_F(ProjectsTest, DialogRoadAsksBeforeEachReplacement) {
  OpenPlainDocument();
  int shown = 0;
  client_.projectCreate = [&](doc::ProjectCreatePresenter& dialog) {
    ++shown;
    EXPECT_EQ(dialog.form.folder, Path(L"VelumirProjects/英中/report"));
    EXPECT_EQ(dialog.form.bilingual, L"report_Bil.rtf");
    dialog.OnPreFormClicked(false);
    return true;
  };
  ASSERT_TRUE(Doc().CreateProject(Doc().GetPathName(), L"_Bil"));
  EXPECT_EQ(ui_.LastText().substr(0, 7), L"项目创建成功！");
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_EQ(ReadBytes(ProjectFile(L"report.vlp")).substr(0, 2), "\xFF\xFE");

  ui_.Clear();
  Select(3, 3);
  ASSERT_TRUE(Doc().SaveCurrentDocument());
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"report.rtf")));
  ui_.Clear();
  ui_.answers = {Answer::No, Answer::No, Answer::No, Answer::No, Answer::No};
  ASSERT_TRUE(Doc().CreateProject(Doc().GetPathName(), L"_Bil"));
  const auto texts = ui_.Texts();
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0].substr(0, 17), L"项目管理用的原文文件(_Ori.)");
  EXPECT_EQ(texts[1].substr(0, 17), L"项目翻译用的双语文件(_Bil.)");
  EXPECT_EQ(texts[2].substr(0, 17), L"项目翻译用的目标文件(_Tar.)");
  EXPECT_EQ(texts[3], L"项目（说明）文件(.vlp)已经存在，是否替换？");
  EXPECT_EQ(texts[4], L"项目翻译用的术语文件(.ter)已经存在，是否替换？");
  // The kept information file keeps its caret; the keys are written again.
  const std::wstring vlp = Path(ProjectFile(L"report.vlp"));
  EXPECT_EQ(platform::ReadProfileString(L"BIL", L"LASTPOS", L"", 20, vlp), L"3");
  EXPECT_EQ(platform::ReadProfileString(L"PROJECT", L"TITLE", L"", 20, vlp), L"report");
  EXPECT_EQ(shown, 2);
}

TEST_F(ProjectsTest, DialogRoadRefusesEqualLanguagesAndBadNames) {
  OpenPlainDocument();
  int shown = 0;
  client_.projectCreate = [&](doc::ProjectCreatePresenter& dialog) {
    ++shown;
    if (shown == 1) dialog.form.targetPosition = dialog.form.sourcePosition;
    if (shown == 2) dialog.form.source = L"report.rtf";
    if (shown == 3) dialog.form.bilingual = L"_Bil.rtf";
    return shown < 4;
  };
  EXPECT_FALSE(Doc().CreateProject(Doc().GetPathName(), L"_Bil"));
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{
                             L"译文不能与原文相同", L"源文件格式错误（必须包含“_Ori.”），请修改。",
                             L"双语文件格式错误（必须包含“_Bil.”），请修改。"}));
  EXPECT_FALSE(platform::FolderExists(Path(L"VelumirProjects/英中/report")));
}

TEST_F(ProjectsTest, CreationDialogChangesTheFolderWithTheDirection) {
  doc::ProjectCreatePresenter dialog(Doc());
  dialog.form.folder = Path(L"VelumirProjects/英中/report");
  dialog.OnInitDialog();
  dialog.form.folder += L"/";
  dialog.OnSelchangeSource(3);
  EXPECT_EQ(dialog.form.folder, Path(L"VelumirProjects/日中/report/"));
  EXPECT_EQ(dialog.ChosenDirection(), L"32");
  dialog.OnStatisticsClicked(true);
  EXPECT_TRUE(dialog.form.preForm);
  dialog.OnFileTypeClicked(1);
  EXPECT_EQ(common::TheSettings().projectType.Text(), L"doc");
}

// The engine checks of the creation dialog run the switch commands of their engines and show
// the switch each command left, as the ribbon's switches do.
TEST_F(ProjectsTest, CreationDialogEngineChecksRunTheEngineSwitches) {
  doc::CloudRequests requests(Doc());
  Doc().Links().cloud = &requests;
  auto& cloud = app::TheApp().cloudSwitches;
  cloud = {};
  doc::ProjectCreatePresenter dialog(Doc());
  dialog.OnInitDialog();
  dialog.OnPreFormClicked(false);

  dialog.OnEngineClicked(doc::ProjectEngine::F2);
  EXPECT_TRUE(dialog.form.f2);
  EXPECT_EQ(cloud.f2Enabled, 1);
  EXPECT_EQ(Config(L"RQX60", L"F2"), L"1");
  EXPECT_TRUE(dialog.form.preForm) << "an engine switched on pre-forms the bilingual file";
  dialog.OnEngineClicked(doc::ProjectEngine::F2);
  EXPECT_FALSE(dialog.form.f2);
  EXPECT_EQ(Config(L"RQX60", L"F2"), L"0");

  // Without gift traffic or a balance the switches say why and stay off.
  struct Case {
    doc::ProjectEngine engine;
    bool doc::ProjectCreateForm::*check;
    std::wstring message;
  } cases[] = {
      {doc::ProjectEngine::GiftTraffic, &doc::ProjectCreateForm::giftTraffic,
       doc::kGiftTrafficUsedUp},
      {doc::ProjectEngine::AccountEngines, &doc::ProjectCreateForm::accountEngines,
       doc::kZeroBalanceQuestion},
  };
  for (const Case& c : cases) {
    ui_.Clear();
    ui_.answers = {platform::Answer::No};
    dialog.form.*c.check = true;
    dialog.OnEngineClicked(c.engine);
    EXPECT_FALSE(dialog.form.*c.check) << c.message;
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{c.message});
  }
  EXPECT_EQ(cloud.giftTrafficEnabled, 0);
  EXPECT_EQ(cloud.cloudApiEnabled, 0);
  Doc().Links().cloud = nullptr;
}

TEST_F(ProjectsTest, CreationDialogFromNoDirectionTakesBothChosenLanguages) {
  common::SetDirection({});
  doc::ProjectCreatePresenter dialog(Doc());
  dialog.OnInitDialog();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"当前翻译方向不明！"});
  dialog.OnSelchangeTarget(2);
  EXPECT_EQ(dialog.ChosenDirection(), L"2");
  dialog.OnSelchangeSource(1);
  EXPECT_EQ(dialog.form.direction, L"12");
  EXPECT_EQ(dialog.ChosenDirection(), L"12");
}

TEST_F(ProjectsTest, DialogRoadRefusesAHalfChosenDirection) {
  OpenPlainDocument();
  int shown = 0;
  client_.projectCreate = [&](doc::ProjectCreatePresenter& dialog) {
    if (++shown == 1) dialog.OnSelchangeTarget(0);
    return shown < 2;
  };
  EXPECT_FALSE(Doc().CreateProject(Doc().GetPathName(), L"_Bil"));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"当前翻译方向不明！"});
  EXPECT_FALSE(platform::FolderExists(Path(L"VelumirProjects/英中/report")));
}

TEST_F(ProjectsTest, ProjectViewShowsTheStatisticsReport) {
  platform::CreateFolders(Path(L"VelumirProjects/英中/report"));
  WriteBytes(ProjectFile(L"report_sat.txt"), std::string(900, 'x'));
  doc::ProjectViewForm form;
  ASSERT_TRUE(doc::FillProjectView(Path(ProjectFile(L"report_Bil.docx")), form));
  EXPECT_EQ(form.location, Path(L"VelumirProjects/英中"));
  EXPECT_EQ(form.subfolder, L"report");
  EXPECT_EQ(form.direction, L"英中");
  EXPECT_EQ(form.statistics, std::wstring(800, L'x'));
  EXPECT_EQ(form.termFile, Path(ProjectFile(L"report.ter")));
  EXPECT_EQ(form.frequencyFile, Path(ProjectFile(L"report_fop.txt")));
  EXPECT_EQ(form.repeatFile, Path(ProjectFile(L"report_mds.txt")));

  ASSERT_TRUE(doc::FillProjectView(Path(ProjectFile(L"other_Bil.rtf")), form));
  EXPECT_TRUE(form.termFile.empty());
  doc::ProjectViewOpenTerms(form);
  EXPECT_EQ(ui_.LastText(), L"未指定新词组文件*.ter");
}

// The names a project's bilingual file gives the files made from it later: the backup and
// target of a view or export, the reference layout, the TMX export, the information file and
// the pre-translation report beside it, the statistics report.
std::vector<std::wstring> NamesMadeFrom(const std::wstring& bilingual) {
  const std::wstring info = doc::ProjectSiblingPath(bilingual, L"vlp");
  std::wstring preTranslation = info;
  preTranslation.replace(preTranslation.size() - 4, 4, L"_PreTrans.txt");
  return {doc::ReplaceNameMarker(bilingual, L"_Bil.", L"_Bil_Backup."),
          doc::ReplaceNameMarker(bilingual, L"_Bil.", L"_Tar."),
          doc::ReplaceNameMarker(bilingual, L"_Bil.", L"_Ref."),
          doc::ProjectSiblingPath(bilingual, L"tmx"),
          info,
          preTranslation,
          info.substr(0, info.size() - 4) + L"_sat.txt"};
}

TEST_F(ProjectsTest, LongStemsAreCutSoThatEveryNameMadeFromThemFits) {
  struct Case {
    const char* what;
    std::wstring name;
    std::wstring folder;  // the project folder's name
    std::wstring stem;    // the stem the project's files are named with, before its tag
    bool tagged;          // the stem carries "~" and eight hex digits
  };
  const Case cases[] = {
      {"a short name stays", L"report.txt", L"report", L"report", false},
      {"a stem that leaves just room enough stays", std::wstring(239, L'b') + L".txt",
       std::wstring(239, L'b'), std::wstring(239, L'b'), false},
      {"one byte more is cut", std::wstring(240, L'b') + L".txt", std::wstring(240, L'b'),
       std::wstring(230, L'b'), true},
      {"an ASCII stem of 248 characters", kLongAscii + L".txt", kLongAscii,
       std::wstring(230, L'a'), true},
      {"a Word name of 248 characters", kLongAscii + L".docx", kLongAscii,
       std::wstring(230, L'a'), true},
      {"80 Chinese characters", kChinese80 + L".txt", kChinese80, std::wstring(76, L'利'), true},
      {"100 Chinese characters: the folder is cut too", kChinese100 + L".rtf",
       std::wstring(82, L'专') + L"~", std::wstring(76, L'专'), true},
      {"mixed widths cut on a character boundary", L"x" + kChinese100 + L".rtf",
       L"x" + std::wstring(81, L'专') + L"~", L"x" + std::wstring(76, L'专'), true},
      {"no extension: the files are RTF", std::wstring(255, L'c'), std::wstring(255, L'c'),
       std::wstring(230, L'c'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc::ProjectFileNames names;
    ASSERT_TRUE(doc::ProjectNamesFromPath(L"/d/" + c.name, kEnglishToChinese, names));
    const std::wstring folderName = platform::FileNameOf(names.folder);
    EXPECT_TRUE(folderName.starts_with(c.folder)) << platform::WideToUtf8(folderName);
    EXPECT_LE(Bytes(folderName), doc::kNameBytesMax);
    const std::size_t marker = names.bilingual.find(L"_Bil.");
    ASSERT_NE(marker, std::wstring::npos);
    const std::wstring stem = names.bilingual.substr(0, marker);
    const std::wstring extension = names.bilingual.substr(marker + 4);
    EXPECT_EQ(names.source, stem + L"_Ori" + extension);
    EXPECT_EQ(names.target, stem + L"_Tar" + extension);
    if (c.tagged) {
      ASSERT_EQ(stem.size(), c.stem.size() + 9) << platform::WideToUtf8(stem);
      EXPECT_EQ(stem.substr(0, c.stem.size()), c.stem);
      EXPECT_EQ(stem[c.stem.size()], L'~');
      EXPECT_EQ(stem.find_first_not_of(L"0123456789abcdef", c.stem.size() + 1), std::wstring::npos);
    } else {
      EXPECT_EQ(stem, c.stem);
    }
    // Every name made from the bilingual file fits, and so does the document's own copy.
    for (const std::wstring& made : NamesMadeFrom(names.folder + L"/" + names.bilingual))
      EXPECT_LE(Bytes(platform::FileNameOf(made)), doc::kNameBytesMax)
          << platform::WideToUtf8(made);
    EXPECT_LE(Bytes(doc::FittedDocumentName(c.name)), doc::kNameBytesMax);
    EXPECT_EQ(doc::ProjectNamesRefusal(names, doc::FittedDocumentName(c.name)), L"");
    // The same document gets the same names again: its project is found when it is reopened.
    doc::ProjectFileNames again;
    ASSERT_TRUE(doc::ProjectNamesFromPath(L"/elsewhere/" + c.name, kEnglishToChinese, again));
    EXPECT_EQ(again.folder, names.folder);
    EXPECT_EQ(again.bilingual, names.bilingual);
    // A marker put into the document's own name beside it gives the same cut stem.
    EXPECT_EQ(doc::InsertNameMarker(L"/d/" + c.name, L"_Bil"), L"/d/" + names.bilingual);
  }
}

TEST_F(ProjectsTest, StemsThatAreAlikeUntilTheCutStayApart) {
  const std::pair<std::wstring, std::wstring> pairs[] = {
      {kLongAscii + L".txt", std::wstring(247, L'a') + L"b.txt"},
      {kChinese100 + L".rtf", std::wstring(99, L'专') + L"利.rtf"},
      {std::wstring(240, L'a') + L".txt", std::wstring(241, L'a') + L".txt"},
  };
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(platform::WideToUtf8(second));
    doc::ProjectFileNames a, b;
    ASSERT_TRUE(doc::ProjectNamesFromPath(L"/d/" + first, kEnglishToChinese, a));
    ASSERT_TRUE(doc::ProjectNamesFromPath(L"/d/" + second, kEnglishToChinese, b));
    EXPECT_NE(a.folder, b.folder);
    EXPECT_NE(a.bilingual, b.bilingual);
    EXPECT_NE(doc::FittedDocumentName(first), doc::FittedDocumentName(second));
  }
}

TEST_F(ProjectsTest, NamesThatCannotBeMadeToFitAreRefusedWithTheReason) {
  const std::wstring nameTooLong =
      L"无法创建项目：名称太长。\n";
  const std::wstring nameRule =
      L"\n项目的文件夹名和文件名（连同由它派生的*_Bil_Backup.*等名称）不能超过255字节"
      L"（UTF-8，一个汉字占3字节），请缩短名称。";
  // An extension so long that not even one character of the stem fits beside it.
  const std::wstring extension = L"." + std::wstring(249, L'x');
  doc::ProjectFileNames names;
  ASSERT_TRUE(doc::ProjectNamesFromPath(L"/d/a" + extension, kEnglishToChinese, names));
  EXPECT_EQ(doc::ProjectNamesRefusal(names, L"a" + extension),
            nameTooLong + L"a_Bil" + extension + nameRule);
  // A name typed into the creation dialog.
  const doc::ProjectFileNames typed{Path(L"p"), L"a_Ori.rtf", kLongAscii + L"_Bil.rtf",
                                    L"a_Tar.rtf"};
  EXPECT_EQ(doc::ProjectNamesRefusal(typed, L"a.rtf"),
            nameTooLong + kLongAscii + L"_Bil.rtf" + nameRule);
  // A folder on the way longer than a file name.
  const doc::ProjectFileNames folder{Path(kChinese100), L"a_Ori.rtf", L"a_Bil.rtf", L"a_Tar.rtf"};
  EXPECT_EQ(doc::ProjectNamesRefusal(folder, L"a.rtf"), nameTooLong + kChinese100 + nameRule);
}

// A program folder so deep that the project's paths would pass 4095 bytes: the creation is
// refused before any folder or file is made, with a message that says why.
TEST_F(ProjectsTest, APathTooLongIsRefusedBeforeAnythingIsMade) {
  OpenText(L"report.txt");
  std::wstring deep = Path(L"deep");
  while (Bytes(deep) < 4060)
    deep += L"/" + std::wstring(std::min<std::size_t>(200, 4060 - Bytes(deep)), L'd');
  common::SetProgramFolder(deep);
  doc::ProjectFileNames names;
  ASSERT_TRUE(doc::ProjectNamesFromPath(Doc().GetPathName(), kEnglishToChinese, names));
  const std::wstring refusal =
      L"无法创建项目：路径太长。\n项目文件夹：" + names.folder +
      L"\n其中文件的完整路径将超过系统允许的4095字节，请缩短项目目录，或把程序文件夹移到较短的路径下。";
  EXPECT_EQ(doc::ProjectNamesRefusal(names, L"report.txt"), refusal);

  EXPECT_FALSE(Doc().CreateProjectSilently(Doc().GetPathName(), L"_Bil"));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{refusal});
  EXPECT_FALSE(std::filesystem::exists(platform::NativePath(Path(L"deep"))));
  EXPECT_EQ(Doc().GetPathName(), Path(L"report.txt"));

  // Through the dialog the refusal brings the dialog back; cancelled there, nothing is made.
  ui_.Clear();
  int shown = 0;
  client_.projectCreate = [&](doc::ProjectCreatePresenter& dialog) {
    dialog.OnPreFormClicked(false);
    return ++shown < 2;
  };
  EXPECT_FALSE(Doc().CreateProject(Doc().GetPathName(), L"_Bil"));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{refusal});
  EXPECT_FALSE(std::filesystem::exists(platform::NativePath(Path(L"deep"))));
}

// The road of the report: a source of 248 characters becomes a project, silently and through
// the dialog, opened again finds the same project, and its target view writes the backup and
// the target beside the bilingual file.
TEST_F(ProjectsTest, ADocumentWithALongNameBecomesAProject) {
  for (const std::wstring& name : {kLongAscii + L".txt", kChinese80 + L".txt"}) {
    for (const bool dialogRoad : {false, true}) {
      SCOPED_TRACE(platform::WideToUtf8(name) + (dialogRoad ? " dialog road" : " silent road"));
      std::filesystem::remove_all(platform::NativePath(Path(L"VelumirProjects")));
      ui_.Clear();
      OpenText(name);
      doc::ProjectFileNames names;
      ASSERT_TRUE(doc::ProjectNamesFromPath(Doc().GetPathName(), kEnglishToChinese, names));
      ASSERT_TRUE(CreateOnRoad(dialogRoad));
      const std::wstring bilingual = names.folder + L"/" + names.bilingual;
      EXPECT_EQ(Doc().GetPathName(), bilingual);
      EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
      for (const std::wstring* file : {&names.source, &names.bilingual, &names.target})
        EXPECT_TRUE(platform::FileExists(names.folder + L"/" + *file))
            << platform::WideToUtf8(*file);
      EXPECT_TRUE(platform::FileExists(names.folder + L"/" + name));
      EXPECT_EQ(common::ProjectInfoPath(), doc::ProjectSiblingPath(bilingual, L"vlp"));
      EXPECT_TRUE(platform::FileExists(common::ProjectInfoPath()));
      // No box said anything failed (the dialog road says the project was made).
      for (const std::wstring& said : ui_.Texts()) {
        EXPECT_EQ(said.find(L"失败"), std::wstring::npos) << platform::WideToUtf8(said);
        EXPECT_EQ(said.find(L"无法"), std::wstring::npos) << platform::WideToUtf8(said);
      }

      // Opened again and made a project again: the same folder and files, nothing more.
      const std::vector<std::wstring> made = ProjectEntries();
      ASSERT_TRUE(Doc().OnOpenDocument(Path(name)));
      ui_.answers.assign(8, platform::Answer::No);  // the dialog road's replace questions
      ASSERT_TRUE(CreateOnRoad(dialogRoad));
      EXPECT_EQ(Doc().GetPathName(), bilingual);
      EXPECT_EQ(ProjectEntries(), made);

      // 32802 with "是否更新译文？" answered Yes: the backup and the target are written.
      ui_.answers.assign(1, platform::Answer::Yes);
      doc::ViewTarget(Doc());
      EXPECT_TRUE(
          platform::FileExists(doc::ReplaceNameMarker(bilingual, L"_Bil.", L"_Bil_Backup.")));
      EXPECT_EQ(Doc().GetPathName(), doc::ReplaceNameMarker(bilingual, L"_Bil.", L"_Tar."));
      EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Target);
    }
  }
}

// Files that cannot be written (here: larger than the process may write) end the creation at
// the first one; what the creation made is taken away again and the document keeps its file.
TEST_F(ProjectsTest, ACreationThatFailsHalfwayLeavesNoProjectBehind) {
  const std::wstring text(20000, L'x');
  SetText(text);
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"report.txt")));
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"report.txt")));
  Doc().Text().ReplaceSel(L"Edited ");  // the project's files are written, not copied
  for (const bool dialogRoad : {false, true}) {
    SCOPED_TRACE(dialogRoad ? "dialog road" : "silent road");
    ui_.Clear();
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool created = CreateOnRoad(dialogRoad);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(created);
    // One box, the first file's, says why.
    ASSERT_EQ(ui_.Texts().size(), 1u);
    EXPECT_TRUE(ui_.Texts()[0].starts_with(L"保存文档失败。\n")) << platform::WideToUtf8(ui_.LastText());
    EXPECT_EQ(ProjectEntries(), std::vector<std::wstring>{});
    EXPECT_EQ(Doc().GetPathName(), Path(L"report.txt"));
    EXPECT_EQ(common::ProjectInfoPath(), L"");
    EXPECT_EQ(memory::ProjectLibraryPath(), L"");
  }
}

}  // namespace
