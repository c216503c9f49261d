// The project's term extraction and the new-term mining over a small dictionary member: the
// frequency file's bytes, the dictionary's terms and the mined ones in the project list, the
// mining record's counts over two runs, the candidates mining leaves, the cloud's answers, the
// questions of the command and a stopped run.
#include <sys/stat.h>

#include <map>
#include <thread>

#include "TermsTestSupport.h"
#include "common/CommandId.h"
#include "common/StringUtil.h"
#include "dict/CDict.h"
#include "memory/FakeDict.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "terms/NewTermMining.h"
#include "terms/TermExtraction.h"
#include "terms/TermTables.h"

namespace {

using platform::Answer;

// The cloud answers phrases from a table and keeps what it was asked.
class PhraseCloud : public fakes::FakeCloudServices {
 public:
  std::map<std::wstring, std::wstring> answers;
  std::vector<std::wstring> asked;
  int runStarts = 0;
  int sentenceCalls = 0;
  // The two sentence calls count themselves and return -1. A test can then show that extraction
  // sends no whole sentence to an engine, even with the engines switched on.
  int TranslateWithEnginePlugin(cloud::CloudRequest&, std::wstring_view, std::wstring_view) override {
    return ++sentenceCalls, -1;
  }
  int TranslateWithCloudAccount(cloud::CloudRequest&, std::wstring_view) override {
    return ++sentenceCalls, -1;
  }
  // A phrase that is not in the table gets an empty result, which is how the tests play a cloud
  // that has no translation.
  void CloudTranslatePhrase(std::wstring& phrase, std::wstring& result, int show) override {
    EXPECT_EQ(show, 0);
    asked.push_back(phrase);
    auto it = answers.find(phrase);
    result = it == answers.end() ? L"" : it->second;
  }
  std::function<void()> onRunStart;
  // An empty text with code 0 marks the start of a run and is what runStarts counts. The hook is
  // called for every call, whatever its arguments.
  int HandleCloudTranslationFailure(const std::wstring& text, int code) override {
    if (text.empty() && code == 0) ++runStarts;
    if (onRunStart) onRunStart();
    return 0;
  }
};

// The expected bytes of a text file: the little-endian byte order mark, then the text in UTF-16LE.
std::string Utf16File(const std::wstring& text) { return "\xFF\xFE" + platform::WideToUtf16LE(text); }

// One English patent sentence: an article-opened part with its numeral, a capital article.
const std::wstring kSentence = L"The cover 5 holds the upper housing 12 firmly.";

// Joins the document to a fake dictionary, real term tables, the scripted cloud and the mining
// object, with an empty term file in the project. Tests load a text with OpenDocument, queue
// answers in ui_, call Run, and then read the messages, the files and the project rows.
class TermExtractionTest : public terms_test::TermsDocTest {
 protected:
  TermExtractionTest() {
    doc::CVelumirDoc& document = QcDoc();
    terms::AddTermExtractionCommands(document.Commands());
    auto member = std::make_unique<memory_test::FakeDict>();
    member->projectTermTable = dict::MakeTable(101);
    // The analysis sets the full stop apart, as the real members do.
    member->normalize = [](std::wstring s) {
      common::ReplaceAllWide(s, L".", L" .");
      return s;
    };
    // Taken before the member is moved into the dictionary below, which owns it from then on.
    dict_ = member.get();
    document.Knowledge().Dictionary = std::make_unique<dict::CDict>();
    document.Knowledge().Dictionary->member = std::move(member);
    document.Links().termTables = &tables_;
    document.Links().termsSent = &tables_.Sentence();
    document.Links().cloud = &cloud_;
    document.Links().termMining = &mining_;
    document.SetSwitch(&doc::DocSwitches::termNew, true);
    // A value holds translation^association^tag^remark. The S in housing's tag makes it the one
    // term of the dictionary, and upper is left out on purpose so that it counts as an unknown
    // word.
    for (const auto& [word, value] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"the", L"这^^art^"},
             {L"The", L"这^^art^"},
             {L"holds", L"保持^^v^"},
             {L"cover", L"盖^^n^"},
             {L"housing", L"壳体^^nS^"},
             {L"firmly", L"牢固地^^adv^"}})
      dict_->baseTable->Set(word, value);

