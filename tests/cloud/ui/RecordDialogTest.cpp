/*
 * Tests the two record windows, recharges and translations, on a real test database. Rows are
 * inserted first, then a window is opened and its buttons get synthetic click events, and the list
 * cells and page controls are compared with what the rows should give. Rows of other accounts and
 * failed calls are mixed in to prove that they are left out. The translation tests build on the
 * recharge fixture and share its window cleanup.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "app/gui/GuiTestSupport.h"
#include "cloud/ClientM.h"
#include "cloud/CloudAccount.h"
#include "cloud/TransTask.h"
#include "cloud/UsageDbTest.h"
#include "cloud/ui/RechargeDialogs.h"
#include "cloud/ui/TranslateQuery.h"
#include "ListCell.h"

namespace {

using cloud::Account;

// The event is processed before this returns, so the results can be checked on the next line. It
// goes straight to the handlers, which means that a disabled button can be clicked too; several
// tests rely on that.
void Click(wxButton* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

using cloud_ui_test::Cell;

// What the page controls show: texts and the enabled buttons "<<", "<", ">", ">>".
struct PagerState {
  std::wstring count, current;
  bool first, previous, next, last;
  bool operator==(const PagerState&) const = default;
};
// A copy taken at the moment of the call; later page moves do not change it.
PagerState StateOf(const cloud::ui::PagerControls& pager) {
  return {pager.count->GetLabel().ToStdWstring(),
          pager.current->GetLabel().ToStdWstring(),
          pager.first->IsEnabled(),
          pager.previous->IsEnabled(),
          pager.next->IsEnabled(),
          pager.last->IsEnabled()};
}
// Lets gtest print a mismatch in readable form: the first of three pages ends in 0011, one digit
// for each button from first to last.
std::ostream& operator<<(std::ostream& out, const PagerState& s) {
  return out << std::string(wxString(s.count).utf8_string()) << " "
             << std::string(wxString(s.current).utf8_string()) << " " << s.first << s.previous
             << s.next << s.last;
}

class RecordDialogTest : public cloud_test::UsageDbTest {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    UsageDbTest::SetUp();
    // The base for the balance columns of the recharge rows.
    Account().balance = 1000;
  }
  void TearDown() override {
    if (window_) window_->Destroy();
    Account().balance = 0;
    // When the display check skipped the test, the database was never set up, so there is nothing
    // to take down.
    if (!IsSkipped()) UsageDbTest::TearDown();
  }
  // Recharges of amount 1..count, one a day from 2024-01-01, and every tenth a row of another
  // account.
  void AddRecharges(int count) {
    for (int i = 1; i <= count; ++i) {
      char time[32];
      // Months of 28 days keep each date valid. For i = 45, 44 / 28 is 1 and 44 % 28 is 16, which
      // gives 2024-02-17.
      std::snprintf(time, sizeof time, "2024-%02d-%02d 10:00:00", 1 + (i - 1) / 28,
                    1 + (i - 1) % 28);
      // A failed ASSERT leaves only this helper, not the test that called it.
      ASSERT_EQ(cloud::AddRechargeRecord(i, time, "微信"), 0);
      if (i % 10 == 0)
        Exec("INSERT INTO tblRechage VALUES(NULL,1,'" + std::string(time) +
             "',0,1,'x','someone@1')");
    }
  }
  wxWindow* window_ = nullptr;
};

// 45 rows make pages of 20, 20 and 5, newest first. The amount equals the insertion number, so the
// amount in a cell tells which record is shown.
TEST_F(RecordDialogTest, RechargesArePagedTwentyAtATime) {
  AddRecharges(45);
  auto* dialog = new cloud::ui::CDlgRechargeQuery(nullptr);
  window_ = dialog;
  dialog->Show();
  wxListCtrl* list = dialog->List();
  ASSERT_EQ(list->GetColumnCount(), 6);
  wxListItem header;
  header.SetMask(wxLIST_MASK_TEXT);
  list->GetColumn(5, header);
  EXPECT_EQ(header.GetText(), L"充值渠道");
  ASSERT_EQ(list->GetItemCount(), 20);
  EXPECT_EQ(Cell(list, 0, 0), L"1");
  EXPECT_EQ(Cell(list, 19, 0), L"20");
  EXPECT_EQ(Cell(list, 0, 1), L"45.0");
  EXPECT_EQ(Cell(list, 0, 2), L"2024-02-17 10:00:00");
  // The balance before the recharge: 1000 less the 45 of this row.
  EXPECT_EQ(Cell(list, 0, 3), L"955.0");
  EXPECT_EQ(Cell(list, 0, 4), L"1000.0");
  EXPECT_EQ(Cell(list, 0, 5), L"微信");
  const auto& pager = dialog->Pager();
  EXPECT_EQ(StateOf(pager), (PagerState{L"共：3页", L"当前第：1页", false, false, true, true}));

  Click(pager.next);
  EXPECT_EQ(StateOf(pager), (PagerState{L"共：3页", L"当前第：2页", true, true, true, true}));
  // The first page used up 45 down to 26.
  EXPECT_EQ(Cell(list, 0, 1), L"25.0");
  Click(pager.last);
  EXPECT_EQ(StateOf(pager), (PagerState{L"共：3页", L"当前第：3页", true, true, false, false}));
  ASSERT_EQ(list->GetItemCount(), 5);
  // Row numbers start again at 1 on each page.
  EXPECT_EQ(Cell(list, 4, 0), L"5");
  EXPECT_EQ(Cell(list, 4, 1), L"1.0");
  // The button is disabled here, so this checks that the handler itself stops at the end. The page
  // index counts from zero, so 2 is the third page.
  Click(pager.next);  // nothing past the last page
  EXPECT_EQ(dialog->CurrentPage(), 2);
  Click(pager.previous);
  EXPECT_EQ(dialog->CurrentPage(), 1);
  Click(pager.first);
  EXPECT_EQ(StateOf(pager), (PagerState{L"共：3页", L"当前第：1页", false, false, true, true}));
}

TEST_F(RecordDialogTest, OnePageOrNoneDisablesEveryPageButton) {
  struct Case {
    int records;
    // Exactly 20 rows must not open an empty second page, and no rows give zero pages while the
    // current page still reads 1.
    const wchar_t* count;
  } cases[] = {{20, L"共：1页"}, {0, L"共：0页"}};
  for (const Case& c : cases) {
    // Removes the rows of the previous case; for the case of zero records the dialog then opens
    // with the table gone.
    Exec("DROP TABLE IF EXISTS tblRechage");
    AddRecharges(c.records);
    auto dialog = std::make_unique<cloud::ui::CDlgRechargeQuery>(nullptr);
    EXPECT_EQ(dialog->List()->GetItemCount(), c.records);
    EXPECT_EQ(StateOf(dialog->Pager()),
              (PagerState{c.count, L"当前第：1页", false, false, false, false}))
        << c.records;
  }
}

TEST_F(RecordDialogTest, ADateRangeSelectsWholeDaysAndResetShowsAllAgain) {
  AddRecharges(45);  // 28 in January, 17 in February
  // One record in the last second of the range and one in the first second after it, to pin down
  // the end of the day.
  ASSERT_EQ(cloud::AddRechargeRecord(100, "2024-02-29 23:59:59", "late"), 0);
  ASSERT_EQ(cloud::AddRechargeRecord(200, "2024-03-01 00:00:00", "next month"), 0);
  auto* dialog = new cloud::ui::CDlgRechargeQuery(nullptr);
  window_ = dialog;
  dialog->StartPicker()->SetValue(wxDateTime(1, wxDateTime::Feb, 2024));
  dialog->EndPicker()->SetValue(wxDateTime(29, wxDateTime::Feb, 2024));
  std::string start, end;
  dialog->ReadDateRange(start, end);
  EXPECT_EQ(start, "2024-02-01 00:00:00");
  EXPECT_EQ(end, "2024-02-29 23:59:59");

  Click(dialog->QueryButton());
  EXPECT_EQ(StateOf(dialog->Pager()),
            (PagerState{L"共：1页", L"当前第：1页", false, false, false, false}));
  // The 17 February recharges and the late one.
  ASSERT_EQ(dialog->List()->GetItemCount(), 18);
  EXPECT_EQ(Cell(dialog->List(), 0, 5), L"late");
  EXPECT_EQ(Cell(dialog->List(), 17, 2), L"2024-02-01 10:00:00");

  // Page moves keep the range while it is set.
  dialog->StartPicker()->SetValue(wxDateTime(15, wxDateTime::Feb, 2024));
  // From the 15th on, the rows of the 15th, 16th and 17th and the late one remain.
  Click(dialog->Pager().first);
  EXPECT_EQ(dialog->List()->GetItemCount(), 4);

  Click(dialog->ResetButton());
  EXPECT_EQ(StateOf(dialog->Pager()).count, L"共：3页");
  EXPECT_EQ(Cell(dialog->List(), 0, 5), L"next month");
  dialog->StartPicker()->SetValue(wxDateTime(1, wxDateTime::Mar, 2024));
  // The start date was changed but not queried, so all 47 rows stay in view and the last page
  // holds 7.
  Click(dialog->Pager().last);  // no range after the reset
  EXPECT_EQ(StateOf(dialog->Pager()).count, L"共：3页");
  EXPECT_EQ(dialog->List()->GetItemCount(), 7);
}

class TranslateQueryTest : public RecordDialogTest {
 protected:
  cloud::ui::CDlgTranslateQuery* Open() {
    auto* dialog = new cloud::ui::CDlgTranslateQuery(nullptr);
    window_ = dialog;
    dialog->Show();
    return dialog;
  }
  // SetSelection sends no event, so the choice event a user would cause is sent by hand.
  static void ChooseBilling(cloud::ui::CDlgTranslateQuery* dialog, int index) {
    wxChoice* box = dialog->BillingBox();
    box->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, box->GetId());
    event.SetEventObject(box);
    event.SetInt(index);
    box->ProcessWindowEvent(event);
  }
  // Asks for both sides of the swap: the note visible, and the list and page texts hidden. The
  // page buttons are not part of it.
  static bool ShowsNote(cloud::ui::CDlgTranslateQuery* dialog) {
    return dialog->Note()->IsShown() && !dialog->List()->IsShown() &&
           !dialog->Pager().count->IsShown() && !dialog->Pager().current->IsShown();
  }
};

TEST_F(TranslateQueryTest, AMonthOfTheAccountsSuccessfulCallsIsPaged) {
  const std::string table = "tbl2025-03";
  ASSERT_TRUE(cloud::PrepareUsageTable(table, false));
  for (int i = 1; i <= 45; ++i) {
    // Odd rows carry the user name and even ones the account key; both forms belong to the account
    // and must be found.
    AddCall(table, i % 2 ? "O'Brien" : kKey, "s" + std::to_string(i));
    if (i % 10 == 0) {
      // Three kinds of row that must not appear: another user, a name stored with two quotes,
      // which would match if the query quoted the name twice, and a call of this account with a
      // failure code.
      AddCall(table, "Other", "other" + std::to_string(i));
      AddCall(table, "O''Brien", "quoted" + std::to_string(i));
      AddCall(table, "O'Brien", "failed" + std::to_string(i), "8604");
    }
  }
  // Inserted last, so it heads the list. It shows the suffix dropped from the engine name, the
  // language names, and text cut to 200 characters plus dots.
  AddCall(table, "O'Brien", std::string(250, 'x'), "9000", "澄澜_pro", 10, 30);

  auto* dialog = Open();
  EXPECT_EQ(dialog->List()->GetColumnCount(), 7);
  dialog->MonthPicker()->SetValue(wxDateTime(15, wxDateTime::Mar, 2025));
  Click(dialog->QueryButton());
  EXPECT_TRUE(dialog->Queried());
  EXPECT_EQ(dialog->TableName(), table);
  ASSERT_FALSE(dialog->Note()->IsShown());
  wxListCtrl* list = dialog->List();
  // 46 rows match, 45 and the long one, so the pages hold 20, 20 and 6. AddCall gives each row the
  // same time, so the order seen here follows insertion.
  ASSERT_EQ(list->GetItemCount(), 20);
  EXPECT_EQ(Cell(list, 0, 0), L"1");
  EXPECT_EQ(Cell(list, 0, 1), L"澄澜");
  EXPECT_EQ(Cell(list, 0, 2), L"萄语");
  EXPECT_EQ(Cell(list, 0, 3), L"土耳其语");
  EXPECT_EQ(Cell(list, 0, 4), std::wstring(200, L'x') + L"......");
  EXPECT_EQ(Cell(list, 1, 4), L"s45");
  EXPECT_EQ(Cell(list, 1, 2), L"英语");
  EXPECT_EQ(Cell(list, 1, 5), L"译 s45");
  EXPECT_EQ(Cell(list, 1, 6), L"2025-03-04 10:00:00");
  EXPECT_EQ(StateOf(dialog->Pager()),
            (PagerState{L"共：3页", L"当前第：1页", false, false, true, true}));

  Click(dialog->Pager().last);
  ASSERT_EQ(list->GetItemCount(), 6);
  EXPECT_EQ(Cell(list, 5, 0), L"6");
  EXPECT_EQ(Cell(list, 5, 4), L"s1");
  // The rows to be left out start with "o", "q" or "f", so the first letter is enough to spot one.
  for (long row = 0; row < list->GetItemCount(); ++row)
    EXPECT_EQ(Cell(list, row, 4)[0], L's') << row;
  EXPECT_EQ(StateOf(dialog->Pager()),
            (PagerState{L"共：3页", L"当前第：3页", true, true, false, false}));
  Click(dialog->Pager().previous);
  EXPECT_EQ(StateOf(dialog->Pager()),
            (PagerState{L"共：3页", L"当前第：2页", true, true, true, true}));
}

TEST_F(TranslateQueryTest, AMonthWithoutATableShowsTheNoteInPlaceOfTheList) {
  ASSERT_TRUE(cloud::PrepareUsageTable("tbl2025-03", false));
  AddCall("tbl2025-03", "O'Brien", "only");
  auto* dialog = Open();  // this month has no table
  // The rest of the name depends on today's date, so just the prefix is checked.
  EXPECT_EQ(dialog->TableName().substr(0, 3), "tbl");
  EXPECT_TRUE(ShowsNote(dialog));
  EXPECT_EQ(dialog->Note()->GetLabel(), L"暂无翻译记录");
  for (wxButton* button : {dialog->Pager().first, dialog->Pager().previous, dialog->Pager().next,
                           dialog->Pager().last})
    EXPECT_FALSE(button->IsEnabled());

  dialog->MonthPicker()->SetValue(wxDateTime(2, wxDateTime::Mar, 2025));
  Click(dialog->QueryButton());
  EXPECT_FALSE(dialog->Note()->IsShown());
  EXPECT_TRUE(dialog->List()->IsShown());
  EXPECT_TRUE(dialog->Pager().count->IsShown());  // the page texts come back with the list
  EXPECT_EQ(StateOf(dialog->Pager()),
            (PagerState{L"共：1页", L"当前第：1页", false, false, false, false}));

  // Changing the billing kind queries at once, without the query button.
  ChooseBilling(dialog, 1);  // the gift-traffic table of March is missing
  EXPECT_EQ(dialog->TableName(), "tbl_2_2025-03");
  EXPECT_TRUE(ShowsNote(dialog));
  EXPECT_EQ(dialog->PageCount(), 1);  // the note leaves the page state

  // Created while the window is open; the next query has to find it.
  ASSERT_TRUE(cloud::PrepareUsageTable("tbl_2_2025-03", true));
  AddCall("tbl_2_2025-03", kKey, "traffic");
  Click(dialog->QueryButton());
  ASSERT_EQ(dialog->List()->GetItemCount(), 1);
  EXPECT_EQ(Cell(dialog->List(), 0, 4), L"traffic");

  Click(dialog->ResetButton());  // back to this month
  EXPECT_EQ(dialog->MonthPicker()->GetValue().GetMonth(), wxDateTime::Now().GetMonth());
  EXPECT_TRUE(ShowsNote(dialog));
}

}  // namespace
