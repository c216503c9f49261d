/*
 * Builds the bilingual layout choice and keeps it in step with the presenter's form, where the
 * chosen values live. wxWidgets calls TransferDataToWindow when the dialog opens and
 * TransferDataFromWindow when OK closes it; OnRadio runs the same pair around a click. radios_ and
 * form.radios share the order of kLayoutRadioIds, so one index serves the id, the button and the
 * value.
 */
#include "document/ui/DlgFileTypeSelect.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "document/ui/FormControls.h"

namespace doc::ui {

namespace {

// The dialog's font: 宋体 of 10 points.
wxFont DialogFont() { return wxFont(wxFontInfo(10).FaceName(L"宋体")); }

// Gives the slot of a button in radios_. An id outside kLayoutRadioIds yields the array's size,
// and AddRadio indexes with the result as it is, so its ids must come from that array.
std::size_t IndexOf(int id) {
  for (std::size_t i = 0; i < kLayoutRadioIds.size(); ++i)
    if (kLayoutRadioIds[i] == id) return i;
  return kLayoutRadioIds.size();
}

}  // namespace

DlgFileTypeSelect::DlgFileTypeSelect(wxWindow* parent, DlgFileTypeSelectPresenter& presenter)
    : wxDialog(parent, wxID_ANY, L"双语输出格式选择"), presenter_(presenter) {
  // Set before the controls exist, so that they inherit the font and the sizers measure with it.
  const wxFont font = DialogFont();
  if (font.IsOk()) SetFont(font);
  CreateControls();
  GetSizer()->SetSizeHints(this);
  for (int id : kLayoutRadioIds)
    Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) { OnRadio(id); }, id);
  CentreOnParent();
}

wxRadioButton* DlgFileTypeSelect::AddRadio(wxSizer* sizer, int id, const wchar_t* label,
                                           const wchar_t* below) {
  // All seven buttons form one group: the first starts it.
  const long style = id == kLayoutRadioIds.front() ? wxRB_GROUP : 0;
  auto* radio = new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, style);
  radios_[IndexOf(id)] = radio;
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(radio);
  if (below) column->Add(new wxStaticText(this, wxID_ANY, below), 0, wxLEFT | wxTOP, 20);
  sizer->Add(column, 1, wxALL, 6);
  return radio;
}

void DlgFileTypeSelect::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // Created in the order of the ids so that the group starts with 1077.
  auto* paragraphs = new wxStaticBoxSizer(wxHORIZONTAL, this, L"按段落");
  auto* sentences = new wxStaticBoxSizer(wxHORIZONTAL, this, L"按句子");
  auto* others = new wxStaticBoxSizer(wxHORIZONTAL, this, L"其它");
  auto* sentenceLeft = new wxBoxSizer(wxHORIZONTAL);
  auto* sentenceRight = new wxBoxSizer(wxHORIZONTAL);
  auto* paragraphLeft = new wxBoxSizer(wxHORIZONTAL);
  auto* paragraphRight = new wxBoxSizer(wxHORIZONTAL);
  // Creation order makes the group, while the sizers make the layout: 1077 is created first yet
  // stands right of 1078, because sentenceLeft is added before sentenceRight.
  AddRadio(sentenceRight, 1077, L"单行双语： 原文句|^|译文句", nullptr);
  AddRadio(sentenceLeft, 1078, L"上下两行： 原文句", L"译文句");
  AddRadio(paragraphRight, 1086, L"单段双语： {0>原文段<}00{>译文段<0}", nullptr);
  AddRadio(paragraphLeft, 1087, L"上下两段： 原文段", L"译文段");
  AddRadio(others, 1088, L"TMX (1.1)", nullptr);
  AddRadio(others, 1089, L"TMX(1.4)", nullptr);
  AddRadio(others, 1090, L"TMX(1.4B)", nullptr);
  paragraphs->Add(paragraphLeft, 1);
  paragraphs->Add(paragraphRight, 1);
  sentences->Add(sentenceLeft, 1);
  sentences->Add(sentenceRight, 1);
  for (wxSizer* group : {static_cast<wxSizer*>(paragraphs), static_cast<wxSizer*>(sentences),
                         static_cast<wxSizer*>(others)})
    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  replace_ = new wxCheckBox(this, kReplaceBilingualCheckId, L"替换原有双语文件");
  bottom->Add(replace_, 0, wxALIGN_CENTER_VERTICAL);
  bottom->AddStretchSpacer();
  bottom->Add(OkCancelRow(this), 0);
  top->Add(bottom, 0, wxEXPAND | wxALL, 10);
  SetSizer(top);
}

bool DlgFileTypeSelect::TransferDataToWindow() {
  const DlgFileTypeSelectForm& form = presenter_.form;
  // The form counts backwards: 0 marks the chosen button and 1 the others, so a form with
  // radios[2] at 0 checks the third button.
  for (std::size_t i = 0; i < radios_.size(); ++i) radios_[i]->SetValue(form.radios[i] == 0);
  replace_->SetValue(form.replace != 0);
  return true;
}

bool DlgFileTypeSelect::TransferDataFromWindow() {
  DlgFileTypeSelectForm& form = presenter_.form;
  for (std::size_t i = 0; i < radios_.size(); ++i) form.radios[i] = radios_[i]->GetValue() ? 0 : 1;
  form.replace = replace_->GetValue() ? 1 : 0;
  return true;
}

// The form takes the clicked state first, so the presenter judges current values. The controls are
// rewritten when it answers true; SetValue sends no event, so this cannot lead back here.
void DlgFileTypeSelect::OnRadio(int id) {
  TransferDataFromWindow();
  if (presenter_.OnRadioClicked(id)) TransferDataToWindow();
}

}  // namespace doc::ui