    common::SetProjectInfoPath(Path(L"proj.vlp"));
    // A term file with a byte order mark and no rows; it has to exist before the project list
    // opens it.
    WriteBytes(L"proj.ter", "\xFF\xFE");
    tables_.Project().OpenTermFile(Path(L"proj.ter"));
    // The term file is opened through a stand-in for xdg-open that notes its argument.
    platform::CreateFolders(Path(L"bin"));
    // The script appends its first argument as one line to opened.txt beside itself. It is found
    // first because path_ puts the bin folder at the front of PATH, and it needs the execute bit
    // set below.
    platform::WriteFileAtomic(Path(L"bin/xdg-open"),
                              "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
    ::chmod(platform::WideToUtf8(Path(L"bin/xdg-open")).c_str(), 0755);
  }
  // Table mode and the cloud switches are shared by the whole process, so they are put back for
  // the tests that follow.
  ~TermExtractionTest() override {
    common::SetTableMode(false);
    app::TheApp().cloudSwitches = {};
  }

  // The messages are cleared last, so that the texts a test compares begin with those of the
  // command itself.
  void OpenDocument(const std::wstring& text, const std::wstring& name = L"proj_Bil.rtf") {
    SetText(text);
    Doc().SetWorkViews(nullptr, nullptr);
    Doc().SetPathName(Path(name), false);
    Select(0, 0);
    ui_.Clear();
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on with its own checks.
  void Run() { ASSERT_TRUE(Doc().OnCommand(common::cmd::ID_ORI_TERMS_PICKUP)); }
  // Reads the mining record beside the project file; the default text tells a missing key from an
  // empty one.
  std::wstring Record(std::wstring_view section, std::wstring_view key) const {
    return platform::ReadProfileString(section, key, L"<missing>", 200, Path(L"proj_new.ter"));
  }
  std::vector<std::wstring> ProjectRows() {
    std::vector<std::wstring> rows;
    for (int i = 0; i < tables_.Project().RowCount(); ++i)
      rows.push_back(terms::JoinRow(tables_.Project().Row(i)));
    return rows;
  }
  // The files the stand-in was asked to open, waiting a little for it to have run.
  std::string Opened(std::size_t lines) const {
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
      bytes = ReadBytes(L"bin/opened.txt");
      if (static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) >= lines) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return bytes;
  }

  // Not owned: it points to the member inside the document's dictionary.
  memory_test::FakeDict* dict_ = nullptr;
  terms::TermTables tables_;
  PhraseCloud cloud_;
  terms::NewTermMining mining_{QcDoc()};
  // Set up before the constructor's body runs. The usual folders stay in PATH because the script
  // itself calls dirname.
  platform_test::ScopedEnv path_{"PATH", platform::WideToUtf8(Path(L"bin")) + ":/usr/bin:/bin"};
};

