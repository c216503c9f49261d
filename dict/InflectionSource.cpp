/*
 * Passes the inflection builders' look-ups on to a member it does not own, answering false when
 * there is none.
 */
#include "dict/InflectionSource.h"

namespace dict {

bool InflectionSource::LookupSao(const std::wstring& lowerWord, std::wstring& value) const {
  return member_ && member_->saoTable && member_->saoTable->Lookup(lowerWord, value);
}

// On a failed look-up line still receives the member's result, such as "word^"; without a member
// it stays untouched.
bool InflectionSource::LookupWord(const std::wstring& word, std::wstring& line) const {
  if (!member_) return false;
  WordLookup lookup = member_->LookupWord(word);
  line = std::move(lookup.result);
  return lookup.matched;
}

}  // namespace dict
