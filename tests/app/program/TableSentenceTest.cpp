// The row a click makes current in the started program's table view is the current sentence:
// its existing target reaches the current-sentence editor, and the source viewer's cloud
// reference commands, chosen from its context menu with the keyboard, ask the engine (a
// scripted plug-in standing in for the remote one) for the row's source, offering the engine
// choice first when no engine is switched on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include <wx/checkbox.h>
#include <wx/timer.h>

#include "app/ui/PreTransSettingDialog.h"
#include "cloud/DefaultEngine.h"
#include "cloud/FakePlugin.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "document/PreTransSettingBoxes.h"
#include "document/VelumirDoc.h"
#include "editor/ui/OriginalRichEditWindow.h"
#include "platform/Utf.h"
#include "app/TheApp.h"
#include "services/ICloudClient.h"
#include "services/CommandItem.h"
#include "services/editor/ICurSent.h"
#include "support/ProgramDocument.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "TableProgram.h"

namespace {

using app_test::WaitFor;

// Three segments of one paragraph, each translated.
constexpr const char* kSentenceFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n\\pard\\f0\\fs20 "
    "\\{0>The pump starts.<\\}85\\{>Pump-target.<0\\} "
    "\\{0>The valve opens.<\\}70\\{>Valve-target.<0\\} "
    "\\{0>The tank fills.<\\}100\\{>Tank-target.<0\\}\\par\n}";

std::string At(const wxPoint& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class TableSentenceTest : public app_test::TableModeProgramTest {
 public:
  TableSentenceTest() : TableModeProgramTest("pumps_Bil.rtf", kSentenceFile) {}

  void SetUp() override {
    TableModeProgramTest::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) grid_ = &Table()->GridWindow();
  }
  // The screen point in the middle of a cell.
  wxPoint CellCentre(int row, int column) {
    table::CellRect r;
    EXPECT_TRUE(grid_->Model().GetCellRect(row, column, r));
    return grid_->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  // A real click on the row's value cell.
  void ClickRow(int row) {
    ASSERT_EQ(app_test::Xdotool("mousemove " + At(CellCentre(row, 2)) + " click 1"), 0);
    ASSERT_TRUE(WaitFor([&] { return grid_->Model().currentRow == row; }))
        << "the click did not make row " << row << " current";
  }
  std::wstring SentenceEditorText() {
    std::wstring text;
    if (editor::ICurSent* curSent = test_support::ProgramDocument()->Links().curSent)
      curSent->GetTranslation(text, false);
    return text;
  }

  table::ui::CGridCtrl* grid_ = nullptr;
};

TEST_F(TableSentenceTest, TheClickedRowsTargetReachesTheSentenceEditor) {
  struct Case {
    int row;
    const wchar_t* target;
  };
  for (const Case& c : {Case{2, L"Valve-target."}, Case{3, L"Tank-target."},
                        Case{1, L"Pump-target."}}) {
    SCOPED_TRACE(c.row);
    ClickRow(c.row);
    ASSERT_TRUE(WaitFor([&] { return SentenceEditorText() == c.target; }))
        << "the sentence editor holds \"" << platform::WideToUtf8(SentenceEditorText()) << "\"";
  }
}

TEST_F(TableSentenceTest, TheSourceViewersReferenceCommandAsksTheEngineForTheSource) {
  // The default engine is the scripted plug-in; every engine is off at first.
  const cloud_test::FakePlugin engine(program_->Home(), "MarbeckDS.so");
  engine.Script(R"({"answer": "第二个源。"})");
  common::TheSettings().defaultEngine = L"HSDS";
  app::CloudSwitches& switches = app::TheApp().cloudSwitches;
  switches.f2Enabled = switches.giftTrafficEnabled = switches.cloudApiEnabled = 0;

  ClickRow(2);
  editor::ui::OriginalRichEditWindow* viewer = grid_->SourceViewer();
  ASSERT_TRUE(WaitFor([&] { return viewer->IsShownOnScreen() && viewer->Row() == 2; }));

  // The menu is worked from the keyboard once it is open: 原文参考云翻译成： > 汉语.
  std::future<int> keys;
  viewer->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    event.Skip();
    if (keys.valid()) return;
    keys = std::async(std::launch::async, [] {
      return std::system("xdotool key --delay 60 Down Down Down Right Down Return");
    });
  });
  // No engine is on: the command offers the engine choice, where F2 is switched on.
  bool offered = false;
  wxTimer chooser;
  chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<app::ui::DlgPreTransSetting*>(window);
      if (offered || !dialog || !dialog->IsModal()) continue;
      offered = true;
      dialog->Box(doc::prebox::kF2)->SetValue(true);
      dialog->ReadBoxes();
      dialog->EndModal(wxID_OK);
    }
  });
  chooser.Start(20);
  const wxRect onScreen = viewer->GetScreenRect();
  ASSERT_EQ(app_test::Xdotool("mousemove " + At(onScreen.GetPosition() + wxPoint(20, 8)) +
                              " click 3"),
            0);
  const cloud_test::SeenCall* asked = nullptr;
  cloud_test::SeenCall seen;
  ASSERT_TRUE(WaitFor([&] {
    if (!asked) {
      seen = engine.Seen();
      if (seen.called) asked = &seen;
    }
    return asked != nullptr;
  })) << "the engine was never asked";
  chooser.Stop();
  ASSERT_TRUE(keys.valid());
  EXPECT_EQ(keys.get(), 0);
  EXPECT_TRUE(offered) << "the engine choice was not offered";
  EXPECT_EQ(seen.text, "The valve opens.");
  EXPECT_EQ(seen.dst, cloud::EngineLanguageNumber(1)) << "汉语 is the reference language";
  EXPECT_EQ(switches.f2Enabled, 1);
}

}  // namespace
