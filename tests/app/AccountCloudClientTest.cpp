/*
 * Runs the cloud client's start, reconnect, balance refresh and login against a fake HTTP account
 * server and a real SQLite data.tc, and compares what the user would see with what the server was
 * asked. A test usually writes data.tc with MakeDatabase, points config.ini at the server with
 * UseServer, queues an Answer for each login it expects, and only then calls the client. Results
 * are read from the status panes, the pane-0 markers in events_, the recorded message boxes and
 * the server's request list. Tests that loop over cases rebuild the database or config.ini
 * themselves, because the fixture is set up once per test.
 */
#include "app/CloudWindows.h"

#include "CloudClientFixture.h"
#include "cloud/EngineCredentials.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "platform/File.h"

namespace {

using app_test::Events;
using app_test::Markers;
using test_support::AuthReply;
using test_support::LevelReply;
namespace account_paths = test_support::account_paths;

class StartTest : public app_test::CloudClientTest {};

// The gift replaces the balance only above 0.01: a level with exactly 0.01 unused still shows
// 12.000元, while 2.5 shows as 2500 characters and also switches pane 5 to the traffic engine.
TEST_F(StartTest, BalanceAndGiftTrafficPanes) {
  struct Case {
    const char* name;
    double balance;
    std::optional<double> gift;  // unused traffic of the level the server reports
    std::wstring pane4, pane5;
  };
  const Case cases[] = {
      {"below one yuan", 0.5, std::nullopt, L"云翻译余额：0.500元（双击充值）",
       L"云翻译引擎：（双击配置）"},
      {"twelve yuan", 12, std::nullopt, L"云翻译余额：12.000元", L"云翻译引擎：（双击配置）"},
      {"gift at the threshold", 12, 0.01, L"云翻译余额：12.000元", L"云翻译引擎：（双击配置）"},
      {"gift", 12, 2.5, L"云翻译赠送流量余额：2500字符", L"流量引擎：澄澜"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // MakeDatabase uses plain CREATE TABLE, which fails on a file that already has the tables, so
    // the old file must go. Closing the process-wide connection makes the next start open the new
    // file.
    std::filesystem::remove(folder_.Path() / "data.tc");
    common::CloseLocalDatabase();
    // The stored balance is 0, so the 0.500 or 12.000 in pane 4 can only come from the server's
    // reply.
    MakeDatabase(0);
    UseServer();
    AuthReply reply = Balance(c.balance);
    if (c.gift) {
      LevelReply level;
      level.ud = *c.gift;
      reply.mo = {level};
    }
    Answer(reply);
    events_.clear();
    ASSERT_TRUE(client_.StartCloudClient());
    EXPECT_EQ(Markers(events_), (Events{L"Datatc", L"ServerConnected", L"Clouded"}));
    EXPECT_EQ(Pane(4), c.pane4);
    EXPECT_EQ(Pane(5), c.pane5);
    // An empty optional compares less than any number, so the cases without a gift skip this check
    // too. The event list is searched because a later text has already replaced this one in pane
    // 5.
    if (c.gift > 0.01) {  // the balance call itself shows the gift engine
      EXPECT_NE(std::find(events_.begin(), events_.end(), L"5:赠送流量引擎：澄澜"), events_.end());
    }
    EXPECT_TRUE(ui_.shown.empty());
    client_.DeleteCloudManager();
  }
}

// Both engines are installed in every case and only the selection varies, so pane 5 is shown to
// depend on the stored selection. Two names are joined with a comma in stored order and lose the
// double-click hint.
TEST_F(StartTest, EnginePaneKeepsTheHintOnlyForNoneOrOneGoogleEngine) {
  struct Case {
    std::vector<std::wstring> selected;
    std::wstring pane5;
  };
  const Case cases[] = {
      {{L"Google"}, L"云翻译引擎：Google（双击配置）"},
      {{L"DeepL"}, L"云翻译引擎：DeepL"},
      {{L"Google", L"DeepL"}, L"云翻译引擎：Google,DeepL"},
      {{}, L"云翻译引擎：（双击配置）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(platform::WideToUtf8(c.pane5)));
    std::filesystem::remove(folder_.Path() / "data.tc");
    common::CloseLocalDatabase();
    MakeDatabase(5, {L"Google", L"DeepL"}, c.selected);
    UseServer();
    Answer(Balance(5));
    ASSERT_TRUE(client_.StartCloudClient());
    EXPECT_EQ(Pane(5), c.pane5);
    client_.DeleteCloudManager();
  }
}

// A nickname counts only when a known label is followed by a non-empty name and a comma. Otherwise
// the whole message goes into a box and nothing is stored. NickNameOld is written only when a
// different name was stored: 王芳 moves there when 李明 arrives, but 李明 over 李明 leaves it missing.
TEST_F(StartTest, NicknameFromTheServersMessage) {
  struct Case {
    const char* name;
    std::string message;
    std::wstring storedNickname;  // [USER] NickName before; "" none
    std::wstring pane3, nickName, nickNameOld;  // "<missing>": key not written
    bool box;  // the message is shown
  };
  const Case cases[] = {
      {"translator, nothing stored", "欢迎！译员昵称：李明,余额充足", L"", L"平台译员：李明",
       L"李明", L"<missing>", false},
      {"translator, another name stored", "译员昵称：李明,", L"王芳", L"平台译员：李明", L"李明",
       L"王芳", false},
      {"same name stored", "译员昵称：李明,", L"李明", L"平台译员：李明", L"李明", L"<missing>",
       false},
      {"software user", "用户昵称：Ann,ok", L"", L"软件用户：Ann", L"Ann", L"<missing>", false},
      {"label without comma", "译员昵称：李明", L"", L"软件用户/平台译员：", L"<missing>",
       L"<missing>", true},
      {"empty name", "用户昵称：,x", L"", L"软件用户/平台译员：", L"<missing>", L"<missing>", true},
      {"no label", "系统维护通知", L"", L"软件用户/平台译员：", L"<missing>", L"<missing>", true},
  };
  MakeDatabase(5);
  UseServer();
  Answer(Balance(5));
  ASSERT_TRUE(client_.StartCloudClient());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This also deletes the ServerUrl key, so UseServer has to write it again before the refresh.
    std::filesystem::remove(ConfigPath());
    UseServer();
    if (!c.storedNickname.empty()) SetConfig(L"USER", L"NickName", c.storedNickname);
    common::TheSettings().account.nickname.clear();
    ui_.shown.clear();
    Answer(Balance(5, c.message));
    EXPECT_TRUE(client_.RefreshCloudBalance());
    EXPECT_EQ(Pane(3), c.pane3);
    EXPECT_EQ(Config(L"USER", L"NickName"), c.nickName);
    EXPECT_EQ(Config(L"USER", L"NickNameOld"), c.nickNameOld);
    // Has to be an ASSERT, since the next check reads element 0 of the list.
    ASSERT_EQ(ui_.shown.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(ui_.shown[0].text, platform::Utf8ToWide(c.message));
    }
  }
}

TEST_F(StartTest, UnreachableServerGivesTwoBoxesThenServerConnectFailed) {
  std::wstring url;
  {
    // The server is destroyed at the end of this block, which leaves a well-formed URL where
    // nothing answers.
    test_support::FakeHttpServer gone;
    url = gone.Url("");
  }
  MakeDatabase(5);
  SetConfig(L"CLOUDS", L"ServerUrl", url);
  EXPECT_FALSE(client_.StartCloudClient());
  EXPECT_EQ(Markers(events_), (Events{L"Datatc", L"ServerConnectFailed"}));
  // A failed start tries to connect twice, and each attempt shows its own box.
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{L"连接服务器失败！请检查网络连接。\n",
                                                     L"连接服务器失败！请检查网络连接。\n"}));
  EXPECT_EQ(Pane(3), L"澄澜服务器：登录失败（双击重连）");
  // With no reply, the pane falls back to the 5 stored in data.tc.
  EXPECT_EQ(Pane(4), L"云翻译余额：5.000元");
}

