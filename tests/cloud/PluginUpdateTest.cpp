/*
 * Follows plug-in updates from the server's engine list to the library file, the tblCT row and the
 * engine lists in memory. ReadEngineListReply refreshes an engine in place or turns a list element
 * into a record, and CCTransUpgradeTask carries out the record. ManageDLLUpdate joins the two
 * through the thread pool; most tests call the steps directly to see the exact result code.
 * Folder, database, config.ini and the lists in memory are shared state, so a test that writes
 * rows reloads the lists, and one that uses the pool stops it before the final checks.
 */
#include "cloud/PluginUpdate.h"

#include <gtest/gtest.h>
#include <elf.h>
#include <sodium.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "cloud/ClientRun.h"
#include "services/EngineAbi.h"
#include "cloud/EngineLoader.h"
#include "cloud/SelectedEngines.h"
#include "cloud/ThreadPool.h"
#include "cloud/TransCloundManage.h"
#include "CloudTestDb.h"
#include "common/Convert.h"
#include "FakePlugin.h"
#include "support/CredentialCipher.h"
#include "support/FakeAccountServer.h"

namespace {

using cloud::CCTransUpgradeTask;
using cloud::EngineUpdateRecord;
using test_support::BodiesOn;
using test_support::BodyMembers;
using test_support::Reply;
namespace paths = test_support::account_paths;
namespace fs = std::filesystem;

// A file that does not exist reads as an empty string, so comparing with non-empty bytes also
// proves that the file is there.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A data.tc opened by the cloud manager, the fake account server, and a publisher key pair
// whose public half is the configured signing key.
class PluginUpdateTest : public cloud_test::CloudDbTest {
 protected:
  void SetUp() override {
    CloudDbTest::SetUp();
    MakeDb();
    manager_ = std::make_unique<cloud::CTransCloundManage>();
    fields_ = {{"sn", "Velumir-QEV 6.0"}, {"ip", "10.1.2.3"}, {"un", "O'Brien"}};
    cloud::CommonFields() = fields_;
    // The base address without a path; an empty setting later in the tests makes requests fail
    // before anything is sent.
    common::settings::WriteText(common::settings::keys::ServerUrl, server_.Url(""));
    // sodium_init returns 0 the first time and 1 when it was already done in this process; only a
    // negative value is a failure.
    ASSERT_GE(sodium_init(), 0);
    // A new pair for each test, so no signing key has to be kept with the tests.
    crypto_sign_keypair(publicKey_, secretKey_);
    UseKey(publicKey_);
    library_ = ReadBytes(FAKE_ENGINE);
    // Shows that the library was really read, and is long enough for the tests that change or cut
    // its bytes.
    ASSERT_GT(library_.size(), 1000u);
  }
  void TearDown() override {
    // The workers stop first, because a task still running could use the manager, the database or
    // the folder that go next.
    cloud::StopThreadPool();
    manager_.reset();
    CloudDbTest::TearDown();
  }
  // The setting holds the raw public key as Base64 text. Tests that empty it call this again to
  // put the key back.
  void UseKey(const unsigned char* key) {
    common::settings::WriteText(
        common::settings::keys::PluginSignKey,
        common::Utf8ToCString(test_support::Base64Encode(
            std::vector<unsigned char>(key, key + crypto_sign_PUBLICKEYBYTES))));
  }
  void Exec(const std::string& sql) {
    // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_EQ(sqlite3_exec(common::OpenLocalDatabase(), sql.c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sql;
  }
  // An installed engine: its row and a library file with the given bytes.
  void Install(const std::string& cn, const std::string& cv, int cr, const std::string& cp,
               const std::string& bytes = "old library") {
    // The values are pasted into the statement, so a name with an apostrophe would have to come
    // with it doubled.
    Exec("INSERT INTO 'tblCT' (cn,cv,cd,cen,cr,cp,tkey,tcode,db,ch,cl) VALUES('" + cn + "','" +
         cv + "','desc',1," + std::to_string(cr) + ",'" + cp + "','','',1.0,'','')");
    std::ofstream(folder_.Path() / cp, std::ios::binary) << bytes;
    // The list in memory is separate from the table and has to be reloaded after a direct insert.
    // The row is listed although the default bytes are no loadable library.
    cloud::LoadEngineList();
  }
  // An installed engine whose library is a real plug-in reporting version.
  std::unique_ptr<cloud_test::FakePlugin> InstallPlugin(const std::string& cn, const std::string& cv,
                                                        const std::string& cp,
                                                        const std::string& version) {
    // Here cp is used as the real file name, so it has to end in .so.
    auto plugin = std::make_unique<cloud_test::FakePlugin>(folder_.Path(), cp);
    // Scripted before the reload, so the plug-in already reports this version when anything first
    // asks.
    plugin->Script(R"({"version":")" + version + R"("})");
    Exec("INSERT INTO 'tblCT' (cn,cv,cd,cen,cr,cp,tkey,tcode,db,ch,cl) VALUES('" + cn + "','" + cv +
         "','desc',1,3,'" + cp + "','','',1.0,'','')");
    cloud::LoadEngineList();
    return plugin;
  }
  // Builds what the server delivers: the library, a 64-byte detached signature over the library
  // alone, and an 8-byte mark at the very end, 72 bytes more than the library. Without a secret
  // argument the fixture's key signs, whose public half is configured.
  std::string Signed(const std::string& bytes, const unsigned char* secret = nullptr) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), secret ? secret : secretKey_);
    return bytes + std::string(reinterpret_cast<char*>(signature), sizeof signature) + "VLMRSIG1";
  }
  // cs is the size of the whole delivery, signature and mark included. The other values differ
  // from what Install writes, so a stored record shows in the row: cv v2.0, cr 4, model-x and
  // price 2.0.
  EngineUpdateRecord Record(const std::string& op, const std::string& cn, const std::string& cp,
                            std::size_t cs) const {
    EngineUpdateRecord record(fields_.begin(), fields_.end());
    // insert keeps a key that is already there, so the common fields would win over an entry of
    // the same name.
    record.insert({{"op", op}, {"cn", cn}, {"cv", "v2.0"}, {"cp", cp}, {"cd", "描述"},
                   {"cen", "1"}, {"cr", "4"}, {"ch", "h"}, {"cl", "l"},
                   {"cs", std::to_string(cs)}, {"pfkey", ""}, {"pfuc", "model-x"},
                   {"db", "2.000"}});
    return record;
  }
  void ServeDownload(const std::string& bytes) {
    server_.Script(paths::kDownload, Reply::Raw(bytes));
  }
  // An empty column shows as two bars in a row: DeepL|V1.0|3|deepl.so||1.0 has no tcode.
  std::string Rows() { return Query("SELECT cn,cv,cr,cp,tcode,db FROM tblCT ORDER BY cn"); }

  test_support::FakeHttpServer server_;
  std::unique_ptr<cloud::CTransCloundManage> manager_;
  std::map<std::string, std::string> fields_;
  unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
  std::string library_;
};

