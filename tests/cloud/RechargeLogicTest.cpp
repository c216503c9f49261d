/*
 * Checks the recharge screen's rules: payment and account addresses, amounts typed by hand, the
 * balance text and the pager. The address tests share a fixture that sets a server and swaps the
 * common fields, which a payment request made without a name and code draws on. The remaining
 * tests pass their values in directly and need no fixture. Typed amounts are followed on into a
 * payment request, so they are compared as the text the request carries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cloud/ClientRun.h"
#include "cloud/RechargeLogic.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/PlatformTestSupport.h"

namespace {

using cloud::PageMove;
using cloud::PagerView;

class RechargeLogicTest : public testing::Test {
 protected:
  void SetUp() override {
    common::SetProgramFolder(folder_.Wide());
    common::settings::WriteText(common::settings::keys::ServerUrl, L"pay.example:8443/");
    // CommonFields() hands out one shared table by reference, so a copy is taken before it is
    // overwritten and TearDown assigns it back. Otherwise this user would leak into later tests.
    // The values hold a blank, "&", "=" and a non-ASCII character, each of which needs escaping in
    // a query.
    saved_ = cloud::CommonFields();
    cloud::CommonFields() = {{"un", "李 & Co"}, {"uc", "77=88"}};
  }
  void TearDown() override {
    cloud::CommonFields() = saved_;
    common::SetProgramFolder(L"");
  }
  platform_test::ScratchFolder folder_;
  cloud::CommonFieldTable saved_;
};

TEST_F(RechargeLogicTest, APaymentPageCarriesEachValueEncodedOverHttps) {
  // Called with two arguments, the request takes its name and code from the "un" and "uc" common
  // fields.
  const cloud::PaymentRequest request = cloud::MakePaymentRequest(50, cloud::kPayTypeWeixin);
  EXPECT_STREQ(request.amount, "50.00");
  EXPECT_STREQ(request.payType, "weixin");
  EXPECT_STREQ(request.userName, "李 & Co");
  EXPECT_STREQ(request.userCode, "77=88");
  // "&", "=" and the blank stay inside one value; the name's UTF-8 bytes are escaped.
  EXPECT_EQ(cloud::PaymentQuery(request), "to=50.00&ty=weixin&un=%E6%9D%8E%20%26%20Co&uc=77%3D88");
  EXPECT_EQ(cloud::PaymentPageUrl(request),
            L"https://pay.example:8443/client/pay.do?to=50.00&ty=weixin&un=%E6%9D%8E%20%26%20Co"
            L"&uc=77%3D88");
  EXPECT_EQ(cloud::AccountPageUrl("a b", "c&d"),
            L"https://pay.example:8443/client/transUrl.do?un=a%20b&uc=c%26d");
  EXPECT_EQ(cloud::PricePageUrl(),
            L"https://pay.example:8443/manager/cloud/client/getprirce.shtml");
}

TEST_F(RechargeLogicTest, WithoutAServerNoPageAddressIsMade) {
  // Replaces the server written by SetUp. The builders then give an empty string, not an address
  // that lacks its host.
  common::settings::WriteText(common::settings::keys::ServerUrl, L"");
  EXPECT_EQ(cloud::PaymentPageUrl(cloud::MakePaymentRequest(10, "weixin")), L"");
  EXPECT_EQ(cloud::AccountPageUrl("a", "b"), L"");
  EXPECT_EQ(cloud::PricePageUrl(), L"");
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(cloud::PercentEncode("AZaz09-._~"), "AZaz09-._~");
  // The percent sign is escaped too, so text that is already encoded would be encoded a second
  // time.
  EXPECT_EQ(cloud::PercentEncode("a+b/c?d#e%f'g"), "a%2Bb%2Fc%3Fd%23e%25f%27g");
  // 0xFF must come out as two hex digits, so bytes have to be treated as unsigned before they are
  // formatted.
  EXPECT_EQ(cloud::PercentEncode(std::string("\x01\xff", 2)), "%01%FF");
  EXPECT_EQ(cloud::PercentEncode(""), "");
}

TEST(PaymentRequest, LongNamesAreCutInsideTheirFieldAtACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 30; ++i) name += "名";  // 90 bytes
  const std::string code(100, '7');
  const cloud::PaymentRequest request = cloud::MakePaymentRequest(2, "alibaba", name, code);
  // Each character takes 3 bytes, so 21 of them fill 63 bytes and the terminator follows at index
  // 63.
  EXPECT_EQ(std::strlen(request.userName), 63u);  // 21 whole characters
  EXPECT_EQ(std::string(request.userName), name.substr(0, 63));
  EXPECT_EQ(std::string(request.userCode), code.substr(0, 63));
  EXPECT_EQ(request.userCode[63], '\0');
  EXPECT_STREQ(request.amount, "2.00");
}

TEST(OtherAmount, ReadsTheTypedAmount) {
  struct Case {
    const wchar_t* text;
    const wchar_t* message;
    const char* amount;  // as the request carries it
  } cases[] = {
      {L" 3 5 ", L"", "35.00"},
      {L"12.345", L"", "12.35"},
      {L"\t8\n", L"", "8.00"},
      {L"7元", L"", "7.00"},  // the leading number
      {L"abc", cloud::kAmountNotPositiveMessage, nullptr},
      {L"0", cloud::kAmountNotPositiveMessage, nullptr},
      {L"-5", cloud::kAmountNotPositiveMessage, nullptr},
      {L"inf", cloud::kAmountNotPositiveMessage, nullptr},
      {L"nan", cloud::kAmountNotPositiveMessage, nullptr},
      {L"   ", cloud::kAmountEmptyMessage, nullptr},
      {L"", cloud::kAmountEmptyMessage, nullptr},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the 0 checked for rejected text proves that the
    // function wrote it.
    double amount = -1;
    // An empty message means the text was accepted. Blanks are dropped even between digits, so " 3
    // 5 " reads as 35.
    EXPECT_EQ(cloud::ReadOtherAmount(c.text, amount), c.message) << testing::PrintToString(c.text);
    if (c.amount) {
      EXPECT_STREQ(cloud::MakePaymentRequest(amount, "alibaba", "", "").amount, c.amount);
    } else {
      EXPECT_EQ(amount, 0);
    }
  }
  const double radios[] = {2, 10, 50, 100, 500, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cloud::RadioAmount(i), radios[i]);
}

TEST(BalancePane, ALowBalanceOffersTheRecharge) {
  EXPECT_EQ(cloud::BalancePaneText(0.5), L"云翻译余额：0.500元（双击充值）");
  EXPECT_EQ(cloud::BalancePaneText(12.3456), L"云翻译余额：12.346元");
  // 0.9996 is below 1 but rounds to 1.000 at three decimals, so the recharge hint is left out.
  EXPECT_EQ(cloud::BalancePaneText(0.9996), L"云翻译余额：1.000元");  // the shown value counts
  EXPECT_EQ(cloud::BalancePaneText(0), L"云翻译余额：0.000元（双击充值）");
}

// The position counts from zero and the text from one. The first two flags allow moving back, the
// last two moving on. With no pages the text still says page 1 and all four are off.
TEST(RechargePager, FollowsPageCountAndPosition) {
  struct Case {
    int count, current;
    PagerView view;
  } cases[] = {
      {3, 0, {L"共：3页", L"当前第：1页", false, false, true, true}},
      {3, 1, {L"共：3页", L"当前第：2页", true, true, true, true}},
      {3, 2, {L"共：3页", L"当前第：3页", true, true, false, false}},
      {1, 0, {L"共：1页", L"当前第：1页", false, false, false, false}},
      {0, 0, {L"共：0页", L"当前第：1页", false, false, false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cloud::RechargePager(c.count, c.current), c.view) << c.count << "/" << c.current;
}

TEST(PageMoves, StayInsideThePages) {
  EXPECT_EQ(cloud::PageAfterMove(PageMove::First, 3, 2), 0);
  EXPECT_EQ(cloud::PageAfterMove(PageMove::Previous, 3, 2), 1);
  // -1 means there is no page to move to, as when going back from page 0 or on from page 2 of 3.
  EXPECT_EQ(cloud::PageAfterMove(PageMove::Previous, 3, 0), -1);
  EXPECT_EQ(cloud::PageAfterMove(PageMove::Next, 3, 1), 2);
  EXPECT_EQ(cloud::PageAfterMove(PageMove::Next, 3, 2), -1);
  EXPECT_EQ(cloud::PageAfterMove(PageMove::Last, 3, 0), 2);
  // With no pages, Last gives 0 and not -1, so the result alone does not prove that a page exists.
  EXPECT_EQ(cloud::PageAfterMove(PageMove::Last, 0, 0), 0);
}

}  // namespace
