/*
 * Builds the real main frame over fake document and cloud clients and checks what it shows, stores
 * and passes on, then checks the parsing of the command line. Settings and config values go in
 * before Make, since the frame takes them up as it starts; the event log and the recording UI
 * afterwards hold what it asked of others. A frame ends in one of two ways: Close goes through the
 * closing steps, which store the ribbon category and run the exit handler, while Destroy deletes
 * the frame and stores nothing. Sizes can be read only after a layout has been calculated, which
 * is why the tests ask for one explicitly.
 */
#include "app/MainFrameServices.h"
#include "app/ui/MainFrame.h"

#include <thread>

#include <wx/panel.h>

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/statusbr.h>

#include "app/AppTestSupport.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "app/ui/CommandBars.h"
#include "app/ui/PaneFactory.h"
#include "app/ui/StaticSplitter.h"
#include "app/ui/VelumirApp.h"
#include "app/gui/GuiInput.h"
#include "app/gui/GuiTestSupport.h"
#include "platform/RecordingUi.h"
#include "app/MainThread.h"
#include "fakes/FakeAppWindows.h"

namespace {

using app::ui::CMainFrame;
using app_test::Events;

class MainFrameTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    ProgramFolderTest::SetUp();
    common::TheSettings().ribbonStyle = L"11";
  }
  void TearDown() override {
    // Deletes without closing, so nothing is asked or stored at this point. Deleting null does
    // nothing, which covers skipped tests and frames already gone.
    delete frame_;
    ProgramFolderTest::TearDown();
  }
  CMainFrame& Make() {
    frame_ = new CMainFrame(document_, cloud_, platform::kDefaultRegistryKey);
    frame_->Show();
    frame_->Layout();
    // No event loop runs between making the frame and the checks, so the rows are placed here for
    // Row to read.
    frame_->WorkColumn()->RecalcLayout();
    return *frame_;
  }
  // Throws the frame away without closing it, as a refused start does.
  void Destroy() {
    delete frame_;
    frame_ = nullptr;
  }
  // Closes the frame as the user or a signal does and lets wx delete it.
  void Close(bool force = true) {
    // For closes that go through: the pointer is dropped whatever Close returns. A test that
    // expects a veto calls the frame's own Close and keeps frame_.
    frame_->Close(force);
    frame_ = nullptr;
    DeleteClosedWindows();
  }
  static void DeleteClosedWindows() {
    // wx only marks a closed top-level window for deletion; handling the pending work is what
    // removes it.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
  int Row(int row) const { return frame_->WorkColumn()->GetPaneSize(row); }

  platform::ScopedRecordingUi ui_;
  Events events_;
  app_test::FakeCloud cloud_{events_};
  app_test::FakeDocument document_{events_};
  CMainFrame* frame_ = nullptr;
};

TEST_F(MainFrameTest, IsTheProcessWideFrameWhileItLives) {
  CMainFrame& frame = Make();
  EXPECT_EQ(&app::MainFrame(), &frame);
  Destroy();
  // Plain deletion is enough to withdraw the frame, without any closing steps.
  EXPECT_FALSE(app::HasMainFrame());
}

TEST_F(MainFrameTest, StatusBarHasSixPanesWithTheirTextsAndWidths) {
  common::TheSettings().account.nickname = L"小王";
  CMainFrame& frame = Make();
  wxStatusBar* bar = frame.GetStatusBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetFieldsCount(), 6);
  // The expected widths depend on the display, so they are computed for the screen at hand instead
  // of being written out.
  const auto widths = app::StatusPaneWidths(wxGetDisplaySize().GetWidth());
  for (int pane = 0; pane < 6; ++pane) EXPECT_EQ(bar->GetStatusWidth(pane), widths[pane]);
  const auto texts = app::InitialStatusTexts(L"小王", L"");
  for (int pane = 0; pane < 6; ++pane) EXPECT_EQ(frame.GetStatusText(pane), texts[pane]);

  frame.SetStatusText(5, L"云翻译引擎：");
  // Pane 5 shows more than it was given: the hint 双击配置 is added behind the colon.
  EXPECT_EQ(bar->GetStatusText(5).ToStdWstring(), L"云翻译引擎：双击配置");
  app::MainFrame().SetStatusText(0, L"Started");
  EXPECT_EQ(bar->GetStatusText(0).ToStdWstring(), L"Started");
}

