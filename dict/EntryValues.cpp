/*
 * Merges two stored values, makes typed text storable and rewrites a value for another target
 * language. A merge cuts both values into four fields, joins them pairwise and writes four fields
 * back. Storing cleans each field before it joins them, so the only "^" in the result are the
 * three separators. The functions share no state and return new strings.
 */
#include "dict/EntryValues.h"

#include <array>
#include <string_view>

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/DictTable.h"

namespace dict {
namespace {

// The four fields of a value for merging: each begins one character after the "^" that ended
// the one before; missing fields are empty, fields after the fourth are dropped.
std::array<std::wstring, 4> SplitFourFields(std::wstring_view value) {
  std::array<std::wstring, 4> fields;
  std::wstring_view rest = value;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::size_t caret = rest.find(L'^');
    // With no "^" left, substr takes the whole rest and the loop ends: "a^b" gives "a", "b" and
    // two empty fields.
    fields[i] = rest.substr(0, caret);
    if (caret == std::wstring_view::npos) break;
    rest.remove_prefix(caret + 1);
  }
  return fields;
}

std::wstring MergeField(std::wstring first, std::wstring second) {
  // An empty first field hands the second over as it stands, so a lone "|" there survives the
  // merge.
  if (first.empty()) return second;
  return common::MergeBarLists(first, second);
}

}  // namespace

std::wstring MergeEntryValues(const std::wstring& first, const std::wstring& second) {
  std::array<std::wstring, 4> x = SplitFourFields(first);
  std::array<std::wstring, 4> y = SplitFourFields(second);
  // Turns the placeholder "|" of the first value into an empty field, so that it does not enter
  // the merged list as an item. "a^|^n^|" with "b^x^v^|" gives "a|b^x^n|v^|".
  for (std::size_t i = 1; i < x.size(); ++i) common::TrimLeftChar(x[i], L'|');
  std::wstring t1 = common::MergeBarLists(x[0], y[0]);
  std::wstring t2 = MergeField(std::move(x[1]), std::move(y[1]));
  std::wstring t3 = MergeField(std::move(x[2]), std::move(y[2]));
  std::wstring t4 = MergeField(std::move(x[3]), std::move(y[3]));
  if (t2.empty()) t2 = L"|";
  if (t4.empty()) t4 = L"|";
  return t1 + L"^" + t2 + L"^" + t3 + L"^" + t4;
}

bool IsStorableHead(std::wstring_view head) {
  // The length 4 is needed because the set ends in a null character, which a plain literal would
  // lose; a head holding one is refused too.
  return !head.empty() && head.find_first_of(std::wstring_view(L"^\r\n\0", 4)) == std::wstring_view::npos;
}

std::wstring ForeignTargetValue(std::wstring value) {
  std::wstring first = common::PopToken(value, L'^');
  common::PopToken(value, L'^');
  return first + L"^" + std::wstring(kNotThisLanguage) + L"^" + value;
}

std::wstring StoredEntryField(std::wstring_view field) {
  std::wstring out;
  out.reserve(field.size());
  bool inBreak = false;
  for (wchar_t c : field) {
    const bool lineBreak = c == L'\r' || c == L'\n' || c == L'\v';
    if (lineBreak) {
      if (!inBreak) out += L'|';
      inBreak = true;
      continue;
    }
    inBreak = false;
    // A dropped "^" still ends a run of breaks, so CR "^" LF gives "||" where CR LF gives "|".
    if (c != L'^') out += c;
  }
  return out;
}

std::wstring StoredEntryValue(std::wstring_view meanings, std::wstring_view associations,
                              std::wstring_view kind, std::wstring_view other) {
  return StoredEntryField(meanings) + L'^' + StoredEntryField(associations) + L'^' +
         StoredEntryField(kind) + L'^' + StoredEntryField(other);
}

}  // namespace dict
