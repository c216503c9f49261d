/*
 * Tests the client's exchange with the account server: authentication, usage and error uploads,
 * resends, version, logout and the machine's address. The fixture points the ServerUrl setting at
 * a fake HTTP server; a test scripts replies per path, calls CClientRun or a resend function, and
 * then checks the request bodies, the shared Account() state and the local tables. Money follows
 * one path throughout: an upload the server doesn't confirm leaves its row with cf 0 and its cost
 * in an unconfirmed sum, and a later resend clears both. Replies must be scripted before the call
 * that consumes them.
 */
#include "cloud/ClientRun.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cloud/ClientM.h"
#include "cloud/CloudAccount.h"
#include "cloud/TransCloundManage.h"
#include "CloudTestDb.h"
#include "common/AppSettings.h"
#include "common/Convert.h"
#include "common/Direction.h"
#include "support/FakeAccountServer.h"

namespace {

using cloud::Account;
using cloud::CClientRun;
using cloud::CloudJob;
using test_support::AuthReply;
using test_support::BodiesOn;
using test_support::BodyMembers;
using test_support::Reply;
namespace paths = test_support::account_paths;
using Members = std::vector<std::pair<std::string, std::string>>;

// The name 'to' is quoted because TO is an SQL keyword. AddRow inserts by position, so a column
// added or moved here needs the same change in its list of values.
constexpr const char* kUsageColumns =
    "(id INTEGER PRIMARY KEY,un VARCHAR(100),sn VARCHAR(100),cn VARCHAR(100),fr VARCHAR(50),"
    "'to' VARCHAR(50),ot TEXT,dt TEXT,dd VARCHAR(50),tt INTEGER,oc INTEGER,dc INTEGER,"
    "op DOUBLE , dp DOUBLE,bn DOUBLE,rc DOUBLE,cf INTEGER,ec VARCHAR(20),ed TEXT);";

// A fresh data.tc opened by the cloud manager, the common fields of a known machine, and the
// fake account server as [CLOUDS] ServerUrl.
class ClientRunTest : public cloud_test::CloudDbTest {
 protected:
  // The recharge table is created up front so that tests can count its rows even when no recharge
  // was stored. The common fields are set by hand, not collected from the machine, which makes the
  // request bodies comparable word for word.
  void SetUp() override {
    CloudDbTest::SetUp();
    MakeDb();
    manager_ = std::make_unique<cloud::CTransCloundManage>();
    Exec("CREATE TABLE 'tblRechage' (id INTEGER PRIMARY KEY,rc DOUBLE,rd date,bn_f DOUBLE,"
         "bn_s DOUBLE,rt VARCHAR(100),user VARCHAR(100));");
    Account().stateMarker = 0;  // an account the server knows
    auto& fields = cloud::CommonFields();
    fields = {{"sn", "Velumir-QEV 6.0"}, {"ip", "10.1.2.3"}, {"un", "O'Brien"},
              {"uc", "7788"},            {"wp", "Linux 6.1 64"}, {"tp", "12"}};
    UseServer();
  }
  // Also called again by tests that emptied the setting to simulate a server that can't be
  // reached.
  void UseServer() {
    common::settings::WriteText(common::settings::keys::ServerUrl, server_.Url(""));
  }
  void Answer(const char* path, const std::string& json) { server_.Script(path, Reply::Json(json)); }
  void SetBalance(double balance, double unconfirmed = 0, double unconfirmedTraffic = 0) {
    cloud::UpdateAccountBalance(balance, unconfirmed, 3);
    cloud::UpdateAccountUa2(unconfirmedTraffic);
  }
  // A usage table of this month with one row per cost given (cf as given).
  std::string UsageTable(std::int64_t time = -1, bool traffic = false) {
    // A negative time stands for now. The name depends on the month, so tests that need fixed
    // months pass their own time.
    const std::string name =
        cloud::UsageTableName(time < 0 ? std::time(nullptr) : time, traffic);
    Exec("CREATE TABLE '" + name + "' " + kUsageColumns);
    return name;
  }
  int AddRow(const std::string& table, double cost, int cf, const std::string& un = kKey,
             const std::string& text = "source") {
    std::string quoted;
    // Doubles the quotes for SQL, as the account key contains one. Only un is treated this way:
    // text goes in as it is and must hold no apostrophe.
    for (char ch : un) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    Exec("INSERT INTO '" + table + "' VALUES(NULL,'" + quoted + "','Velumir-QEV 6.0','DeepL','1','2','" +
         text + "','answer','2025-03-04 05:06:07',12,118,118," + std::to_string(cost) + "," +
         std::to_string(cost) + ",0,0," + std::to_string(cf) + ",'9000','Success')");
    // The newest row has the highest id, since SQLite gives an INTEGER PRIMARY KEY without a value
    // the current maximum plus one.
    return static_cast<int>(std::stoi(Query("SELECT max(id) FROM '" + table + "'")));
  }
  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(common::OpenLocalDatabase(), sql.c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sql;
  }
  static CloudJob Job(double cost, double balanceAfter, const std::string& table = "",
                      int rowId = 0) {
    CloudJob job;
    job.sourceText = "The sensor measures pressure.";
    job.answer = "传感器测量压力。";
    job.sourceLanguage = 1;
    job.targetLanguage = 2;
    job.charCount = 118;
    job.chargedCharCount = 118;
    job.estimatedCost = cost;
    job.balanceAfter = balanceAfter;
    job.dateText = "2025-03-04 05:06:07";
    job.recordedName = "DeepL";
    job.tableName = table;
    job.rowId = rowId;
    job.referenceLevel = 3;
    return job;
  }
  std::string Member(const std::string& body, const std::string& key) {
    for (const auto& [k, v] : BodyMembers(body))
      if (k == key) return v;
    // A marker instead of an empty string, so that a missing key can't pass for one sent empty.
    return "<none>";
  }

