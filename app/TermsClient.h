// The application's side of the term lists: the program's lexicon entry dialog, the same one
// the aids open.
#pragma once

#include "services/TermsClient.h"

namespace app {

class TermsClient final : public terms::ITermsClient {
 public:
  bool ShowAdjustMeansDlg(aids::AdjustMeansEntry& entry) override;
};

// The one the program hands to the term lists.
TermsClient& ProgramTermsClient();

}  // namespace app