TEST_F(PluginUpdateTest, ReplyElementsDecideBetweenRefreshAndTask) {
  Install("DeepL", "V1.0", 3, "deepl.so");
  struct Case {
    const char* what;
    const char* element;
    bool queued;
    bool refreshed;  // DeepL's price became 2.5
    // The entries to look up in the queued record. Values arrive as text: db 0.5 becomes 0.500, cr
    // 5.9 is cut to 5, and a cen of 35 characters keeps its first 31. A member left out gets a
    // default, such as 1 for cen, 0 for cr and dll for ct, while a cr of another type becomes
    // empty.
    std::map<std::string, std::string> entries;
  };
  // Ops 81 and 82 compare cv with the installed engine, ignoring case in version and name: v1.0
  // against V1.0 only refreshes, v1.1 queues a task. Op 10 does the same with cr, given as a
  // number or as text. Op 83 queues whether or not the engine is installed, and op 0 refreshes an
  // installed engine and ignores others. An element without the member its op needs, or without a
  // usable op or cn, is skipped without making the reply bad.
  const Case cases[] = {
      {"81 same version", R"({"op":"81","cn":"deepl","cv":"v1.0","cp":"d.so","db":"2.5"})", false,
       true, {}},
      {"81 other version", R"({"op":"81","cn":"DeepL","cv":"v1.1","cp":"d.so","db":"2.5"})", true,
       false, {{"cv", "v1.1"}, {"cp", "d.so"}, {"db", "2.5"}}},
      {"81 not installed", R"({"op":"81","cn":"Google","cv":"v1","cp":"g.so"})", true, false,
       {{"cn", "Google"}, {"sn", "Velumir-QEV 6.0"}, {"ip", "10.1.2.3"}, {"un", "O'Brien"}}},
      {"81 without cp", R"({"op":"81","cn":"Google","cv":"v1","db":"2.5"})", false, false, {}},
      {"82 without cv", R"({"op":"82","cn":"DeepL","cp":"d.so","db":"2.5"})", false, false, {}},
      {"82 same version", R"({"op":"82","cn":"DeepL","cv":"V1.0","db":"2.5"})", false, true, {}},
      {"10 equal cr", R"({"op":"10","cn":"DeepL","cr":3,"db":"2.5"})", false, true, {}},
      {"10 equal cr as text", R"({"op":"10","cn":"DeepL","cr":"3","db":"2.5"})", false, true, {}},
      {"10 other cr", R"({"op":"10","cn":"DeepL","cr":7})", true, false, {{"cr", "7"}}},
      {"10 without cr", R"({"op":"10","cn":"DeepL","db":"2.5"})", false, false, {}},
      {"10 cr of another type", R"({"op":"10","cn":"DeepL","cr":true})", false, false, {}},
      {"83 installed", R"({"op":"83","cn":"DeepL","db":"2.5"})", true, false, {}},
      {"83 not installed", R"({"op":"83","cn":"Google"})", true, false, {}},
      {"0 unknown engine", R"({"op":"0","cn":"Google","db":"2.5"})", false, false, {}},
      {"0 installed", R"({"op":"0","cn":"DeepL","db":"2.5"})", false, true, {}},
      {"no op", R"({"cn":"DeepL","cv":"v9","cp":"d.so"})", false, false, {}},
      {"op a number", R"({"op":81,"cn":"DeepL","cv":"v9","cp":"d.so"})", false, false, {}},
      {"no cn", R"({"op":"83"})", false, false, {}},
      {"cen 0, db number", R"({"op":"83","cn":"X","cen":"0","db":0.5})", true, false,
       {{"cen", "0"}, {"db", "0.500"}, {"cr", "0"}, {"cs", "0"}, {"ct", "dll"}, {"cd", ""}}},
      {"cen missing, cr other type", R"({"op":"83","cn":"X","cr":[1],"ct":"so","cs":"12"})", true,
       false, {{"cen", "1"}, {"cr", ""}, {"ct", "so"}, {"cs", "12"}, {"pfkey", ""}}},
      {"long cen cut, numbers as integers",
       R"({"op":"83","cn":"X","cen":"12345678901234567890123456789012345","cr":5.9})", true,
       false, {{"cen", "1234567890123456789012345678901"}, {"cr", "5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the price back, since a refresh in the case before would otherwise pass for one in this
    // case.
    Exec("UPDATE tblCT SET db = 1.0");
    cloud::LoadEngineList();
    std::vector<EngineUpdateRecord> updates;
    ASSERT_EQ(cloud::ReadEngineListReply(std::string(R"({"co":"200","mo":[)") + c.element + "]}",
                                         fields_, updates),
              0);
    ASSERT_EQ(updates.size(), c.queued ? 1u : 0u);
    EXPECT_EQ(Query("SELECT db FROM tblCT WHERE cn = 'DeepL'"), c.refreshed ? "2.5" : "1.0");
    // at(0) throws when nothing was queued, so only cases that queue may list entries.
    for (const auto& [key, value] : c.entries) EXPECT_EQ(updates.at(0).at(key), value) << key;
  }
}

TEST_F(PluginUpdateTest, ReplyResultCodes) {
  Install("DeepL", "V1.0", 3, "deepl.so");
  // co has to be the text 200 exactly: the number 200 is a bad request, and "200 " with a space is
  // a refusal. A list that is absent or no array has its own code, while an empty list is a
  // success. The refused reply and the one with a zero character in a name both carry a new price,
  // which must not be applied.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"not json", cloud::kUpdateBadRequest},
      {R"({"ds":"x"})", cloud::kUpdateBadRequest},
      {R"({"co":200,"mo":[]})", cloud::kUpdateBadRequest},
      {R"({"co":"300","ds":"已停用","mo":[{"op":"0","cn":"DeepL","db":"2.5"}]})",
       cloud::kUpdateRefused},
      {R"({"co":"200 ","mo":[]})", cloud::kUpdateRefused},
      {R"({"co":"200"})", cloud::kUpdateNoList},
      {R"({"co":"200","mo":{"op":"0"}})", cloud::kUpdateNoList},
      {R"({"co":"200","mo":[]})", 0},
      {R"({"co":"200","mo":[{"op":"0","cn":"Deep\u0000L","db":"2.5"}]})", cloud::kUpdateBadRequest},
  };
  for (const auto& [reply, result] : cases) {
    SCOPED_TRACE(reply);
    std::vector<EngineUpdateRecord> updates;
    EXPECT_EQ(cloud::ReadEngineListReply(reply, fields_, updates), result);
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(Query("SELECT db FROM tblCT"), "1.0");
  }
}

// Each listed engine may become a download on the pool: one reply names a bounded number.
TEST_F(PluginUpdateTest, AnEngineListLongerThanAnyAccountsIsABadReply) {
  // The limit itself is still allowed and one more is not. The long list shows that the reply is
  // refused as a whole and not cut to the limit.
  for (const int count : {cloud::kMostListedEngines, cloud::kMostListedEngines + 1, 20000}) {
    SCOPED_TRACE(count);
    std::string reply = R"({"co":"200","mo":[)";
    // Op 83 queues a task for engines that are not installed too, so the number of records equals
    // the number of elements.
    for (int i = 0; i < count; ++i)
      reply += (i ? "," : "") + std::string(R"({"op":"83","cn":"E)") + std::to_string(i) + "\"}";
    reply += "]}";
    std::vector<EngineUpdateRecord> updates;
    const bool fits = count <= cloud::kMostListedEngines;
    EXPECT_EQ(cloud::ReadEngineListReply(reply, fields_, updates),
              fits ? 0 : cloud::kUpdateBadRequest);
    EXPECT_EQ(updates.size(), fits ? static_cast<std::size_t>(count) : 0u);
  }
}

TEST_F(PluginUpdateTest, RequestListsInstalledEnginesAndFailuresChangeNothing) {
  std::map<std::string, std::string> fields = fields_;
  // The status is not read: a 404 page is a reply that is no JSON.
  EXPECT_EQ(manager_->ManageDLLUpdate(fields, L"DLL_ALL"), cloud::kUpdateBadRequest);
  ASSERT_EQ(BodiesOn(server_, paths::kEngineList).size(), 1u);
  // Compared as an ordered list of pairs, so the order of the members in the body is checked as
  // well.
  EXPECT_EQ(BodyMembers(BodiesOn(server_, paths::kEngineList)[0]),
            (std::vector<std::pair<std::string, std::string>>{
                {"reg", "C010"}, {"sn", "Velumir-QEV 6.0"}, {"ip", "10.1.2.3"}, {"un", "O'Brien"},
                {"mo", "[]"}}));
  Install("DeepL", "V1.0", 3, "deepl.so");
  // Installed second but with the lower cr, so it comes first in the request: the list is ordered
  // by cr and not by insertion.
  Install("小牛", "2", 1, "xn.so");
  server_.Script(paths::kEngineList, Reply::Json(R"({"co":"400","ds":"x"})"));
  EXPECT_EQ(manager_->ManageDLLUpdate(fields, L"DLL_ALL"), cloud::kUpdateRefused);
  // The list is the body's last member. cen and cr go out as numbers, cv as text.
  EXPECT_EQ(BodyMembers(BodiesOn(server_, paths::kEngineList)[1]).back().second,
            R"([{"cn":"小牛","cv":"2","cd":"desc","cen":1,"cr":1},)"
            R"({"cn":"DeepL","cv":"V1.0","cd":"desc","cen":1,"cr":3}])");
  common::settings::WriteText(common::settings::keys::ServerUrl, L"");
  EXPECT_EQ(manager_->ManageDLLUpdate(fields, L"DLL_ALL"), cloud::kUpdateHttpFailed);
  // Still two: without a server address the third call sent nothing.
  EXPECT_EQ(BodiesOn(server_, paths::kEngineList).size(), 2u);
}

// From the engine list to a stored, listed and loadable plug-in, through the pool.
TEST_F(PluginUpdateTest, SignedPluginIsAddedFromTheServer) {
  // The size of these bytes goes into the list element as cs, so it must be taken from the signed
  // form and not from the bare library.
  const std::string delivered = Signed(library_);
  server_.Script(paths::kEngineList,
                 Reply::Json(R"({"co":"200","mo":[{"op":"81","cn":"DeepSeek","cv":"v1.0.0",)"
                             R"("cp":"deepseek.dll","cr":2,"cs":")" +
                             std::to_string(delivered.size()) +
                             R"(","pfuc":"plain-model","db":"0.8"}]})"));
  ServeDownload(delivered);
  // A result of 0 only means that the tasks are queued; download and store follow on a worker.
  ASSERT_EQ(manager_->ManageDLLUpdate(fields_, L"DLL_ALL"), 0);
  // Until the task has listed the engine (a loaded machine may take long), then the pool goes.
  for (int i = 0; i < 3000 && cloud::InstalledEngines().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Not earlier, because stopping the pool makes its workers give up their requests and would cut
  // the download off. Once it has stopped, nothing changes the files and rows checked below.
  cloud::StopThreadPool();
  ASSERT_EQ(BodiesOn(server_, paths::kDownload).size(), 1u);
  EXPECT_EQ(BodyMembers(BodiesOn(server_, paths::kDownload)[0]),
            (std::vector<std::pair<std::string, std::string>>{
                {"reg", "C011"}, {"sn", "Velumir-QEV 6.0"}, {"ip", "10.1.2.3"}, {"un", "O'Brien"},
                {"op", "81"}, {"cn", "DeepSeek"}, {"cv", "v1.0.0"}}));
  // The signature and the mark are cut off before storing. The file is named .so although the
  // server said .dll.
  EXPECT_EQ(ReadBytes(folder_.Path() / "deepseek.so"), library_);
  // The row keeps the server's .dll name, and pfuc ends up in tcode.
  EXPECT_EQ(Query("SELECT cn,cv,cen,cr,cp,tkey,tcode,db FROM tblCT"),
            "DeepSeek|v1.0.0|1|2|deepseek.dll||plain-model|0.8");
  const auto engines = cloud::InstalledEngines();
  ASSERT_EQ(engines.size(), 1u);
  EXPECT_EQ(engines[0].at(L"tcode_p"), L"plain-model");
  cloud::EnginePlugin plugin;
  // Loading by the .dll name from the row has to find the .so file.
  ASSERT_TRUE(plugin.Load(L"deepseek.dll"));
  auto version = plugin.Bind<EngineVersionProc>("Translate_GetVersion");
  ASSERT_NE(version, nullptr);
  // The caller provides the buffer, sized by the constant from the plug-in interface.
  char buffer[ENGINE_ANSWER_SIZE_VERSION] = {};
  EXPECT_EQ(version(buffer), ENGINE_CODE_SUCCESS);
  // The store must leave no temporary file behind.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << entry.path();
}

