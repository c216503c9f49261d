// The ribbon, the classic menus and the routing of their commands, on a real frame.
#include <functional>

#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/ribbon/bar.h>

#include "fakes/FakeDocumentClient.h"
#include "app/MainFrameServices.h"
#include "app/AccountCloudClient.h"
#include "app/AppTestSupport.h"
#include "app/CloudCommands.h"
#include "app/TheApp.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "app/CommandTables.h"
#include "app/LocalDatabase.h"
#include "app/gui/GuiTestSupport.h"
#include "app/ui/CommandBars.h"
#include "app/AppCommands.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PaneFactory.h"
#include "platform/RecordingUi.h"

namespace {

using app::ui::CMainFrame;
using app_test::Events;

// The rich-text view as a later part will register it: it serves the sentence command.
class SentenceView : public wxPanel, public app::IPaneView, public app::CommandTable {
 public:
  // The handler keeps a reference to the caller's log, so the log has to outlive the view; the
  // fixture closes its frame before its own members go.
  SentenceView(wxWindow* parent, Events& events) : wxPanel(parent) {
    Add(common::cmd::ID_TRANS_ASENT, [&events] { events.push_back(L"translate current"); });
  }
  app::PaneKind Kind() const override { return app::PaneKind::RichTextView; }
};

// Fixture for frames built over a fake document and a fake cloud. Settings and config values a
// test depends on go in before Make, because the frame takes them up as it starts.
class CommandSurfacesTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    // Without a display this returns from SetUp at once. TearDown still runs then, with frame_
    // null.
    VELUMIR_REQUIRE_DISPLAY();
    ProgramFolderTest::SetUp();
    common::TheSettings().ribbonStyle = L"11";
    common::SetDirection(common::Direction::FromCode(L"12"));
    SetConfig(L"RIBBON", L"CATEGORY", L"1");
    // The factory must be in place before Make, since a frame builds its panes as it is made. The
    // earlier factory comes back as the result and is kept, because the registration outlives the
    // test while the lambda points into this fixture.
    previous_ = app::ui::RegisterPaneFactory(app::PaneKind::RichTextView, [this](wxWindow* p) {
      return new SentenceView(p, events_);
    });
  }
  void TearDown() override {
    // A test that has closed its frame must have set frame_ to null, or the window would be closed
    // a second time through a stale pointer.
    if (frame_) {
      frame_->Close(true);
      // wx deletes a closed top-level window later, with its pending work. No event loop runs
      // here, so these calls give it the chance.
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
    app::ui::RegisterPaneFactory(app::PaneKind::RichTextView, previous_);
    ProgramFolderTest::TearDown();
  }
  CMainFrame& Make() {
    // wx owns the frame and deletes it after closing; frame_ only refers to it. A test that wants
    // a second frame calls CloseFrame first, since this line overwrites the pointer.
    frame_ = new CMainFrame(document_, cloud_, platform::kDefaultRegistryKey);
    frame_->Show();
    return *frame_;
  }
  void CloseFrame() {
    frame_->Close(true);
    frame_ = nullptr;
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
  // Handles the command at once, without an event loop, so its effects can be checked on the next
  // line. The result tells whether a handler took it.
  bool SendMenu(int command) {
    wxCommandEvent event(wxEVT_MENU, app::ui::ToWxId(command));
    event.SetEventObject(frame_);
    return frame_->GetEventHandler()->ProcessEvent(event);
  }

  platform::ScopedRecordingUi ui_;
  // Declared before the two fakes built on it, so it is constructed before them and destroyed
  // after them.
  Events events_;
  app_test::FakeCloud cloud_{events_};
  app_test::FakeDocument document_{events_};
  app::ui::PaneFactory previous_;
  CMainFrame* frame_ = nullptr;
};

// (command, label) of every item of a wx menu, depth first.
void MenuItems(wxMenu* menu, std::vector<std::pair<int, std::wstring>>& out) {
  // A submenu adds its items but no entry of its own, and separators are dropped. The wx id is
  // turned back into the command id so that the result can be compared with the tables.
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu()) {
      MenuItems(item->GetSubMenu(), out);
    } else if (!item->IsSeparator()) {
      out.emplace_back(app::ui::FromWxId(item->GetId()), item->GetItemLabel().ToStdWstring());
    }
  }
}

// Walks a command table in the same order as MenuItems walks a menu, so the two lists can be
// compared entry by entry. Entries with id 0 are left out here but not there: one that turned up
// in the menu would make the lists differ.
void TableItems(const std::vector<app::CommandItem>& items,
                std::vector<std::pair<int, std::wstring>>& out) {
  for (const auto& item : items) {
    if (item.IsSubmenu()) {
      TableItems(item.items, out);
    } else if (!item.IsSeparator() && item.id != 0) {
      out.emplace_back(item.id, app::ui::MenuLabel(item).ToStdWstring());
    }
  }
}

