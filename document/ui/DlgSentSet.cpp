/*
 * Edits the custom sentence delimiters and the special break characters through the presenter's
 * form. Adding and deleting follow one path: controls into the form, the presenter's rule, and the
 * form back into the controls if it answers true. OK has no handler here; wxDialog's own calls
 * TransferDataFromWindow before it closes, so the form then holds the final state.
 */
#include "document/ui/DlgSentSet.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/ui/FormControls.h"

namespace doc::ui {

namespace {

// The dialog's own font: 宋体 of 12 pixels, thin, of the Swiss family.
wxFont SentSetFont() {
  // Width 0 leaves the character width to the system.
  return wxFont(wxFontInfo(wxSize(0, 12))
                    .FaceName(L"宋体")
                    .Family(wxFONTFAMILY_SWISS)
                    .Weight(wxFONTWEIGHT_THIN));
}

}  // namespace

DlgSentSet::DlgSentSet(wxWindow* parent, DlgSentSetPresenter& presenter)
    : wxDialog(parent, wxID_ANY, L"断句设置"), presenter_(presenter) {
  CreateControls();
  const wxFont font = SentSetFont();
  if (font.IsOk()) {
    // SetFont on a child needs the child to exist, so this follows CreateControls; the size hints
    // come after it because the new font changes the controls' best sizes.
    for (wxWindow* child : GetChildren()) child->SetFont(font);
  }
  GetSizer()->SetSizeHints(this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, kAddId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kDeleteId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, kHelpId);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { presenter_.OnLineBreakClicked(); }, kLineBreakId);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { presenter_.OnTabClicked(); }, kTabId);
  CentreOnParent();
}

void DlgSentSet::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* lists = new wxBoxSizer(wxHORIZONTAL);

  auto* entryColumn = new wxBoxSizer(wxVERTICAL);
  entryColumn->Add(new wxStaticText(this, wxID_ANY, L"自定义断句符:"), 0, wxBOTTOM, 4);
  entry_ = new wxTextCtrl(this, kEntryId, wxEmptyString, wxDefaultPosition, wxSize(140, -1));
  entryColumn->Add(entry_, 0, wxEXPAND | wxBOTTOM, 8);
  entryColumn->Add(new wxButton(this, kAddId, L"添加 =>"), 0, wxEXPAND | wxBOTTOM, 4);
  entryColumn->Add(new wxButton(this, kDeleteId, L"<= 删除"), 0, wxEXPAND);
  lists->Add(entryColumn, 0, wxALL, 8);

  auto* listColumn = new wxBoxSizer(wxVERTICAL);
  listColumn->Add(new wxStaticText(this, wxID_ANY, L"自定义断句符列表:"), 0, wxBOTTOM, 4);
  list_ = new wxListBox(this, kListId, wxDefaultPosition, wxSize(180, 160));
  listColumn->Add(list_, 1, wxEXPAND);
  lists->Add(listColumn, 1, wxEXPAND | wxALL, 8);
  top->Add(lists, 1, wxEXPAND);

  auto* checks = new wxBoxSizer(wxHORIZONTAL);
  checks->Add(new wxStaticText(this, wxID_ANY, L"特殊字符断句："), 0, wxALIGN_CENTER_VERTICAL);
  lineBreak_ = new wxCheckBox(this, kLineBreakId, L"手动换行符(^l)");
  tab_ = new wxCheckBox(this, kTabId, L"制表符（^t）");
  paragraph_ = new wxCheckBox(this, kParagraphId, L"段落符（^p）");
  for (wxCheckBox* box : {lineBreak_, tab_, paragraph_}) checks->Add(box, 0, wxLEFT, 8);
  top->Add(checks, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kHelpId, L"帮助"), 0);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, L"保存");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, L"取消"), 0);
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(top);
}

bool DlgSentSet::TransferDataToWindow() {
  const DlgSentSetForm& form = presenter_.form;
  // ChangeValue, unlike SetValue, sends no text event.
  entry_->ChangeValue(Wx(form.entry));
  // Emptied first, since this runs again after an add or delete and would otherwise append the
  // items twice. Clear also drops the selection, so it is set anew below.
  list_->Clear();
  for (const std::wstring& item : form.items) list_->Append(Wx(item));
  // With three items, 0 to 2 can be selected; -1, which stands for no selection, and a position
  // past the end leave the list without one.
  if (form.selection >= 0 && form.selection < static_cast<int>(list_->GetCount()))
    list_->SetSelection(form.selection);
  lineBreak_->SetValue(form.lineBreak);
  tab_->SetValue(form.tab);
  paragraph_->SetValue(form.paragraph);
  return true;
}

bool DlgSentSet::TransferDataFromWindow() {
  DlgSentSetForm& form = presenter_.form;
  form.entry = entry_->GetValue().ToStdWstring();
  // The list box is the source here: the old items go first, and the new ones keep the displayed
  // order.
  form.items.clear();
  for (unsigned i = 0; i < list_->GetCount(); ++i)
    form.items.push_back(list_->GetString(i).ToStdWstring());
  // wxNOT_FOUND, -1, when nothing is selected, which TransferDataToWindow passes over.
  form.selection = list_->GetSelection();
  form.lineBreak = lineBreak_->GetValue();
  form.tab = tab_->GetValue();
  form.paragraph = paragraph_->GetValue();
  return true;
}

// Looked up by id, as the button is not kept in a member. With the focus there, Enter saves.
void DlgSentSet::FocusOk() {
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
}

void DlgSentSet::OnAdd() {
  TransferDataFromWindow();
  // On false the controls and the focus stay as they are, so the user can go on typing in the
  // entry.
  if (!presenter_.OnAdd()) return;
  TransferDataToWindow();
  FocusOk();
}

void DlgSentSet::OnDelete() {
  // The presenter gets no argument: the selected row reaches it through form.selection, so the
  // transfer must come first.
  TransferDataFromWindow();
  if (!presenter_.OnDelete()) return;
  TransferDataToWindow();
  FocusOk();
}

void DlgSentSet::OnHelp() {
  presenter_.OnHelp();
  FocusOk();
}

}  // namespace doc::ui
