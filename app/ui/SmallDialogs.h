// The application's small dialogs: About, the list of common functions with their keys, and
// the special note that the meaning pop-up's help buttons show.
#pragma once
#include <string>

#include <wx/dialog.h>

class wxListCtrl;
class wxTextCtrl;

namespace app::ui {

class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* parent);
};

class DlgShotCutList : public wxDialog {
 public:
  static constexpr int kListId = 1058;
  explicit DlgShotCutList(wxWindow* parent);
  wxListCtrl* List() const { return list_; }

 private:
  void FillList();
  wxListCtrl* list_ = nullptr;
};

// Two read-only texts side by side; a caller with one help text puts it into the second and
// leaves the first empty (then hidden).
class DlgHelpSpecialNote : public wxDialog {
 public:
  static constexpr int kFirstTextId = 1080;
  static constexpr int kSecondTextId = 1081;
  explicit DlgHelpSpecialNote(wxWindow* parent);
  std::wstring firstText;
  std::wstring secondText;
  bool TransferDataToWindow() override;

 private:
  wxTextCtrl* first_ = nullptr;
  wxTextCtrl* second_ = nullptr;
};

}  // namespace app::ui
