/*
 * Runs cloud translation requests end to end against scripted engine plug-ins, a scratch database
 * and a local fake account server. The tests install engines with Engine, call Start to load the
 * balance and the selection, queue server replies, and then drive RunCloudJobs, PrepareCloudJobs
 * or CloudTranslateText. Results are checked from several sides: the result string, the monthly
 * usage table, the bodies the server received and what the plug-in noted about its last call.
 * Calls run on a thread pool, so the tests that hold a call open use files in the test folder as
 * signals between threads.
 */
#include "cloud/CloudJobs.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "cloud/ClientM.h"
#include "cloud/ClientRun.h"
#include "cloud/CloudAccount.h"
#include "cloud/PrevTransTask.h"
#include "cloud/SelectedEngines.h"
#include "cloud/TransCloundManage.h"
#include "CloudTestDb.h"
#include "FakePlugin.h"
#include "support/FakeAccountServer.h"

namespace {

using namespace std::chrono_literals;
using cloud::Account;
using test_support::BodiesOn;
using test_support::BodyMembers;
using test_support::Reply;
namespace paths = test_support::account_paths;
namespace keys = common::settings::keys;

// The engine name cn ties the two tables together: tblCT holds the installed engines with their
// price in db, and tblCTS holds the selection with its position in crs. Engine writes the same cn
// to both.
constexpr const char* kEngineSchema =
    "CREATE TABLE tblCT (id INTEGER PRIMARY KEY,cn VARCHAR(200),cv VARCHAR(200),cd VARCHAR(100),"
    "cen INTEGER,cr INTEGER,cp VARCHAR(2048),tkey VARCHAR(512),tcode VARCHAR(512),db DOUBLE,"
    "ch VARCHAR(512),cl TEXT);"
    "CREATE TABLE tblCTS (id INTEGER PRIMARY KEY,crs INTEGER,cn VARCHAR(200),un VARCHAR(100));";

// Installed and selected engines on fake plug-ins, a balance, and the fake account server.
class CloudJobsTest : public cloud_test::CloudDbTest {
 protected:
  void SetUp() override {
    CloudDbTest::SetUp();
    MakeDb(kEngineSchema);
    // Uploads go to the fake server because its address is written to the settings before a test
    // makes any request. API engines are on and the gift route is off by default; a test that
    // needs another mix changes the switches itself.
    common::settings::WriteText(keys::ServerUrl, server_.Url(""));
    common::settings::WriteSwitch(keys::Api, true);
    common::settings::WriteSwitch(keys::Traffic, false);
  }
  // An installed engine (price per 1000 characters) whose plug-in runs script; selected at crs
  // when crs > 0.
  void Engine(const std::string& cn, const std::string& file, double price, int crs,
              const std::string& script) {
    // The row names a .dll while the fake plug-in is created as a .so with the same stem, so a
    // call reaches the fake only if the code under test swaps the extension.
    // ElevenSelectedEnginesGiveTenPrepared checks that swapped path.
    Exec("INSERT INTO tblCT (cn,cv,cr,cp,db) VALUES(" + Literal(cn) + ",'V1',1," +
         Literal(file + ".dll") + "," + std::to_string(price) + ")");
    // The un value is the un and uc of CommonFields joined by @, with the apostrophe doubled for
    // SQL. Change it together with the values in Start.
    if (crs > 0)
      Exec("INSERT INTO tblCTS (crs,cn,un) VALUES(" + std::to_string(crs) + "," + Literal(cn) +
           ",'O''Brien@7788')");
    plugins_.push_back(std::make_unique<cloud_test::FakePlugin>(folder_.Path(), file + ".so"));
    plugins_.back()->Script(script);
  }
  // Call this after the Engine calls, since RefreshSelectedEngines has to find their rows already
  // in the tables.
  void Start(double balance) {
    manager_ = std::make_unique<cloud::CTransCloundManage>();
    Account().stateMarker = 0;
    cloud::UpdateAccountBalance(balance, 0, 3);
    cloud::RefreshSelectedEngines();
    cloud::CommonFields() = {{"un", "O'Brien"}, {"uc", "7788"}, {"ip", "10.1.2.3"}};
  }
  // Quotes a text for SQL by doubling its single quotes, so Goo'gle becomes 'Goo''gle'. Working
  // byte by byte is fine for UTF-8, because an apostrophe byte never occurs inside a multi-byte
  // character.
  static std::string Literal(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }
  // Queues count identical replies for one path; the tests pass the number of uploads they expect
  // there.
  void UploadsAnswer(const char* path, int count, const std::string& json) {
    for (int i = 0; i < count; ++i) server_.Script(path, Reply::Json(json));
  }
  // The name comes from the same function the production code offers, so the tests don't repeat
  // its format. The traffic flag picks the separate table for gift calls.
  std::string ThisMonth(bool traffic = false) const {
    return cloud::UsageTableName(std::time(nullptr), traffic);
  }
  // What a copy's last translate call saw, read raw.
  std::string SeenText(const std::string& file, const char* key) const {
    // A missing file reads as empty text, which cJSON parses to null; the lookups accept null, so
    // the result is an empty string, the same as for a missing key. Numbers pass through long long
    // and lose any fraction. The value is copied out before cJSON_Delete frees the tree.
    std::ifstream in(folder_.Path() / (file + ".so.seen.json"));
    std::stringstream text;
    text << in.rdbuf();
    cJSON* json = cJSON_Parse(text.str().c_str());
    const cJSON* item = cJSON_GetObjectItem(json, key);
    std::string value = cJSON_IsString(item) ? item->valuestring
                        : cJSON_IsNumber(item) ? std::to_string(static_cast<long long>(item->valuedouble))
                                               : "";
    cJSON_Delete(json);
    return value;
  }
  // A boolean of a copy's last call; nullopt when it is missing.
  std::optional<bool> SeenFlag(const std::string& file, const char* key) const {
    std::ifstream in(folder_.Path() / (file + ".so.seen.json"));
    std::stringstream text;
    text << in.rdbuf();
    cJSON* json = cJSON_Parse(text.str().c_str());
    const cJSON* item = cJSON_GetObjectItem(json, key);
    const std::optional<bool> value =
        cJSON_IsBool(item) ? std::optional<bool>(cJSON_IsTrue(item)) : std::nullopt;
    cJSON_Delete(json);
    return value;
  }
  // The file a held engine call waits for; LetGo makes it.
  std::string Release() const { return (folder_.Path() / "release").string(); }
  void LetGo() const { std::ofstream(Release()) << "go"; }
  void TearDown() override {
    // Releasing comes before StopThreadPool, so that a worker still waiting for the file can
    // finish. The manager goes only after the pool has stopped, and the base class cleans up last.
    LetGo();  // no held call outlives its test
    cloud::StopThreadPool();
    manager_.reset();
    CloudDbTest::TearDown();
  }

