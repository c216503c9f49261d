// The three term lists of the term tab view, without its window: the project list (tab 0),
// the terms of the current sentence (tab 1) and the user list (tab 2). The window shows them
// as tabs and does the posted tab switch.
#pragma once
#include <functional>

#include "services/terms/ITermTables.h"
#include "services/terms/ITerms.h"
#include "services/terms/ITermsSent.h"
#include "terms/Terms.h"
#include "terms/TermsSent.h"
#include "terms/TermsUser.h"

namespace terms {

inline constexpr int kTermTabCount = 3;

class TermTables : public ITermTables {
 public:
  explicit TermTables(TermDictionary dictionary = TermDictionary());
  ~TermTables() override;
  TermTables(const TermTables&) = delete;
  TermTables& operator=(const TermTables&) = delete;

  // Asks the window to bring the tab forward once the caller has returned to the event loop;
  // an index outside 0 to 2 changes nothing.
  void PostShowTab(int tab) override;
  ITerms* ProjectTerms() override { return &project_; }
  ITermsSent* SentenceTerms() override { return &sentence_; }

  Terms& Project() { return project_; }
  TermsSent& Sentence() { return sentence_; }
  TermsUser& User() { return user_; }
  // The list of a tab (0 to 2).
  TermList& List(int tab);

  // The window's posted tab switch; without one a tab request does nothing.
  std::function<void(int tab)> postShowTab;

 private:
  Terms project_;
  TermsSent sentence_;
  TermsUser user_;
};

}  // namespace terms
