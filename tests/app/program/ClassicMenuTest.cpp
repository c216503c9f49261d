// The classic menus of the started program: every item whose command shows a check state is a
// check item, and its mark follows the setting it stands for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include "StartedProgram.h"
#include "app/ui/CommandBars.h"
#include "app/ui/MainFrame.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

class ClassicMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::wstring config = platform::Utf8ToWide((program_.Home() / "config.ini").string());
    ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"0", config));
    ASSERT_TRUE(program_.Start());
    program_.Settle();
    ui_ = std::make_unique<platform::ScopedRecordingUi>();
  }
  void TearDown() override { ui_.reset(); }

  app::ui::CMainFrame& Frame() {
    return *dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
  }
  wxMenuItem* Item(int id) {
    wxMenuBar* bar = Frame().GetMenuBar();
    return bar ? bar->FindItem(app::ui::ToWxId(id)) : nullptr;
  }
  // The menus as they are about to open.
  void Refresh() {
    wxMenuBar* bar = Frame().GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) bar->GetMenu(i)->UpdateUI(&Frame());
  }

  app_test::StartedProgram program_;
  std::unique_ptr<platform::ScopedRecordingUi> ui_;
};

void Collect(wxMenu* menu, std::vector<wxMenuItem*>& out) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu()) {
      Collect(item->GetSubMenu(), out);
    } else if (!item->IsSeparator()) {
      out.push_back(item);
    }
  }
}

TEST_F(ClassicMenuTest, ItemsWhoseCommandsShowACheckStateAreCheckItems) {
  wxMenuBar* bar = Frame().GetMenuBar();
  ASSERT_NE(bar, nullptr);
  std::vector<wxMenuItem*> items;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) Collect(bar->GetMenu(i), items);
  ASSERT_FALSE(items.empty());
  for (wxMenuItem* item : items) {
    const int id = app::ui::FromWxId(item->GetId());
    // An update that sets the mark whatever it was before gives the item a check state.
    app::CommandRouter& router = Frame().Router();
    const bool shows = router.Serves(id) && (router.Update(id, true).checked != true ||
                                              router.Update(id, false).checked != false);
    EXPECT_EQ(item->IsCheckable(), shows)
        << id << " " << item->GetItemLabelText().utf8_str();
  }
}

TEST_F(ClassicMenuTest, TheMarksFollowTheSettings) {
  struct Case {
    const char* name;
    int command;                 // run first
    std::vector<int> checked;    // then marked
    std::vector<int> unchecked;  // and not
  };
  const Case cases[] = {
      {"a sentence font size", 33171, {33171}, {33169, 33170, 33172, 33191}},
      {"another one", 33174, {33174}, {33171}},
      {"an interactive font height", 33181, {33181}, {33190, 33179, 33192}},
      {"the memory's 100% switch on", 33085, {33085}, {}},
      {"and off", 33085, {}, {33085}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Frame().ExecuteCommand(c.command));
    program_.Settle();
    Refresh();
    for (int id : c.checked) {
      wxMenuItem* item = Item(id);
      ASSERT_NE(item, nullptr) << id;
      EXPECT_TRUE(item->IsChecked()) << id;
    }
    for (int id : c.unchecked) {
      wxMenuItem* item = Item(id);
      ASSERT_NE(item, nullptr) << id;
      EXPECT_FALSE(item->IsChecked()) << id;
    }
  }
}