TEST_F(PluginUpdateTest, RefusedDownloadsLeaveTheOldLibrary) {
  Install("DeepL", "V1.0", 3, "deepl.so", "the old library bytes");
  unsigned char otherPublic[crypto_sign_PUBLICKEYBYTES], otherSecret[crypto_sign_SECRETKEYBYTES];
  // A valid key pair whose public half is not the configured one.
  crypto_sign_keypair(otherPublic, otherSecret);
  std::string badSignature = Signed(library_);
  // Flips one bit inside the library, so the signature is well formed but belongs to other bytes.
  badSignature[100] ^= 1;
  const std::string signedBytes = Signed(library_);
  struct Case {
    const char* what;
    std::string delivered;
    std::size_t cs;
    std::int32_t result;
    bool noKey = false;
  };
  // In the truncated case the last 3 bytes are gone, so the mark is incomplete. In the cut case
  // 5000 bytes follow the signed ones, but reading stops at cs + 4096, so the data ends in filler
  // and not in the mark. A JSON answer counts as a message from the server even with zero bytes
  // after it. 64 MiB is 67108864 bytes, and a cs one above that is refused.
  const Case cases[] = {
      {"unsigned", library_, library_.size(), cloud::kUpdateBadSignature},
      {"bad signature", badSignature, badSignature.size(), cloud::kUpdateBadSignature},
      {"other key", Signed(library_, otherSecret), signedBytes.size(), cloud::kUpdateBadSignature},
      {"truncated", signedBytes.substr(0, signedBytes.size() - 3), signedBytes.size(),
       cloud::kUpdateBadSignature},
      {"cut at cs + 4096", signedBytes + std::string(5000, 'x'), signedBytes.size(),
       cloud::kUpdateBadSignature},
      {"no key configured", signedBytes, signedBytes.size(), cloud::kUpdateBadSignature, true},
      {"server message", R"({"co":"200"})", 100, cloud::kUpdateServerMessage},
      {"message before zero bytes", std::string(R"({"co":"x"})") + std::string(8, '\0') + "zz",
       100, cloud::kUpdateServerMessage},
      {"empty answer", "", 100, cloud::kUpdateBadRequest},
      {"cs not a number", signedBytes, 0, cloud::kUpdateBadRequest},
      {"cs above 64 MiB", signedBytes, 64u * 1024 * 1024 + 1, cloud::kUpdateBadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.noKey) common::settings::WriteText(common::settings::keys::PluginSignKey, L"");
    ServeDownload(c.delivered);
    EngineUpdateRecord record = Record("82", "DeepL", "deepl.so", c.cs);
    // Record takes a number, so the text that does not parse has to be set afterwards.
    if (std::string(c.what) == "cs not a number") record["cs"] = "12ab";
    EXPECT_EQ(CCTransUpgradeTask::upgrade(record), c.result);
    EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), "the old library bytes");
    EXPECT_EQ(Rows(), "DeepL|V1.0|3|deepl.so||1.0");
    // Puts the key back after the case that emptied it.
    UseKey(publicKey_);
  }
  // The two refused sizes asked nothing of the server.
  EXPECT_EQ(BodiesOn(server_, paths::kDownload).size(), std::size(cases) - 2);
  common::settings::WriteText(common::settings::keys::ServerUrl, L"");
  EXPECT_EQ(CCTransUpgradeTask::add(Record("82", "DeepL", "deepl.so", 100)),
            cloud::kUpdateHttpFailed);
  EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), "the old library bytes");
}

