// The translation settings ("翻译设置"): the engines and switches for translation and
// pre-translation over the form the document fills and applies.
#pragma once
#include <functional>

#include <wx/dialog.h>

#include "document/PreTranslate.h"

class wxCheckBox;

namespace app::ui {

class DlgPreTransSetting : public wxDialog {
 public:
  // A click of a box: the box's id and the form read from the boxes; the form it leaves is
  // shown.
  using BoxToggle = std::function<void(int box, doc::PreTransSettingForm& form)>;

  // showCloudSettings runs "查看"; afterwards accountEngines tells the account-engines switch.
  DlgPreTransSetting(wxWindow* parent, doc::PreTransSettingForm& form,
                     std::function<void()> showCloudSettings, std::function<bool()> accountEngines,
                     BoxToggle toggle = {});

  void OnView();
  // Reads the boxes into the form.
  void ReadBoxes();
  // Shows the form in the boxes.
  void ShowBoxes();
  // A click of the box with that id, as the box runs it.
  void OnBox(int id);
  wxCheckBox* AccountEnginesBox() const { return accountEngines_; }
  wxCheckBox* Box(int id) const;

 private:
  doc::PreTransSettingForm& form_;
  std::function<void()> showCloudSettings_;
  std::function<bool()> accountEnginesOn_;
  BoxToggle toggle_;
  wxCheckBox* wordDirect_ = nullptr;
  wxCheckBox* localTm_ = nullptr;
  wxCheckBox* f2_ = nullptr;
  wxCheckBox* f2Term_ = nullptr;
  wxCheckBox* giftTraffic_ = nullptr;
  wxCheckBox* accountEngines_ = nullptr;
};

}  // namespace app::ui
