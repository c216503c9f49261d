// The knowledge-base import commands over a knowledge base on disk with a recording
// dictionary member: word lists by the file's kind, TMX corpora with their size questions,
// the import dialogs' scripts and the progress dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DocTestSupport.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "dict/CDict.h"
#include "document/Import.h"
#include "document/ImportDialogs.h"
#include "memory/FakeDict.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/CodePage.h"
#include "platform/File.h"

namespace {

using platform::Answer;

// A member that records every word-list import, with the list as it was at that moment.
class RecordingDict : public memory_test::FakeDict {
 public:
  // One recorded call. The defaulted comparison lets a test check a whole run of imports against
  // an expected vector in one EXPECT_EQ.
  struct Import {
    std::wstring path;
    int kind;
    int policy;
    std::wstring list;
    bool operator==(const Import&) const = default;
  };
  // Reads the list during the call rather than when the test looks at it: a TMX import passes a
  // temporary file that is already deleted when the command returns.
  void ImportWordList(const std::wstring& path, int kind, int policy) override {
    std::string bytes;
    platform::ReadFileBytes(path, bytes);
    imports.push_back({path, kind, policy, platform::DecodeMarkedText(bytes)});
  }
  // Counted apart from the imports, because the commands save even when the dialog was cancelled
  // without importing anything.
  void SaveUserFile() override { ++saves; }
  std::vector<Import> imports;
  int saves = 0;
};

// A TMX file of n pairs "Sentence number i." / "第i句。" in that version.
std::string Tmx(const char* version, int n) {
  // TMX 1.1 names the language in "lang", while the later versions used here take "xml:lang".
  // Nothing else in the text depends on the version apart from its number.
  const std::string attribute = std::string(version) == "1.1" ? "lang" : "xml:lang";
  std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"") +
                     version + "\"><header srclang=\"en-US\"/><body>\n";
  // Counts from 1 so that the sentence numbers match the pair counts in the tests. With n = 0 the
  // body stays empty, which gives a valid corpus without pairs.
  for (int i = 1; i <= n; ++i) {
    const std::string number = std::to_string(i);
    text += "<tu><tuv " + attribute + "=\"en-US\"><seg>Sentence number " + number +
            ".</seg></tuv><tuv " + attribute + "=\"zh-CN\"><seg>第" + number +
            "句。</seg></tuv></tu>\n";
  }
  return text + "</body></tmx>\n";
}

// Opens an empty knowledge base on disk and replaces the import dialogs with callbacks. A test
// steers the word-list dialog through the dict... fields before it sends a command, then reads the
// recorded imports, saves and dialog showings. Messages, answers and chosen files go through the
// ui_ of the base fixture.
class ImportTest : public doc_test::DocTest {
 protected:
  ImportTest() {
    // The memory state and the settings are shared by the whole process, so they are reset here
    // and again in the destructor; otherwise one test's library or switch would reach the next.
    memory::ResetMemoryState();
    common::TheSettings().localTmFirst.Set(false);  // as a new installation starts
    platform::CreateFolders(Path(L"kb"));
    // Just enough files for OpenLibrary to succeed with no records: the index and the .pws file
    // hold only a UTF-16 byte order mark, and the .pec file is empty.
    WriteBytes(L"kb/kb.idx", "\xFF\xFE");
    WriteBytes(L"kb/kb.pec", "");
    WriteBytes(L"kb/kb.pws", "\xFF\xFE");
    memory::TransLocal& knowledge = Doc().Knowledge();
    knowledge.Dictionary = std::make_unique<dict::CDict>();
    auto member = std::make_unique<RecordingDict>();
    // The raw pointer is taken before the move, since the dictionary owns the member from then on.
    // It is valid for as long as that member stays in place.
    dictionary = member.get();
    knowledge.Dictionary->member = std::move(member);
    knowledge.Library = std::make_unique<memory::SentLib>();
    knowledge.Library->SetDictionary(knowledge.Dictionary.get());
    EXPECT_TRUE(knowledge.Library->OpenLibrary(Path(L"kb/kb.idx")));

    // Plays the user in the word-list dialog: fills in the file and the policy, presses the import
    // button dictStarts times, then closes with OK or Cancel according to dictOk.
    client_.dictImport = [this](doc::DictImportChoices& choices,
                                    const doc::DictImportStart& start) {
      ++dictDialogs;
      choices.FirstChoice = 0;  // as the dialog opens
      choices.FilePath = dictFile;
      // In these choices 0 marks the selected button and 1 the others. With dictPolicy 2,
      // AppendChoice becomes 0 while FirstChoice and ReplaceChoice become 1, and the import is
      // then expected with policy 2.
      if (dictPolicy != 0) {
        choices.FirstChoice = 1;
        (dictPolicy == 1 ? choices.ReplaceChoice : choices.AppendChoice) = 0;
        (dictPolicy == 1 ? choices.AppendChoice : choices.ReplaceChoice) = 1;
      }
      for (int i = 0; i < dictStarts; ++i) start(choices);
      return dictOk;
    };
    // Accepts without starting an import, so pairs that reach the library in the command tests
    // come from the command itself and not from this dialog.
    client_.sentImport = [this](doc::SentImportPresenter& presenter) {
      sentDialogs.push_back({presenter.fileType, presenter.optionsOnly});
      return true;
    };
  }
  ~ImportTest() override {
    // The callbacks capture this fixture, and the progress one may refer to a log local to the
    // test body that is already gone. The client belongs to the base class and outlives this part,
    // so they are removed first.
    client_.dictImport = nullptr;
    client_.sentImport = nullptr;
    client_.progressWindow = nullptr;
    // The document goes before the global memory state is reset, while the state it was working
    // with still exists.
    doc_.reset();
    memory::ResetMemoryState();
    common::TheSettings().localTmFirst.Set(false);
  }

