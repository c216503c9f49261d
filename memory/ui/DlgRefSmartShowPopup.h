// The example-match pop-up (dialog 413 "匹配例句（超级智能显示）"): a modeless window on top,
// without a parent, whose two panes show the best memory hit of the current sentence with the
// differences the repair found coloured pair by pair. OK, Esc and the close box hide it.
#pragma once
#include <functional>

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "common/AppSettings.h"
#include "memory/MatchPopup.h"

class wxCheckBox;
class wxButton;

namespace rt::ui {
class RichEditCtrl;
}

namespace memory::ui {

class DlgRefSmartShowPopup : public wxDialog {
 public:
  static constexpr int kSourceId = 1071, kTargetId = 1066, kAutoPopupId = 1213;

  // autoPopup: the process-wide auto pop-up switch, shown and toggled by the check box.
  // anchor: the screen rectangle of the interactive area's window, empty while there is none;
  // the first fill places the window below it, or by the main frame without it.
  DlgRefSmartShowPopup(common::Switch& autoPopup, std::function<wxRect()> anchor);

  // Refills both panes from the match and repair state; the first call also lays the
  // controls out and places the window. Does not show it.
  void ShowBestMatch();
  void OnAutoPopupCheck();

  rt::ui::RichEditCtrl& SourcePane() { return *source_; }
  rt::ui::RichEditCtrl& TargetPane() { return *target_; }
  wxCheckBox& AutoPopupBox() { return *autoBox_; }

 private:
  void Fill();
  void LayoutControls();
  void Place();

  common::Switch& autoPopupSwitch_;
  std::function<wxRect()> anchor_;
  rt::ui::RichEditCtrl* source_ = nullptr;
  rt::ui::RichEditCtrl* target_ = nullptr;
  wxCheckBox* autoBox_ = nullptr;
  wxButton* ok_ = nullptr;
  bool autoPopup_ = false;
  bool positioned_ = false;
  bool sourceOnTop_ = false;
};

// The pop-up as the document sees it: the window is made on first use and hidden again by
// Hide; DestroyWindow ends it with the main frame.
class MatchPopup : public IRefSmartShowPopup {
 public:
  MatchPopup(common::Switch& autoPopup, std::function<wxRect()> anchor);
  ~MatchPopup() override;
  void ShowBestMatch() override;
  void Show() override;
  void Hide() override;
  void DestroyWindow();
  // The window, or null while none was made.
  DlgRefSmartShowPopup* Window() const { return window_.get(); }

 private:
  DlgRefSmartShowPopup& Made();

  common::Switch& autoPopup_;
  std::function<wxRect()> anchor_;
  wxWeakRef<DlgRefSmartShowPopup> window_;
};

}  // namespace memory::ui
