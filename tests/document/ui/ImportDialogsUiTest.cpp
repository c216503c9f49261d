// The wx forms of the sentence-pair import dialog and of the import progress dialog.
#include "document/ui/ImportDialogsUi.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/gui/GuiTestSupport.h"

namespace {

using doc::ui::DlgProgressWindow;
using doc::ui::DlgSentImportOptions;

// Finds a child by its window id and casts it to the wanted class. The cast gives null when the id
// is absent or belongs to another class, and the tests use the result at once, so ids and classes
// here must match the forms.
template <typename T>
T* Control(wxWindow* dialog, int id) {
  return dynamic_cast<T*>(dialog->FindWindow(id));
}

class ImportDialogsUiTest : public ::testing::Test {
 protected:
  void SetUp() override { VELUMIR_REQUIRE_DISPLAY(); }
};

TEST_F(ImportDialogsUiTest, OptionsDialogShowsThePresenterAndReadsTheBoxesBackOnOk) {
  doc::SentImportPresenter presenter(nullptr, L"tmx");
  presenter.path = L"/corpus/laws.tmx";
  presenter.progress = 40;
  DlgSentImportOptions dialog(nullptr, presenter);
  // Filled inside the modal loop and checked only after ShowModal returns; -1 for the bar cannot
  // be mistaken for a real gauge value.
  int shownValues[4] = {};
  wxString shownPath;
  int shownBar = -1;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // The timer starts before ShowModal, so a tick may come before the dialog is modal; such a
    // tick is passed over and the next one tries again.
    if (!dialog.IsModal()) return;
    timer.Stop();
    const int ids[4] = {1041, 1042, 1043, 1044};
    for (int i = 0; i < 4; ++i) shownValues[i] = Control<wxCheckBox>(&dialog, ids[i])->GetValue();
    shownPath = Control<wxTextCtrl>(&dialog, 1055)->GetValue();
    shownBar = Control<wxGauge>(&dialog, 1051)->GetValue();
    Control<wxCheckBox>(&dialog, 1042)->SetValue(true);
    Control<wxCheckBox>(&dialog, 1041)->SetValue(false);
    // EndModal closes the dialog without the OK button's own handling, so validation and the
    // transfer to the presenter are called by hand. If either fails, the result is wxID_CANCEL and
    // the check on ShowModal fails.
    dialog.EndModal(dialog.Validate() && dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL);
  });
  timer.Start(20);
  EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  EXPECT_EQ((std::vector<int>(shownValues, shownValues + 4)), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(shownPath, L"/corpus/laws.tmx");
  EXPECT_EQ(shownBar, 40);
  // Box 1041 was unticked and 1042 ticked in the loop, so these two values swap from 1, 0 to 0, 1;
  // normalise was left alone and comes back as 1.
  EXPECT_EQ(presenter.wordsApart, 0);
  EXPECT_EQ(presenter.dedupe, 1);
  EXPECT_EQ(presenter.normalise, 1);
}

TEST_F(ImportDialogsUiTest, ProgressWindowShowsItsTextsAndHidesWhenClosed) {
  DlgProgressWindow window(nullptr);
  window.Show();
  EXPECT_TRUE(window.Dialog()->IsShown());
  window.ShowValues(37, L"已完成：37", L"总句对数：200");
  EXPECT_EQ(Control<wxGauge>(window.Dialog(), 1045)->GetValue(), 37);
  EXPECT_EQ(Control<wxStaticText>(window.Dialog(), 1047)->GetLabel(), L"已完成：37");
  EXPECT_EQ(Control<wxStaticText>(window.Dialog(), 1152)->GetLabel(), L"总句对数：200");
  // ShowValues fills 1047 and 1152 only, so the label 1046 is still empty.
  EXPECT_TRUE(Control<wxStaticText>(window.Dialog(), 1046)->GetLabel().empty());
  EXPECT_FALSE(window.StopRequested());
  window.Close();
  EXPECT_FALSE(window.Dialog()->IsShown());
}

// While the window shows, the main frame under it takes no input, through every update, and
// takes it again once the window is closed.
TEST_F(ImportDialogsUiTest, ProgressWindowKeepsTheOtherWindowsDisabledUntilItCloses) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, L"frame");
  frame->Show();
  {
    // The inner block makes the window's destructor run before the last check: destroying it after
    // Close must leave the frame enabled.
    DlgProgressWindow window(frame);
    window.Show();
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_TRUE(window.Dialog()->IsEnabled());
    for (int percent : {1, 2, 3}) {
      window.ShowValues(percent, L"已完成：" + std::to_wstring(percent), L"总句对数：3");
      EXPECT_FALSE(frame->IsEnabled()) << percent;
    }
    window.Close();
    EXPECT_TRUE(frame->IsEnabled());
  }
  EXPECT_TRUE(frame->IsEnabled());
  // A wxWidgets top-level window is given up through Destroy, not delete, which lets its pending
  // events finish first.
  frame->Destroy();
}

}  // namespace
