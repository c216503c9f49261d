// The source statistics command over the real dictionary, memory and segment rules: the files
// it writes, the save or reload of the document, the stops and the failures.
#include "DocTestSupport.h"
#include "common/CommandId.h"
#include "document/ProjectDialogs.h"
#include "document/Projects.h"
#include "document/Statistics.h"
#include "memory/TransLocal.h"
#include "platform/CodePage.h"
#include "richtext/RtfFile.h"
#include "app/TheApp.h"
#include "services/ICommandTarget.h"
#include "services/ICloudServices.h"
#include "services/terms/INewTermMining.h"

namespace {

using platform::Answer;

// Engines that count every call and answer with a fixed text.
class CountingCloud : public fakes::FakeCloudServices {
 public:
  int calls = 0;
  int TranslateWithEnginePlugin(cloud::CloudRequest& request, std::wstring_view,
                                std::wstring_view) override {
    ++calls;
    // The two overrides answer with different texts, so the target found in the document tells
    // which of them was asked. The bilingual run below expects this one.
    request.answer = L"引擎译文。";
    return 0;
  }
  int TranslateWithCloudAccount(cloud::CloudRequest& request, std::wstring_view) override {
    ++calls;
    request.answer = L"账户译文。";
    return 1;
  }
};

class CountingMining : public terms::INewTermMining {
 public:
  int english = 0, chinese = 0;
  void MineNewTermsEnglish() override { ++english; }
  void MineNewTermsChinese() override { ++chinese; }
};

// The counts below rest on these two sentences. kFirst has 5 words and 6 units, the full stop
// being a unit of its own; kSecond has 6 words and 7 units. They share only housing and the full
// stop, because The and the, like a and A, count as different units.
const std::wstring kFirst = L"The device comprises a housing.";
const std::wstring kSecond = L"A layer covers the housing completely.";

std::wstring EmptyPair(const std::wstring& source) { return L"{0>" + source + L"<}00{> <0}"; }
std::string Utf16File(const std::wstring& text) { return "\xFF\xFE" + platform::WideToUtf16LE(text); }

class SourceStatisticsTest : public doc_test::DocTest {
 protected:
  // The callback keeps a copy of each form, so a test can look at it after the command has
  // returned. It captures this, so the destructor has to take it out again.
  SourceStatisticsTest() {
    SetConfig(L"RQX60", L"MatchRate", L"50");
    client_.projectView = [this](doc::ProjectViewForm& form) { views.push_back(form); };
  }
  ~SourceStatisticsTest() override {
    // The document goes first: it holds pointers to engines_ and mining_, and these members are
    // destroyed before the base class that has doc_. The cloud switches belong to the application,
    // so they are set back for the next test.
    doc_.reset();
    client_.projectView = nullptr;
    app::TheApp().cloudSwitches = {};
  }
  void CompleteLinks(doc::DocumentLinks& links) override {
    links.cloud = &engines_;
    links.termMining = &mining_;
  }

  // A project in <folder>/p whose document (named name) holds text; housing is a term.
  void Open(const std::wstring& text, const std::wstring& name = L"p/proj_Ori.rtf",
            bool withKnowledgeBase = true) {
    if (withKnowledgeBase)
      CreateEnglishKnowledgeBase({L"device^设备^|^n^|", L"housing^外壳^|^nS^|", L"layer^层^|^n^|",
                                L"covers^覆盖^|^v^|", L"the^这^|^art^|"});
    // Each character is cut to one char here, so only ASCII text reaches the file as given; the
    // document gets the full text through SetText.
    std::string ascii(text.begin(), text.end());
    WriteRtf(name, ascii);
    common::SetProjectInfoPath(Path(L"p/proj.vlp"));
    memory::SetProjectLibraryPath(Path(L"p/proj.idx"));
    SetText(text);
    Doc().SetWorkViews(nullptr, nullptr);
    Doc().SetPathName(Path(name), false);
    Doc().SetCurrentFilePath(Path(name));
    Select(0, 0);
    ui_.Clear();
  }
  // The arguments come in another order than the lines: sentences is first here but the fourth
  // count in the text. Only the 100% band takes numbers; the four lower bands are fixed at zero.
  std::wstring Report(int sentences, int words, int units, int distinct, int repeats,
                      int repeatWords) const {
    return L"单词总数(含标点符号): " + std::to_wstring(words) + L"\r\n单元总数(含标点符号): " +
           std::to_wstring(units) + L"\r\n单元数(不计重复):   " + std::to_wstring(distinct) +
           L"\r\n\r\n句子总数:          " + std::to_wstring(sentences) + L"\r\n\r\n100%重复句子: " +
           std::to_wstring(repeats) + L"句（" + std::to_wstring(repeatWords) +
           L"字/词）\r\n 90%重复句子: 0句（0字/词）\r\n 80%重复句子: 0句（0字/词）"
           L"\r\n 70%重复句子: 0句（0字/词）\r\n 60%重复句子: 0句（0字/词）";
  }
  bool Exists(const std::wstring& name) const { return std::filesystem::exists(platform::WideToUtf8(Path(name))); }