TEST_F(PluginUpdateTest, UpgradeKeepsSelectionAndReplacesTheLibrary) {
  // A real plug-in copy and not Install's placeholder bytes, because the test loads it.
  cloud_test::FakePlugin old(folder_.Path(), "deepl.so");
  Exec("INSERT INTO 'tblCT' (cn,cv,cd,cen,cr,cp,tkey,tcode,db,ch,cl) "
       "VALUES('DeepL','V1.0','desc',1,3,'deepl.so','','',1.0,'','')");
  Exec("INSERT INTO 'tblCTS' (crs,cn,un) VALUES(4,'DeepL','O''Brien@7788')");
  // A second user has chosen the same engine; the upgrade must keep both rows and not just the
  // current user's.
  Exec("INSERT INTO 'tblCTS' (crs,cn,un) VALUES(4,'DeepL','someone@else')");
  cloud::LoadEngineList();
  cloud::RefreshSelectedEngines();
  // A job holding the old library while it is replaced.
  cloud::EnginePlugin running;
  // Stays loaded to the end of the test. A removed or replaced file keeps its contents while it is
  // mapped, but writing into the same file would change the code under the running job.
  ASSERT_TRUE(running.Load(L"deepl.so"));
  auto version = running.Bind<EngineVersionProc>("Translate_GetVersion");
  ASSERT_NE(version, nullptr);

  const std::string delivered = Signed(library_);
  ServeDownload(delivered);
  // The record names a new file, so the upgrade has to write that one, point the row at it and
  // remove the old one.
  EXPECT_EQ(CCTransUpgradeTask::upgrade(Record("82", "DeepL", "deepl_v2.so", delivered.size())), 0);
  EXPECT_FALSE(fs::exists(folder_.Path() / "deepl.so"));
  EXPECT_EQ(ReadBytes(folder_.Path() / "deepl_v2.so"), library_);
  EXPECT_EQ(Rows(), "DeepL|v2.0|4|deepl_v2.so|model-x|2.0");
  EXPECT_EQ(Query("SELECT crs,cn,un FROM tblCTS ORDER BY un"),
            "4|DeepL|O'Brien@7788\n4|DeepL|someone@else");
  const auto selected = cloud::SelectedEngines();
  // Two tblCTS rows name the engine, yet the list in memory has one entry. It keeps position 4 and
  // already holds the full path of the new file, without a reload by the test.
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].at(L"crs"), L"4");
  EXPECT_EQ(selected[0].at(L"cp"), (folder_.Path() / "deepl_v2.so").wstring());
  char buffer[ENGINE_ANSWER_SIZE_VERSION] = {};
  EXPECT_EQ(version(buffer), ENGINE_CODE_SUCCESS);  // the old mapped copy still runs

  // Upgrading under the same name replaces the file in place of the name; an engine that was
  // not selected stays unselected.
  Install("Google", "1", 1, "google.so", "old google");
  ServeDownload(delivered);
  // Adding an engine that is already installed works as an upgrade: there is still one row
  // afterwards, not two.
  EXPECT_EQ(CCTransUpgradeTask::add(Record("81", "Google", "google.so", delivered.size())), 0);
  EXPECT_EQ(ReadBytes(folder_.Path() / "google.so"), library_);
  EXPECT_EQ(Query("SELECT count(*) FROM tblCT WHERE cn = 'Google'"), "1");
  EXPECT_EQ(Query("SELECT count(*) FROM tblCTS WHERE cn = 'Google'"), "0");
}

