// A program folder with a data.tc made by the test, the account identity, the test credential
// key in config.ini, and plain SQL access to the file beside the shared connection.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/LocalDb.h"
#include "common/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "support/CredentialCipher.h"

namespace cloud_test {

// The installed-engine and selection tables as data.tc holds them.
inline constexpr const char* kEngineTablesSchema =
    "CREATE TABLE tblCT (id INTEGER PRIMARY KEY,cn VARCHAR(200),cv VARCHAR(200),cd VARCHAR(100),"
    "cen INTEGER,cr INTEGER,cp VARCHAR(2048),tkey VARCHAR(512),tcode VARCHAR(512),db DOUBLE,"
    "ch VARCHAR(512),cl TEXT);"
    "CREATE TABLE tblCTS (id INTEGER PRIMARY KEY,crs INTEGER,cn VARCHAR(200),un VARCHAR(100));";

class CloudDbTest : public testing::Test {
 protected:
  void SetUp() override {
    common::SetProgramFolder(folder_.Wide());
    common::TheSettings().account.userName = L"O'Brien";
    common::TheSettings().account.userCode = L"7788";
    common::settings::WriteText(common::settings::keys::CredentialKey,
                                test_support::kTestCredentialKeyText);
  }
  void TearDown() override {
    common::CloseLocalDatabase();
    common::TheSettings().account.userName.clear();
    common::TheSettings().account.userCode.clear();
    common::SetProgramFolder(L"");
  }

  static constexpr const char* kKey = "O'Brien@7788";

  std::filesystem::path DbPath() const { return folder_.Path() / "data.tc"; }

  // data.tc as another program leaves it: empty, or made by the schema given, mode 0644.
  void MakeDb(const char* schema = nullptr) {
    std::ofstream(DbPath(), std::ios::binary).flush();
    if (schema) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
      char* error = nullptr;
      EXPECT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, &error), SQLITE_OK)
          << (error ? error : "");
      sqlite3_free(error);
      sqlite3_close(db);
    }
    chmod(DbPath().c_str(), 0644);
  }

  // Runs SQL on a connection of its own, as another program writes the file.
  void Exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
  }

  // Rows of a query on a connection of its own, columns joined by "|", rows by "\n"; NULL as
  // "NULL".
  std::string Query(const std::string& sql) const {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        bool first = true;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
          if (!first) out += "\n";
          first = false;
          for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            if (i) out += "|";
            const unsigned char* text = sqlite3_column_text(stmt, i);
            out += text ? reinterpret_cast<const char*>(text) : "NULL";
          }
        }
      } else {
        out = std::string("error: ") + sqlite3_errmsg(db);
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
  }

  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
};

}  // namespace cloud_test
