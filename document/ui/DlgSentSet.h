// The sentence-delimiter dialog "断句设置" on wxWidgets: the user's delimiters of the source
// language in a list with an entry box to add one and a button to delete the selected one, the
// line-break, tab and paragraph-mark check boxes, help, "保存" and "取消". The presenter holds
// the form and the rules; this window moves the form in and out of its controls.
#pragma once
#include <wx/dialog.h>

#include "document/OptionsDialog.h"

class wxCheckBox;
class wxListBox;
class wxTextCtrl;

namespace doc::ui {

class DlgSentSet : public wxDialog {
 public:
  // Control ids as the old dialog numbered them; OK and Cancel are wx's own.
  static constexpr int kEntryId = 1221;
  static constexpr int kAddId = 1222;
  static constexpr int kDeleteId = 1223;
  static constexpr int kHelpId = 1224;
  static constexpr int kListId = 1225;
  static constexpr int kLineBreakId = 1226;
  static constexpr int kTabId = 1227;
  static constexpr int kParagraphId = 1228;

  // The presenter has run OnInitDialog.
  DlgSentSet(wxWindow* parent, DlgSentSetPresenter& presenter);

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  void CreateControls();
  void OnAdd();
  void OnDelete();
  void OnHelp();
  void FocusOk();

  DlgSentSetPresenter& presenter_;
  wxTextCtrl* entry_ = nullptr;
  wxListBox* list_ = nullptr;
  wxCheckBox* lineBreak_ = nullptr;
  wxCheckBox* tab_ = nullptr;
  wxCheckBox* paragraph_ = nullptr;
};

}  // namespace doc::ui