TEST_F(MainFrameTest, StatusPaneDoubleClicksReachTheCloudClient) {
  CMainFrame& frame = Make();
  frame.OnStatusPaneCommand(61211);
  frame.OnStatusPaneCommand(61203);  // "澄澜服务器：" offers no reconnect
  frame.SetStatusText(3, L"澄澜服务器：登录失败（双击重连）");
  frame.OnStatusPaneCommand(61203);
  frame.OnStatusPaneCommand(59139);
  frame.SetStatusText(4, L"云翻译余额：0.500元（双击充值）");
  frame.OnStatusPaneCommand(59139);
  frame.OnStatusPaneCommand(0);
  // Six clicks must leave exactly these three events, in this order. What a click does hangs on
  // the text its pane shows at that moment, so the same command can do nothing first and act after
  // SetStatusText.
  EXPECT_EQ(events_, (Events{L"ShowCloudEngineSettings", L"RefreshCloudBalance", L"ShowRecharge"}));
}

TEST_F(MainFrameTest, ColumnsAndRowsStartWithTheirSizes) {
  SetConfig(L"RIBBON", L"CATEGORY", L"1");  // "开始" would close them
  CMainFrame& frame = Make();
  // Make recalculates the work column only, so the outer columns need their own call.
  frame.OuterSplitter()->RecalcLayout();
  // The cast cuts off the fraction: a display 1366 wide gives 1092.8 and so 1092.
  EXPECT_EQ(frame.OuterSplitter()->GetPaneSize(0),
            static_cast<int>(wxGetDisplaySize().GetWidth() * 0.8));
  EXPECT_EQ(Row(0), 60);
  // A closed row keeps a height of 1, which is why other tests accept anything up to 1 as closed.
  EXPECT_EQ(Row(1), 1);
  EXPECT_GT(Row(2), 100);
  ASSERT_NE(frame.GetWorkView(), nullptr);
  EXPECT_EQ(frame.GetWorkView()->Kind(), app::PaneKind::RichTextView);
  EXPECT_EQ(frame.LayoutText(), L"YES-RIGHT");
}