  memory::SentLib& Library() { return *Doc().Knowledge().Library; }
  // Loads the same index into a second library, so the result counts the pairs that were written
  // to disk, not those held in memory.
  int ReopenedPairCount() {
    memory::SentLib reopened;
    EXPECT_TRUE(reopened.OpenLibrary(Path(L"kb/kb.idx")));
    return reopened.GetPairCount();
  }
  bool Enabled(int id) {
    app::CommandState state;
    // The command has to be handled at all. Without this check, an id that nobody answers would
    // look the same as a disabled command.
    EXPECT_TRUE(Doc().OnUpdateCommand(id, state)) << id;
    return state.enabled;
  }

  RecordingDict* dictionary = nullptr;
  std::wstring dictFile;
  // 0 keeps the choice the dialog opens with, 1 selects replacing and 2 appending.
  int dictPolicy = 0;
  // How often the dialog's own import button is pressed before it closes. OK imports by itself, so
  // a test of that path leaves this at 0.
  int dictStarts = 0;
  int dictDialogs = 0;
  bool dictOk = false;
  std::vector<std::tuple<std::wstring, bool>> sentDialogs;  // type, options only
};

constexpr wchar_t kStandardExplanation[] =
    L"词库导入说明:\n\n请选择要导入的文件，其文件格式为“txt”，其中每行一个词条，例如“update^更新”";
constexpr wchar_t kUserExplanation[] =
    L"用户词库导入说明:\n\n请选择要导入的文件，其文件格式为“.usr”，其中每行一个词条，例如“n^update^更新”";
constexpr wchar_t kAdvice[] = L"建议您先导入相关词汇和/或术语，以便更好地建立知识库。\n是否继续？";
constexpr wchar_t kLocalTmOff[] =
    L"本地翻译记忆（TM）尚未开启，刚导入的句对不会用于TM匹配（Ctrl+J）和全文预译。\n"
    L"是否现在开启本地TM？\n（以后可在“设置 > TM匹配设置 > TM”或“本地TM”中切换。）";

TEST(WordListKind, TheFileNameDecides) {
  const std::pair<const wchar_t*, int> cases[] = {
      {L"/w/list.txt", doc::kStandardEntries}, {L"/w/mine.usr", doc::kUserEntries},
      {L"/w/MINE.USR", doc::kUserEntries},     {L"/w/laws.TMX", doc::kTmxWordList},
      {L"/w.usr/list.txt", doc::kStandardEntries}, {L"/w/list", doc::kStandardEntries}};
  for (const auto& [path, kind] : cases) EXPECT_EQ(doc::WordListKindOf(path), kind) << path;
}

