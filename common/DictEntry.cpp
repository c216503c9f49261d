/*
 * Splits one dictionary line at its carets: the head is cut off here, the rest goes through
 * SplitCaretFields.
 */
#include "common/DictEntry.h"

#include <utility>

#include "common/TextHelpers.h"

namespace common {

void CDictEntry::FillFromLine(std::wstring_view unitText, std::wstring_view line) {
  unit = unitText;
  const size_t caret = line.find(L'^');
  head = line.substr(0, caret);
  const std::wstring_view rest =
      caret == std::wstring_view::npos ? std::wstring_view() : line.substr(caret + 1);
  // A line like "head^" counts as having no value, just as one without a caret does.
  hasValue = rest.empty() ? 0 : 1;
  CaretFields split;
  if (hasValue) split = SplitCaretFields(rest);
  translations = std::move(split.fields[0]);
  association = std::move(split.fields[1]);
  partOfSpeech = std::move(split.fields[2]);
  remark = std::move(split.fields[3]);
}

}  // namespace common
