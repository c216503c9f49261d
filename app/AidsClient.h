// The application's side of the interactive aids: the program's lexicon entry and help
// dialogs, which its GUI start-up gives (app/ui), and the meaning pop-up that command 1045
// (定义术语) carries out its word on.
#pragma once
#include <functional>
#include <string>

#include "services/IAidsClient.h"

namespace app {

class AidsClient final : public aids::IAidsClient {
 public:
  // The dialogs, each run modally; while one is not given, the aids' call of it does nothing
  // (the entry dialog then answers Cancel).
  std::function<bool(aids::AdjustMeansEntry& entry)> adjustMeans;
  std::function<void(const std::wstring& left, const std::wstring& right)> helpNote;

  bool ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) override;
  void ShowHelpNote(const std::wstring& left, const std::wstring& right) override;
  void OfferDefineTerm(IDefineTermCommand* command) override { defineTerm_ = command; }
  void WithdrawDefineTerm(const IDefineTermCommand* command) override;

  // The pop-up shown last while it exists; null when none offered its word.
  IDefineTermCommand* DefineTermCommand() const { return defineTerm_; }

 private:
  IDefineTermCommand* defineTerm_ = nullptr;
};

// The one the program hands to the aids.
AidsClient& ProgramAidsClient();

}  // namespace app
