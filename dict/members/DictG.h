// The German member: German to Chinese is its own direction. Its phrase pass and pattern keys
// also try German variants (umlauts, plural and inflection endings cut off); its word look-ups
// keep the English base forms of every spaced member.
#pragma once
#include "dict/members/SpacedMember.h"

namespace dict {

class DictG : public SpacedMember {
 public:
  DictG() : SpacedMember({L"gekx", {common::Lang::German, common::Lang::Chinese}}) {}

  // The phrase, its case, hyphen and umlaut variants, then the SWL/APS form (which ends the
  // list) or the forms without one German ending, then for single words the English "ed",
  // "ing" and "est" rules. Repeats and empty forms are kept.
  void GetPhraseForms(const std::wstring& phrase, std::vector<std::wstring>& forms) override;
  // German nouns keep their capital: the prefixes of update heads are registered as written.
  void AddUpdatePrefixes(const std::wstring& head) override;
};

}  // namespace dict
