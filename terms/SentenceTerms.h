// The terms of the current sentence, taken from the term units of its dictionary analysis (a
// tag holding "S"; "ST" for terms of a term file): the one-line hint list that the engines get,
// the rows of the sentence term list, and the hooks the engine road calls around each call.
#pragma once
#include <string>
#include <vector>

#include "common/DictEntry.h"
#include "services/terms/ISentenceTerms.h"
#include "services/terms/ITermTables.h"
#include "services/terms/ITerms.h"
#include "services/terms/ITermsSent.h"

namespace terms {

// "unit = preferred, " for each term unit, in unit order, one entry per unit text (" - " in it
// closed up to "-"); "" without term units.
std::wstring BuildSentenceTermList(const std::vector<common::CDictEntry>& units);

// The .ter line of a unit: source, translation, association, tag and other joined by "^".
std::wstring SentenceTermRow(const common::CDictEntry& unit);

// Empties the sentence list and fills it with each term of the units once (by its source); a
// row the sentence list takes goes into the project list too (merged, existing alternatives
// first), which is saved once when it took any. Last the sentence tab comes forward. An empty
// unit list changes nothing. Any list or the tab view may be missing.
void FillSentenceTerms(const std::vector<common::CDictEntry>& units, ITermsSent* sentenceList,
                       ITerms* projectList, ITermTables* tabs);

// The services over the process-wide document's last analysis and term lists.
class SentenceTerms : public ISentenceTerms {
 public:
  void FillSentenceTerms() override;
  std::wstring GetSentenceTermList(std::wstring& out) override;
  // No term is marked: the engines get the source as it is and the terms as hints.
  std::wstring MarkTermsInSource(const std::wstring& source, std::wstring& marks) override;
  std::wstring RestoreMarkedTerms(const std::wstring& text, const std::wstring& marks) override;
};

}  // namespace terms
