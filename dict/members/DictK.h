// The Korean member. Korean is written with blanks, but compounds are written with or without
// them, so every head with blanks is also stored without them. The sentence pass splits the
// longest listed ending off a phrase and keeps the blanks of the heads it matches.
#pragma once
#include <string>
#include <vector>

#include "dict/members/LookupFormMember.h"

namespace dict {

class DictK : public LookupFormMember {
 public:
  // Reads "krkx.txt", "krkx.usr" or "krkx.bnd"; forward for Korean to Chinese only.
  bool LoadBaseList(common::Direction direction) override;
  // A text list whose heads are all stored without blanks. Nothing reads lists this way
  // today; false when the file cannot be opened.
  bool LoadBaseTextAlt(const std::wstring& path, bool forward);

  // Line breaks to blanks; for a target written with blanks, half-width forms and "No" for
  // the numero sign; then SpacePunctuation.
  std::wstring NormalizeText(std::wstring text) const override;
  std::wstring SpacePunctuation(const std::wstring& text) const override;

  // A head whose user flag carries the source tag leaves both tables when the deletion is
  // kept; every other deletion hides the head.
  bool DeleteEntry(const std::wstring& head, bool keep) override;

  // The word with its longest listed ending split off ("stem|Endings|ending"); the word
  // itself when none leaves a stem.
  std::wstring SplitEnding(const std::wstring& word);

  // Stores each head of the line as written, and under its blank-free form too; policy 1 and
  // any policy outside 0 to 2 replace the stored value.
  void ImportLine(std::wstring line, int policy) override;

  // The base forms of the phrase, then the phrase without blanks.
  void PhraseForms(const std::wstring& phrase, std::vector<std::wstring>& forms) override;

  // The three ending lists joined, as the last SplitEnding built them.
  std::wstring endingList;

 protected:
  bool StoresBlankFreeHeads() const override { return true; }
  bool RegistersUserPrefixes(const std::wstring& head) const override { return head.size() > 1; }
  // The ending form comes before the phrase, and the other forms follow.
  bool AddEndingForms(const std::wstring& phrase, std::vector<std::wstring>& forms) override;
  // A word with a value; the tag is the value's third field.
  bool FindTemplateWord(const std::wstring& word, std::wstring& tag) override;
  bool KeepsMatchedHeadBlanks() const override { return true; }
};

}  // namespace dict
