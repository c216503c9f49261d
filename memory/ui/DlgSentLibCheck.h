// The sentence-library browser (dialog 383 "句库查看"): a modal window over a
// LibraryBrowserModel. The sentence box feeds the word box with its selection; the page view
// shows ten records at a time, and the target under its caret is saved with the save button
// or Ctrl+S once the page has been edited.
#pragma once
#include <wx/dialog.h>

#include "memory/LibraryBrowser.h"

class wxButton;
class wxKeyEvent;
class wxRadioButton;
class wxTextCtrl;

namespace rt::ui {
class RichEditCtrl;
}

namespace memory::ui {

class DlgSentLibCheck : public wxDialog {
 public:
  static constexpr int kSentenceId = 1080, kWordId = 1059, kFindId = 1061, kUserLibraryId = 1063,
                       kCountId = 1062, kSystemLibraryId = 1064, kMatchId = 1195,
                       kPageId = 1081, kModeId = 424, kFirstId = 416, kPreviousId = 414,
                       kLabelId = 418, kNextId = 415, kLastId = 417, kSaveId = 419;

  // The model's opener fields are set; the view of its opening mode is shown at once.
  DlgSentLibCheck(wxWindow* parent, LibraryBrowserModel& model);

  LibraryBrowserModel& Model() { return model_; }
  rt::ui::RichEditCtrl& SentenceBox() { return *sentence_; }
  rt::ui::RichEditCtrl& PageView() { return *page_; }
  wxTextCtrl& WordBox() { return *word_; }
  wxTextCtrl& CountLine() { return *count_; }
  wxTextCtrl& PageLabel() { return *label_; }
  wxButton& SaveButton() { return *save_; }

  void OnSaveTarget();

 private:
  void BuildControls();
  // Runs a view of the model over the controls' texts and shows what it left.
  void Run(void (LibraryBrowserModel::*view)());
  void ReadControls();
  void ShowModel();
  void OnCharHook(wxKeyEvent& event);

  LibraryBrowserModel& model_;
  rt::ui::RichEditCtrl* sentence_ = nullptr;
  rt::ui::RichEditCtrl* page_ = nullptr;
  wxTextCtrl* word_ = nullptr;
  wxTextCtrl* count_ = nullptr;
  wxTextCtrl* mode_ = nullptr;
  wxTextCtrl* label_ = nullptr;
  wxButton* save_ = nullptr;
  wxRadioButton* userLibrary_ = nullptr;
};

}  // namespace memory::ui
