/*
 * Checks how stored translation calls and recharge rows become pages and display texts, working on
 * a real usage database. A typical test names a monthly table, prepares it, adds calls and then
 * loads a page by its zero-based number. The table has to be prepared before calls are added.
 * Other tests build tables by hand with SQL to get an older layout or a failing update. The
 * recharge history test passes its query results on to the pager, tying the page count to the
 * flags shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/ClientM.h"
#include "cloud/CloudAccount.h"
#include "cloud/RechargeLogic.h"
#include "cloud/RecordQuery.h"
#include "cloud/TransTask.h"
#include "UsageDbTest.h"

namespace {

using cloud::Account;

class RecordQueryTest : public cloud_test::UsageDbTest {
 protected:
  // Reduces a page to its source texts in row order, so one comparison covers both which rows came
  // back and how they are sorted.
  static std::vector<std::wstring> Sources(const cloud::TranslationRecordPage& page) {
    std::vector<std::wstring> out;
    for (const auto& row : page.rows) out.push_back(row.source);
    return out;
  }
};

TEST_F(RecordQueryTest, AMonthIsPagedNewestFirstOverTheAccountsSuccessfulCalls) {
  const std::string table = cloud::RecordTableName(false, 2025, 3);
  ASSERT_EQ(table, "tbl2025-03");
  ASSERT_TRUE(cloud::PrepareUsageTable(table, false));
  for (int i = 1; i <= 45; ++i) {
    // Odd calls are stored under the user name and even ones under kKey. Both count as the same
    // account, so all 45 belong to its pages.
    AddCall(table, i % 2 ? "O'Brien" : kKey, "s" + std::to_string(i));
    // At 10, 20, 30 and 40 three extra rows are added that must not count. The name with two
    // apostrophes would match if the account name were escaped twice in the query.
    if (i % 10 == 0) {
      AddCall(table, "Other", "other" + std::to_string(i));
      AddCall(table, "O''Brien", "quoted" + std::to_string(i));  // not the same name
      AddCall(table, "O'Brien", "failed" + std::to_string(i), "8604");
    }
  }
  struct Case {
    int page, shownPage;
    // 45 rows at 20 a page make two full pages and one of 5. Page 7 lies past the end and is
    // brought back to the last page, 2.
    std::size_t rows;
    const wchar_t *newest, *oldest;
  } cases[] = {{0, 0, 20, L"s45", L"s26"}, {1, 1, 20, L"s25", L"s6"},
               {2, 2, 5, L"s5", L"s1"},    {7, 2, 5, L"s5", L"s1"}};
  for (const Case& c : cases) {
    auto page = cloud::LoadTranslationRecordPage(table, c.page, 20);
    ASSERT_TRUE(page) << c.page;
    EXPECT_EQ(page->pageCount, 3);
    EXPECT_EQ(page->page, c.shownPage);
    const auto sources = Sources(*page);
    ASSERT_EQ(sources.size(), c.rows);
    EXPECT_EQ(sources.front(), c.newest);
    EXPECT_EQ(sources.back(), c.oldest);
    // The unwanted rows start with "o", "q" or "f", so the first letter is enough to expose one.
    for (const auto& source : sources) EXPECT_EQ(source[0], L's') << source;
  }
  EXPECT_EQ(cloud::RechargePager(3, 2).next, false);
  // Another account sees only its own rows.
  auto other = cloud::LoadTranslationRecordPage(table, 0, 20, "Other", "Other@1");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->pageCount, 1);
  // One "Other" row was added at each of 10, 20, 30 and 40.
  EXPECT_EQ(other->rows.size(), 4u);
}

// A missing table, an empty one and one with only failed calls give the same empty result, so a
// caller cannot tell them apart. One successful call is enough to get a page.
TEST_F(RecordQueryTest, NothingToShowGivesNoPage) {
  const std::string table = cloud::RecordTableName(true, 2025, 4);
  ASSERT_EQ(table, "tbl_2_2025-04");
  EXPECT_FALSE(cloud::LoadTranslationRecordPage(table, 0, 20));  // no table
  ASSERT_TRUE(cloud::PrepareUsageTable(table, true));
  EXPECT_FALSE(cloud::LoadTranslationRecordPage(table, 0, 20));  // no rows
  AddCall(table, "O'Brien", "failed", "8604");
  EXPECT_FALSE(cloud::LoadTranslationRecordPage(table, 0, 20));  // only a failed call
  AddCall(table, "O'Brien", "ok");
  auto page = cloud::LoadTranslationRecordPage(table, 0, 20);
  ASSERT_TRUE(page);
  EXPECT_EQ(Sources(*page), std::vector<std::wstring>{L"ok"});
}

TEST_F(RecordQueryTest, AnOlderTableGainsTheResultColumnsAndItsRowsCount) {
  // This layout lacks the "ec" and "ed" columns. Loading a page adds them and marks the existing
  // rows as successful, since otherwise the filter on successful calls would hide them. Reading a
  // page can therefore change the table.
  const char* older =
      "CREATE TABLE \"tbl2024-12\" (id INTEGER PRIMARY KEY,un VARCHAR(100),cn VARCHAR(100),"
      "fr VARCHAR(50),'to' VARCHAR(50),ot TEXT,dt TEXT,dd VARCHAR(50));";
  Exec(older);
  // The doubled apostrophe is SQL quoting; the stored name is O'Brien.
  Exec("INSERT INTO \"tbl2024-12\" (un,cn,fr,'to',ot,dt,dd) VALUES('O''Brien','e','3','2','a',"
       "'b','2024-12-01 08:00:00'),('O''Brien','e','3','2','c','d','2024-12-02 08:00:00')");
  auto page = cloud::LoadTranslationRecordPage("tbl2024-12", 0, 20);
  ASSERT_TRUE(page);
  EXPECT_EQ(Sources(*page), (std::vector<std::wstring>{L"c", L"a"}));
  EXPECT_EQ(Query("SELECT ec,ed FROM \"tbl2024-12\""), "9000|Success\n9000|Success");
}

TEST_F(RecordQueryTest, WhenTheMarkingFailsEveryRowOfTheAccountCounts) {
  // The trigger aborts each UPDATE but does not stop a column from being added. So "ec" exists
  // afterwards and stays NULL, and the page is loaded without the success filter. The account
  // filter still holds, which keeps the "Other" row out.
  Exec("CREATE TABLE \"tbl2024-11\" (id INTEGER PRIMARY KEY,un VARCHAR(100),cn VARCHAR(100),"
       "fr VARCHAR(50),'to' VARCHAR(50),ot TEXT,dt TEXT,dd VARCHAR(50));"
       "CREATE TRIGGER keep BEFORE UPDATE ON \"tbl2024-11\" BEGIN SELECT RAISE(ABORT,'no'); END;"
       "INSERT INTO \"tbl2024-11\" (un,ot) VALUES('O''Brien','a'),('Other','b');");
  auto page = cloud::LoadTranslationRecordPage("tbl2024-11", 0, 20);
  ASSERT_TRUE(page);
  EXPECT_EQ(Sources(*page), std::vector<std::wstring>{L"a"});
  EXPECT_EQ(Query("SELECT ec FROM \"tbl2024-11\" WHERE un = 'Other'"), "NULL");
}

TEST_F(RecordQueryTest, ShownTextsAreCutAndNamed) {
  const std::string table = cloud::RecordTableName(false, 2025, 5);
  ASSERT_TRUE(cloud::PrepareUsageTable(table, false));
  // Of the 250 characters 200 are kept and six dots follow. The engine name ends before its
  // underscore, and 10 and 30 become language names.
  AddCall(table, "O'Brien", std::string(250, 'x'), "9000", "澄澜_v2", 10, 30);
  auto page = cloud::LoadTranslationRecordPage(table, 0, 20);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->rows.size(), 1u);
  const cloud::TranslationRecord& row = page->rows[0];
  EXPECT_EQ(row.engine, L"澄澜");
  EXPECT_EQ(row.sourceLanguage, L"萄语");
  EXPECT_EQ(row.targetLanguage, L"土耳其语");
  EXPECT_EQ(row.source, std::wstring(200, L'x') + L"......");
  EXPECT_EQ(row.date, L"2025-03-04 10:00:00");
}

TEST(RecordTexts, LanguageNumbersEngineNamesAndCuts) {
  // A number without a name, such as 11, gives the unknown text, and so does anything that is not
  // wholly a number: "3x" is not read as 3.
  const std::pair<const char*, const wchar_t*> languages[] = {
      {"1", L"英语"},  {"2", L"中文"},       {"3", L"日语"},       {"9", L"俄语"},
      {"10", L"萄语"}, {"30", L"土耳其语"},  {"34", L"阿拉伯语"},  {"11", L"未知语种"},
      {"0", L"未知语种"}, {"", L"未知语种"}, {"abc", L"未知语种"}, {"3x", L"未知语种"},
      {"300", L"未知语种"}};
  for (const auto& [number, name] : languages)
    EXPECT_EQ(cloud::RecordLanguageName(number), name) << number;
  EXPECT_EQ(cloud::RecordEngineName(L"澄澜_通用"), L"澄澜");
  EXPECT_EQ(cloud::RecordEngineName(L"澄澜"), L"澄澜");
  EXPECT_EQ(cloud::RecordEngineName(L"Dorvane"), L"Dorvane");
  // Exactly 200 characters stay whole; the dots appear from 201 on.
  EXPECT_EQ(cloud::RecordText(std::wstring(200, L'y')), std::wstring(200, L'y'));
  EXPECT_EQ(cloud::RecordText(std::wstring(201, L'y')), std::wstring(200, L'y') + L"......");
}

// The recharge history's pager over the account's recharge rows.
TEST_F(RecordQueryTest, RechargeHistoryPagesOfTwenty) {
  Account().balance = 1000;
  struct Case {
    int records;
    const wchar_t *count, *current;
    std::size_t firstPageRows;
    bool next;
  } cases[] = {{45, L"共：3页", L"当前第：1页", 20, true},
               {20, L"共：1页", L"当前第：1页", 20, false},
               {0, L"共：0页", L"当前第：1页", 0, false}};
  for (const Case& c : cases) {
    Exec("DROP TABLE IF EXISTS tblRechage");
    // Adding a record after the drop creates the table again, and deleting its rows leaves it
    // empty. The case with 0 records thus queries an existing table.
    EXPECT_EQ(cloud::AddRechargeRecord(0, "2025-01-01 00:00:00", "init"), 0);
    Exec("DELETE FROM tblRechage");
    for (int i = 0; i < c.records; ++i)
      EXPECT_EQ(cloud::AddRechargeRecord(1, "2025-01-01 00:00:00", "微信"), 0);
    cloud::RechargePage shown = cloud::QueryRechargePage(0, 20, "", "");
    // Unlike the translation records, an empty history is a successful query with no rows.
    EXPECT_EQ(shown.result, 0);
    EXPECT_EQ(shown.records.size(), c.firstPageRows);
    // A page count that is absent is treated as no pages.
    const cloud::PagerView view = cloud::RechargePager(shown.pageCount.value_or(0),
                                                       static_cast<int>(shown.pageIndex));
    EXPECT_EQ(view.countText, c.count);
    EXPECT_EQ(view.currentText, c.current);
    EXPECT_EQ(view.next, c.next);
    EXPECT_FALSE(view.previous);
    if (c.records == 45) {
      shown = cloud::QueryRechargePage(2, 20, "", "");
      EXPECT_EQ(shown.result, 0);
      // Two full pages take 40 of the 45 records, leaving 5 for index 2.
      EXPECT_EQ(shown.records.size(), 5u);
      const cloud::PagerView last = cloud::RechargePager(shown.pageCount.value_or(0),
                                                         static_cast<int>(shown.pageIndex));
      EXPECT_FALSE(last.next);
      EXPECT_FALSE(last.last);
      EXPECT_TRUE(last.previous);
    }
  }
}

}  // namespace