  test_support::FakeHttpServer server_;
  // Kept in the order of the Engine calls, so plugins_[0] is the engine a test installed first.
  std::vector<std::unique_ptr<cloud_test::FakePlugin>> plugins_;
  std::unique_ptr<cloud::CTransCloundManage> manager_;
};

TEST_F(CloudJobsTest, TheSecondEngineGetsWhatTheFirstLeavesAndACannotPayPart) {
  Engine("Google", "Kivastra", 0.5, 1,
         R"({"priced":true,"count":1000,"answer":"传感器","cost":0.5,"count":1000})");
  Engine("DeepL", "Zandel", 0.8, 4, R"({"priced":true,"count":1000,"answer":"never"})");
  Start(1.0);
  UploadsAnswer(paths::kUsage, 1, R"({"co":"200","bn":0.5})");
  std::string result = "F2=msg:x|||";
  EXPECT_EQ(cloud::RunCloudJobs("The sensor.", result, 1, 2, "", 0, nullptr), 0);
  // Google costs 0.5 of the 1.0 balance and leaves 0.5. DeepL would need 0.8 for 1000 characters,
  // so 0.5 / 0.8 * 1000 = 625 characters is the most it could translate. The text already in
  // result stays in front, and the engine that can't pay adds its notice without making the whole
  // call fail.
  EXPECT_EQ(result,
            "F2=msg:x|||Google=msg:传感器|||DeepL=msg:余额不足,最大可翻译625字符;err:9002|||");
  EXPECT_EQ(SeenText("Zandel", "export"), "Translate_GetInfo");  // priced, never called
  EXPECT_EQ(cloud::RunningBalance(), 0);
  EXPECT_DOUBLE_EQ(Account().balance, 0.5);
  EXPECT_EQ(Query("SELECT cn,fr,\"to\",ot,dt,oc,dc,op,bn,cf,ec,ed FROM '" + ThisMonth() + "'"),
            "Google|1|2|The sensor.|传感器|1000|1000|0.5|0.5|1|9000|Success");
  const auto uploads = BodiesOn(server_, paths::kUsage);
  ASSERT_EQ(uploads.size(), 1u);
  // Upload members are compared by position, so a change in their order breaks this check even
  // when the values are right.
  EXPECT_EQ(BodyMembers(uploads[0])[6], (std::pair<std::string, std::string>{"cn", "Google"}));
}

TEST_F(CloudJobsTest, ElevenSelectedEnginesGiveTenPrepared) {
  for (int i = 1; i <= 11; ++i)
    Engine("E" + std::to_string(i), "engine" + std::to_string(i), 0, i,
           R"({"count":10,"affordable":10})");
  Start(5);
  EXPECT_EQ(cloud::PrepareCloudJobs("text", 1, 2, ""), 0);
  // Selection order decides who is dropped: crs runs from 1 to 11, and E11 is the one left out.
  ASSERT_EQ(cloud::PreparedEngines().size(), 10u);
  EXPECT_EQ(cloud::PreparedEngines().front().name, "E1");
  EXPECT_EQ(cloud::PreparedEngines().back().name, "E10");
  EXPECT_EQ(cloud::PreparedEngines().back().pluginPath, folder_.Wide(L"engine10.so"));

  common::settings::WriteSwitch(keys::Api, false);
  std::string result;
  // With both the API and the gift route off there is nothing to run, which gives -5 and leaves
  // the result empty.
  EXPECT_EQ(cloud::RunCloudJobs("text", result, 1, 2, "", 0, nullptr), -5);
  EXPECT_EQ(result, "");
}

TEST_F(CloudJobsTest, AnUnlimitedGiftAccountRunsOneJobOnTheSecondText) {
  // A crs of 0 leaves this engine installed but unselected, so it can only run through the gift
  // account added below. Google is selected, yet it stays out of the result because the API switch
  // is off.
  Engine("澄澜", "Vantor", 0, 0,
         R"({"transCount":6,"answer":"gift answer","tag":"DS","count":6})");
  Engine("Google", "Kivastra", 0.5, 1, R"({"priced":true,"count":10})");
  common::settings::WriteSwitch(keys::Api, false);
  common::settings::WriteSwitch(keys::Traffic, true);
  Start(3);
  const cloud::EngineAccount unlimited{0, kKey, 4, "无限版", "澄澜", 0, -1, 1};
  cloud::ClientLevels()->InsertRows(1, &unlimited);
  UploadsAnswer(paths::kTrafficUsage, 1, R"({"co":"200"})");
  std::string result;
  EXPECT_EQ(cloud::RunCloudJobs("first text", result, 1, 2, "第二段", 0, nullptr), 0);
  EXPECT_EQ(result, "澄澜=msg:gift answer");
  EXPECT_EQ(SeenText("Vantor", "export"), "EnterDLL_TranslateFree");
  EXPECT_EQ(SeenText("Vantor", "text"), "第二段");
  // The recorded engine name is the engine plus the tag from the answer, joined by an underscore.
  // The row also points back to the gift account through its id in tblClient and its level 4, and
  // the balance column keeps the -1 of an unlimited account.
  EXPECT_EQ(Query("SELECT cn,ot,oc,dc,op,bn,refid,reflvl,cf FROM '" + ThisMonth(true) + "'"),
            "澄澜_DS|第二段|6|0|6.0|-1.0|" + Query("SELECT id FROM tblClient") + "|4|1");
  EXPECT_EQ(cloud::EngineAccounts()[0].unused, -1);  // unlimited stays unlimited
  const auto upload = BodiesOn(server_, paths::kTrafficUsage);
  ASSERT_EQ(upload.size(), 1u);
  EXPECT_EQ(BodyMembers(upload[0])[6].second, "澄澜_DS");
}

TEST_F(CloudJobsTest, ExpectedLinesAndFailedCalls) {
  struct Case {
    const char* what;
    std::string script;
    std::int32_t lines;
    std::int32_t result;
    std::string part;
  };
  const Case cases[] = {
      {"three lines without a final CR LF", R"({"answer":"a\r\nb\r\nc"})", 3, 0,
       "Google=msg:a\r\nb\r\nc\r\n"},
      {"two lines for three", R"({"answer":"a\r\nb\r\n"})", 3, 0, "Google=msg:a\r\nb\r\n;err:9010"},
      {"8604", R"({"answer":"net down","code":8604,"infoCode":9000,"versionCode":9000})", 0, 8604,
       "Google=msg:net down;err:8604(网络(收或发)超时)"},
  };
  Engine("Google", "Kivastra", 0, 1, "{}");
  Start(5);
  // Only the 8604 case goes to the error log; the line mismatch is uploaded as ordinary usage,
  // hence two replies here and one there.
  UploadsAnswer(paths::kUsage, 2, R"({"co":"200","bn":5})");
  UploadsAnswer(paths::kErrorLog, 1, R"({"co":"200"})");
  for (const Case& c : cases) {
    // The common part ends in a comma and substr(1) drops the opening brace of the case's script,
    // so the two halves join into one JSON object.
    plugins_[0]->Script(R"({"count":4,"affordable":4,"cost":0.01,"remaining":4.99,)" +
                        c.script.substr(1));
    std::string result;
    EXPECT_EQ(cloud::RunCloudJobs("text", result, 1, 2, "", c.lines, nullptr), c.result) << c.what;
    EXPECT_EQ(result, c.part) << c.what;
  }
  // The three cases write to the same table, so the newest id picks the row of the failed call. It
  // keeps the 4 characters of the source but charges nothing.
  EXPECT_EQ(Query("SELECT cf,ec,ed,op,dc,oc FROM '" + ThisMonth() + "' ORDER BY id DESC LIMIT 1"),
            "1|8604|net down|0.0|0|4");
  const auto errors = BodiesOn(server_, paths::kErrorLog);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(BodyMembers(errors[0])[12], (std::pair<std::string, std::string>{"ec", "8604"}));
}

TEST_F(CloudJobsTest, RowsOfANewMonthAndAnOldTableGainingEcEd) {
  // This table lacks ec and ed, and already holds a row. The run must add both columns before it
  // can write its own row, and the old row then reads 9000 and Success.
  Exec("CREATE TABLE '" + ThisMonth() +
       "' (id INTEGER PRIMARY KEY,un VARCHAR(100),sn VARCHAR(100),cn VARCHAR(100),fr VARCHAR(50),"
       "'to' VARCHAR(50),ot TEXT,dt TEXT,dd VARCHAR(50),tt INTEGER,oc INTEGER,dc INTEGER,op DOUBLE,"
       "dp DOUBLE,bn DOUBLE,rc DOUBLE,cf INTEGER);"
       "INSERT INTO '" + ThisMonth() +
       "' (un,cn,cf) VALUES('O''Brien@7788','old',1);");
  // The price query promised more than the balance holds: the row records bn 0.
  Engine("Google", "Kivastra", 0, 1,
         R"({"count":10,"affordable":10,"cost":5,"remaining":-3,"sleepMs":30})");
  Start(2);
  UploadsAnswer(paths::kUsage, 1, R"({"co":"200","bn":0})");
  std::string result;
  EXPECT_EQ(cloud::RunCloudJobs("text", result, 1, 2, "", 0, nullptr), 0);
  EXPECT_EQ(Query("SELECT cn,ec,ed,bn FROM '" + ThisMonth() + "' ORDER BY id"),
            "old|9000|Success|NULL\nGoogle|9000|Success|0.0");
  // The plug-in sleeps 30 ms, so tt has to cover at least the duration of the call.
  EXPECT_GE(std::stoi(Query("SELECT tt FROM '" + ThisMonth() + "' WHERE cn = 'Google'")), 30);
  EXPECT_EQ(Account().balance, 0);
}

TEST_F(CloudJobsTest, QuotesAndNonChineseTextsStayIntact) {
  Engine("Goo'gle", "Kivastra", 0, 1,
         R"({"count":4,"affordable":4,"answer":"يقيس المستشعر 'الضغط'."})");
  Start(5);
  UploadsAnswer(paths::kUsage, 1, R"({"co":"200","bn":5})");
  std::wstring result;
  // The apostrophes in the engine name, the source and the answer would end an SQL literal early
  // if they were not escaped. The lone CR in the source reaches the engine, the table and the
  // upload as LF.
  EXPECT_EQ(cloud::CloudTranslateText(L"센서는 it's\r압력", L"", result, 4, 34, nullptr), 0);
  EXPECT_EQ(result, L"Goo'gle=msg:يقيس المستشعر 'الضغط'.");
  EXPECT_EQ(SeenText("Kivastra", "text"), "센서는 it's\n압력");
  EXPECT_EQ(Query("SELECT cn,ot,dt,fr,\"to\" FROM '" + ThisMonth() + "'"),
            "Goo'gle|센서는 it's\n압력|يقيس المستشعر 'الضغط'.|4|34");
  const auto body = BodyMembers(BodiesOn(server_, paths::kUsage).at(0));
  EXPECT_EQ(body[6].second, "Goo'gle");
  EXPECT_EQ(body[10].second, "센서는 it's\n압력");
  EXPECT_EQ(body[11].second, "يقيس المستشعر 'الضغط'.");
}

TEST_F(CloudJobsTest, ThePromptSlotsReachTheEngine) {
  Engine("Google", "Kivastra", 0, 1, R"({"count":4,"affordable":4})");
  Start(5);
  UploadsAnswer(paths::kUsage, 1, R"({"co":"200","bn":5})");
  TranslateConfig prompts{};
  std::string slot4 = "terms: sensor = 传感器";
  // The config holds a bare pointer into slot4, so the string must stay alive and unchanged until
  // RunCloudJobs returns. The other slots are null from the value initialisation, which the
  // plug-in reports as absent.
  prompts.prompts[4] = slot4.c_str();
  std::string result;
  cloud::RunCloudJobs("text", result, 1, 2, "", 0, &prompts);
  const cloud_test::SeenCall seen = plugins_[0]->Seen();
  EXPECT_EQ(seen.exportName, "EnterDLL_TranslateApi");
  EXPECT_EQ(seen.prompts[4], slot4);
  EXPECT_FALSE(seen.prompts[0]);
}

TEST_F(CloudJobsTest, AJobPastTheLimitGives8604AndStillRecordsItsCall) {
  common::settings::WriteNumber(keys::JobTimeout, 1);
  // The call is held until the test lets it go, however long the machine takes.
  Engine("Google", "Kivastra", 0, 1,
         R"({"count":4,"affordable":4,"cost":0.1,"remaining":4.9,"answer":"late","await":")" +
             Release() + R"("})");
  Start(5);
  UploadsAnswer(paths::kUsage, 1, R"({"co":"200","bn":4.9})");
  std::string result;
  // The caller gets an empty answer with 8604 once the limit has passed, although the plug-in call
  // is still waiting for the release file.
  EXPECT_EQ(cloud::RunCloudJobs("text", result, 1, 2, "", 0, nullptr), 8604);
  EXPECT_EQ(result, "Google=msg:;err:8604(网络(收或发)超时)");
  LetGo();
  // The late task finishes on the job it shares and reports the call.
  EXPECT_TRUE(server_.WaitForRequests(1, 30s));
  // The arrival of the upload doesn't prove that the worker is done, so the pool is stopped before
  // the plug-in's notes and the usage row are read.
  cloud::StopThreadPool();
  EXPECT_EQ(SeenFlag("Kivastra", "met"), true);
  EXPECT_EQ(BodiesOn(server_, paths::kUsage).size(), 1u);
  EXPECT_EQ(Query("SELECT dt,cf FROM '" + ThisMonth() + "'"), "late|1");
}

