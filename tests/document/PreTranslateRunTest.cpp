// The per-sentence steps and the whole-file runs of the pre-translation over the real
// dictionary, memory and segment rules, with scripted engines and a grid of rows.
#include <chrono>
#include <deque>

#include "DocTestSupport.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/StringUtil.h"
#include "dict/BaseListFormat.h"
#include "document/LibDialogs.h"
#include "document/PreTranslate.h"
#include "document/ProjectCreation.h"
#include "document/Projects.h"
#include "memory/TransLocal.h"
#include "richtext/RtfFile.h"
#include "services/ICloudServices.h"
#include "services/terms/ISentenceTerms.h"

namespace {

using platform::Answer;

// Engines that answer from a script and record what they were asked.
class ScriptedCloud : public fakes::FakeCloudServices {
 public:
  // The code goes back as the call's result and the text into request.answer, so a case can pair
  // either code with either text, such as code 2 with an empty answer.
  struct Reply {
    int code;
    std::wstring text;
  };
  // Replies wait in order for their own kind of call. What a step does not take stays for the next
  // one, so cases that run several steps refill these with assign first.
  std::deque<Reply> plugin, account;
  // The plugin call adds one entry to purposes, termLists and instructions, so equal indexes
  // belong to the same request. The account call leaves no trace here beyond its count in calls.
  std::vector<std::wstring> purposes, termLists, merged, instructions;
  std::vector<std::pair<std::wstring, int>> failures;
  int calls = 0;

  int TranslateWithEnginePlugin(cloud::CloudRequest& request, std::wstring_view purpose,
                                std::wstring_view termList) override {
    ++calls;
    purposes.emplace_back(purpose);
    termLists.emplace_back(termList);
    // Both languages go into one string with "|" between them, so a request without instructions
    // reads as a bare "|".
    instructions.push_back(request.instructionZh + L"|" + request.instructionEn);
    return Take(plugin, request);
  }
  int TranslateWithCloudAccount(cloud::CloudRequest& request, std::wstring_view) override {
    ++calls;
    return Take(account, request);
  }
  void MergeNewTerms(const std::wstring& terms, int) override { merged.push_back(terms); }
  // Runs on each failure shown (the prompt's "是" writes Esc into common::LastViewKey()).
  std::function<void()> onFailure;

  // Code 0 with an empty text is not a failure and is left out, so the tests can compare the size
  // of failures directly. The hook runs after the entry is added and before control returns to the
  // run, which is where a pressed key has to show up.
  int HandleCloudTranslationFailure(const std::wstring& text, int code) override {
    if (code == 0 && text.empty()) return 0;  // the prompt at the start of a run
    failures.emplace_back(text, code);
    if (onFailure) onFailure();
    return 0;
  }

 private:
  // An exhausted script answers -5 and leaves request.answer as it was, so a call the test did not
  // plan for counts as a failed translation instead of crashing on an empty queue.
  static int Take(std::deque<Reply>& replies, cloud::CloudRequest& request) {
    if (replies.empty()) return -5;
    const Reply reply = replies.front();
    replies.pop_front();
    request.answer = reply.text;
    return reply.code;
  }
};

class PreTranslateRunTest : public doc_test::DocTest {
 protected:
  PreTranslateRunTest() {
    // The settings, the switches and the sleeper are global to the test program; the destructor
    // puts them back so that the next test does not inherit them.
    common::TheSettings().localTmFirst.Set(true);
    // With the rate at 50 the 57 % sentence of the tests below still takes its stored target.
    SetConfig(L"RQX60", L"MatchRate", L"50");
    // Pauses are added up instead of waited for, so a test can check how long a run would have
    // paused without taking that long.
    doc::SetRunSleeper([this](int ms) { slept += ms; });
  }
  ~PreTranslateRunTest() override {
    // The document holds a pointer to engines_, a member of this class that is destroyed before
    // the base class's members. Ending the document here keeps that pointer valid for its whole
    // life.
    doc_.reset();
    // The sleeper captured this fixture, so it must go before the fixture does.
    doc::SetRunSleeper({});
    app::TheApp().cloudSwitches = {};
    common::TheSettings().localTmFirst.Set(false);
  }
  void CompleteLinks(doc::DocumentLinks& links) override { links.cloud = &engines_; }

