/*
 * Builds the two QC dialogs and runs them through a caller-supplied ShowModal. The options dialog
 * works on its own array of 0 and 1 values, which RunQcOptionsDialog fills before showing and
 * reads back only after OK. The prompt dialog instead writes its remembered choice straight to the
 * shared QC prompt setting, so that choice outlasts either button.
 */
#include "terms/ui/QcDialogs.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "terms/QualityControl.h"

namespace terms::ui {

namespace {

wxString Wx(std::wstring_view text) { return wxString(text.data(), text.size()); }

// The dialog's two buttons, right-aligned: OK and Cancel with the given texts.
wxSizer* ButtonRow(wxWindow* parent, const wxString& ok, const wxString& cancel) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* okButton = new wxButton(parent, wxID_OK, ok);
  okButton->SetDefault();
  row->Add(okButton, 0, wxRIGHT, 8);
  row->Add(new wxButton(parent, wxID_CANCEL, cancel));
  return row;
}

}  // namespace

DlgQCOptions::DlgQCOptions(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"质量控制(QC)选项") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (const QcOptionRow& row : QcOptionRows()) {
    auto* box = new wxCheckBox(this, row.controlId, Wx(row.text));
    // Stored by switch number, not by row position, so boxes_[i], checks[i] and switches.on[i]
    // mean the same switch. The rows must cover all switches, since the transfers below use each
    // pointer without a test.
    boxes_[static_cast<std::size_t>(row.which)] = box;
    column->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  }
  column->Add(ButtonRow(this, L"确定", L"取消"), 0, wxALIGN_RIGHT | wxALL, 10);
  SetSizerAndFit(column);
}

// wxWidgets calls this when the dialog is initialised for showing, so checks must be set before
// that.
bool DlgQCOptions::TransferDataToWindow() {
  for (std::size_t i = 0; i < kQcSwitchCount; ++i) boxes_[i]->SetValue(checks[i] != 0);
  return wxDialog::TransferDataToWindow();
}

bool DlgQCOptions::TransferDataFromWindow() {
  for (std::size_t i = 0; i < kQcSwitchCount; ++i) checks[i] = boxes_[i]->GetValue() ? 1 : 0;
  return wxDialog::TransferDataFromWindow();
}

DlgNextPromptQc::DlgNextPromptQc(wxWindow* parent) : wxDialog(parent, wxID_ANY, L"VELUMIR") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, L"QC提示："), 0, wxLEFT | wxRIGHT | wxTOP, 12);
  column->Add(new wxStaticText(this, wxID_ANY, Wx(kQcPromptQuestion)), 0, wxALL, 12);
  remember_ = new wxCheckBox(this, kRememberId, L"记住我的选择，不再提示");
  remember_->SetValue(QcPrompt().rememberChoice);
  remember_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    // Flips the stored setting and then sets the box from it, so the box shows what was really
    // stored. SetValue raises no check box event, so this does not call itself again.
    SetQcRememberChoice(!QcPrompt().rememberChoice);
    remember_->SetValue(QcPrompt().rememberChoice);
  });
  column->Add(remember_, 0, wxLEFT | wxRIGHT, 12);
  column->Add(ButtonRow(this, L"保存", L"不保存"), 0, wxALIGN_RIGHT | wxALL, 12);
  SetSizerAndFit(column);
}

bool RunQcOptionsDialog(QcSwitches& switches, const ShowModal& showModal) {
  DlgQCOptions dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  for (std::size_t i = 0; i < kQcSwitchCount; ++i) dialog.checks[i] = switches.on[i] ? 1 : 0;
  // Leaving here on anything but OK keeps the caller's switches unchanged.
  if (showModal(dialog) != wxID_OK) return false;
  for (std::size_t i = 0; i < kQcSwitchCount; ++i) switches.on[i] = dialog.checks[i] != 0;
  return true;
}

bool RunQcPromptDialog(const ShowModal& showModal) {
  DlgNextPromptQc dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  return showModal(dialog) == wxID_OK;
}

}  // namespace terms::ui
