/*
 * Holds two dialogs. The recharge dialog takes an amount from a radio button or the text box,
 * opens a payment page for it, and on the page's closing event runs ClientAuth2 and notifies its
 * parent window. The history dialog lists recharges page by page: the first display, query, reset
 * and page moves all go through ShowPage, which also refreshes the pager. currentPage_, pageCount_
 * and dateFilter_ carry the state from one move to the next.
 */
#include "cloud/ui/RechargeDialogs.h"

#include <vector>

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cloud/ClientM.h"
#include "cloud/ClientRun.h"
#include "cloud/RechargeLogic.h"
#include "common/Convert.h"
#include "cloud/ui/WebDialogs.h"
#include "platform/ui.h"

namespace cloud::ui {

CDlgRecharge::CDlgRecharge(wxWindow* parent, app::IStatusSink* status)
    : wxDialog(parent, wxID_ANY, L"云翻译充值", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      status_(status) {
  // Ids, texts and radios_ run in parallel, and StartPayment passes the same index to RadioAmount.
  // A changed or reordered amount has to be changed in all of them.
  static const int kIds[] = {1204, 1198, 1200, 1202, 954};
  static const wchar_t* kTexts[] = {L"2元", L"10元", L"50元", L"100元", L"500元"};
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* amounts = new wxBoxSizer(wxHORIZONTAL);
  amounts->Add(new wxStaticText(this, 942, L"充值金额(RMB) "), 0, wxALIGN_CENTER_VERTICAL);
  for (int i = 0; i < 5; ++i) {
    radios_[i] = new wxRadioButton(this, kIds[i], kTexts[i], wxDefaultPosition, wxDefaultSize,
                                   i == 0 ? wxRB_GROUP : 0);
    amounts->Add(radios_[i], 0, wxALL, 4);
  }
  // A hidden sixth member of the group opened by the first radio button. Checking it unchecks the
  // five visible ones, which is how "no preset amount" is expressed.
  none_ = new wxRadioButton(this, wxID_ANY, L"");
  none_->Hide();
  top->Add(amounts, 0, wxALL, 8);
  auto* other = new wxBoxSizer(wxHORIZONTAL);
  other->Add(new wxStaticText(this, 1051, L"其它:"), 0, wxALIGN_CENTER_VERTICAL);
  amount_ = new wxTextCtrl(this, 1002, L"", wxDefaultPosition, wxSize(160, -1), wxTE_CENTRE);
  amount_->SetFont(wxFont(wxFontInfo(18).Family(wxFONTFAMILY_SWISS).FaceName("Arial").Bold()));
  amount_->SetForegroundColour(wxColour(105, 105, 105));
  other->Add(amount_, 0, wxALL, 4);
  other->Add(new wxStaticText(this, 1220, L"(元)"), 0, wxALIGN_CENTER_VERTICAL);
  top->Add(other, 0, wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  weixin_ = new wxButton(this, 1206, L"微信支付");
  alibaba_ = new wxButton(this, 1207, L"支付宝");
  buttons->Add(weixin_, 0, wxALL, 4);
  buttons->Add(alibaba_, 0, wxALL, 4);
  top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);
  SetSizerAndFit(top);

  radios_[1]->SetValue(true);
  // Focus in the amount box clears the preset choice, so it is given to a pay button to let the
  // 10元 just checked stand.
  weixin_->SetFocus();
  weixin_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StartPayment(kPayTypeWeixin); });
  alibaba_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StartPayment(kPayTypeAlibaba); });
  amount_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UncheckAmounts(); });
  // Entering the box is enough to drop the preset, even before anything is typed. Skip lets the
  // native control handle the focus as well.
  amount_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    UncheckAmounts();
    event.Skip();
  });
  Bind(EVT_PAYMENT_PAGE_CLOSED, &CDlgRecharge::OnPaymentPageClosed, this);
}

void CDlgRecharge::UncheckAmounts() { none_->SetValue(true); }

void CDlgRecharge::StartPayment(const char* payType) {
  double amount = 0;
  // An amount of 0 means "none yet". With 10元 checked, i = 0 is passed over and i = 1 supplies the
  // amount; with only the hidden button checked it stays 0 and the typed text is read.
  for (int i = 0; i < 5 && amount == 0; ++i)
    if (radios_[i]->GetValue()) amount = RadioAmount(i);
  if (amount == 0) {
    // Writes the typed amount into amount. A non-empty result is the message for the user, and no
    // payment is started then.
    const std::wstring message = ReadOtherAmount(amount_->GetValue().ToStdWstring(), amount);
    if (!message.empty()) {
      platform::ShowMessage(message);
      return;
    }
  }
  const PaymentRequest request = MakePaymentRequest(amount, payType);
  // Enabled again in OnPaymentPageClosed.
  weixin_->Disable();
  page_ = new CDlgRechargePay(&request, this, status_);
  page_->Show();
}

void CDlgRecharge::OnPaymentPageClosed(wxCommandEvent& event) {
  if (event.GetEventObject() == page_) page_ = nullptr;  // the page destroys itself
  std::wstring detail, message;
  // Runs before the parent is notified, so the parent's handler comes after this call. The two
  // texts are not used here.
  CClientRun::ClientAuth2(detail, message);
  // Without a parent nobody is notified. ProcessEvent is synchronous: the parent's handler has
  // finished before the button is enabled again.
  if (wxWindow* owner = GetParent()) {
    wxCommandEvent done(EVT_RECHARGE_FINISHED);
    done.SetEventObject(this);
    owner->GetEventHandler()->ProcessEvent(done);
  }
  weixin_->Enable();
}