  // A knowledge base whose library holds the pairs; a project whose bilingual file holds text.
  void OpenProject(const std::vector<std::pair<std::wstring, std::wstring>>& pairs,
                   const std::wstring& text) {
    // The steps build on each other: the knowledge base gives the library, the library takes the
    // pairs, and the project library is made before it is opened. The text and its path come last,
    // with the caret at the start, where the runs begin.
    CreateEnglishKnowledgeBase();
    memory::SentLib& library = *Doc().Knowledge().Library;
    for (const auto& [source, target] : pairs) {
      // AddPairRecord is given the target alone; the source reaches it through the phrase
      // normalized just before, so these two calls must stay together and in this order.
      Doc().NormalizePhrase(source);
      library.AddPairRecord(0.0f, target);
    }
    ASSERT_TRUE(
        doc::ProjectCreation(Doc(), Doc().ProjectRuns()).MakeLibrary(Path(L"proj_Bil.rtf")));
    ASSERT_TRUE(library.OpenProjectLibrary(Path(L"proj.vlp")));
    // The record of a run depends on this path: with it empty, the run reports that it cannot
    // create the _PreTrans.txt file.
    common::SetProjectInfoPath(Path(L"proj.vlp"));
    SetText(text);
    Doc().SetWorkViews(nullptr, nullptr);
    Doc().SetPathName(Path(L"proj_Bil.rtf"), false);
    Doc().SetCurrentFilePath(Path(L"proj_Bil.rtf"));
    Select(0, 0);
    // Messages from the setup are dropped, so the tests see what the run itself shows.
    ui_.Clear();
  }
  std::wstring Record() const {
    const std::string bytes = ReadBytes(L"proj_PreTrans.txt");
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return L"<none>";
    return platform::Utf16LEToWide(bytes.substr(2));
  }