  CountingCloud engines_;
  CountingMining mining_;
  std::vector<doc::ProjectViewForm> views;
};

TEST_F(SourceStatisticsTest, ThreeSentenceSourceRunWritesEveryFileAndKeepsTheBilingualFile) {
  Open(kFirst + L" " + kSecond + L" " + kFirst);
  // A translator's own term and an older row of a unit the run finds again.
  WriteBytes(L"p/proj.ter", Utf16File(L"widget^小部件^^S^\nhousing^旧^^nS^1\n"));
  // Both switches are on, so the zero engine calls expected below come from the kind of run and
  // not from a switch being off.
  auto& switches = app::TheApp().cloudSwitches;
  switches.f2Enabled = switches.cloudApiEnabled = 1;
  Doc().SetSwitch(&doc::DocSwitches::termNew, true);
  ui_.answers = {Answer::Yes};  // keep the bilingual format; no _Bil. file yet

  Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);

  EXPECT_EQ(engines_.calls, 0);  // a source run asks no engine
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"双语格式已经准备好，是否保存到双语（_Bil.)文件?"});
  // Even the third sentence, a full repeat of the first, is left with match field 00 and a blank
  // target: the run counts repeats but does not fill them in.
  const std::wstring paired = EmptyPair(kFirst) + L" " + EmptyPair(kSecond) + L" " + EmptyPair(kFirst);
  EXPECT_EQ(Doc().Text().Text(), paired);
  auto saved = rt::LoadDocumentFile(Path(L"p/proj_Bil.rtf"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(rt::DocumentToPlainText(*saved), paired);
  EXPECT_EQ(Doc().GetPathName(), Path(L"p/proj_Bil.rtf"));
  EXPECT_EQ(Doc().CurrentFilePath(), Path(L"p/proj_Bil.rtf"));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);

  // The third sentence repeats the first; the second shares a unit with it (48 %: listed, but
  // in no band). The earlier sentence is shown by its units.
  EXPECT_EQ(ReadBytes(L"p/proj_mds.txt"),
            Utf16File(L"[句0 48%] The device comprises a housing .\n[句1 48%] " + kSecond +
                      L"\n\n[句0 100%] The device comprises a housing .\n[句2 100%] " + kFirst +
                      L"\n\n"));
  // Words are 5 + 6 + 5 = 16 and units 6 + 7 + 6 = 19. Distinct units are 6 + 7 - 2 = 11, since
  // the third sentence adds none and the second shares two with the first. The one repeat brings
  // its 5 words into the 100% band.
  const std::wstring report = Report(3, 16, 19, 11, 1, 5);
  EXPECT_EQ(ReadBytes(L"p/proj_sat.txt"), platform::WideToAnsi(report));
  EXPECT_EQ(ReadBytes(L"p/proj_sat.txt").substr(0, 8), "\xB5\xA5\xB4\xCA\xD7\xDC\xCA\xFD");  // 单词总数
  EXPECT_EQ(ReadBytes(L"p/proj_fop.txt"),
            Utf16File(L"\n2^comprises\n1^completely\n"));  // no article, no one-letter unit
  // The run's housing row replaces the older one and ends in its count, 3, one for each sentence.
  // The translator's widget row is kept, and the rows stand in order of their source. device and
  // layer are translated too, but their mark is n, so they give no row.
  EXPECT_EQ(ReadBytes(L"p/proj.ter"), Utf16File(L"housing^外壳^^nS^3\nwidget^小部件^^S^\n"));
  EXPECT_EQ(common::ProjectTermPath(), Path(L"p/proj.ter"));
  // The statistics library holds all three sentences.
  const std::string tec = ReadBytes(L"p/proj_sat.tec");
  EXPECT_EQ(std::count(tec.begin(), tec.end(), '\n'), 3);
  EXPECT_FALSE(memory::StatisticsRun());
  EXPECT_EQ(ui_.busyDepth, 0);
  EXPECT_EQ(mining_.english, 1);
  EXPECT_FALSE(Doc().StatisticsMap().empty());

  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].statistics, report);
  EXPECT_EQ(views[0].direction, L"英中");
  EXPECT_EQ(views[0].location, folder_.Wide());
  EXPECT_EQ(views[0].subfolder, L"p");
  EXPECT_EQ(views[0].frequencyFile, Path(L"p/proj_fop.txt"));
  EXPECT_EQ(views[0].newPhraseFile, Path(L"p/proj_nep.txt"));
  EXPECT_EQ(views[0].termFile, Path(L"p/proj.ter"));
  EXPECT_EQ(views[0].repeatFile, Path(L"p/proj_mds.txt"));
}

