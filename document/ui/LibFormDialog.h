// The fields that the knowledge-base choice and creation dialogs share: name, comment, the
// three file names, the folder and the two language lists. Each change the user makes reaches
// the dialog's presenter with the edits as typed; the presenter's fields then come back into
// the controls.
#pragma once
#include <string>
#include <string_view>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "document/LibDialogs.h"

namespace doc::ui {

class LibFormDialog : public wxDialog {
 public:
  static constexpr int kNameId = 1014;
  static constexpr int kCommentId = 1015;
  static constexpr int kIndexFileId = 1011;
  static constexpr int kFolderId = 1010;
  static constexpr int kLibFileId = 1013;
  static constexpr int kUserFileId = 1012;
  static constexpr int kSourceId = 1008;
  static constexpr int kTargetId = 1009;
  static constexpr int kBrowseId = 1110;

 protected:
  LibFormDialog(wxWindow* parent, std::wstring_view title, LibForm& form);
  // The rows in their order; a folder chooser button beside the folder when browse is set.
  wxSizer* BuildFields(bool browse);
  // The presenter's fields into the controls.
  virtual void ShowForm();
  // The edits as typed (name, comment, folder) into the presenter's fields.
  void ReadEdits();

  virtual void OnSourceChanged(int position) = 0;
  virtual void OnTargetChanged(int position) = 0;
  virtual void OnNameChanged(const std::wstring& name) = 0;

  LibForm& form_;
  wxTextCtrl* name_ = nullptr;
  wxTextCtrl* comment_ = nullptr;
  wxTextCtrl* indexFile_ = nullptr;
  wxTextCtrl* folder_ = nullptr;
  wxTextCtrl* libFile_ = nullptr;
  wxTextCtrl* userFile_ = nullptr;
  wxChoice* source_ = nullptr;
  wxChoice* target_ = nullptr;

 private:
  void OnBrowse();
};

}  // namespace doc::ui
