/*
 * Shows the five texts of a lexicon entry for editing and plugs that form into the aids' dialog
 * hook. Labels, control ids, text controls and entry members are parallel arrays joined by index,
 * so their order must agree. The hook edits a copy and gives it back only on OK.
 */
#include "terms/ui/TermEntryDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace terms::ui {

namespace {

const wchar_t* const kLabels[5] = {L"原文", L"译文", L"联想", L"词性", L"其它"};

// The pointers lead into the given entry and are valid only as long as it lives.
std::array<std::wstring*, 5> FieldsOf(aids::AdjustMeansEntry& entry) {
  return {&entry.word, &entry.translation, &entry.association, &entry.partOfSpeech, &entry.other};
}

}  // namespace

TermEntryDialog::TermEntryDialog(wxWindow* parent, aids::AdjustMeansEntry& entry)
    : wxDialog(parent, wxID_ANY, L"新增/修改词条"), entry_(entry) {
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    grid->Add(new wxStaticText(this, wxID_ANY, kLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
    fields_[i] = new wxTextCtrl(this, kFieldIds[i], wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    grid->Add(fields_[i], 1, wxEXPAND);
  }
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 1, wxEXPAND | wxALL, 12);
  auto* buttons = new wxStdDialogButtonSizer;
  auto* ok = new wxButton(this, wxID_OK, L"确定");
  ok->SetDefault();
  buttons->AddButton(ok);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, L"取消"));
  // Realize comes after both buttons are added, as it arranges them in the platform's usual order.
  buttons->Realize();
  column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(column);
}

bool TermEntryDialog::TransferDataToWindow() {
  const auto values = FieldsOf(entry_);
  // ChangeValue, unlike SetValue, sends no text event while the form is being filled.
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->ChangeValue(*values[i]);
  return wxDialog::TransferDataToWindow();
}

bool TermEntryDialog::TransferDataFromWindow() {
  const auto values = FieldsOf(entry_);
  for (std::size_t i = 0; i < fields_.size(); ++i) *values[i] = fields_[i]->GetValue().ToStdWstring();
  return wxDialog::TransferDataFromWindow();
}

void InstallTermEntryDialog(std::function<int(wxDialog&)> showModal) {
  if (aids::ShowAdjustMeansDlg) return;
  aids::ShowAdjustMeansDlg = [showModal](aids::AdjustMeansEntry& entry) {
    // The dialog holds a reference to this copy, so it is declared first and outlives the dialog;
    // a cancel leaves the caller's entry alone.
    aids::AdjustMeansEntry edited = entry;
    TermEntryDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, edited);
    if (showModal(dialog) != wxID_OK) return false;
    entry = edited;
    return true;
  };
}

}  // namespace terms::ui
