/*
 * Puts the import options and the import progress on screen. The options dialog copies its
 * presenter's fields into the controls and back, and wraps each presenter action between the two
 * copies, so that the presenter works on what the user sees and its results show at once. The
 * progress window is modeless: the running import calls ShowValues, which lets pending events
 * through, and asks StopRequested whether the user pressed the button. While it is shown, the
 * program's other windows are disabled.
 */
#include "document/ui/ImportDialogsUi.h"

#include <string_view>
#include <utility>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "document/ui/FormControls.h"

namespace doc::ui {
namespace {

// Index i here belongs to index i of the id array in the constructor and of the value arrays in
// both transfer methods, so a change of order must be made in all of them.
constexpr const wchar_t* kBoxTexts[4] = {
    L"不导入单词（另存为单词文件）", L"去重（原文和译文都相同情况不导入）",
    L"原文规范化（以识别单复数和变形等）", L"智能化处理（VU++处理）"};

// The window the user works in: the import dialog while it is open, else the main window, so
// that the progress shows above whatever started the import.
wxWindow* ActiveWindow() {
  // FindFocus gives null when no window of the program has the focus; the main window is then the
  // parent.
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* top = focus ? wxGetTopLevelParent(focus) : nullptr;
  return top ? top : TopWindow();
}

}  // namespace

// ---------------------------------------------------------------- dialog 13115

DlgSentImportOptions::DlgSentImportOptions(wxWindow* parent, SentImportPresenter& presenter)
    : wxDialog(parent, wxID_ANY, L"句库导入"), presenter_(presenter) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  path_ = new wxTextCtrl(this, kPathId, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
  auto* browse = new wxButton(this, kBrowseId, L"浏览");
  fileRow->Add(path_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  fileRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
  top->Add(fileRow, 0, wxEXPAND | wxALL, 10);
  const int ids[4] = {kWordsApartId, kDedupeId, kNormaliseId, kVuPlusPlusId};
  for (int i = 0; i < 4; ++i) {
    boxes_[i] = new wxCheckBox(this, ids[i], kBoxTexts[i]);
    top->Add(boxes_[i], 0, wxLEFT | wxRIGHT | wxTOP, 10);
  }
  bar_ = new wxGauge(this, kProgressId, 100);
  top->Add(bar_, 0, wxEXPAND | wxALL, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* start = new wxButton(this, kStartId, L"开始");
  buttons->Add(start, 0, wxRIGHT, 6);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, L"确定"), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, L"完成"));
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  // Asked for the options of the library's own import: no file and no start of its own.
  if (presenter_.optionsOnly) {
    // Hiding the row hides both the path and its button. This has to come before SetSizerAndFit,
    // which leaves hidden items out of the dialog's size.
    fileRow->Show(false);
    start->Hide();
    bar_->Hide();
  }
  SetSizerAndFit(top);
  browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
  start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
}

bool DlgSentImportOptions::TransferDataToWindow() {
  path_->ChangeValue(Wx(presenter_.path));
  const int values[4] = {presenter_.wordsApart, presenter_.dedupe, presenter_.normalise,
                         presenter_.vuPlusPlus};
  for (int i = 0; i < 4; ++i) boxes_[i]->SetValue(values[i] != 0);
  bar_->SetValue(presenter_.progress);
  return true;
}

bool DlgSentImportOptions::TransferDataFromWindow() {
  int* values[4] = {&presenter_.wordsApart, &presenter_.dedupe, &presenter_.normalise,
                    &presenter_.vuPlusPlus};
  for (int i = 0; i < 4; ++i) *values[i] = boxes_[i]->GetValue() ? 1 : 0;
  presenter_.path = path_->GetValue().ToStdWstring();
  return true;
}

void DlgSentImportOptions::OnBrowse() {
  // The controls are read first; otherwise the copy back would overwrite a path or tick the user
  // has just changed with the presenter's older value.
  TransferDataFromWindow();
  presenter_.OnBrowse();
  TransferDataToWindow();
}

void DlgSentImportOptions::OnStart() {
  TransferDataFromWindow();
  presenter_.OnStart();
  TransferDataToWindow();
}

// ---------------------------------------------------------------- dialog 380

DlgProgressWindow::DlgProgressWindow(wxWindow* parent) {
  dialog_ = new wxDialog(parent, wxID_ANY, L"VELUMIR", wxDefaultPosition, wxDefaultSize,
                         wxCAPTION);
  auto* top = new wxBoxSizer(wxVERTICAL);
  bar_ = new wxGauge(dialog_, kBarId, 100, wxDefaultPosition, wxSize(320, -1));
  top->Add(bar_, 0, wxEXPAND | wxALL, 10);
  completed_ = new wxStaticText(dialog_, kCompletedId, wxEmptyString);
  auto* task = new wxStaticText(dialog_, kTaskId, wxEmptyString);
  total_ = new wxStaticText(dialog_, kTotalId, wxEmptyString);
  for (wxStaticText* text : {completed_, task, total_})
    top->Add(text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  auto* stop = new wxButton(dialog_, wxID_CANCEL, L"取消");
  top->Add(stop, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
  // The handler sets a flag and does not skip the event, so the dialog's own Cancel handling does
  // not run and the window stays up until Close is called.
  stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { stop_ = true; });
  dialog_->SetSizerAndFit(top);
}

DlgProgressWindow::~DlgProgressWindow() {
  // The other windows are enabled before the dialog goes, so that one of them can take the
  // activation.
  others_.reset();
  if (dialog_) dialog_->Destroy();
}

void DlgProgressWindow::Show() {
  dialog_->CentreOnParent();
  dialog_->Show();
  // A second Show without a Close between keeps the disabler it already has.
  if (!others_) others_ = std::make_unique<wxWindowDisabler>(dialog_);
  // With true, a call made while another Yield is running returns quietly instead of raising an
  // assertion.
  wxTheApp->Yield(true);
}

void DlgProgressWindow::Close() {
  dialog_->Hide();
  others_.reset();
}

void DlgProgressWindow::ShowValues(int percent, const std::wstring& completed,
                                   const std::wstring& total) {
  bar_->SetValue(percent);
  completed_->SetLabel(Wx(completed));
  total_->SetLabel(Wx(total));
  // Keeps the window drawn and its stop button live; the other windows wait, disabled.
  wxTheApp->Yield(true);
}

bool DlgProgressWindow::StopRequested() { return stop_; }

std::unique_ptr<IProgressWindow> NewProgressWindow() {
  return std::make_unique<DlgProgressWindow>(ActiveWindow());
}

}  // namespace doc::ui
