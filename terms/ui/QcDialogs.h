// The QC dialogs: the options over the nine switches (dialog 13109) and the question whether a
// translation with findings is still saved (dialog 13110), with the hooks that the QC commands
// and the confirm show them through.
#pragma once
#include <array>
#include <functional>

#include <wx/dialog.h>

#include "terms/QcSettings.h"

class wxCheckBox;

namespace terms::ui {

class DlgQCOptions : public wxDialog {
 public:
  explicit DlgQCOptions(wxWindow* parent);
  // The check boxes in the order of QcOptionRows(): 1 ticked, 0 not.
  std::array<int, kQcSwitchCount> checks{};
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;
  wxCheckBox* Box(QcSwitch which) const { return boxes_[static_cast<std::size_t>(which)]; }

 private:
  std::array<wxCheckBox*, kQcSwitchCount> boxes_{};
};

// Ends with wxID_OK for "保存" and wxID_CANCEL for "不保存" or a close; the check box changes
// the remembered choice (QcPrompt) the moment it is clicked.
class DlgNextPromptQc : public wxDialog {
 public:
  static constexpr int kRememberId = 1218;
  explicit DlgNextPromptQc(wxWindow* parent);
  wxCheckBox* RememberBox() const { return remember_; }

 private:
  wxCheckBox* remember_ = nullptr;
};

// Shows a dialog modally and gives its result (the program's ShowModalDialog).
using ShowModal = std::function<int(wxDialog&)>;

// The options dialog over the program's top window on the switches: true on OK with the
// switches as ticked, else they are left.
bool RunQcOptionsDialog(QcSwitches& switches, const ShowModal& showModal);
// The prompt after findings over the program's top window: true for "保存".
bool RunQcPromptDialog(const ShowModal& showModal);

}  // namespace terms::ui
