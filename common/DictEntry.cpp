#include "common/DictEntry.h"

#include "common/TextHelpers.h"

namespace common {

void CDictEntry::FillFromLine(std::wstring_view unitText, std::wstring_view line) {
  unit = unitText;
  const size_t caret = line.find(L'^');
  head = line.substr(0, caret);
  const std::wstring_view rest =
      caret == std::wstring_view::npos ? std::wstring_view() : line.substr(caret + 1);
  hasValue = rest.empty() ? 0 : 1;
  translations.clear();
  association.clear();
  partOfSpeech.clear();
  remark.clear();
  if (hasValue) SplitCaretFields(rest, translations, association, partOfSpeech, remark);
}

}  // namespace common