// A job past the limit still pays from the balance on its worker while the next request is
// priced on the main thread from that same balance.
TEST_F(CloudJobsTest, TheNextRequestIsPricedWhileALateJobPays) {
  common::settings::WriteNumber(keys::JobTimeout, 1);
  Engine("Google", "Kivastra", 1.0, 1,
         R"({"priced":true,"count":1000,"cost":1.0,"answer":"late","await":")" + Release() +
             R"("})");
  Start(5);
  UploadsAnswer(paths::kUsage, 2, R"({"co":"200","bn":4})");
  std::string result;
  EXPECT_EQ(cloud::RunCloudJobs("first", result, 1, 2, "", 0, nullptr), 8604);
  LetGo();
  // Pricing is repeated to overlap with the worker that is paying. The outcome doesn't depend on
  // timing: the engine costs 1.0 and stays affordable whether the balance still reads 5 or already
  // 4.
  for (int i = 0; i < 20; ++i) {
    cloud::PrepareCloudJobs("second", 1, 2, "");
    EXPECT_EQ(cloud::PreparedEngines().size(), 1u);
  }
  EXPECT_TRUE(server_.WaitForRequests(1, 30s));
  cloud::StopThreadPool();
  // The late job pays exactly once, 5 - 1.0 = 4, and the pricing rounds take nothing from the
  // account.
  EXPECT_DOUBLE_EQ(Account().balance, 4);
}

