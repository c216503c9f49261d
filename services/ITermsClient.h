// What the term lists, the entry commands and the QC commands need of the application: the
// lexicon entry dialog, the QC dialogs, the viewer of the whole-file QA report, and the
// application's term commands, which work on the project term list while it exists. The
// application hands one over at start-up.
#pragma once
#include <string>

#include "services/aids/AdjustMeansEntry.h"

namespace app {
class ITermListCommands;  // services/ITermListCommands.h
}

namespace terms {

struct QcSwitches;  // terms/QcSettings.h

class ITermsClient {
 public:
  virtual ~ITermsClient() = default;
  // Shows the lexicon entry dialog modally over the fields the caller filled: true on OK with
  // the fields as entered.
  virtual bool ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) = 0;
  // DlgQCOptions, modal, over the switches as config.ini holds them: true on OK with the
  // switches as ticked.
  virtual bool EditQcOptions(QcSwitches& switches) = 0;
  // DlgNextPromptQc after findings on confirm: true for "保存". Its check box changes
  // QcPrompt.rememberChoice at once.
  virtual bool AskSaveDespiteFindings() = 0;
  // Opens a text file for reading.
  virtual void OpenTextFile(const std::wstring& path) = 0;
  // The project term list offers itself to the application's term commands while it exists;
  // one that goes withdraws its offer, and another's stays.
  virtual void OfferTermListCommands(app::ITermListCommands* commands) = 0;
  virtual void WithdrawTermListCommands(const app::ITermListCommands* commands) = 0;
};

// Installs the client (null: none; the lists then open no entry dialog, the QC options command
// changes nothing, the QC prompt comes as a message box and the report opens in the desktop's
// viewer); returns the previous one.
ITermsClient* SetTermsClient(ITermsClient* client);
// The installed client; null while there is none.
ITermsClient* TermsClient();

}  // namespace terms
