/*
 * Turns recharge choices into amounts, page addresses and display texts. An amount can come from
 * RadioAmount or ReadOtherAmount; MakePaymentRequest puts it with the pay type and account into
 * fixed-size fields, and PaymentPageUrl encodes those fields behind the server address. The
 * remaining functions work out the balance text and the paging state. No state is kept here
 * between calls; the default account values are read from CommonFields.
 */
#include "cloud/RechargeLogic.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "cloud/ClientRun.h"
#include "cloud/CloudText.h"
#include "common/Convert.h"
#include "common/StringUtil.h"

namespace cloud {

namespace {

std::string FormatNumber(const char* format, double value) {
  // Large enough for the longest finite double: 309 digits before the point, plus a sign, the
  // point and three decimals.
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string FieldText(const char (&field)[64]) {
  // The length is bounded by the field, so a value filling all 64 bytes without a terminator is
  // still read correctly.
  return std::string(field, strnlen(field, sizeof field));
}

std::string CommonField(const char* name) {
  const auto& fields = CommonFields();
  const auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE4 would be negative and the shift below would index
    // outside kHex; as unsigned it gives "%E4".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::wstring ReadOtherAmount(std::wstring_view text, double& amount) {
  std::wstring digits = common::TrimmedWhiteSpace(text);
  // Spaces inside the number go too, so "1 000" is read as 1000.
  std::erase(digits, L' ');
  amount = 0;
  if (digits.empty()) return kAmountEmptyMessage;
  amount = common::StringToDouble(digits);
  // "inf" and "nan" read as numbers, but no page can charge them.
  if (!std::isfinite(amount) || !(amount > 0)) {
    amount = 0;
    return kAmountNotPositiveMessage;
  }
  return {};
}

double RadioAmount(int index) {
  static constexpr double kAmounts[] = {2, 10, 50, 100, 500};
  // An index outside the five choices gives 0, an amount that ReadOtherAmount would refuse.
  return index >= 0 && index < 5 ? kAmounts[index] : 0;
}

PaymentRequest MakePaymentRequest(double amount, std::string_view payType,
                                  std::string_view userName, std::string_view userCode) {
  PaymentRequest request;
  CopyToField(request.amount, sizeof request.amount, FormatNumber("%.2f", amount));
  CopyToField(request.payType, sizeof request.payType, std::string(payType));
  CopyToField(request.userName, sizeof request.userName, std::string(userName));
  CopyToField(request.userCode, sizeof request.userCode, std::string(userCode));
  return request;
}

PaymentRequest MakePaymentRequest(double amount, std::string_view payType) {
  return MakePaymentRequest(amount, payType, CommonField("un"), CommonField("uc"));
}

std::string PaymentQuery(const PaymentRequest& request) {
  return "to=" + PercentEncode(FieldText(request.amount)) +
         "&ty=" + PercentEncode(FieldText(request.payType)) +
         "&un=" + PercentEncode(FieldText(request.userName)) +
         "&uc=" + PercentEncode(FieldText(request.userCode));
}

std::wstring PaymentPageUrl(const PaymentRequest& request) {
  const std::wstring base = AccountServerUrl(kPaymentPath);
  // Without a server address the result is empty, not a bare query string.
  if (base.empty()) return {};
  return base + common::Utf8ToCString(PaymentQuery(request));
}

std::wstring AccountPageUrl(std::string_view userName, std::string_view userCode) {
  const std::wstring base = AccountServerUrl(kAccountPagePath);
  if (base.empty()) return {};
  return base + common::Utf8ToCString("?un=" + PercentEncode(userName) +
                                      "&uc=" + PercentEncode(userCode));
}

std::wstring PricePageUrl() { return AccountServerUrl(kPricePagePath); }

std::wstring BalancePaneText(double balance) {
  const std::string shown = FormatNumber("%.3f", balance);
  const std::wstring value = common::Utf8ToCString(shown);
  // The test uses the rounded text, so the hint agrees with the number shown: 0.9996 appears as
  // 1.000 and is not low, while 0.9994 appears as 0.999 and is.
  const bool low = common::StringToDouble(value) < 1;
  return L"云翻译余额：" + value + (low ? L"元（双击充值）" : L"元");
}

PagerView RechargePager(std::int32_t pageCount, std::int32_t currentPage) {
  PagerView view;
  view.countText = L"共：" + std::to_wstring(pageCount) + L"页";
  view.currentText = L"当前第：" + std::to_wstring(currentPage + 1) + L"页";
  if (pageCount < 2) return view;
  // currentPage counts from 0. Of three pages, page 2 is the last and enables only first and
  // previous, page 0 enables only next and last, and page 1 enables all four.
  if (currentPage + 1 == pageCount) {
    view.first = view.previous = true;
    return view;
  }
  view.next = view.last = true;
  view.first = view.previous = currentPage != 0;
  return view;
}

std::int32_t PageAfterMove(PageMove move, std::int32_t pageCount, std::int32_t currentPage) {
  switch (move) {
    case PageMove::First:
      return 0;
    case PageMove::Previous:
      // -1 means there is no page to move to, since 0 is itself a valid page.
      return currentPage > 0 ? currentPage - 1 : -1;
    case PageMove::Next:
      return currentPage + 1 != pageCount ? currentPage + 1 : -1;
    case PageMove::Last:
      // An empty list gives page 0 here, not -1.
      return pageCount > 0 ? pageCount - 1 : 0;
  }
  return -1;
}

}  // namespace cloud
