// The options dialog and the prompt after findings, shown modally as the QC commands and the
// confirm show them.
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "app/gui/GuiTestSupport.h"
#include "app/ui/ModalDialogs.h"
#include "terms/QualityControl.h"
#include "terms/ui/QcDialogs.h"

namespace {

using terms::QcSwitch;
using terms::ui::DlgNextPromptQc;
using terms::ui::DlgQCOptions;

// Runs the QC options dialog and the findings prompt in modal loops and works their controls from
// inside. A test puts its steps in act_ and hands showModal_ to the function that opens the
// dialog; a timer then calls act_ once the dialog is modal and on screen. act_ has to press a
// button that ends the dialog, since nothing else here closes it. The prompt memory lives outside
// the fixture, so it is cleared before and after each test.
class QcDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    app::ui::ResetCloseRequest();
    terms::SetQcPrompt({});
    // Each dialog is worked through inside its own modal loop once it is on screen.
    showModal_ = [this](wxDialog& dialog) {
      wxTimer timer;
      bool done = false;
      timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Ticks that come before the dialog is up return here, and so do those after act_ was
        // started: done is set before the call, so a tick during act_ cannot start it again.
        if (done || !dialog.IsModal() || !dialog.IsShown()) return;
        done = true;
        act_(dialog);
      });
      timer.Start(20);
      const int result = app::ui::ShowModalDialog(dialog);
      timer.Stop();
      // Without this a dialog that ended before any tick reached act_ would pass with its checks
      // never run.
      EXPECT_TRUE(done);
      return result;
    };
  }
  void TearDown() override { terms::SetQcPrompt({}); }
  static void Click(wxCheckBox* box) {
    // SetValue sends no event in wxWidgets, so the click's event is built by hand, after the flip,
    // so that a handler sees the new state in the box and in the event alike.
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(box->GetValue() ? 1 : 0);
    box->ProcessWindowEvent(event);
  }
  static void Press(wxDialog& dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
  }
  std::function<void(wxDialog&)> act_;
  terms::ui::ShowModal showModal_;
};

TEST_F(QcDialogsTest, OptionsShowTheNineSwitchesAndGiveTheTickedOnesOnOk) {
  terms::QcSwitches switches;
  switches[QcSwitch::DigitalCheck] = true;
  switches[QcSwitch::ClickPrompt] = true;
  act_ = [](wxDialog& dialog) {
    auto& options = dynamic_cast<DlgQCOptions&>(dialog);
    EXPECT_EQ(options.GetTitle(), L"质量控制(QC)选项");
    for (const terms::QcOptionRow& row : terms::QcOptionRows()) {
      auto* box = dynamic_cast<wxCheckBox*>(options.FindWindow(row.controlId));
      ASSERT_NE(box, nullptr) << row.controlId;
      EXPECT_EQ(box->GetLabel(), wxString(row.text.data(), row.text.size()));
      EXPECT_EQ(box->GetValue(),
                row.which == QcSwitch::DigitalCheck || row.which == QcSwitch::ClickPrompt)
          << row.controlId;
    }
    EXPECT_EQ(options.FindWindow(wxID_OK)->GetLabel(), L"确定");
    EXPECT_EQ(options.FindWindow(wxID_CANCEL)->GetLabel(), L"取消");
    // DigitalCheck goes from on to off and SmallBig from off to on, while ClickPrompt is left
    // alone, so the checks after OK cover both directions and an untouched switch.
    Click(options.Box(QcSwitch::DigitalCheck));
    Click(options.Box(QcSwitch::SmallBig));
    Press(options, wxID_OK);
  };
  ASSERT_TRUE(terms::ui::RunQcOptionsDialog(switches, showModal_));
  EXPECT_FALSE(switches[QcSwitch::DigitalCheck]);
  EXPECT_TRUE(switches[QcSwitch::SmallBig]);
  EXPECT_TRUE(switches[QcSwitch::ClickPrompt]);

  // Cancel leaves the switches as they were.
  act_ = [](wxDialog& dialog) {
    Click(dynamic_cast<DlgQCOptions&>(dialog).Box(QcSwitch::TermMissing));
    Press(dialog, wxID_CANCEL);
  };
  // TermMissing is off here and gets ticked before Cancel, so a dialog that wrote its boxes back
  // regardless would differ from this copy.
  const terms::QcSwitches before = switches;
  EXPECT_FALSE(terms::ui::RunQcOptionsDialog(switches, showModal_));
  EXPECT_EQ(switches, before);
}

TEST_F(QcDialogsTest, PromptCheckBoxActsAtOnceWhateverButtonEndsIt) {
  act_ = [](wxDialog& dialog) {
    EXPECT_EQ(dialog.GetTitle(), L"VELUMIR");
    EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), L"保存");
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel(), L"不保存");
    auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(DlgNextPromptQc::kRememberId));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), L"记住我的选择，不再提示");
    EXPECT_FALSE(box->GetValue());
    // Three clicks give true, false, true in the stored prompt while the dialog is still open. The
    // last one must outlive the Cancel below, which makes the call return false.
    Click(box);
    EXPECT_TRUE(terms::QcPrompt().rememberChoice);
    Click(box);
    EXPECT_FALSE(terms::QcPrompt().rememberChoice);
    Click(box);
    Press(dialog, wxID_CANCEL);
  };
  EXPECT_FALSE(terms::ui::RunQcPromptDialog(showModal_));
  EXPECT_TRUE(terms::QcPrompt().rememberChoice);

  terms::SetQcPrompt({});
  act_ = [](wxDialog& dialog) { Press(dialog, wxID_OK); };
  EXPECT_TRUE(terms::ui::RunQcPromptDialog(showModal_));
  EXPECT_FALSE(terms::QcPrompt().rememberChoice);
}

}  // namespace