TEST_F(MainFrameTest, PaneButtonsCloseAndOpenTheRealSplittersAndTellTheirState) {
  SetConfig(L"RIBBON", L"CATEGORY", L"1");
  SetConfig(L"RQX60", L"QABARPROMPT", L"0");
  CMainFrame& frame = Make();
  frame.OuterSplitter()->RecalcLayout();
  ASSERT_TRUE(frame.ExecuteCommand(common::cmd::ID_START_INTERPART));
  EXPECT_LE(Row(0), 1);
  EXPECT_LE(Row(1), 1);
  // The label names what the next click will do, so it reads "open" while the rows are closed.
  EXPECT_EQ(frame.RibbonCommands()->ButtonLabel(common::cmd::ID_START_INTERPART), L"点击打开");
  EXPECT_EQ(frame.RibbonCommands()->ButtonImage(common::cmd::ID_START_INTERPART), 5);
  frame.ExecuteCommand(common::cmd::ID_START_INTERPART);
  EXPECT_EQ(Row(0), 60);
  EXPECT_EQ(frame.RibbonCommands()->ButtonLabel(common::cmd::ID_START_INTERPART), L"点击关闭");

  frame.ExecuteCommand(common::cmd::ID_START_RIGHT);  // open: closes
  // The right column counts as closed up to a width of 20, not only at 0.
  EXPECT_LE(frame.OuterSplitter()->GetPaneSize(1), 20);
  EXPECT_EQ(frame.RibbonCommands()->ButtonImage(common::cmd::ID_START_RIGHT), 7);
  frame.ExecuteCommand(common::cmd::ID_START_RIGHT);
  EXPECT_GT(frame.OuterSplitter()->GetPaneSize(1), 20);
  EXPECT_EQ(frame.RibbonCommands()->ButtonLabel(common::cmd::ID_START_RIGHT), L"点击关闭");

  // A ribbon look is drawn at once and stored.
  frame.ExecuteCommand(common::cmd::ID_VIEW_APPLOOK_OFF_2007_AQUA);
  EXPECT_EQ(Config(L"RQX60", L"RIBBON"), L"14");
  // Covers the whole test: none of the commands above may bring up a message.
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(MainFrameTest, StartCategoryClosesTheUpperRowsAndTheResultColumn) {
  SetConfig(L"RIBBON", L"CATEGORY", L"0");
  CMainFrame& frame = Make();
  frame.OuterSplitter()->RecalcLayout();
  // No command was sent; restoring category 0 as the frame starts is enough to close these panes.
  EXPECT_LE(Row(0), 1);
  EXPECT_LE(Row(1), 1);
  EXPECT_LE(frame.OuterSplitter()->GetPaneSize(1), 20);
}

TEST_F(MainFrameTest, TableViewClosesBothUpperRowsAndTheRichTextViewLeavesRowZeroClosed) {
  SetConfig(L"RIBBON", L"CATEGORY", L"1");
  CMainFrame& frame = Make();
  ASSERT_TRUE(frame.SwitchWorkView(app::WorkViewKind::Table));
  EXPECT_EQ(frame.GetWorkView()->Kind(), app::PaneKind::TableView);
  EXPECT_LE(Row(0), 1);
  EXPECT_LE(Row(1), 1);

  ASSERT_TRUE(frame.SwitchWorkView(app::WorkViewKind::RichText));
  EXPECT_EQ(frame.GetWorkView()->Kind(), app::PaneKind::RichTextView);
  // Switching back does not reopen what the table view closed; that takes the explicit call below.
  EXPECT_LE(Row(0), 1);
  EXPECT_LE(Row(1), 1);
  // The document must have been given the new view, not left with the one the table replaced.
  EXPECT_EQ(document_.RichTextView(), frame.GetWorkView());

  frame.ShowBottomPanes();
  EXPECT_EQ(Row(0), 60);
  // Sets row 0 to a height of its own, 30. ShowBottomPanes would use 60, so a result of 30 proves
  // that it leaves an open row alone.
  frame.SetWorkRowInfo(0, 30, 10);
  frame.RecalcWorkLayout();
  frame.ShowBottomPanes();  // open already: unchanged
  EXPECT_EQ(Row(0), 30);
}

TEST_F(MainFrameTest, WordViewFallsBackToTheRichTextView) {
  CMainFrame& frame = Make();
  ASSERT_TRUE(frame.SwitchWorkView(app::WorkViewKind::Table));
  // The switch still counts as successful, because a usable view is there in the end.
  EXPECT_TRUE(frame.SwitchWorkView(app::WorkViewKind::Word));
  EXPECT_EQ(ui_.LastText(), L"启动文档编辑服务失败，已改用RTF模式。");
  EXPECT_TRUE(common::TheSettings().wordStartFailed);
  EXPECT_EQ(frame.GetWorkView()->Kind(), app::PaneKind::RichTextView);
  // The table view had closed this row, so a height of 60 can only come from the fallback.
  EXPECT_EQ(Row(0), 60);  // a new current-sentence view, 60 high
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Rtf");
  // Searches the log instead of comparing it whole, so other events may stand beside this one.
  EXPECT_NE(std::find(events_.begin(), events_.end(), L"OnNewDocument"), events_.end());
}

TEST_F(MainFrameTest, RightPaneOpensOnlyWhenClosed) {
  CMainFrame& frame = Make();
  app::ui::StaticSplitter& outer = *frame.OuterSplitter();
  const int width = outer.GetClientSize().GetWidth();
  // Giving the first column the full width leaves nothing for the right one, which closes it.
  outer.SetPaneInfo(0, width, 10);
  outer.RecalcLayout();
  ASSERT_LE(outer.GetPaneSize(1), 20);
  frame.ShowRightPane();
  EXPECT_EQ(outer.GetPaneSize(0), static_cast<int>(wxGetDisplaySize().GetWidth() * 0.8));
  outer.SetPaneInfo(0, 500, 10);
  outer.RecalcLayout();
  frame.ShowRightPane();
  // With the first column at 500 the right pane is already open, so the call must not bring back
  // the 80 percent split.
  EXPECT_EQ(outer.GetPaneSize(0), 500);
}

// The interactive area fits its row from its paint handler: a layout that changes nothing must
// not repaint the splitter and with it every pane, or the two repaint each other for ever.
TEST_F(MainFrameTest, ASplitterRepaintsOnlyWhenItsPanesMove) {
  CMainFrame& frame = Make();
  app::ui::StaticSplitter& outer = *frame.OuterSplitter();
  GdkWindow* window = outer.GTKGetDrawingWindow();
  ASSERT_NE(window, nullptr);
  // Takes what waits to be repainted; true when anything did.
  const auto takeInvalid = [window] {
    // Fetching the update area also clears it, and the returned region belongs to the caller. Null
    // means that nothing was waiting to be repainted.
    cairo_region_t* region = gdk_window_get_update_area(window);
    if (region) cairo_region_destroy(region);
    return region != nullptr;
  };
  // Once the toolkit has placed the panes, laying them out again changes nothing.
  const auto settled = [&] {
    // Throws away older repaint requests first, so the answer speaks only of the layout that
    // follows.
    takeInvalid();
    outer.RecalcLayout();
    return !takeInvalid();
  };
  // Events are handled between the tries, which gives the toolkit time to place the panes.
  ASSERT_TRUE(app_test::WaitFor(settled));
  // Moving the border by 40 pixels is a real change, so this layout has to ask for a repaint and
  // then come to rest again.
  outer.SetPaneInfo(0, outer.GetPaneSize(0) - 40, 10);
  outer.RecalcLayout();
  EXPECT_TRUE(takeInvalid());
  EXPECT_TRUE(app_test::WaitFor(settled));
}

TEST_F(MainFrameTest, TitleShowsTheFileName) {
  common::SetExeFileName(L"Velumir");
  CMainFrame& frame = Make();
  frame.SetTitleText(L"/home/u/a_Bil.rtf");
  EXPECT_EQ(frame.GetTitle().ToStdWstring(), L"a_Bil.rtf - Velumir");
}

TEST_F(MainFrameTest, ActiveCategoryIsStoredWhenTheFrameCloses) {
  SetConfig(L"RIBBON", L"CATEGORY", L"2");
  CMainFrame& frame = Make();
  ASSERT_NE(frame.Ribbon(), nullptr);
  EXPECT_EQ(frame.Ribbon()->GetActivePage(), 2);  // restored
  // The cast selects the overload that takes an index; a literal 0 could equally mean a null page
  // pointer.
  frame.Ribbon()->SetActivePage(static_cast<size_t>(1));
  Close();
  EXPECT_EQ(Config(L"RIBBON", L"CATEGORY"), L"1");

  Make().Ribbon()->SetActivePage(static_cast<size_t>(5));  // "设置" is stored as 3
  Close();
  EXPECT_EQ(Config(L"RIBBON", L"CATEGORY"), L"3");

  // A frame that never closed (a refused start) writes nothing.
  Make().Ribbon()->SetActivePage(static_cast<size_t>(0));
  Destroy();
  // Still the 3 from the frame before, although page 0 was active in this one.
  EXPECT_EQ(Config(L"RIBBON", L"CATEGORY"), L"3");
}

TEST_F(MainFrameTest, DocumentMayVetoAUserCloseAndTheExitStepsRunWhileTheWindowsExist) {
  CMainFrame& frame = Make();
  bool windowsExisted = false;
  // Notes whether the panes can still be reached when the exit steps run, since those steps may
  // need them.
  frame.SetCloseHandler([&] {
    events_.push_back(L"exit steps");
    windowsExisted = frame.GetStatusBar() != nullptr && frame.GetWorkView() != nullptr;
  });
  document_.mayClose = false;
  // The veto comes before everything else: no exit steps run, no category is stored, and the frame
  // stays usable for the second attempt.
  EXPECT_FALSE(frame.Close(false));
  EXPECT_EQ(events_, (Events{L"SaveModified"}));
  EXPECT_EQ(Config(L"RIBBON", L"CATEGORY"), L"<missing>");

  events_.clear();
  document_.mayClose = true;
  frame.Close(false);
  // This close bypassed the fixture's helper, so the pointer has to be cleared by hand before wx
  // deletes the window.
  frame_ = nullptr;
  EXPECT_EQ(events_, (Events{L"SaveModified", L"exit steps"}));
  EXPECT_TRUE(windowsExisted);
  DeleteClosedWindows();
  EXPECT_FALSE(app::HasMainFrame());

  // A forced close (a signal) does not ask.
  events_.clear();
  // Would refuse the close if it were asked, so an empty log below shows that the question was
  // never put.
  document_.mayClose = false;
  Make();
  Close(true);
  EXPECT_EQ(events_, Events{});
  EXPECT_FALSE(app::HasMainFrame());
}

TEST_F(MainFrameTest, HandsOutItsPanesByKind) {
  CMainFrame& frame = Make();
  using K = app::PaneKind;
  for (K kind : {K::CurrentSentence, K::InteractiveArea, K::ResultPanes, K::TermTables,
                 K::RichTextView}) {
    app::IPaneView* pane = frame.GetPane(kind);
    ASSERT_NE(pane, nullptr) << static_cast<int>(kind);
    EXPECT_EQ(pane->Kind(), kind);
  }
  EXPECT_EQ(frame.GetPane(K::RichTextView), frame.GetWorkView());
  // Only the current work view can be had by its kind; the other kind gives null until the view is
  // switched.
  EXPECT_EQ(frame.GetPane(K::TableView), nullptr);
  ASSERT_TRUE(frame.SwitchWorkView(app::WorkViewKind::Table));
  EXPECT_EQ(frame.GetPane(K::TableView), frame.GetWorkView());
  EXPECT_EQ(frame.GetPane(K::RichTextView), nullptr);
}

// Update events of every window reach the frame; a window whose id is only a command id
// (the current sentence's editor, 1188) is no command item and keeps taking the focus.
TEST_F(MainFrameTest, AWindowWithAnUnservedCommandIdStaysEnabled) {
  CMainFrame& frame = Make();
  // A cast across to an unrelated base: the pane is both an IPaneView and a window, so it has to
  // be done at run time.
  auto* pane = dynamic_cast<wxWindow*>(frame.GetPane(app::PaneKind::CurrentSentence));
  ASSERT_NE(pane, nullptr);
  wxWindow* editor = pane->FindWindow(1188);
  ASSERT_NE(editor, nullptr);
  // The test says something only while nobody serves this id, so that is made sure of first.
  ASSERT_FALSE(frame.Router().Serves(1188));
  frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_TRUE(editor->IsThisEnabled());
  // A menu item nobody serves is still disabled.
  wxMenu menu;
  menu.Append(1188, "x");
  // The same id on a menu item gets the opposite result, which shows that the kind of item decides
  // and not the id alone.
  menu.UpdateUI(&frame);
  EXPECT_FALSE(menu.IsEnabled(1188));
}

// A subsystem's view, as it registers itself for its pane.
class TermTablesView : public wxPanel, public app::IPaneView {
 public:
  explicit TermTablesView(wxWindow* parent) : wxPanel(parent) {}
  app::PaneKind Kind() const override { return app::PaneKind::TermTables; }
};

TEST_F(MainFrameTest, PanesComeFromTheFactoryRegisteredForTheirKind) {
  // The previous factory is kept and put back below, because the registration lasts beyond this
  // test.
  auto previous = app::ui::RegisterPaneFactory(
      app::PaneKind::TermTables, [](wxWindow* parent) { return new TermTablesView(parent); });
  CMainFrame& frame = Make();
  EXPECT_NE(dynamic_cast<TermTablesView*>(frame.GetPane(app::PaneKind::TermTables)), nullptr);
  Destroy();
  app::ui::RegisterPaneFactory(app::PaneKind::TermTables, previous);
  // A frame asks for the factory when it is made, so the one made after the change back no longer
  // has this view.
  EXPECT_EQ(dynamic_cast<TermTablesView*>(Make().GetPane(app::PaneKind::TermTables)), nullptr);
}

TEST_F(MainFrameTest, StatusBarIsHighEnoughForItsChineseTexts) {
  CMainFrame& frame = Make();
  wxStatusBar* bar = frame.GetStatusBar();
  const std::wstring texts[] = {L"云翻译引擎：（双击配置）", L"澄澜服务器：登录失败（双击重连）",
                                L"《英中专利智能知识库》", L"Started"};
  for (const auto& text : texts) {
    frame.SetStatusText(0, text);
    // Lets the bar lay itself out for the new text before it is measured.
    frame.SendSizeEvent();
    wxTheApp->Yield();
    int width = 0;
    int height = 0;
    bar->GetTextExtent(text, &width, &height);
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(0, field));
    EXPECT_GE(field.height, height) << text;
    EXPECT_GE(bar->GetSize().GetHeight(), height) << text;
  }
}

