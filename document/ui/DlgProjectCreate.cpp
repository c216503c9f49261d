/*
 * Edits a project's settings in one form shared with the presenter. A click or list choice goes
 * through Change: the text fields are read into the form, the presenter applies its rule, and
 * ShowForm redraws the controls from the result. Lists, radio buttons and check boxes therefore do
 * not write to the form themselves. OnBrowse and OnOk also read the typed text first, and OnOk
 * ends the dialog once the presenter accepts.
 */
#include "document/ui/DlgProjectCreate.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "document/ui/FormControls.h"
#include "platform/ui.h"

namespace doc::ui {

DlgProjectCreate::DlgProjectCreate(wxWindow* parent, ProjectCreatePresenter& presenter)
    : wxDialog(parent, wxID_ANY, L"创建项目(目录和项目文件)"),
      presenter_(presenter),
      form_(presenter.form) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(BuildNames(), 0, wxEXPAND | wxALL, 10);
  top->Add(BuildOptions(), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  top->Add(OkCancelRow(this), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  // Last, because BindHandlers uses the lists and radio buttons and ShowForm touches the controls
  // of both builders.
  BindHandlers();
  ShowForm();
}

wxSizer* DlgProjectCreate::BuildNames() {
  wxFlexGridSizer* grid = FieldGrid();
  folder_ = AddFolderRow(this, grid, kFolderId, L"项目目录：", kBrowseId);
  source_ = AddTextRow(this, grid, kSourceNameId, L"源文件名：");
  bilingual_ = AddTextRow(this, grid, kBilingualNameId, L"双语文件名：");
  target_ = AddTextRow(this, grid, kTargetNameId, L"目标文件名：");
  // These two names are shown but not typed; ReadEdits still takes their text, which is what
  // ShowForm last wrote.
  bilingual_->Disable();
  target_->Disable();
  sourceList_ = AddLanguageRow(this, grid, kSourceListId, L"源语言：");
  targetList_ = AddLanguageRow(this, grid, kTargetListId, L"目标语言：");
  grid->Add(new wxStaticText(this, wxID_ANY, L"项目文件类型："), 0,
            wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
  auto* types = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts the pair, and doc_, created next, joins it.
  rtf_ = new wxRadioButton(this, kRtfId, L"Rtf", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  doc_ = new wxRadioButton(this, kDocId, L"Doc");
  types->Add(rtf_, 0, wxRIGHT, 16);
  types->Add(doc_, 0);
  grid->Add(types, 1, wxEXPAND);
  return grid;
}

wxCheckBox* DlgProjectCreate::AddCheck(wxSizer* sizer, int id, const wchar_t* label) {
  auto* box = new wxCheckBox(this, id, label);
  sizer->Add(box, 0, wxALIGN_CENTER_VERTICAL);
  return box;
}

wxSizer* DlgProjectCreate::BuildOptions() {
  auto* grid = new wxFlexGridSizer(3, wxSize(16, 8));
  // Ties a box to its form field by member pointer, so ShowForm can set the boxes in one loop. The
  // grid fills three columns row by row: the nine entries make three rows, and the fourth,
  // kAccountEnginesId, starts the second.
  const struct {
    int id;
    const wchar_t* label;
    bool ProjectCreateForm::*value;
  } checks[] = {
      {kPreFormId, L"预先形成双语格式", &ProjectCreateForm::preForm},
      {kProjectTermsId, L"项目知识库", &ProjectCreateForm::projectTerms},
      {kStatisticsId, L"项目统计", &ProjectCreateForm::statistics},
      {kAccountEnginesId, L"用户自选云翻译", &ProjectCreateForm::accountEngines},
      {kF2Id, L"企业版云翻译F2", &ProjectCreateForm::f2},
      {kGiftTrafficId, L"澄澜F1（赠送流量）", &ProjectCreateForm::giftTraffic},
      {kLocalTmId, L"本地TM翻译", &ProjectCreateForm::localTm},
      {kParagraphId, L"段落翻译", &ProjectCreateForm::paragraph},
      {kWordDirectId, L"单词/术语直通", &ProjectCreateForm::wordDirect},
  };
  for (const auto& check : checks) checks_.push_back({AddCheck(grid, check.id, check.label), check.value});
  auto* options = new wxBoxSizer(wxVERTICAL);
  options->Add(grid, 0, wxEXPAND);
  options->Add(new wxButton(this, kDelimitersId, L"断句设置"), 0, wxTOP, 8);
  return options;
}

void DlgProjectCreate::BindHandlers() {
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowseId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Change([this] { presenter_.OnDelimiterSettings(); }); },
       kDelimitersId);
  sourceList_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    Change([&] { presenter_.OnSelchangeSource(event.GetSelection()); });
  });
  targetList_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    Change([&] { presenter_.OnSelchangeTarget(event.GetSelection()); });
  });
  // 0 and 1 are the fileType values ShowForm compares with.
  rtf_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Change([this] { presenter_.OnFileTypeClicked(0); }); });
  doc_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Change([this] { presenter_.OnFileTypeClicked(1); }); });
  // Bound without an id, so it serves all the table's boxes. The presenter decides what a click
  // means: ShowForm then sets the boxes from the form, which can undo the click or clear another
  // box. A new box needs a case here as well as a table row, or its click is simply drawn back.
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    const bool checked = event.IsChecked();
    Change([&] {
      switch (event.GetId()) {
        case kPreFormId: presenter_.OnPreFormClicked(checked); break;
        case kProjectTermsId: presenter_.OnProjectTermsClicked(checked); break;
        case kStatisticsId: presenter_.OnStatisticsClicked(checked); break;
        case kAccountEnginesId: presenter_.OnEngineClicked(ProjectEngine::AccountEngines); break;
        case kF2Id: presenter_.OnEngineClicked(ProjectEngine::F2); break;
        case kGiftTrafficId: presenter_.OnEngineClicked(ProjectEngine::GiftTraffic); break;
        case kLocalTmId: presenter_.OnEngineClicked(ProjectEngine::LocalTm); break;
        case kParagraphId: presenter_.OnParagraphClicked(); break;
        case kWordDirectId: presenter_.OnWordDirectClicked(); break;
      }
    });
  });
}