TEST_F(PluginUpdateTest, FileNamesWithFolderPartsStoreNothing) {
  Install("DeepL", "V1.0", 3, "deepl.so", "old");
  fs::create_directory(folder_.Path() / "sub");
  // A subfolder, the parent folder, the parent itself, a backslash, an absolute path and an empty
  // name. On Linux a backslash is an ordinary character in a file name, yet it is refused like a
  // folder separator.
  for (const char* cp : {"sub/x.so", "../x.so", "..", "a\\b.so", "/tmp/x.so", ""}) {
    SCOPED_TRACE(cp);
    const std::string bytes = "library";
    // Called directly, so neither the size nor the signature check comes first and the name alone
    // decides.
    EXPECT_EQ(CCTransUpgradeTask::storagedll("DeepL", bytes, Record("82", "DeepL", cp, 7)),
              cloud::kUpdateNotStored);
    EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), "old");
    EXPECT_EQ(Rows(), "DeepL|V1.0|3|deepl.so||1.0");
  }
  EXPECT_TRUE(fs::is_empty(folder_.Path() / "sub"));
  EXPECT_FALSE(fs::exists(folder_.Path().parent_path() / "x.so"));
  // An installed row naming a file outside the folder: removing it deletes no file.
  std::ofstream(folder_.Path() / "sub" / "keep.so") << "keep";
  // Written straight into the table, past the name check that a stored download goes through.
  Exec("INSERT INTO 'tblCT' (cn,cv,cr,cp) VALUES('Evil','1',1,'sub/keep.so')");
  cloud::LoadEngineList();
  // The row is removed and the result is a success, although the file it names is left alone.
  EXPECT_EQ(CCTransUpgradeTask::remove(Record("83", "Evil", "", 0)), 0);
  EXPECT_TRUE(fs::exists(folder_.Path() / "sub" / "keep.so"));
  EXPECT_EQ(Query("SELECT count(*) FROM tblCT WHERE cn = 'Evil'"), "0");
}

// The server names the file a signed library is written to: only a plug-in library name is
// taken, so a valid signature cannot carry bytes over the settings, the database or the log.
TEST_F(PluginUpdateTest, SignedDownloadsUnderOtherFileNamesStoreNothing) {
  Install("DeepL", "V1.0", 3, "deepl.so", "the old library bytes");
  std::ofstream(folder_.Path() / "logcat.log", std::ios::binary) << "log lines";
  // Both copies are taken after Install, so its row is part of the expected state. Comparing whole
  // files shows any write at all, even one that leaves the rows alike.
  const std::string configBefore = ReadBytes(folder_.Path() / "config.ini");
  const std::string dbBefore = ReadBytes(DbPath());
  ASSERT_FALSE(configBefore.empty());
  const std::string delivered = Signed(library_);
  // Apart from the program's own files these are near misses: .so has nothing before the ending,
  // deepl.so.old has the ending in the middle, and deepl has none.
  for (const char* cp : {"config.ini", "data.tc", "logcat.log", "F2Api.ini", "Velumir", ".so",
                         "deepl.so.old", "deepl"}) {
    SCOPED_TRACE(cp);
    ServeDownload(delivered);
    // The signature and the size are right, so the refusal can only come from the file name.
    EXPECT_EQ(CCTransUpgradeTask::upgrade(Record("82", "DeepL", cp, delivered.size())),
              cloud::kUpdateNotStored);
    EXPECT_EQ(ReadBytes(folder_.Path() / "config.ini"), configBefore);
    EXPECT_EQ(ReadBytes(DbPath()), dbBefore);
    EXPECT_EQ(ReadBytes(folder_.Path() / "logcat.log"), "log lines");
    EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), "the old library bytes");
    EXPECT_EQ(Rows(), "DeepL|V1.0|3|deepl.so||1.0");
  }
  EXPECT_FALSE(fs::exists(folder_.Path() / "F2Api.ini"));
  EXPECT_FALSE(fs::exists(folder_.Path() / "Velumir"));
}

