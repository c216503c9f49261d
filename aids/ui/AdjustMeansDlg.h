// The lexicon entry dialog 132 "新增/修改词条": five fields, the kind, look-up, conversion and
// term buttons and OK; no Cancel button (closing the window or Esc cancels). What the buttons
// do is the presenter's (aids/AdjustMeans.h).
#pragma once
#include <functional>
#include <string>

#include <wx/dialog.h>

#include "aids/AdjustMeans.h"

class wxButton;
class wxTextCtrl;

namespace aids::ui {

class CAdjustMeansDlg : public wxDialog {
 public:
  // Control ids of the dialog.
  enum Id {
    kSource = 1108, kExplain = 1110, kAssociation = 1042, kPartOfSpeech = 1043, kOther = 1044,
    kConvert = 1127, kLookup = 1050, kUpload = 1046, kDefineTerm = 1045, kDefinePhrase = 1052,
    kSmartTemplate = 1053, kAssociationLabel = 1048, kPartOfSpeechLabel = 1047,
    kOtherLabel = 1051, kCopySource = 1049,
  };

  CAdjustMeansDlg(wxWindow* parent, CAdjustMeansPresenter& presenter);

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;
  CAdjustMeansPresenter& Presenter() { return presenter_; }
  // The line the upload button built last (it is sent nowhere).
  const std::wstring& UploadLine() const { return uploadLine_; }

 private:
  void MakeControls();
  // Takes the fields, runs the handler, shows the fields again and puts the focus on OK.
  void Run(const std::function<bool()>& handler);
  void OnCharHook(wxKeyEvent& event);

  CAdjustMeansPresenter& presenter_;
  wxTextCtrl* fields_[5] = {};
  wxButton* ok_ = nullptr;
  std::wstring uploadLine_;
};

// The dialog over the document's services, run by showModal (the program's own modal runner)
// on the fields the caller filled: true on OK with the fields as entered, else entry is left.
bool RunAdjustMeansDlg(AdjustMeansEntry& entry, const std::function<int(wxDialog&)>& showModal);

}  // namespace aids::ui
