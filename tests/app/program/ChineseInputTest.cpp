// The input method in the started program: its settings dialog as command 33130 opens it,
// worked through its controls and stored in config.ini, and the help it opens.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include <wx/checkbox.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include "StartedProgram.h"
#include "aids/ChineseInputSettings.h"
#include "aids/ui/DlgVelumirChineseInput.h"
#include "app/gui/GuiInput.h"
#include "app/ui/MainFrame.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Utf.h"

namespace {

using aids::ImeMethod;
using aids::ui::ChineseInputWindow;

// Runs the input method's settings dialog in a started program and follows a choice through three
// places: the dialog's controls, the CHINESEINPUT section of config.ini in the program's home, and
// the settings held in memory. WithDialog issues the command and hands the open dialog to a
// lambda, where Click and PressOk send the events a user's action would cause. What the program
// should find at startup, stored values or a changed PATH, has to be in place before Start. The
// file and the settings are compared after WithDialog returns.
class ChineseInputDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
  // Kept out of SetUp so that a test can write config.ini or change the environment first.
  void Start() {
    ASSERT_TRUE(program.Start());
    program.Settle();
    frame = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
  }
  std::wstring Config() const { return platform::Utf8ToWide((program.Home() / "config.ini").string()); }
  // An absent key reads as "(none)", which tells a value that was not written from a stored No.
  std::wstring Key(const wchar_t* key) const {
    return platform::ReadProfileString(L"CHINESEINPUT", key, L"(none)", 100, Config());
  }
  void Preset(const wchar_t* key, const wchar_t* value) {
    ASSERT_TRUE(platform::WriteProfileString(L"CHINESEINPUT", key, value, Config()));
  }

  // Runs command 33130; act works the dialog once it is on screen and ends it.
  bool WithDialog(const std::function<void(ChineseInputWindow&)>& act) {
    return app_test::WithModalDialog<ChineseInputWindow>(
        [&] { return frame->ExecuteCommand(common::cmd::ID_VELUMIR_CHINESE_INPUT); }, act);
  }

