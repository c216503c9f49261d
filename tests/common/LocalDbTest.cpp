/*
 * Exercises the helpers around the program's SQLite file data.tc: opening it, testing for tables
 * and columns, adding columns and updating rows. The fixture points the program folder at a
 * scratch folder, builds the file through a connection of its own, closes that and then works
 * through the shared connection. Results are read back with plain SQL, so an update is judged by
 * the stored data and not just by its return code. The connection and the folder are program-wide
 * state, which each test has to release at its end.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "common/Globals.h"
#include "common/LocalDb.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"

namespace {

// A program folder with or without a data.tc of its own.
class LocalDbTest : public testing::Test {
 protected:
  void SetUp() override { common::SetProgramFolder(dir.Wide()); }
  void TearDown() override {
    // Runs before the member dir is destroyed, so the connection is closed while its folder is
    // still there. A connection left open would be handed to the next test with the old file
    // behind it.
    common::CloseLocalDatabase();
    common::SetProgramFolder(L"");
  }
  std::wstring DbPath() const { return dir.Wide(L"data.tc"); }

  // Creates data.tc with the schema given, then opens it through the connection under test.
  sqlite3* CreateAndOpen(const char* schema) {
    sqlite3* setup = nullptr;
    EXPECT_EQ(sqlite3_open(dir.Path().string().append("/data.tc").c_str(), &setup), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(setup, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the real open, so the connection under test finds a finished file and no
    // second user of it.
    sqlite3_close(setup);
    return common::OpenLocalDatabase();
  }

  std::string Query(const char* sql) {
    // Stays null if the statement cannot be prepared; sqlite3_finalize accepts null, so one exit
    // serves both paths.
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(common::OpenLocalDatabase(), sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (!out.empty()) out += "|";
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // A database NULL is spelled out to keep it apart from an empty text, a difference that
        // the tests of column defaults rely on.
        out += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
    }
    sqlite3_finalize(stmt);
    return out;
  }

  platform_test::ScratchFolder dir;
};

// The hyphen in "tbl2024-03" makes it a name that must be quoted in SQL. The index and the view
// are there to be rejected by the table test, and UserName contains "User" to catch a search by
// substring.
constexpr const char* kSchema =
    "create table tblCT (Name varchar(20), UserName varchar(20), Code varchar(20), Num integer);"
    "create table \"tbl2024-03\" (Name text, Chars integer);"
    "create index idxOnly on tblCT (Name);"
    "create view viewOnly as select Name from tblCT;"
    "insert into tblCT values ('DeepL', 'u', 'a', 1), ('Google', 'u', 'b', 2);"
    "insert into \"tbl2024-03\" values ('DeepL', 10);";

TEST_F(LocalDbTest, AMissingFileIsNotCreatedAndGivesNoConnection) {
  EXPECT_EQ(common::OpenLocalDatabase(), nullptr);
  EXPECT_FALSE(platform::FileExists(DbPath()));
  // Without a connection the existence tests and AddLocalColumn answer 1, the same as success, so
  // a 1 does not prove that the table is there. UpdateLocalRows does report the missing
  // connection, with -1.
  EXPECT_EQ(common::LocalTableExists("tblCT"), 1);
  EXPECT_EQ(common::LocalColumnExists("tblCT", "Name"), 1);
  EXPECT_EQ(common::AddLocalColumn("tblCT", "Extra", "VARCHAR(20)"), 1);
  EXPECT_EQ(common::UpdateLocalRows("tblCT", "Num = ?", {std::int64_t{1}}), -1);
}

TEST_F(LocalDbTest, AFileThatIsNoDatabaseGivesNoConnection) {
  // sqlite3_open by itself does not read the header and accepts such a file, so a null result
  // requires that the file's content is looked at as well.
  ASSERT_TRUE(platform::WriteFileAtomic(DbPath(), std::string(4096, 'x')));
  EXPECT_EQ(common::OpenLocalDatabase(), nullptr);
}

TEST_F(LocalDbTest, AFolderNameOutsideTheAnsiCodePageReachesTheFile) {
  std::wstring folder = dir.Wide(L"Ελληνικά ᚠ");
  ASSERT_TRUE(platform::CreateFolders(folder));
  sqlite3* setup = nullptr;
  // SQLite takes its path as UTF-8, so the setup passes the narrow name, while the code under test
  // starts from the wide one.
  ASSERT_EQ(sqlite3_open((dir.Path() / "Ελληνικά ᚠ" / "data.tc").string().c_str(), &setup),
            SQLITE_OK);
  sqlite3_close(setup);
  common::SetProgramFolder(folder);
  EXPECT_NE(common::OpenLocalDatabase(), nullptr);
}

TEST_F(LocalDbTest, TheConnectionIsOpenedOnceAndReopenedOnRequest) {
  sqlite3* first = CreateAndOpen(kSchema);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(common::OpenLocalDatabase(0), first);
  EXPECT_EQ(sqlite3_threadsafe(), 1);  // serialized mode is available in this build
  // Passing 1 asks for a new connection. Its address is not compared with the first one, because
  // an allocator may hand out the same address again; a working query is the useful proof.
  sqlite3* again = common::OpenLocalDatabase(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(common::LocalTableExists("tblCT"), 1);
}

TEST_F(LocalDbTest, TableTestsFindTablesOnly) {
  ASSERT_NE(CreateAndOpen(kSchema), nullptr);
  struct Row {
    const char* table;
    int expected;
  };
  // Names match without regard to case, as SQLite itself treats them. The name with quotes is a
  // plain value that no table has; pasted into the statement it would make the condition true. A
  // null table name answers 1, as a missing connection does.
  for (Row r :
       {Row{"tblCT", 1}, Row{"TBLct", 1}, Row{"tbl2024-03", 1}, Row{"idxOnly", 0},
        Row{"viewOnly", 0}, Row{"tblNone", 0}, Row{"tblCT' or '1'='1", 0}, Row{nullptr, 1}}) {
    EXPECT_EQ(common::LocalTableExists(r.table), r.expected) << (r.table ? r.table : "null");
  }
}

TEST_F(LocalDbTest, ColumnTestsLookAtTheColumnsNotAtTheDefinitionText) {
  ASSERT_NE(CreateAndOpen(kSchema), nullptr);
  struct Row {
    const char* table;
    const char* column;
    int expected;
  };
  // The two nulls differ: a null column answers 0, but a null table answers 1.
  for (Row r : {Row{"tblCT", "Name", 1}, Row{"tblCT", "username", 1},
                Row{"tblCT", "User", 0},     // a substring of UserName
                Row{"tblCT", "CT", 0},       // a substring of the table's name
                Row{"tblCT", "varchar", 0},  // a word of the definition
                Row{"tblNone", "Name", 0}, Row{"tblCT", nullptr, 0}, Row{nullptr, "Name", 1}}) {
    EXPECT_EQ(common::LocalColumnExists(r.table, r.column), r.expected)
        << (r.table ? r.table : "null") << "/" << (r.column ? r.column : "null");
  }
}

TEST_F(LocalDbTest, AddingAColumn) {
  ASSERT_NE(CreateAndOpen(kSchema), nullptr);
  EXPECT_EQ(common::AddLocalColumn("tblCT", "Price", "VARCHAR(20)"), 1);
  EXPECT_EQ(common::LocalColumnExists("tblCT", "Price"), 1);
  // A 0 covers both a column that exists already and a table that does not, so the caller cannot
  // tell them apart from the result.
  EXPECT_EQ(common::AddLocalColumn("tblct", "Price", "VARCHAR(20)"), 0);  // exists already
  EXPECT_EQ(common::AddLocalColumn("tblNone", "Price", "VARCHAR(20)"), 0);
  EXPECT_EQ(common::AddLocalColumn("tbl2024-03", "Cost", "REAL"), 1);
  // A quote inside the name has to be doubled when the name is quoted. An empty type is allowed,
  // since SQLite columns need none.
  EXPECT_EQ(common::AddLocalColumn("tblCT", "Odd\"Name", ""), 1);
  EXPECT_EQ(common::LocalColumnExists("tblCT", "Odd\"Name"), 1);
  // A type that is no type name never reaches the statement.
  EXPECT_EQ(common::AddLocalColumn("tblCT", "Bad", "TEXT); drop table tblCT; --"), 0);
  EXPECT_EQ(common::LocalTableExists("tblCT"), 1);
  EXPECT_EQ(common::LocalColumnExists("tblCT", "Bad"), 0);
}

// The cloud tables add columns with defaults; anything beyond one column definition is refused.
TEST_F(LocalDbTest, AColumnDefinitionMayCarryADefaultAndNothingElse) {
  ASSERT_NE(CreateAndOpen(kSchema), nullptr);
  struct Row {
    const char* column;
    const char* type;
    int expected;
    const char* stored;  // the new column's value in the row of "DeepL"
  };
  // Accepted are a type, with a length if wanted, and one literal default: a signed number, a
  // closed quoted text or NULL. A comma, an expression, a comment, a further clause or a bare word
  // gets the whole definition refused. Accepted columns stay in the table for the following rows,
  // so each row needs a new name.
  for (Row r : {
           Row{"Flag", "INTEGER DEFAULT -1", 1, "-1"},
           Row{"Note", "TEXT DEFAULT ''", 1, ""},
           Row{"Quote", "varchar(20) default 'it''s'", 1, "it's"},
           Row{"Rate", "REAL DEFAULT +0.5", 1, "0.5"},
           Row{"Money", "DECIMAL(10, 2)", 1, "NULL"},
           Row{"Empty", "TEXT DEFAULT NULL", 1, "NULL"},
           Row{"Bare", "DEFAULT 7", 1, "7"},
           Row{"Two", "INTEGER, Other TEXT", 0, nullptr},
           Row{"After", "TEXT DEFAULT 'x', y INT", 0, nullptr},
           Row{"Expr", "TEXT DEFAULT (random())", 0, nullptr},
           Row{"Check", "INTEGER DEFAULT -1 CHECK (1)", 0, nullptr},
           Row{"Open", "TEXT DEFAULT 'unterminated", 0, nullptr},
           Row{"Comment", "TEXT -- rest", 0, nullptr},
           Row{"Block", "TEXT /* c */", 0, nullptr},
           Row{"Stmt", "TEXT; drop table tblCT", 0, nullptr},
           Row{"Word", "TEXT DEFAULT abc", 0, nullptr},
       }) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(common::AddLocalColumn("tblCT", r.column, r.type), r.expected);
    EXPECT_EQ(common::LocalColumnExists("tblCT", r.column), r.expected);
    // SQLite gives existing rows the default of an added column, so the row of "DeepL" shows how
    // the literal was understood: 'it''s' is stored as it's. Refused definitions have no column to
    // read.
    if (r.stored)
      EXPECT_EQ(Query(("select \"" + std::string(r.column) + "\" from tblCT where Name = 'DeepL'")
                          .c_str()),
                r.stored);
  }
  // The second columns smuggled in after a comma must not exist either, which shows that no part
  // of the definition was run.
  EXPECT_EQ(common::LocalColumnExists("tblCT", "Other"), 0);
  EXPECT_EQ(common::LocalColumnExists("tblCT", "y"), 0);
  EXPECT_EQ(common::LocalTableExists("tblCT"), 1);
}

