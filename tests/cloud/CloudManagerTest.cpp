/*
 * Opens the cloud manager on a scratch data.tc and checks what becomes of the account row and the
 * engine table, both in memory and in the file. Tests that need a database first prepare it with
 * MakeDb and InstallEngine and only then construct CTransCloundManage, because balances and the
 * engine list are expected as soon as the constructor returns. The free functions of the cloud
 * namespace then work on that loaded state, which Account() and InstalledEngines() expose. Exec
 * and Query use connections of their own, so a value read through Query has really reached the
 * file.
 */
#include "cloud/TransCloundManage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "cloud/CloudAccount.h"
#include "cloud/SelectedEngines.h"
#include "CloudTestDb.h"
#include "common/Keys.h"
#include "FakePlugin.h"

namespace {

using cloud::Account;
using cloud::CTransCloundManage;
using test_support::EncipherCredential;

// Only tblCT is made here: InstallEngine inserts its rows before a manager exists, so it cannot
// wait for the tables the manager creates in an empty file.
constexpr const char* kManagerEngineSchema =
    "CREATE TABLE tblCT (id INTEGER PRIMARY KEY,cn VARCHAR(200),cv VARCHAR(200),cd VARCHAR(100),"
    "cen INTEGER,cr INTEGER,cp VARCHAR(2048),tkey VARCHAR(512),tcode VARCHAR(512),db DOUBLE,"
    "ch VARCHAR(512),cl TEXT);";

class CloudManagerTest : public cloud_test::CloudDbTest {
 protected:
  // A tblCT row and, unless file is empty, the fake plug-in as that file reporting version.
  void InstallEngine(const std::string& cn, const std::string& cp, const std::string& cv,
                     int cr, const std::string& tkey = "", const std::string& tcode = "",
                     const std::string& db = "0.05", const std::string& reported = "",
                     int versionCode = 9000) {
    // The arguments are pasted into the SQL unescaped, so they must not contain an apostrophe. db
    // goes in unquoted, which lets "0.05" arrive as a number and "NULL" as an SQL NULL.
    Exec("INSERT INTO tblCT (cn,cv,cd,cen,cr,cp,tkey,tcode,db) VALUES('" + cn + "','" + cv +
         "','',1," + std::to_string(cr) + ",'" + cp + "','" + tkey + "','" + tcode + "'," + db +
         ")");
    std::string so = cp;
    // The row keeps the .dll name while the file on disk ends in .so: "Zandel.dll" is installed as
    // Zandel.so.
    if (so.size() > 4 && so.substr(so.size() - 4) == ".dll") so.replace(so.size() - 4, 4, ".so");
    // These engines get a row but no file: a path with a slash would leave the program folder, and
    // missing.dll, already renamed to missing.so here, plays the absent plug-in.
    if (so.find('/') != std::string::npos || so == "missing.so") return;
    cloud_test::FakePlugin plugin(folder_.Path(), so);
    // Unless told otherwise the plug-in reports the version stored in the row, so the refresh has
    // nothing to change. A versionCode other than 9000 makes the version call itself fail.
    plugin.Script("{\"version\":\"" + (reported.empty() ? cv : reported) +
                  "\",\"code\":" + std::to_string(versionCode) + "}");
  }
  static std::wstring Value(const cloud::CloudEngine& row, const wchar_t* key) {
    auto it = row.find(key);
    return it == row.end() ? L"<none>" : it->second;
  }
};

TEST_F(CloudManagerTest, WithoutDataTcTheMessageIsShownAndNoFileIsMade) {
  CTransCloundManage manager;
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, L"客户端数据文件损坏，请您联系管理员!");
  EXPECT_EQ(ui_.shown[0].caption, L"错误");
  // A plain SQLite open creates a missing file, so this makes sure that no empty data.tc is left
  // behind after the message.
  EXPECT_FALSE(std::filesystem::exists(DbPath()));
  EXPECT_EQ(Account().balance, 0);
  EXPECT_EQ(Account().stateMarker, 0u);
  // The key comes from the user name and code in the settings, so it is there even without a
  // database.
  EXPECT_EQ(Account().accountKey, kKey);
  EXPECT_TRUE(cloud::InstalledEngines().empty());
  EXPECT_EQ(cloud::UpdateAccountBalance(5, 0, 1), 0);
}

