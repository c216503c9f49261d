/*
 * Exercises how the cloud client keeps the chosen engines in step across the stored selection, the
 * flags and switches in core_, the API key of config.ini and status pane 5. Start() makes a
 * database with a given balance and selection, starts the client and forgets the boxes shown so
 * far; each test then calls the client and compares those places. Tests that loop over cases
 * rebuild the database and delete the cloud manager on each pass. The last tests reach the client
 * through a command table, with fake windows standing in for dialogs and pages.
 */
#include <gtest/gtest.h>

#include "CloudClientFixture.h"
#include "app/CloudCommands.h"
#include "cloud/SelectedEngines.h"
#include "common/CommandId.h"
#include "services/ICloudServices.h"

namespace {

namespace cmd = common::cmd;
namespace account_paths = test_support::account_paths;
using Texts = std::vector<std::wstring>;

// Every engine of the ribbon is installed; the start runs without a server, so the balance is
// the stored one.
class SelectionTest : public app_test::CloudClientTest {
 protected:
  // The database has to exist before the client starts, since balance and selection come from it.
  // Boxes shown during the start are cleared, so tests count only what their own calls bring up.
  void Start(double balance, const std::vector<std::wstring>& selected = {}) {
    MakeDatabase(balance, kAll, selected);
    client_.StartCloudClient();
    ui_.shown.clear();
  }
  std::vector<int> Flags() const { return {core_.engineSelection.begin(), core_.engineSelection.end()}; }
  // Builds the expected flags from the positions that are on: Only({0, 7}) is ten entries with 1
  // at 0 and 7. Indexes must stay within 0 to 9.
  static std::vector<int> Only(std::initializer_list<int> indexes) {
    std::vector<int> flags(10, 0);
    for (int i : indexes) flags[i] = 1;
    return flags;
  }
  // Asks the cloud module rather than core_, so a test can tell the stored selection from the
  // flags.
  std::wstring Stored() { return cloud::GetSelectedEngineNames(); }

