// The term tab view with the three term lists, as the document reaches it through the main
// frame's panes. The term subsystem implements it.
#pragma once
#include "services/terms/ITerms.h"
#include "services/terms/ITermsSent.h"

namespace terms {

// Tabs of the term tab view.
inline constexpr int kProjectTermsTab = 0;
inline constexpr int kSentenceTermsTab = 1;
inline constexpr int kUserTermsTab = 2;

class ITermTables {
 public:
  virtual ~ITermTables() = default;
  virtual void PostShowTab(int tab) = 0;
  virtual ITerms* ProjectTerms() = 0;
  virtual ITermsSent* SentenceTerms() = 0;
};

}  // namespace terms