TEST_F(ImportTest, WordListsAreImportedByTheFilesKindWhateverTheCommand) {
  WriteBytes(L"mine.usr", "n^update^更新\r\n");
  dictFile = Path(L"mine.usr");

  // OK from the dialog: the standard command imports the user file as user entries.
  dictOk = true;
  Doc().OnCommand(common::cmd::ID_DICT_IMPORT);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kStandardExplanation});
  EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::OkCancel);
  EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Information);
  ASSERT_EQ(dictionary->imports.size(), 1u);
  EXPECT_EQ(std::make_tuple(dictionary->imports[0].kind, dictionary->imports[0].policy),
            std::make_tuple(doc::kUserEntries, 0));
  // OK imports and saves in one go, so there is a single save although the dialog's button was not
  // pressed.
  EXPECT_EQ(dictionary->saves, 1);

  // The dialog's button imports and saves with the selected policy; its cancel still saves.
  dictionary->imports.clear();
  dictionary->saves = 0;
  ui_.Clear();
  dictOk = false;
  dictPolicy = 1;
  dictStarts = 1;
  Doc().OnCommand(common::cmd::ID_DICT_IMPORT_USER);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kUserExplanation});
  // Kind 1 is the user kind and policy 1 is replacing. The list was written without a byte order
  // mark and still has to arrive with its Chinese text intact.
  EXPECT_EQ(dictionary->imports,
            (std::vector<RecordingDict::Import>{{dictFile, 1, 1, L"n^update^更新\r\n"}}));
  // One save comes from the button's import and the second from closing the dialog, although it
  // was closed with Cancel.
  EXPECT_EQ(dictionary->saves, 2);

  // Cancel on the explanation: no dialog, no save.
  ui_.Clear();
  ui_.answers = {Answer::Cancel};
  const int dialogs = dictDialogs;
  Doc().OnCommand(common::cmd::ID_DICT_IMPORT_TMX);
  EXPECT_EQ(dictDialogs, dialogs);
  // Still the two saves of the previous step: leaving at the explanation skips the final save as
  // well as the dialog.
  EXPECT_EQ(dictionary->saves, 2);
}

// With the fixture's defaults the dialog opens, imports nothing and is cancelled, so the single
// save can come only from closing it.
TEST_F(ImportTest, ACancelledWordListDialogStillSavesTheUserFile) {
  Doc().OnCommand(common::cmd::ID_DICT_IMPORT);
  EXPECT_EQ(dictDialogs, 1);
  EXPECT_TRUE(dictionary->imports.empty());
  EXPECT_EQ(dictionary->saves, 1);
}

TEST_F(ImportTest, ATmxWordListBecomesStandardEntriesThroughATemporaryList) {
  // Four units, of which two survive. "seal" has no Chinese side, and "a^b" contains the character
  // that separates the two sides of a list line, so it could not be split again correctly.
  WriteBytes(L"terms.tmx", R"(<tmx version="1.4"><body>
<tu><tuv xml:lang="en-US"><seg>valve</seg></tuv><tuv xml:lang="zh-CN"><seg>阀门</seg></tuv></tu>
<tu><tuv xml:lang="en-US"><seg>seal</seg></tuv></tu>
<tu><tuv xml:lang="en-US"><seg>a^b</seg></tuv><tuv xml:lang="zh-CN"><seg>甲</seg></tuv></tu>
<tu><tuv xml:lang="en-US"><seg>power supply</seg></tuv><tuv xml:lang="zh-CN"><seg>电源</seg></tuv></tu>
</body></tmx>)");
  dictFile = Path(L"terms.tmx");
  dictPolicy = 2;
  dictStarts = 1;
  Doc().OnCommand(common::cmd::ID_DICT_IMPORT_TMX);
  ASSERT_EQ(dictionary->imports.size(), 1u);
  const RecordingDict::Import& import = dictionary->imports[0];
  // The temporary list stands beside the TMX file, with its extension replaced by "_Kx.txt".
  EXPECT_EQ(import.path, Path(L"terms_Kx.txt"));
  EXPECT_EQ(std::tie(import.kind, import.policy), std::make_tuple(0, 2));
  EXPECT_EQ(import.list, L"valve^阀门\r\npower supply^电源\r\n");
  // The list is removed after the import while the user's own TMX file stays.
  EXPECT_FALSE(platform::FileExists(Path(L"terms_Kx.txt")));
  EXPECT_TRUE(platform::FileExists(Path(L"terms.tmx")));

  // A file the reader cannot take: the failure message, no import.
  dictionary->imports.clear();
  ui_.Clear();
  // dictStarts is still 1, so the button is pressed for a file that does not exist and the
  // conversion fails before the dictionary is reached.
  dictFile = Path(L"missing.tmx");
  Doc().OnCommand(common::cmd::ID_DICT_IMPORT_TMX);
  EXPECT_TRUE(dictionary->imports.empty());
  EXPECT_EQ(ui_.LastText(), L"导入失败！请与开发商联系，以便顺利完成本项工作。");
}

