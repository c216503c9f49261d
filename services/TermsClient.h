// What the term lists and the entry commands need of the application: the lexicon entry
// dialog they open. The application hands one over at start-up.
#pragma once

#include "services/AidsServices.h"

namespace terms {

class ITermsClient {
 public:
  virtual ~ITermsClient() = default;
  // Shows the lexicon entry dialog modally over the fields the caller filled: true on OK with
  // the fields as entered.
  virtual bool ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) = 0;
};

// Installs the client (null: none, and the lists then open no dialog); returns the previous
// one.
ITermsClient* SetTermsClient(ITermsClient* client);
// The installed client; null while there is none.
ITermsClient* TermsClient();

}  // namespace terms