TEST_F(TermExtractionTest, ThreeSentencesGiveTheFrequencyFileTheDictionaryTermAndTheMinedOne) {
  OpenDocument(kSentence + L" " + kSentence + L" " + kSentence);
  cloud_.answers = {{L"upper housing", L"上壳体"}};
  // With the engines on, the sentences still go to none of them.
  app::TheApp().cloudSwitches.f2Enabled = app::TheApp().cloudSwitches.cloudApiEnabled = 1;
  // One answer for each box in the order shown: extract again, the two reports, and whether to
  // open the term file.
  ui_.answers = {Answer::Yes, Answer::Ok, Answer::Ok, Answer::No};
  Run();
  EXPECT_EQ(cloud_.sentenceCalls, 0);

  EXPECT_EQ(ui_.Texts(),
            (std::vector<std::wstring>{std::wstring(terms::kExtractAgainQuestion),
                                       L"本次从本地词库中提取1条术语；",
                                       L"本次共挖掘并翻译1条新术语；\n请参见术语表中带“FromCloud”的术语",
                                       std::wstring(terms::kOpenTermFileQuestion)}));
  EXPECT_EQ(ui_.shown[0].caption, L"Velumir");
  EXPECT_EQ(ui_.shown[1].caption, L"温馨提示");
  EXPECT_EQ(ui_.shown[1].icon, platform::Icon::Information);
  // Translated units in frequency order with their data, then the unknown ones after an empty
  // line; no function word, no one-character unit ("5", ".").
  EXPECT_EQ(ReadBytes(L"proj_fop.txt"),
            Utf16File(L"3^housing^壳体^^nS^\n3^holds^保持^^v^\n3^cover^盖^^n^\n\n3^12\n3^upper"));
  EXPECT_EQ(cloud_.runStarts, 1);
  EXPECT_EQ(cloud_.asked, std::vector<std::wstring>{L"upper housing"});
  // The last field ends with the count of 3. A mined row has FromCloud as its association and S as
  // its tag, while the dictionary's row keeps its own data.
  const std::vector<std::wstring> rows{L"housing^壳体^^nS^3", L"upper housing^上壳体^FromCloud^S^3"};
  EXPECT_EQ(ProjectRows(), rows);
  // The rows are also on disk, each ending with a line break, so the command saved the list
  // itself.
  EXPECT_EQ(ReadBytes(L"proj.ter"), Utf16File(rows[0] + L"\n" + rows[1] + L"\n"));

  // The numbered phrase is counted with its numeral; the capital article's phrases are gone,
  // the shorter phrases are recorded under their first word or as single words.
  EXPECT_EQ(Record(terms::kNumberedSection, L"upper housing 12"), L"3");
  EXPECT_EQ(Record(L"upper", L"upper housing"), L"3");
  EXPECT_EQ(Record(terms::kSingleWordSection, L"upper"), L"3");
  EXPECT_EQ(Record(terms::kSingleWordSection, L"cover"), L"<missing>");
  EXPECT_EQ(Record(L"cover", L"cover 5"), L"<missing>");
  // The run's shared state has to be undone at the end: the statistics flag, the busy cursor and
  // the selection, which is back at the start of the text.
  EXPECT_FALSE(memory::StatisticsRun());
  EXPECT_EQ(ui_.busyDepth, 0);
  EXPECT_EQ(Doc().Text().GetSel().end, 0);

  // The same text once more: the numbered phrase's count adds up, the others stay.
  ui_.Clear();
  ui_.answers = {Answer::Yes, Answer::Ok, Answer::Ok, Answer::No};
  Run();
  // The second run finds 3 again and adds it to the stored 3.
  EXPECT_EQ(Record(terms::kNumberedSection, L"upper housing 12"), L"6");
  EXPECT_EQ(Record(L"upper", L"upper housing"), L"3");
}

// Switching mining off takes away the report on new terms, so three answers are enough. The
// dictionary's own term still reaches the project list.
TEST_F(TermExtractionTest, WithoutMiningNoCandidateIsCountedAndNoRecordWritten) {
  Doc().SetSwitch(&doc::DocSwitches::termNew, false);
  OpenDocument(kSentence + L" " + kSentence + L" " + kSentence);
  ui_.answers = {Answer::Yes, Answer::Ok, Answer::No};
  Run();
  EXPECT_TRUE(Doc().StatisticsMap().empty());
  EXPECT_TRUE(cloud_.asked.empty());
  EXPECT_FALSE(std::filesystem::exists(platform::WideToUtf8(Path(L"proj_new.ter"))));
  EXPECT_EQ(ProjectRows(), std::vector<std::wstring>{L"housing^壳体^^nS^3"});
}

