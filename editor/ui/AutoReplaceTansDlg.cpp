/*
 * Builds a modal dialog with two separate radio rows, presets them from two integers and turns the
 * buttons back into those integers on OK. ButtonsForTableSettings maps the values to button states
 * and ReadTableSettingButtons maps them back, so the coding of the numbers stays outside the
 * dialog. TableSettingsDialog wraps it as a callback that writes to its arguments only when the
 * modal runner returns wxID_OK.
 */
#include "editor/ui/AutoReplaceTansDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>


namespace editor::ui {

namespace {

// Creation order decides the sets: wxRB_GROUP as the style begins a new exclusive set, and the
// default 0 joins the one begun before it.
wxRadioButton* Radio(wxWindow* parent, wxSizer* row, int id, const wchar_t* label,
                     long style = 0) {
  auto* radio = new wxRadioButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style);
  row->Add(radio, 0, wxALL, 4);
  return radio;
}

// A set's own invisible button: checked when the choice has no button (a radio set on GTK
// always has one checked).
wxRadioButton* NoneOfTheSet(wxWindow* parent, wxSizer* row) {
  wxRadioButton* none = Radio(parent, row, wxID_ANY, L"");
  none->Hide();
  none->Disable();
  return none;
}

}  // namespace

CAutoReplaceTansDlg::CAutoReplaceTansDlg(wxWindow* parent, int cloudReplace, int toBilFile)
    : wxDialog(parent, wxID_ANY, L"双语表格设置项"),
      cloudReplace_(cloudReplace),
      toBilFile_(toBilFile) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* first = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
  wxWindow* box = first->GetStaticBox();
  first->Add(new wxStaticText(box, 956, L"云翻译结果是否直接替换译文框中内容？"), 0, wxALL, 4);
  auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
  // "否" stands left of "是" in both rows.
  replaceNo_ = Radio(box, firstRow, kReplaceNo, L"否", wxRB_GROUP);
  replaceYes_ = Radio(box, firstRow, kReplaceYes, L"是");
  replaceEveryTime_ = Radio(box, firstRow, kReplaceEveryTime, L"每次提示");
  // The user cannot pick this button, but a value that maps to it still checks it below, and
  // Buttons() reads it back on OK.
  replaceEveryTime_->Hide();
  replaceEveryTime_->Disable();
  wxRadioButton* noReplace = NoneOfTheSet(box, firstRow);
  first->Add(firstRow, 0, wxLEFT, 20);
  top->Add(first, 0, wxALL | wxEXPAND, 6);

  auto* second = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
  // From here on box is the second group's static box, the parent of that row's controls.
  box = second->GetStaticBox();
  second->Add(new wxStaticText(box, wxID_ANY, L"每次修改都直接保存到双语文件？"), 0, wxALL, 4);
  auto* secondRow = new wxBoxSizer(wxHORIZONTAL);
  saveNo_ = Radio(box, secondRow, kSaveNo, L"否", wxRB_GROUP);
  saveYes_ = Radio(box, secondRow, kSaveYes, L"是");
  wxRadioButton* noSave = NoneOfTheSet(box, secondRow);
  second->Add(secondRow, 0, wxLEFT, 20);
  top->Add(second, 0, wxALL | wxEXPAND, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, L"确定"), 0, wxALL, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, L"取消"), 0, wxALL, 6);
  top->Add(buttons, 0, wxALIGN_CENTER);
  SetSizerAndFit(top);

  const TableSettingButtons b = ButtonsForTableSettings(cloudReplace_, toBilFile_);
  // The invisible buttons are checked first, so a value that maps to no button leaves its row
  // looking blank; checking a visible button afterwards takes the check away from them.
  noReplace->SetValue(true);
  noSave->SetValue(true);
  replaceEveryTime_->SetValue(b.replaceEveryTime);
  if (b.replaceYes) replaceYes_->SetValue(true);
  if (b.replaceNo) replaceNo_->SetValue(true);
  if (b.saveNo) saveNo_->SetValue(true);
  if (b.saveYes) saveYes_->SetValue(true);
  Bind(wxEVT_BUTTON, &CAutoReplaceTansDlg::OnOk, this, wxID_OK);
}

TableSettingButtons CAutoReplaceTansDlg::Buttons() const {
  TableSettingButtons b;
  b.replaceEveryTime = replaceEveryTime_->GetValue();
  b.replaceYes = replaceYes_->GetValue();
  b.replaceNo = replaceNo_->GetValue();
  b.saveNo = saveNo_->GetValue();
  b.saveYes = saveYes_->GetValue();
  return b;
}

void CAutoReplaceTansDlg::OnOk(wxCommandEvent& event) {
  // The members change only here, so after Cancel they still hold the constructor's values.
  ReadTableSettingButtons(Buttons(), cloudReplace_, toBilFile_);
  // Skipping lets wxDialog's own OK handling run and end the modal loop; without it the dialog
  // would stay open.
  event.Skip();
}

std::function<bool(int&, int&)> TableSettingsDialog(std::function<int(wxDialog&)> showModal) {
  return [showModal](int& cloudReplace, int& toBilFile) {
    // The parent is looked up at each run, so wxTheApp has to exist when the callback is called,
    // not when it is made.
    CAutoReplaceTansDlg dialog(wxTheApp->GetTopWindow(), cloudReplace, toBilFile);
    if (showModal(dialog) != wxID_OK) return false;
    cloudReplace = dialog.CloudReplace();
    toBilFile = dialog.ToBilFile();
    return true;
  };
}

}  // namespace editor::ui