  test_support::FakeHttpServer server_;
  std::unique_ptr<cloud::CTransCloundManage> manager_;
};

TEST_F(ClientRunTest, AuthenticationStateTable) {
  struct Case {
    const char* what;
    bool fresh;
    const char* co;
    double balance, unconfirmed;
    std::optional<double> bn, rc, ded;
    std::int32_t result;
    double balanceAfter;
    std::uint32_t marker;
    bool rechargeRow;
    std::size_t resends;
  };
  constexpr auto kFresh = cloud::kFreshAccountMarker;
  constexpr auto kAnswered = cloud::kFreshAccountAnswered;
  // For a known account the new balance is bn + rc - ded - unconfirmed, not below 0: 20 + 10 = 30,
  // 50 - 0.3 = 49.7, 8 - 5 = 3, and 3 - 5 ends at 0. The code is read by its leading digits, so
  // 200xyz counts as 200. With 301 the server's figure is taken only if it is lower than the local
  // one: 10 becomes 9, but 5 stays 5. A fresh account ends at 0 whatever bn says, and only 400
  // leaves it fresh.
  const Case cases[] = {
      {"fresh 200", true, "200", 0, 0, 50, {}, {}, 100, 0, kAnswered, false, 0},
      {"fresh 100", true, "100", 7, 0, 50, {}, {}, 100, 0, kAnswered, false, 0},
      {"fresh 400", true, "400", 0, 0, 50, {}, {}, 400, 0, kFresh, false, 0},
      {"fresh abc", true, "abc", 0, 0, 50, {}, {}, -1, 0, kAnswered, false, 0},
      {"200 with recharge", false, "200", 1, 0, 20, 10, {}, 0, 30, 0, true, 0},
      {"200 minus unconfirmed, resent", false, "200", 1, 0.3, 50, {}, {}, 0, 49.7, 0, false, 1},
      {"200 ded", false, "200", 1, 0, 8, {}, 5, 0, 3, 0, false, 0},
      {"200 ded above balance", false, "200", 1, 0, 3, {}, 5, 0, 0, 0, false, 0},
      {"200xyz", false, "200xyz", 1, 0, 12, {}, {}, 0, 12, 0, false, 0},
      {"300", false, "300", 1, 0, 12, 2, {}, 0, 14, 0, true, 0},
      {"301 above the server", false, "301", 10, 0, 9, {}, {}, -1, 9, 0, false, 0},
      {"301 above with recharge", false, "301", 20, 0, 9, 1, {}, -1, 10, 0, true, 0},
      {"301 without change", false, "301", 5, 0, 9, {}, {}, -1, 5, 0, false, 0},
      {"abc", false, "abc", 5, 0, 9, {}, {}, 300, 5, 0, false, 0},
      {"400", false, "400", 5, 0, 9, 3, {}, 400, 5, 0, false, 0},
  };
  const std::string table = UsageTable();
  for (const Case& c : cases) {
    Exec("DELETE FROM tblRechage");
    Exec("DELETE FROM '" + table + "'");
    // An unconfirmed row with cf 0 is what a successful authentication resends; the amount has to
    // agree with the unconfirmed sum set next.
    if (c.unconfirmed != 0) AddRow(table, c.unconfirmed, 0);
    SetBalance(c.balance, c.unconfirmed);
    Account().stateMarker = c.fresh ? cloud::kFreshAccountMarker : 0;
    AuthReply reply;
    reply.co = c.co;
    reply.bn = c.bn;
    reply.rc = c.rc;
    reply.ded = c.ded;
    reply.ds = "详情";
    Answer(paths::kAuth, reply.Json());
    // The server charged the resent row: its balance is what the client ends with.
    if (c.resends) Answer(paths::kUsage, AuthReply{"200", c.balanceAfter}.Json());
    // The fake server keeps the requests of earlier cases, so only the difference belongs to this
    // one.
    const std::size_t usageBefore = BodiesOn(server_, paths::kUsage).size();
    // The old text shows that the message is cleared when the reply has none.
    std::wstring detail, message = L"stale";
    EXPECT_EQ(CClientRun::ClientAuth2(detail, message), c.result) << c.what;
    EXPECT_EQ(detail, L"详情") << c.what;
    EXPECT_EQ(message, L"") << c.what;
    EXPECT_NEAR(Account().balance, c.balanceAfter, 1e-9) << c.what;
    EXPECT_EQ(Account().stateMarker, c.marker) << c.what;
    EXPECT_EQ(Query("SELECT count(*) FROM tblRechage"), c.rechargeRow ? "1" : "0") << c.what;
    EXPECT_EQ(BodiesOn(server_, paths::kUsage).size() - usageBefore, c.resends) << c.what;
    EXPECT_NEAR(std::stod(Query("SELECT cb FROM tblInfo")), c.balanceAfter, 1e-9) << c.what;
  }
}

TEST_F(ClientRunTest, AFreshAccountTakesTheServersBalanceFromTheSecondAnswerOn) {
  Account().stateMarker = cloud::kFreshAccountMarker;
  // The sum has no usage row behind it, so nothing is resent. The first answer only ends the fresh
  // state and leaves the balance at 0; the second gives 50 - 0.5 = 49.5. The member nf of the body
  // tells the server which of the two states the client was in.
  SetBalance(0, 0.5);
  Answer(paths::kAuth, AuthReply{"200", 50}.Json());
  Answer(paths::kAuth, AuthReply{"200", 50}.Json());
  std::wstring detail, message;
  EXPECT_EQ(CClientRun::ClientAuth2(detail, message), 100);
  EXPECT_EQ(Account().balance, 0);
  EXPECT_EQ(detail, L"未知错误");
  EXPECT_EQ(CClientRun::ClientAuth2(detail, message), 0);
  EXPECT_DOUBLE_EQ(Account().balance, 49.5);
  const auto bodies = BodiesOn(server_, paths::kAuth);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(Member(bodies[0], "nf"), "1");
  EXPECT_EQ(Member(bodies[1], "nf"), "0");
}

TEST_F(ClientRunTest, TheAuthenticationBodyAndTheLevelsOfTheReply) {
  SetBalance(12.5, 0.25, 3000);
  const cloud::EngineAccount level{0, kKey, 2, "专业版", "澄澜", 100, 40.5, 1};
  cloud::ClientLevels()->InsertRows(1, &level);
  AuthReply reply{"200", 12.5};
  reply.ms = "用户昵称：小王,";
  reply.rc = 0.0004;  // rounds to 0: no recharge
  // Level 2 is known, so its traffic difference of 50 is added to the unused 40.5 and the reply's
  // own figure of 1 is ignored. Level 7 is new and taken as sent, except that the 5 in its last
  // field is stored as valid 1.
  reply.mo = {{"2", "专业版", "澄澜", 150, 1, 1}, {"7", "新级", "澄澜", 10, 10, 5}};
  Answer(paths::kAuth, reply.Json());
  std::wstring detail, message;
  EXPECT_EQ(CClientRun::ClientAuth2(detail, message), 0);
  EXPECT_EQ(message, L"用户昵称：小王,");
  const auto bodies = BodiesOn(server_, paths::kAuth);
  ASSERT_EQ(bodies.size(), 1u);
  Members sent = BodyMembers(bodies[0]);
  ASSERT_EQ(sent.size(), 13u);
  EXPECT_EQ(sent[6].first, "at");
  // The time changes from run to run, so only its place and key are checked before it is replaced.
  // The comparison is of ordered pairs, so a changed order of keys fails too.
  sent[6].second = "<time>";
  EXPECT_EQ(sent, (Members{{"reg", "A00111"}, {"un", "O'Brien"}, {"uc", "7788"},
                           {"sn", "Velumir-QEV 6.0"}, {"wp", "Linux 6.1 64"}, {"ip", "10.1.2.3"},
                           {"at", "<time>"}, {"tp", "12"}, {"bn", "12.500"}, {"ua", "0.250"},
                           {"nf", "0"}, {"uf", "3000.000"},
                           {"mo", "[{\"lvl\":\"2\",\"lv_na\":\"专业版\",\"pl_na\":\"澄澜\","
                                  "\"tra\":100,\"ud\":40.5,\"val\":1}]"}}));
  // Level 2 rose by 50, the new level 7 was stored valid.
  EXPECT_EQ(Query("SELECT lvl,traffic,unused,valid FROM tblClient ORDER BY lvl"),
            "2|150.0|90.5|1\n7|10.0|10.0|1");
  EXPECT_EQ(Query("SELECT count(*) FROM tblRechage"), "0");
  // The recharge of 0.0004 vanishes at three decimals, which leaves 12.5 - 0.25 = 12.25.
  EXPECT_DOUBLE_EQ(Account().balance, 12.25);
}

TEST_F(ClientRunTest, AuthenticationFailuresGiveTheirTexts) {
  std::wstring detail, message;
  server_.Script(paths::kAuth, Reply::Html(500, "<html>down</html>"));
  EXPECT_EQ(CClientRun::ClientAuth2(detail, message), -80);
  EXPECT_EQ(detail, L"服务器响应异常，请联系客服！");
  // Here co is a number, and only a string is accepted, so the reply counts as unreadable. Its
  // list still has an effect: the level with a number is stored, even with figures sent as
  // strings, and the entry without one is skipped.
  Answer(paths::kAuth, R"({"co":200,"ds":"x","mo":[{"lvl":4,"lv_na":"a","pl_na":"b","tra":"5","ud":"5","val":"1"},{"lv_na":"no level"}]})");
  EXPECT_EQ(CClientRun::ClientAuth2(detail, message), -80);
  EXPECT_EQ(detail, L"服务器响应异常，请联系客服！");
  EXPECT_EQ(Query("SELECT lvl,traffic FROM tblClient"), "4|5.0");  // merged before co is read

  // An empty setting gives a code of its own, -20, so a caller can tell a missing connection from
  // a bad answer, -80.
  common::settings::WriteText(common::settings::keys::ServerUrl, L"");
  EXPECT_EQ(CClientRun::ClientAuth2(detail, message), -20);
  EXPECT_EQ(detail, L"连接服务器失败！请检查网络连接。");
  EXPECT_EQ(server_.Requests().size(), 2u);  // nothing sent without a server
}

// cJSON ends a string at an escaped NUL, so a name would be read cut short: such a reply is
// refused as unreadable, wherever the escape stands.
TEST_F(ClientRunTest, ARepliedStringHoldingANulIsABadReply) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"co":"200","ds":"name\u0000rest"})", false},
      {R"({"co":"200","na\u0000me":"x"})", false},
      {R"({"co":"200","mo":[{"cn":"\"\u0000"}]})", false},
      {R"({"co":"200","ds":"a\\u0000"})", true},  // an escaped backslash, then text
      {R"({"co":"200","ds":"\u00001"})", false},
      {R"({"co":"200","ds":"\u0001"})", true},
  };
  for (const auto& [reply, readable] : cases) {
    SCOPED_TRACE(reply);
    cJSON* json = cloud::ParseServerReply(reply);
    EXPECT_EQ(json != nullptr, readable);
    cJSON_Delete(json);
  }
  // The same refusal seen from the outside: authentication treats such a reply like any other that
  // can't be read, even though its code is 200.
  std::wstring detail, message;
  Answer(paths::kAuth, R"({"co":"200","ds":"ok","ms":"用户昵称：A\u0000B,"})");
  EXPECT_EQ(CClientRun::ClientAuth2(detail, message), -80);
  EXPECT_EQ(detail, L"服务器响应异常，请联系客服！");
}