TEST_F(CloudJobsTest, TwoEngineJobsRunAtOnce) {
  // With a single worker the first call would wait for a partner that can't start. A concurrency
  // of 0, which the standard allows when the number is unknown, skips the test too.
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one worker only";
  // Each call waits until the other one has started: they meet only when both run at once.
  const std::string google = (folder_.Path() / "google.started").string();
  const std::string deepl = (folder_.Path() / "deepl.started").string();
  // The arrive and await paths are crossed: Google creates google.started and waits for
  // deepl.started, and DeepL does the reverse. Run one after the other, the first call would not
  // see its partner's file.
  Engine("Google", "Kivastra", 0, 1,
         R"({"count":4,"affordable":4,"arrive":")" + google + R"(","await":")" + deepl + R"("})");
  Engine("DeepL", "Zandel", 0, 4,
         R"({"count":4,"affordable":4,"arrive":")" + deepl + R"(","await":")" + google + R"("})");
  Start(5);
  UploadsAnswer(paths::kUsage, 2, R"({"co":"200","bn":5})");
  std::string result;
  EXPECT_EQ(cloud::RunCloudJobs("text", result, 1, 2, "", 0, nullptr), 0);
  // The parts stand in selection order, crs 1 before crs 4.
  EXPECT_EQ(result, "Google=msg:fake answer|||DeepL=msg:fake answer");
  EXPECT_EQ(SeenFlag("Kivastra", "met"), true);
  EXPECT_EQ(SeenFlag("Zandel", "met"), true);
  EXPECT_EQ(Query("SELECT count(*) FROM '" + ThisMonth() + "'"), "2");
}

}  // namespace