// The first question is whether to keep the bilingual format; a second follows only when a _Bil.
// file already exists. No to either brings the source document back from disk, and Yes to both
// overwrites the older file.
TEST_F(SourceStatisticsTest, TheSaveQuestionsDecideBetweenReloadAndBilingualFile) {
  struct Case {
    std::vector<Answer> answers;
    bool bilingualExists;
    bool saved;
  };
  const Case cases[] = {
      {{Answer::No}, false, false},
      {{Answer::Yes, Answer::No}, true, false},
      {{Answer::Yes, Answer::Yes}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.size() * 10 + c.bilingualExists);
    // The folder has to be empty for each case: a _sat.txt left by the case before would raise the
    // question whether to count again and use up an answer.
    doc_.reset();
    std::filesystem::remove_all(platform::WideToUtf8(Path(L"p")));
    Open(kFirst + L" " + kSecond);
    const std::string older = "{\\rtf1\\ansi older\\par\r\n}";
    if (c.bilingualExists) WriteBytes(L"p/proj_Bil.rtf", older);
    // The kind is shared state that a saved run turns to Bilingual, so it is set here to give the
    // unchanged Source expected below a known start.
    doc::SetOpenFileKind(doc::FileKind::Source);
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
    EXPECT_EQ(ui_.Texts().size(), c.answers.size());
    if (c.saved) {
      EXPECT_EQ(Doc().Text().Text(), EmptyPair(kFirst) + L" " + EmptyPair(kSecond));
      EXPECT_NE(ReadBytes(L"p/proj_Bil.rtf"), older);
      EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
      EXPECT_EQ(Doc().GetPathName(), Path(L"p/proj_Bil.rtf"));
    } else {
      // The source document came back from its file, without the run's pairs.
      EXPECT_EQ(Doc().Text().Text(), kFirst + L" " + kSecond);
      EXPECT_EQ(Doc().GetPathName(), Path(L"p/proj_Ori.rtf"));
      EXPECT_EQ(Exists(L"p/proj_Bil.rtf"), c.bilingualExists);
      if (c.bilingualExists) EXPECT_EQ(ReadBytes(L"p/proj_Bil.rtf"), older);
      EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Source);
    }
    // The counts are written either way.
    EXPECT_EQ(ReadBytes(L"p/proj_sat.txt"), platform::WideToAnsi(Report(2, 11, 13, 11, 0, 0)));
    EXPECT_EQ(views.size(), 1u);
    views.clear();
  }
}