  // A click as the control reports it, also on a radio that is chosen already.
  static void Click(wxCheckBox* box) {
    // SetValue sends no event in wxWidgets, so the box is flipped first and its handlers are told
    // afterwards; a handler that reads the box finds the new state.
    box->SetValue(!box->GetValue());
    Send(box, wxEVT_CHECKBOX, box->GetValue());
  }
  static void Click(wxRadioButton* radio) {
    radio->SetValue(true);
    Send(radio, wxEVT_RADIOBUTTON, true);
  }
  // The event's int is what IsChecked() reads, so it has to agree with the control.
  static void Send(wxWindow* control, wxEventType type, bool on) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(on ? 1 : 0);
    control->ProcessWindowEvent(event);
  }
  // The cast makes a control of the wrong type count as missing too, and the failure message gives
  // the id.
  template <typename T>
  static T* Control(wxWindow& dialog, int id) {
    auto* control = dynamic_cast<T*>(dialog.FindWindow(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  static void PressOk(wxWindow& dialog) {
    auto* ok = Control<wxButton>(dialog, wxID_OK);
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    event.SetEventObject(ok);
    ok->ProcessWindowEvent(event);
  }
  // Gives 1 to 6, or 0 when no scheme is chosen, as with an unknown OPTION.
  static int ChosenScheme(ChineseInputWindow& dialog) {
    for (int k = 1; k <= 6; ++k) {
      if (dialog.SchemeRadio(k)->GetValue()) return k;
    }
    return 0;
  }

  app_test::StartedProgram program;
  // Null until Start has found the top window.
  app::ui::CMainFrame* frame = nullptr;
};

TEST_F(ChineseInputDialog, TickedChoicesGoIntoConfigOnOk) {
  Start();
  EXPECT_TRUE(WithDialog([](ChineseInputWindow& dialog) {
    // The defaults: scheme 1 with all three methods, five candidates, enabled.
    EXPECT_EQ(ChosenScheme(dialog), 1);
    for (ImeMethod m : {ImeMethod::Abbreviated, ImeMethod::Full, ImeMethod::Wubi})
      EXPECT_TRUE(dialog.MethodBox(1, m)->GetValue());
    EXPECT_TRUE(Control<wxRadioButton>(dialog, ChineseInputWindow::kFiveId)->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(dialog, ChineseInputWindow::kEnableId)->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(dialog, ChineseInputWindow::kInterPartFirstId)->GetValue());

    // Wubi is unticked here so that its tick under scheme 3 must come from the switch and cannot
    // be carried over from scheme 1.
    Click(dialog.MethodBox(1, ImeMethod::Wubi));
    Click(dialog.SchemeRadio(3));  // clears scheme 1's boxes, ticks all of scheme 3's
    EXPECT_FALSE(dialog.MethodBox(1, ImeMethod::Abbreviated)->GetValue());
    EXPECT_TRUE(dialog.MethodBox(3, ImeMethod::Wubi)->GetValue());
    // Leaves two of the three methods, which the file shows as WB=No beside JP=Yes and QP=Yes.
    Click(dialog.MethodBox(3, ImeMethod::Wubi));
    // A click on the chosen count keeps it.
    Click(Control<wxRadioButton>(dialog, ChineseInputWindow::kFiveId));
    EXPECT_TRUE(Control<wxRadioButton>(dialog, ChineseInputWindow::kFiveId)->GetValue());
    // One click flips a box, so the Yes stored for DIGITS and SINGLEIN means that both started
    // unticked.
    Click(Control<wxCheckBox>(dialog, ChineseInputWindow::kDigitsId));
    Click(Control<wxCheckBox>(dialog, ChineseInputWindow::kSingleInId));
    PressOk(dialog);
  }));
  EXPECT_EQ(Key(L"OPTION"), L"Option3");
  EXPECT_EQ(Key(L"JP"), L"Yes");
  EXPECT_EQ(Key(L"QP"), L"Yes");
  EXPECT_EQ(Key(L"WB"), L"No");
  EXPECT_EQ(Key(L"FIVETEN"), L"5");
  EXPECT_EQ(Key(L"DIGITS"), L"Yes");
  EXPECT_EQ(Key(L"SINGLEIN"), L"Yes");
  // No click touched this choice, yet OK writes its key, unlike ENABLE further down.
  EXPECT_EQ(Key(L"SYMBOLDEFAULT"), L"No");
  // The running program has to take the new choice without a restart, so memory is checked as well
  // as the file.
  EXPECT_EQ(common::TheSettings().inputMethod.scheme, 3);
  EXPECT_FALSE(common::TheSettings().inputMethod.wubi.On());
  EXPECT_EQ(common::TheSettings().inputMethod.candidateCount, 5);

  // Unticking the input method unticks the digit keys; ticking it again leaves them off.
  EXPECT_TRUE(WithDialog([](ChineseInputWindow& dialog) {
    EXPECT_TRUE(Control<wxCheckBox>(dialog, ChineseInputWindow::kDigitsId)->GetValue());
    Click(Control<wxCheckBox>(dialog, ChineseInputWindow::kEnableId));
    EXPECT_FALSE(Control<wxCheckBox>(dialog, ChineseInputWindow::kDigitsId)->GetValue());
    Click(Control<wxCheckBox>(dialog, ChineseInputWindow::kEnableId));
    EXPECT_FALSE(Control<wxCheckBox>(dialog, ChineseInputWindow::kDigitsId)->GetValue());
    Click(Control<wxRadioButton>(dialog, ChineseInputWindow::kTenId));
    // Unticks a box that was ticked; finding it ticked at the third opening shows that this choice
    // does not last.
    Click(Control<wxCheckBox>(dialog, ChineseInputWindow::kInterPartFirstId));
    PressOk(dialog);
  }));
  EXPECT_EQ(Key(L"DIGITS"), L"No");
  EXPECT_EQ(Key(L"ENABLE"), L"(none)");  // written only when it changes
  // The two clicks on the enable box cancel out, so the input method is still on.
  EXPECT_TRUE(common::TheSettings().inputMethod.enabled.On());
  EXPECT_EQ(Key(L"FIVETEN"), L"10");
  // "交互区内容优先" is ticked again at the next opening.
  EXPECT_TRUE(WithDialog([](ChineseInputWindow& dialog) {
    EXPECT_TRUE(Control<wxCheckBox>(dialog, ChineseInputWindow::kInterPartFirstId)->GetValue());
    EXPECT_TRUE(Control<wxRadioButton>(dialog, ChineseInputWindow::kTenId)->GetValue());
  }));
}

TEST_F(ChineseInputDialog, EscCancelsAndStoresNothing) {
  Start();
  EXPECT_TRUE(WithDialog([](ChineseInputWindow& dialog) {
    Click(dialog.SchemeRadio(6));
    Click(Control<wxCheckBox>(dialog, ChineseInputWindow::kPunctuationId));
    dialog.Raise();
    // A real key press, so Escape takes the toolkit's own route to closing the dialog. windowfocus
    // --sync waits for the focus first; otherwise the key could land in another window.
    app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(&dialog)) + " key Escape");
    // The key arrives through the X server some time after it is sent, so the dialog's end is
    // waited for.
    EXPECT_TRUE(app_test::WaitFor([&] { return !dialog.IsModal(); }));
  }));
  for (const wchar_t* key : {L"OPTION", L"JP", L"QP", L"WB", L"SYMBOLDEFAULT", L"FIVETEN"})
    EXPECT_EQ(Key(key), L"(none)") << key;
  EXPECT_EQ(common::TheSettings().inputMethod.scheme, 1);
}