TEST(PluginVersionTest, LowerVersionsByTheirNumbers) {
  struct Case {
    const char* candidate;
    const char* installed;
    bool lower;
  };
  // A leading v or V does not count and the parts are compared as numbers, so 1.9 is lower than
  // 1.10. A part left out counts as 0: v2 equals v2.0, and 1.0 is lower than 1.0.1. Without a
  // number on either side nothing is lower, so beta and an empty installed version do not block an
  // update. The last pair has more digits than 64 bits can hold and must not wrap round to a small
  // value.
  const Case cases[] = {
      {"v1.9", "V1.10", true},   {"V1.10", "v1.9", false}, {"1.0", "1.0.1", true},
      {"1.0.0", "1.0", false},   {"v2", "v2.0", false},    {"v1.0.0", "V2.0", true},
      {"beta", "v1.0", false},   {"v1.0", "", false},      {"99999999999999999999999", "1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cloud::IsLowerVersion(c.candidate, c.installed), c.lower)
        << c.candidate << " against " << c.installed;
}

// A replayed old library, validly signed, must not roll a fixed engine back.
TEST_F(PluginUpdateTest, OlderVersionIsRefusedBeforeTheDownload) {
  Install("DeepL", "V2.1", 3, "deepl.so", "the fixed library");
  const std::string delivered = Signed(library_);
  for (const char* op : {"82", "81"}) {
    SCOPED_TRACE(op);
    ServeDownload(delivered);
    EngineUpdateRecord record = Record(op, "DeepL", "deepl.so", delivered.size());
    // Lower than V2.1 in the second part, 0 against 1; the 9 behind it no longer matters.
    record["cv"] = "v2.0.9";
    // op is a char pointer, so one side is made a std::string to compare the text and not the
    // address.
    EXPECT_EQ(op == std::string("82") ? CCTransUpgradeTask::upgrade(record)
                                      : CCTransUpgradeTask::add(record),
              cloud::kUpdateDowngrade);
    EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), "the fixed library");
    EXPECT_EQ(Rows(), "DeepL|V2.1|3|deepl.so||1.0");
    // Under the store lock too, whoever calls it.
    EXPECT_EQ(CCTransUpgradeTask::storagedll("DeepL", "library", record), cloud::kUpdateDowngrade);
    EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), "the fixed library");
  }
  EXPECT_TRUE(BodiesOn(server_, paths::kDownload).empty());
  // The same version again and a higher one are taken.
  EngineUpdateRecord record = Record("82", "DeepL", "deepl.so", delivered.size());
  // No new reply is needed here: the downloads scripted in the loop were not fetched, as the check
  // above shows.
  record["cv"] = "V2.1";
  // The library itself reports v1.0.0, below the row's V2.1, and is still taken. The installed
  // file is plain text that cannot report a version to compare with.
  EXPECT_EQ(CCTransUpgradeTask::upgrade(record), 0);
  ServeDownload(delivered);
  record["cv"] = "v2.2";
  EXPECT_EQ(CCTransUpgradeTask::upgrade(record), 0);
  EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), library_);
  EXPECT_EQ(Query("SELECT cv FROM tblCT WHERE cn = 'DeepL'"), "v2.2");
}

// The server's cv may lie: the signed library's own version decides.
TEST_F(PluginUpdateTest, ALibraryOlderThanTheInstalledOneIsRefusedWhateverItsRecordSays) {
  cloud_test::FakePlugin installed(folder_.Path(), "deepl.so");
  // The script lies beside deepl.so and applies to that path only; the downloaded copy is checked
  // under another name and reports its built-in version.
  installed.Script(R"({"version":"v3.0"})");
  Exec("INSERT INTO 'tblCT' (cn,cv,cd,cen,cr,cp,tkey,tcode,db,ch,cl) "
       "VALUES('DeepL','V3.0','desc',1,3,'deepl.so','','',1.0,'','')");
  cloud::LoadEngineList();
  const std::string before = ReadBytes(folder_.Path() / "deepl.so");
  const std::string delivered = Signed(library_);  // reports v1.0.0
  ServeDownload(delivered);
  EngineUpdateRecord record = Record("82", "DeepL", "deepl.so", delivered.size());
  // High enough to pass the check of the record, so the refusal has to come from the library's own
  // version.
  record["cv"] = "v9.9";
  EXPECT_EQ(CCTransUpgradeTask::upgrade(record), cloud::kUpdateDowngrade);
  EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), before);
  EXPECT_EQ(Query("SELECT cv FROM tblCT"), "V3.0");
  // The copy that told its version is gone (the fake's record of the call stays beside it).
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("vlmr-check") &&
                 entry.path().extension() == ".so")
        << entry.path();
  // The same library over an older one goes in.
  installed.Script(R"({"version":"v0.9"})");
  ServeDownload(delivered);
  EXPECT_EQ(CCTransUpgradeTask::upgrade(record), 0);
  EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), library_);
}

// The library's bytes with one header field changed (the header is copied out and back).
template <class Header, class Change>
std::string Altered(std::string bytes, std::size_t offset, Change change) {
  Header header;
  std::memcpy(&header, bytes.data() + offset, sizeof header);
  change(header);
  std::memcpy(bytes.data() + offset, &header, sizeof header);
  return bytes;
}