TEST_F(SourceStatisticsTest, AnExistingReportAnsweredNoIsShownWithoutARun) {
  Open(kFirst, L"p/proj_Ori.docx");
  // The first part takes 23 bytes as ANSI, so the cut at 800 bytes below leaves 777 of the x's and
  // does not split a two-byte character.
  const std::string stored = platform::WideToAnsi(L"单词总数(含标点符号): 5") + std::string(900, 'x');
  WriteBytes(L"p/proj_sat.txt", stored);
  ui_.answers = {Answer::Cancel};
  Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
  EXPECT_TRUE(views.empty());

  ui_.answers = {Answer::No};
  Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
  EXPECT_EQ(ui_.Texts().back(),
            L"统计文件（*_sat.txt）已经存在，是否重新统计？\n\n点击“否”可打开查看该文件。");
  EXPECT_EQ(ui_.shown.back().buttons, platform::Buttons::YesNoCancel);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].statistics, platform::AnsiToWide(stored.substr(0, 800)));
  EXPECT_EQ(views[0].frequencyFile, Path(L"p/proj_fop.txt"));
  EXPECT_EQ(views[0].newPhraseFile, Path(L"p/proj_nep.txt"));
  EXPECT_EQ(views[0].repeatFile, Path(L"p/proj_mds.txt"));
  // The term file of a .docx project is its .ter, not the document's copy.
  EXPECT_EQ(views[0].termFile, Path(L"p/proj.ter"));
  EXPECT_EQ(common::ProjectTermPath(), Path(L"p/proj.ter"));
  EXPECT_EQ(views[0].location, folder_.Wide());
  EXPECT_EQ(views[0].subfolder, L"p");
  EXPECT_EQ(Doc().Text().Text(), kFirst);
  EXPECT_FALSE(Exists(L"p/proj_mds.txt"));
  EXPECT_EQ(ReadBytes(L"p/proj_sat.txt"), stored);
}

// A stop still goes through the end of the run: the counts made so far are written, the pairs made
// so far can be kept, and the form is shown.
TEST_F(SourceStatisticsTest, AStopMidWalkWritesWhatWasCounted) {
  struct Case {
    int cancelAfterUpdates;
    bool escDown;
    int sentences;
  };
  for (const Case c : {Case{2, false, 1}, Case{-1, true, 0}}) {
    SCOPED_TRACE(c.sentences);
    doc_.reset();
    std::filesystem::remove_all(platform::WideToUtf8(Path(L"p")));
    Open(kFirst + L" " + kSecond + L" " + kFirst);
    ui_.cancelAfterUpdates = c.cancelAfterUpdates;
    ui_.escDown = c.escDown;
    ui_.answers = {Answer::Yes};  // keep the pairs made so far
    Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
    // One finished sentence is kFirst with its 5 words and 6 units. units is passed again as the
    // distinct count, because no unit occurs twice in that sentence.
    const int words = c.sentences == 1 ? 5 : 0, units = c.sentences == 1 ? 6 : 0;
    EXPECT_EQ(ReadBytes(L"p/proj_sat.txt"),
              platform::WideToAnsi(Report(c.sentences, words, units, units, 0, 0)));
    const std::wstring rest = kSecond + L" " + kFirst;
    EXPECT_EQ(Doc().Text().Text(), c.sentences == 1 ? EmptyPair(kFirst) + L" " + rest
                                                    : kFirst + L" " + rest);
    EXPECT_EQ(ReadBytes(L"p/proj_mds.txt"), "\xFF\xFE");
    EXPECT_FALSE(memory::StatisticsRun());
    EXPECT_EQ(views.size(), 1u);
    views.clear();
  }
}

// housing is a sentence of its own here and is in the dictionary, yet its pair stays empty and it
// is not listed as a repeat of the first sentence, which contains it. It makes 5 + 1 = 6 words and
// 6 + 1 = 7 units, but the distinct units stay at 6.
TEST_F(SourceStatisticsTest, AOneWordSentenceTranslatedByTheDictionaryRepeatsNothing) {
  Open(kFirst + L" housing");
  ui_.answers = {Answer::Yes};
  Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
  EXPECT_EQ(Doc().Text().Text(), EmptyPair(kFirst) + L" " + EmptyPair(L"housing"));
  EXPECT_EQ(ReadBytes(L"p/proj_mds.txt"), "\xFF\xFE");
  EXPECT_EQ(ReadBytes(L"p/proj_sat.txt"), platform::WideToAnsi(Report(2, 6, 7, 6, 0, 0)));
}