TEST_F(LocalDbTest, UpdatesBindTheirValues) {
  ASSERT_NE(CreateAndOpen(kSchema), nullptr);
  // Values fill the question marks from left to right, those in the WHERE part included. The text
  // with a quote and a comment mark must arrive unchanged, because it is bound and never becomes
  // part of the statement.
  EXPECT_EQ(common::UpdateLocalRows("tblCT", "Code = ?, Num = ? WHERE Name = ?",
                                    {std::string("it's ' -- x"), std::int64_t{9}, "DeepL"}),
            0);
  EXPECT_EQ(Query("select Code || ':' || Num from tblCT order by Name"), "it's ' -- x:9|b:2");
  // The assignments may refer to the old value: 10 + 5 gives 15. Without a WHERE part the update
  // applies to the whole table.
  EXPECT_EQ(common::UpdateLocalRows("tbl2024-03", "Chars = Chars + ?", {std::int64_t{5}}), 0);
  EXPECT_EQ(Query("select Chars from \"tbl2024-03\""), "15");
  EXPECT_EQ(common::UpdateLocalRows("tblCT", "Code = NULL WHERE Name = 'Google'"), 0);
  EXPECT_EQ(Query("select Code from tblCT where Name = 'Google'"), "NULL");
}

TEST_F(LocalDbTest, FailingUpdatesSayMinusTwoAndChangeNothing) {
  ASSERT_NE(CreateAndOpen(kSchema), nullptr);
  struct Row {
    const char* table;
    const char* assignments;
    std::vector<common::SqlValue> values;
  };
  // Covers an unknown or null table, an unknown column, too few and too many values, and a second
  // statement after a semicolon. The count of values must fit the question marks exactly; SQLite
  // itself would take an unbound one as NULL.
  for (const Row& r :
       {Row{"tblNone", "Num = 1", {}}, Row{nullptr, "Num = 1", {}},
        Row{"tblCT", "NoSuchColumn = 1", {}}, Row{"tblCT", "Num = ? WHERE Name = ?", {"x"}},
        Row{"tblCT", "Num = ?", {std::int64_t{1}, std::int64_t{2}}},
        Row{"tblCT", "Num = 5; delete from tblCT", {}}}) {
    EXPECT_EQ(common::UpdateLocalRows(r.table, r.assignments, r.values), -2) << r.assignments;
  }
  // Both rows still hold their first numbers, so not even the valid "Num = 5" before the semicolon
  // was run.
  EXPECT_EQ(Query("select Num from tblCT order by Name"), "1|2");
}

TEST_F(LocalDbTest, WorkersShareTheConnection) {
  ASSERT_NE(CreateAndOpen(kSchema), nullptr);
  constexpr int kThreads = 4, kUpdates = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      // The addition happens inside the SQL statement, so no thread can overwrite another's step
      // with a stale number read earlier.
      for (int i = 0; i < kUpdates; ++i)
        EXPECT_EQ(common::UpdateLocalRows("tblCT", "Num = Num + ? WHERE Name = ?",
                                          {std::int64_t{1}, "Google"}),
                  0);
    });
  }
  // Each thread has to be joined before the total is read, and a std::thread destroyed while still
  // joinable would end the program.
  for (auto& th : threads) th.join();
  // Google starts with 2, and 4 threads with 50 updates each add 200, so 202 is expected; a lost
  // update would show as a smaller number.
  EXPECT_EQ(Query("select Num from tblCT where Name = 'Google'"),
            std::to_string(2 + kThreads * kUpdates));
}

}  // namespace
