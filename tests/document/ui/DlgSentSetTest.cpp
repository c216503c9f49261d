// The sentence-delimiter dialog on screen: the list and the switches as it opens, an item
// added and one deleted through the buttons, the check boxes written when clicked, and the list
// text on "保存".
#include <gtest/gtest.h>

#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/gui/GuiTestSupport.h"
#include "common/AppSettings.h"
#include "document/ui/ModalTestSupport.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/ui/DlgSentSet.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"

namespace {

using doc::ui::DlgSentSet;

// Drives the sentence-delimiter dialog through its controls and checks three places where a change
// can land: the presenter's form, the program-wide settings and the configuration file in a
// scratch folder. The delimiters and switches are process-wide state, so each test starts from
// known values and puts defaults back afterwards. The check box click is verified while the dialog
// is still open, the list text only after it has closed.
class DlgSentSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    // Comes before the settings are touched, so that config.ini is the one in the scratch folder
    // which Config reads.
    common::SetProgramFolder(folder_.Wide());
    common::TheSettings().lineBreakDelimiter.Set(true);
    common::TheSettings().tabDelimiter.Set(true);
    doc::SetSentenceDelimiters({L", wherein", L";"});
  }
  void TearDown() override {
    doc::SetSentenceDelimiters({});
    common::TheSettings().lineBreakDelimiter.Set(true);
    common::TheSettings().tabDelimiter.Set(true);
  }
  template <typename Window>
  Window* Find(wxDialog& dialog, int id) {
    auto* window = dynamic_cast<Window*>(dialog.FindWindow(id));
    EXPECT_NE(window, nullptr) << id;
    return window;
  }
  // A check box is flipped before its event is sent, because the event alone leaves the control as
  // it was. A button only gets the event.
  static void Click(wxWindow* window, wxEventType type) {
    wxCommandEvent event(type, window->GetId());
    event.SetEventObject(window);
    if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
      box->SetValue(!box->GetValue());
      event.SetInt(box->GetValue());
    }
    window->ProcessWindowEvent(event);
  }
  // A key that was not written comes back as "<missing>", which tells it apart from a stored "No".
  std::wstring Config(const wchar_t* section, const wchar_t* key) const {
    return platform::ReadProfileString(section, key, L"<missing>", 200,
                                       folder_.Wide(L"config.ini"));
  }

  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
};

TEST_F(DlgSentSetTest, AddDeleteAndTheCheckBoxesThenSave) {
  doc::DlgSentSetPresenter presenter;
  presenter.form.lineBreak = true;
  presenter.form.tab = true;
  presenter.OnInitDialog();
  DlgSentSet dialog(nullptr, presenter);
  EXPECT_EQ(dialog.GetTitle(), L"断句设置");
  const int result = doc_ui_test::ShowModalAndAct(dialog, [&] {
    auto* list = Find<wxListBox>(dialog, DlgSentSet::kListId);
    auto* entry = Find<wxTextCtrl>(dialog, DlgSentSet::kEntryId);
    auto* tab = Find<wxCheckBox>(dialog, DlgSentSet::kTabId);
    ASSERT_TRUE(list && entry && tab);
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(0), L", wherein");
    EXPECT_TRUE(Find<wxCheckBox>(dialog, DlgSentSet::kLineBreakId)->GetValue());
    EXPECT_TRUE(tab->GetValue());
    EXPECT_TRUE(Find<wxCheckBox>(dialog, DlgSentSet::kParagraphId)->GetValue());

    // ChangeValue sets the text without sending a text event, so the button click alone triggers
    // the addition. The spaces around the colon must survive it.
    entry->ChangeValue(L"  : ");
    Click(dialog.FindWindow(DlgSentSet::kAddId), wxEVT_BUTTON);
    EXPECT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(2), L"  : ");
    EXPECT_EQ(entry->GetValue(), L"");
    EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(wxID_OK));

    // Index 1 is ";". Once it is gone, the new "  : " moves up from index 2 to 1.
    list->SetSelection(1);
    Click(dialog.FindWindow(DlgSentSet::kDeleteId), wxEVT_BUTTON);
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(1), L"  : ");

    // The box opened checked, so this click turns it off, and both the setting and the file must
    // show that before the dialog is confirmed.
    Click(tab, wxEVT_CHECKBOX);
    EXPECT_FALSE(common::TheSettings().tabDelimiter.On());
    EXPECT_EQ(Config(L"RQX60", L"SlashT"), L"No");

    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
  });
  EXPECT_EQ(result, wxID_OK);
  // Each item is preceded by a bar, the first one too, so the two remaining items give two bars
  // and the deleted ";" leaves no trace.
  EXPECT_EQ(presenter.form.listText, L"|, wherein|  : ");
  EXPECT_FALSE(presenter.form.tab);
  EXPECT_TRUE(ui_.shown.empty());
}

}  // namespace