TEST_F(CommandSurfacesTest, MenuBarAndRibbonCarryTheTablesIdsAndTexts) {
  common::TheSettings().ribbonStyle = L"0";
  CMainFrame& classic = Make();
  std::vector<std::pair<int, std::wstring>> shown;
  std::vector<std::pair<int, std::wstring>> table;
  wxMenuBar* bar = classic.GetMenuBar();
  // An assertion that stops the test, because the loop below indexes the table with the menu bar's
  // positions.
  ASSERT_EQ(bar->GetMenuCount(), app::ClassicMenu().size());
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    EXPECT_EQ(bar->GetMenuLabel(i).ToStdWstring(), app::ClassicMenu()[i].text);
    MenuItems(bar->GetMenu(i), shown);
    TableItems(app::ClassicMenu()[i].items, table);
  }
  // One comparison covers ids, texts, order and number of items over all the menus together.
  EXPECT_EQ(shown, table);
  // No stock key comes with the exit item, and a label key is no accelerator.
  wxMenuItem* exit = bar->FindItem(app::ui::ToWxId(common::cmd::ID_APP_EXIT));
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->GetAccel(), nullptr);
  wxMenuItem* highlight = bar->FindItem(app::ui::ToWxId(common::cmd::ID_CHAR_HIGHLIGHT));
  // GetAccel gives the caller a new entry to delete, or null when the item has no accelerator.
  std::unique_ptr<wxAcceleratorEntry> highlightKey(highlight->GetAccel());
  EXPECT_EQ(highlightKey, nullptr);
  wxMenuItem* translate = bar->FindItem(app::ui::ToWxId(common::cmd::ID_TRANS_ASENT));
  std::unique_ptr<wxAcceleratorEntry> translateKey(translate->GetAccel());
  ASSERT_NE(translateKey, nullptr);
  EXPECT_EQ(translateKey->GetKeyCode(), 'J');
  CloseFrame();

  common::TheSettings().ribbonStyle = L"11";
  CMainFrame& ribbon = Make();
  ASSERT_NE(ribbon.RibbonCommands(), nullptr);
  std::vector<std::pair<int, std::wstring>> expected;
  // A std::function rather than auto, so that the lambda can call itself for nested groups. A
  // group contributes its elements but no entry of its own, and elements with id 0 are passed
  // over.
  std::function<void(const std::vector<app::CommandItem>&)> walk =
      [&](const std::vector<app::CommandItem>& items) {
        for (const auto& item : items) {
          if (item.kind == app::ItemKind::Group) walk(item.items);
          if (item.id == 0 || item.kind == app::ItemKind::Group) continue;
          // Boxes are looked up one by one instead of being gathered, because the list compared
          // below is that of the buttons.
          if (item.kind == app::ItemKind::Box || item.kind == app::ItemKind::FontBox) {
            EXPECT_NE(ribbon.RibbonCommands()->Box(item.id), nullptr) << item.id;
          } else {
            expected.emplace_back(item.id, item.text);
          }
        }
      };
  for (const auto& panel : app::RibbonPanels()) walk(panel.elements);
  std::vector<std::pair<int, std::wstring>> shownButtons;
  for (const auto& [id, label] : ribbon.RibbonCommands()->Buttons()) {
    // The language buttons show the direction's languages instead of their table texts.
    if (id == common::cmd::ID_BN_SOURCE || id == common::cmd::ID_BN_TARGET) {
      // Putting in the table text keeps the button's id and place in the comparison; what it
      // really shows is checked after it.
      shownButtons.emplace_back(id, app::CommandText(id));
    } else {
      shownButtons.emplace_back(id, label.ToStdWstring());
    }
  }
  EXPECT_EQ(shownButtons, expected);
  // The language buttons show the direction's languages.
  EXPECT_EQ(ribbon.RibbonCommands()->ButtonLabel(common::cmd::ID_BN_SOURCE), L"英文");
  // SetUp chose the direction with code "12", which is English to Chinese here.
  EXPECT_EQ(ribbon.RibbonCommands()->ButtonLabel(common::cmd::ID_BN_TARGET), L"中文");
}