TEST_F(StartTest, ReplyCodesThatCountAsAnswered) {
  struct Case {
    const char* co;
    bool answered;
  };
  for (const Case& c : {Case{"200", true}, Case{"300", true}, Case{"400", true},
                        Case{"301", false}}) {
    SCOPED_TRACE(c.co);
    std::filesystem::remove(folder_.Path() / "data.tc");
    common::CloseLocalDatabase();
    MakeDatabase(5);
    UseServer();
    AuthReply reply = Balance(5, "通知");
    reply.co = c.co;
    reply.ds = "余额不一致";
    // A start that is not answered logs in a second time, so code 301 needs two queued replies and
    // the accepted codes need one.
    for (int attempt = 0; attempt < (c.answered ? 1 : 2); ++attempt) Answer(reply);
    ui_.shown.clear();
    events_.clear();
    EXPECT_EQ(client_.StartCloudClient(), c.answered);
    // The message without a nickname label is shown once per answer, the failure once more.
    std::vector<std::wstring> boxes = {L"通知"};
    // Each failed attempt gives the plain message first, then the reply's ds text with the message
    // on a second line: two attempts, four boxes.
    if (!c.answered) boxes = {L"通知", L"余额不一致\n通知", L"通知", L"余额不一致\n通知"};
    EXPECT_EQ(ui_.Texts(), boxes);
    // Marker 0 is Datatc, so the outcome of the login is at index 1.
    EXPECT_EQ(Markers(events_).at(1), c.answered ? L"ServerConnected" : L"ServerConnectFailed");
    client_.DeleteCloudManager();
  }
}