namespace {

// The text of a column of a recharge row; empty when the column was NULL.
std::wstring ColumnText(const RechargeRecord& record, const char* column) {
  // A linear search in which the first pair with the name wins.
  for (const auto& [name, value] : record)
    if (name == column) return common::Utf8ToCString(value);
  return {};
}

}  // namespace

CDlgRechargeQuery::CDlgRechargeQuery(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"充值记录查询", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* range = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* rangeBox = range->GetStaticBox();
  range->Add(new wxStaticText(rangeBox, wxID_ANY, L"起始："), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
             4);
  start_ = new wxDatePickerCtrl(rangeBox, 1150);
  range->Add(start_, 0, wxALL, 4);
  range->Add(new wxStaticText(rangeBox, wxID_ANY, L"截止："), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
             12);
  end_ = new wxDatePickerCtrl(rangeBox, 1151);
  range->Add(end_, 0, wxALL, 4);
  query_ = new wxButton(rangeBox, 1155, L"查询");
  reset_ = new wxButton(rangeBox, 1156, L"重置");
  range->Add(query_, 0, wxALL, 4);
  range->Add(reset_, 0, wxALL, 4);
  top->Add(range, 0, wxEXPAND | wxALL, 6);

  auto* records = new wxStaticBoxSizer(wxVERTICAL, this);
  // The size is given in dialog units, so it follows the dialog's font.
  list_ = new wxListCtrl(records->GetStaticBox(), 1164, wxDefaultPosition,
                         ConvertDialogToPixels(wxSize(500, 220)),
                         wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
  records->Add(list_, 1, wxEXPAND | wxALL, 4);
  top->Add(records, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

  auto* pages = new wxStaticBoxSizer(wxHORIZONTAL, this);
  pages->Add(pager_.Create(pages->GetStaticBox(), [this](PageMove move) { OnMove(move); }), 0,
             wxALL, 2);
  top->Add(pages, 0, wxALIGN_CENTER | wxALL, 6);
  SetSizerAndFit(top);

  query_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnQuery(); });
  reset_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });

  // Follows the fitting above because the column widths are computed from the list's actual width,
  // and precedes ShowPage because rows need their columns.
  SetupList();
  ShowPage(currentPage_, pageSize_, {}, {});  // every recharge of the account
  query_->SetFocus();
}

void CDlgRechargeQuery::SetupList() {
  // The number column takes one share and the other five take two each, 1 + 5 * 2 = 11. A width of
  // 1100 gives 100 and 200 pixels.
  const int w = list_->GetSize().GetWidth() / 11;
  static const wchar_t* kHeaders[] = {L"序号",           L"金额(元)",       L"充值时间",
                                      L"充值前余额(元)", L"充值后余额(元)", L"充值渠道"};
  for (int column = 0; column < 6; ++column)
    list_->InsertColumn(column, kHeaders[column], wxLIST_FORMAT_CENTRE, column == 0 ? w : 2 * w);
}

void CDlgRechargeQuery::ShowPage(std::int32_t page, std::int32_t pageSize,
                                 const std::string& start, const std::string& end) {
  // The old rows go first, so a query that finds nothing leaves an empty list.
  list_->DeleteAllItems();
  const RechargePage shown =
      QueryRechargePage(static_cast<std::uint32_t>(page < 0 ? 0 : page), pageSize, start, end);
  const std::vector<RechargeRecord>& records = shown.records;
  // In the order of the headers after the first; column 0 holds the row number, which starts at 1
  // on every page.
  static const char* kColumns[] = {"rc", "rd", "bn_f", "bn_s", "rt"};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const long item = list_->InsertItem(static_cast<long>(i), std::to_wstring(i + 1));
    for (int column = 0; column < 5; ++column)
      list_->SetItem(item, column + 1, ColumnText(records[i], kColumns[column]));
  }
  // Taken from the result rather than the request, so the pager matches the page that was
  // delivered.
  currentPage_ = static_cast<std::int32_t>(shown.pageIndex);
  pageCount_ = shown.pageCount.value_or(0);  // 0 when nothing is found or the query fails
  UpdatePager();
}

void CDlgRechargeQuery::UpdatePager() { pager_.Show(RechargePager(pageCount_, currentPage_)); }

void CDlgRechargeQuery::ReadDateRange(std::string& start, std::string& end) const {
  // The bounds cover whole days: with both pickers on 2024-05-03 the range is that entire day.
  start = start_->GetValue().Format("%Y-%m-%d 00:00:00").utf8_string();
  end = end_->GetValue().Format("%Y-%m-%d 23:59:59").utf8_string();
}

void CDlgRechargeQuery::OnQuery() {
  currentPage_ = 0;
  std::string start, end;
  ReadDateRange(start, end);
  ShowPage(0, pageSize_, start, end);
  // Makes later page moves keep to a date range.
  dateFilter_ = true;
}

void CDlgRechargeQuery::OnReset() {
  pageCount_ = 0;
  currentPage_ = 0;
  // Page moves now pass empty texts again, which select all recharges. The pickers keep their
  // dates.
  dateFilter_ = false;
  ShowPage(0, pageSize_, {}, {});
}

void CDlgRechargeQuery::OnMove(PageMove move) {
  const std::int32_t page = PageAfterMove(move, pageCount_, currentPage_);
  // A negative result means the move leads nowhere, and the shown page stays.
  if (page < 0) return;
  currentPage_ = page;
  std::string start, end;
  if (dateFilter_) ReadDateRange(start, end);
  ShowPage(currentPage_, pageSize_, start, end);
}

}  // namespace cloud::ui