TEST_F(TermExtractionTest, AStoppedExtractionStillWritesWhatItCounted) {
  // A key recorded while the run's start prompt is shown does not stop it; one recorded during
  // the walk does, as does the cancelled progress window and Esc held down.
  enum class Stop { Progress, Key, Esc };
  for (Stop stop : {Stop::Progress, Stop::Key, Stop::Esc}) {
    SCOPED_TRACE(static_cast<int>(stop));
    OpenDocument(L"The cover 5 holds the housing 12. The housing 12 holds.");
    // Each round starts from an empty term file and no frequency file, so nothing from the round
    // before can pass for its result.
    WriteBytes(L"proj.ter", "\xFF\xFE");
    std::filesystem::remove(platform::WideToUtf8(Path(L"proj_fop.txt")));
    tables_.Project().OpenTermFile(Path(L"proj.ter"));
    Doc().SetSwitch(&doc::DocSwitches::termNew, false);
    // Plays a key pressed while the start prompt is open. The run must get past it, which the two
    // analysed sentences below show.
    cloud_.onRunStart = [] { common::SetLastViewKey(65); };
    int analysed = 0;
    // Replaces the fixture's function, so it has to set the full stop apart itself. It also serves
    // as a look into the running walk, at the flags and at the moment when the stop is raised.
    dict_->normalize = [&](std::wstring s) {
      // The memory sees a statistics run; the second sentence is analysed, then the stop test
      // holds.
      EXPECT_TRUE(memory::StatisticsRun());
      EXPECT_EQ(ui_.busyDepth, 1);
      if (++analysed == 2 && stop == Stop::Key) common::SetLastViewKey(27);
      if (analysed == 2 && stop == Stop::Esc) ui_.escDown = true;
      common::ReplaceAllWide(s, L".", L" .");
      return s;
    };
    ui_.cancelAfterUpdates = stop == Stop::Progress ? 2 : -1;
    ui_.answers = {Answer::Yes, Answer::Ok, Answer::No};
    Run();
    EXPECT_EQ(analysed, 2);
    // The second sentence was analysed but not counted: with it, housing, holds and 12 would stand
    // at 2 instead of 1.
    EXPECT_EQ(ReadBytes(L"proj_fop.txt"),
              Utf16File(L"1^housing^壳体^^nS^\n1^holds^保持^^v^\n1^cover^盖^^n^\n\n1^12"));
    EXPECT_EQ(ProjectRows(), std::vector<std::wstring>{L"housing^壳体^^nS^1"});
    EXPECT_FALSE(memory::StatisticsRun());
    EXPECT_EQ(ui_.busyDepth, 0);
    // Esc and the last key outlive the round and would stop the next one too early.
    ui_.escDown = false;
    common::SetLastViewKey(0);
  }
}

TEST_F(TermExtractionTest, AnUnwritableFrequencyFileEndsTheCommandWithItsMessage) {
  OpenDocument(kSentence);
  // The folder gone does not exist, so the frequency file cannot be created. The command then ends
  // before it touches the project list, with the statistics flag and the busy state put back.
  common::SetProjectInfoPath(Path(L"gone/proj.vlp"));
  ui_.answers = {Answer::Yes};
  Run();
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{std::wstring(terms::kExtractAgainQuestion),
                                                    std::wstring(terms::kFrequencyFileError)}));
  EXPECT_TRUE(ProjectRows().empty());
  EXPECT_FALSE(memory::StatisticsRun());
  EXPECT_EQ(ui_.busyDepth, 0);
}

// The three answers to the first question lead to three different ways: Cancel does nothing, No
// opens the term file as it is, and Yes extracts and then asks about opening and reading back.
TEST_F(TermExtractionTest, TheQuestionsBeforeAndAfter) {
  OpenDocument(kSentence);
  // Cancel: nothing at all.
  ui_.answers = {Answer::Cancel};
  Run();
  EXPECT_EQ(ui_.Texts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(platform::WideToUtf8(Path(L"proj_fop.txt"))));
  // No: the existing term file is opened and nothing is extracted.
  ui_.Clear();
  ui_.answers = {Answer::No};
  Run();
  EXPECT_EQ(ui_.Texts().size(), 1u);
  EXPECT_EQ(Opened(1), platform::WideToUtf8(Path(L"proj.ter")) + "\n");
  EXPECT_FALSE(std::filesystem::exists(platform::WideToUtf8(Path(L"proj_fop.txt"))));
  // Yes, and Yes to both questions at the end: the file is opened and read back.
  ui_.Clear();
  // One Ok is enough here: a single sentence counts its phrases once, too few for mining, so no
  // report on new terms appears.
  ui_.answers = {Answer::Yes, Answer::Ok, Answer::Yes, Answer::Yes};
  std::vector<int> tabs;
  tables_.postShowTab = [&tabs](int tab) { tabs.push_back(tab); };
  Run();
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{std::wstring(terms::kExtractAgainQuestion),
                                                    L"本次从本地词库中提取1条术语；",
                                                    std::wstring(terms::kOpenTermFileQuestion),
                                                    std::wstring(terms::kReloadTermFileQuestion)}));
  // The first line is left from the No round above; this round added the second.
  EXPECT_EQ(Opened(2), platform::WideToUtf8(Path(L"proj.ter")) + "\n" +
                           platform::WideToUtf8(Path(L"proj.ter")) + "\n");
  // Read back: the project list's tab comes forward with the file's rows.
  EXPECT_EQ(tabs, std::vector<int>{terms::kProjectTermsTab});
  EXPECT_EQ(ProjectRows(), std::vector<std::wstring>{L"housing^壳体^^nS^1"});
  // The hook refers to the local vector tabs, while tables_ lives on into the fixture's teardown.
  tables_.postShowTab = {};
}

