/*
 * Tests the recharge dialog and the payment page it opens, against a local fake HTTP server. The
 * fixture points the server setting at that server and swaps in known common fields, so the exact
 * payment address can be checked. Messages go to a recording UI, and steps that need the event
 * loop, such as loading a page or deleting a closed one, are awaited by pumping events until a
 * condition holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include "app/gui/GuiTestSupport.h"
#include "cloud/ClientRun.h"
#include "cloud/CloudAccount.h"
#include "cloud/RechargeLogic.h"
#include "cloud/ui/RechargeDialogs.h"
#include "cloud/ui/WebDialogs.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "services/IMainFrame.h"
#include "support/FakeHttpServer.h"

namespace {

using namespace std::chrono_literals;

class RechargeDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    common::SetProgramFolder(folder_.Wide());
    common::settings::WriteText(common::settings::keys::ServerUrl, server_.Url(""));
    // The common fields are global, so the old table is kept for TearDown to put back. The new
    // user name holds spaces and an ampersand to show the escaping in the payment address.
    saved_ = cloud::CommonFields();
    cloud::CommonFields() = {{"un", "a & b"}, {"uc", "77"}};
  }
  void TearDown() override {
    // Destroyed here, while the recording UI and the server, which are members of the fixture,
    // still exist. It stays null when a test skips before making the dialog.
    if (dialog_) dialog_->Destroy();
    cloud::CommonFields() = saved_;
    common::SetProgramFolder(L"");
  }
  // Runs the event loop until the condition holds or a generous deadline passes.
  template <class Condition>
  bool WaitFor(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + 90s;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Window events are handled on this thread, so a plain sleep would stop the very work being
      // waited for.
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    return true;
  }
  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
  test_support::FakeHttpServer server_;
  cloud::CommonFieldTable saved_;
  cloud::ui::CDlgRecharge* dialog_ = nullptr;
};

TEST_F(RechargeDialogTest, OpensWithTenAndAmountRulesStopBadInput) {
  dialog_ = new cloud::ui::CDlgRecharge(nullptr);
  dialog_->Show();
  EXPECT_TRUE(dialog_->Radio(1)->GetValue());
  EXPECT_EQ(dialog_->Radio(1)->GetLabel(), L"10元");
  for (int i : {0, 2, 3, 4}) EXPECT_FALSE(dialog_->Radio(i)->GetValue());
  // ChangeValue sends no text event while SetValue does, and it is that event which unchecks the
  // amounts.
  dialog_->AmountEdit()->ChangeValue(L"   ");
  dialog_->AmountEdit()->SetValue(L"   ");  // typing unchecks every amount
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(dialog_->Radio(i)->GetValue());
  dialog_->StartPayment(cloud::kPayTypeAlibaba);
  dialog_->AmountEdit()->SetValue(L"abc");
  dialog_->StartPayment(cloud::kPayTypeAlibaba);
  // Blank text and text that is not a number give different messages, and neither opens a page or
  // disables the buttons.
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{cloud::kAmountEmptyMessage,
                                                    cloud::kAmountNotPositiveMessage}));
  EXPECT_EQ(dialog_->PaymentPage(), nullptr);
  EXPECT_TRUE(dialog_->WeixinButton()->IsEnabled());
}

TEST_F(RechargeDialogTest, ThePaymentPageLoadsFromTheServer) {
  if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
    GTEST_SKIP() << "no web view backend";
  server_.Script("/client/pay.do", test_support::Reply::Html(200, "<html>pay</html>"));
  dialog_ = new cloud::ui::CDlgRecharge(nullptr);
  dialog_->Show();
  dialog_->StartPayment(cloud::kPayTypeWeixin);
  ASSERT_NE(dialog_->PaymentPage(), nullptr);
  EXPECT_FALSE(dialog_->WeixinButton()->IsEnabled());
  // The preselected 10 is sent as 10.00, and "a & b" becomes a%20%26%20b; a bare ampersand would
  // end the user name field early.
  EXPECT_EQ(dialog_->PaymentPage()->Address(),
            server_.Url("/client/pay.do?to=10.00&ty=weixin&un=a%20%26%20b&uc=77"));
  // Matched by prefix, so fields after "uc" are accepted, and other requests in the list are
  // passed over.
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& request : server_.Requests())
      if (request.path.rfind("/client/pay.do?to=10.00&ty=weixin&un=a%20%26%20b&uc=77", 0) == 0)
        return true;
    return false;
  }));
  // The weak reference turns null when the window is deleted, so it can be asked after Close, when
  // a plain pointer might dangle.
  wxWeakRef<cloud::ui::CDlgRechargePay> page(dialog_->PaymentPage());
  page->Close();
  EXPECT_EQ(dialog_->PaymentPage(), nullptr);
  EXPECT_TRUE(dialog_->WeixinButton()->IsEnabled());
  // The closed page goes at once, not with the recharge dialog.
  ASSERT_TRUE(WaitFor([&] {
    // wxWidgets deletes destroyed top-level windows during idle processing, so each round runs it
    // explicitly.
    wxTheApp->ProcessIdle();
    return !page;
  }));
}

// The recharge dialog knows no main frame: its payment page shows the balance in the status it
// was handed, once when the page closes and again when it goes.
TEST_F(RechargeDialogTest, AClosedPaymentPageShowsTheBalanceInTheStatusItWasHanded) {
  if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
    GTEST_SKIP() << "no web view backend";
  struct RecordingStatus : app::IStatusSink {
    void SetStatusText(int pane, std::wstring_view text) override {
      // The view is copied, since its text need not outlive the call.
      writes.emplace_back(pane, std::wstring(text));
    }
    std::wstring GetStatusText(int) const override { return {}; }
    std::vector<std::pair<int, std::wstring>> writes;
  } status;
  server_.Script("/client/pay.do", test_support::Reply::Html(200, "<html>pay</html>"));
  dialog_ = new cloud::ui::CDlgRecharge(nullptr, &status);
  dialog_->Show();
  dialog_->StartPayment(cloud::kPayTypeWeixin);
  ASSERT_NE(dialog_->PaymentPage(), nullptr);
  // Opening the payment page alone writes nothing to the status.
  EXPECT_TRUE(status.writes.empty());
  wxWeakRef<cloud::ui::CDlgRechargePay> page(dialog_->PaymentPage());
  page->Close();
  ASSERT_TRUE(WaitFor([&] {
    wxTheApp->ProcessIdle();
    return !page;
  }));
  const std::wstring balance = cloud::BalancePaneText(cloud::Account().balance);
  EXPECT_EQ(status.writes, (std::vector<std::pair<int, std::wstring>>{{4, balance}, {4, balance}}));
}

}  // namespace
