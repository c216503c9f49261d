// Operations on entry values, the four "^"-fields after a head: translations ("|" list),
// association words ("|" when empty), tags, remark ("|" when empty).
#pragma once
#include <string>
#include <string_view>

namespace dict {

// Field by field as "|" lists without repeats, the first value's items first; the result has
// exactly four fields, an empty second or fourth field written "|". Fields after the fourth
// are dropped.
std::wstring MergeEntryValues(const std::wstring& first, const std::wstring& second);

// Whether a head can stand in a dictionary line and be read back under itself: not empty, and
// without "^" (which ends the head) and without line breaks (which end the line).
bool IsStorableHead(std::wstring_view head);

// The value of a base list read for another target language: its first field,
// "^NotThisLanguage^", then what follows its second field (runs of "^" count as one).
std::wstring ForeignTargetValue(std::wstring value);

}  // namespace dict
