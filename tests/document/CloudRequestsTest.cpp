// The document's cloud requests over fake engine roads, a fake dictionary member and the fake
// views: what reaches the engines, what the panes, the editor and the dictionary get.
#include <gtest/gtest.h>

#include <optional>

#include "DocTestSupport.h"
#include "cloud/CloudAccount.h"
#include "cloud/DefaultEngine.h"
#include "common/AppSettings.h"
#include "common/Convert.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "dict/EntryValues.h"
#include "document/CloudRequests.h"
#include "document/PreTranslate.h"
#include "memory/FakeDict.h"
#include "memory/TransLocal.h"
#include "app/TheApp.h"
#include "services/ICloudClient.h"
#include "services/ICommandTarget.h"
#include "services/terms/ITermTables.h"
#include "services/terms/ITerms.h"

namespace {

using Texts = std::vector<std::wstring>;

// Stands in for all three ways to an engine. A test sets the result code and answer of each road
// beforehand and reads afterwards what was sent; an empty call list proves that no engine was
// asked.
class FakeRoads : public doc::ICloudRoads {
 public:
  struct AccountCall {
    std::wstring text, text2;
    int source, target;
    std::vector<std::optional<std::string>> prompts;
  };
  int defaultResult = 0;
  std::wstring defaultAnswer;
  std::vector<cloud::CloudRequest> defaultCalls;
  int libraryResult = 0;
  std::wstring libraryAnswer;
  std::vector<std::wstring> libraryTexts;
  int accountResult = 0;
  std::wstring accountAnswer;
  std::vector<AccountCall> accountCalls;