TEST_F(TermExtractionTest, FilesOutsideAProjectGetTheirMessageAndTheLastQuestion) {
  tables_.Project().CloseTermFile();
  const std::wstring kCreate(terms::kCreateProjectQuestion), kOpen(terms::kOpenTermFileQuestion);
  struct Case {
    std::wstring name;
    bool project;
    bool table;
    std::vector<std::wstring> texts;
  };
  // Without a project the command ends after its message. With one, a target file or a foreign
  // file gets its own message first, and table mode goes straight to the question about opening
  // the term file. No case extracts anything.
  const std::vector<Case> cases{
      {L"notes.rtf", false, false, {std::wstring(terms::kCreateProjectFirst)}},
      {L"proj_Tar.rtf", true, false, {std::wstring(terms::kOpenSourceFirst), kOpen}},
      {L"notes.rtf", true, false, {kCreate, kOpen}},
      {L"proj_Bil.rtf", true, true, {kOpen}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.name));
    OpenDocument(kSentence, c.name);
    common::SetProjectInfoPath(c.project ? Path(L"proj.vlp") : L"");
    common::SetTableMode(c.table);
    // Two answers cover the longest case; a case with one message uses just the first.
    ui_.answers = {Answer::No, Answer::No};
    Run();
    EXPECT_EQ(ui_.Texts(), c.texts);
    EXPECT_FALSE(std::filesystem::exists(platform::WideToUtf8(Path(L"proj_fop.txt"))));
    common::SetTableMode(false);
  }
}

