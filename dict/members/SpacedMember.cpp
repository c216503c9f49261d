/*
 * Hands loading and exact look-up to shared helpers, giving them the stem and forward direction
 * that the constructor stored.
 */
#include "dict/members/SpacedMember.h"

#include "dict/EngineWordLookup.h"

namespace dict {

bool SpacedMember::LoadBaseList(common::Direction direction) {
  LoadStemBaseList(list_.stem, list_.forward, direction);
  return true;
}

bool SpacedMember::LookupExactEntry(const std::wstring& word, std::wstring& entry) const {
  return LookupExactEntryInTables(*this, word, entry);
}

}  // namespace dict
