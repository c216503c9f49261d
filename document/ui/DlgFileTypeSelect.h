// The bilingual output format dialog "双语输出格式选择" on wxWidgets: the paragraph, sentence and
// TMX layouts as radio buttons in three groups, the check box that writes over the bilingual
// file, "确定" and "取消". The presenter keeps the values and the rules of each click.
#pragma once
#include <array>

#include <wx/dialog.h>

#include "document/BilingualFormat.h"

class wxCheckBox;
class wxRadioButton;

namespace doc::ui {

class DlgFileTypeSelect : public wxDialog {
 public:
  // The presenter has run OnInitDialog.
  DlgFileTypeSelect(wxWindow* parent, DlgFileTypeSelectPresenter& presenter);

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  void CreateControls();
  wxRadioButton* AddRadio(wxSizer* sizer, int id, const wchar_t* label, const wchar_t* below);
  void OnRadio(int id);

  DlgFileTypeSelectPresenter& presenter_;
  std::array<wxRadioButton*, 7> radios_{};
  wxCheckBox* replace_ = nullptr;
};

}  // namespace doc::ui
