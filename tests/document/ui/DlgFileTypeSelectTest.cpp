// The bilingual output format dialog on screen: the paragraph layout chosen and the check box
// off as it opens, a TMX button clearing the check box, a text layout keeping it, and the
// values the presenter holds after "确定".
#include <gtest/gtest.h>

#include <functional>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include "app/gui/GuiInput.h"
#include "app/gui/GuiTestSupport.h"
#include "document/ui/ModalTestSupport.h"
#include "document/ui/DlgFileTypeSelect.h"

namespace {

using doc::BilingualLayout;
using doc::ui::DlgFileTypeSelect;

class DlgFileTypeSelectTest : public ::testing::Test {
 protected:
  void SetUp() override { VELUMIR_REQUIRE_DISPLAY(); }
  template <typename Window>
  static Window* Find(wxDialog& dialog, int id) {
    auto* window = dynamic_cast<Window*>(dialog.FindWindow(id));
    EXPECT_NE(window, nullptr) << id;
    return window;
  }
  // A click as the toolkit reports it: the control's new value, then its event.
  static void Click(wxDialog& dialog, int id) {
    wxWindow* window = dialog.FindWindow(id);
    wxEventType type = wxEVT_CHECKBOX;
    if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
      radio->SetValue(true);
      type = wxEVT_RADIOBUTTON;
    } else if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
      box->SetValue(!box->GetValue());
    }
    wxCommandEvent event(type, id);
    event.SetEventObject(window);
    event.SetInt(1);
    window->ProcessWindowEvent(event);
  }
};

TEST_F(DlgFileTypeSelectTest, TmxClearsTheCheckBoxATextLayoutKeepsItAndOkTakesTheChoice) {
  doc::DlgFileTypeSelectPresenter presenter;
  presenter.OnInitDialog();
  DlgFileTypeSelect dialog(nullptr, presenter);
  EXPECT_EQ(dialog.GetTitle(), L"双语输出格式选择");
  const int result = doc_ui_test::ShowModalAndAct(dialog, [&] {
    auto* replace = Find<wxCheckBox>(dialog, doc::kReplaceBilingualCheckId);
    ASSERT_NE(replace, nullptr);
    for (int id : doc::kLayoutRadioIds)
      EXPECT_EQ(Find<wxRadioButton>(dialog, id)->GetValue(), id == 1087) << id;
    EXPECT_FALSE(replace->GetValue());
    app_test::Screenshot(&dialog, "file-type-select");

    Click(dialog, doc::kReplaceBilingualCheckId);
    Click(dialog, 1089);
    EXPECT_TRUE(Find<wxRadioButton>(dialog, 1089)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(dialog, 1087)->GetValue());
    EXPECT_FALSE(replace->GetValue()) << "a TMX layout clears the check box";

    Click(dialog, doc::kReplaceBilingualCheckId);
    Click(dialog, 1078);
    EXPECT_TRUE(replace->GetValue()) << "a text layout keeps it";
    EXPECT_FALSE(Find<wxRadioButton>(dialog, 1089)->GetValue());

    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(presenter.Chosen(), BilingualLayout::StackedLines);
  EXPECT_EQ(presenter.form.replace, 1);
  EXPECT_EQ(presenter.form.radios, (std::array<int, 7>{1, 0, 1, 1, 1, 1, 1}));
}

}  // namespace
