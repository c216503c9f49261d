// The modeless find/replace/mark dialog "查找/替换/标记" over the main bilingual view: its
// controls exchange their values with editor::RichTextReplace, which does the work. One
// instance at a time: every opener (the view's find and replace commands, the table's) goes
// through ShowFindReplaceDialog, which closes an open one first.
#pragma once
#include <memory>

#include <wx/dialog.h>

#include "editor/GridFind.h"
#include "editor/RichTextReplace.h"

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

namespace editor::ui {

class CRichTextReplaceDlg : public wxDialog {
 public:
  // Control ids of the dialog.
  enum : int {
    kFindNext = 1012, kUp = 1013, kDown = 1014, kWholeWord = 1015, kReplaceField = 1016,
    kMatchCase = 1017, kReplace = 1018, kReplaceAll = 1019, kFindField = 1020, kMarkAll = 1021,
    kScopeSource = 1022, kScopeTarget = 1023, kStatus = 1024, kAll = 1025, kScopeMode = 1026,
    kMark = 1027,
  };

  CRichTextReplaceDlg(wxWindow* parent, CVelumirView& view);
  // Over the bilingual table: searches the grid's column (there is no bilingual view then).
  CRichTextReplaceDlg(wxWindow* parent, std::unique_ptr<editor::GridFindTarget> grid);
  ~CRichTextReplaceDlg() override;

  // The view's search; only over the view.
  RichTextReplace& Logic() { return *own_; }
  // The table's search; null over the view.
  editor::GridFind* TableLogic() { return table_.get(); }
  // The button handlers, as a click runs them.
  void OnFindNext();
  void OnReplace();
  void OnReplaceAll();
  void OnMark();
  void OnMarkAll();

 private:
  void Build();
  void ReadControls();
  void ShowFields();
  void ReadTableControls();
  // The direction radios as one value, for either search.
  FindDirection ChosenDirection() const;
  void ShowTableFields();
  void OpenOverTable();
  // Runs a handler between reading the controls and showing the fields again.
  template <typename F>
  void Run(F handler);
  template <typename F>
  void RunOverTable(F handler, bool replacing);

  std::unique_ptr<RichTextReplace> own_;
  std::unique_ptr<editor::GridFindTarget> grid_;
  std::unique_ptr<editor::GridFind> table_;
  wxTextCtrl* find_ = nullptr;
  wxTextCtrl* replace_ = nullptr;
  wxTextCtrl* status_ = nullptr;
  wxRadioButton* up_ = nullptr;
  wxRadioButton* down_ = nullptr;
  wxRadioButton* all_ = nullptr;
  wxCheckBox* wholeWord_ = nullptr;
  wxCheckBox* matchCase_ = nullptr;
  wxRadioButton* scopes_[3] = {};
};

// The open dialog, null while none is open.
CRichTextReplaceDlg* OpenFindReplaceDialog();
// Closes an open dialog and opens a new one over the view; it goes when the view goes.
CRichTextReplaceDlg* ShowFindReplaceDialog(CVelumirView& view);
// Closes an open dialog and opens one over the table's grid, a child of parent's window.
CRichTextReplaceDlg* ShowFindReplaceDialog(wxWindow* parent,
                                           std::unique_ptr<editor::GridFindTarget> grid);
// Closes the open dialog at once.
void CloseFindReplaceDialog();

}  // namespace editor::ui
