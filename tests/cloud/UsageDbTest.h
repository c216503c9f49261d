// An opened data.tc of the account "O'Brien" (account key "O'Brien@7788") and the call rows that
// the engine call task writes into the monthly usage tables.
#pragma once
#include <string>

#include "CloudTestDb.h"
#include "cloud/CloudAccount.h"

namespace cloud_test {

class UsageDbTest : public CloudDbTest {
 protected:
  void SetUp() override {
    CloudDbTest::SetUp();
    MakeDb();
    ASSERT_NE(common::OpenLocalDatabase(), nullptr);
    cloud::Account().userName = "O'Brien";
    cloud::Account().accountKey = kKey;
  }
  void TearDown() override {
    cloud::Account().userName.clear();
    cloud::Account().accountKey.clear();
    CloudDbTest::TearDown();
  }
  // A row as the engine call task writes it.
  void AddCall(const std::string& table, const std::string& un, const std::string& source,
               const std::string& ec = "9000", const std::string& engine = "Dorvane",
               int from = 1, int to = 2) {
    Exec("INSERT INTO \"" + table + "\" (un,cn,fr,'to',ot,dt,dd,ec,ed) VALUES('" + Quoted(un) +
         "','" + engine + "','" + std::to_string(from) + "','" + std::to_string(to) + "','" +
         source + "','译 " + source + "','2025-03-04 10:00:00','" + ec + "','x')");
  }
  static std::string Quoted(std::string text) {
    for (std::size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
      text.insert(at, "'");
    return text;
  }
};

}  // namespace cloud_test
