/*
 * Builds the three term lists from one dictionary handle and gives each a pointer back to this
 * object, through which they ask for a tab switch.
 */
#include "terms/TermTables.h"

namespace terms {

TermTables::TermTables(TermDictionary dictionary)
    : project_(dictionary), sentence_(&project_, dictionary), user_(dictionary) {
  for (TermList* list : {static_cast<TermList*>(&project_), static_cast<TermList*>(&sentence_),
                         static_cast<TermList*>(&user_)}) {
    list->tabs = this;
  }
}

TermTables::~TermTables() = default;

void TermTables::PostShowTab(int tab) {
  if (tab < 0 || tab >= kTermTabCount || !postShowTab) return;
  postShowTab(tab);
}

TermList& TermTables::List(int tab) {
  if (tab == kSentenceTermsTab) return sentence_;
  if (tab == kUserTermsTab) return user_;
  // Tab 0 and an index without its own list end here.
  return project_;
}

}  // namespace terms
