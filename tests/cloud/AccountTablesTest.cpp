/*
 * Checks the cloud account tables of the local SQLite file: recharges, engine levels and selected
 * engines. A test first builds the database, then constructs the manager over it, calls the cloud
 * functions and compares both sides of their effect: the stored rows, read back as text with
 * Query, and the state in memory behind Account() and EngineAccounts(). That state is reached
 * through free functions, not through the manager object, so a change made by one call is the
 * starting point of the next. The tables must be as a test wants them before the manager is
 * constructed, because rows are loaded and old tables altered at that point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/ClientM.h"
#include "cloud/CloudAccount.h"
#include "cloud/SelectedEngines.h"
#include "cloud/TransCloundManage.h"
#include "CloudTestDb.h"
#include "FakePlugin.h"

namespace {

using cloud::Account;
using cloud::EngineAccount;

// A data.tc opened by the cloud manager, for the recharge, client-level and selection tables.
class AccountTablesTest : public cloud_test::CloudDbTest {
 protected:
  void Open(const char* schema = nullptr) {
    MakeDb(schema);
    manager_ = std::make_unique<cloud::CTransCloundManage>();
  }
  // An ASSERT in a void helper ends only the helper: after a failed statement the calling test
  // runs on, with the failure recorded.
  void Exec(const std::string& sql) {
    ASSERT_TRUE(cloud_test_exec(sql)) << sql;
  }
  // Runs on the program's own connection, not on a second one. The recharge paging test depends on
  // that: last_insert_rowid() is kept per connection and would not name the row AddRechargeRecord
  // has just written if another connection asked. A database that can't be opened counts as
  // failure.
  bool cloud_test_exec(const std::string& sql) {
    sqlite3* db = common::OpenLocalDatabase();
    return db && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  static EngineAccount Level(std::uint32_t level, double traffic, double unused, int valid = 1,
                             const std::string& name = "澄澜") {
    EngineAccount record;
    record.accountKey = kKey;
    record.level = level;
    record.levelName = "level " + std::to_string(level);
    record.platformName = name;
    record.traffic = traffic;
    record.unused = unused;
    record.valid = valid;
    return record;
  }
  std::unique_ptr<cloud::CTransCloundManage> manager_;
};

TEST_F(AccountTablesTest, ARechargeStoresTheBalanceBeforeAndAfter) {
  Open();
  // The balance is set as it stands after the recharge, and the earlier one is derived from it:
  // 12.345 - 5 = 7.345 goes to bn_f, 12.345 to bn_s.
  Account().balance = 12.345;
  // Open() alone leaves no recharge table (the page query of the next test fails for that reason),
  // so the first recharge has to create it.
  EXPECT_EQ(cloud::AddRechargeRecord(5, "2024-03-05 09:07:02", "微信"), 0);
  EXPECT_EQ(Query("SELECT rc,rd,bn_f,bn_s,rt,user FROM tblRechage"),
            "5.0|2024-03-05 09:07:02|7.345|12.345|微信|O'Brien@7788");
}

TEST_F(AccountTablesTest, WithoutTheTableThePageQueryFailsAndWithoutADatabaseNothingIsDone) {
  Open();
  const cloud::RechargePage failed = cloud::QueryRechargePage(0, 20, "", "");
  EXPECT_EQ(failed.result, -11);
  EXPECT_TRUE(failed.records.empty());
  EXPECT_FALSE(failed.pageCount.has_value());
  // The connection goes before the file: on Linux a removed file lives on for whoever still has it
  // open, and the calls below would still find a database.
  common::CloseLocalDatabase();
  std::filesystem::remove(DbPath());
  EXPECT_EQ(cloud::AddRechargeRecord(5, "2024-03-05 09:07:02", "x"), -1);
  const cloud::RechargePage none = cloud::QueryRechargePage(0, 20, "", "");
  // Without a database the query reports 0 and not an error, so a result of 0 alone doesn't mean a
  // page was read; the absent pageCount tells the two apart.
  EXPECT_EQ(none.result, 0);
  EXPECT_FALSE(none.pageCount.has_value());
}

TEST_F(AccountTablesTest, RechargesArePagedNewestFirstOverBothUserForms) {
  Open();
  Account().balance = 100;
  // 45 rows of the user, stored alternately under the plain name and the account key, and
  // rows of another account that never show.
  for (int i = 1; i <= 45; ++i) {
    char time[32];
    // 28 days to a month keeps each date valid and rising with i: row 28 falls on 01-28, row 29 on
    // 02-01 and row 45 on 02-17.
    std::snprintf(time, sizeof time, "2024-%02d-%02d 10:00:00", 1 + (i - 1) / 28, 1 + (i - 1) % 28);
    ASSERT_EQ(cloud::AddRechargeRecord(i, time, "ch" + std::to_string(i)), 0);
    // Odd rows get the plain user name, even ones keep the account key; a query that matched just
    // one form would lose about half of the 45.
    if (i % 2) Exec("UPDATE tblRechage SET user = 'O''Brien' WHERE id = last_insert_rowid()");
    if (i % 10 == 0)
      Exec("INSERT INTO tblRechage VALUES(NULL,1,'2024-01-05 10:00:00',0,1,'x','someone@1')");
  }
  cloud::RechargePage shown = cloud::QueryRechargePage(0, 20, "", "");
  ASSERT_EQ(shown.result, 0);
  EXPECT_EQ(shown.pageCount, 3);
  ASSERT_EQ(shown.records.size(), 20u);
  EXPECT_EQ(shown.records[0], (cloud::RechargeRecord{{"rc", "45.0"},
                                            {"rd", "2024-02-17 10:00:00"},
                                            {"bn_f", "55.0"},
                                            {"bn_s", "100.0"},
                                            {"rt", "ch45"}}));

  // Page 5 doesn't exist, so the query falls back to the last one, index 2. It holds the 45 - 40 =
  // 5 oldest rows and ends with recharge 1.
  shown = cloud::QueryRechargePage(5, 20, "", "");
  ASSERT_EQ(shown.result, 0);
  EXPECT_EQ(shown.pageIndex, 2u);
  ASSERT_EQ(shown.records.size(), 5u);
  EXPECT_EQ(shown.records.back()[0].second, "1.0");

  // Rows 29 to 45 carry February dates, which makes 17 rows and a single page.
  shown = cloud::QueryRechargePage(0, 20, "2024-02-01 00:00:00", "2024-02-28 23:59:59");
  ASSERT_EQ(shown.result, 0);
  EXPECT_EQ(shown.pageCount, 1);
  EXPECT_EQ(shown.records.size(), 17u);

  // With no row in the range there is no last page to fall back to: the index stays as asked, the
  // page count stays unset, and the result is still 0.
  shown = cloud::QueryRechargePage(1, 20, "2023-01-01 00:00:00", "2023-12-31 23:59:59");
  ASSERT_EQ(shown.result, 0);
  EXPECT_TRUE(shown.records.empty());
  EXPECT_EQ(shown.pageIndex, 1u);
  EXPECT_FALSE(shown.pageCount.has_value());
}

// For a level already stored, the unused traffic moves by server traffic minus stored traffic and
// stops at 0. The first case gives 30 + (150 - 100) = 80; the fourth would give 40 - 50 = -10 and
// ends at 0.
TEST_F(AccountTablesTest, ServerTrafficRisingOrFallingMovesTheUnusedTraffic) {
  struct Case {
    double traffic, unused, serverTraffic, expectedUnused;
  };
  const Case cases[] = {
      {100, 30, 150, 80},   // rise: unused grows by the difference
      {150, 80, 100, 30},   // fall: shrinks by it
      {150, 50, 100, 0},    // fall by all that is unused
      {150, 40, 100, 0},    // fall by more
      {100, 30, 100, 30},   // no change
  };
  Open();
  auto* levels = cloud::ClientLevels();
  ASSERT_NE(levels, nullptr);
  std::uint32_t level = 1;
  for (const Case& c : cases) {
    EngineAccount stored = Level(level, c.traffic, c.unused);
    ASSERT_GT(levels->InsertRows(1, &stored), 0);
    // The 999 must not turn up anywhere: for a known level the server's own unused figure is
    // ignored and only its traffic counts.
    EngineAccount server = Level(level, c.serverTraffic, 999);
    server.levelName = "renamed";
    EXPECT_EQ(levels->MergeServerAccount(server), 0);
    const auto& accounts = cloud::EngineAccounts();
    const EngineAccount& row = accounts[level - 1];
    EXPECT_DOUBLE_EQ(row.unused, c.expectedUnused) << c.traffic << " -> " << c.serverTraffic;
    EXPECT_DOUBLE_EQ(row.traffic, c.serverTraffic);
    EXPECT_EQ(row.levelName, "renamed");
    // The total is the unused traffic of the level merged last, not a sum: after the second case
    // it is 30, although the first level still has 80.
    EXPECT_DOUBLE_EQ(Account().trafficTotal, c.expectedUnused);
    EXPECT_EQ(Account().giftEngineName, L"renamed");
    EXPECT_DOUBLE_EQ(std::stod(Query("SELECT unused FROM tblClient WHERE lvl = " +
                                     std::to_string(level))),
                     c.expectedUnused);
    // A new level for each case keeps it from merging into an earlier case's row, and keeps
    // accounts[level - 1] pointing at the row just inserted.
    ++level;
  }
}

TEST_F(AccountTablesTest, ANewLevelIsInsertedAndCountsItsTrafficWhenValid) {
  Open();
  auto* levels = cloud::ClientLevels();
  EXPECT_EQ(levels->MergeServerAccount(Level(3, 200, 150)), 0);
  EXPECT_EQ(levels->MergeServerAccount(Level(4, 50, 50, 0)), 0);
  EXPECT_EQ(Query("SELECT un,lvl,lvl_name,name,traffic,unused,valid FROM tblClient"),
            "O'Brien@7788|3|level 3|澄澜|200.0|150.0|1\n"
            "O'Brien@7788|4|level 4|澄澜|50.0|50.0|0");
  // A level new to the client counts with its full traffic of 200, not with its unused 150. Level
  // 4 is stored too, but being invalid it changes neither the total nor the engine name.
  EXPECT_DOUBLE_EQ(Account().trafficTotal, 200);
  EXPECT_EQ(Account().giftEngineName, L"level 3");
  EXPECT_EQ(cloud::EngineAccounts().size(), 2u);
  EXPECT_EQ(cloud::ClientColumns().size(), 8u);
}

TEST_F(AccountTablesTest, UpdateRowsTakesTheTotalFromTheRowWritten) {
  Open();
  auto* levels = cloud::ClientLevels();
  const EngineAccount rows[] = {Level(1, 100, 10), Level(2, 100, 70)};
  ASSERT_EQ(levels->InsertRows(2, rows), 2);
  // UpdateRows takes indexes into EngineAccounts() and writes what stands there, so the change is
  // made in memory first. Index 1 is level 2, and the total becomes its 65 rather than 10 + 65.
  cloud::EngineAccounts()[1].unused = 65;
  const std::int32_t second = 1;
  EXPECT_EQ(levels->UpdateRows(1, &second), 1);
  EXPECT_DOUBLE_EQ(Account().trafficTotal, 65);
  EXPECT_EQ(Query("SELECT unused FROM tblClient WHERE lvl = 2"), "65.0");
  const std::int32_t outside = 7;
  // An index past the end is skipped and shows only in the count of rows written; an empty request
  // is an error, -2.
  EXPECT_EQ(levels->UpdateRows(1, &outside), 0);
  EXPECT_EQ(levels->UpdateRows(0, nullptr), -2);
  EXPECT_EQ(levels->InsertRows(0, nullptr), -2);
}

TEST_F(AccountTablesTest, LoadingTakesTwentyRowsOfTheAccountAndCutsLongTexts) {
  MakeDb(
      "CREATE TABLE tblClient (id INTEGER PRIMARY KEY,un VARCHAR(200),lvl INTEGER,"
      "lvl_name VARCHAR(200),name VARCHAR(200),traffic double,unused double,valid INTEGER);");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    for (int i = 1; i <= 22; ++i) {
      // The rows of another account alternate with the 22 own ones, so a load that took the first
      // 20 rows without looking at the account would bring in foreign levels. The quoted '12.5' is
      // stored as a number because a double column has REAL affinity.
      std::string sql = "INSERT INTO tblClient VALUES(NULL,'O''Brien@7788'," + std::to_string(i) +
                        ",'" + std::string(61, 'n') + "澄澜澄澜澄澜澄澜澄澜澄澜澄澜澄澜澄澜澄澜澄澜澄澜" +
                        "','澄澜',100,'12.5',1);"
                        "INSERT INTO tblClient VALUES(NULL,'other@1',1,'x','y',1,1,1);";
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
  }
  manager_ = std::make_unique<cloud::CTransCloundManage>();
  const auto& accounts = cloud::EngineAccounts();
  ASSERT_EQ(accounts.size(), 20u);
  EXPECT_EQ(accounts[0].level, 1u);
  EXPECT_EQ(accounts[19].level, 20u);
  // 99 bytes would end inside a character: 61 + 12 whole characters of 3 bytes.
  EXPECT_EQ(accounts[0].levelName, std::string(61, 'n') + "澄澜澄澜澄澜澄澜澄澜澄澜");
  EXPECT_DOUBLE_EQ(accounts[0].unused, 12.5);
  EXPECT_EQ(cloud::ClientLevels()->LoadRows(""), 20);
}

TEST_F(AccountTablesTest, TheSelectionStoreFollowsTheInstalledEngines) {
  MakeDb(
      "CREATE TABLE tblCT (id INTEGER PRIMARY KEY,cn VARCHAR(200),cv VARCHAR(200),"
      "cd VARCHAR(100),cen INTEGER,cr INTEGER,cp VARCHAR(2048),tkey VARCHAR(512),"
      "tcode VARCHAR(512),db DOUBLE,ch VARCHAR(512),cl TEXT);"
      "INSERT INTO tblCT (cn,cv,cr,cp) VALUES('Google','V1',1,'Kivastra.dll');"
      "INSERT INTO tblCT (cn,cv,cr,cp) VALUES('DeepL','V1',2,'Zandel.dll');"
      // An old selection without un, and an engine no longer installed.
      "CREATE TABLE tblCTS (id INTEGER PRIMARY KEY,crs INTEGER,cn VARCHAR(200));"
      "INSERT INTO tblCTS VALUES(NULL,4,'DeepL');"
      "INSERT INTO tblCTS VALUES(NULL,8,'DeepSeek');");
  // Both plugins must lie in the folder before the manager is constructed. The table names .dll
  // files, while the path handed out later is that of the .so beside them.
  cloud_test::FakePlugin google(folder_.Path(), "Kivastra.so");
  cloud_test::FakePlugin deepl(folder_.Path(), "Zandel.so");
  manager_ = std::make_unique<cloud::CTransCloundManage>();
  // Opening the old table gives it the column un and fills it with the current account, also for
  // DeepSeek, which isn't installed.
  EXPECT_EQ(Query("SELECT crs,cn,un FROM tblCTS ORDER BY crs"),
            "4|DeepL|O'Brien@7788\n8|DeepSeek|O'Brien@7788");
  EXPECT_EQ(cloud::GetSelectedEngineNames(), L"DeepL,DeepSeek");

  EXPECT_EQ(cloud::AddSelectedEngine(L"Google"), 0);
  // Adding an engine also drops selections whose engine is gone: DeepSeek at 8 disappears while
  // Google arrives at 1.
  EXPECT_EQ(Query("SELECT crs,cn FROM tblCTS ORDER BY crs"), "1|Google\n4|DeepL");
  EXPECT_EQ(cloud::GetSelectedEngineNames(), L"Google,DeepL");
  const auto selected = cloud::SelectedEngines();
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[1].at(L"cp"), folder_.Wide(L"Zandel.so"));

  EXPECT_EQ(cloud::AddSelectedEngine(L"SomeEngine"), -2);
  EXPECT_EQ(Query("SELECT count(*) FROM tblCTS"), "2");

  // Four values fit only because un was added as the last column. This foreign row has to survive
  // both deletions below.
  Exec("INSERT INTO tblCTS VALUES(NULL,1,'Google','someone@1')");
  EXPECT_EQ(cloud::DeleteSelectedEngines(false, L"Google"), 0);
  EXPECT_EQ(cloud::GetSelectedEngineNames(), L"DeepL");
  EXPECT_EQ(cloud::DeleteSelectedEngines(true, L""), 0);
  EXPECT_EQ(cloud::GetSelectedEngineNames(), L"");
  EXPECT_EQ(Query("SELECT cn,un FROM tblCTS"), "Google|someone@1");

  Exec("DROP TABLE tblCTS");
  EXPECT_EQ(cloud::AddSelectedEngine(L"DeepL"), -1);
  EXPECT_EQ(cloud::GetSelectedEngineNames(), L"");
}

TEST_F(AccountTablesTest, PositionsGiftTrafficAndLanguageNames) {
  const std::pair<const wchar_t*, int> positions[] = {
      {L"Google", 1},   {L"小牛", 2},     {L"墨川远帆", 3}, {L"墨川", 3},     {L"墨远", 3},
      {L"DeepL", 4},    {L"Orlin_35", 5}, {L"Orlin_40", 6}, {L"澄澜F1", 7},   {L"DeepSeek", 8},
      {L"DouBao", 9},   {L"澄澜GAI", 10}};
  for (const auto& [name, position] : positions)
    EXPECT_EQ(cloud::SelectionPosition(name), position) << name;
  // Names are matched with their case: DeepL has a position, deepl has none.
  EXPECT_FALSE(cloud::SelectionPosition(L"deepl"));

  const std::pair<wchar_t, const wchar_t*> names[] = {
      {L'1', L"英语"},   {L'2', L"中文"},     {L'3', L"日语"},     {L'4', L"韩语"},
      {L'5', L"德语"},   {L'6', L"法语"},     {L'7', L"西班牙语"}, {L'8', L"意大利语"},
      {L'9', L"俄语"},   {L'A', L"萄语"},     {L'U', L"土耳其语"}, {L'Y', L"阿拉伯语"},
      {L'a', L"未知语种"}, {L'0', L"未知语种"}};
  for (const auto& [code, name] : names) EXPECT_EQ(cloud::LanguageNameOfCode(code), name);

  EXPECT_EQ(cloud::ReadGiftTrafficBalance(), 0);  // no database
  Open();
  EXPECT_EQ(cloud::ReadGiftTrafficBalance(), 0);
  // An unused traffic of -1 comes back as it is, so callers must expect a negative balance and not
  // only 0 and above.
  const EngineAccount unlimited = Level(1, 0, -1);
  cloud::ClientLevels()->InsertRows(1, &unlimited);
  EXPECT_EQ(cloud::ReadGiftTrafficBalance(), -1);
}

}  // namespace
