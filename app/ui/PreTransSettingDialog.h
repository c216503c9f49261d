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
  // showCloudSettings runs "查看"; afterwards accountEngines tells the account-engines switch.
  DlgPreTransSetting(wxWindow* parent, doc::PreTransSettingForm& form,
                     std::function<void()> showCloudSettings, std::function<bool()> accountEngines);

  void OnView();
  // Reads the boxes into the form.
  void ReadBoxes();
  wxCheckBox* AccountEnginesBox() const { return accountEngines_; }

 private:
  doc::PreTransSettingForm& form_;
  std::function<void()> showCloudSettings_;
  std::function<bool()> accountEnginesOn_;
  wxCheckBox* wordDirect_ = nullptr;
  wxCheckBox* localTm_ = nullptr;
  wxCheckBox* f2_ = nullptr;
  wxCheckBox* f2Term_ = nullptr;
  wxCheckBox* giftTraffic_ = nullptr;
  wxCheckBox* accountEngines_ = nullptr;
};

}  // namespace app::ui