TEST(TmxPairCount, NoticeAboveTenThousandQuestionAboveOneHundredThousand) {
  struct Case {
    int count;
    std::vector<Answer> answers;
    bool goesOn;
    std::wstring caption;  // of the one box shown; "-" for none
    platform::Buttons buttons;
  };
  const std::wstring notice = L"，请耐心等候。";
  const std::wstring question =
      L"，如需要很长时间，建议您与开发商联系，以便更好地完成该项工作。\n"
      L"点击“确定”继续，点击“取消”放弃本次导入。";
  // Each limit is tested from both sides: 10000 passes silently, 10001 and 100000 give a notice
  // that cannot stop the import, and 100001 is the first count that asks.
  const Case cases[] = {
      {10000, {}, true, L"-", platform::Buttons::Ok},
      {10001, {}, true, L"温馨提示", platform::Buttons::Ok},
      {100000, {}, true, L"温馨提示", platform::Buttons::Ok},
      {100001, {Answer::Ok}, true, L"", platform::Buttons::OkCancel},
      {100001, {Answer::Cancel}, false, L"", platform::Buttons::OkCancel},
  };
  for (const Case& c : cases) {
    platform::ScopedRecordingUi ui;
    ui.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(doc::ConfirmTmxPairCount(c.count), c.goesOn) << c.count;
    // "-" stands for no box at all. An empty caption is something else: it is what the question
    // above 100000 is expected to carry.
    if (c.caption == L"-") {
      EXPECT_TRUE(ui.shown.empty()) << c.count;
      continue;
    }
    ASSERT_EQ(ui.shown.size(), 1u) << c.count;
    const std::wstring text = L"本次导入的句对/句型数量为" + std::to_wstring(c.count) +
                              (c.count > 100000 ? question : notice);
    EXPECT_EQ(ui.shown[0].text, text);
    EXPECT_EQ(ui.shown[0].caption, c.caption);
    EXPECT_EQ(ui.shown[0].buttons, c.buttons);
    EXPECT_EQ(ui.shown[0].icon, platform::Icon::Information);
  }
}

// The TMX file is overwritten for each version, and all three must yield the same pair file and
// count.
TEST_F(ImportTest, ConversionWritesThePairFileBesideTheTmxFileOfEachVersion) {
  platform::CreateFolders(Path(L"corpus"));
  for (const char* version : {"1.1", "1.4", "1.4b"}) {
    WriteBytes(L"corpus/laws.tmx", Tmx(version, 3));
    std::wstring pairPath;
    int count = 0;
    ASSERT_TRUE(doc::ConvertTmxToPairFile(Path(L"corpus/laws.tmx"), pairPath, &count)) << version;
    EXPECT_EQ(pairPath, Path(L"corpus/laws_Kx.txt"));
    EXPECT_EQ(count, 3);
    // Each pair takes one line, with "|^|" between the sides and a bare line feed at the end,
    // unlike the word list, which uses "^" and CR LF.
    EXPECT_EQ(platform::DecodeMarkedText(ReadBytes(L"corpus/laws_Kx.txt")),
              L"Sentence number 1.|^|第1句。\nSentence number 2.|^|第2句。\n"
              L"Sentence number 3.|^|第3句。\n")
        << version;
    // Removed so that the next version cannot pass on the pair file left by the one before.
    platform::RemoveFile(pairPath);
  }
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(ImportTest, TmxCorpusCommandOpensTheDialogAfterACancelledFileChoice) {
  // No to the advice ends the command before a file or a dialog is asked for.
  ui_.answers = {Answer::No};
  Doc().OnCommand(common::cmd::ID_SENT_IMPORT_TMX);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kAdvice});
  EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNo);
  EXPECT_TRUE(sentDialogs.empty());

  ui_.Clear();
  Doc().OnCommand(common::cmd::ID_SENT_IMPORT_TMX);  // Yes, then no file chosen
  EXPECT_EQ(sentDialogs, (std::vector<std::tuple<std::wstring, bool>>{{L"tmx", false}}));
}