// A paragraph of a patent description, analysed by the English member of a knowledge base
// that the creation command made: the numbered parts that recur become terms, whatever
// punctuation ends their sentences.
TEST_F(TermExtractionTest, PatentParagraphThroughTheEnglishMember) {
  // The new knowledge base takes the place of the fixture's fake member. It knows pressure roller
  // as a plain noun and does not know heating roller, so one recurring part comes from the
  // dictionary and the other from the cloud.
  CreateEnglishKnowledgeBase({L"the^这^^art^", L"The^这^^art^", L"a^一^^art^", L"and^和^^conj^",
                              L"roller^辊^^n^", L"heating^加热^^n^", L"pressure roller^压辊^^n^",
                              L"pressure^压力^^n^", L"heat source^热源^^n^", L"comprises^包括^^v^",
                              L"has^具有^^v^", L"is^是^^v^", L"rotates^旋转^^v^", L"heats^加热^^v^",
                              L"controls^控制^^v^", L"starts^启动^^v^", L"detects^检测^^v^",
                              L"passes^通过^^v^", L"fixes^定影^^v^", L"of^的^^prep^", L"to^到^^prep^",
                              L"between^之间^^prep^", L"against^抵靠^^prep^", L"on^上^^prep^"});
  ASSERT_NE(Doc().Knowledge().Dictionary->member, nullptr);
  OpenDocument(
      L"The fixing device 10 comprises a heating roller 21 and a pressure roller 22. "
      L"The heating roller 21 has a heat source 23 inside. "
      L"The pressure roller 22 is pressed against the heating roller 21. "
      L"A recording sheet P passes between the heating roller 21 and the pressure roller 22. "
      L"The heat source 23 heats the heating roller 21 to a fixing temperature. "
      L"A temperature sensor 24 detects the surface temperature of the heating roller 21. "
      L"The controller 30 controls the heat source 23 based on the output of the temperature sensor 24. "
      L"When the fixing temperature is reached, the controller 30 starts the motor 31. "
      L"The motor 31 rotates the pressure roller 22. "
      L"The fixing device 10 thus fixes the toner image while the pressure roller 22 rotates.");
  cloud_.answers = {{L"heating roller", L"加热辊"}};
  ui_.answers = {Answer::Yes, Answer::Ok, Answer::Ok, Answer::No};
  Run();
  const auto& counts = Doc().StatisticsMap();
  // Only phrases opened by a lower-case article are counted. The heating roller 21 appears six
  // times in the text, but one stands after "a" and one after a capital "The", which leaves 4. In
  // the same way the pressure roller 22 comes to 3.
  const std::pair<const wchar_t*, int> expected[] = {
      {L"the heating roller 21", 4}, {L"the heating roller", 4}, {L"the pressure roller 22", 3},
      {L"the heat source 23", 1},    {L"the controller 30", 1},  {L"the motor 31", 1},
      {L"the fixing temperature", 1}, {L"the heating roller 21 and", 1}};
  for (const auto& [phrase, n] : expected) {
    // Looked up with find, so that a phrase missing from the table counts as 0 and is reported as
    // a mismatch.
    auto it = counts.find(phrase);
    EXPECT_EQ(it == counts.end() ? 0 : it->second, n) << platform::WideToUtf8(phrase);
  }
  for (const auto& [phrase, n] : counts)
    EXPECT_FALSE(phrase.ends_with(L".") || phrase.ends_with(L",")) << platform::WideToUtf8(phrase);
  EXPECT_EQ(cloud_.asked, std::vector<std::wstring>{L"heating roller"});
  // The roller from the cloud gets a full new row with its count of 4. The known one keeps its
  // translation, has S added to its tag n and gets the count of 3 as its remark.
  EXPECT_EQ(ProjectRows(), (std::vector<std::wstring>{L"heating roller^加热辊^FromCloud^S^4",
                                                      L"pressure roller^压辊^^n|S^3"}));
  EXPECT_EQ(Record(terms::kNumberedSection, L"heating roller 21"), L"4");
  EXPECT_EQ(Record(terms::kNumberedSection, L"pressure roller 22"), L"3");
  // Counted once with the lower-case article, so it stays below the three that mining asks for.
  EXPECT_EQ(Record(terms::kNumberedSection, L"heat source 23"), L"<missing>");
}

// ---------------------------------------------------------------- mining over a given table

class NewTermMiningTest : public TermExtractionTest {
 protected:
  // Fills the document's phrase table directly, so a test states the counts itself instead of
  // finding a text that yields them. The old table is emptied first, since mining works through
  // whatever it holds.
  void Mine(std::map<std::wstring, int> candidates, bool chinese = false) {
    Doc().StatisticsMap().clear();
    for (const auto& [phrase, n] : candidates) Doc().StatisticsMap()[phrase] = n;
    ui_.Clear();
    if (chinese) {
      mining_.MineNewTermsChinese();
    } else {
      mining_.MineNewTermsEnglish();
    }
  }
};

// A count of 3 is just enough and 2 is not, while the bracket rules out the seal phrase in spite
// of its 5. The cloud is asked without the article and the numeral.
TEST_F(NewTermMiningTest, OnlyCandidatesCountedThreeTimesWithoutABracketAreMined) {
  Mine({{L"the upper housing 12", 2}, {L"the lower housing 14", 3}, {L"the seal (7) 9", 5}});
  EXPECT_EQ(cloud_.asked, std::vector<std::wstring>{L"lower housing"});
  EXPECT_EQ(Record(terms::kNumberedSection, L"upper housing 12"), L"<missing>");
  EXPECT_EQ(Record(terms::kNumberedSection, L"lower housing 14"), L"3");
  EXPECT_EQ(Record(L"seal", L"seal (7)"), L"<missing>");
}

