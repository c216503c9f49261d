// The main frame with the bilingual view and the result panes under Xvfb: a bilingual file in
// the old control's style, real keys from xdotool, the posted tab switch of the result panes
// and a screenshot in build/screenshots/.
#include <fstream>
#include <sstream>

#include "app/AppTestSupport.h"
#include "app/ui/MainFrame.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "editor/FakeEditorClient.h"
#include "editor/ui/Targets.h"
#include "editor/ui/VelumirViewWindow.h"
#include "platform/RecordingUi.h"
#include "richtext/RtfReader.h"
#include "richtext/ui/UiTestSupport.h"
#include "platform/Registry.h"

namespace {

using app::ui::CMainFrame;
using uitest::WaitFor;
using uitest::Xdotool;

// Binary mode hands the bytes over unchanged. A file that cannot be opened gives an empty string,
// not an error, so the caller has to check what it parsed.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VELUMIR_FIXTURES) + "/editor/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class MainViewTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once, but TearDown still runs, with frame_ still null; that is why
    // it tests the pointer.
    if (!uitest::EnsureWx()) GTEST_SKIP() << "no display";
    ProgramFolderTest::SetUp();
    layouttest::UseTestFonts();
    // The style and the direction are set before the frame is constructed, so its panes are built
    // with both in place.
    common::TheSettings().ribbonStyle = L"0";
    common::SetDirection(common::Direction::FromCode(L"12"));
    frame_ = new CMainFrame(document_, cloud_, platform::kDefaultRegistryKey);
    frame_->SetSize(0, 0, 1000, 700);
    frame_->Show();
    frame_->Raise();
    // Both casts give null when the pane is absent or of another type, and the assertions below
    // then end the set-up.
    view_ = dynamic_cast<editor::ui::VelumirViewWindow*>(
        frame_->GetPane(app::PaneKind::RichTextView));
    targets_ = dynamic_cast<editor::ui::Targets*>(frame_->GetPane(app::PaneKind::ResultPanes));
    ASSERT_NE(view_, nullptr);
    ASSERT_NE(targets_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return uitest::XidOf(frame_) != 0 && view_->IsShownOnScreen(); }));
    rt::RtfReadResult read;
    const rt::Document doc = rt::ReadRtfDocument(ReadFixture("pump_Bil.rtf"), {}, &read);
    ASSERT_TRUE(read.ok) << read.error;
    {
      // The guard lives only for this block: it is gone before a test types, and the first test
      // relies on keys in the markup being refused.
      rt::ProtectMarkupOff loading;
      ASSERT_TRUE(view_->Editor().SetContent(doc));
    }
    view_->Sync();
  }
  void TearDown() override {
    if (frame_) {
      // wxWidgets puts off deleting a closed top-level window. Running the pending events and the
      // idle step gives that a chance while cloud_ and document_, which the frame was handed,
      // still exist.
      frame_->Close(true);
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
    ProgramFolderTest::TearDown();
  }
  // SetFocus picks the view inside the frame, windowfocus the frame on the display. Both precede
  // the keys, which go to whatever has the focus.
  int Send(const std::string& commands) {
    view_->SetFocus();
    return Xdotool("windowfocus --sync " + std::to_string(uitest::XidOf(frame_)) + " " +
                   commands);
  }
  // Finds the first occurrence only. A miss is not caught, since npos is cast as well, so pass
  // text known to be in the view.
  rt::Pos PosOf(std::wstring_view what) const {
    return static_cast<rt::Pos>(view_->Editor().Text().find(what));
  }

  platform::ScopedRecordingUi ui_;
  // Declared before cloud_ and document_, which are constructed from it.
  app_test::Events events_;
  app_test::FakeCloud cloud_{events_};
  app_test::FakeDocument document_{events_};
  CMainFrame* frame_ = nullptr;
  editor::ui::VelumirViewWindow* view_ = nullptr;
  editor::ui::Targets* targets_ = nullptr;
};