TEST_F(ImportTest, ACancelledLargeImportQuestionEndsTheCommand) {
  std::string big = "<tmx version=\"1.4\"><body>";
  // 100001 pairs is the smallest corpus that raises the question instead of the plain notice.
  for (int i = 0; i < 100001; ++i)
    big += "<tu><tuv xml:lang=\"en\"><seg>a b</seg></tuv><tuv xml:lang=\"zh\"><seg>c</seg></tuv></tu>";
  WriteBytes(L"big.tmx", big + "</body></tmx>");
  ui_.files = {Path(L"big.tmx")};
  // Yes accepts the advice to go on, Cancel then refuses the large import.
  ui_.answers = {Answer::Yes, Answer::Cancel};
  Doc().OnCommand(common::cmd::ID_SENT_IMPORT_TMX);
  EXPECT_TRUE(sentDialogs.empty());
  EXPECT_EQ(Library().GetPairCount(), 0);
  ASSERT_EQ(ui_.shown.size(), 2u);
  // Nineteen characters cover the 13 of the fixed text and the six digits of the count, leaving
  // out the long advice after them.
  EXPECT_EQ(ui_.shown[1].text.substr(0, 19), L"本次导入的句对/句型数量为100001");
}

TEST_F(ImportTest, AStoppedTmxImportKeepsOldAndNewRecords) {
  // An older record is saved first, so the test can show that a stopped import adds to the library
  // on disk instead of replacing it.
  Library().AppendRecord(memory::SentLib::MakeHeader(3, 0) + L"|  an old pair^旧的");
  ASSERT_TRUE(Library().SaveLibrary());
  WriteBytes(L"laws.tmx", Tmx("1.4", 3));
  ui_.files = {Path(L"laws.tmx")};
  // Progress: the start (0 %), then stopped at the update after the first pair.
  ui_.cancelAfterUpdates = 2;
  Doc().OnCommand(common::cmd::ID_SENT_IMPORT_TMX);
  // The stop still reports the one pair taken in, and because that pair was imported the question
  // about the local memory follows as after a full run.
  EXPECT_EQ(ui_.Texts(),
            (std::vector<std::wstring>{kAdvice, L"句库导入已取消，共导入句对：1", kLocalTmOff}));
  EXPECT_EQ(ui_.progress[1].text, L"总句对数：3");
  // The options of the library's run, then the dialog of the command's last step.
  EXPECT_EQ(sentDialogs, (std::vector<std::tuple<std::wstring, bool>>{{L"txt", true},
                                                                      {L"tmx", false}}));
  EXPECT_FALSE(platform::FileExists(Path(L"laws_Kx.txt")));
  // The old record and the first new one: the pair taken in before the stop was saved.
  EXPECT_EQ(ReopenedPairCount(), 2);
  // New records follow the old ones, so index 1 is the first imported pair, and part 1 of it is
  // the source sentence.
  EXPECT_EQ(memory::SentLib::GetRecordPart(Library().Records[1], 1), L"Sentence number 1.");
  EXPECT_GE(dictionary->saves, 1);
}

