// The prompt "VELUMIR" that review shows for an untranslated sentence: its question, "是"
// (translate first) and "否", and the check box that makes review translate such sentences
// from now on without asking. The check box changes the document's switch at the moment it is
// clicked, whichever button ends the prompt.
#pragma once
#include <wx/dialog.h>

#include "document/Review.h"

class wxCheckBox;

namespace doc::ui {

class DlgNextPromptTrans : public wxDialog {
 public:
  static constexpr int kCheckId = 1123;
  DlgNextPromptTrans(wxWindow* parent, doc::DlgNextPromptTrans& prompt);

 private:
  doc::DlgNextPromptTrans& prompt_;
  wxCheckBox* check_ = nullptr;
};

}  // namespace doc::ui