// Signed but damaged libraries: none is loaded into the program, none is stored, and the
// installed library keeps working.
TEST_F(PluginUpdateTest, DamagedSignedLibrariesAreRefusedAndTheInstalledOneStays) {
  // v0.5 is below the v1.0.0 of the delivered library, so no case can be refused for its version
  // instead of its damage.
  const auto installed = InstallPlugin("DeepL", "V0.5", "deepl.so", "v0.5");
  const std::string before = ReadBytes(folder_.Path() / "deepl.so");
  Elf64_Ehdr header;
  std::memcpy(&header, library_.data(), sizeof header);
  // The first loadable segment's program header.
  std::size_t firstLoad = 0;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    // Entry i of the table starts at e_phoff + i * sizeof(Elf64_Phdr).
    std::memcpy(&segment, library_.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type == PT_LOAD) {
      firstLoad = header.e_phoff + i * sizeof segment;
      break;
    }
  }
  ASSERT_NE(firstLoad, 0u);
  const std::size_t size = library_.size();
  // Each case breaks one thing the loader relies on. A table at size - 8 leaves 8 bytes for a
  // 56-byte entry. An offset 16 below the top of the 64-bit range wraps round to a small number
  // once the table's length is added, so a plain sum would look in range. The last library is well
  // formed but dies while loading, so trying it out must not end the test program.
  const std::pair<const char*, std::string> cases[] = {
      {"first tenth", library_.substr(0, size / 10)},
      {"first half", library_.substr(0, size / 2)},
      {"all but the last byte", library_.substr(0, size - 1)},
      {"only the header", library_.substr(0, sizeof header)},
      {"no library at all", "plain text, signed"},
      {"32-bit class", Altered<Elf64_Ehdr>(library_, 0, [](Elf64_Ehdr& h) { h.e_ident[EI_CLASS] = ELFCLASS32; })},
      {"big-endian", Altered<Elf64_Ehdr>(library_, 0, [](Elf64_Ehdr& h) { h.e_ident[EI_DATA] = ELFDATA2MSB; })},
      {"a program, not a library", Altered<Elf64_Ehdr>(library_, 0, [](Elf64_Ehdr& h) { h.e_type = ET_EXEC; })},
      {"another machine", Altered<Elf64_Ehdr>(library_, 0, [](Elf64_Ehdr& h) { h.e_machine = EM_ARM; })},
      {"program headers past the end", Altered<Elf64_Ehdr>(library_, 0, [size](Elf64_Ehdr& h) { h.e_phoff = size - 8; })},
      {"program header count overflowing", Altered<Elf64_Ehdr>(library_, 0, [](Elf64_Ehdr& h) { h.e_phoff = ~0ull - 16; })},
      {"section headers past the end", Altered<Elf64_Ehdr>(library_, 0, [size](Elf64_Ehdr& h) { h.e_shoff = size; })},
      {"a segment past the end", Altered<Elf64_Phdr>(library_, firstLoad, [size](Elf64_Phdr& p) { p.p_filesz = size * 2; p.p_memsz = size * 2; })},
      {"a segment larger in the file than in memory", Altered<Elf64_Phdr>(library_, firstLoad, [](Elf64_Phdr& p) { p.p_memsz = p.p_filesz - 1; })},
      {"dies while it loads", ReadBytes(FAKE_ENGINE_CRASH)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // Signed after the damage, so the signature is valid and the result is kUpdateBadLibrary and
    // not kUpdateBadSignature.
    const std::string delivered = Signed(bytes);
    ServeDownload(delivered);
    EXPECT_EQ(CCTransUpgradeTask::upgrade(Record("82", "DeepL", "deepl.so", delivered.size())),
              cloud::kUpdateBadLibrary);
    EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), before);
    EXPECT_EQ(Rows(), "DeepL|V0.5|3|deepl.so||1.0");
    // A new engine's damaged library is not stored either.
    ServeDownload(delivered);
    // Also tried with an engine that is not installed, where there is no old library to compare
    // with.
    EXPECT_EQ(CCTransUpgradeTask::add(Record("81", "Google", "google.so", delivered.size())),
              cloud::kUpdateBadLibrary);
    EXPECT_FALSE(fs::exists(folder_.Path() / "google.so"));
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with("vlmr-check") &&
                   entry.path().extension() == ".so")
          << entry.path();
  }
  // The engine still loads in the program, and a whole library is still taken.
  EXPECT_EQ(cloud::PluginVersion(L"deepl.so"), "v0.5");
  const std::string whole = Signed(library_);
  ServeDownload(whole);
  EXPECT_EQ(CCTransUpgradeTask::upgrade(Record("82", "DeepL", "deepl.so", whole.size())), 0);
  EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), library_);
}

// The record's name does not decide which engine a download updates: its file does.
TEST_F(PluginUpdateTest, ADownloadOverAnotherEnginesFileIsThatEnginesUpdate) {
  const auto installed = InstallPlugin("DeepL", "V3.0", "deepl.so", "v3.0");
  // The selection has to survive the refused updates as well as the accepted one at the end.
  Exec("INSERT INTO 'tblCTS' (crs,cn,un) VALUES(2,'DeepL','O''Brien@7788')");
  cloud::RefreshSelectedEngines();
  const std::string before = ReadBytes(folder_.Path() / "deepl.so");
  const std::string delivered = Signed(library_);  // reports v1.0.0
  struct Case {
    const char* what;
    const char* op;
    const char* cn;
    const char* cp;
    const char* cv;
    // False when the record's own cv already causes the refusal, true when only the delivered
    // library's version does.
    bool downloads;
  };
  // cv v9.9 passes against V3.0, so the file is fetched and then refused, because the library
  // reports v1.0.0 and the installed one v3.0. cv v1.0 is refused before any request. The name
  // deepl.dll leads to the same file as deepl.so.
  const Case cases[] = {
      {"new name, older library under a higher cv", "81", "Fresh", "deepl.so", "v9.9", true},
      {"new name, lower cv", "81", "Fresh", "deepl.so", "v1.0", false},
      {"new name, the file by its .dll name", "81", "Fresh", "deepl.dll", "v9.9", true},
      {"upgrade of another name", "82", "deepl-2", "deepl.so", "v9.9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server keeps the requests of the earlier cases, so each case counts from here.
    const std::size_t downloads = BodiesOn(server_, paths::kDownload).size();
    ServeDownload(delivered);
    EngineUpdateRecord record = Record(c.op, c.cn, c.cp, delivered.size());
    record["cv"] = c.cv;
    EXPECT_EQ(std::string(c.op) == "81" ? CCTransUpgradeTask::add(record)
                                        : CCTransUpgradeTask::upgrade(record),
              cloud::kUpdateDowngrade);
    EXPECT_EQ(BodiesOn(server_, paths::kDownload).size(), downloads + (c.downloads ? 1 : 0));
    EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), before);
    EXPECT_EQ(Rows(), "DeepL|V3.0|3|deepl.so||1.0");
    EXPECT_EQ(Query("SELECT crs,cn FROM tblCTS"), "2|DeepL");
    // Stored directly, the record's lower cv is refused against the file's engine as well.
    record["cv"] = "v1.0";
    EXPECT_EQ(CCTransUpgradeTask::storagedll(c.cn, "library", record), cloud::kUpdateDowngrade);
    EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), before);
  }
  // A newer library over the file under another name upgrades the file's engine: its row and
  // selection stay, no row of the record's name is made.
  installed->Script(R"({"version":"v0.9"})");
  ServeDownload(delivered);
  EngineUpdateRecord record = Record("81", "Fresh", "deepl.so", delivered.size());
  record["cv"] = "v9.9";
  EXPECT_EQ(CCTransUpgradeTask::add(record), 0);
  EXPECT_EQ(ReadBytes(folder_.Path() / "deepl.so"), library_);
  // cv, cr, tcode and price come from the record, so cv is v9.9 although the library reports
  // v1.0.0. The engine's name stays the installed one.
  EXPECT_EQ(Rows(), "DeepL|v9.9|4|deepl.so|model-x|2.0");
  EXPECT_EQ(Query("SELECT crs,cn FROM tblCTS"), "2|DeepL");
  ASSERT_EQ(cloud::InstalledEngines().size(), 1u);
  EXPECT_EQ(cloud::InstalledEngines()[0].at(L"cn"), L"DeepL");
}

