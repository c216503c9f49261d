/*
 * Shows a project's summary and opens its report files on request. The constructor puts the texts
 * into the controls, but the report buttons use form_ later, so the form must outlive the dialog.
 * Those buttons do not end it; several files can be opened in one showing.
 */
#include "document/ui/DlgProjectView.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/FileCommands.h"
#include "document/ui/FormControls.h"

namespace doc::ui {

DlgProjectView::DlgProjectView(wxWindow* parent, const ProjectViewForm& form)
    : wxDialog(parent, wxID_ANY, L"项目管理（查看）", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      form_(form) {
  wxFlexGridSizer* grid = FieldGrid();
  ShowText(AddShownRow(this, grid, kLocationId, L"当前项目所处位置："), form.location);
  ShowText(AddShownRow(this, grid, kSubfolderId, L"项目文件夹（子目录）："), form.subfolder);
  ShowText(AddShownRow(this, grid, kDirectionId, L"翻译方向："), form.direction);
  auto* statistics = new wxTextCtrl(this, kStatisticsId, Wx(form.statistics), wxDefaultPosition,
                                    wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
  // About 60 characters by 12 lines in the control's font: with characters 8 wide and 16 high, 480
  // by 192 pixels. The sizer takes this as the least size when it fits the dialog.
  statistics->SetMinSize(wxSize(statistics->GetCharWidth() * 60, statistics->GetCharHeight() * 12));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  const std::pair<int, const wchar_t*> files[] = {{kFrequencyButtonId, L"查看词频文件"},
                                                  {kTermsButtonId, L"只查看术语"},
                                                  {kRepeatsButtonId, L"查看重复句子"},
                                                  {kInformationButtonId, L"项目信息详情"}};
  for (const auto& [id, label] : files) buttons->Add(new wxButton(this, id, label), 0, wxRIGHT, 6);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, L"确定");
  ok->SetDefault();
  buttons->Add(ok, 0);
  // No cancel button exists, so Esc maps to OK.
  SetEscapeId(wxID_OK);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxEXPAND | wxALL, 10);
  top->Add(new wxStaticText(this, wxID_ANY, L"原文统计分析结果："), 0, wxLEFT | wxRIGHT, 10);
  // Proportion 1 gives this box the height gained when the window is resized; the other rows keep
  // theirs.
  top->Add(statistics, 1, wxEXPAND | wxALL, 10);
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(top);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ProjectViewOpenFrequency(form_); }, kFrequencyButtonId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ProjectViewOpenTerms(form_); }, kTermsButtonId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ProjectViewOpenRepeats(form_); }, kRepeatsButtonId);
  // The information file of the open project, as the application's command ID_PROJECT_INFO opens
  // it.
  Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ViewProjectInformation(); }, kInformationButtonId);
}

}  // namespace doc::ui