TEST_F(NewTermMiningTest, TheTermComesFromTheDictionaryOrTheCloud) {
  // The tag n becomes n|S, and the count is joined to the end of the remark: 2301 and 3 give
  // 23013.
  dict_->baseTable->Set(L"side wall", L"侧壁^|^n^2301");     // known, no term yet
  // Already a term, so its row is taken over unchanged, without the count of 4.
  dict_->baseTable->Set(L"end plate", L"端板^^nS^");         // known term
  // 待翻译 stands for a translation still to come, so the cloud is asked. Steel frame gets an answer
  // and a row; glass pane gets none and has no row, though its count is still recorded.
  dict_->baseTable->Set(L"steel frame", L"待翻译^^S^");      // a term waiting for its translation
  dict_->baseTable->Set(L"glass pane", L"待翻译^^S^");
  // A line break or ^ inside an answer would break the row format, where ^ parts the fields, so
  // both become spaces in the row.
  cloud_.answers = {{L"steel frame", L"钢框架"}, {L"rubber ring", L"橡胶\n圈^环"}};
  Mine({{L"the side wall 3", 3},
        {L"the end plate 4", 4},
        {L"the steel frame 5", 5},
        {L"the glass pane 6", 6},
        {L"the rubber ring 7", 7},
        {L"the spring 8", 8}});
  EXPECT_EQ(ProjectRows(), (std::vector<std::wstring>{
                               L"end plate^端板^^nS^",
                               L"rubber ring^橡胶 圈 环^FromCloud^S^7",
                               L"side wall^侧壁^|^n|S^23013",
                               L"spring^待翻译^FromCloud^S^8",
                               L"steel frame^钢框架^FromCloud^S^5"}));
  // The two phrases that the dictionary did not know count as mined.
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{
                             L"本次共挖掘并翻译2条新术语；\n请参见术语表中带“FromCloud”的术语"});
  EXPECT_EQ(Record(terms::kSingleWordSection, L"spring"), L"8");
  EXPECT_EQ(Record(L"glass", L"glass pane"), L"6");
}

TEST_F(NewTermMiningTest, OpeningWordsThatStayAndThoseThatDropTheCandidate) {
  // Tags decide what may open a candidate: an article is cut off, while a verb after it, as in 所述
  // 连接 壳体 5, drops the whole candidate.
  for (const auto& [word, value] : std::vector<std::pair<std::wstring, std::wstring>>{
           {L"这些", L"^^pron|art^"}, {L"所述", L"^^art^"}, {L"该", L"^^art^"},
           {L"壳体", L"外壳^^n^"}, {L"连接", L"连接^^v^"}})
    dict_->baseTable->Set(word, value);
  cloud_.answers = {{L"盖板", L"盖板"}};
  Mine({{L"这些 壳体 12", 3},
        {L"所述 壳体 12", 3},
        {L"该 盖板 3", 4},
        {L"所述 连接 壳体 5", 3},
        {L"所述 壳体 连接", 3}},
       true);
  EXPECT_EQ(ProjectRows(),
            (std::vector<std::wstring>{L"壳体^外壳^^n|S^3", L"盖板^盖板^FromCloud^S^4"}));
  // Two candidates end in 壳体 12 with 3 each, yet the record shows 3 and not 6.
  EXPECT_EQ(Record(terms::kNumberedSection, L"壳体 12"), L"3");
  EXPECT_EQ(Record(terms::kNumberedSection, L"盖板 3"), L"4");
  EXPECT_EQ(Record(terms::kSingleWordSection, L"壳体"), L"3");
  // No section is named after 壳体 or 连接, so the two candidates with the verb left nothing in the
  // record.
  EXPECT_EQ(platform::ReadProfileSectionNames(Path(L"proj_new.ter")),
            (std::vector<std::wstring>{std::wstring(terms::kNumberedSection), L"WORDS"}));
}

// Without a numeral a phrase is no proof of a part, however often it occurs: it gets a count in
// the record but no row, no cloud request and no message. Two words go under their first word, one
// word goes to WORDS, and the bare article leaves nothing to record.
TEST_F(NewTermMiningTest, APhraseWithoutANumeralIsOnlyRecorded) {
  Mine({{L"the upper housing", 5}, {L"the lid", 4}, {L"the", 9}});
  EXPECT_TRUE(ProjectRows().empty());
  EXPECT_TRUE(cloud_.asked.empty());
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_EQ(Record(L"upper", L"upper housing"), L"5");
  EXPECT_EQ(Record(terms::kSingleWordSection, L"lid"), L"4");
  EXPECT_EQ(platform::ReadProfileSectionNames(Path(L"proj_new.ter")),
            (std::vector<std::wstring>{L"WORDS", L"upper"}));
}

}  // namespace
