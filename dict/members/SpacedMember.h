// The spaced members whose base list is a file of the program folder named after a stem
// ("<stem>.txt", else "<stem>.usr", else "<stem>.bnd"): French, German, Italian and the members
// built like them. They run the spaced engine; their word look-up asks the project terms, the
// term file and the base table only, never the update table's templates.
#pragma once
#include <string>
#include <string_view>

#include "dict/SpacedEngine.h"

namespace dict {

struct BaseListFile {
  std::wstring_view stem;
  // The direction whose target the list's values are written in; any other direction reads
  // the values as another language's.
  common::Direction forward;
};

class SpacedMember : public SpacedEngine {
 public:
  explicit SpacedMember(BaseListFile list) : list_(list) {}

  // Always true: without a list file the base table stays empty.
  bool LoadBaseList(common::Direction direction) override;

  const BaseListFile& BaseList() const { return list_; }

  // The word as written, then without its blanks, in the project terms, the term file and the
  // base table; no base forms. A term stored without a value counts as found; a hidden head
  // or a remembered miss ends the search with entry "". entry is "word^" when nothing held it.
  bool LookupExactEntry(const std::wstring& word, std::wstring& entry) const;

 protected:
  bool WordLookupUsesTemplates() const override { return false; }

 private:
  BaseListFile list_;
};

}  // namespace dict