TEST_F(MainViewTest, TypingIntoTheMarkupChangesNothingAndPlainTextTakesTheKeys) {
  const std::wstring before = view_->Editor().Text();
  ASSERT_EQ(before, L"{0>The pump starts.<}100{>泵启动。<0} The valve closes.");
  // "100" starts at 21, so the caret goes to 22, between its first two digits.
  const rt::Pos value = PosOf(L"100") + 1;
  view_->Editor().SetSel(value, value);
  // xdotool's type takes its remaining arguments as text, so the two keys need a second run,
  // chained by the shell.
  ASSERT_EQ(Send("type --delay 30 'xy' && xdotool key Delete BackSpace"), 0);
  uitest::Pump();
  EXPECT_EQ(view_->Editor().Text(), before);

  // Position 38, past the closing <0}, where text is plain: "big " typed here gives "The big valve
  // closes."
  const rt::Pos valve = PosOf(L"valve");
  view_->Editor().SetSel(valve, valve);
  ASSERT_EQ(Send("type --delay 30 'big '"), 0);
  EXPECT_TRUE(WaitFor([&] { return view_->Editor().Text().find(L"big valve") != std::wstring::npos; }));
  EXPECT_FALSE(view_->EditedBeforeSentence());
  uitest::Screenshot(frame_, "editor-main-view");
}

TEST_F(MainViewTest, ResultPaneTabComesForwardAfterTheCallerReturns) {
  ASSERT_EQ(targets_->GetSelection(), editor::kMemoryTab);
  targets_->ShowTmMatch(L"The pump starts. 100%");
  targets_->ShowQaError(L"术语不一致");
  // The switch is posted: nothing moved yet, the texts are there.
  EXPECT_EQ(targets_->GetSelection(), editor::kMemoryTab);
  EXPECT_EQ(targets_->QaText(), L"术语不一致");
  EXPECT_EQ(targets_->Pane(editor::kQaTab)->GetEditor().Text(), L"术语不一致");
  EXPECT_EQ(targets_->Pane(editor::kQaTab)->GetEditor().Doc().FormatAt(0).color,
            rt::Rgb(255, 0, 0));
  ASSERT_TRUE(WaitFor([&] { return targets_->GetSelection() == editor::kQaTab; }));
  // Out-of-range tabs change nothing.
  targets_->OnShowTab(3);
  targets_->OnShowTab(-1);
  EXPECT_EQ(targets_->GetSelection(), editor::kQaTab);
  // An empty QA text leaves the pane empty and still brings its tab forward.
  targets_->OnShowTab(editor::kCloudTab);
  // The cloud tab was asked for first; with the QA tab still in front, the wait below would pass
  // at once and prove nothing.
  targets_->ShowQaInfo(L"");
  ASSERT_TRUE(WaitFor([&] { return targets_->GetSelection() == editor::kQaTab; }));
  EXPECT_EQ(targets_->Pane(editor::kQaTab)->GetEditor().Text(), L"");
  EXPECT_EQ(targets_->FontHeight(), editor::PaneFontHeight(wxGetDisplaySize().GetHeight()));
  uitest::Screenshot(frame_, "editor-result-panes");
}

}  // namespace

namespace {

TEST_F(MainViewTest, CtrlFAndCtrlHOpenTheFindDialogAndTypeNothing) {
  int opened = 0;
  editor_test::FakeEditorClient client;
  // The hook only counts the requests, so no dialog takes the focus from the view between the two
  // shortcuts.
  client.findReplace = [&](editor::CVelumirView&) { ++opened; };
  const std::wstring before = view_->Editor().Text();
  Send("key ctrl+f");
  EXPECT_TRUE(WaitFor([&] { return opened == 1; }));
  Send("key ctrl+h");
  EXPECT_TRUE(WaitFor([&] { return opened == 2; }));
  EXPECT_EQ(view_->Editor().Text(), before);
}

}  // namespace