  int DefaultEngine(cloud::CloudRequest& request, std::wstring_view) override {
    // The request is copied before the answer is filled in, so defaultCalls shows it as it was
    // sent. A failing result leaves the answer alone.
    defaultCalls.push_back(request);
    if (defaultResult == 0) request.answer = defaultAnswer;
    return defaultResult;
  }
  int WordLibrary(cloud::CloudRequest& request) override {
    libraryTexts.push_back(request.text);
    // Unlike the default engine, this road fills the answer whatever the result code is.
    request.answer = libraryAnswer;
    return libraryResult;
  }
  int AccountEngines(const std::wstring& text, const std::wstring& text2, std::wstring& result,
                     int source, int target, const TranslateConfig& prompts) override {
    AccountCall call{text, text2, source, target, {}};
    // A slot may be null, which is kept apart from an empty prompt. The texts are copied, so the
    // record does not depend on how long the caller's pointers live.
    for (const char* slot : prompts.prompts)
      call.prompts.push_back(slot ? std::optional<std::string>(slot) : std::nullopt);
    accountCalls.push_back(std::move(call));
    // The answer is appended, so anything the caller already had in result stays in front of it.
    result += accountAnswer;
    return accountResult;
  }
};

// Merges as the dictionaries do and counts its saves.
class MergingDict : public memory_test::FakeDict {
 public:
  MergingDict() { projectTermTable = dict::MakeTable(11); }
  int saves = 0;
  void SaveUserFile() override { ++saves; }
  std::wstring MergeValues(const std::wstring& first, const std::wstring& second) const override {
    // The merging itself is the real one, so the order of meanings seen in the tests is what
    // MergeEntryValues gives.
    return dict::MergeEntryValues(first, second);
  }
};

class FakeTerms : public terms::ITerms {
 public:
  std::vector<std::pair<std::wstring, int>> added;
  bool changed = false;
  int saves = 0;
  std::wstring BoundPath() const override { return L"p.ter"; }
  void CloseTermFile() override {}
  int OpenTermFile(const std::wstring&) override { return 1; }
  bool LoadTermFile(const std::wstring&, bool) override { return true; }
  void SaveTermFile() override { ++saves; }
  bool IsChanged() const override { return changed; }
  void SetChanged(bool value) override { changed = value; }
  std::wstring AddTerm(const std::wstring& line, int mode, bool, bool markChanged) override {
    added.emplace_back(line, mode);
    // The flag is only raised here; it goes down again through SetChanged, which is how a test can
    // tell that a save was followed by clearing it.
    changed = changed || markChanged;
    return line;
  }
};

class FakeTermTables : public terms::ITermTables {
 public:
  Texts tabs;
  // Tabs are kept as text so that they compare directly with a Texts list.
  void PostShowTab(int tab) override { tabs.push_back(std::to_wstring(tab)); }
  terms::ITerms* ProjectTerms() override { return nullptr; }
  terms::ITermsSent* SentenceTerms() override { return nullptr; }
};

class FakeGrid : public table::IGridCtrl {
 public:
  std::wstring source = L"row source", target = L"row target";
  // A row other than 0, so that the row number can be recognised in the request's value field.
  int row = 7;
  std::optional<table::SegmentTexts> GetCurrentSegment() override {
    return table::SegmentTexts{source, L"00", target};
  }
  void GetCurrentRowText(std::wstring&, int) override {}
  std::optional<table::SegmentTexts> ConfirmCurrentSentence(table::SegmentTexts given) override {
    return given;
  }
  void GoToNextSentence() override {}
  void OnMergeNextSentence() override {}
  void SetItemText(int, int, const std::wstring&) override {}
  void AutoSizeRows() override {}
  int CurrentRow() const override { return row; }
  void SetCurrentRow(int value) override { row = value; }
  int RowCount() const override { return 10; }
};

class CloudRequestsTest : public doc_test::DocTest {
 protected:
  // The starting point of each test: a named user with a balance and every engine switched off. A
  // test turns on just the switches it needs. The settings dialog is counted and answers as
  // cancelled, so it changes no switch.
  CloudRequestsTest() {
    common::TheSettings().account.nickname = L"译员";
    cloud::Account().balance = 10;
    app::TheApp().cloudSwitches = {};
    doc::SetDefaultEngineQcOn(false);
    client_.preTransSetting = [this](doc::PreTransSettingForm&) {
      ++settingsShown_;
      return false;
    };
  }
  // Settings, account, switches and the quality check flag are reached through global accessors
  // and outlive the fixture, so they are put back for the next test.
  ~CloudRequestsTest() override {
    client_.preTransSetting = nullptr;
    common::TheSettings().account.nickname.clear();
    cloud::Account() = {};
    app::TheApp().cloudSwitches = {};
    doc::SetDefaultEngineQcOn(false);
  }
  void CompleteLinks(doc::DocumentLinks& links) override {
    links.terms = &terms_;
    links.termTables = &termTables_;
    grid_.grid = &gridCtrl_;
  }
  // Builds the object under test on first use, together with its view, its commands and the
  // dictionary. Until then dict_ is null and commands_ has no entries from it, which is why some
  // tests begin with a bare call of Requests().
  doc::CloudRequests& Requests() {
    if (!requests_) {
      Doc().AttachView(&grid_);
      Doc().Links().gridView = &grid_;
      requests_ = std::make_unique<doc::CloudRequests>(Doc(), roads_);
      requests_->AddCommands(commands_);
      auto& knowledge = Doc().Knowledge();
      knowledge.Dictionary = std::make_unique<dict::CDict>();
      auto member = std::make_unique<MergingDict>();
      // The raw pointer is taken before the move hands ownership to the dictionary; afterwards
      // member is empty.
      dict_ = member.get();
      knowledge.Dictionary->member = std::move(member);
    }
    return *requests_;
  }
  app::CloudSwitches& Switches() { return app::TheApp().cloudSwitches; }
  // Runs a call as if the translator had asked for the current sentence. The flag is global, so it
  // is lowered again right after the call.
  void Explicit(const std::function<void()>& run) {
    doc::SetCloudCurrentSentenceFlag(true);
    run();
    doc::SetCloudCurrentSentenceFlag(false);
  }