TEST_F(StartTest, PluginUpdateIsAskedOnlyAfterASuccessfulLogin) {
  MakeDatabase(5, {L"DeepL"});
  UseServer();
  Answer(Balance(5));
  ASSERT_TRUE(client_.StartCloudClient());
  EXPECT_EQ(RequestsOn(account_paths::kEngineList), 1u);
  const auto members = test_support::BodyMembers(
      test_support::BodiesOn(server_, account_paths::kEngineList).at(0));
  ASSERT_FALSE(members.empty());
  EXPECT_EQ(members[0], (std::pair<std::string, std::string>{"reg", "C010"}));

  SetConfig(L"CLOUDS", L"ServerUrl", L"");  // a failed login asks nothing more
  EXPECT_FALSE(client_.ConnectCloudClient());
  // The server's request list keeps growing through the test, so an unchanged 1 proves the second
  // login added none.
  EXPECT_EQ(RequestsOn(account_paths::kEngineList), 1u);
}

TEST_F(StartTest, WithoutDatabaseNothingIsSentAndTheStartEndsClouded) {
  // The address is set on purpose: the empty request list then shows that the client chose not to
  // ask.
  UseServer();
  EXPECT_TRUE(client_.StartCloudClient());
  EXPECT_EQ(Markers(events_), (Events{L"Datatc", L"Clouded"}));
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{L"客户端数据文件损坏，请您联系管理员!"}));
}

TEST_F(StartTest, ReconnectKeepsTheEngineListAndTheLogOfTheRun) {
  MakeDatabase(5, {L"DeepL", L"Google"});
  UseServer();
  Answer(Balance(5));
  Answer(Balance(5));
  ASSERT_TRUE(client_.StartCloudClient());
  // Kept only to compare addresses; the reconnect replaces the manager, so this pointer must not
  // be dereferenced afterwards.
  cloud::CTransCloundManage* first = client_.Manager();
  ASSERT_EQ(cloud::InstalledEngines().size(), 2u);
  ASSERT_TRUE(client_.ConnectCloudClient());
  EXPECT_NE(client_.Manager(), first);
  EXPECT_EQ(cloud::InstalledEngines().size(), 2u);
  EXPECT_TRUE(common::IsLogOpen());
  EXPECT_NE(cloud::ClientLevels(), nullptr);
  // One separator: the reconnect belongs to the same run.
  std::string log;
  platform::ReadFileBytes(Path(L"logcat.log"), log);
  EXPECT_EQ(log, std::string(123, '=') + "\r\n");
  // The run ends here and not at the reconnect: this call closes the log and empties the engine
  // list.
  client_.DeleteCloudManager();
  EXPECT_FALSE(common::IsLogOpen());
  EXPECT_TRUE(cloud::InstalledEngines().empty());
}

TEST_F(StartTest, LoginRunsTheConnectionOnlyOnOk) {
  MakeDatabase(5);
  UseServer();
  SetConfig(L"USER", L"NickName", L"李明");
  SetConfig(L"USER", L"MobilePhone", L"13800000000");
  // The saved login code lives in credentials.ini; a config.ini key is not read.
  SetConfig(L"USER", L"UserKey", L"stale");
  ASSERT_TRUE(cloud::WriteUserKey(L"protected"));
  app_test::FakeCloudWindows windows;
  app::SetCloudWindows(&windows);
  // The fake login window answers false by default, as if cancelled, so no request may go out. The
  // mode is still recorded, which is why loginModes ends as {3, 3}.
  EXPECT_FALSE(client_.LoginAndConnect(3));
  EXPECT_TRUE(server_.Requests().empty());
  windows.loginAnswer = true;
  Answer(Balance(5));
  EXPECT_TRUE(client_.LoginAndConnect(3));
  EXPECT_EQ(RequestsOn(account_paths::kAuth), 1u);
  EXPECT_EQ(windows.loginModes, (std::vector<int>{3, 3}));
  const std::vector<app::LoginFields>& seen = windows.logins;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].nickname, L"李明");
  EXPECT_EQ(seen[0].mobilePhone, L"13800000000");
  EXPECT_EQ(seen[0].userKey, L"protected");
}

TEST_F(StartTest, SettingsDialogGetsTheStoredSwitches) {
  SetConfig(L"CLOUDS", L"Traffic", L"0");
  SetConfig(L"RQX60", L"F2", L"1");
  SetConfig(L"RQX60", L"F2TERM", L"1");
  app_test::FakeCloudWindows windows;
  app::SetCloudWindows(&windows);
  client_.ShowCloudEngineSettings();
  EXPECT_EQ(windows.settings, (std::vector<int>{0, 1, 1}));
}

}  // namespace
