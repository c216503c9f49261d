/*
 * Asks the word tables for one key and reduces a member's word look-up to a plain value or line.
 * ProbeWordTables tries the project terms, the term file and the base table in turn and stops at
 * the first real value. LookupValue and MatchedLine go through the virtual LookupWord, so each
 * member's own candidates apply.
 */
#include "dict/IDict.h"

#include "common/TextHelpers.h"

namespace dict {

bool IDict::LookupValue(const std::wstring& word, std::wstring& value) {
  WordLookup lookup = LookupWord(word);
  value = std::move(lookup.result);
  // Without a match the result is "word^" or shorter, so nothing is left as the value.
  common::PopToken(value, L'^');
  return lookup.matched;
}

std::wstring MatchedLine(IDict* dict, const std::wstring& word) {
  if (!dict) return {};
  WordLookup lookup = dict->LookupWord(word);
  // The result of a failed look-up may still be "word^", which a caller could take for a line, so
  // it is replaced by "".
  return lookup.matched ? std::move(lookup.result) : std::wstring();
}

bool IDict::IsEntryExcluded(const std::wstring&) const { return false; }

namespace {

// A term table answers only with a real value; a prefix marker there lets the next table speak.
bool ProbeTermTable(const DictTable* table, std::wstring_view key, WordProbe::Source source,
                    WordProbe& probe) {
  if (!table) return false;
  const std::wstring* value = table->Find(key);
  if (!value) return false;
  if (IsPrefixMarker(*value)) {
    // Stays set whatever answers later, so even a match from the term file can carry it.
    probe.termPrefix = true;
    return false;
  }
  probe.kind = WordProbe::Kind::Match;
  probe.source = source;
  probe.value = value;
  return true;
}

}  // namespace

WordProbe IDict::ProbeWordTables(std::wstring_view key, bool withProjectTerms) const {
  using Kind = WordProbe::Kind;
  WordProbe probe;
  if (withProjectTerms &&
      ProbeTermTable(projectTermTable.get(), key, WordProbe::Source::ProjectTerms, probe))
    return probe;
  if (ProbeTermTable(termFileTable.get(), key, WordProbe::Source::TermFile, probe)) return probe;
  const std::wstring* value = baseTable ? baseTable->Find(key) : nullptr;
  if (!value) return probe;
  probe.source = WordProbe::Source::Base;
  // Set for markers as well as for matches, so callers must test kind before they use value as an
  // entry.
  probe.value = value;
  if (IsPrefixMarker(*value)) {
    probe.kind = Kind::Prefix;
  } else if (IsDeletedValue(*value)) {
    probe.kind = Kind::Deleted;
  } else if (IsRememberedMiss(*value)) {
    probe.kind = Kind::Miss;
  } else {
    probe.kind = Kind::Match;
  }
  return probe;
}

}  // namespace dict
