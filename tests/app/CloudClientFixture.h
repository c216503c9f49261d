// The application's cloud client over a real data.tc in a scratch program folder, with engines
// installed as copies of the fake plug-in, an account row the server knows, and the fake account
// server as [CLOUDS] ServerUrl.
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/AccountCloudClient.h"
#include "app/CloudWindows.h"
#include "app/LocalDatabase.h"
#include "cloud/ClientRun.h"
#include "cloud/CloudAccount.h"
#include "cloud/FakePlugin.h"
#include "cloud/SelectedEngines.h"
#include "cloud/TransCloundManage.h"
#include "platform/RecordingUi.h"
#include "support/FakeAccountServer.h"
#include "common/AppSettings.h"

namespace app_test {

namespace account_paths = test_support::account_paths;

// The cloud windows, recording what they were asked to open instead of opening it.
class FakeCloudWindows : public app::ICloudWindows {
 public:
  // Login and ShowHtmlFile add nothing here; they keep lists of their own.
  std::vector<std::wstring> opened;
  std::vector<app::LoginFields> logins;
  // Filled together with logins, so the same index in both belongs to the same call.
  std::vector<int> loginModes;
  // False plays a cancelled login; a test that wants the connection to go on must set it to true.
  bool loginAnswer = false;
  std::vector<int> settings;  // gift traffic, F2, F2 terms of the last settings dialog
  std::vector<std::pair<std::wstring, std::wstring>> htmlFiles;  // control, path
  std::vector<app::AccountPageFields> accountPages;
  std::function<void()> onRechargeModal;  // what paying in the modal dialog does
  // Not owned by the fake; whoever sets it must keep the object alive while the client can ask for
  // it.
  cloud::ICloudServices* documentCloud = nullptr;

  void ShowRecharge() override { opened.push_back(L"recharge"); }
  void ShowRechargeModal() override {
    opened.push_back(L"recharge modal");
    // The check is needed because calling an empty std::function throws. The callback runs before
    // this method returns, just as payment would happen while a modal dialog is open.
    if (onRechargeModal) onRechargeModal();
  }
  void ShowRechargeRecords() override { opened.push_back(L"recharge records"); }
  void ShowTranslationRecords() override { opened.push_back(L"translation records"); }
  void ShowCloudSettings(int giftTraffic, int f2, int f2Terms) override {
    opened.push_back(L"settings");
    // Replaces the earlier values instead of appending, so only the last dialog can be checked.
    settings = {giftTraffic, f2, f2Terms};
  }
  bool Login(const app::LoginFields& fields, int mode) override {
    logins.push_back(fields);
    loginModes.push_back(mode);
    return loginAnswer;
  }
  void ShowHtmlFile(const std::wstring& control, const std::wstring& path) override {
    htmlFiles.emplace_back(control, path);
  }
  void ShowPricePage() override { opened.push_back(L"price page"); }
  void ShowAccountPage(const app::AccountPageFields& fields) override {
    opened.push_back(L"account page");
    accountPages.push_back(fields);
  }
  cloud::ICloudServices* DocumentCloud() override { return documentCloud; }
};

class CloudClientTest : public ProgramFolderTest {
 protected:
  // The base class goes first because it clears the account settings. Li and 42 must match the
  // tblInfo row that MakeDatabase writes, and Li@42 its selection rows.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    common::TheSettings().account.userName = L"Li";
    common::TheSettings().account.userCode = L"42";
    cloud::Account() = {};
    app::SetCloudWindows(nullptr);
  }
  void TearDown() override {
    // Tests often delete the manager themselves, so this call has to work a second time. It comes
    // before the base class closes the local database.
    client_.DeleteCloudManager();
    app::SetCloudWindows(nullptr);
    cloud::Account() = {};
    cloud::CommonFields().clear();
    ProgramFolderTest::TearDown();
  }

  // data.tc with the account's row (balance cb) and the engines installed; selected engines
  // are stored in that order.
  void MakeDatabase(double balance, const std::vector<std::wstring>& installed = {},
                    const std::vector<std::wstring>& selected = {}) {
    // The plug-in is copied only when engines are installed; its file name must equal the cp value
    // in the rows below.
    if (!installed.empty()) cloud_test::FakePlugin(folder_.Path(), "fake.so");
    std::string sql =
        "CREATE TABLE 'tblInfo' (id INTEGER PRIMARY KEY,un VARCHAR(200),uc VARCHAR(200),"
        "cb DOUBLE,ua DOUBLE,ua2 DOUBLE,nn VARCHAR(200));"
        "INSERT INTO tblInfo (un,uc,cb,ua,ua2,nn) VALUES('Li','42'," +
        std::to_string(balance) + ",0,0,' Li@42 ');"
        "CREATE TABLE 'tblCT' (id INTEGER PRIMARY KEY,cn VARCHAR(200),cv VARCHAR(200),"
        "cd VARCHAR(100),cen INTEGER,cr INTEGER,cp VARCHAR(2048),tkey VARCHAR(512),"
        "tcode VARCHAR(512),db DOUBLE,ch VARCHAR(512),cl TEXT);"
        "CREATE TABLE 'tblCTS' (id INTEGER PRIMARY KEY,crs INTEGER,cn VARCHAR(200),"
        "un VARCHAR(100));";
    int rank = 1;
    for (const auto& name : installed)
      sql += "INSERT INTO tblCT (cn,cv,cr,cp,db) VALUES('" + platform::WideToUtf8(name) +
             "','V1.0.0'," + std::to_string(rank++) + ",'fake.so',0.05);";
    // A name without a fixed position takes the running rank, which goes on from the installed
    // engines: after two of them the first such name gets 3.
    for (const auto& name : selected)
      sql += "INSERT INTO tblCTS (crs,cn,un) VALUES(" +
             std::to_string(cloud::SelectionPosition(name).value_or(rank++)) + ",'" +
             platform::WideToUtf8(name) + "','Li@42');";
    sqlite3* db = nullptr;
    // An ASSERT here leaves only this helper, not the calling test, and compiles only because the
    // function returns void.
    ASSERT_EQ(sqlite3_open(platform::WideToUtf8(Path(L"data.tc")).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // EXPECT lets the function run on after an SQL error, so the message is freed and the
    // connection closed.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  // The address lives in config.ini, so a test that deletes that file must call this again.
  void UseServer() { SetConfig(L"CLOUDS", L"ServerUrl", server_.Url("")); }
  void Answer(const test_support::AuthReply& reply) {
    server_.Script(account_paths::kAuth, test_support::Reply::Json(reply.Json()));
  }
  // An authentication answer of a known account with that balance.
  static test_support::AuthReply Balance(double balance, std::string message = {}) {
    test_support::AuthReply reply;
    // One of the codes the client accepts as an answer, so a test overrides co when it wants a
    // refusal.
    reply.co = "300";
    reply.bn = balance;
    if (!message.empty()) reply.ms = message;
    return reply;
  }
  std::size_t RequestsOn(const char* path) const {
    return test_support::BodiesOn(server_, path).size();
  }
  // Gives only the latest text of the pane; earlier ones are found in events_.
  std::wstring Pane(int pane) const { return frame_.GetStatusText(pane); }

  platform::ScopedRecordingUi ui_;
  // The frame keeps a reference to this list, and the client is built from the core, the database
  // and the frame, so the order of these members matters.
  Events events_;
  RecordingFrame frame_{events_};
  app::AppCore core_;
  app::LocalDatabase database_;
  app::AccountCloudClient client_{core_, database_, frame_};
  test_support::FakeHttpServer server_;
};

}  // namespace app_test