TEST_F(ChineseInputDialog, WithoutAKnownSchemeOkKeepsTheMethods) {
  // Schemes run from 1 to 6, so Option9 selects none. The stored methods mix Yes and No, so
  // overwriting them all with one value would show.
  Preset(L"OPTION", L"Option9");
  Preset(L"JP", L"No");
  Preset(L"QP", L"Yes");
  Preset(L"WB", L"No");
  Preset(L"FIVETEN", L"10");
  Start();
  EXPECT_TRUE(WithDialog([](ChineseInputWindow& dialog) {
    EXPECT_EQ(ChosenScheme(dialog), 0);
    for (int k = 1; k <= 6; ++k) {
      for (ImeMethod m : {ImeMethod::Abbreviated, ImeMethod::Full, ImeMethod::Wubi})
        EXPECT_FALSE(dialog.MethodBox(k, m)->GetValue()) << k;
    }
    EXPECT_TRUE(Control<wxRadioButton>(dialog, ChineseInputWindow::kTenId)->GetValue());
    // All the method boxes are empty at this point; if OK stored them, QP would turn from Yes to
    // No.
    PressOk(dialog);
  }));
  EXPECT_EQ(Key(L"OPTION"), L"Option9");
  EXPECT_EQ(Key(L"JP"), L"No");
  EXPECT_EQ(Key(L"QP"), L"Yes");
  EXPECT_EQ(Key(L"WB"), L"No");
  EXPECT_EQ(Key(L"FIVETEN"), L"10");
}

TEST_F(ChineseInputDialog, HelpOpensTheTextBesideTheTables) {
  // The desktop's opener is outside the program: a script on PATH records what it was given.
  platform_test::ScratchFolder bin;
  const std::filesystem::path script = bin.Path() / "xdg-open";
  const std::filesystem::path out = bin.Path() / "args.txt";
  // Each argument is written with a bar after it, so one argument a gives "a|" and two give
  // "a|b|". The output gets its final name only by mv, so the waiting test cannot read it half
  // written.
  ASSERT_TRUE(platform::WriteFileAtomic(platform::Utf8ToWide(script.string()),
                                        "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" '" +
                                            out.string() + "'\n"));
  // The search along PATH needs the execute bit to run the script.
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  // The scratch folder comes first so that its xdg-open is found before an installed one; the
  // system folders stay for mv.
  platform_test::ScopedEnv path("PATH", bin.Path().string() + ":/usr/bin:/bin");
  Start();
  // Checked ahead of the click so that an absent help text fails here with its reason, not later
  // as a timeout.
  ASSERT_TRUE(platform::FileExists(aids::ChineseInputHelpPath())) << "the build puts it in VLinput";
  EXPECT_TRUE(WithDialog([](ChineseInputWindow& dialog) {
    auto* help = Control<wxButton>(dialog, ChineseInputWindow::kHelpId);
    wxCommandEvent event(wxEVT_BUTTON, help->GetId());
    event.SetEventObject(help);
    help->ProcessWindowEvent(event);
  }));
  std::string bytes;
  // The opener is a separate process and may finish after the dialog has closed, so the file is
  // polled for.
  EXPECT_TRUE(app_test::WaitFor([&] { return platform::ReadFileBytes(platform::Utf8ToWide(out.string()), bytes); }));
  // The single bar at the end proves that the path came as one argument, not split and with
  // nothing added.
  EXPECT_EQ(bytes, platform::WideToUtf8(aids::ChineseInputHelpPath()) + "|");
}

}  // namespace
