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

// One field of a stored value or user-file line as typed or answered: every run of line breaks
// (CR, LF, CR LF, U+000B) becomes one "|", every "^" is dropped, so the field can neither
// shift the fields after it nor split its line.
std::wstring StoredEntryField(std::wstring_view field);

// The value stored for a head: meanings "^" associations "^" kind "^" other, each field made
// storable by StoredEntryField. Every writer of a typed or answered entry goes through it.
std::wstring StoredEntryValue(std::wstring_view meanings, std::wstring_view associations,
                              std::wstring_view kind, std::wstring_view other);

// Whether a head can stand in a dictionary line and be read back under itself: not empty, and
// without "^" (which ends the head) and without line breaks (which end the line).
bool IsStorableHead(std::wstring_view head);

// The value of a base list read for another target language: its first field,
// "^NotThisLanguage^", then what follows its second field (runs of "^" count as one).
std::wstring ForeignTargetValue(std::wstring value);

}  // namespace dict
