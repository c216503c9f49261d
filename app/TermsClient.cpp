/*
 * Passes the term lists' requests on to the aids client, the dialog callbacks or the desktop; a
 * callback that is not set answers false.
 */
#include "app/TermsClient.h"

#include "app/AidsClient.h"
#include "platform/System.h"

namespace app {

bool TermsClient::ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) {
  return ProgramAidsClient().ShowAdjustMeansDlg(entry);
}

bool TermsClient::EditQcOptions(terms::QcSwitches& switches) {
  return editQcOptions && editQcOptions(switches);
}

bool TermsClient::AskSaveDespiteFindings() { return askSave && askSave(); }

void TermsClient::OpenTextFile(const std::wstring& path) { platform::ShellOpen(path); }

// Only the list now registered can withdraw; a late call from an earlier one leaves its successor
// in place.
void TermsClient::WithdrawTermListCommands(const ITermListCommands* commands) {
  if (termList_ == commands) termList_ = nullptr;
}

TermsClient& ProgramTermsClient() {
  static TermsClient client;
  return client;
}

}  // namespace app
