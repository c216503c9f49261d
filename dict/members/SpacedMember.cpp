#include "dict/members/SpacedMember.h"

#include "dict/EngineWordLookup.h"

namespace dict {

bool SpacedMember::LoadBaseList(const std::wstring& directionCode) {
  LoadStemBaseList(list_.stem, list_.forwardCode, directionCode);
  return true;
}

bool SpacedMember::LookupExactEntry(const std::wstring& word, std::wstring& entry) const {
  return LookupExactEntryInTables(*this, word, entry);
}

}  // namespace dict