TEST_F(CloudManagerTest, AZeroByteFileGetsTheTablesAndAFreshRowAndIsNarrowedTo0600) {
  MakeDb();
  {
    CTransCloundManage manager;
    EXPECT_TRUE(ui_.shown.empty());
    EXPECT_EQ(Account().stateMarker, cloud::kFreshAccountMarker);
    EXPECT_EQ(Account().stateMarker, 0x55AA0000u);
  }
  // nn holds the account key with a space on each side, and the apostrophe must come back as a
  // single character.
  EXPECT_EQ(Query("SELECT un,uc,cb,ua,ua2,nn FROM tblInfo"),
            "O'Brien|7788|0.0|0.0|0.0| O'Brien@7788 ");
  EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
            "tblCT\ntblCTS\ntblClient\ntblInfo");
  // MakeDb leaves the file at 0644, so 0600 can only come from the manager.
  struct stat info {};
  ASSERT_EQ(stat(DbPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The user with the apostrophe is found again: no second row, not fresh, balance read.
  Exec("UPDATE tblInfo SET cb = 12.3456, ua = 1.5, ua2 = 300");
  // Without closing the shared connection the second manager might go on with the open one; it has
  // to open the file again and find the values written by Exec.
  common::CloseLocalDatabase();
  CTransCloundManage again;
  EXPECT_EQ(Account().stateMarker, 0u);
  // Balances are rounded to three decimals: 12.3456 in the file becomes 12.346 in memory.
  EXPECT_DOUBLE_EQ(Account().balance, 12.346);
  EXPECT_DOUBLE_EQ(Account().unconfirmed, 1.5);
  EXPECT_DOUBLE_EQ(Account().unconfirmedTraffic, 300);
  EXPECT_EQ(Query("SELECT count(*) FROM tblInfo"), "1");
}

TEST_F(CloudManagerTest, AnOldAccountTableGainsUa2AndNnForTheCurrentAccountOnly) {
  MakeDb(
      "CREATE TABLE tblInfo (id INTEGER PRIMARY KEY,un VARCHAR(200),uc VARCHAR(200),cb DOUBLE,"
      "ua DOUBLE);"
      "INSERT INTO tblInfo VALUES(NULL,'O''Brien','7788',20.5,0.25);"
      "INSERT INTO tblInfo VALUES(NULL,'other','1',3,0);");
  CTransCloundManage manager;
  // The new columns are filled for O'Brien and stay NULL for the other row. The inserted 3 reads
  // back as 3.0 because a DOUBLE column stores real numbers.
  EXPECT_EQ(Query("SELECT un,cb,ua,ua2,nn FROM tblInfo ORDER BY id"),
            "O'Brien|20.5|0.25|0.0| O'Brien@7788 \nother|3.0|0.0|NULL|NULL");
  EXPECT_DOUBLE_EQ(Account().balance, 20.5);
  EXPECT_DOUBLE_EQ(Account().unconfirmed, 0.25);
  EXPECT_EQ(Account().stateMarker, 0u);
}

TEST_F(CloudManagerTest, TwoRowsOfOneAccountReadAsZeroAndNoRowIsAdded) {
  MakeDb(
      "CREATE TABLE tblInfo (id INTEGER PRIMARY KEY,un VARCHAR(200),uc VARCHAR(200),cb DOUBLE,"
      "ua DOUBLE,ua2 DOUBLE,nn VARCHAR(200));"
      "INSERT INTO tblInfo VALUES(NULL,'O''Brien','7788',20,1,2,'');"
      "INSERT INTO tblInfo VALUES(NULL,'O''Brien','7788',30,1,2,'');");
  CTransCloundManage manager;
  // With two matching rows neither 20 nor 30 is taken, nor their sum. The marker stays 0, so the
  // account does not count as fresh either.
  EXPECT_EQ(Account().balance, 0);
  EXPECT_EQ(Account().unconfirmed, 0);
  EXPECT_EQ(Account().unconfirmedTraffic, 0);
  EXPECT_EQ(Account().stateMarker, 0u);
  EXPECT_EQ(Query("SELECT count(*) FROM tblInfo"), "2");
}

TEST_F(CloudManagerTest, CredentialsDecipherUnderTheConfiguredKey) {
  struct Case {
    const char* what;
    std::string stored;
    int result;
    std::string plain;
  };
  const std::string longest(127, 'k');
  // The result and the text are separate facts: bad Base64 returns 0 yet gives no text, while an
  // empty or overlong credential returns -1. A caller must therefore look at the text and not only
  // at the result. The limit lies between 127 and 128 bytes.
  const Case cases[] = {
      {"valid", EncipherCredential("sk-Ab12"), 0, "sk-Ab12"},
      {"127 bytes", EncipherCredential(longest), 0, longest},
      {"UTF-8", EncipherCredential("密钥"), 0, "密钥"},
      {"length 128", EncipherCredential(std::string(128, 'k')), -1, ""},
      {"length beyond the data", EncipherCredential("abc", test_support::kTestCredentialKey, 40),
       -1, ""},
      {"bad Base64", "not*base64!", 0, ""},
      {"empty", "", -1, ""},
      {"another key", EncipherCredential("sk-Ab12", common::kEngineCredentialKey), -1, ""},
  };
  for (const Case& c : cases) {
    // Starting from "stale" shows that a failing call clears the output instead of leaving the old
    // text in it.
    std::string out = "stale";
    EXPECT_EQ(cloud::DecryptEngineCredential(c.stored, out), c.result) << c.what;
    EXPECT_EQ(out, c.plain) << c.what;
  }
}

TEST_F(CloudManagerTest, WithoutTheSettingTheBuiltInKeyIsUsed) {
  // SetUp stored the test key, which has to be removed before the fallback can show.
  common::settings::WriteText(common::settings::keys::CredentialKey, L"");
  std::string out;
  EXPECT_EQ(cloud::DecryptEngineCredential(
                EncipherCredential("sk-Ab12", common::kEngineCredentialKey), out),
            0);
  EXPECT_EQ(out, "sk-Ab12");
  // Text that cannot be read as hexadecimal counts as no setting and leads to the same fallback.
  common::settings::WriteText(common::settings::keys::CredentialKey, L"not hexadecimal");
  EXPECT_EQ(cloud::EngineCredentialKey(), common::kEngineCredentialKey);
}

TEST_F(CloudManagerTest, TheEngineListHoldsDecipheredCredentialsInRankOrder) {
  MakeDb(kManagerEngineSchema);
  // The ranks are inserted as 2, 1, 3, so the expected order DeepSeek, DeepL, DouBao comes from cr
  // and not from the order of insertion.
  InstallEngine("DeepL", "Zandel.dll", "V1", 2, EncipherCredential("deepl-key"),
                EncipherCredential("deepl-model"), "0.08");
  InstallEngine("DeepSeek", "Kivastra.dll", "V1", 1, "bad*base64", "gpt-4o");
  // A plain model name that happens to be valid Base64 is still the model name.
  InstallEngine("DouBao", "Pallory.dll", "V1", 3, EncipherCredential(std::string(128, 'x')),
                "abcd1234");
  CTransCloundManage manager;
  const auto engines = cloud::InstalledEngines();
  ASSERT_EQ(engines.size(), 3u);
  EXPECT_EQ(Value(engines[0], L"cn"), L"DeepSeek");
  // The two credentials fail differently: an undecipherable key becomes empty, while an
  // undecipherable model name is kept as stored, here "gpt-4o".
  EXPECT_EQ(Value(engines[0], L"tkey_p"), L"");
  EXPECT_EQ(Value(engines[0], L"tcode_p"), L"gpt-4o");
  EXPECT_EQ(Value(engines[1], L"cn"), L"DeepL");
  EXPECT_EQ(Value(engines[1], L"tkey_p"), L"deepl-key");
  EXPECT_EQ(Value(engines[1], L"tcode_p"), L"deepl-model");
  EXPECT_EQ(Value(engines[1], L"db"), L"0.08");
  EXPECT_EQ(Value(engines[1], L"ch"), L"");
  EXPECT_EQ(Value(engines[2], L"tkey_p"), L"");
  EXPECT_EQ(Value(engines[2], L"tcode_p"), L"abcd1234");
  // The 12 columns of tblCT plus the deciphered tkey_p and tcode_p make 14 entries.
  EXPECT_EQ(engines[0].size(), 14u);
}

TEST_F(CloudManagerTest, VersionRefreshDropsUnloadableRowsAndStoresAChangedVersion) {
  MakeDb(kManagerEngineSchema);
  // One row for each outcome: same version in another case, changed version, no file, a version
  // call answering 8000, and a path leading out of the program folder.
  InstallEngine("DeepL", "Zandel.dll", "v1.0.0", 1, "", "", "0.05", "V1.0.0");
  InstallEngine("DeepSeek", "Kivastra.dll", "V1.0", 2, "", "", "0.05", "v2.1b");
  InstallEngine("Gone", "missing.dll", "V1", 3);
  InstallEngine("Failing", "Pallory.dll", "V1", 4, "", "", "0.05", "V1", 8000);
  InstallEngine("Escaping", "../Zandel.dll", "V1", 5);
  CTransCloundManage manager;
  const auto engines = cloud::InstalledEngines();
  ASSERT_EQ(engines.size(), 2u);
  EXPECT_EQ(Value(engines[0], L"cv"), L"v1.0.0");  // differs in case only: left
  EXPECT_EQ(Value(engines[1], L"cv"), L"V2.1B");
  // The last three engines are dropped from the list in memory only; their rows stay in the table.
  // The changed version is stored in capitals, v2.1b as V2.1B.
  EXPECT_EQ(Query("SELECT cn,cv FROM tblCT ORDER BY cr"),
            "DeepL|v1.0.0\nDeepSeek|V2.1B\nGone|V1\nFailing|V1\nEscaping|V1");
}

TEST_F(CloudManagerTest, LookupsByNameAndTheConfigurationBlock) {
  MakeDb(kManagerEngineSchema);
  InstallEngine("DeepL", "Zandel.dll", "V1", 1, EncipherCredential("deepl-key"),
                EncipherCredential("deepl-model"), "0.08");
  InstallEngine("Bare", "Kivastra.dll", "V1", 2, "", "", "NULL");
  CTransCloundManage manager;
  cloud::CloudEngine row;
  // This lookup compares names exactly, whereas FillEngineConfig below accepts "deepl" for DeepL.
  EXPECT_EQ(cloud::FindEngineRow(L"deepl", cloud::kInstalledList, row), -5);
  EXPECT_EQ(cloud::FindEngineRow(L"DeepL", cloud::kInstalledList, row), 0);
  EXPECT_EQ(Value(row, L"cp"), L"Zandel.dll");
  EXPECT_EQ(cloud::FindEngineRow(L"DeepL", cloud::kSelectedList, row), -5);

  TranslateConfig config{};
  EXPECT_EQ(cloud::FillEngineConfig("deepl", &config), 0);
  EXPECT_STREQ(config.key, "deepl-key");
  EXPECT_STREQ(config.model, "deepl-model");
  EXPECT_DOUBLE_EQ(config.price, 0.08);
  EXPECT_EQ(cloud::FillEngineConfig("Nothing", &config), -9);

  // Empty credentials and a NULL price must leave the caller's block as it was, so it is filled
  // with recognisable values first.
  TranslateConfig kept{};
  std::strcpy(kept.key, "caller's");
  kept.price = 0.5;
  EXPECT_EQ(cloud::FillEngineConfig("BARE", &kept), 0);
  EXPECT_STREQ(kept.key, "caller's");
  EXPECT_DOUBLE_EQ(kept.price, 0.5);

  EXPECT_EQ(cloud::RemoveEngineRow(L"deepl", cloud::kInstalledList), -5);
  EXPECT_EQ(cloud::RemoveEngineRow(L"DeepL", cloud::kInstalledList), 0);
  EXPECT_EQ(cloud::InstalledEngines().size(), 1u);
  EXPECT_EQ(Query("SELECT count(*) FROM tblCT"), "2");  // the table is not touched
}

TEST_F(CloudManagerTest, ServerCredentialsAreTakenOverAndThePriceIsBoundAsANumber) {
  MakeDb(kManagerEngineSchema);
  InstallEngine("DeepL", "Zandel.dll", "V1", 1, EncipherCredential("old-key"), "model-a", "0.05");
  CTransCloundManage manager;
  // Taken before the call so that any effect of the SQL inside the price text would show as a
  // difference.
  const std::string rows = Query("SELECT * FROM tblInfo");

  // Only the leading number of the price text counts: "1; DELETE ..." is stored as 1.0. The name
  // matches in any case here.
  EXPECT_EQ(cloud::UpdateEngineCredentials(L"deepl", "", "", "1; DELETE FROM tblInfo;--"), 0);
  EXPECT_EQ(Query("SELECT * FROM tblInfo"), rows);
  EXPECT_EQ(Query("SELECT db FROM tblCT"), "1.0");

  const std::string newKey = EncipherCredential("new-key");
  // A price of "0" is not taken over, so the 1.0 from the previous call remains.
  EXPECT_EQ(cloud::UpdateEngineCredentials(L"DeepL", newKey, "MODEL-A", "0"), 0);
  TranslateConfig config{};
  cloud::FillEngineConfig("DeepL", &config);
  EXPECT_STREQ(config.key, "new-key");
  EXPECT_STREQ(config.model, "model-a");  // same text in another case: not replaced
  EXPECT_DOUBLE_EQ(config.price, 1.0);
  // The table holds the key still enciphered, while the configuration block above receives it
  // deciphered.
  EXPECT_EQ(Query("SELECT tkey,tcode,db FROM tblCT"), newKey + "|model-a|1.0");

  EXPECT_EQ(cloud::UpdateEngineCredentials(L"Unknown", newKey, "", ""), -2);
}

TEST_F(CloudManagerTest, BalanceUpdatesByMode) {
  MakeDb();
  CTransCloundManage manager;
  // Mode 1 writes only the balance, mode 2 only the unconfirmed amount and mode 3 both; the unused
  // argument is ignored, as the 9 here. Another mode changes nothing and returns 0.
  EXPECT_EQ(cloud::UpdateAccountBalance(12.3456, 9, 1), 1);
  EXPECT_EQ(Query("SELECT cb,ua FROM tblInfo"), "12.346|0.0");
  EXPECT_EQ(cloud::UpdateAccountBalance(99, 1.25, 2), 1);
  EXPECT_EQ(Query("SELECT cb,ua FROM tblInfo"), "12.346|1.25");
  EXPECT_EQ(cloud::UpdateAccountBalance(7, 0.5, 3), 1);
  EXPECT_EQ(Query("SELECT cb,ua FROM tblInfo"), "7.0|0.5");
  EXPECT_EQ(cloud::UpdateAccountBalance(1, 1, 4), 0);
  EXPECT_EQ(Query("SELECT cb,ua FROM tblInfo"), "7.0|0.5");
  EXPECT_DOUBLE_EQ(Account().balance, 7);
  EXPECT_EQ(cloud::UpdateAccountUa2(1500), 1);
  EXPECT_EQ(Query("SELECT ua2 FROM tblInfo"), "1500.0");
  EXPECT_DOUBLE_EQ(Account().unconfirmedTraffic, 1500);
}

}  // namespace
