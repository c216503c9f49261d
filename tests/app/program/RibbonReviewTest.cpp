// The ribbon's review panel (翻译 › 审校) in the started program: the QC-on-confirm switch stands
// there as a toggle button and in the panel's menu beside the QA options, both checked while QC
// on confirm is on, and the button's click turns it off and on again, as the classic
// tool bar's button does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

#include "StartedProgram.h"
#include "app/CommandTables.h"
#include "app/ui/CommandBars.h"
#include "app/ui/MainFrame.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "terms/QualityControl.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

using app_test::WaitFor;

constexpr int kReviewMenuButton = 33601;
constexpr int kQaOptions = 32865;

class RibbonReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::wstring config = platform::Utf8ToWide((program_.Home() / "config.ini").string());
    ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"11", config));
    ASSERT_TRUE(program_.Start());
    program_.Settle();
    ui_ = std::make_unique<platform::ScopedRecordingUi>();
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_NE(frame_->RibbonCommands(), nullptr) << "the ribbon interface";
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); }));
  }
  void TearDown() override { ui_.reset(); }

  // The state the frame's refresh gives the ribbon.
  bool ButtonChecked() {
    frame_->RefreshCommandStates();
    return frame_->RibbonCommands()->Toggled(common::cmd::ID_TRANS_BUTTON_21);
  }
  // The review button's menu as it opens.
  bool MenuItemChecked() {
    const std::vector<app::CommandItem>* items =
        frame_->RibbonCommands()->DropDownMenu(kReviewMenuButton);
    EXPECT_NE(items, nullptr);
    if (!items) return false;
    std::unique_ptr<wxMenu> menu(app::ui::BuildMenu(*items));
    menu->UpdateUI(frame_);
    wxMenuItem* item = menu->FindItem(app::ui::ToWxId(common::cmd::ID_TRANS_BUTTON_21));
    EXPECT_NE(item, nullptr) << "no QC switch in the review menu";
    if (!item) return false;
    EXPECT_TRUE(item->IsCheckable());
    EXPECT_TRUE(item->IsEnabled());
    return item->IsChecked();
  }

  app_test::StartedProgram program_;
  std::unique_ptr<platform::ScopedRecordingUi> ui_;
  app::ui::CMainFrame* frame_ = nullptr;
};

TEST_F(RibbonReviewTest, TheSwitchStandsBesideTheQaOptions) {
  const std::vector<app::CommandItem>* items =
      frame_->RibbonCommands()->DropDownMenu(kReviewMenuButton);
  ASSERT_NE(items, nullptr);
  ASSERT_GE(items->size(), 2u);
  EXPECT_EQ(items->at(items->size() - 2).id, kQaOptions);
  EXPECT_EQ(items->back().id, common::cmd::ID_TRANS_BUTTON_21);
  EXPECT_EQ(items->back().kind, app::ItemKind::CheckBox);
  // The button and the menu item say the same.
  EXPECT_EQ(frame_->RibbonCommands()->ButtonLabel(common::cmd::ID_TRANS_BUTTON_21),
            wxString(L"确认时QC"));
}

TEST_F(RibbonReviewTest, TheButtonTurnsQcOnConfirmOffAndOnAndBothMarksFollow) {
  // Ribbon page 翻译, where the review panel stands.
  frame_->Ribbon()->SetActivePage(static_cast<size_t>(1));
  program_.Settle();
  wxRibbonButtonBar* bar = frame_->RibbonCommands()->ButtonBar(common::cmd::ID_TRANS_BUTTON_21);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(WaitFor([&] { return bar->IsShownOnScreen(); }));
  const bool before = terms::QcOnConfirmIsOn();
  EXPECT_EQ(ButtonChecked(), before);
  EXPECT_EQ(MenuItemChecked(), before);
  for (const bool want : {!before, before}) {
    SCOPED_TRACE(want);
    // The button bar's click, as the bar sends it up to the frame.
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, common::cmd::ID_TRANS_BUTTON_21,
                                 bar, bar->GetItemById(common::cmd::ID_TRANS_BUTTON_21));
    click.SetEventObject(bar);
    bar->ProcessWindowEvent(click);
    ASSERT_TRUE(WaitFor([&] { return terms::QcOnConfirmIsOn() == want; }))
        << "the button did not turn QC on confirm " << (want ? "on" : "off");
    EXPECT_EQ(ButtonChecked(), want);
    EXPECT_EQ(MenuItemChecked(), want);
    EXPECT_EQ(common::settings::ReadText(common::settings::keys::Qc), want ? L"YES" : L"NO");
  }
}

}  // namespace
