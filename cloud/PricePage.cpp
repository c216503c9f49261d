/*
 * Downloads the price page, compares it with the stored copy byte for byte and reports through the
 * state whether the returned path can be shown.
 */
#include "cloud/PricePage.h"

#include "cloud/HttpClient.h"
#include "cloud/RechargeLogic.h"
#include "common/Globals.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace cloud {

PricePage FetchPricePage() {
  const std::wstring wanted = platform::JoinPath(common::ProgramFolder(), kPricePageFile);
  const std::optional<std::wstring> stored = platform::FindExistingFile(wanted);
  PricePage page{PricePageState::Ready, stored.value_or(wanted)};

  const std::wstring url = PricePageUrl();  // "" with no server: nothing is asked
  std::string body;
  CHttpClient client(kHttpCodePage, kHttpAgent);
  if (url.empty() || client.Get(url, body) != kHttpOk) {
    // With an earlier copy the state stays Ready, so a failed request still yields a path to show.
    if (!stored) page.state = PricePageState::Unavailable;
    return page;
  }
  if (stored) {
    std::string old;
    // An unreadable copy ends the call here, and the fetched body is not written over it.
    if (!platform::ReadFileBytes(*stored, old)) {
      page.state = PricePageState::OpenFailed;
      return page;
    }
    if (old == body) return page;  // an unchanged page keeps its file and its time
  }
  if (!platform::WriteFileAtomic(page.path, body)) page.state = PricePageState::OpenFailed;
  return page;
}

}  // namespace cloud