// Members beyond what any engine has make the reply bad as a whole: nothing is refreshed or
// queued, nothing is stored.
TEST_F(PluginUpdateTest, RepliesWithMembersOutOfRangeChangeNothing) {
  Install("DeepL", "V1.0", 3, "deepl.so");
  const std::string huge(3 * 1024 * 1024, 'N');
  const std::string long9k(9000, 'k');
  // Texts of 300 characters are too long for a version, a file name or a price, and 9000 for a
  // description or credential. The two whole numbers near 32 bits lie just one outside the range
  // of -2147483648 to 2147483647. Each element is otherwise usable for its op, so its size or
  // range is what makes the reply bad.
  const std::pair<const char*, std::string> bad[] = {
      {"3 MiB engine name", R"({"op":"81","cn":")" + huge + R"(","cv":"v1","cp":"g.so"})"},
      {"long version", R"({"op":"82","cn":"Google","cv":")" + std::string(300, '1') + R"("})"},
      {"long file name", R"({"op":"81","cn":"Google","cv":"v1","cp":")" + std::string(300, 'g') + R"(.so"})"},
      {"long description", R"({"op":"83","cn":"Google","cd":")" + long9k + R"("})"},
      {"long credential", R"({"op":"0","cn":"DeepL","pfkey":")" + long9k + R"("})"},
      {"long price text", R"({"op":"0","cn":"DeepL","db":")" + std::string(300, '9') + R"("})"},
      {"cen 1e300", R"({"op":"83","cn":"Google","cen":1e300})"},
      {"cr 1e300", R"({"op":"10","cn":"DeepL","cr":1e300})"},
      {"cr -1e300", R"({"op":"10","cn":"DeepL","cr":-1e300})"},
      {"cr just past 32 bits", R"({"op":"10","cn":"DeepL","cr":2147483648})"},
      {"cen just below 32 bits", R"({"op":"83","cn":"Google","cen":-2147483649})"},
      {"price 1e300", R"({"op":"0","cn":"DeepL","db":1e300})"},
  };
  for (const auto& [what, element] : bad) {
    SCOPED_TRACE(what);
    std::vector<EngineUpdateRecord> updates;
    // A good element before the bad one is not acted on either.
    EXPECT_EQ(cloud::ReadEngineListReply(
                  R"({"co":"200","mo":[{"op":"0","cn":"DeepL","db":"2.5"},)"
                  R"({"op":"83","cn":"Other"},)" + element + "]}",
                  fields_, updates),
              cloud::kUpdateBadRequest);
    EXPECT_TRUE(updates.empty());
    // The good element set the price to 2.5; that it is still 1.0 shows the whole list is checked
    // before anything is applied.
    EXPECT_EQ(Query("SELECT db FROM tblCT"), "1.0");
  }
  // The ends of the ranges are taken.
  std::vector<EngineUpdateRecord> updates;
  // Largest cr, smallest cen and a description of 8192 characters. cr differs from the installed
  // 3, so the element is queued and its values can be read from the record.
  ASSERT_EQ(cloud::ReadEngineListReply(
                R"({"co":"200","mo":[{"op":"10","cn":"DeepL","cr":2147483647,"cen":-2147483648,)"
                R"("db":999999.5,"cd":")" + std::string(8192, 'd') + R"("}]})",
                fields_, updates),
            0);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].at("cr"), "2147483647");
  EXPECT_EQ(updates[0].at("cen"), "-2147483648");
  EXPECT_EQ(updates[0].at("db"), "999999.500");
  // Through the exchange with the server: a bad reply queues no task.
  server_.Script(paths::kEngineList,
                 Reply::Json(R"({"co":"200","mo":[{"op":"81","cn":"Google","cv":"v1",)"
                             R"("cp":"g.so","cs":"100","cr":1e300}]})"));
  EXPECT_EQ(manager_->ManageDLLUpdate(fields_, L"DLL_ALL"), cloud::kUpdateBadRequest);
  // Stopped before counting, so that no worker can still send a download after the check.
  cloud::StopThreadPool();
  EXPECT_TRUE(BodiesOn(server_, paths::kDownload).empty());
  EXPECT_EQ(Query("SELECT count(*) FROM tblCT"), "1");
}

TEST_F(PluginUpdateTest, RemoveRerankAndDispatch) {
  Install("DeepL", "V1.0", 3, "deepl.so");
  Install("Google", "1", 1, "google.so");
  Exec("INSERT INTO 'tblCTS' (crs,cn,un) VALUES(4,'DeepL','O''Brien@7788')");
  cloud::RefreshSelectedEngines();

  // Removing an engine that is not there is a success.
  EXPECT_EQ(CCTransUpgradeTask::remove(Record("83", "Unknown", "", 0)), 0);
  // Reading the engine list ignores case in names, but remove does not: the lower-case name
  // matches nothing and the file stays.
  EXPECT_EQ(CCTransUpgradeTask::remove(Record("83", "deepl", "", 0)), 0);  // exact names only
  EXPECT_TRUE(fs::exists(folder_.Path() / "deepl.so"));

  EngineUpdateRecord rank = Record("10", "Google", "", 0);
  rank["cr"] = "9";
  EXPECT_EQ(CCTransUpgradeTask::update(rank), 0);
  EXPECT_EQ(Query("SELECT cn,cr FROM tblCT ORDER BY cr"), "DeepL|3\nGoogle|9");
  // The list in memory is ordered by cr and refreshed by the update: with 9 the engine moves from
  // first to last.
  EXPECT_EQ(cloud::InstalledEngines().back().at(L"cn"), L"Google");

  // Through the task: the order gets its result and done flag.
  struct Step {
    const char* op;
    std::int32_t result;
  };
  for (const Step& step : {Step{"83", 0}, Step{"99", cloud::kUpdateUnknownOp}}) {
    // Shared between the task and whoever waits for it, so the result can still be read when the
    // task is gone.
    auto order = std::make_shared<cloud::UpgradeOrder>();
    order->record = Record(step.op, "DeepL", "", 0);
    // Run on this thread and not through the pool, so result and done are set when the call
    // returns.
    CCTransUpgradeTask(order).runTask();
    EXPECT_EQ(order->result, step.result) << step.op;
    EXPECT_EQ(order->done, 1);
  }
  // One removal takes the file, the tblCT row, the tblCTS rows and the entry in memory together,
  // and the unknown op that followed changed nothing.
  EXPECT_FALSE(fs::exists(folder_.Path() / "deepl.so"));
  EXPECT_EQ(Query("SELECT cn FROM tblCT"), "Google");
  EXPECT_EQ(Query("SELECT count(*) FROM tblCTS"), "0");
  EXPECT_TRUE(cloud::SelectedEngines().empty());
}

}  // namespace
