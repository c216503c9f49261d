// The application's side of the term lists and the QC commands: the program's lexicon entry
// dialog (the one the aids open), its QC dialogs, which its GUI start-up gives (app/ui), the
// desktop's viewer for the QA report, and the project term list its term commands work on.
#pragma once
#include <functional>
#include <string>

#include "services/ITermsClient.h"

namespace app {

class TermsClient final : public terms::ITermsClient {
 public:
  // The QC dialogs, each run modally; while one is not given, the options change nothing and
  // the prompt answers "不保存".
  std::function<bool(terms::QcSwitches& switches)> editQcOptions;
  std::function<bool()> askSave;

  bool ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) override;
  bool EditQcOptions(terms::QcSwitches& switches) override;
  bool AskSaveDespiteFindings() override;
  void OpenTextFile(const std::wstring& path) override;
  void OfferTermListCommands(ITermListCommands* commands) override { termList_ = commands; }
  void WithdrawTermListCommands(const ITermListCommands* commands) override;

  // The project term list while it exists; null when none offered itself.
  ITermListCommands* TermListCommands() const { return termList_; }

 private:
  ITermListCommands* termList_ = nullptr;
};

// The one the program hands to the term lists.
TermsClient& ProgramTermsClient();

}  // namespace app