  FakeRoads roads_;
  FakeTerms terms_;
  FakeTermTables termTables_;
  fakes::FakeGridView grid_;
  FakeGrid gridCtrl_;
  app::CommandTable commands_;
  MergingDict* dict_ = nullptr;
  // Declared after roads_ and commands_, so it is destroyed before them.
  std::unique_ptr<doc::CloudRequests> requests_;
  int settingsShown_ = 0;
};

TEST_F(CloudRequestsTest, QuestionMarksEmptyTextOrOneBlankAskNoEngine) {
  Switches().f2Enabled = 1;
  Switches().cloudApiEnabled = 1;
  targets_.cloud = L"kept";
  // Both roads are switched on, so the empty call lists come from the text alone and not from a
  // missing engine.
  for (const std::wstring text : {L"???", L"", L" "}) {
    Requests().CloudTranslate(text, -1, 1);
    EXPECT_TRUE(roads_.defaultCalls.empty()) << text;
    EXPECT_TRUE(roads_.accountCalls.empty()) << text;
  }
  EXPECT_TRUE(targets_.shown.empty());
  EXPECT_EQ(targets_.cloud, L"kept");
}

TEST_F(CloudRequestsTest, NoEngineOnOffersTheSettingsOnceAndSendsNothing) {
  Explicit([&] { Requests().CloudTranslate(L"A sentence.", -1, 1); });
  EXPECT_EQ(settingsShown_, 1);
  EXPECT_TRUE(roads_.defaultCalls.empty());
  EXPECT_TRUE(roads_.accountCalls.empty());
  EXPECT_TRUE(targets_.shown.empty());
  // Without the explicit command nothing is offered.
  Requests().CloudTranslate(L"A sentence.", -1, 1);
  EXPECT_EQ(settingsShown_, 1);
}

TEST_F(CloudRequestsTest, SeveralEnginesOnOfferTheChoiceOnlyOnce) {
  Switches().f2Enabled = 1;
  Switches().cloudApiEnabled = 1;
  // The dialog is offered on the first round and cancelled, yet the sentence is sent in both
  // rounds: the offer does not hold up the translation.
  for (int i = 0; i < 2; ++i) Explicit([&] { Requests().CloudTranslate(L"A sentence.", -1, 1); });
  EXPECT_EQ(settingsShown_, 1);
  EXPECT_EQ(roads_.defaultCalls.size(), 2u);
}

TEST(CloudRequestRules, LanguagesOfThePurposes) {
  struct Case {
    int purpose;
    const wchar_t* direction;
    int sourceNumber, targetNumber;
  };
  // In these rows purposes 12xx and 13xx translate from the first digit of the direction, 14xx and
  // 15xx from the second: 1330 with 12 starts from 1, 1434 with 12 from 2. The last two digits
  // choose the target: 00, 01, 05 and 08 give one more, so 1305 gives 6, while 30 and 34 give
  // themselves and 61 gives 48. Purpose 11 turns the direction round, so 12 becomes 2 to 1.
  const Case cases[] = {
      {1, L"12", 1, 2},     {0, L"21", 2, 1},     {11, L"12", 2, 1},   {1305, L"21", 2, 6},
      {1400, L"12", 2, 1},  {1408, L"12", 2, 9},  {1330, L"12", 1, 30}, {1334, L"21", 2, 34},
      {1434, L"12", 2, 34}, {1205, L"21", 2, 6},  {1230, L"12", 1, 30}, {1501, L"12", 2, 2},
      {1534, L"12", 2, 34}, {1361, L"12", 1, 48},
  };
  for (const Case& c : cases) {
    cloud::CloudRequest request;
    ASSERT_TRUE(doc::SetRequestLanguages(request, doc::NormalizedPurpose(c.purpose),
                                         common::Direction::FromCode(c.direction)));
    EXPECT_EQ(cloud::EngineLanguageNumber(request.source), c.sourceNumber) << c.purpose;
    EXPECT_EQ(cloud::EngineLanguageNumber(request.target), c.targetNumber) << c.purpose;
  }
  cloud::CloudRequest request;
  // Values that the call would have to overwrite: a direction of one digit is refused, and the
  // request must keep 3 and 4.
  request.source = 3;
  request.target = 4;
  EXPECT_FALSE(doc::SetRequestLanguages(request, 1, common::Direction::FromCode(L"1")));
  EXPECT_EQ(request.source, 3);
  EXPECT_EQ(request.target, 4);
}

TEST_F(CloudRequestsTest, BackTranslationGoesFromTheTargetLanguageToTheSource) {
  Switches().cloudApiEnabled = 1;
  common::SetDirection(common::Direction::FromCode(L"12"));
  roads_.accountAnswer = L"DeepL=msg:The text.";
  Requests().CloudTranslate(L"译文", -1, 11);
  ASSERT_EQ(roads_.accountCalls.size(), 1u);
  EXPECT_EQ(roads_.accountCalls[0].source, 2);
  EXPECT_EQ(roads_.accountCalls[0].target, 1);
  // The mark =msg: between engine name and text is shown as a plain colon.
  EXPECT_EQ(targets_.shown, (Texts{L"CL:DeepL:The text."}));
  // Only purpose 1 fills the current-sentence editor.
  EXPECT_TRUE(curSent_.content.empty());
}

TEST_F(CloudRequestsTest, DefaultAnswerWithANewTermShowsTheTranslationAndStoresTheTerm) {
  Switches().f2Enabled = 1;
  // Translation and term list arrive in one answer. The list is cut off together with the line
  // break before it, and only the rest reaches the pane, the editor and LastCloudAnswer, which
  // keeps its F2=msg: prefix.
  roads_.defaultAnswer = L"一个齿轮。\n{>gear wheel = 齿轮<}";
  Doc().Sentence().curSource = L"A gear wheel.";
  Doc().Sentence().curWorkSource = Doc().Sentence().curSource;
  Requests().CloudTranslate(L"A gear wheel.", -1, 1);
  EXPECT_EQ(targets_.shown, (Texts{L"CL:F2:一个齿轮。"}));
  EXPECT_EQ(curSent_.content, L"一个齿轮。");
  EXPECT_EQ(Requests().LastCloudAnswer(), L"F2=msg:一个齿轮。");
  EXPECT_EQ(Doc().Sentence().matchField, L"AT");
  ASSERT_NE(dict_->baseTable->Find(L"gear wheel"), nullptr);
  EXPECT_EQ(*dict_->baseTable->Find(L"gear wheel"), L"齿轮^^S^From AGI");
  // The flag is n for a term the dictionary did not have; a merge into an existing entry gives m.
  EXPECT_EQ(*dict_->userFlagTable->Find(L"gear wheel"), L"n");
  // Not an explicit command: nothing saved, no tab brought forward.
  EXPECT_EQ(dict_->saves, 0);
  EXPECT_TRUE(termTables_.tabs.empty());
  // The term list gets the same entry in one line, the source in front of the value with a caret
  // between them.
  EXPECT_EQ(terms_.added, (std::vector<std::pair<std::wstring, int>>{
                              {L"gear wheel^齿轮^^S^From AGI", terms::kMergeExistingFirst}}));
  EXPECT_EQ(roads_.defaultCalls.at(0).purpose, 1);
}

TEST_F(CloudRequestsTest, ExplicitMergeSavesBothListsAndBringsTheTabForward) {
  Switches().f2Enabled = 1;
  roads_.defaultAnswer = L"齿轮{>gear = 齿轮<}";
  // The same kind of answer as in the test before, but under the explicit flag: now both lists are
  // saved at once and their changed marks are cleared.
  Explicit([&] { Requests().CloudTranslate(L"The gear.", -1, 1); });
  EXPECT_EQ(dict_->saves, 1);
  EXPECT_EQ(dict_->modified, 0);
  EXPECT_EQ(terms_.saves, 1);
  EXPECT_FALSE(terms_.changed);
  EXPECT_EQ(termTables_.tabs, (Texts{L"0"}));
}

TEST(CloudRequestRules, NewTermListIsCutOnlyAfterTheFirstCharacter) {
  // A list at the very start is not taken: the result is empty and the text stays whole. In the
  // second text it follows other characters, so it is cut out along with both line feeds before
  // it.
  std::wstring text = L"{>a = b<}";
  EXPECT_EQ(doc::TakeNewTermList(text), L"");
  EXPECT_EQ(text, L"{>a = b<}");
  text = L"F2=msg:x\n\n{>a = b<}";
  EXPECT_EQ(doc::TakeNewTermList(text), L"{>a = b<}");
  EXPECT_EQ(text, L"F2=msg:x");
}

TEST(CloudRequestRules, TermPairsLoseCaretsAndLineBreaks) {
  std::wstring source, value;
  ASSERT_TRUE(doc::ParseNewTermPair(L"a = b", source, value));
  EXPECT_EQ(source, L"a");
  EXPECT_EQ(value, L"b^^S^From AGI");
  // Carets separate the fields of an entry, so one inside a term would shift the fields after it.
  // Each caret, carriage return and line feed becomes one blank, which is why the \r\n leaves two.
  ASSERT_TRUE(doc::ParseNewTermPair(L"rotor^blade=转子\r\n叶片^x", source, value));
  EXPECT_EQ(source, L"rotor blade");
  EXPECT_EQ(value, L"转子  叶片 x^^S^From AGI");
  // A pair whose source is empty after trimming is refused.
  EXPECT_FALSE(doc::ParseNewTermPair(L" = b", source, value));
}

TEST_F(CloudRequestsTest, ExistingMeaningsStayFirstWithoutTheTranslator) {
  Requests();
  // The stored entry has four fields, and only the first holds meanings. The new meaning is joined
  // to that field with a bar, in front of the first caret.
  dict_->baseTable->Set(L"gear", L"传动装置^x^n^d");
  Requests().MergeNewTerms(L"{>gear = 齿轮<}", 1);
  const std::wstring merged = *dict_->baseTable->Find(L"gear");
  EXPECT_TRUE(merged.starts_with(L"传动装置|齿轮^")) << merged;
  EXPECT_EQ(*dict_->userFlagTable->Find(L"gear"), L"m");
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(CloudRequestsTest, TheTranslatorDecidesWhichMeaningGoesFirst) {
  Requests();
  dict_->baseTable->Set(L"gear", L"传动装置^x^n^d");
  ui_.answers = {platform::Answer::Yes};
  Explicit([&] { Requests().MergeNewTerms(L"{>gear = 齿轮<}", 1); });
  ASSERT_EQ(ui_.Texts().size(), 1u);
  // The question quotes only the first field of the stored entry; the x, n and d behind it do not
  // appear.
  EXPECT_EQ(ui_.LastText(),
            L"当前要修改的术语：\n原文=gear;\n已有释义=传动装置;\n新增释义=齿轮;\n"
            L"将新增释义作为优先放在最前面吗？\n（否则将放在最后面。）");
  EXPECT_EQ(ui_.shown[0].caption, L"VELUMIR");
  EXPECT_TRUE(dict_->baseTable->Find(L"gear")->starts_with(L"齿轮|传动装置^"));
  // The answer Yes is remembered as a preference of 1.
  EXPECT_EQ(Requests().meaningPreference, 1);

  // From 4 up the new meanings go first without a question.
  Requests().meaningPreference = 4;
  dict_->baseTable->Set(L"shaft", L"杆^x^n^d");
  Explicit([&] { Requests().MergeNewTerms(L"{>shaft = 轴<}", 1); });
  // Still the one question from the first merge, so the second went through without asking.
  EXPECT_EQ(ui_.Texts().size(), 1u);
  EXPECT_TRUE(dict_->baseTable->Find(L"shaft")->starts_with(L"轴|杆^"));
}

TEST_F(CloudRequestsTest, ReferencesAndMisplacedListsMergeNothing) {
  Requests();
  // The list is well formed, so it is purpose 11 that keeps it out. In the next call the purpose
  // is right, but the closing mark stands before the opening one.
  Requests().MergeNewTerms(L"{>gear = 齿轮<}", 11);
  Requests().MergeNewTerms(L"<} x {>gear = 齿轮", 1);
  EXPECT_EQ(dict_->baseTable->Find(L"gear"), nullptr);
  EXPECT_TRUE(terms_.added.empty());
}

TEST_F(CloudRequestsTest, OneFailingAccountEngineLeavesThePane) {
  Switches().cloudApiEnabled = 1;
  roads_.accountResult = 8110;
  // The only engine brings an error and no text, so neither pane nor editor is touched.
  roads_.accountAnswer = L"DeepL=msg:;err:8110(网络连接失败)";
  targets_.cloud = L"kept";
  Requests().CloudTranslate(L"A sentence.", -1, 1);
  EXPECT_TRUE(targets_.shown.empty());
  EXPECT_TRUE(curSent_.content.empty());
}

TEST_F(CloudRequestsTest, TwoAccountEnginesShowTheFailingPart) {
  Switches().cloudApiEnabled = 1;
  // Engines are separated by |||. The call as a whole succeeds here although the second engine
  // failed, so its error text is shown beside the good translation.
  roads_.accountAnswer = L"小牛=msg:一句话。|||DeepL=msg:;err:8110(网络连接失败)";
  Requests().CloudTranslate(L"A sentence.", -1, 1);
  EXPECT_EQ(targets_.shown, (Texts{L"CL:小牛:一句话。\n\nDeepL:;err:8110(网络连接失败)"}));
  // The editor gets the texts without engine names, one below the other, and the error of the
  // second engine comes along as its text.
  EXPECT_EQ(curSent_.content, L"一句话。\n;err:8110(网络连接失败)");
  EXPECT_EQ(Doc().Sentence().matchField, L"XN");
  // The account road shows the balance and passes the prompt slots.
  EXPECT_EQ(frame_.GetStatusText(4), L"云翻译余额：10.000元");
  const auto& prompts = roads_.accountCalls.at(0).prompts;
  // Slot 1 carries the instruction and slot 0 is null; the fake keeps the two cases apart.
  EXPECT_EQ(prompts.at(1), common::CStringToUtf8(cloud::kChinesePatentInstruction));
  EXPECT_FALSE(prompts.at(0).has_value());
}

TEST_F(CloudRequestsTest, LowBalanceOffersTheRechargeInThePane) {
  Switches().cloudApiEnabled = 1;
  // The balance is shown with three decimals, 1.5 as 1.500. The hint to recharge is added here,
  // while a balance of 10 is shown without it.
  cloud::Account().balance = 1.5;
  roads_.accountAnswer = L"小牛=msg:一句话。";
  Requests().CloudTranslate(L"A sentence.", -1, 1);
  EXPECT_EQ(frame_.GetStatusText(4), L"云翻译余额：1.500元（双击充值）");
}

TEST_F(CloudRequestsTest, TableModeSendsTheRowAndPostsItsResult) {
  Switches().f2Enabled = 1;
  roads_.defaultAnswer = L"行译文\r\n";
  // Called for its effect: it registers the commands that OnCommand looks up below.
  Requests();
  common::SetTableMode(true);
  ASSERT_TRUE(commands_.OnCommand(33054));
  ASSERT_EQ(roads_.defaultCalls.size(), 1u);
  EXPECT_EQ(roads_.defaultCalls[0].purpose, 1301);
  EXPECT_EQ(roads_.defaultCalls[0].text, L"row source");
  // The request carries the row number, 7 in the fake grid, beside the row's source text.
  EXPECT_EQ(roads_.defaultCalls[0].value, 7);
  EXPECT_EQ(roads_.defaultCalls[0].target, 1);  // Chinese
  EXPECT_TRUE(grid_.postedCloudResults.empty());  // a reference is no row result

  Doc().SetPathName(Path(L"a_Bil.rtf"), false);
  ASSERT_TRUE(commands_.OnCommand(1203));
  EXPECT_EQ(roads_.defaultCalls.back().purpose, 1);
  // One entry after two commands: only purpose 1 posts to the row, and the line break at the end
  // of the answer is removed first.
  EXPECT_EQ(grid_.postedCloudResults, (Texts{L"行译文"}));
  // Table mode is a global setting, so it is switched off before the next test.
  common::SetTableMode(false);
}

TEST_F(CloudRequestsTest, CommandsRefuseWithTheirMessages) {
  Switches().f2Enabled = 1;
  Requests();
  Doc().SetPathName(Path(L"a_Bil.rtf"), false);
  struct Case {
    int command;
    bool tableMode;
    std::wstring message;
  };
  const Case cases[] = {
      {1203, false, doc::kNoSelectionMessage},
      {33073, false, doc::kEmptyTargetMessage},
      {33219, false, doc::kEmptyTargetMessage},
      {33056, false, doc::kEmptySourceMessage},
      {33061, false, L"将本句原文翻译成右边任选一种文字作为参考。"},
      {33226, false, L"将本句原文翻译成右边任选一种文字作为参考。"},
      {33061, true, L"也可以右击原文格并在弹出菜单中选择相应操作。"},
      {33226, true, L"也可以右击译文格并在弹出菜单中选择所需文种进行相应操作。"},
  };
  // Three blanks count as an empty source, which is what command 33056 refuses below.
  Doc().Sentence().curWorkSource = L"   ";
  for (const Case& c : cases) {
    ui_.Clear();
    common::SetTableMode(c.tableMode);
    ASSERT_TRUE(commands_.OnCommand(c.command));
    EXPECT_EQ(ui_.Texts(), (Texts{c.message})) << c.command;
  }
  common::SetTableMode(false);
  // The default engine is switched on, so each command stopped at its message before sending
  // anything.
  EXPECT_TRUE(roads_.defaultCalls.empty());
}

TEST_F(CloudRequestsTest, BackTranslationTakesTheCurrentTranslation) {
  Switches().f2Enabled = 1;
  Requests();
  // The text to translate back is read from the current-sentence editor, not from a source
  // sentence.
  curSent_.content = L"译文。";
  ASSERT_TRUE(commands_.OnCommand(33073));
  ASSERT_EQ(roads_.defaultCalls.size(), 1u);
  EXPECT_EQ(roads_.defaultCalls[0].text, L"译文。");
  EXPECT_EQ(roads_.defaultCalls[0].purpose, 11);
}

TEST_F(CloudRequestsTest, F2AndItsTermSwitchFollowEachOther) {
  // The coupling runs one way at a time. Switching terms on pulls F2 on with it, and switching F2
  // off takes terms down too, but switching F2 on again leaves terms off. The quality check flag
  // and the stored configuration follow.
  Requests().ToggleF2Term();
  EXPECT_EQ(Switches().f2Enabled, 1);
  EXPECT_EQ(Switches().f2TermEnabled, 1);
  EXPECT_TRUE(doc::DefaultEngineQcOn());
  EXPECT_EQ(Config(L"RQX60", L"F2"), L"1");
  EXPECT_EQ(Config(L"RQX60", L"F2TERM"), L"1");
  Requests().ToggleF2Translation();
  EXPECT_EQ(Switches().f2Enabled, 0);
  EXPECT_EQ(Switches().f2TermEnabled, 0);
  EXPECT_FALSE(doc::DefaultEngineQcOn());
  EXPECT_EQ(Config(L"RQX60", L"F2"), L"0");
  EXPECT_EQ(Config(L"RQX60", L"F2TERM"), L"0");
  Requests().ToggleF2Translation();
  EXPECT_EQ(Switches().f2Enabled, 1);
  EXPECT_EQ(Switches().f2TermEnabled, 0);
}

TEST_F(CloudRequestsTest, UsedUpGiftTrafficStaysOff) {
  // The switch starts on, and the toggle ends with it off, in memory and in the configuration.
  Switches().giftTrafficEnabled = 1;
  Requests().ToggleGiftTraffic();
  EXPECT_EQ(ui_.Texts(), (Texts{doc::kGiftTrafficUsedUp}));
  EXPECT_EQ(ui_.shown[0].caption, doc::kTipCaption);
  EXPECT_EQ(Switches().giftTrafficEnabled, 0);
  EXPECT_EQ(Config(L"CLOUDS", L"Traffic"), L"0");
}

TEST_F(CloudRequestsTest, ZeroBalanceOffersARechargeAndSwitchesTheEnginesOff) {
  cloud::Account().balance = 0;
  Switches().cloudApiEnabled = 1;
  // The translator declines the recharge, and the engines that were on are switched off and stored
  // as off.
  ui_.answers = {platform::Answer::No};
  Requests().ToggleCloudTranslation();
  EXPECT_EQ(ui_.Texts(), (Texts{doc::kZeroBalanceQuestion}));
  EXPECT_EQ(Switches().cloudApiEnabled, 0);
  EXPECT_EQ(Config(L"CLOUDS", L"API"), L"0");
}

TEST_F(CloudRequestsTest, WordListStopsAtADefaultAnswerWithTooFewLines) {
  Switches().f2Enabled = 1;
  Switches().cloudApiEnabled = 1;
  // Two lines for three words. The call returns 0 and the account engines are not asked, though
  // they are switched on.
  roads_.libraryAnswer = L"齿轮\n轴\n";
  Texts results;
  EXPECT_EQ(Requests().CloudTranslateWordList({L"gear", L"shaft", L"rotor"}, results), 0);
  // The words go out as one text with a line for each, and the answer's lines are matched to them
  // by position.
  EXPECT_EQ(roads_.libraryTexts, (Texts{L"gear\nshaft\nrotor"}));
  // A result starts as a single bar, and each engine puts its line and another bar in front. The
  // third word got no line from the default engine, so it keeps just the one bar.
  EXPECT_EQ(results, (Texts{L"齿轮||", L"轴||", L"|"}));
  EXPECT_TRUE(roads_.accountCalls.empty());
}

TEST_F(CloudRequestsTest, WordListTakesEachEnginesLinesLastEngineFirst) {
  Switches().cloudApiEnabled = 1;
  roads_.accountAnswer = L"小牛=msg:齿轮\n轴";
  Texts results;
  EXPECT_EQ(Requests().CloudTranslateWordList({L"gear", L"shaft", L"rotor"}, results), 1);
  // An account engine with too few lines does not stop the list: the missing line counts as empty,
  // so the third word becomes two bars.
  EXPECT_EQ(results, (Texts{L"齿轮||", L"轴||", L"||"}));

  Switches().f2Enabled = 1;
  roads_.libraryAnswer = L"齿轮A\n轴A\n转子A";
  roads_.accountAnswer = L"小牛=msg:齿轮B\n轴B\n转子B|||DeepL=msg:齿轮C\n轴C\n转子C";
  // The results of the call before are still in the vector; they are replaced, not added to.
  EXPECT_EQ(Requests().CloudTranslateWordList({L"gear", L"shaft", L"rotor"}, results), 2);
  EXPECT_EQ(results, (Texts{L"齿轮C|齿轮B|齿轮A||", L"轴C|轴B|轴A||", L"转子C|转子B|转子A||"}));
}

TEST_F(CloudRequestsTest, PhraseOfQuestionMarksAsksNoEngine) {
  Switches().f2Enabled = 1;
  Switches().cloudApiEnabled = 1;
  std::wstring phrase = L"???", result = L"old";
  Requests().CloudTranslatePhrase(phrase, result, 1);
  // The phrase is changed in place: its question marks are stripped, which leaves nothing to ask,
  // and result keeps its old text.
  EXPECT_EQ(phrase, L"");
  EXPECT_EQ(result, L"old");
  EXPECT_TRUE(roads_.libraryTexts.empty());
  EXPECT_TRUE(roads_.accountCalls.empty());
}

TEST_F(CloudRequestsTest, PhraseJoinsEveryRoadsAnswer) {
  Switches().f2Enabled = 1;
  Switches().cloudApiEnabled = 1;
  roads_.libraryAnswer = L"齿轮\r\n";
  roads_.accountAnswer = L"小牛=msg:传动齿轮";
  std::wstring phrase = L"?gear?", result;
  Requests().CloudTranslatePhrase(phrase, result, 1);
  EXPECT_EQ(phrase, L"gear");
  // The joined result has no engine names and no trailing line break. The pane shows the name of
  // the account engine but none for the word library.
  EXPECT_EQ(result, L"齿轮|||传动齿轮");
  EXPECT_EQ(targets_.shown, (Texts{L"CL:齿轮\n\n小牛:传动齿轮"}));
}

TEST_F(CloudRequestsTest, UnnamedUserIsRefusedEveryTimeAndToldOnceARun) {
  common::TheSettings().account.nickname.clear();
  EXPECT_EQ(Requests().CheckCloudAccount(0), 0);
  EXPECT_EQ(Requests().CheckCloudAccount(0), 0);
  EXPECT_EQ(ui_.Texts(), (Texts{doc::kNoUserMessage, doc::kNoUserMessage}));
  ui_.Clear();
  // In a batch run the message is shown once and later checks are refused silently. A failure call
  // with empty text starts a new run, which lets the message appear again.
  memory::SetBatchRun(true);
  Requests().HandleCloudTranslationFailure(L"", 0);
  EXPECT_EQ(Requests().CheckCloudAccount(0), 0);
  EXPECT_EQ(Requests().CheckCloudAccount(0), 0);
  EXPECT_EQ(ui_.Texts().size(), 1u);
  Requests().HandleCloudTranslationFailure(L"", 0);  // the next run
  EXPECT_EQ(Requests().CheckCloudAccount(0), 0);
  EXPECT_EQ(ui_.Texts().size(), 2u);
  memory::SetBatchRun(false);
  common::TheSettings().account.nickname = L"译员";
  EXPECT_EQ(Requests().CheckCloudAccount(0), 1);
}

TEST_F(CloudRequestsTest, FailurePromptOpensOnceUntilAnswered) {
  Texts opened;
  Requests().SetFailurePromptOpener([&](const std::wstring& text) { opened.push_back(text); });
  // An empty text reports no failure, so it opens no prompt.
  Requests().HandleCloudTranslationFailure(L"", 0);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Requests().HandleCloudTranslationFailure(L"err:9002", 0), 0);
  // The first prompt is still unanswered, so this failure opens no second one, although its code
  // is different.
  Requests().HandleCloudTranslationFailure(L"err:8110", 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            L"云翻译失败，请检查您的云翻译账户资金是否充足！\n\n是否结束本次全文翻译？\n\n"
            L"点击“是”，结束；\n点击“否”，继续。");
  Requests().FailurePromptClosed();
  // With both codes in the text the network message is chosen, whereas 9002 alone gave the message
  // about funds.
  Requests().HandleCloudTranslationFailure(L"9002 8110", 0);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[1].starts_with(L"云翻译失败，请检查网络、引擎API，或联系客服。\n\n"));
  Requests().FailurePromptClosed();
  Requests().SetFailurePromptOff(true);
  // The earlier prompt is closed, so only the off switch keeps this one from opening.
  Requests().HandleCloudTranslationFailure(L"x", 0);
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
