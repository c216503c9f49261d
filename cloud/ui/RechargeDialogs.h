// The recharge dialog ("云翻译充值") and the recharge history ("充值记录查询").
#pragma once
#include <cstdint>
#include <string>

#include <wx/dialog.h>

#include "cloud/ui/PagerControls.h"

class wxButton;
class wxDatePickerCtrl;
class wxListCtrl;
class wxRadioButton;
class wxTextCtrl;

namespace app {
class IStatusSink;
}

namespace cloud::ui {

class CDlgRechargePay;

// Its payment pages show the balance in pane 4 of status when they close (none: nowhere).
class CDlgRecharge : public wxDialog {
 public:
  explicit CDlgRecharge(wxWindow* parent, app::IStatusSink* status = nullptr);
  // Pay type "weixin" or "alibaba".
  void StartPayment(const char* payType);
  wxRadioButton* Radio(int index) const { return radios_[index]; }
  wxTextCtrl* AmountEdit() const { return amount_; }
  wxButton* WeixinButton() const { return weixin_; }
  wxButton* AlibabaButton() const { return alibaba_; }
  CDlgRechargePay* PaymentPage() const { return page_; }

 private:
  void UncheckAmounts();
  void OnPaymentPageClosed(wxCommandEvent& event);
  wxRadioButton* radios_[5] = {};
  wxRadioButton* none_ = nullptr;  // takes the check when the user types an amount
  wxTextCtrl* amount_ = nullptr;
  wxButton* weixin_ = nullptr;
  wxButton* alibaba_ = nullptr;
  CDlgRechargePay* page_ = nullptr;
  app::IStatusSink* status_ = nullptr;
};

// The account's recharges, twenty to a page, newest first, all or within a date range.
class CDlgRechargeQuery : public wxDialog {
 public:
  explicit CDlgRechargeQuery(wxWindow* parent);
  // Shows page `page` of `pageSize` rows; with both texts given only the recharges from start
  // to end ("YYYY-MM-DD hh:mm:ss").
  void ShowPage(std::int32_t page, std::int32_t pageSize, const std::string& start,
                const std::string& end);
  void UpdatePager();
  // The pickers' days as "YYYY-MM-DD 00:00:00" and "YYYY-MM-DD 23:59:59".
  void ReadDateRange(std::string& start, std::string& end) const;

  std::int32_t PageCount() const { return pageCount_; }
  std::int32_t CurrentPage() const { return currentPage_; }
  wxDatePickerCtrl* StartPicker() const { return start_; }
  wxDatePickerCtrl* EndPicker() const { return end_; }
  wxButton* QueryButton() const { return query_; }
  wxButton* ResetButton() const { return reset_; }
  const PagerControls& Pager() const { return pager_; }
  wxListCtrl* List() const { return list_; }

 private:
  void SetupList();
  void OnQuery();
  void OnReset();
  void OnMove(PageMove move);

  std::int32_t pageCount_ = 0;
  std::int32_t currentPage_ = 0;
  const std::int32_t pageSize_ = 20;
  bool dateFilter_ = false;
  wxDatePickerCtrl* start_ = nullptr;
  wxDatePickerCtrl* end_ = nullptr;
  wxButton* query_ = nullptr;
  wxButton* reset_ = nullptr;
  PagerControls pager_;
  wxListCtrl* list_ = nullptr;
};

}  // namespace cloud::ui