TEST_F(CommandSurfacesTest, CommandsReachTheirHandlersAndTheRestIsDisabled) {
  // The same value the frame stores once its quick-access question has been answered, as the
  // category test below shows.
  SetConfig(L"RQX60", L"QABARPROMPT", L"0");
  app::NullMainFrame commandFrame;
  fakes::FrameClient document(commandFrame);
  app::AppCommands appCommands(app::TheApp(), document);
  CMainFrame& frame = Make();
  app::LocalDatabase database;
  app::AccountCloudClient cloud(app::TheApp(), database, frame);
  app::AddCloudCommands(appCommands, cloud);
  // The frame gets the address of a local object, so it has to be closed before the test body
  // ends; the exit command below does that.
  frame.SetAppCommands(&appCommands);
  EXPECT_TRUE(SendMenu(common::cmd::ID_TRANS_ASENT));  // frame -> work view
  // Comparing the whole log also shows that the command ran just once.
  EXPECT_EQ(events_, Events{L"translate current"});
  app::CommandRouter& router = frame.Router();
  for (int id : app::AllTableCommands()) {
    if (id == common::cmd::ID_TRANS_ASENT) continue;  // this test's view serves it
    // The document's and the views' own commands need the real document and views, which this
    // frame does not have.
    if (app::ServedByDocument(id) || app::ServedByViews(id)) continue;
    // Checked in both directions: a command without a handler fails unless it is listed as
    // awaiting one, and a listed command fails as soon as something serves it.
    EXPECT_EQ(router.Serves(id), !app::AwaitsHandler(id)) << id;
  }
  EXPECT_FALSE(router.Update(common::cmd::ID_BIL_PRETRANS).enabled);

  // The quick-access toggle is the frame's: checked, written at once.
  EXPECT_FALSE(router.Update(common::cmd::ID_CHECK_QATOOLBAR).checked);
  EXPECT_TRUE(SendMenu(common::cmd::ID_CHECK_QATOOLBAR));
  EXPECT_TRUE(router.Update(common::cmd::ID_CHECK_QATOOLBAR).checked);
  EXPECT_EQ(Config(L"RIBBON", L"QATOOLBAR"), L"1");
  EXPECT_EQ(frame.RibbonCommands()->QuickAccess(), app::QuickAccessDefaults());  // "翻译"

  // Exit from the menu closes the frame.
  EXPECT_TRUE(SendMenu(common::cmd::ID_APP_EXIT));
  // The exit command has already closed the frame, so the pointer is dropped before the pending
  // deletion runs and TearDown leaves it alone.
  frame_ = nullptr;
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(app::HasMainFrame());
}

TEST_F(CommandSurfacesTest, CategoryChangesFillTheQuickAccessRowAndTheCategoryIsRestored) {
  SetConfig(L"RIBBON", L"CATEGORY", L"2");
  CMainFrame& frame = Make();
  EXPECT_EQ(frame.Ribbon()->GetActivePage(), 2);
  EXPECT_TRUE(frame.RibbonCommands()->QuickAccess().empty());

  // "翻译" with the row off asks once; Yes fills it for this run only.
  ui_.answers.push_back(platform::Answer::Yes);
  // Calls the handler with the category's name instead of clicking a page. The answer has to be
  // queued before this, as the question is asked inside the call.
  frame.OnRibbonCategoryChanged(L"翻译");
  EXPECT_EQ(ui_.LastText(), L"是否在左上角增加快速按钮栏？\nTip：通过“设置”菜单面板可随时设置快速按钮栏。");
  EXPECT_EQ(frame.RibbonCommands()->QuickAccess(), app::QuickAccessDefaults());
  // The question is marked as asked, but the toggle itself stays unwritten, unlike in the test
  // above, where the toggle command stores "1".
  EXPECT_EQ(Config(L"RQX60", L"QABARPROMPT"), L"0");
  EXPECT_EQ(Config(L"RIBBON", L"QATOOLBAR"), L"<missing>");
  frame.OnRibbonCategoryChanged(L"开始");
  EXPECT_EQ(frame.RibbonCommands()->QuickAccess(), (std::vector<int>{33292, 32792, 32795, 1203, 33601}));
  frame.OnRibbonCategoryChanged(L"设置");  // keeps the row
  // These are still the five commands that "开始" put there.
  EXPECT_EQ(frame.RibbonCommands()->QuickAccess().size(), 5u);
  // Empties the record, so the check below sees only what the second visit to "翻译" brings up.
  ui_.Clear();
  frame.OnRibbonCategoryChanged(L"翻译");
  EXPECT_TRUE(ui_.shown.empty());

  frame.Ribbon()->SetActivePage(static_cast<size_t>(4));
  CloseFrame();
  EXPECT_EQ(Config(L"RIBBON", L"CATEGORY"), L"3");  // "术语表" is stored as 3
  CMainFrame& again = Make();
  // Opens on page 3, the stored number, although page 4 was active when the first frame closed.
  EXPECT_EQ(again.Ribbon()->GetActivePage(), 3);
}