TEST_F(MainFrameTest, StatusTextsFromAWorkerThreadAreShownByTheMainThread) {
  CMainFrame& frame = Make();
  fakes::FakeAppWindows windows;
  // Queues the work for the main thread rather than running it on the caller's; it waits until
  // pending events are handled.
  windows.post = [](std::function<void()> work) { wxTheApp->CallAfter(work); };
  app::SetAppWindows(&windows);
  std::thread worker([] { app::MainFrameStatus().SetStatusText(4, L"云翻译余额：8.00元"); });
  // Joined before anything is read, so the text checked next does not depend on timing.
  worker.join();
  EXPECT_EQ(frame.GetStatusText(4), L"云翻译余额：8.00元");  // readable at once
  wxTheApp->ProcessPendingEvents();
  // The status bar itself changes only now, once the main thread has run the queued work.
  EXPECT_EQ(frame.GetStatusBar()->GetStatusText(4).ToStdWstring(), L"云翻译余额：8.00元");
  // The object is local, so it is withdrawn before it goes out of scope.
  app::SetAppWindows(nullptr);
}

TEST_F(MainFrameTest, ClassicInterfaceHasMenusAndStoresNoCategory) {
  common::TheSettings().ribbonStyle = L"0";
  CMainFrame& frame = Make();
  EXPECT_EQ(frame.Ribbon(), nullptr);
  ASSERT_NE(frame.GetMenuBar(), nullptr);
  EXPECT_EQ(frame.GetMenuBar()->GetMenuLabelText(0).ToStdWstring(), L"文件");
  Destroy();
  EXPECT_EQ(Config(L"RIBBON", L"CATEGORY"), L"<missing>");
}

TEST(CommandLineTest, FileAndTestSwitches) {
  // The first entry is the program's name. Of the arguments that are no switches, the first is
  // taken as the file and the later /x/second.rtf is ignored, wherever the switches stand between
  // them.
  const auto line = app::ui::ParseCommandLine(
      {L"Velumir", L"--exit-after-start-ms=1500", L"/x/a b.rtf", L"--screenshot=/t/s.png",
       L"--headless-dialogs", L"/x/second.rtf"});
  EXPECT_EQ(line.fileToOpen, L"/x/a b.rtf");
  EXPECT_EQ(line.exitAfterStartMs, 1500);
  EXPECT_EQ(line.screenshotPath, L"/t/s.png");
  EXPECT_TRUE(line.headlessDialogs);
  EXPECT_EQ(app::ui::ParseCommandLine({L"Velumir"}).fileToOpen, L"");
}

}  // namespace
