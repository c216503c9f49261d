/*
 * Passes the aids' dialog calls to the installed hooks and tracks the pop-up offered last without
 * owning it.
 */
#include "app/AidsClient.h"

namespace app {

bool AidsClient::ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) {
  return adjustMeans && adjustMeans(entry);
}

void AidsClient::ShowHelpNote(const std::wstring& left, const std::wstring& right) {
  if (helpNote) helpNote(left, right);
}

// Compares first, so an older pop-up's late withdrawal leaves a newer one's offer in place.
void AidsClient::WithdrawDefineTerm(const IDefineTermCommand* command) {
  if (defineTerm_ == command) defineTerm_ = nullptr;
}

AidsClient& ProgramAidsClient() {
  static AidsClient client;
  return client;
}

}  // namespace app
