// One dictionary unit of an analysed sentence: the unit as it stands in the sentence and what
// the dictionary knows of it. Filled by the dictionary holder, read by the memory, the
// interactive aids and the term lists.
#pragma once
#include <string>
#include <string_view>

namespace common {

struct CDictEntry {
  int hasValue = 0;           // 1 when the dictionary line had more than its head
  std::wstring unit;          // the unit as it stands in the sentence
  std::wstring head;          // field 1 of the dictionary line
  std::wstring translations;  // field 2: alternatives joined by "|", the first preferred
  std::wstring partOfSpeech;  // field 4: tags joined by "|"; "SS" or "ST" marks a term
  std::wstring association;   // field 3: associated words joined by "|"
  std::wstring remark;        // field 5: for user entries the date as yymmdd
  std::wstring extra;         // not filled by the analysis

  // Fills the record from a unit and its dictionary line (head "^" translations "^"
  // association "^" part of speech "^" other); fields the line lacks stay empty, anything
  // after the fifth field is ignored. extra is left as it is.
  void FillFromLine(std::wstring_view unitText, std::wstring_view line);
};

}  // namespace common
