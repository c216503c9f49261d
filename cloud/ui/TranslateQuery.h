// The record browser ("翻译记录查询"): the account's cloud translations of one month as the local
// database stored them, from the balance or the gift-traffic tables, twenty to a page.
#pragma once
#include <cstdint>
#include <string>

#include <wx/dialog.h>

#include "cloud/ui/PagerControls.h"

class wxButton;
class wxChoice;
class wxDatePickerCtrl;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

namespace cloud::ui {

class CDlgTranslateQuery : public wxDialog {
 public:
  // The bits of SetPageControls.
  enum PageControl : unsigned {
    kList = 1,
    kNote = 2,
    kNext = 4,
    kPrevious = 8,
    kFirst = 16,
    kLast = 32,
    kCountText = 64,
    kCurrentText = 128,
  };

  explicit CDlgTranslateQuery(wxWindow* parent);

  // "tbl" for the balance tables, "tbl_2_" for the gift-traffic tables, by the billing box.
  std::string GetTablePrefix() const;
  // The table of the picker's month and the billing type.
  void BuildTableName();
  // Page p of n rows of the table; "暂无翻译记录" in place of the list when there is none.
  void LoadPage(std::int32_t p, std::int32_t n);
  void UpdatePageDisplay();
  // Shows or enables (on) or hides or disables the controls of mask.
  void SetPageControls(unsigned mask, bool on);

  void OnQuery();
  void OnReset();
  void OnBillingTypeChanged() { OnQuery(); }
  void OnFirstPage();
  void OnPreviousPage();
  void OnNextPage();
  void OnLastPage();

  const std::string& TableName() const { return table_; }
  std::int32_t PageCount() const { return pageCount_; }
  std::int32_t CurrentPage() const { return currentPage_; }
  bool Queried() const { return queried_; }
  wxDatePickerCtrl* MonthPicker() const { return month_; }
  wxChoice* BillingBox() const { return billing_; }
  wxButton* QueryButton() const { return query_; }
  wxButton* ResetButton() const { return reset_; }
  const PagerControls& Pager() const { return pager_; }
  wxListCtrl* List() const { return list_; }
  wxStaticText* Note() const { return note_; }

 private:
  void InitList();
  void ShowNote();
  void OnMove(PageMove move);

  std::string table_;
  std::int32_t pageCount_ = 0;
  std::int32_t currentPage_ = 0;
  const std::int32_t pageSize_ = 20;
  bool queried_ = false;
  wxDatePickerCtrl* month_ = nullptr;
  wxChoice* billing_ = nullptr;
  wxButton* query_ = nullptr;
  wxButton* reset_ = nullptr;
  PagerControls pager_;
  wxListCtrl* list_ = nullptr;
  wxStaticText* note_ = nullptr;
  wxTextCtrl* trafficBalance_ = nullptr;
  wxTextCtrl* moneyBalance_ = nullptr;
};

}  // namespace cloud::ui