// The table view stands in the view menu too, as a check item: enabled on a bilingual file,
// where it shows the file's rows in the table, checked there, and the same item leaves the table
// for the bilingual view again. The file's open and new commands wait outside the table.
TEST_F(ClassicMenuTest, TheViewMenuEntersAndLeavesTheTable) {
  wxMenuBar* bar = Frame().GetMenuBar();
  ASSERT_NE(bar, nullptr);
  const int index = bar->FindMenu(L"视图");
  ASSERT_NE(index, wxNOT_FOUND);
  wxMenu* menu = bar->GetMenu(index);
  wxMenuItem* item = menu->FindChildItem(app::ui::ToWxId(common::cmd::ID_BIL_TABLE));
  ASSERT_NE(item, nullptr) << "no table item in the view menu";
  EXPECT_EQ(item->GetItemLabelText(), wxString(L"表格视图"));
  EXPECT_TRUE(item->IsCheckable());
  Refresh();
  EXPECT_FALSE(item->IsEnabled()) << "no bilingual file is open";

  const auto path = program_.Home() / "pump_Bil.rtf";
  std::ofstream(path, std::ios::binary)
      << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0 "
         "\\{0>The pump starts.<\\}0\\{>Pump-target.<0\\}\\par}";
  ui_->files.push_back(platform::Utf8ToWide(path.string()));
  ASSERT_TRUE(Frame().ExecuteCommand(common::cmd::ID_FILE_OPEN));
  program_.Settle();
  const auto click = [&] {
    Refresh();
    ASSERT_TRUE(item->IsEnabled());
    wxCommandEvent event(wxEVT_MENU, item->GetId());
    event.SetEventObject(menu);
    Frame().GetEventHandler()->ProcessEvent(event);
    program_.Settle();
    Refresh();
  };
  EXPECT_FALSE(item->IsChecked());
  click();
  ASSERT_TRUE(common::TableMode());
  EXPECT_NE(Frame().GetPane(app::PaneKind::TableView), nullptr);
  EXPECT_TRUE(item->IsChecked());
  for (int id : {common::cmd::ID_FILE_OPEN, common::cmd::ID_FILE_NEW})
    EXPECT_FALSE(Frame().Router().Update(id).enabled) << id;

  // The translation tool bar's table button shows it pressed.
  wxAuiToolBar* translation = Frame().ClassicCommands()->Bars().at(1);
  const int tool = app::ui::ToWxId(common::cmd::ID_BIL_TABLE);
  ASSERT_NE(translation->FindTool(tool), nullptr);
  EXPECT_EQ(translation->FindTool(tool)->GetKind(), wxITEM_CHECK);
  Frame().RefreshCommandStates();
  EXPECT_TRUE(translation->GetToolToggled(tool));

  click();
  EXPECT_FALSE(common::TableMode());
  EXPECT_FALSE(item->IsChecked());
  Frame().RefreshCommandStates();
  EXPECT_FALSE(translation->GetToolToggled(tool));
  EXPECT_TRUE(Frame().Router().Update(common::cmd::ID_FILE_OPEN).enabled);
  EXPECT_NE(Frame().GetTitle().ToStdWstring().find(L"pump_Bil.rtf"), std::wstring::npos);
}

// A file opened during the run is in the file menu the next time it opens, ahead of the older
// ones, and its entry opens it again.
TEST_F(ClassicMenuTest, TheFileMenuShowsTheRecentFilesOfThisRun) {
  wxMenuBar* bar = Frame().GetMenuBar();
  ASSERT_NE(bar, nullptr);
  wxMenu* file = bar->GetMenu(0);
  const auto open = [&] {
    wxMenuEvent event(wxEVT_MENU_OPEN, 0, file);
    event.SetEventObject(file);
    Frame().GetEventHandler()->ProcessEvent(event);
  };
  const auto label = [&](int n) {
    wxMenuItem* item = file->FindChildItem(app::ui::ToWxId(common::cmd::ID_FILE_MRU_FILE1 + n));
    return item ? item->GetItemLabelText().ToStdWstring() : std::wstring(L"<none>");
  };
  open();
  EXPECT_EQ(label(0), L"最近的文件");
  std::vector<std::wstring> paths;
  for (const char* name : {"first.rtf", "second.rtf"}) {
    const auto path = program_.Home() / name;
    std::ofstream(path, std::ios::binary)
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0 The device.\\par}";
    paths.push_back(platform::Utf8ToWide(path.string()));
    ui_->files.push_back(paths.back());
    EXPECT_TRUE(Frame().ExecuteCommand(common::cmd::ID_FILE_OPEN));
    program_.Settle();
  }
  open();
  EXPECT_EQ(label(0), L"1 " + paths[1]);
  EXPECT_EQ(label(1), L"2 " + paths[0]);
  EXPECT_EQ(label(2), L"<none>");
  // The place stays where it was: after 另存为, before the exit item.
  size_t at = 0;
  ASSERT_NE(file->FindChildItem(app::ui::ToWxId(common::cmd::ID_FILE_MRU_FILE1), &at), nullptr);
  EXPECT_EQ(file->FindItemByPosition(at - 2)->GetId(),
            app::ui::ToWxId(common::cmd::ID_FILE_SAVE_AS_60));
  EXPECT_EQ(file->FindItemByPosition(at + 3)->GetId(), app::ui::ToWxId(common::cmd::ID_APP_EXIT));

  EXPECT_TRUE(Frame().ExecuteCommand(common::cmd::ID_FILE_MRU_FILE1 + 1));
  program_.Settle();
  EXPECT_EQ(Frame().GetTitle().ToStdWstring().find(L"first.rtf"), 0u);
}

}  // namespace