// A failure of the _mds, _tec, _tws or _fop file ends the run before _sat.txt is written or the
// form is shown. A .ter file that cannot be written is reported too, but the report and the form
// still come.
TEST_F(SourceStatisticsTest, FileFailuresSayWhyAndEndTheRunWhereTheyMust) {
  struct Case {
    const wchar_t* blocked;  // made a folder, so it cannot be written
    const wchar_t* message;
    bool reportWritten;
  };
  const Case cases[] = {
      {nullptr, L"无法打开/创建当前项目库_mds文件，请检查磁盘。", false},  // no project open
      {L"p/proj_sat.tec", L"无法创建_sat.tec文件！", false},
      {L"p/proj_sat.tws", L"无法创建_sat.tws文件！", false},
      {L"p/proj_fop.txt", L"无法打开/创建当前项目库.fop文件，请检查磁盘。", false},
      {L"p/proj.ter", L"无法打开/创建当前项目库.ter文件，请检查磁盘。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    doc_.reset();
    std::filesystem::remove_all(platform::WideToUtf8(Path(L"p")));
    // The _Bil. name makes this a bilingual run, which asks no save question, so no answers are
    // prepared.
    Open(kFirst, L"p/proj_Bil.rtf", false);  // the failures need no knowledge base
    if (c.blocked)
      std::filesystem::create_directories(platform::WideToUtf8(Path(c.blocked)));
    else
      common::SetProjectInfoPath({});
    Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
    EXPECT_EQ(ui_.LastText(), c.message);
    // An early end has to undo the same state as a finished run: the statistics flag off and the
    // busy depth back at 0.
    EXPECT_FALSE(memory::StatisticsRun());
    EXPECT_EQ(ui_.busyDepth, 0);
    EXPECT_EQ(Exists(L"p/proj_sat.txt"), c.reportWritten);
    EXPECT_EQ(views.size(), c.reportWritten ? 1u : 0u);
    views.clear();
  }
}

TEST_F(SourceStatisticsTest, ABilingualRunKeepsPairsAndWritesItsSentencesWithTheirTargets) {
  const std::wstring pair = L"{0>" + kFirst + L"<}95K{>已译。<0}";
  const std::wstring unmatched = L"{0>Wheels turn slowly!<}95K{>轮子慢慢转动！<0}";
  Open(kFirst + L" " + pair + L" " + unmatched, L"p/proj_Bil.rtf");
  app::TheApp().cloudSwitches.f2Enabled = 1;
  Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
  // The first sentence has no earlier match and goes to the engine; the first pair repeats it;
  // the second pair matches nothing, but a pair is never sent to an engine.
  EXPECT_EQ(engines_.calls, 1);
  // The existing pairs keep their field 95K and their targets, even the one whose source the
  // engine has just translated differently in the sentence before it.
  const std::wstring text = L"{0>" + kFirst + L"<}VL{>引擎译文。<0} " + pair + L" " + unmatched;
  EXPECT_EQ(Doc().Text().Text(), text);
  auto saved = rt::LoadDocumentFile(Path(L"p/proj_Bil.rtf"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(rt::DocumentToPlainText(*saved), text);
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_EQ(views.size(), 1u);

  // The document serves the command; it is off in table mode; the project creation runs it
  // through the document's own runs.
  EXPECT_TRUE(Doc().Commands().Serves(common::cmd::ID_ORI_STASTATIC));
  app::CommandState state;
  // Table mode is shared state, so it is turned off again below. While it is on, the update call
  // still returns true but leaves the command disabled.
  common::SetTableMode(true);
  EXPECT_TRUE(Doc().OnUpdateCommand(common::cmd::ID_ORI_STASTATIC, state));
  EXPECT_FALSE(state.enabled);
  common::SetTableMode(false);
  EXPECT_EQ(&Doc().ProjectRuns(), static_cast<doc::IProjectRuns*>(&Doc()));
}

// The file name decides the answer: a _Tar. file is refused, a name without a project suffix
// brings an offer to create a project, declined here, and an unnamed document with no project open
// is refused without an offer. Clearing ui_ between the steps keeps each list at one message.
TEST_F(SourceStatisticsTest, DocumentsOutsideAProjectAreRefusedOrOfferedAProject) {
  Open(kFirst, L"p/proj_Tar.rtf");
  Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"请打开原文文件再进行该操作！"});

  Doc().SetPathName(Path(L"p/notes.rtf"), false);
  ui_.Clear();
  ui_.answers = {Answer::No};
  Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"需要先创建好项目再进行该操作，是否现在创建项目？"});

  Doc().SetPathName(L"", false);
  common::SetProjectInfoPath({});
  ui_.Clear();
  Doc().OnCommand(common::cmd::ID_ORI_STASTATIC);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"请先创建项目。"});
  EXPECT_TRUE(views.empty());
  EXPECT_FALSE(Exists(L"p/proj_mds.txt"));
}

}  // namespace
