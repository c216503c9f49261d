// What the interactive aids need of the application: the lexicon entry dialog their entry and
// compound commands open, the help dialog of the meaning pop-up, and the command "定义术语"
// that carries out its word on the pop-up shown last. The application hands one over at
// start-up.
#pragma once
#include <string>

#include "services/aids/AdjustMeansEntry.h"

namespace app {
class IDefineTermCommand;  // services/IDefineTermCommand.h
}

namespace aids {

class IAidsClient {
 public:
  virtual ~IAidsClient() = default;
  // Shows the lexicon entry dialog modally over the fields the caller filled: true on OK with
  // the fields as entered.
  virtual bool ShowAdjustMeansDlg(AdjustMeansEntry& entry) = 0;
  // Shows the help dialog with its two texts, modally.
  virtual void ShowHelpNote(const std::wstring& left, const std::wstring& right) = 0;
  // The meaning pop-up shown last offers its word to the command; one that goes withdraws its
  // offer, and another's offer stays.
  virtual void OfferDefineTerm(app::IDefineTermCommand* command) = 0;
  virtual void WithdrawDefineTerm(const app::IDefineTermCommand* command) = 0;
};

// Installs the client (null: none, and the aids then open no dialog); returns the previous one.
IAidsClient* SetAidsClient(IAidsClient* client);
// The installed client; null while there is none.
IAidsClient* AidsClient();

}  // namespace aids
