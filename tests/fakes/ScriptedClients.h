// The application's clients of the aids and of the term lists with their dialogs scripted:
// each is installed for its life (the previous one is put back after) and answers the lexicon
// entry dialog with `answer`, Cancel without one; the term lists' QC dialogs the same.
#pragma once
#include <functional>
#include <string>

#include "services/IAidsClient.h"
#include "services/ITermsClient.h"

namespace fakes {

template <typename Client, Client* (*Install)(Client*)>
class ScriptedEntryDialog : public Client {
 public:
  ScriptedEntryDialog() : previous_(Install(this)) {}
  ~ScriptedEntryDialog() override { Install(previous_); }
  ScriptedEntryDialog(const ScriptedEntryDialog&) = delete;
  ScriptedEntryDialog& operator=(const ScriptedEntryDialog&) = delete;

  std::function<bool(aids::AdjustMeansEntry& entry)> answer;

  bool ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) override {
    return answer && answer(entry);
  }

 private:
  Client* previous_;
};

class ScriptedAidsClient final
    : public ScriptedEntryDialog<aids::IAidsClient, aids::SetAidsClient> {
 public:
  void ShowHelpNote(const std::wstring&, const std::wstring&) override {}
  void OfferDefineTerm(app::IDefineTermCommand*) override {}
  void WithdrawDefineTerm(const app::IDefineTermCommand*) override {}
};

class ScriptedTermsClient final
    : public ScriptedEntryDialog<terms::ITermsClient, terms::SetTermsClient> {
 public:
  std::function<bool(terms::QcSwitches& switches)> editOptions;
  std::function<bool()> askSave;
  std::function<void(const std::wstring& path)> openFile;
  // The term list that offered itself last and has not withdrawn.
  app::ITermListCommands* termList = nullptr;

  bool EditQcOptions(terms::QcSwitches& switches) override {
    return editOptions && editOptions(switches);
  }
  bool AskSaveDespiteFindings() override { return askSave && askSave(); }
  void OpenTextFile(const std::wstring& path) override {
    if (openFile) openFile(path);
  }
  void OfferTermListCommands(app::ITermListCommands* commands) override { termList = commands; }
  void WithdrawTermListCommands(const app::ITermListCommands* commands) override {
    if (termList == commands) termList = nullptr;
  }
};

}  // namespace fakes
