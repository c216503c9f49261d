#include "dict/members/SpacedMember.h"

#include "dict/SpacedText.h"

namespace dict {

bool SpacedMember::LoadBaseList(const std::wstring& directionCode) {
  LoadStemBaseList(list_.stem, list_.forwardCode, directionCode);
  return true;
}

bool SpacedMember::LookupExactEntry(const std::wstring& word, std::wstring& entry) const {
  entry.clear();
  for (const std::wstring& candidate : {word, RemoveBlanks(word)}) {
    for (const DictTable* terms : {projectTermTable.get(), termFileTable.get()}) {
      if (const std::wstring* value = terms ? terms->Find(candidate) : nullptr) {
        entry = candidate + L"^" + *value;
        return true;
      }
    }
    const std::wstring* value = baseTable ? baseTable->Find(candidate) : nullptr;
    if (!value) continue;
    if (IsDeletedValue(*value) || IsRememberedMiss(*value)) return false;
    entry = candidate + L"^" + *value;
    return true;
  }
  entry = word + L"^";
  return false;
}

}  // namespace dict
