/*
 * Builds three dialogs that close with OK. The About box and the shortcut list are complete once
 * constructed, while the note dialog takes its texts from public fields. Those reach the controls
 * in TransferDataToWindow, which wx runs when the dialog is initialised, so a caller sets them
 * between constructing and showing it.
 */
#include "app/ui/SmallDialogs.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/AppHelpers.h"
#include "app/ui/ModalDialogs.h"
#include "app/ui/WxText.h"

namespace app::ui {

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, L"关于 Velumir") {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticBitmap(this, wxID_ANY,
                              wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
           0, wxALL, 10);
  row->Add(new wxStaticText(this, wxID_ANY, L"Velumir 6.0\n计算机辅助翻译工作台"), 1,
           wxALIGN_CENTER_VERTICAL | wxALL, 10);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(row, 1, wxEXPAND);
  top->Add(CreateButtonSizer(wxOK), 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(top);
}

DlgShotCutList::DlgShotCutList(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"常用功能（快捷键）列表", wxDefaultPosition, wxSize(900, 480),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // Full-row selection is GTK's own; no grid lines.
  list_ = new wxListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize,
                         wxLC_REPORT | wxLC_SINGLE_SEL);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(list_, 1, wxEXPAND | wxALL, 8);
  top->Add(CreateButtonSizer(wxOK), 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizer(top);
  // The sizer must place the list before FillList runs, because the column widths are computed
  // from the list's current size.
  Layout();
  FillList();
}

void DlgShotCutList::FillList() {
  // The unit is a tenth of the list's width, and the columns take 0.5 + 3 + 1 + 5.5 = 10 units. A
  // list 800 wide gives 40, 240, 80 and 440. The widths are set once and do not follow a later
  // resize.
  const double w = list_->GetSize().GetWidth() / 10.0;
  const std::pair<const wchar_t*, double> columns[] = {
      {L"序号", w / 2}, {L"功能", 3 * w}, {L"快捷键", w}, {L"说明", 5.5 * w}};
  int column = 0;
  for (const auto& [name, width] : columns) {
    list_->InsertColumn(column++, name, wxLIST_FORMAT_CENTRE, static_cast<int>(width));
  }
  long row = 0;
  for (const ShortcutRow& texts : ShortcutListRows()) {
    // InsertItem creates the row with its first column, so it must come before the SetItem calls;
    // each row has to supply four texts.
    list_->InsertItem(row, WxText(texts[0]));
    for (int c = 1; c < 4; ++c) list_->SetItem(row, c, WxText(texts[c]));
    ++row;
  }
}

DlgHelpSpecialNote::DlgHelpSpecialNote(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"特别提示", wxDefaultPosition, wxSize(520, 360),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  const long style = wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2;
  first_ = new wxTextCtrl(this, kFirstTextId, L"", wxDefaultPosition, wxDefaultSize, style);
  second_ = new wxTextCtrl(this, kSecondTextId, L"", wxDefaultPosition, wxDefaultSize, style);
  auto* texts = new wxBoxSizer(wxHORIZONTAL);
  texts->Add(first_, 1, wxEXPAND | wxRIGHT, 8);
  texts->Add(second_, 1, wxEXPAND);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(texts, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  top->Add(CreateButtonSizer(wxOK), 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizer(top);
}

// Visibility and size are settled before Layout, since a sizer gives no room to a hidden control:
// with the first text empty, the second control gets the whole width.
bool DlgHelpSpecialNote::TransferDataToWindow() {
  first_->SetValue(WxText(firstText));
  first_->Show(!firstText.empty());
  second_->SetValue(WxText(secondText));
  // Two texts need twice the width.
  if (!firstText.empty()) SetSize(FromDIP(wxSize(900, 420)));
  Layout();
  // The base class still runs so that validators of child controls transfer their data.
  return wxDialog::TransferDataToWindow();
}

}  // namespace app::ui