TEST_F(CommandSurfacesTest, ClassicBarsShowLanguagesAndTheCaretsFormat) {
  common::TheSettings().ribbonStyle = L"0";
  common::SetDirection(common::Direction::FromCode(L"1Y"));  // a letter code: its picture comes from the language table
  CMainFrame& frame = Make();
  ASSERT_NE(frame.ClassicCommands(), nullptr);
  // The language buttons sit on the bar with index 3, and the format buttons checked further down
  // on the one with index 0.
  wxAuiToolBar* languages = frame.ClassicCommands()->Bars().at(3);
  for (int id :
       {common::cmd::ID_LANGUAGE_ORI, common::cmd::ID_LANGUAGE_BIL, common::cmd::ID_LANGUAGE_TAR}) {
    wxAuiToolBarItem* tool = languages->FindTool(app::ui::ToWxId(id));
    ASSERT_NE(tool, nullptr) << id;
    EXPECT_TRUE(tool->GetBitmapBundle().IsOk()) << id;
  }
  frame.UpdateLanguageButtons(common::Direction(common::Lang::Chinese, common::Lang::English));

  rt::CharFormat format;
  format.effects = rt::cf::Bold;
  // Twips, twenty to a point, so 240 is 12 points. The face name below is deliberately one that
  // the font list does not hold.
  format.height = 240;
  format.face = L"不在列表里的字体";
  rt::ParaFormat paragraph;
  paragraph.alignment = rt::Align::Right;
  frame.SyncFormatControls(format, paragraph);
  wxAuiToolBar* main = frame.ClassicCommands()->Bars().at(0);
  EXPECT_TRUE(main->GetToolToggled(app::ui::ToWxId(common::cmd::ID_CHAR_BOLD)));
  EXPECT_FALSE(main->GetToolToggled(app::ui::ToWxId(common::cmd::ID_CHAR_ITALIC)));
  EXPECT_TRUE(main->GetToolToggled(app::ui::ToWxId(common::cmd::ID_PARA_RIGHT)));
  // The classic size box shows points and gives twips.
  wxComboBox* size = frame.ClassicCommands()->FontSizeBox();
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->GetValue(), L"12");
  EXPECT_EQ(frame.FormatBoxText(common::cmd::ID_COMBO_FONTSIZE_CLASSIC), L"240");
  format.height = 210;
  frame.SyncFormatControls(format, paragraph);
  // 210 / 20 = 10.5, so a half point must survive the conversion.
  EXPECT_EQ(size->GetValue(), L"10.5");
  EXPECT_EQ(frame.FormatBoxText(common::cmd::ID_COMBO_FONTSIZE_CLASSIC), L"210");
  frame.SetFormatBoxText(common::cmd::ID_COMBO_FONTSIZE_CLASSIC, L"320");
  // The same conversion from the other side: 320 twips are given and the box shows 16.
  EXPECT_EQ(size->GetValue(), L"16");
  // Writes into the control directly, as typing would. Reading it through the frame has to turn
  // 10.5 points back into 210 twips.
  size->SetValue(L"10.5");
  EXPECT_EQ(frame.FormatBoxText(common::cmd::ID_COMBO_FONTSIZE_CLASSIC), L"210");
  // A face missing from the list is still shown and returned as it was set.
  EXPECT_EQ(frame.FormatBoxText(common::cmd::ID_COMBO_FONTNAME_CLASSIC), L"不在列表里的字体");
}

TEST_F(CommandSurfacesTest, RibbonBoxesStartWithTheirSettings) {
  SetConfig(L"CURSNET", L"FontSize", L"14");
  CMainFrame& frame = Make();
  EXPECT_EQ(frame.FormatBoxText(common::cmd::ID_COMBO_FONTSIZE_DEFAULT1), L"14");
  // No setting was written for this box in the test, so 10 is the value it starts with by itself.
  EXPECT_EQ(frame.FormatBoxText(common::cmd::ID_COMBO_FONTSIZE_DEFAULT2), L"10");
  frame.SetFormatBoxText(common::cmd::ID_COMBO_MATCHFACTOR, L"80");
  EXPECT_EQ(frame.FormatBoxText(common::cmd::ID_COMBO_MATCHFACTOR), L"80");
  // The ribbon does not follow the caret through this call.
  frame.SyncFormatControls(rt::CharFormat{}, rt::ParaFormat{});
}

}  // namespace