  ScriptedCloud engines_;
  int slept = 0;
};

// The word counts of these four sentences, 14, 14, 13 and 5, are what the numbers in the expected
// records add up from.
const std::wstring kExact = L"The device comprises a housing and a layer of glass on the top side.";
const std::wstring kNear = L"The lid covers the opening of the box with a thick metal plate above.";
const std::wstring kFar = L"A motor turns the wheel via a belt train at high speed now.";
const std::wstring kNew = L"Nothing here matches anything stored.";

// The bilingual markup of one sentence: source, match field, target. An untranslated pair as the
// text run writes it has a single blank as its target.
std::wstring Pair(const std::wstring& source, const std::wstring& match,
                  const std::wstring& target) {
  return L"{0>" + source + L"<}" + match + L"{>" + target + L"<0}";
}

// The library's pairs: kExact is stored, kNear differs in two words (86 %), kFar in six (57 %).
class FourSentenceTest : public PreTranslateRunTest {
 protected:
  void Open(const std::wstring& text) {
    OpenProject({{kExact, L"甲。"},
                 {L"The lid covers the opening of the box with a thin metal sheet above.", L"乙。"},
                 {L"A motor drives the shaft through a gear train at low speed today.", L"丙。"}},
                text);
  }
  // Part 3 of a project record is the target; comparing the targets alone shows which sentences
  // were stored and in what order.
  std::vector<std::wstring> ProjectPairs() const {
    std::vector<std::wstring> pairs;
    for (const std::wstring& line : doc_->Knowledge().Library->ProjectPairs)
      pairs.push_back(memory::SentLib::GetRecordPart(line, 3));
    return pairs;
  }
  // The 46 words are 14 + 14 + 13 + 5. The three matches count as sentences, but their 28 words
  // are the 14 + 14 of the 100 % and 86 % ones; the 13 words of the 57 % sentence are counted with
  // the 5 of the new one, which gives the 18 without a translation. The 86 % match falls into the
  // 80 % line, and 57 % is below the lowest line.
  static constexpr const wchar_t* kRecord =
      L"句子总数: 4句（46字/词）\r\n已有译文句子数: 0句（0字/词）\r\n没有译文句子数: 4句（18字/词）"
      L"\r\n\r\nTM匹配句子数: 3句（28字/词）\r\n其中，100%重复句子: 1句（14字/词）"
      L"\r\n      90%重复句子: 0句（0字/词）\r\n      80%重复句子: 1句（14字/词）"
      L"\r\n      70%重复句子: 0句（0字/词）\r\n      60%重复句子: 0句（0字/词）";
};

TEST_F(FourSentenceTest, TextRunWritesPairsLibraryFileAndRecord) {
  Open(kExact + L" " + kNear + L" " + kFar + L" " + kNew);
  ASSERT_EQ(Doc().PreTranslateDocument(Path(L"proj_Bil.rtf"), true, false, false), 1);
  // A sentence with nothing found still becomes a pair, with match 00 and a blank target, and goes
  // into no project record.
  const std::wstring expected = Pair(kExact, L"100", L"甲。") + L" " + Pair(kNear, L"86", L"乙。") +
                                L" " + Pair(kFar, L"57", L"丙。") + L" " + Pair(kNew, L"00", L" ");
  EXPECT_EQ(Doc().Text().Text(), expected);
  auto saved = rt::LoadDocumentFile(Path(L"proj_Bil.rtf"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(rt::DocumentToPlainText(*saved), expected);
  EXPECT_EQ(ProjectPairs(), (std::vector<std::wstring>{L"甲。", L"乙。", L"丙。"}));
  // Compared as bytes, so that the mark and the UTF-16 little-endian encoding are checked along
  // with the text.
  EXPECT_EQ(ReadBytes(L"proj_PreTrans.txt"), "\xFF\xFE" + platform::WideToUtf16LE(kRecord));
  EXPECT_FALSE(memory::BatchRun());
  EXPECT_EQ(memory::StatisticsSentenceNumber(), 2);
  EXPECT_EQ(Doc().Text().GetSel().end, 0);
  EXPECT_TRUE(ui_.Texts().empty());

  // Above a threshold of 0.7 the 70 % and 60 % numbers stay empty.
  common::TheSettings().matchRate.SetThreshold(0.8f);
  // The second run goes over the pairs of the first. Three of them now count as translated, 14 +
  // 14 + 13 = 41 words, and the blank pair of 5 words is the one left.
  Select(0, 0);
  ASSERT_EQ(Doc().PreTranslateDocument(Path(L"proj_Bil.rtf"), true, false, false), 1);
  EXPECT_EQ(Doc().Text().Text(), expected);  // translated pairs are never rewritten
  EXPECT_EQ(Record(),
            L"句子总数: 4句（46字/词）\r\n已有译文句子数: 3句（41字/词）\r\n没有译文句子数: 1句（5字/词）"
            L"\r\n\r\nTM匹配句子数: 0句（0字/词）\r\n其中，100%重复句子: 0句（0字/词）"
            L"\r\n      90%重复句子: 0句（0字/词）\r\n      80%重复句子: 0句（0字/词）"
            L"\r\n      70%重复句子: 句（0字/词）\r\n      60%重复句子: 句（0字/词）");
}

TEST_F(FourSentenceTest, TableRunWritesRowsDocumentAndTheSameRecord) {
  // The sentences come from the grid, so the text stays empty.
  Open(L"");
  doc_test::RowGridView view;
  view.path = Path(L"proj_Bil.rtf");
  // The grid already has a row 0, so these four become rows 1 to 4.
  for (const std::wstring& source : {kExact, kNear, kFar, kNew})
    view.grid.rows.push_back({source, L"00", L""});
  view.grid.current = 3;
  Doc().SetWorkViews(nullptr, &view);
  // Table mode is a global flag and is switched off again right after the command, before the
  // checks.
  common::SetTableMode(true);
  Doc().OnCommand(common::cmd::ID_BIL_PRETRANS);
  common::SetTableMode(false);
  EXPECT_EQ(view.grid.rows[1].match + view.grid.rows[1].target, L"100甲。");
  EXPECT_EQ(view.grid.rows[2].match + view.grid.rows[2].target, L"86乙。");
  EXPECT_EQ(view.grid.rows[3].match + view.grid.rows[3].target, L"57丙。");
  // Unlike the text run, the table run leaves the target of an unmatched row empty, and the row
  // gets no update: three updates for four rows.
  EXPECT_EQ(view.grid.rows[4].match + view.grid.rows[4].target, L"00");
  EXPECT_EQ(view.updates.at(1), L"2:23:" + kNear + L"|86|乙。");
  EXPECT_EQ(view.updates.size(), 3u);
  EXPECT_EQ(view.grid.current, 3);  // the command keeps the current row
  EXPECT_EQ(view.grid.autoSized, 1);
  EXPECT_EQ(view.filesWritten, std::vector<std::wstring>{Path(L"proj_Bil.rtf")});
  EXPECT_EQ(ProjectPairs().size(), 3u);
  // The table run counts no sentence without a result as untranslated.
  EXPECT_EQ(Record(),
            L"句子总数: 3句（41字/词）\r\n已有译文句子数: 0句（0字/词）\r\n没有译文句子数: 3句（13字/词）"
            L"\r\n\r\nTM匹配句子数: 3句（28字/词）\r\n其中，100%重复句子: 1句（14字/词）"
            L"\r\n      90%重复句子: 0句（0字/词）\r\n      80%重复句子: 1句（14字/词）"
            L"\r\n      70%重复句子: 0句（0字/词）\r\n      60%重复句子: 0句（0字/词）");
}

TEST_F(FourSentenceTest, TableConfirmStoresThePairUnlessQcStopsItAndCtrlEnterMovesOnEither) {
  Open(L"");
  // The first round stores the same sentence twice, once by the plain confirm and once by the
  // confirm that moves on, and both count. In the second round the failed check stops both stores,
  // yet the move to the next row still happens.
  for (bool passes : {true, false}) {
    SCOPED_TRACE(passes);
    doc_test::RowGridView view;
    view.grid.rows.push_back({kNew, L"00", L"新。"});
    view.grid.confirmPasses = passes;
    Doc().SetWorkViews(nullptr, &view);
    common::SetTableMode(true);
    // Taken anew in each round, because the library keeps the pairs the earlier round stored.
    const std::size_t pairs = ProjectPairs().size();
    EXPECT_EQ(Doc().OnConfirmSentence(), passes);
    EXPECT_EQ(ProjectPairs().size(), pairs + (passes ? 1 : 0));
    Doc().OnConfirmAndContinue();
    common::SetTableMode(false);
    EXPECT_EQ(ProjectPairs().size(), pairs + (passes ? 2 : 0));
    EXPECT_EQ(view.grid.nexts, 1);
    // The view lives for one round only, so the document has to let go of it before it is
    // destroyed.
    Doc().SetWorkViews(nullptr, nullptr);
  }
}

TEST_F(FourSentenceTest, CancelAfterTheSecondSentenceStillSavesEverythingWritten) {
  const std::wstring done = Pair(L"Already done here.", L"95K", L"已译。");
  Open(done + L" " + kExact + L" " + kNear + L" " + kNew);
  // Counted through: the first update before any sentence, the second after the pair already
  // translated, the third after kExact. The cancel that comes with the third leaves kNear and kNew
  // as plain text.
  ui_.cancelAfterUpdates = 3;  // the first update comes before the first sentence
  ASSERT_EQ(Doc().PreTranslateDocument(Path(L"proj_Bil.rtf"), true, false, false), 0);
  const std::wstring expected =
      done + L" " + Pair(kExact, L"100", L"甲。") + L" " + kNear + L" " + kNew;
  EXPECT_EQ(Doc().Text().Text(), expected);
  auto saved = rt::LoadDocumentFile(Path(L"proj_Bil.rtf"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(rt::DocumentToPlainText(*saved), expected);
  EXPECT_EQ(ProjectPairs(), std::vector<std::wstring>{L"甲。"});
  // The finished pair is counted from its source, "Already done here.", which has 3 words.
  EXPECT_NE(Record().find(L"已有译文句子数: 1句（3字/词）"), std::wstring::npos);
  EXPECT_FALSE(memory::BatchRun());
}

// The progress window as the program shows it, at most every 150 ms, on a clock that moves on
// a fixed step at each reading; Esc reads as held down from one of its tests on.
class ThrottledWindowUi : public platform::ForwardingUi {
 public:
  using ForwardingUi::ForwardingUi;
  // Counts from 1, so 3 means that the first two tests read the key as up. A negative value leaves
  // Esc up for good.
  int escFromTest = -1;
  std::chrono::milliseconds step{0};
  bool IsEscDown() override { return escFromTest >= 0 && ++escTests >= escFromTest; }
  std::unique_ptr<platform::Progress> BeginProgress(std::wstring_view title,
                                                    bool cancellable) override {
    // The inner window is the one of the Ui given to the constructor, so the updates that pass the
    // throttle are recorded there, and a cancel can come only from one of those.
    return std::make_unique<platform::ThrottledProgress>(
        Base().BeginProgress(title, cancellable), std::chrono::milliseconds(150),
        [this] { return now += step; });
  }

 private:
  int escTests = 0;
  platform::ThrottledProgress::Clock::time_point now{};
};

// A window that shows few of the updates still stops the run between two sentences: Esc at once,
// its cancel at the next update it shows.
TEST_F(FourSentenceTest, ThrottledProgressStillStopsBetweenTwoSentences) {
  using std::chrono::milliseconds;
  const struct {
    const char* name;
    int escFromTest;
    int cancelAfterShown;
    // How far the clock moves at each reading. With 100 ms the second update comes 100 ms after
    // the shown one, under the limit of 150, and the third 200 ms after it, over the limit.
    milliseconds step;
    std::size_t shown;
  } cases[] = {
      // The clock stands still: only the update before the first sentence is shown; Esc is
      // down at the test after the second sentence.
      {"Esc", 3, -1, milliseconds(0), 1},
      // 100 ms a sentence: the update after the first is not shown, the one after the second is
      // and brings the cancel.
      {"cancel", -1, 2, milliseconds(100), 2},
  };
  const std::wstring text = kExact + L" " + kNear + L" " + kFar + L" " + kNew;
  Open(text);
  // Both cases share one knowledge base and project; the text, the caret and the recorded messages
  // are set back for each.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(text);
    Select(0, 0);
    ui_.Clear();
    ui_.cancelAfterUpdates = c.cancelAfterShown;
    ThrottledWindowUi window(ui_);
    window.escFromTest = c.escFromTest;
    window.step = c.step;
    // The window is local to the round, so the previous Ui is put back before the checks and
    // before the window goes.
    platform::Ui* previous = platform::SetUi(&window);
    const int result = Doc().PreTranslateDocument(Path(L"proj_Bil.rtf"), true, false, false);
    platform::SetUi(previous);
    EXPECT_EQ(result, 0);
    // The first two sentences written (the second may meet the first case's project pair), the
    // last two left as they were.
    const std::wstring written = Doc().Text().Text();
    EXPECT_TRUE(written.starts_with(Pair(kExact, L"100", L"甲。") + L" {0>" + kNear + L"<}"));
    EXPECT_TRUE(written.ends_with(L"{>乙。<0} " + kFar + L" " + kNew)) << platform::WideToUtf8(written);
    // The window's opening and the updates it showed.
    EXPECT_EQ(ui_.progress.size(), 1 + c.shown);
  }
}

TEST_F(FourSentenceTest, EscFromTheCloudPromptStopsAfterTheFailedSentence) {
  Open(kNew + L" " + kNew);
  app::TheApp().cloudSwitches.f2Enabled = 1;
  // One reply for two sentences: the first fails with -3, the second with the -5 of the empty
  // script. Two failures with a pause of 1000 ms each make the 2000.
  engines_.plugin = {{-3, L"超时"}};
  ASSERT_EQ(Doc().PreTranslateDocument(Path(L"proj_Bil.rtf"), false, true, false), 1);
  // Without a key the failed sentence became an empty pair after the pause; the second went on.
  EXPECT_EQ(slept, 2000);
  EXPECT_EQ(Doc().Text().Text(), Pair(kNew, L"VL", L" ") + L" " + Pair(kNew, L"VL", L" "));

  SetText(kNew + L" " + kNew);
  Select(0, 0);
  engines_.plugin = {{-3, L"超时"}};
  slept = 0;
  // 27 is the code of Esc. It is set while the failure is being shown, so the run finds it after
  // the first failed sentence.
  engines_.onFailure = [] { common::SetLastViewKey(27); };
  ASSERT_EQ(Doc().PreTranslateDocument(Path(L"proj_Bil.rtf"), false, true, false), 0);
  // One pause, not two: the run stopped before the second sentence, and the failed first one was
  // not turned into a pair either.
  EXPECT_EQ(slept, 1000);
  EXPECT_EQ(Doc().Text().Text(), kNew + L" " + kNew);
}

TEST_F(FourSentenceTest, WithoutAProjectTheRunTranslatesSavesAndSaysTheRecordFailed) {
  Open(kExact);
  common::SetProjectInfoPath({});
  // The result 0 here tells of the record alone. The translated text is already saved, as the file
  // read back below shows, so 0 does not mean that nothing was written.
  EXPECT_EQ(Doc().PreTranslateDocument(Path(L"proj_Bil.rtf"), true, false, false), 0);
  EXPECT_EQ(ui_.LastText(), L"无法创建_PreTrans.txt文件！");
  auto saved = rt::LoadDocumentFile(Path(L"proj_Bil.rtf"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(rt::DocumentToPlainText(*saved), Pair(kExact, L"100", L"甲。"));
}

TEST_F(FourSentenceTest, ContinuousRunsStopAtTheFirstTranslatedSentence) {
  const std::wstring done = Pair(kFar, L"95K", L"已译。");
  Open(kExact + L" " + kNew + L" " + done + L" " + kNear);
  Doc().SetWorkViews(nullptr, nullptr);
  // The blank pair of kNew does not stop the run; the finished pair after it does, so kNear stays
  // plain although the library has a match for it.
  ASSERT_EQ(Doc().ContinuePreTranslateDocument(Path(L"proj_Bil.rtf"), true, false, false), 1);
  const std::wstring expected = Pair(kExact, L"100", L"甲。") + L" " + Pair(kNew, L"00", L" ") +
                                L" " + done + L" " + kNear;
  EXPECT_EQ(Doc().Text().Text(), expected);
  EXPECT_EQ(ProjectPairs(), std::vector<std::wstring>{L"甲。"});
  EXPECT_EQ(ReadBytes(L"proj_PreTrans.txt"), "");  // no record file

  doc_test::RowGridView view;
  for (const std::wstring& source : {kExact, kNear, kFar})
    view.grid.rows.push_back({source, L"00", L""});
  view.grid.rows[3].target = L"已译。";
  // The table run starts at the current row: row 1 stays empty although it has an exact match, row
  // 2 is filled, and the target in row 3 ends the run.
  view.grid.current = 2;
  Doc().SetWorkViews(nullptr, &view);
  common::SetTableMode(true);
  ASSERT_EQ(Doc().ContinuePreTranslateTable(L"", true, false, false), 1);
  common::SetTableMode(false);
  EXPECT_EQ(view.grid.rows[1].target, L"");
  EXPECT_EQ(view.grid.rows[2].target, L"乙。");
  EXPECT_EQ(view.updates.size(), 1u);
  // A continuous run in the table updates the row but writes no file.
  EXPECT_TRUE(view.filesWritten.empty());
  EXPECT_EQ(memory::StatisticsSentenceNumber(), 3);
}

TEST_F(FourSentenceTest, CommandsRefuseOtherFilesAndTheFullTextRunEndsWithItsTip) {
  Open(kExact);
  // Asks for the state of the full-text command afresh at each call, since it depends on the path
  // set just before.
  const auto enabled = [this] {
    app::CommandState state;
    Doc().OnUpdateCommand(common::cmd::ID_START_TRANS, state);
    return state.enabled;
  };
  Doc().SetPathName(Path(L"proj_Tar.rtf"), false);
  EXPECT_FALSE(enabled());
  Doc().OnCommand(common::cmd::ID_BIL_PRETRANS);
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{L"译文状态不允许翻译，请回到双语状态再翻译。",
                                                   L"只有在双语文件（_Bil)中才能进行此项操作"}));
  common::SetTableMode(true);
  EXPECT_FALSE(enabled());
  common::SetTableMode(false);

  Doc().SetPathName(Path(L"proj_Bil.rtf"), false);
  EXPECT_TRUE(enabled());
  ui_.Clear();
  // No engine: not chosen now; the paragraph question answered No.
  ui_.answers = {Answer::No, Answer::No};
  Doc().OnCommand(common::cmd::ID_START_TRANS);
  ASSERT_EQ(ui_.Texts().size(), 3u);
  EXPECT_EQ(ui_.Texts()[0], L"未选择云翻译引擎，是否选择？");
  EXPECT_EQ(ui_.Texts()[1], L"将段落标记设置为断句符，以便逐段全文翻译吗？");
  // Only the start of the closing tip is compared.
  EXPECT_EQ(ui_.Texts()[2].substr(0, 11), L"本项目全文预翻译已完成");
  EXPECT_EQ(Doc().Text().Text(), Pair(kExact, L"100", L"甲。"));
  EXPECT_FALSE(Doc().RibbonCommand());
  EXPECT_FALSE(Doc().Switches().paragraphMode);

  // Two kinds of engines: choosing again and clearing them all ends the command.
  auto& switches = app::TheApp().cloudSwitches;
  switches.f2Enabled = 1;
  switches.giftTrafficEnabled = 1;
  // The dialog is confirmed with an empty form, which means no engine is chosen any more.
  client_.preTransSetting = [](doc::PreTransSettingForm& form) {
    form = {};
    return true;
  };
  ui_.Clear();
  ui_.answers = {Answer::Yes};
  Doc().OnCommand(common::cmd::ID_START_TRANS);
  // The one message shows that the command ended before the paragraph question and before any run.
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{
                             L"选择了两个或以上云翻译引擎（可能导致双倍费用），是否重新选择？"});
  EXPECT_FALSE(Doc().RibbonCommand());
  client_.preTransSetting = nullptr;
}

TEST_F(FourSentenceTest, ProjectCreationRunsTheTextRunThroughTheDocumentsRuns) {
  Open(kExact);
  Doc().ProjectRuns().PreTranslateProject(Path(L"proj_Bil.rtf"), true, false, false);
  EXPECT_EQ(Doc().Text().Text(), Pair(kExact, L"100", L"甲。"));
}

// The term helpers of a sentence: one term, marked as "[1]" in the source.
class MarkingTerms : public terms::ISentenceTerms {
 public:
  void FillSentenceTerms() override {}
  // The list is handed back both ways, as the result and through out. The request puts its own
  // lead-in before it.
  std::wstring GetSentenceTermList(std::wstring& out) override { return out = L"housing = 外壳, "; }
  // The source is returned unchanged. The "[1]" comes from the scripted answer instead, as if the
  // engine had kept the marker, and RestoreMarkedTerms turns it into the term.
  std::wstring MarkTermsInSource(const std::wstring& source, std::wstring& marks) override {
    marks = L"housing";
    return source;
  }
  std::wstring RestoreMarkedTerms(const std::wstring& text, const std::wstring&) override {
    std::wstring restored = text;
    common::ReplaceAllWide(restored, L"[1]", L"外壳");
    return restored;
  }
};

// No knowledge base is opened here, so what a step returns comes from the scripted engines. The
// text step and the row step are given the same sentence, which makes their differences visible.
class EngineStepTest : public PreTranslateRunTest {
 protected:
  // Replaces the base class's version rather than adding to it, so the engines have to be linked
  // here again.
  void CompleteLinks(doc::DocumentLinks& links) override {
    links.cloud = &engines_;
    links.sentenceTerms = &terms_;
  }
  // One new sentence in the text and in grid row 1.
  void Prepare() {
    SetText(kNew);
    Doc().SetWorkViews(nullptr, &grid_);
    // The empty row 0 puts the sentence into row 1, the row the tests ask for.
    grid_.grid.rows = {{}, {kNew, L"00", L""}};
    Select(0, 0);
  }
  MarkingTerms terms_;
  doc_test::RowGridView grid_;
};

TEST_F(EngineStepTest, AnswersThroughTheSentenceAndTheRowStep) {
  using Reply = ScriptedCloud::Reply;
  // One script is played to both steps. The sentence fields, merged and failures are checked after
  // the sentence step and before the row step, so they say nothing about the row.
  struct Case {
    const char* name;
    bool f2, account;
    std::vector<Reply> plugin, accountReplies;
    int sentenceResult;
    std::wstring sentenceTarget, merged;
    int failures;
    int rowResult;
    std::wstring rowTarget;
  };
  // The sentence step cuts a term list off the end of an answer and merges it, but keeps an answer
  // that begins with one; the row keeps the list either way. Of two lines the row takes the first.
  // When both engines answer, the sentence joins them as 甲乙 and the row takes 甲. A failed plugin
  // is not shown if the account answers, while an empty account answer is shown even beside a good
  // plugin answer. With no text at all the result is 20, or 21 for the sentence step after an
  // empty account answer.
  const Case cases[] = {
      {"new terms", true, false, {{0, L"T{>x = y<}"}}, {}, 2, L"T", L"{>x = y<}", 0, 2,
       L"T{>x = y<}"},
      {"leading terms", true, false, {{0, L"{>x = y<}"}}, {}, 2, L"{>x = y<}", L"", 0, 2,
       L"{>x = y<}"},
      {"engine prefix", false, true, {}, {{1, L"DeepL=msg:乙\r\n"}}, 2, L"乙", L"", 0, 2, L"乙"},
      {"two lines", true, false, {{0, L"甲\n乙"}}, {}, 2, L"甲\n乙", L"", 0, 2, L"甲"},
      {"term marker", true, false, {{0, L"[1]甲"}}, {}, 2, L"外壳甲", L"", 0, 2, L"外壳甲"},
      {"F2 and account", true, true, {{0, L"甲"}}, {{1, L"乙"}}, 2, L"甲乙", L"", 0, 2, L"甲"},
      {"F2 failed, account", true, true, {{-3, L"err"}}, {{1, L"乙"}}, 2, L"乙", L"", 0, 2, L"乙"},
      {"F2, empty account", true, true, {{0, L"甲"}}, {{2, L""}}, 2, L"甲", L"", 1, 2, L"甲"},
      {"empty account", false, true, {}, {{2, L""}}, 21, L"", L"", 1, 20, L""},
      {"F2 failed", true, false, {{-3, L"err"}}, {}, 20, L"", L"", 1, 20, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& switches = app::TheApp().cloudSwitches;
    switches.f2Enabled = c.f2;
    switches.cloudApiEnabled = c.account;
    Prepare();
    engines_.plugin.assign(c.plugin.begin(), c.plugin.end());
    engines_.account.assign(c.accountReplies.begin(), c.accountReplies.end());
    engines_.merged.clear();
    engines_.failures.clear();
    EXPECT_EQ(Doc().PreTranslateNextSentence(false, c.f2, c.account), c.sentenceResult);
    EXPECT_EQ(Doc().Sentence().batchTarget, c.sentenceTarget);
    EXPECT_EQ(Doc().Sentence().batchMatchField, L"VL");
    EXPECT_EQ(engines_.merged, c.merged.empty() ? std::vector<std::wstring>{}
                                                : std::vector<std::wstring>{c.merged});
    EXPECT_EQ(static_cast<int>(engines_.failures.size()), c.failures);

    // The sentence step has used up the replies, so the row step gets the same script again.
    engines_.plugin.assign(c.plugin.begin(), c.plugin.end());
    engines_.account.assign(c.accountReplies.begin(), c.accountReplies.end());
    EXPECT_EQ(Doc().PreTranslateTableRow(1, false, c.f2, c.account), c.rowResult);
    EXPECT_EQ(grid_.grid.rows[1].target, c.rowTarget);
    // A row without a target keeps its old match 00, whereas the sentence step sets VL even when
    // it failed.
    EXPECT_EQ(grid_.grid.rows[1].match, c.rowTarget.empty() ? L"00" : L"VL");
  }
  // The failure left by the last case's row step: the engine's text "err" is shown with "F2=msg:"
  // before it, along with the engine's own code.
  EXPECT_EQ(engines_.failures.back(), (std::pair<std::wstring, int>{L"F2=msg:err", -3}));
}

// A row's source shows its picture as a placeholder; the engine's target that leaves it out
// keeps it at its end, so that the row's write puts the picture into the target.
TEST_F(EngineStepTest, ARowsTargetKeepsThePlaceholdersOfItsSource) {
  app::TheApp().cloudSwitches.f2Enabled = 1;
  struct Case {
    const char* name;
    std::wstring answer, rowTarget;
  };
  // The first answer lacks the placeholder and gets it appended; the second already names it, so
  // nothing is added and it does not appear twice.
  const Case cases[] = {
      {"left out", L"图中示出。", L"图中示出。{Picture#1}"},
      {"named", L"图{Picture#1}示出。", L"图{Picture#1}示出。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare();
    grid_.grid.rows = {{}, {L"Fig. {Picture#1} shows it.", L"00", L""}};
    engines_.plugin = {{0, c.answer}};
    EXPECT_EQ(Doc().PreTranslateTableRow(1, false, true, false), doc::kStepEngine);
    EXPECT_EQ(grid_.grid.rows[1].target, c.rowTarget);
  }
}

TEST_F(EngineStepTest, RequestsCarryPurposeInstructionsAndTermList) {
  app::TheApp().cloudSwitches.f2Enabled = 1;
  Doc().SetSwitch(&doc::DocSwitches::termToGen, true);
  Prepare();
  engines_.plugin = {{0, L"甲"}, {0, L"甲"}, {0, L"甲"}};
  Doc().PreTranslateNextSentence(false, true, false);
  Doc().PreTranslateTableRow(1, false, true, false);
  // The batch step works on the sentence at the caret, so the caret goes back to the start after
  // the earlier steps.
  Select(0, 0);
  EXPECT_EQ(Doc().TranslateSentenceForBatch(true, true, false), 2);
  // The purpose tells the three steps apart, in the order called: sentence, row, batch. The first
  // two carry the term list, and the sentence step alone carries instructions.
  EXPECT_EQ(engines_.purposes, (std::vector<std::wstring>{L"SentP", L"SentR", L"Stas"}));
  EXPECT_EQ(engines_.termLists,
            (std::vector<std::wstring>{L"参照下列术语：housing = 外壳, ", L"参照下列术语：housing = 外壳, ", L""}));
  EXPECT_EQ(engines_.instructions[0].substr(0, 10), L"严格按照专利翻译要求");
  EXPECT_EQ(engines_.instructions[1], L"|");
  EXPECT_EQ(engines_.instructions[2], L"|");
}

TEST_F(EngineStepTest, QuestionMarksOnlyEndWithEnginesAndGiveNothingWithout) {
  app::TheApp().cloudSwitches.f2Enabled = 1;
  // A selected sentence of question marks.
  SetText(L"??? x");
  Select(0, 3);
  EXPECT_EQ(Doc().PreTranslateNextSentence(false, false, false), doc::kStepNoResult);
  Select(0, 3);
  // The same selection gives different results: without engines it is a sentence with no result,
  // with an engine it is no sentence at all. In neither case is an engine called.
  EXPECT_EQ(Doc().PreTranslateNextSentence(false, true, false), doc::kStepNoSentence);
  EXPECT_EQ(engines_.calls, 0);
  Select(0, 3);
  EXPECT_EQ(Doc().TranslateSentenceForBatch(false, false, false), doc::kStepNoResult);
  // Even without a result the batch step leaves the source it worked on in the sentence state.
  EXPECT_EQ(Doc().Sentence().curWorkSource, L"???");
}

TEST_F(EngineStepTest, BatchStepMarksGiftTrafficVlAndAccountsAtWithoutAFailurePrompt) {
  auto& switches = app::TheApp().cloudSwitches;
  // Both rounds take their answer from the account script with the same arguments; only the switch
  // that is on differs, and it decides between VL and AT.
  for (bool gift : {true, false}) {
    switches.giftTrafficEnabled = gift;
    switches.cloudApiEnabled = !gift;
    Prepare();
    engines_.account = {{1, L"DeepL=msg:乙"}};
    engines_.failures.clear();
    EXPECT_EQ(Doc().TranslateSentenceForBatch(true, false, true), 2);
    EXPECT_EQ(Doc().Sentence().batchMatchField, gift ? L"VL" : L"AT");
    EXPECT_EQ(Doc().Sentence().batchTarget, L"乙");
    EXPECT_TRUE(engines_.failures.empty());
  }
}

}  // namespace
