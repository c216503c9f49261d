// The translation settings over the document's form.
#include "app/ui/PreTransSettingDialog.h"

#include <wx/checkbox.h>

#include "app/gui/GuiTestSupport.h"

namespace {

TEST(PreTransSettingDialog, BoxesGoIntoTheFormAndViewTakesTheAccountSwitch) {
  VELUMIR_REQUIRE_DISPLAY();
  doc::PreTransSettingForm form;
  form.f2 = true;
  form.f2Term = true;
  int shown = 0;
  bool accountOn = true;
  app::ui::DlgPreTransSetting dialog(nullptr, form, [&] { ++shown; }, [&] { return accountOn; });
  // The box starts clear although accountOn is already true: the form decides the first state, and
  // OnView then brings in the switch.
  EXPECT_FALSE(dialog.AccountEnginesBox()->GetValue());
  dialog.OnView();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(dialog.AccountEnginesBox()->GetValue());
  // Copies the boxes back into the form; f2 and f2Term must survive the round trip.
  dialog.ReadBoxes();
  EXPECT_TRUE(form.accountEngines);
  EXPECT_TRUE(form.f2);
  EXPECT_TRUE(form.f2Term);
  EXPECT_FALSE(form.giftTraffic);
}

}  // namespace
