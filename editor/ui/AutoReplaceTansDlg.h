// The modal dialog "双语表格设置项": whether a cloud result replaces the target cell's text and
// whether each change of the table goes straight into the bilingual file.
#pragma once
#include <functional>

#include <wx/dialog.h>

#include "editor/AutoReplaceTans.h"

class wxRadioButton;

namespace editor::ui {

class CAutoReplaceTansDlg : public wxDialog {
 public:
  enum : int { kSaveNo = 1056, kSaveYes = 1057, kReplaceYes = 1212, kReplaceNo = 1214,
               kReplaceEveryTime = 1216 };

  // The dialog's copies of the two choices; OK reads the buttons into them.
  CAutoReplaceTansDlg(wxWindow* parent, int cloudReplace, int toBilFile);

  int CloudReplace() const { return cloudReplace_; }
  int ToBilFile() const { return toBilFile_; }
  TableSettingButtons Buttons() const;

 private:
  void OnOk(wxCommandEvent& event);

  int cloudReplace_;
  int toBilFile_;
  wxRadioButton* replaceYes_ = nullptr;
  wxRadioButton* replaceNo_ = nullptr;
  wxRadioButton* replaceEveryTime_ = nullptr;
  wxRadioButton* saveNo_ = nullptr;
  wxRadioButton* saveYes_ = nullptr;
};

// The dialog as the application's table-settings dialog (command ID_TABLE_SETTING), which the application
// installs: true on OK with the two choices read back.
std::function<bool(int& cloudReplace, int& tableToBilFile)> TableSettingsDialog(
    std::function<int(wxDialog&)> showModal);

}  // namespace editor::ui
