/*
 * Lays out the knowledge-base fields and carries them between the controls and the form the dialog
 * shares with its presenter. A change in a list or in the name goes one way round: the typed texts
 * are read into the form, the derived class reacts to the change, and the whole form is shown
 * again.
 */
#include "document/ui/LibFormDialog.h"

#include "document/ui/FormControls.h"
#include "platform/Paths.h"
#include "platform/ui.h"

namespace doc::ui {

LibFormDialog::LibFormDialog(wxWindow* parent, std::wstring_view title, LibForm& form)
    : wxDialog(parent, wxID_ANY, Wx(title)), form_(form) {}

wxSizer* LibFormDialog::BuildFields(bool browse) {
  wxFlexGridSizer* grid = FieldGrid();
  name_ = AddTextRow(this, grid, kNameId, L"知识库名称：");
  comment_ = AddTextRow(this, grid, kCommentId, L"知识库说明：");
  indexFile_ = AddShownRow(this, grid, kIndexFileId, L"配置文件名：");
  folder_ = browse ? AddFolderRow(this, grid, kFolderId, L"知识库目录：", kBrowseId)
                   : AddTextRow(this, grid, kFolderId, L"知识库目录：");
  libFile_ = AddShownRow(this, grid, kLibFileId, L"句库文件名：");
  userFile_ = AddShownRow(this, grid, kUserFileId, L"用户词库名：");
  source_ = AddLanguageRow(this, grid, kSourceId, L"源语言：");
  target_ = AddLanguageRow(this, grid, kTargetId, L"目标语言：");
  if (browse) Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowseId);
  source_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    // The typed texts are read before the reaction, or ShowForm would put the form's older texts
    // over them.
    ReadEdits();
    OnSourceChanged(event.GetSelection());
    ShowForm();
  });
  target_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    ReadEdits();
    OnTargetChanged(event.GetSelection());
    ShowForm();
  });
  name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    ReadEdits();
    OnNameChanged(Text(name_));
    // ShowForm sets texts without a change event, so this handler does not set itself off again.
    ShowForm();
  });
  return grid;
}

void LibFormDialog::ShowForm() {
  ShowText(name_, form_.name);
  ShowText(comment_, form_.comment);
  ShowText(indexFile_, form_.indexFile);
  ShowText(folder_, form_.folder);
  ShowText(libFile_, form_.libFile);
  ShowText(userFile_, form_.userFile);
  source_->SetSelection(form_.sourcePosition);
  target_->SetSelection(form_.targetPosition);
}

void LibFormDialog::ReadEdits() {
  // The read-only file names are not read back, and the list positions reach the derived class
  // through their own handlers.
  form_.name = Text(name_);
  form_.comment = Text(comment_);
  form_.folder = Text(folder_);
}

void LibFormDialog::OnBrowse() {
  ReadEdits();
  const auto chosen =
      platform::GetUi().ChooseFolder(L"选择知识库目录", ResolveLibFolder(form_.folder));
  if (!chosen) return;
  form_.folder = platform::JoinPath(*chosen, L"");
  ShowForm();
}

}  // namespace doc::ui
