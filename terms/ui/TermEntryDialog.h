// A plain form of the lexicon entry dialog (five text fields, OK and Cancel) that the term
// lists and the entry commands open while the interactive aids install no dialog of their own.
#pragma once
#include <array>
#include <functional>

#include <wx/dialog.h>

#include "aids/AidsServices.h"

class wxTextCtrl;

namespace terms::ui {

class TermEntryDialog : public wxDialog {
 public:
  // Control ids of the five fields: word, translation, association, part of speech, other.
  static constexpr std::array<int, 5> kFieldIds = {1108, 1110, 1042, 1043, 1044};

  TermEntryDialog(wxWindow* parent, aids::AdjustMeansEntry& entry);
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  aids::AdjustMeansEntry& entry_;
  std::array<wxTextCtrl*, 5> fields_ = {};
};

// Installs the form as aids::ShowAdjustMeansDlg unless a dialog is installed already.
void InstallTermEntryDialog(std::function<int(wxDialog&)> showModal);

}  // namespace terms::ui
