/*
 * Tests the window where a user picks and orders translation engines, from the database rows it
 * loads to the rows it saves. The fixture fills the engine and selection tables, installs a fake
 * plug-in for each engine and creates the manager; the test then adds and moves entries and
 * compares the window, the table and the names handed to the apply callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "app/gui/GuiTestSupport.h"
#include "cloud/CloudAccount.h"
#include "cloud/CloudTestDb.h"
#include "cloud/FakePlugin.h"
#include "cloud/TransCloundManage.h"
#include "cloud/ui/TransCloudSet.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "ListCell.h"

namespace {

using Texts = std::vector<std::wstring>;

using cloud_ui_test::Cell;

class TransCloudSetTest : public cloud_test::CloudDbTest {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    CloudDbTest::SetUp();
    MakeDb(cloud_test::kEngineTablesSchema);
    const char* engines[][3] = {{"澄澜", "1", "VelumirF1"}, {"Google", "2", "Kivastra"},
                                {"DeepL", "3", "Zandel"}, {"小牛", "4", "Pallory"}};
    for (const auto& e : engines) {
      // The plug-in file shares its stem with the .dll name in the table row and differs in the
      // extension.
      plugins_.push_back(std::make_unique<cloud_test::FakePlugin>(folder_.Path(),
                                                                  std::string(e[2]) + ".so"));
      // This count is what the selected list later shows as 1.234 thousand characters.
      plugins_.back()->Script(R"({"wordsByPrice":1234})");
      Exec(std::string("INSERT INTO tblCT (cn,cv,cr,cp,db) VALUES('") + e[0] + "','V1'," + e[1] +
           ",'" + e[2] + ".dll',0.5)");
    }
    // Position 10 is inserted before 2, so neither insertion order nor comparing the positions as
    // text would give the expected order.
    Exec("INSERT INTO tblCTS (crs,cn,un) VALUES(10,'DeepL','O''Brien@7788')");
    Exec("INSERT INTO tblCTS (crs,cn,un) VALUES(2,'Google','O''Brien@7788')");
    manager_ = std::make_unique<cloud::CTransCloundManage>();
    cloud::Account().balance = 12.5;
    common::TheSettings().defaultEngine = L"DEEPL";
  }
  void TearDown() override {
    // A skipped SetUp made neither database nor manager.
    if (IsSkipped()) return;
    // The manager goes before the database fixture is taken down.
    manager_.reset();
    cloud::Account() = {};
    common::TheSettings().defaultEngine.clear();
    CloudDbTest::TearDown();
  }

  platform::ScopedRecordingUi ui_;
  std::vector<std::unique_ptr<cloud_test::FakePlugin>> plugins_;
  std::unique_ptr<cloud::CTransCloundManage> manager_;
};

TEST_F(TransCloudSetTest, ListsTheEnginesAndSavesAReorderedSelection) {
  Texts applied;
  cloud::ui::TransCloudSetLinks links;
  links.applySelection = [&](const std::wstring& names) { applied.push_back(names); };
  links.toggleF2 = [] { return cloud::ui::TransCloudSetLinks::Switches{1, 1, 0}; };
  auto* dialog = new cloud::ui::CDlgTransCloudSet(nullptr, links, 1, 0, 0);
  dialog->Show();

  wxListCtrl* offered = dialog->Offered();
  ASSERT_EQ(offered->GetItemCount(), 3);  // not the gift engine
  EXPECT_EQ(Cell(offered, 0, 1), L"Google");
  EXPECT_EQ(Cell(offered, 2, 1), L"小牛");
  wxListCtrl* selected = dialog->Selected();
  ASSERT_EQ(selected->GetItemCount(), 2);
  EXPECT_EQ(Cell(selected, 0, 0), L"Google");  // position 2 before 10
  EXPECT_EQ(Cell(selected, 1, 0), L"DeepL");
  EXPECT_EQ(Cell(selected, 0, 1), L"1.234 千字符");
  EXPECT_EQ(dialog->BalanceField()->GetLabel(), L"可用余额:12.500元");
  EXPECT_EQ(dialog->DefaultEngine()->GetStringSelection(), L"DEEPL");
  EXPECT_TRUE(dialog->GiftTrafficBox()->GetValue());
  EXPECT_FALSE(dialog->F2Box()->GetValue());

  // The index counts rows of the offered list, so 2 is 小牛, which joins the selection as its third
  // row.
  dialog->AddEngine(2);
  dialog->AddEngine(0);  // already there
  selected->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  // The highlight must move along with the row: it is set once, and two moves take the row from
  // index 2 to 0.
  dialog->MoveSelected(-1);
  dialog->MoveSelected(-1);
  EXPECT_EQ(dialog->SelectionShown(), (Texts{L"小牛", L"Google", L"DeepL"}));
  dialog->SaveSelection();
  EXPECT_EQ(ui_.LastText(), L"保存成功！");
  // Saving numbers the positions afresh from 1, so the old 2 and 10 are gone.
  EXPECT_EQ(Query("SELECT crs,cn FROM tblCTS ORDER BY crs"), "1|小牛\n2|Google\n3|DeepL");
  EXPECT_EQ(applied, (Texts{L"小牛,Google,DeepL"}));
  dialog->Destroy();
}

}  // namespace
