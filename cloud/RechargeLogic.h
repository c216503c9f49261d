// The rules behind the recharge and account pages: the amount the user asked for, the payment
// request handed to the payment page, the page addresses on the account server, the balance
// text of the status bar and the pager of the recharge history.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace cloud {

// Four NUL-terminated UTF-8 texts of 64 bytes: amount "to", pay type "ty", user name "un" and
// user code "uc". Each holds at most 63 bytes, cut at a character boundary.
struct PaymentRequest {
  char amount[64] = {};
  char payType[64] = {};
  char userName[64] = {};
  char userCode[64] = {};
};
static_assert(sizeof(PaymentRequest) == 256);

inline constexpr char kPayTypeWeixin[] = "weixin";
inline constexpr char kPayTypeAlibaba[] = "alibaba";

inline constexpr char kPaymentPath[] = "/client/pay.do?";
inline constexpr char kAccountPagePath[] = "/client/transUrl.do";
inline constexpr char kPricePagePath[] = "/manager/cloud/client/getprirce.shtml";

inline constexpr wchar_t kAmountEmptyMessage[] = L"请正确输入充值金额！";
inline constexpr wchar_t kAmountNotPositiveMessage[] = L"输入的充值金额必须大于0";

// Every byte of the UTF-8 text other than an unreserved character (letters, digits, "-", ".",
// "_", "~") as "%" and two upper-case hexadecimal digits.
std::string PercentEncode(std::string_view text);

// The amount typed into the other-amount edit: trimmed, every blank removed, then its leading
// decimal number (0 when there is none). An empty text gives kAmountEmptyMessage, an amount not
// above 0 kAmountNotPositiveMessage; "" when the amount serves.
std::wstring ReadOtherAmount(std::wstring_view text, double& amount);
// The amount of a checked radio button (0 "2元" ... 4 "500元"); 0 for another index.
double RadioAmount(int index);

// The request for amount ("%.2f"), pay type and the account's user name and code.
PaymentRequest MakePaymentRequest(double amount, std::string_view payType,
                                  std::string_view userName, std::string_view userCode);
// The request with the common fields "un" and "uc" of the account.
PaymentRequest MakePaymentRequest(double amount, std::string_view payType);

// "to=..&ty=..&un=..&uc=.." with every value percent-encoded.
std::string PaymentQuery(const PaymentRequest& request);
// The account server's payment page for the request; "" when no server is configured.
std::wstring PaymentPageUrl(const PaymentRequest& request);
// The account page of a user ("?un=..&uc=.."); "" when no server is configured.
std::wstring AccountPageUrl(std::string_view userName, std::string_view userCode);
// The engine price page; "" when no server is configured.
std::wstring PricePageUrl();

// Status pane 4 after a payment: "云翻译余额：" + "%.3f" + "元", with "（双击充值）" after it when
// the shown value is below 1.
std::wstring BalancePaneText(double balance);

// What the page controls of a pager show.
struct PagerView {
  std::wstring countText;    // "共：%d页"
  std::wstring currentText;  // "当前第：%d页"
  bool first = false, previous = false, next = false, last = false;  // enabled
  bool operator==(const PagerView&) const = default;
};
// The recharge history: fewer than two pages disables all four; the last page only allows
// going back; otherwise forward, and back unless on the first page.
PagerView RechargePager(std::int32_t pageCount, std::int32_t currentPage);

// The page a pager command leads to; -1 when the command does nothing.
enum class PageMove { First, Previous, Next, Last };
std::int32_t PageAfterMove(PageMove move, std::int32_t pageCount, std::int32_t currentPage);

}  // namespace cloud
