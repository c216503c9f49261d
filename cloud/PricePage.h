// The engine price page of the account server, kept as "lang_cost.html" in the program folder:
// fetched at every request, and the stored copy rewritten only when the page changed, so a later
// request without a network still has a page to show.
#pragma once
#include <string>

namespace cloud {

inline constexpr wchar_t kPricePageFile[] = L"lang_cost.html";

enum class PricePageState {
  Ready,        // path names the page to show
  OpenFailed,   // the stored copy could not be written or read
  Unavailable,  // neither the server nor an earlier copy gave a page
};

struct PricePage {
  PricePageState state = PricePageState::Unavailable;
  std::wstring path;
};

// Asks the server for the page and brings the stored copy up to date.
PricePage FetchPricePage();

}  // namespace cloud