  // The tests find an engine's flag at its place in this list: Google 0, DeepL 1, 澄澜F1 6, DeepSeek
  // 7, 澄澜GAI 9. The eleventh name has no flag of that number; 墨川 is expected at flag 5.
  const std::vector<std::wstring> kAll = {L"Google",   L"DeepL",  L"Orlin_35", L"Orlin_40",
                                          L"小牛",     L"墨川远帆", L"澄澜F1",   L"DeepSeek",
                                          L"DouBao",   L"澄澜GAI", L"墨川"};
};

TEST_F(SelectionTest, CloudSwitchesFollowSelectionBalanceAndGiftTraffic) {
  struct Case {
    const char* name;
    const wchar_t *api, *traffic, *f2, *f2term;  // stored; nullptr: key missing
    bool selected;
    double balance;
    int a, t, f2Out, e;                                   // switches loaded
    const wchar_t *apiFile, *trafficFile, *f2termFile;    // config.ini afterwards
  };
  // In the second row an engine and a balance of 5 lift API from 0 to 1, while Traffic falls from
  // 1 to 0 because no gift traffic is left. In the third row the zero balance clears API but
  // leaves both F2 switches alone.
  const Case cases[] = {
      {"defaults, nothing selected", nullptr, nullptr, nullptr, nullptr, false, 5,
       0, 0, 0, 0, L"0", L"0", L"0"},
      {"API 0 with an engine and a balance", L"0", L"1", L"0", L"1", true, 5,
       1, 0, 0, 0, L"1", L"0", L"0"},
      {"zero balance", L"1", L"1", L"1", L"1", true, 0, 0, 0, 1, 1, L"0", L"0", L"1"},
      {"F2 off clears the term list", L"1", L"1", L"0", L"1", true, 2, 1, 0, 0, 0, L"1", L"0",
       L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row begins with neither database nor config.ini, and the open database is closed too,
    // so no value of the row before can reach this one.
    std::filesystem::remove(folder_.Path() / "data.tc");
    std::filesystem::remove(ConfigPath());
    common::CloseLocalDatabase();
    auto set = [&](const wchar_t* section, const wchar_t* key, const wchar_t* value) {
      // A null value leaves the key out altogether, which tests the defaults; writing "0" would be
      // a different case.
      if (value) SetConfig(section, key, value);
    };
    set(L"CLOUDS", L"API", c.api);
    set(L"CLOUDS", L"Traffic", c.traffic);
    set(L"RQX60", L"F2", c.f2);
    set(L"RQX60", L"F2TERM", c.f2term);
    Start(c.balance, c.selected ? std::vector<std::wstring>{L"DeepL"} : std::vector<std::wstring>{});
    app::CloudSwitches switches;
    // Loading also corrects: values that do not fit the account are written back, which is why
    // both the struct and the file are compared.
    client_.LoadCloudSwitches(switches);
    EXPECT_EQ(switches.cloudApiEnabled, c.a);
    EXPECT_EQ(switches.giftTrafficEnabled, c.t);
    EXPECT_EQ(switches.f2Enabled, c.f2Out);
    EXPECT_EQ(switches.f2TermEnabled, c.e);
    EXPECT_EQ(Config(L"CLOUDS", L"API"), c.apiFile);
    EXPECT_EQ(Config(L"CLOUDS", L"Traffic"), c.trafficFile);
    EXPECT_EQ(Config(L"RQX60", L"F2TERM"), c.f2termFile);
    // Undoes the start of this row, so that the next one starts its own manager.
    client_.DeleteCloudManager();
  }
}

TEST_F(SelectionTest, GiftTrafficKeepsTheStoredSwitch) {
  MakeDatabase(5);
  UseServer();
  test_support::AuthReply reply = Balance(5);
  test_support::LevelReply level;
  level.ud = 2.5;
  reply.mo = {level};
  // The answer has to be in place before the start, because the 2.5 of gift traffic reaches the
  // client with that reply.
  Answer(reply);
  ASSERT_TRUE(client_.StartCloudClient());
  EXPECT_DOUBLE_EQ(client_.GetGiftTrafficBalance(), 2.5);
  SetConfig(L"CLOUDS", L"Traffic", L"1");
  app::CloudSwitches switches;
  client_.LoadCloudSwitches(switches);
  // Compare the case table above, where a stored 1 is reset to 0: here the balance of 2.5 lets the
  // switch stand, both in memory and in the file.
  EXPECT_EQ(switches.giftTrafficEnabled, 1);
  EXPECT_EQ(Config(L"CLOUDS", L"Traffic"), L"1");
}

TEST_F(SelectionTest, SavedSwitchesDropTheTermListWithoutF2) {
  app::CloudSwitches switches{2, 1, 0, 1, 1};
  // The argument is changed as well as saved: F2 is 0, so the term list switch that came in as 1
  // is 0 afterwards in the caller's struct and in the file.
  client_.SaveCloudSwitches(switches);
  EXPECT_EQ(switches.f2TermEnabled, 0);
  EXPECT_EQ(Config(L"CLOUDS", L"API"), L"2");
  EXPECT_EQ(Config(L"CLOUDS", L"Traffic"), L"1");
  EXPECT_EQ(Config(L"RQX60", L"F2"), L"0");
  EXPECT_EQ(Config(L"RQX60", L"F2TERM"), L"0");
  // With F2 on, the same term list value survives, so the clearing depends on F2 alone.
  switches = {0, 0, 1, 1, 1};
  client_.SaveCloudSwitches(switches);
  EXPECT_EQ(Config(L"RQX60", L"F2"), L"1");
  EXPECT_EQ(Config(L"RQX60", L"F2TERM"), L"1");
}

TEST_F(SelectionTest, StoredSelectionSetsTheFlags) {
  struct Case {
    std::vector<std::wstring> stored;
    std::wstring names;
    std::vector<int> flags;
  };
  const Case cases[] = {
      {{L"Google", L"DeepSeek"}, L"Google,DeepSeek", Only({0, 7})},
      {{L"墨川"}, L"墨川", Only({5})},
      {{L"澄澜GAI"}, L"澄澜GAI", Only({9})},  // not taken for 澄澜F1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.names));
    std::filesystem::remove(folder_.Path() / "data.tc");
    common::CloseLocalDatabase();
    Start(5, c.stored);
    EXPECT_EQ(client_.LoadEngineSelection(), c.names);
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(Pane(5), L"云翻译引擎：" + c.names);
    // Accepted with 1 because the names equal the stored selection. The flags do not change, since
    // loading had already set them.
    EXPECT_EQ(client_.ApplyEngineSelection(c.names), 1);
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(Config(L"CLOUDS", L"API"), std::to_wstring(c.stored.size()));
    // This path puts the number of engines into the switch, so Google and DeepSeek give 2.
    // ToggleEngine() leaves it at 1 for two engines, so the code may test it for nonzero but not
    // rely on it as a count.
    EXPECT_EQ(core_.cloudSwitches.cloudApiEnabled, static_cast<int>(c.stored.size()));
    EXPECT_TRUE(ui_.shown.empty());
    client_.DeleteCloudManager();
  }
}

TEST_F(SelectionTest, ZeroBalanceDropsTheSelectionAtTheStart) {
  Start(0, {L"DeepL"});
  // Loading is enough to drop the selection: with balance 0 it empties the store, the flags and
  // the API count, shows one box and puts the hint text in the pane.
  EXPECT_EQ(client_.LoadEngineSelection(), L"");
  EXPECT_EQ(ui_.Texts(), (Texts{L"云翻译账户余额为0，不能选用任何引擎！"}));
  EXPECT_EQ(Stored(), L"");
  EXPECT_EQ(Flags(), Only({}));
  EXPECT_EQ(Config(L"CLOUDS", L"API"), L"0");
  EXPECT_EQ(Pane(5), L"云翻译引擎：（双击配置）");
}

TEST_F(SelectionTest, SelectionThatIsNotTheStoredOneIsRefused) {
  Start(5, {L"DeepL"});
  client_.LoadEngineSelection();
  // A value that no selection of one engine would produce, so finding it again at the end shows
  // that the refused call wrote nothing.
  SetConfig(L"CLOUDS", L"API", L"7");
  EXPECT_EQ(client_.ApplyEngineSelection(L"Google"), 0);
  EXPECT_EQ(ui_.Texts(), (Texts{L"要更新的引擎开关与云翻译模块中实际选用的API不一致！"}));
  EXPECT_EQ(Flags(), Only({1}));
  EXPECT_EQ(Config(L"CLOUDS", L"API"), L"7");
}

TEST_F(SelectionTest, DefaultF1Engine) {
  struct Case {
    const char* name;
    double balance;
    std::vector<std::wstring> stored;
    std::wstring after;
    int api;
    Texts boxes;
  };
  // Whatever was selected, a positive balance ends with 澄澜F1 as the only engine. With a zero
  // balance the selection is emptied, and the box appears only if there was something to drop: the
  // last row expects none.
  const Case cases[] = {
      {"Google replaced", 5, {L"Google"}, L"澄澜F1", 1, {}},
      {"none selected", 5, {}, L"澄澜F1", 1, {}},
      {"F1 kept", 5, {L"澄澜F1"}, L"澄澜F1", 1, {}},
      {"zero balance", 0, {L"Google"}, L"", 0, {L"云翻译账户余额为0，不能选用任何引擎！"}},
      {"zero balance, nothing selected", 0, {}, L"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.Path() / "data.tc");
    common::CloseLocalDatabase();
    Start(c.balance, c.stored);
    client_.SelectDefaultF1Engine();
    EXPECT_EQ(Stored(), c.after);
    // Flag 6 belongs to 澄澜F1, so the expected flags follow from the expected name.
    EXPECT_EQ(Flags(), c.after.empty() ? Only({}) : Only({6}));
    EXPECT_EQ(core_.cloudSwitches.cloudApiEnabled, c.api);
    EXPECT_EQ(ui_.Texts(), c.boxes);
    client_.DeleteCloudManager();
  }
}

TEST_F(SelectionTest, ToggleAddsAndRemovesTheEngine) {
  Start(5, {L"Google"});
  client_.LoadEngineSelection();
  // A newly switched-on engine goes to the end of the stored list, and the pane repeats that
  // order.
  client_.ToggleEngine(1);  // DeepL on
  EXPECT_EQ(Stored(), L"Google,DeepL");
  EXPECT_EQ(Flags(), Only({0, 1}));
  EXPECT_EQ(Pane(5), L"云翻译引擎：Google,DeepL");
  EXPECT_EQ(Config(L"CLOUDS", L"API"), L"2");
  EXPECT_EQ(core_.cloudSwitches.cloudApiEnabled, 1);  // a switch, not the count
  client_.ToggleEngine(0);  // Google off
  // Removing the last engine is what turns the API count and the switch to 0 and brings the hint
  // text back to the pane.
  client_.ToggleEngine(1);  // DeepL off
  EXPECT_EQ(Stored(), L"");
  EXPECT_EQ(Flags(), Only({}));
  EXPECT_EQ(Pane(5), L"云翻译引擎：（双击配置）");
  EXPECT_EQ(Config(L"CLOUDS", L"API"), L"0");
  EXPECT_EQ(core_.cloudSwitches.cloudApiEnabled, 0);
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(SelectionTest, ToggleOutOfStepWithTheStoreOnlyChangesTheFlag) {
  Start(5, {L"DeepL"});  // the flags are not loaded: DeepL is stored, its flag is 0
  // Marks the file: a toggle that changed the selection would write the number of engines here, so
  // a 5 at the end means neither call did.
  SetConfig(L"CLOUDS", L"API", L"5");
  // The flag decides the direction: it is 0, so this counts as switching on. DeepL is already
  // stored and must not be added twice.
  client_.ToggleEngine(1);  // DeepL on while stored
  EXPECT_EQ(Stored(), L"DeepL");
  EXPECT_EQ(Flags(), Only({1}));
  // Sets up the opposite mismatch by hand: the flag says on while the store does not hold Google,
  // so the toggle only clears the flag.
  core_.engineSelection[0] = 1;
  client_.ToggleEngine(0);  // Google off while not stored
  EXPECT_EQ(Stored(), L"DeepL");
  EXPECT_EQ(Flags(), Only({1}));
  EXPECT_EQ(Config(L"CLOUDS", L"API"), L"5");
}

TEST_F(SelectionTest, ToggleWithZeroBalanceOffersTheRecharge) {
  struct Case {
    const char* name;
    platform::Answer answer;
    double paid;  // balance after the recharge dialog
    std::wstring stored;
    int rechargeShown;
  };
  // Paying keeps Google and adds DeepL. Declining or closing the dialog unpaid loses Google as
  // well, because no selection may stand on a zero balance.
  const Case cases[] = {
      {"declined", platform::Answer::No, 0, L"", 0},
      {"recharged", platform::Answer::Yes, 10, L"Google,DeepL", 1},
      {"dialog closed unpaid", platform::Answer::Yes, 0, L"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.Path() / "data.tc");
    common::CloseLocalDatabase();
    Start(0, {L"Google"});
    int shown = 0;
    app_test::FakeCloudWindows windows;
    // Plays the user in the dialog: the balance is set before the call returns, so ToggleEngine()
    // has to read it again afterwards to notice the payment.
    windows.onRechargeModal = [&] {
      ++shown;
      cloud::Account().balance = c.paid;
    };
    app::SetCloudWindows(&windows);
    ui_.answers = {c.answer};
    client_.ToggleEngine(1);
    EXPECT_EQ(shown, c.rechargeShown);
    // The next lines read the first box, so the test must stop here if none was shown.
    ASSERT_FALSE(ui_.shown.empty());
    EXPECT_EQ(ui_.shown[0].text,
              L"您的云翻译账户余额为0 （大于0才能选用该引擎API），是否充值续费？");
    EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Question);
    EXPECT_EQ(Stored(), c.stored);
    if (c.stored.empty()) {
      EXPECT_EQ(Config(L"CLOUDS", L"API"), L"0");
      EXPECT_EQ(core_.cloudSwitches.cloudApiEnabled, 0);
      EXPECT_EQ(Flags(), Only({}));
    }
    client_.DeleteCloudManager();
    // The fake windows end with this pass, so the pointer to them is withdrawn first.
    app::SetCloudWindows(nullptr);
  }
}

TEST_F(SelectionTest, RibbonTogglesAndTheirChecks) {
  Start(5);
  app::CommandTable table;
  app::AddCloudCommands(table, client_);
  ASSERT_TRUE(table.OnCommand(cmd::ID_START_DEEPSEEK));  // the second id runs the same toggle
  EXPECT_EQ(Stored(), L"DeepSeek");
  app::CommandState state;
  // The command ran under one id and the state is asked under the other; both look at the same
  // engine, so this one shows as checked.
  ASSERT_TRUE(table.OnUpdateCommand(cmd::ID_CLOUD_DEEPSEEK, state));
  EXPECT_TRUE(state.enabled);
  EXPECT_TRUE(state.checked);
  // The update handlers write into the state they are given, so it is reset to keep the check mark
  // of DeepSeek out of this answer.
  state = {};
  ASSERT_TRUE(table.OnUpdateCommand(cmd::ID_START_VELUMIR, state));
  EXPECT_TRUE(state.enabled);
  EXPECT_FALSE(state.checked);
  ASSERT_TRUE(table.OnCommand(cmd::ID_CLOUD_DEEPSEEK));
  EXPECT_EQ(Stored(), L"");
}

TEST_F(SelectionTest, WindowCommandsNeedTheirWindow) {
  app::CommandTable table;
  app::AddCloudCommands(table, client_);
  for (int id : {cmd::ID_TRANSCLOUD_SET, cmd::ID_TRANSCLOUD_RECHARGE, cmd::ID_TRANSCLOUD_RECHARGE2,
                 cmd::ID_RECHARGE_QUERY, cmd::ID_TRANSCLOUD_RECORD, cmd::ID_CLOUD_PRICE_PAGE,
                 cmd::ID_CLOUD_ACCOUNT_PAGE, cmd::ID_CLOUD_APIS_PRICES, cmd::ID_START_PRICE,
                 cmd::ID_START_TRAFFIC, cmd::IDC_CHECK_TRAFFIC, cmd::ID_START_F2,
                 cmd::IDC_CHECK_F2}) {
    app::CommandState state;
    // True only says that the table knows the id; whether the command can be used is in
    // state.enabled, which stays false without windows.
    ASSERT_TRUE(table.OnUpdateCommand(id, state)) << id;
    EXPECT_FALSE(state.enabled) << id;
  }
  app_test::FakeCloudWindows windows;
  app::SetCloudWindows(&windows);
  // The name is longer than the account page accepts: 70 characters go in and 63 arrive, while the
  // short code arrives whole.
  cloud::CommonFields() = {{"un", std::string(70, 'u')}, {"uc", "42"}};
  for (int id : {cmd::ID_TRANSCLOUD_RECHARGE, cmd::ID_TRANSCLOUD_RECHARGE2, cmd::ID_RECHARGE_QUERY,
                 cmd::ID_TRANSCLOUD_RECORD, cmd::ID_CLOUD_PRICE_PAGE, cmd::ID_CLOUD_ACCOUNT_PAGE})
    ASSERT_TRUE(table.OnCommand(id));
  // The order follows the ids run above, and both recharge ids open the same dialog.
  EXPECT_EQ(windows.opened, (Texts{L"recharge", L"recharge", L"recharge records",
                                   L"translation records", L"price page", L"account page"}));
  ASSERT_EQ(windows.accountPages.size(), 1u);
  EXPECT_EQ(platform::Utf8ToWide(windows.accountPages[0].userName), std::wstring(63, L'u'));
  EXPECT_EQ(platform::Utf8ToWide(windows.accountPages[0].userCode), L"42");
}

TEST_F(SelectionTest, RibbonSwitchItemsRunTheDocumentsToggles) {
  // Notes the four toggles and answers the other calls with fixed values. It changes no switch, so
  // the check marks tested later cannot come from here.
  struct Services : cloud::ICloudServices {
    Texts calls;
    void CloudTranslate(const std::wstring&, int, int) override {}
    int TranslateWithEnginePlugin(cloud::CloudRequest&, std::wstring_view, std::wstring_view) override {
      return -1;
    }
    int TranslateWithCloudAccount(cloud::CloudRequest&, std::wstring_view) override { return -1; }
    void MergeNewTerms(const std::wstring&, int) override {}
    int HandleCloudTranslationFailure(const std::wstring&, int) override { return 0; }
    void ToggleCloudTranslation() override { calls.push_back(L"api"); }
    void ToggleF2Translation() override { calls.push_back(L"f2"); }
    void ToggleGiftTraffic() override { calls.push_back(L"traffic"); }
    std::wstring LastCloudAnswer() const override { return {}; }
    void ClearLastCloudAnswer() override {}
    void HideChatDialog() override {}
    void ToggleF2Term() override { calls.push_back(L"f2 terms"); }
    int CheckCloudAccount(int) override { return 1; }
    void CloudTranslateCurrent(unsigned, int) override {}
    void CloudTranslatePhrase(std::wstring&, std::wstring&, int) override {}
    int CloudTranslateWordList(const std::vector<std::wstring>&,
                               std::vector<std::wstring>&) override {
      return 0;
    }
  } services;
  app_test::FakeCloudWindows windows;
  windows.documentCloud = &services;
  app::SetCloudWindows(&windows);
  app::CommandTable table;
  app::AddCloudCommands(table, client_);
  for (int id : {cmd::ID_START_TRAFFIC, cmd::ID_START_F2, cmd::ID_CLOUD_AUTO,
                 cmd::IDC_CHECK_F2_TERM})
    ASSERT_TRUE(table.OnCommand(id));
  EXPECT_EQ(services.calls, (Texts{L"traffic", L"f2", L"api", L"f2 terms"}));
  // Set directly because the noted toggles left core_ as it was. The check marks are read from
  // these switches, so only the F2 and term list items may be checked; both ids of F2 share one
  // switch.
  core_.cloudSwitches.f2Enabled = 1;
  core_.cloudSwitches.f2TermEnabled = 1;
  for (int id : {cmd::ID_START_F2, cmd::IDC_CHECK_F2, cmd::ID_START_TRAFFIC, cmd::IDC_CHECK_TRAFFIC,
                 cmd::ID_CLOUD_AUTO, cmd::IDC_CHECK_F2_TERM}) {
    app::CommandState state;
    ASSERT_TRUE(table.OnUpdateCommand(id, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.checked, id == cmd::ID_START_F2 || id == cmd::IDC_CHECK_F2 ||
                                 id == cmd::IDC_CHECK_F2_TERM)
        << id;
  }
}

TEST_F(SelectionTest, PriceListMessagesAndThePageShown) {
  app_test::FakeCloudWindows windows;
  app::SetCloudWindows(&windows);
  const std::vector<std::pair<std::wstring, std::wstring>>& shown = windows.htmlFiles;
  // Neither source has a page, so the call ends with a box and opens nothing.
  client_.ShowPriceList();  // no server, no copy
  EXPECT_EQ(ui_.Texts(), (Texts{L"读取云翻译价格说明表失败，请联系客服 !"}));
  EXPECT_TRUE(shown.empty());

  UseServer();
  server_.Script(account_paths::kPrice, test_support::Reply::Html(200, "<p>DeepL 0.05</p>"));
  client_.ShowPriceList();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, L"TestWebCom.WebComCtrl");
  // The page is displayed from a file in the program folder, not from the reply itself.
  EXPECT_EQ(shown[0].second, Path(L"lang_cost.html"));
  // Still the one box of the failed attempt: success adds none.
  EXPECT_EQ(ui_.shown.size(), 1u);
}

}  // namespace