// Setting a list, radio button or check box from code sends no event, so this does not start
// Change again.
void DlgProjectCreate::ShowForm() {
  ShowText(folder_, form_.folder);
  ShowText(source_, form_.source);
  ShowText(bilingual_, form_.bilingual);
  ShowText(target_, form_.target);
  sourceList_->SetSelection(form_.sourcePosition);
  targetList_->SetSelection(form_.targetPosition);
  rtf_->SetValue(form_.fileType == 0);
  doc_->SetValue(form_.fileType == 1);
  for (const Check& check : checks_) check.box->SetValue(form_.*check.value);
}

// Text alone is read, since the presenter is told of the other controls as they are clicked.
void DlgProjectCreate::ReadEdits() {
  form_.folder = Text(folder_);
  form_.source = Text(source_);
  form_.bilingual = Text(bilingual_);
  form_.target = Text(target_);
}

void DlgProjectCreate::OnBrowse() {
  ReadEdits();
  const auto chosen = platform::GetUi().ChooseFolder(L"选择项目目录", form_.folder);
  // Cancelled: the typed text stays in the form and on screen.
  if (!chosen) return;
  form_.folder = *chosen;
  ShowForm();
}

void DlgProjectCreate::OnOk() {
  ReadEdits();
  // Takes no arguments, so the typed text reaches the check through the form that ReadEdits has
  // just filled. An empty answer accepts.
  const std::wstring refusal = presenter_.CheckBeforeOk();
  if (!refusal.empty()) {
    platform::ShowMessage(refusal, L"温馨提示", platform::Buttons::Ok, platform::Icon::Warning);
    folder_->SetFocus();
    return;
  }
  EndModal(wxID_OK);
}

}  // namespace doc::ui
