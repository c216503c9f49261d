/*
 * Checks what an engine settings page needs: the engines on offer and their sort order, the stored
 * selection, saving a new one, and the texts for balance, affordable characters and account level.
 * The fixture works on a scratch database and program folder. A test first writes rows and plug-in
 * copies with Installed and Stored, then calls Start, which builds the manager and loads the
 * selection from them. The account and the selected engines are shared by the whole program, so
 * TearDown resets the account.
 */
#include "cloud/EngineSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include "CloudTestDb.h"
#include "FakePlugin.h"
#include "cloud/ClientM.h"
#include "cloud/CloudAccount.h"
#include "cloud/SelectedEngines.h"
#include "cloud/TransCloundManage.h"

namespace {

using Texts = std::vector<std::wstring>;

class EngineSettingsTest : public cloud_test::CloudDbTest {
 protected:
  void SetUp() override {
    CloudDbTest::SetUp();
    MakeDb(cloud_test::kEngineTablesSchema);
  }
  void TearDown() override {
    manager_.reset();
    // The account outlives the fixture; without this reset a balance set by Start would reach the
    // next test.
    cloud::Account() = {};
    CloudDbTest::TearDown();
  }
  // An installed engine on a copy of the fake plug-in (the manager keeps only engines whose
  // plug-in answers).
  cloud_test::FakePlugin& Installed(const std::string& cn, int rank, const std::string& file,
                                    double price = 0.5) {
    // The copy ends in .so while the row below says .dll, because the loader maps the one name to
    // the other. Two engines may share a file, since copying overwrites.
    plugins_.push_back(std::make_unique<cloud_test::FakePlugin>(folder_.Path(), file + ".so"));
    Exec("INSERT INTO tblCT (cn,cv,cr,cp,db) VALUES('" + cn + "','V1'," + std::to_string(rank) +
         ",'" + file + ".dll'," + std::to_string(price) + ")");
    return *plugins_.back();
  }
  // The user name holds an apostrophe, doubled here for SQL and stored as one.
  void Stored(const std::string& cn, int crs) {
    Exec("INSERT INTO tblCTS (crs,cn,un) VALUES(" + std::to_string(crs) + ",'" + cn +
         "','O''Brien@7788')");
  }
  // Call it after the Installed and Stored lines, so that the manager and the selection start from
  // rows and files already in place.
  void Start(double balance = 12.5) {
    manager_ = std::make_unique<cloud::CTransCloundManage>();
    cloud::Account().balance = balance;
    cloud::LoadSelectedEngines();
  }

