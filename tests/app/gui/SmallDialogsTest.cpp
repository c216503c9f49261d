// The shortcut list and the font dialog, shown modally as the commands show them.
#include "app/ui/SmallDialogs.h"

#include <functional>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include "app/gui/GuiTestSupport.h"
#include "app/ui/ExFontDialog.h"
#include "app/ui/ModalDialogs.h"
#include "app/ui/MyButton.h"

namespace {

using app::ui::CExFontDialog;
using app::ui::DlgShotCutList;

// Drives two modal dialogs from inside their own event loops and checks what they show and hand
// back; a third test only reads a fresh button's colour. ShowAndAct starts a timer, blocks in the
// modal call and runs the test's lambda from the first tick that finds the dialog up. The lambda
// has to end the dialog itself, with EndModal or an OK event, because the code after the modal
// call waits for that. Results and dialog members are compared once the call has returned.
class SmallDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    app::ui::ResetCloseRequest();
  }
  // Shows the dialog modally and runs act inside its loop once it is on screen.
  int ShowAndAct(wxDialog& dialog, std::function<void()> act) {
    wxTimer timer;
    bool done = false;
    // done is set before act runs, so a later tick, even one delivered while act is still working,
    // cannot run it twice.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (done || !dialog.IsModal() || !dialog.IsShown()) return;  // not up yet: ask again
      done = true;
      act();
    });
    timer.Start(20);
    const int result = app::ui::ShowModalDialog(dialog);
    timer.Stop();
    // Catches a modal call that came back without act having run, which would otherwise skip the
    // checks in it silently.
    EXPECT_TRUE(done);
    return result;
  }
};

std::wstring Cell(wxListCtrl* list, long row, int column) {
  return list->GetItemText(row, column).ToStdWstring();
}

TEST_F(SmallDialogsTest, ShortcutListShowsItsColumnsAndThreeGroups) {
  DlgShotCutList dialog(nullptr);
  EXPECT_EQ(dialog.GetTitle(), L"常用功能（快捷键）列表");
  const int result = ShowAndAct(dialog, [&] {
    wxListCtrl* list = dialog.List();
    ASSERT_EQ(list->GetColumnCount(), 4);
    const wchar_t* names[] = {L"序号", L"功能", L"快捷键", L"说明"};
    for (int c = 0; c < 4; ++c) {
      wxListItem column;
      column.SetMask(wxLIST_MASK_TEXT);
      list->GetColumn(c, column);
      EXPECT_EQ(column.GetText(), names[c]);
    }
    // Widths in the ratio 1/2 : 3 : 1 : 5.5 of a tenth of the list's width.
    EXPECT_NEAR(list->GetColumnWidth(1), 6 * list->GetColumnWidth(0), 6);
    // With a tenth of the list's width at 100 pixels the columns are 50, 300, 100 and 550, so 300
    // = 6 * 50 and 550 = 11 * 50. One pixel of rounding in column 0 is multiplied too, hence the
    // tolerances of 6 and 11.
    EXPECT_NEAR(list->GetColumnWidth(3), 11 * list->GetColumnWidth(0), 11);
    ASSERT_EQ(list->GetItemCount(), 17);
    EXPECT_EQ(Cell(list, 0, 1), L"打开（文档");
    EXPECT_EQ(Cell(list, 0, 2), L"ctrl+o");
    // Blank rows part the groups: rows 0 to 4, 6 to 10 and 12 to 16 hold five entries each, 17
    // rows with the two blanks.
    for (long empty : {5L, 11L}) {
      for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(list, empty, c), L"") << empty;
    }
    EXPECT_EQ(Cell(list, 6, 0), L"1");  // each group counts from 1
    EXPECT_EQ(Cell(list, 9, 2), L"ctrl+enter");
    EXPECT_EQ(Cell(list, 16, 0), L"5");
    EXPECT_EQ(Cell(list, 16, 3), L"根据需要将双语格式文档重新排列成所选择的格式并另存为...");
    dialog.EndModal(wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
}

TEST_F(SmallDialogsTest, FontDialogShowsTheMembersAndReadsThemBackOnOk) {
  rt::CharFormat initial;
  initial.face = L"Liberation Serif";
  initial.height = 240;
  CExFontDialog dialog(nullptr, initial);
  dialog.backgroundColour = rt::Rgb(255, 255, 0);
  dialog.script = 7;  // outside 0 to 2: shown as none
  dialog.autoBackground = true;
  dialog.textColour = false;
  const int result = ShowAndAct(dialog, [&] {
    auto* autoBox = dynamic_cast<wxCheckBox*>(dialog.FindWindow(CExFontDialog::kAutoBackgroundId));
    auto* textBox = dynamic_cast<wxCheckBox*>(dialog.FindWindow(CExFontDialog::kTextColourId));
    ASSERT_TRUE(autoBox && textBox);
    EXPECT_TRUE(autoBox->GetValue());
    EXPECT_FALSE(textBox->GetValue());
    EXPECT_EQ(dialog.ScriptBox()->GetSelection(), 0);
    EXPECT_EQ(dialog.ScriptBox()->GetString(2), L"下标");
    EXPECT_EQ(dialog.ColourButton()->GetId(), CExFontDialog::kColourButtonId);
    EXPECT_EQ(dialog.ColourButton()->Color(), rt::Rgb(255, 255, 0));

    // The user picks a colour, subscript and changes both boxes, then presses OK.
    dialog.ChooseBackgroundColour(rt::Rgb(0, 128, 255));
    dialog.ScriptBox()->SetSelection(2);
    autoBox->SetValue(false);
    textBox->SetValue(true);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(dialog.script, 2);
  EXPECT_FALSE(dialog.autoBackground);
  EXPECT_TRUE(dialog.textColour);
  EXPECT_EQ(dialog.backgroundColour, rt::Rgb(0, 128, 255));
  // Nothing in the dialog touched the height or the face, so both must come back as they were
  // passed in.
  EXPECT_EQ(dialog.Format().height, 240);
  EXPECT_EQ(dialog.Format().face, L"Liberation Serif");
}

TEST_F(SmallDialogsTest, NewColourButtonIsWhite) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, L"swatch");
  // The frame is the button's parent and deletes it, so Destroy is the only cleanup.
  auto* button = new app::ui::CMyButton(frame, 1023, wxDefaultPosition, wxSize(10, 10));
  EXPECT_EQ(button->Color(), rt::Rgb(255, 255, 255));
  frame->Destroy();
}

}  // namespace