TEST_F(ClientRunTest, ServerAddresses) {
  // Blanks around the address are cut and https is put in front only when no scheme is given, so a
  // plain http address stays as configured. Nothing but blanks gives an empty address, not a bare
  // scheme.
  EXPECT_EQ(cloud::ServiceUrl(L"  accounts.example:8443 "), L"https://accounts.example:8443");
  EXPECT_EQ(cloud::ServiceUrl(L"http://10.0.0.1"), L"http://10.0.0.1");
  EXPECT_EQ(cloud::ServiceUrl(L"   "), L"");
  // The slash at the end of the setting and the one that begins the path must not both end up in
  // the address.
  common::settings::WriteText(common::settings::keys::ServerUrl, L"https://a.example/");
  EXPECT_EQ(cloud::AccountServerUrl(paths::kAuth),
            L"https://a.example/manager/cloud/qev/A00111.shtml");
  common::settings::WriteText(common::settings::keys::ServerUrl, L"");
  EXPECT_EQ(cloud::AccountServerUrl(paths::kAuth), L"");
}

TEST_F(ClientRunTest, LogoutAndVersion) {
  Answer(paths::kVersion, R"({"sv":"6.2.1"})");
  EXPECT_EQ(CClientRun::GetSoftVersion(), L"6.2.1");
  // A version sent as a number isn't converted; the result is empty, as callers must expect.
  Answer(paths::kVersion, R"({"sv":60})");
  EXPECT_EQ(CClientRun::GetSoftVersion(), L"");
  EXPECT_EQ(BodyMembers(BodiesOn(server_, paths::kVersion)[0]),
            (Members{{"sn", "Velumir-QEV 6.0 Upgrade"}}));
  Answer(paths::kLogout, R"({"co":"200"})");
  CClientRun::LogoutClose();
  // at(0) throws if no logout was sent, so the test fails there instead of reading past the end.
  Members sent = BodyMembers(BodiesOn(server_, paths::kLogout).at(0));
  ASSERT_EQ(sent.size(), 7u);
  sent[6].second = "<time>";
  EXPECT_EQ(sent, (Members{{"reg", "A002"}, {"un", "O'Brien"}, {"uc", "7788"},
                           {"sn", "Velumir-QEV 6.0"}, {"wp", "Linux 6.1 64"}, {"ip", "10.1.2.3"},
                           {"ct", "<time>"}}));
}