  std::vector<std::unique_ptr<cloud_test::FakePlugin>> plugins_;
  std::unique_ptr<cloud::CTransCloundManage> manager_;
};

TEST_F(EngineSettingsTest, OffersEveryInstalledEngineButTheGiftOne) {
  Installed("澄澜", 1, "VelumirF1");
  Installed("澄澜F1", 2, "VelumirF1");
  Installed("DeepL", 3, "Zandel");
  Start();
  const auto offered = cloud::OfferedEngines();
  Texts names;
  for (const auto& engine : offered) names.push_back(engine.rank + L" " + engine.name);
  // One name is a prefix of the other, so the left-out engine has to be matched by its whole name.
  EXPECT_EQ(names, (Texts{L"2 澄澜F1", L"3 DeepL"}));
}

TEST_F(EngineSettingsTest, SortFlipsItsDirectionWithEveryClick) {
  std::vector<cloud::OfferedEngine> engines{{L"2", L"b"}, {L"1", L"c"}, {L"3", L"a"}};
  auto names = [&] {
    Texts out;
    for (const auto& e : engines) out.push_back(e.name);
    return out;
  };
  // Column 0 sorts by rank, column 1 by name. The direction is kept between calls and shared by
  // the columns, so the first click on column 1 already sorts descending.
  cloud::SortOfferedEngines(engines, 0);
  EXPECT_EQ(names(), (Texts{L"c", L"b", L"a"}));
  cloud::SortOfferedEngines(engines, 1);
  EXPECT_EQ(names(), (Texts{L"c", L"b", L"a"}));  // descending now
  cloud::SortOfferedEngines(engines, 1);
  EXPECT_EQ(names(), (Texts{L"a", L"b", L"c"}));
}

TEST_F(EngineSettingsTest, StoredSelectionByNumberWithoutEnginesNoLongerInstalled) {
  for (int i = 1; i <= 10; ++i) Installed("E" + std::to_string(i), i, "P" + std::to_string(i));
  // Stored backwards, and up to 10, because sorting the numbers as text would put 10 before 2.
  for (int i = 10; i >= 1; --i) Stored("E" + std::to_string(i), i);
  // Shares number 5 with E5 but has no tblCT row: it is left out of the result and sets the
  // dropped flag.
  Stored("Gone", 5);
  Start();
  bool dropped = false;
  EXPECT_EQ(cloud::StoredSelection(dropped),
            (Texts{L"E1", L"E2", L"E3", L"E4", L"E5", L"E6", L"E7", L"E8", L"E9", L"E10"}));
  EXPECT_TRUE(dropped);
}

TEST_F(EngineSettingsTest, SaveWritesPositionsOneToNInTheOrderShown) {
  Installed("Google", 1, "Kivastra");
  Installed("DeepL", 2, "Zandel");
  Installed("小牛", 3, "Pallory");
  Stored("Google", 1);
  // Another user's row, which the save must leave alone.
  Exec("INSERT INTO tblCTS (crs,cn,un) VALUES(1,'Google','someone@1')");
  Start();
  EXPECT_EQ(cloud::SaveEngineSelection({L"小牛", L"DeepL", L"Google"}), cloud::SelectionSave::Saved);
  EXPECT_EQ(Query("SELECT crs,cn FROM tblCTS WHERE un='O''Brien@7788' ORDER BY crs"),
            "1|小牛\n2|DeepL\n3|Google");
  EXPECT_EQ(Query("SELECT crs,cn FROM tblCTS WHERE un='someone@1'"), "1|Google");
  EXPECT_EQ(cloud::GetSelectedEngineNames(), L"小牛,DeepL,Google");
  EXPECT_EQ(cloud::JoinSelection({L"小牛", L"DeepL"}), L"小牛,DeepL");
}

TEST_F(EngineSettingsTest, AffordableCharsComeFromThePlugin) {
  cloud_test::FakePlugin& plugin = Installed("DeepL", 1, "Zandel", 0.8);
  Installed("Google", 2, "Kivastra");
  Start(20);
  plugin.Script(R"({"wordsByPrice":1234})");
  EXPECT_EQ(cloud::GetAffordableChars(L"DeepL"), 1234);
  EXPECT_DOUBLE_EQ(plugin.Seen().price, 0.8);
  // The file goes after Start, so the engine is still listed but its plug-in cannot be loaded: the
  // answer is 0, as for an unknown name.
  std::filesystem::remove(folder_.Path() / "Kivastra.so");
  EXPECT_EQ(cloud::GetAffordableChars(L"Google"), 0);
  EXPECT_EQ(cloud::GetAffordableChars(L"Nobody"), 0);
  EXPECT_EQ(cloud::AffordableText(1234), L"1.234 千字符");
  EXPECT_EQ(cloud::AffordableText(0), L"0.000 千字符");
  EXPECT_EQ(cloud::BalanceFieldText(12.5), L"可用余额:12.500元");
}

TEST(EngineSettingsTexts, LevelRows) {
  struct Case {
    const char* platform;
    double traffic, unused;
    const wchar_t* trafficText;
    const wchar_t* unusedText;
  };
  // A traffic of -1 stands for unlimited; the unused column then shows 0.000 for 3 and the
  // unlimited text for -1.
  const Case cases[] = {
      {"墨川远帆", 100, 40.5, L"100.000K(墨远)字符", L"40.500"},
      {"澄澜", 50, 12, L"50.000K字符", L"12.000"},
      {"澄澜", -1, 3, L"包年不限量", L"0.000"},
      {"澄澜", -1, -1, L"包年不限量", L"包年不限量"},
  };
  for (const Case& c : cases) {
    cloud::EngineAccount account;
    account.level = 3;
    account.levelName = "金牌";
    account.platformName = c.platform;
    account.traffic = c.traffic;
    account.unused = c.unused;
    const cloud::LevelRow row = cloud::LevelRowOf(account);
    EXPECT_EQ(row.level, L"3");
    EXPECT_EQ(row.name, L"金牌");
    EXPECT_EQ(row.traffic, c.trafficText);
    EXPECT_EQ(row.unused, c.unusedText);
  }
}

}  // namespace
