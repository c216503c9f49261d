/*
 * Shows one month's stored translations page by page. The month picker and the billing box give
 * the table name in table_, LoadPage reads a page of that table into the list, and the page number
 * and count that come back drive the pager. Queries restart at page 0, while pager moves keep the
 * table and change just the page. When no page can be loaded, a note takes the place of the list
 * until a later load succeeds.
 */
#include "cloud/ui/TranslateQuery.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cloud/RecordQuery.h"

namespace cloud::ui {

namespace {

// The red notes of the window in the given point size.
void MakeRedNote(wxStaticText* text, int points) {
  text->SetFont(wxFont(wxFontInfo(points).FaceName(L"宋体")));
  text->SetForegroundColour(wxColour(255, 0, 0));
}

}  // namespace

// Creates the controls, binds them, then loads the current month. Setting the picker and the
// billing box from code sends no events, so the first load is made explicitly; it does not go
// through OnQuery, and queried_ stays false until the user asks.
CDlgTranslateQuery::CDlgTranslateQuery(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"翻译记录查询", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* choose = new wxBoxSizer(wxHORIZONTAL);
  const auto label = [&](wxSizer* row, const wchar_t* text) {
    row->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  };
  label(choose, L"日期");
  month_ = new wxDatePickerCtrl(this, 1150);
  choose->Add(month_, 0, wxALL, 4);
  label(choose, L"计费方式");
  billing_ = new wxChoice(this, 1603);
  billing_->Append(L"余额");
  billing_->Append(L"流量");
  choose->Add(billing_, 0, wxALL, 4);
  query_ = new wxButton(this, 1155, L"查询");
  reset_ = new wxButton(this, 1156, L"重置");
  choose->Add(query_, 0, wxALL, 4);
  choose->Add(reset_, 0, wxALL, 4);
  auto* monthOnly = new wxStaticText(this, 1601, L"（目前只支持按月查询）");
  MakeRedNote(monthOnly, 9);
  choose->Add(monthOnly, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  top->Add(choose, 0, wxALL, 4);

  auto* balances = new wxBoxSizer(wxHORIZONTAL);
  label(balances, L"流量余额：");
  trafficBalance_ = new wxTextCtrl(this, 1125);
  balances->Add(trafficBalance_, 0, wxALL, 4);
  label(balances, L"资金余额：");
  moneyBalance_ = new wxTextCtrl(this, 1126);
  balances->Add(moneyBalance_, 0, wxALL, 4);
  top->Add(balances, 0, wxLEFT | wxRIGHT, 4);

  list_ = new wxListCtrl(this, 1164, wxDefaultPosition, ConvertDialogToPixels(wxSize(560, 220)),
                         wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
  top->Add(list_, 1, wxEXPAND | wxALL, 6);
  note_ = new wxStaticText(this, 937, kNoRecordsText, wxDefaultPosition, wxDefaultSize,
                           wxALIGN_CENTRE_HORIZONTAL);
  MakeRedNote(note_, 20);
  note_->Hide();
  top->Add(note_, 0, wxALIGN_CENTER | wxALL, 6);

  top->Add(pager_.Create(this, [this](PageMove move) { OnMove(move); }), 0, wxALIGN_CENTER | wxALL,
           6);
  SetSizerAndFit(top);

  query_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnQuery(); });
  reset_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
  billing_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnBillingTypeChanged(); });

  month_->SetValue(wxDateTime::Now());
  billing_->SetSelection(0);
  const wxDateTime now = wxDateTime::Now();
  // wxDateTime counts months from 0, so January is 0 and needs the added 1. The false stands for
  // the balance tables, matching selection 0 set above.
  table_ = RecordTableName(false, now.GetYear(), static_cast<int>(now.GetMonth()) + 1);
  InitList();
  LoadPage(currentPage_, pageSize_);
  query_->SetFocus();
}

// Depends on the order in which the constructor fills the billing box: index 0 is the balance,
// index 1 the traffic.
std::string CDlgTranslateQuery::GetTablePrefix() const {
  return RecordTablePrefix(billing_->GetSelection() == 1);
}

void CDlgTranslateQuery::BuildTableName() {
  // The first seven characters keep year and month: 2024-05-17 becomes 2024-05, so the chosen day
  // has no effect on the table.
  const wxString date = month_->GetValue().Format("%Y-%m-%d");
  table_ = GetTablePrefix() + date.Left(7).utf8_string();
}