// The question depends on two things: the local memory is off and at least one pair came in. Only
// Yes changes the setting and writes it to the configuration; the other cases leave LOCALTM
// unwritten.
TEST_F(ImportTest, ATmxImportWithTheLocalMemoryOffOffersToSwitchItOn) {
  struct Case {
    const char* name;
    int tmBefore;
    int pairs;
    Answer answer;  // to the question, when it comes
    bool asked;
    int tmAfter;
    const wchar_t* written;  // [PRETRANS] LOCALTM afterwards
  };
  const Case cases[] = {
      {"off, switched on", 0, 3, Answer::Yes, true, 1, L"1"},
      {"off, left off", 0, 3, Answer::No, true, 0, L"<missing>"},
      {"already on", 1, 3, Answer::Yes, false, 1, L"<missing>"},
      {"nothing imported", 0, 0, Answer::Yes, false, 0, L"<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what an earlier round wrote, so that "<missing>" speaks for this round alone. Setting
    // the switch below changes it in memory without writing the file.
    platform::RemoveFile(Path(L"config.ini"));
    common::TheSettings().localTmFirst.Set(c.tmBefore != 0);
    WriteBytes(L"laws.tmx", Tmx("1.4", c.pairs));
    ui_.Clear();
    ui_.files = {Path(L"laws.tmx")};
    ui_.answers = {Answer::Yes, Answer::Ok, c.answer};  // advice, the import's count, question
    Doc().OnCommand(common::cmd::ID_SENT_IMPORT_TMX);
    const std::vector<std::wstring> texts = ui_.Texts();
    // Counted among all the boxes, because the advice and the result of the import are shown in
    // every round too.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kLocalTmOff), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_EQ(ui_.shown.back().buttons, platform::Buttons::YesNo);
      EXPECT_EQ(ui_.shown.back().caption, L"温馨提示");
    }
    EXPECT_EQ(common::TheSettings().localTmFirst.On(), c.tmAfter != 0);
    EXPECT_EQ(Config(L"PRETRANS", L"LOCALTM"), c.written);
  }
}

// A progress window that records what it shows and asks to stop after some updates.
class FakeProgressWindow : public doc::IProgressWindow {
 public:
  // Kept outside the window because the dialog owns the window and may destroy it; the test still
  // reads the events afterwards.
  struct Log {
    std::vector<std::wstring> events;
    // -1 means no stop. A positive value falls by one with each ShowValues, and the stop is
    // requested once it reaches 0: from 3, after the third update.
    int stopAfter = -1;
  };
  explicit FakeProgressWindow(Log& log) : log_(log) {}
  void Show() override { log_.events.push_back(L"show"); }
  void Close() override { log_.events.push_back(L"close"); }
  void ShowValues(int percent, const std::wstring& completed, const std::wstring& total) override {
    log_.events.push_back(std::to_wstring(percent) + L" " + completed + L" " + total);
    // The guard keeps -1 from counting further down and holds 0, so a requested stop stays
    // requested.
    if (log_.stopAfter > 0) --log_.stopAfter;
  }
  bool StopRequested() override { return log_.stopAfter == 0; }

 private:
  Log& log_;
};

TEST(DlgProgressTest, ShowsPercentAndTotalAndClosesAtOneHundred) {
  FakeProgressWindow::Log log;
  doc::DlgProgress dialog(std::make_unique<FakeProgressWindow>(log));
  dialog.OnInitDialog();
  EXPECT_EQ(std::tie(dialog.rangeLow, dialog.rangeHigh), std::make_tuple(0, 100));
  EXPECT_TRUE(dialog.completedText.empty() && dialog.taskText.empty() && dialog.totalText.empty());
  dialog.totalText = L"总句对数：200";
  // The text repeats the first argument, the percentage, and not the second: 37 and 74 show as
  // "已完成：37".
  dialog.SetProgress(37, 74);
  EXPECT_EQ(dialog.position, 37);
  EXPECT_EQ(dialog.completedText, L"已完成：37");
  // One hundred closes the window instead of showing values, so the log has no entry for 100.
  dialog.SetProgress(100, 200);
  EXPECT_FALSE(dialog.IsOpen());
  // A further update after closing is ignored; otherwise the log would show a second "close".
  dialog.SetProgress(100, 200);
  EXPECT_EQ(log.events,
            (std::vector<std::wstring>{L"show", L"37 已完成：37 总句对数：200", L"close"}));
}

