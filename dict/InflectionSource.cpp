#include "dict/InflectionSource.h"

namespace dict {

bool InflectionSource::LookupSao(const std::wstring& lowerWord, std::wstring& value) const {
  return member_ && member_->saoTable && member_->saoTable->Lookup(lowerWord, value);
}

bool InflectionSource::LookupWord(const std::wstring& word, std::wstring& line) const {
  int found = 0;
  return member_ && member_->LookupWord(word, line, found);
}

}  // namespace dict