// Call once, as another call would insert the columns again. The widths share the client width in
// twelfths, 1+1+1+1+3+3+2; at 1000 pixels w is 83 and the columns take 996. They are not
// recomputed when the window is resized.
void CDlgTranslateQuery::InitList() {
  const int w = list_->GetClientSize().GetWidth() / 12;
  struct Column {
    const wchar_t* header;
    int width;
  };
  const Column columns[] = {{L"序号", w},     {L"平台名称", w}, {L"原文语种", w}, {L"译文语种", w},
                            {L"原文", 3 * w}, {L"译文", 3 * w}, {L"时间", 2 * w}};
  for (int i = 0; i < 7; ++i)
    list_->InsertColumn(i, columns[i].header, wxLIST_FORMAT_CENTRE, columns[i].width);
}

// Clears the old rows and brings the list back before reading, because the previous load may have
// ended in ShowNote. If loading fails, currentPage_ and pageCount_ keep their values.
void CDlgTranslateQuery::LoadPage(std::int32_t p, std::int32_t n) {
  list_->DeleteAllItems();
  // The page texts come back with the list: a month without records hid them.
  SetPageControls(kList | kCountText | kCurrentText, true);
  SetPageControls(kNote, false);
  const auto page = LoadTranslationRecordPage(table_, p, n);
  if (!page) {
    ShowNote();
    return;
  }
  for (std::size_t i = 0; i < page->rows.size(); ++i) {
    const TranslationRecord& row = page->rows[i];
    // The number shown is the position within the page, so it starts at 1 again on each page.
    const long item = list_->InsertItem(static_cast<long>(i), std::to_wstring(i + 1));
    // The order must follow columns 1 to 6 of InitList; column 0 already holds the number.
    const std::wstring* texts[] = {&row.engine, &row.sourceLanguage, &row.targetLanguage,
                                   &row.source, &row.translation,    &row.date};
    for (int column = 0; column < 6; ++column) list_->SetItem(item, column + 1, *texts[column]);
  }
  // The page reported by the loader replaces the requested one, so the pager describes the rows
  // actually shown.
  currentPage_ = page->page;
  pageCount_ = page->pageCount;
  UpdatePageDisplay();
}

// Disables the pager buttons as well, so no move can start from a page that is not shown. A later
// successful load sets the pager again through UpdatePageDisplay.
void CDlgTranslateQuery::ShowNote() {
  SetPageControls(kList | kCountText | kCurrentText, false);
  pager_.DisableButtons();
  note_->SetLabel(kNoRecordsText);
  SetPageControls(kNote, true);
}

void CDlgTranslateQuery::UpdatePageDisplay() {
  // For one page or more the recharge history's rule gives the same buttons.
  pager_.Show(RechargePager(pageCount_, currentPage_));
}

// The bits combine: list and both page texts are 1 + 64 + 128 = 193. Lists and texts are shown or
// hidden, buttons enabled or disabled, and controls outside the mask are left alone.
void CDlgTranslateQuery::SetPageControls(unsigned mask, bool on) {
  if (mask & kList) list_->Show(on);
  if (mask & kNote) note_->Show(on);
  if (mask & kNext) pager_.next->Enable(on);
  if (mask & kPrevious) pager_.previous->Enable(on);
  if (mask & kFirst) pager_.first->Enable(on);
  if (mask & kLast) pager_.last->Enable(on);
  if (mask & kCountText) pager_.count->Show(on);
  if (mask & kCurrentText) pager_.current->Show(on);
  // Showing or hiding a control does not by itself move its neighbours; the new layout gives the
  // list's space to the note and back.
  Layout();
}

// The page goes back to 0 because the old position belongs to the former table, and the name must
// be built before LoadPage, which reads table_.
void CDlgTranslateQuery::OnQuery() {
  currentPage_ = 0;
  BuildTableName();
  LoadPage(currentPage_, pageSize_);
  queried_ = true;
}

// Returns to the current month but leaves the billing type as chosen, then queries at once.
void CDlgTranslateQuery::OnReset() {
  pageCount_ = 0;
  currentPage_ = 0;
  month_->SetValue(wxDateTime::Now());
  OnQuery();
}

void CDlgTranslateQuery::OnFirstPage() { OnMove(PageMove::First); }
void CDlgTranslateQuery::OnPreviousPage() { OnMove(PageMove::Previous); }
void CDlgTranslateQuery::OnNextPage() { OnMove(PageMove::Next); }
void CDlgTranslateQuery::OnLastPage() { OnMove(PageMove::Last); }

void CDlgTranslateQuery::OnMove(PageMove move) {
  const std::int32_t page = PageAfterMove(move, pageCount_, currentPage_);
  // A negative answer means that the move leads nowhere; the page on display stays and nothing is
  // read again.
  if (page < 0) return;
  currentPage_ = page;
  LoadPage(currentPage_, pageSize_);
}

}  // namespace cloud::ui