TEST_F(ClientRunTest, UploadBodiesKeyByKey) {
  SetBalance(9.7, 0.5, 3000);
  // The job carries an error code, yet the usage body below has no ec or ed: those members belong
  // to the error log alone.
  CloudJob job = Job(0.3, 9.7);
  job.errorCode = "8604";
  job.errorText = "timeout";
  Answer(paths::kUsage, R"({"co":"200","bn":9.7})");
  Answer(paths::kTrafficUsage, R"({"co":"200"})");
  Answer(paths::kErrorLog, R"({"co":"200"})");
  Answer(paths::kErrorLog, R"({"co":"200"})");
  CClientRun::UploadUsage(job, 0);
  // Traffic bodies mix units: balance and unconfirmed sum go out in thousands, the cost does not.
  // The balance is the one before the job, (8500 + 1500) / 1000 = 10.000, and 3000 becomes 3.000
  // beside a cost of 1500.000.
  CloudJob traffic = Job(1500, 8500);
  CClientRun::UploadTrafficUsage(traffic, 0);
  CloudJob failed = Job(0, 9.7);
  failed.errorCode = "8604";
  failed.errorText = "网络(收或发)超时";
  CClientRun::UploadErrorLog(failed, 1);
  // The error log of kind 2 scales only the balance, 8500 to 8.500; the unconfirmed traffic is
  // sent as 3000.000, unlike in the traffic upload.
  CloudJob failedTraffic = Job(0, 8500);
  failedTraffic.errorCode = "8604";
  failedTraffic.errorText = "x";
  CClientRun::UploadErrorLog(failedTraffic, 2);

  const Members identity{{"un", "O'Brien"}, {"uc", "7788"}, {"sn", "Velumir-QEV 6.0"},
                         {"wp", "Linux 6.1 64"}, {"ip", "10.1.2.3"}, {"cn", "DeepL"},
                         {"fr", "1"}, {"to", "2"}, {"dd", "2025-03-04 05:06:07"},
                         {"ot", "The sensor measures pressure."}};
  // Puts the registration code first, then the members common to these uploads, then the tail. The
  // result is compared in order, so it fixes the sequence of keys as well as their values.
  auto with = [&](const char* reg, Members tail) {
    Members all{{"reg", reg}};
    all.insert(all.end(), identity.begin(), identity.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  // The balance sent is the one before the charge, rebuilt from the job: 9.7 + 0.3 = 10.000.
  EXPECT_EQ(BodyMembers(BodiesOn(server_, paths::kUsage).at(0)),
            with("C001", {{"dt", "传感器测量压力。"}, {"oc", "118"}, {"dc", "118"},
                          {"op", "0.300"}, {"bn", "10.000"}, {"ua", "0.500"}}));
  EXPECT_EQ(BodyMembers(BodiesOn(server_, paths::kTrafficUsage).at(0)),
            with("C003", {{"dt", "传感器测量压力。"}, {"oc", "118"}, {"dc", "118"}, {"tp", "2"},
                          {"op", "1500.000"}, {"lv", "3"}, {"bn", "10.000"}, {"ua", "3.000"}}));
  EXPECT_EQ(BodyMembers(BodiesOn(server_, paths::kErrorLog).at(0)),
            with("C004", {{"oc", "118"}, {"ec", "8604"}, {"ed", "网络(收或发)超时"}, {"tp", "1"},
                          {"bn", "9.700"}, {"ua", "0.500"}}));
  EXPECT_EQ(BodyMembers(BodiesOn(server_, paths::kErrorLog).at(1)),
            with("C004", {{"oc", "118"}, {"ec", "8604"}, {"ed", "x"}, {"tp", "2"},
                          {"bn", "8.500"}, {"ua", "3000.000"}}));
}

// Follows one upload through the balance, the unconfirmed sums and the usage row. A first upload
// that isn't confirmed adds its cost (0.1 + 0.3 = 0.4); a failed resend adds nothing, as the cost
// is already counted; a confirmed resend takes it off (0.3 - 0.3 = 0).
TEST_F(ClientRunTest, UploadOutcomes) {
  const std::string table = UsageTable();
  struct Case {
    const char* what;
    int kind;  // 1 C001, 2 C003, 3 C004 kind 1
    int resend;
    double balance, unconfirmed, unconfirmedTraffic, cost;
    std::string reply;  // empty: the exchange fails
    double balanceAfter, unconfirmedAfter, unconfirmedTrafficAfter;
    std::string row;  // rc|cf of the usage row afterwards
    int recharges;
  };
  // A recharge in a C001 or C004 reply raises the balance, as in 9.7 + 5 = 14.7, and gets a
  // recharge row. One in a C003 reply is only noted in the usage row, even when the upload is
  // refused. A negative ded counts as 0. C004 leaves cf alone whatever the code, and writes rc to
  // the row with code 200 but not with 300.
  const Case cases[] = {
      {"C001 200", 1, 0, 9.7, 0, 0, 0.3, R"({"co":"200","bn":9.7})", 9.7, 0, 0, "0.0|1", 0},
      {"C001 resend 200", 1, 1, 9.7, 0.3, 0, 0.3, R"({"co":"200","bn":9.7})", 9.7, 0, 0, "0.0|1", 0},
      {"C001 200 recharge", 1, 0, 9.7, 0, 0, 0.3, R"({"co":"300","bn":"9.7","rc":"5"})", 14.7, 0, 0,
       "5.0|1", 1},
      {"C001 500", 1, 0, 9.7, 0, 0, 0.3, R"({"co":"500","bn":9.7})", 9.7, 0.3, 0, "0.0|0", 0},
      {"C001 resend 500", 1, 1, 9.7, 0.3, 0, 0.3, R"({"co":"500"})", 9.7, 0.3, 0, "0.0|0", 0},
      {"C001 no exchange", 1, 0, 9.7, 0.1, 0, 0.3, "", 9.7, 0.4, 0, "0.0|0", 0},
      {"C001 resend no exchange", 1, 1, 9.7, 0.3, 0, 0.3, "", 9.7, 0.3, 0, "0.0|0", 0},
      {"C001 no co", 1, 0, 9.7, 0, 0, 0.3, R"({"co":200})", 9.7, 0.3, 0, "0.0|0", 0},
      {"C001 301 ded -2 counts 0", 1, 0, 9.7, 0, 0, 0.3, R"({"co":"301","bn":9,"ded":-2})", 9, 0, 0,
       "0.0|1", 0},
      {"C001 301 fits neither", 1, 0, 8, 0, 0, 0.3, R"({"co":"301","bn":9})", 8, 0.3, 0, "0.0|0", 0},
      {"C003 first", 2, 0, 9.7, 0, 1500, 1500, R"({"co":"200","rc":5})", 9.7, 0, 1500, "5.0|1", 0},
      {"C003 resend", 2, 1, 9.7, 0, 3000, 1500, R"({"co":"300"})", 9.7, 0, 1500, "0.0|1", 0},
      {"C003 refused", 2, 0, 9.7, 0, 0, 1500, R"({"co":"301","rc":2})", 9.7, 0, 1500, "2.0|0", 0},
      {"C003 no exchange", 2, 0, 9.7, 0, 100, 1500, "", 9.7, 0, 1600, "0.0|0", 0},
      {"C004 rc 20 code 300", 3, 0, 9.7, 0, 0, 0, R"({"co":"300","rc":20})", 29.7, 0, 0, "0.0|0", 1},
      {"C004 rc 20 code 200", 3, 0, 9.7, 0, 0, 0, R"({"co":"200","rc":20})", 29.7, 0, 0, "20.0|0",
       1},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM tblRechage");
    // Rows of earlier cases stay in the table, so the check below must go by this id.
    const int row = AddRow(table, c.cost, 0);
    SetBalance(c.balance, c.unconfirmed, c.unconfirmedTraffic);
    if (c.reply.empty())
      common::settings::WriteText(common::settings::keys::ServerUrl, L"");
    else
      Answer(c.kind == 1 ? paths::kUsage : c.kind == 2 ? paths::kTrafficUsage : paths::kErrorLog,
             c.reply);
    // The balance after the job is derived from the case, so that adding the cost gives back the
    // balance before it.
    CloudJob job = Job(c.cost, c.balance - c.cost, table, row);
    if (c.kind == 1) CClientRun::UploadUsage(job, c.resend);
    if (c.kind == 2) CClientRun::UploadTrafficUsage(job, c.resend);
    if (c.kind == 3) CClientRun::UploadErrorLog(job, 1);
    // Restores the address for the next case, in case this one emptied it.
    UseServer();
    EXPECT_NEAR(Account().balance, c.balanceAfter, 1e-9) << c.what;
    EXPECT_NEAR(Account().unconfirmed, c.unconfirmedAfter, 1e-9) << c.what;
    EXPECT_NEAR(Account().unconfirmedTraffic, c.unconfirmedTrafficAfter, 1e-9) << c.what;
    EXPECT_EQ(Query("SELECT rc,cf FROM '" + table + "' WHERE id = " + std::to_string(row)), c.row)
        << c.what;
    EXPECT_EQ(Query("SELECT count(*) FROM tblRechage"), std::to_string(c.recharges)) << c.what;
    // Both sides are rounded to three decimals by SQLite, so the stored numbers and the expected
    // ones take the same text form.
    EXPECT_EQ(Query("SELECT cb,ua,ua2 FROM tblInfo"),
              Query("SELECT round(" + std::to_string(Account().balance) + ",3), round(" +
                    std::to_string(Account().unconfirmed) + ",3), round(" +
                    std::to_string(Account().unconfirmedTraffic) + ",3)"))
        << c.what;
  }
}

TEST_F(ClientRunTest, TheServersCountsReplaceTheJobsButNotTheRows) {
  const std::string table = UsageTable();
  const int row = AddRow(table, 0.3, 0);
  Answer(paths::kUsage, R"({"co":"200","bn":9.7,"oc":120,"dc":"119"})");
  CloudJob job = Job(0.3, 9.7, table, row);
  CClientRun::UploadUsage(job, 0);
  // A count sent as a number replaces the job's own 118 for the caller, but the stored row keeps
  // what was recorded at the time of the call.
  EXPECT_EQ(job.charCount, 120);
  EXPECT_EQ(job.chargedCharCount, 118);  // a string is no count
  EXPECT_EQ(Query("SELECT oc FROM '" + table + "'"), "118");
}

TEST_F(ClientRunTest, KoreanAndArabicReachTheServerAsUtf8) {
  Answer(paths::kUsage, R"({"co":"200","bn":9.7})");
  CloudJob job = Job(0.3, 9.7);
  job.sourceText = "센서는 압력을 측정합니다.";
  job.answer = "يقيس المستشعر الضغط.";
  // The apostrophe must arrive as it is, without the doubling SQL needs.
  job.recordedName = "D'Engine";
  CClientRun::UploadUsage(job, 0);
  const std::string body = BodiesOn(server_, paths::kUsage).at(0);
  EXPECT_EQ(Member(body, "ot"), "센서는 압력을 측정합니다.");
  EXPECT_EQ(Member(body, "dt"), "يقيس المستشعر الضغط.");
  EXPECT_EQ(Member(body, "cn"), "D'Engine");
  // Searches the unparsed body, because a JSON reader returns the same text for escaped characters
  // and the checks above couldn't tell the difference.
  EXPECT_NE(body.find("센서는 압력을 측정합니다."), std::string::npos);  // raw UTF-8, no escapes
}

TEST_F(ClientRunTest, ResendsSkipConfirmedRowsAndMissingMonths) {
  // A fixed time keeps the months stable: 60 days earlier is mid-April, and since no table is made
  // for May, the walk back over three months has to pass over a gap.
  const std::int64_t now = 1750000000;  // mid-June 2025
  const std::string thisMonth = UsageTable(now);
  const std::string twoStepsBack = UsageTable(now - 60LL * 86400);
  const int first = AddRow(thisMonth, 0.1, 0);
  AddRow(thisMonth, 0.2, 1);
  AddRow(thisMonth, 0.4, 0, "someone@1");
  // Stored under the plain user name instead of the account key; such rows belong to the account
  // as well and have to be resent.
  const int plainName = AddRow(twoStepsBack, 0.5, 0, "O'Brien", "older");
  const std::string traffic = UsageTable(now, true);
  AddRow(traffic, 1500, 0);
  // The sum covers exactly the two rows that qualify, 0.1 + 0.5, so it must reach 0. The confirmed
  // 0.2 and the other account's 0.4 are neither sent nor subtracted.
  SetBalance(9, 0.6, 1500);
  for (int i = 0; i < 2; ++i) Answer(paths::kUsage, R"({"co":"200","bn":9})");
  Answer(paths::kTrafficUsage, R"({"co":"200"})");
  EXPECT_EQ(cloud::ResendUnconfirmedUsage(3, now), 0);
  const auto bodies = BodiesOn(server_, paths::kUsage);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(Member(bodies[0], "op"), "0.100");
  EXPECT_EQ(Member(bodies[0], "bn"), "9.000");  // a resend carries the current balance
  EXPECT_EQ(Member(bodies[1], "ot"), "older");
  EXPECT_EQ(Query("SELECT cf FROM '" + thisMonth + "' WHERE id = " + std::to_string(first)), "1");
  EXPECT_EQ(Query("SELECT cf FROM '" + twoStepsBack + "' WHERE id = " + std::to_string(plainName)),
            "1");
  EXPECT_NEAR(Account().unconfirmed, 0, 1e-9);

  EXPECT_EQ(cloud::ResendUnconfirmedTrafficUsage(3, now), 0);
  EXPECT_EQ(BodiesOn(server_, paths::kTrafficUsage).size(), 1u);
  EXPECT_NEAR(Account().unconfirmedTraffic, 0, 1e-9);
  EXPECT_EQ(cloud::UsageTableName(now, false), "tbl2025-06");
  EXPECT_EQ(cloud::UsageTableName(now, true), "tbl_2_2025-06");
}

TEST_F(ClientRunTest, TheIpEchoPageGivesOnlyAnAddress) {
  struct Case {
    const char* what;
    std::optional<std::wstring> afterMarker;  // nullopt: a page without the marker
    std::string expected;
  };
  const Case cases[] = {
      {"address", L" 203.0.113.7 北京市", "203.0.113.7"},
      {"IPv6", L" 2001:db8::1 x", "2001:db8::1"},
      {"no blank after it", L" 203.0.113.7", "255.255.255.0"},
      {"not an address", L" <script>alert(1)</script> x", "255.255.255.0"},
      {"no marker", std::nullopt, "255.255.255.0"},
  };
  common::settings::WriteText(common::settings::keys::IpEchoUrl, server_.Url(paths::kIpEcho));
  for (const Case& c : cases) {
    server_.Script(paths::kIpEcho,
                   Reply::Raw(c.afterMarker ? test_support::IpEchoPage(*c.afterMarker)
                                            : std::string("<html>hello</html>"),
                              "text/html; charset=gbk"));
    EXPECT_EQ(CClientRun::GetLocalIp(), c.expected) << c.what;
  }
  // Without the page (none configured, or it does not answer) the host name's address.
  for (const std::wstring& page : {std::wstring(), std::wstring(L"http://127.0.0.1:1/ip")}) {
    common::settings::WriteText(common::settings::keys::IpEchoUrl, page);
    const std::string address = CClientRun::GetLocalIp();
    unsigned char parsed[4];
    // inet_pton returns 1 only for a valid dotted address and writes four bytes for AF_INET, the
    // size of the buffer.
    EXPECT_EQ(inet_pton(AF_INET, address.c_str(), parsed), 1) << address;
  }
  // One request per page case and none more: the two fallback rounds didn't turn to the fake
  // server.
  EXPECT_EQ(server_.Requests().size(), std::size(cases));
}

TEST_F(ClientRunTest, CommonFieldsAreBuiltOnce) {
  common::TheSettings().account.userName = L"김철수";
  common::SetDirection(common::Direction::FromCode(L"41"));
  // The old entry has to be gone afterwards: the table is rebuilt, not added to, hence six fields
  // and not seven.
  cloud::CommonFieldTable table{{"stale", "x"}};
  CClientRun::BuildCommonFields(table);
  EXPECT_EQ(table.size(), 6u);
  EXPECT_EQ(table["sn"], "Velumir-QEV 6.0");
  EXPECT_EQ(table["un"], "김철수");
  EXPECT_EQ(table["uc"], "7788");
  EXPECT_EQ(table["tp"], "41");
  EXPECT_EQ(table["wp"], common::CStringToUtf8(common::GetOsVersionName()));
  EXPECT_FALSE(table["ip"].empty());
  // The direction is shared by the whole process, so it is put back for the tests that run after
  // this one.
  common::SetDirection({});
}

}  // namespace
