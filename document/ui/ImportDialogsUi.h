// The wx forms of the sentence-pair import dialog (13115 "句库导入") and of the import progress
// dialog (380), over their presenters in document/ImportDialogs.h.
#pragma once
#include <functional>
#include <memory>

#include <wx/dialog.h>

#include "document/ImportDialogs.h"

class wxCheckBox;
class wxGauge;
class wxWindowDisabler;
class wxStaticText;
class wxTextCtrl;

namespace doc::ui {

class DlgSentImportOptions : public wxDialog {
 public:
  static constexpr int kPathId = 1055, kBrowseId = 1054, kStartId = 1053;
  static constexpr int kWordsApartId = 1041, kDedupeId = 1042, kNormaliseId = 1043,
                       kVuPlusPlusId = 1044, kProgressId = 1051;

  DlgSentImportOptions(wxWindow* parent, SentImportPresenter& presenter);
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  void OnBrowse();
  void OnStart();

  SentImportPresenter& presenter_;
  wxTextCtrl* path_ = nullptr;
  wxCheckBox* boxes_[4] = {};
  wxGauge* bar_ = nullptr;
};

// Dialog 380 as the window of DlgProgress: modeless, with a stop button; while it shows, the
// program handles the events of this window only (the other windows are disabled once, when it
// is shown, not at every update: each disabling redraws the main frame).
class DlgProgressWindow : public IProgressWindow {
 public:
  static constexpr int kBarId = 1045, kCompletedId = 1047, kTaskId = 1046, kTotalId = 1152;

  explicit DlgProgressWindow(wxWindow* parent);
  ~DlgProgressWindow() override;
  void Show() override;
  void Close() override;
  void ShowValues(int percent, const std::wstring& completed, const std::wstring& total) override;
  bool StopRequested() override;
  wxDialog* Dialog() const { return dialog_; }

 private:
  wxDialog* dialog_ = nullptr;
  wxGauge* bar_ = nullptr;
  wxStaticText* completed_ = nullptr;
  wxStaticText* total_ = nullptr;
  std::unique_ptr<wxWindowDisabler> others_;
  bool stop_ = false;
};

// The progress window of the document's imports, over the window the user works in (the import
// dialog while it is open, else the main window).
std::unique_ptr<IProgressWindow> NewProgressWindow();

}  // namespace doc::ui