TEST_F(ImportTest, TheImportProgressShowsInTheProgressDialogAndItsStopKeepsThePairs) {
  FakeProgressWindow::Log log;
  log.stopAfter = 3;  // 0 %, 33 %, 66 %: stopped after the second pair
  client_.progressWindow = [&log] { return std::make_unique<FakeProgressWindow>(log); };
  WriteBytes(L"laws.tmx", Tmx("1.4b", 3));
  ui_.files = {Path(L"laws.tmx")};
  Doc().OnCommand(common::cmd::ID_SENT_IMPORT_TMX);
  // Percentages are cut, not rounded: two of three pairs give 66. After the stop the window closes
  // without a 100 % update.
  EXPECT_EQ(log.events, (std::vector<std::wstring>{L"show", L"0 已完成：0 总句对数：3",
                                                   L"33 已完成：33 总句对数：3",
                                                   L"66 已完成：66 总句对数：3", L"close"}));
  EXPECT_EQ(ReopenedPairCount(), 2);
}

TEST_F(ImportTest, SentenceCommandsExplainThenOpenTheDialogWithTheirType) {
  Doc().OnCommand(common::cmd::ID_SENT_Import);
  // The first command shows just its explanation. Each bilingual one shows the advice and then the
  // explanation, which makes 1 + 2 + 2 = 5 boxes; the middle command is cancelled and opens no
  // dialog.
  ui_.answers = {Answer::Yes, Answer::Cancel};  // advice, then the explanation cancelled
  Doc().OnCommand(common::cmd::ID_SENT_Import_BIL);
  Doc().OnCommand(common::cmd::ID_SENT_Import_BIL);
  EXPECT_EQ(sentDialogs, (std::vector<std::tuple<std::wstring, bool>>{{L"txt", false},
                                                                      {L"bil", false}}));
  ASSERT_EQ(ui_.Texts().size(), 5u);
  EXPECT_EQ(ui_.Texts()[0].substr(0, 8), L"句库导入说明:\n");
  EXPECT_EQ(ui_.Texts()[1], kAdvice);
  EXPECT_EQ(ui_.Texts()[4],
            L"句库导入说明:\n\n请选择要导入的文件，其文件格式为“bil”，其中每行一个双语对，例如:\n"
            L"“{0>Hallo!<}0{>^你好！<0}”");
}

TEST_F(ImportTest, TheDialogsStartImportsItsFileWithItsOptions) {
  WriteBytes(L"pairs.txt", "How are you?|^|你好吗？\r\nword|^|词\r\n");
  doc::SentImportPresenter presenter(&Library(), L"txt");
  ui_.files = {Path(L"pairs.txt")};
  presenter.OnBrowse();
  EXPECT_EQ(presenter.path, Path(L"pairs.txt"));
  // With this option at 0 the one-word pair goes into the library like the sentence, hence the
  // count of 2 below.
  presenter.wordsApart = 0;
  presenter.dedupe = 1;
  presenter.OnStart();
  presenter.OnStart();
  EXPECT_EQ(Library().GetPairCount(), 2);  // the second run found both pairs there
  // The start hands the dialog's options to the library, where they remain after the run.
  EXPECT_EQ(Library().importSettings.dedupe, 1);
  EXPECT_EQ(presenter.progress, 100);
  // The pairs refused as duplicates are written to a file named after the source with "_Err", and
  // the last message tells the user where it is.
  EXPECT_EQ(ui_.Texts().back(), L"未导入的内容请见文件：\n" + Path(L"pairs_Err.txt"));
}

TEST_F(ImportTest, CommandsStayDisabledWithoutTheirDialogOrAnOpenKnowledgeBase) {
  const int ids[] = {32839, 32840, 32910, 32845, 32846, 32848};
  for (int id : ids) EXPECT_TRUE(Enabled(id)) << id;
  client_.dictImport = nullptr;
  client_.sentImport = nullptr;
  for (int id : ids) EXPECT_FALSE(Enabled(id)) << id;
  // The dialogs are back, so what disables the commands now is the library that was not opened and
  // the missing dictionary member. Resetting the member ends the life of the recorder, and the
  // fixture's pointer must not be used after it.
  client_.dictImport = [](doc::DictImportChoices&, const doc::DictImportStart&) { return false; };
  client_.sentImport = [](doc::SentImportPresenter&) { return false; };
  Doc().Knowledge().Library = std::make_unique<memory::SentLib>();
  Doc().Knowledge().Dictionary->member.reset();
  for (int id : ids) EXPECT_FALSE(Enabled(id)) << id;
}

}  // namespace
