// The application's clients of the aids and of the term lists with their lexicon entry dialog
// scripted: each is installed for its life (the previous one is put back after) and answers
// the dialog with `answer`, Cancel without one.
#pragma once
#include <functional>
#include <string>

#include "services/AidsClient.h"
#include "services/TermsClient.h"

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
    : public ScriptedEntryDialog<terms::ITermsClient, terms::SetTermsClient> {};

}  // namespace fakes
