#include "app/TermsClient.h"

#include "app/AidsClient.h"

namespace app {

bool TermsClient::ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) {
  return ProgramAidsClient().ShowAdjustMeansDlg(entry);
}

TermsClient& ProgramTermsClient() {
  static TermsClient client;
  return client;
}

}  // namespace app
