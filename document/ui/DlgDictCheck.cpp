/*
 * Shows the user entries of a dictionary in an editable grid and writes the selected row back on
 * request. The presenter holds the entries, the rows and the texts; the dialog copies them into
 * its controls and hands edited cells back. Set-up has to load the entries before the first fill,
 * because the fill works on what the presenter already holds. On closing, the presenter's modified
 * mark decides whether the user is asked about analysing the sentence again.
 */
#include "document/ui/DlgDictCheck.h"

#include <utility>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "common/ReportModel.h"
#include "dict/CDict.h"
#include "dict/DictGlobals.h"
#include "dict/IDict.h"
#include "document/ui/FormControls.h"
#include "platform/ui.h"
#include "richtext/ui/ReportCtrl.h"

namespace doc::ui {

using dict::IDict;
using dict::kDictCheckColumnCount;
using dict::kDictCheckColumns;
using dict::kLargeUserDictionaryQuestion;
using dict::kRetranslateQuestion;
using dict::SetReanalysisFlag;

using doc::ui::Wx;

// The dictionary is held by reference and has to outlive the dialog.
DlgDictCheck::DlgDictCheck(wxWindow* parent, dict::CDict& dictionary, std::wstring informationText,
                           std::function<void()> retranslate)
    : wxDialog(parent, wxID_ANY, L"词库查看", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      dictionary_(dictionary),
      informationText_(std::move(informationText)),
      retranslate_(std::move(retranslate)) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // Controls made with new belong to their wx parent and are destroyed with it, so the raw member
  // pointers are never deleted here.
  list_ = new rt::ui::CReportCtrl(this, kListId, wxDefaultPosition, wxSize(700, 420));
  // Proportion 1 gives the list the extra height when the dialog is enlarged; the rows below keep
  // theirs.
  top->Add(list_, 1, wxEXPAND | wxALL, 6);

  auto* pages = new wxBoxSizer(wxHORIZONTAL);
  const auto small = [this](int id, const wchar_t* text) {
    return new wxButton(this, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  };
  range_ = new wxTextCtrl(this, kRangeId, wxEmptyString, wxDefaultPosition, wxSize(120, -1),
                          wxTE_READONLY | wxTE_CENTRE);
  pages->Add(small(kFirstPageId, L"<<"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  pages->Add(small(kPreviousId, L"<"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  pages->Add(range_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  pages->Add(small(kNextId, L">"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  pages->Add(small(kLastPageId, L">>"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
  information_ = new wxTextCtrl(this, kInformationId, wxEmptyString, wxDefaultPosition,
                                wxSize(120, -1), wxTE_READONLY);
  count_ = new wxTextCtrl(this, kCountId, wxEmptyString, wxDefaultPosition, wxSize(90, -1),
                          wxTE_READONLY);
  pages->Add(information_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  pages->Add(count_, 0, wxALIGN_CENTER_VERTICAL);
  pages->AddStretchSpacer();
  top->Add(pages, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

  auto* note = new wxTextCtrl(this, kNoteId, wxEmptyString, wxDefaultPosition, wxSize(-1, 48),
                              wxTE_MULTILINE | wxTE_RICH2);
  top->Add(note, 0, wxEXPAND | wxALL, 6);

  auto* commands = new wxBoxSizer(wxHORIZONTAL);
  auto* fill = new wxButton(this, kFillId, L"查看用户词库");
  auto* save = new wxButton(this, kSaveId, L"保存当前词条修改(Ctrl+S)");
  commands->Add(fill, 0, wxRIGHT, 6);
  commands->Add(new wxButton(this, kSystemDictionaryId, L"查看系统词库"), 0, wxRIGHT, 6);
  commands->AddStretchSpacer();
  commands->Add(save);
  top->Add(commands, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
  SetSizerAndFit(top);

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
  // The char hook reaches the dialog before the focused control gets the key, so Ctrl+S also works
  // while the grid or a cell editor has the focus.
  Bind(wxEVT_CHAR_HOOK, &DlgDictCheck::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, &DlgDictCheck::OnClose, this);
  fill->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnViewUserDictionary(); });
  save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveEntry(); });
  list_->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& event) {
    event.Skip();
    if (event.GetCol() == 0) {
      const int row = event.GetRow();
      // The prompt is modal, so it waits until the grid has finished with the double click. The
      // row is captured by value because the event no longer exists when the deferred call runs.
      CallAfter([this, row] { EditHead(row); });
    }
  });
}

void DlgDictCheck::OnInitDialog() {
  list_->DeleteAllItems(common::kStateAll);
  list_->SetGridLines(true);
  list_->SetEditable(true);
  // OnSaveEntry passes the list's own row number to the presenter; sorting would move rows away
  // from the order in which FillList took them from presenter_.rows.
  list_->SetSortable(false);
  list_->SetColumnHeader(Wx(kDictCheckColumns));
  list_->SetHeaderHeight(1.0f);
  list_->SetHeaderFontSize(15, 0);
  platform::BusyCursor busy;
  // Any answer but Yes returns before the entries are loaded: the dialog stays open with its
  // columns set up and an empty list.
  if (dict::DictCheckPresenter::AsksBeforeListing(dictionary_.member.get()) &&
      platform::ShowMessage(kLargeUserDictionaryQuestion, {}, platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return;
  presenter_.LoadEntries(dictionary_);
  // Has to be set before the fill below, because PushTexts takes this text from the presenter and
  // not from the dialog's member.
  presenter_.informationText = informationText_;
  OnViewUserDictionary();
}

void DlgDictCheck::PushTexts() {
  doc::ui::ShowText(range_, presenter_.rangeText);
  doc::ui::ShowText(information_, presenter_.informationText);
  doc::ui::ShowText(count_, presenter_.entryCountText);
}

void DlgDictCheck::OnViewUserDictionary() {
  presenter_.Fill();
  PushTexts();
  // The texts are already up to date here; with no entries the list keeps whatever it showed.
  if (presenter_.entryLines.empty()) return;
  FillList();
  PushTexts();
}

void DlgDictCheck::FillList() {
  list_->DeleteAllItems(common::kStateAll);
  for (const dict::DictCheckRow& row : presenter_.rows) {
    // The insertion carries column 0 and returns the new row's index, which the loop uses for the
    // columns from 1 on. Inserting at the current count appends, so the list keeps the presenter's
    // order.
    const int at = list_->InsertItem(list_->GetItemCount(), Wx(row[0]));
    for (int column = 1; column < kDictCheckColumnCount; ++column)
      list_->SetItemText(at, column, Wx(row[column]));
  }
}

void DlgDictCheck::OnSaveEntry() {
  // An open cell editor has to hand over its text before the cells are read below, since Ctrl+S
  // can arrive in the middle of an edit.
  list_->EndEdit(true);
  // The search starts before the first row, so one row is saved even if several are selected. With
  // none selected the cells stay empty and SaveRow still gets the negative row number.
  const int row = list_->GetNextItem(common::kStateSelected, -1);
  dict::DictCheckRow cells;
  if (row >= 0) {
    for (int column = 0; column < kDictCheckColumnCount; ++column)
      cells[column] = list_->GetItemText(row, column).ToStdWstring();
  }
  if (IDict* member = dictionary_.member.get()) {
    presenter_.SaveRow(*member, row, cells);
  } else {
    presenter_.modified = 1;
  }
}

void DlgDictCheck::EditHead(int row) {
  // The call is deferred, so the list may have changed since the double click; a row that no
  // longer exists is ignored.
  if (row < 0 || row >= list_->GetItemCount()) return;
  const std::optional<std::wstring> head = platform::GetUi().AskText(
      L"原文", L"词库查看", list_->GetItemText(row, 0).ToStdWstring());
  // A cancelled prompt or an empty answer keeps the old head. A new one changes the list alone and
  // reaches the dictionary with the next save.
  if (head && !head->empty()) list_->SetItemText(row, 0, Wx(*head));
}

void DlgDictCheck::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // The modifiers must be Control alone, so Ctrl+Shift+S is passed on. Returning without Skip
  // consumes the key.
  if (event.GetModifiers() == wxMOD_CONTROL && (key == 'S' || key == 's')) {
    OnSaveEntry();
    return;
  }
  // Enter and Esc outside a cell edit end the dialog as OK and as cancelled, without the
  // question of the close box; the dialog has no OK or Cancel button that would do it.
  if (!list_->IsEditing() && event.GetModifiers() == wxMOD_NONE) {
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
      EndModal(wxID_OK);
      return;
    }
    if (key == WXK_ESCAPE) {
      EndModal(wxID_CANCEL);
      return;
    }
  }
  // Passes on what was not handled, such as Enter or Esc during a cell edit, which the editor
  // needs to finish or drop its text.
  event.Skip();
}

void DlgDictCheck::OnClose(wxCloseEvent&) {
  if (presenter_.modified == 1 &&
      platform::ShowMessage(kRetranslateQuestion, L"VELUMIR", platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes) {
    // The flag has to be up before the callback runs and stays up just for that call.
    SetReanalysisFlag(true);
    if (retranslate_) retranslate_();
  }
  // Reached whatever the answer was. Resetting the mark as well keeps a dialog that was merely
  // hidden from asking again about the same save.
  SetReanalysisFlag(false);
  presenter_.modified = 0;
  // EndModal is valid only inside a modal loop; a modeless dialog is hidden and its owner remains
  // responsible for destroying it.
  if (IsModal())
    EndModal(wxID_CANCEL);
  else
    Hide();
}

}  // namespace doc::ui
