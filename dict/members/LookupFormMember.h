// The members for Japanese and Korean: a single pass of greedy longest match over the words of
// a normalised sentence. Each candidate phrase is looked up under its lookup forms: the stem
// with a grammatical ending split off ("stem|Endings|ending"), the phrase itself, and a
// blank-free template in which numbers are digit slots and nominal dictionary words are
// replaceable slots, with up to three of those words given back. A phrase grows word by word
// while some form is known to a table (a match, a prefix marker or a hidden head); the longest
// phrase that matched becomes the unit. Phrases that no table knows are remembered as misses,
// in memory only.
//
// Heads register every leading character run of their blank-free form as a prefix marker.
// A member brings its ending split, its dictionary test for template words and its text
// preparation.
#pragma once
#include <string>
#include <vector>

#include "dict/DictBase.h"
#include "dict/EngineTemplates.h"

namespace dict {

inline constexpr std::wstring_view kEndingsMarker = L"|Endings|";

class LookupFormMember : public DictBase {
 public:
  SentenceUnits TranslateSentence(const std::wstring& sentence) override;
  // The phrase pass: its units joined by blanks in the phrase text.
  PhrasePass MatchPhrases(const std::wstring& text) override;

  // The forms in the project terms, the term file and the base table; a base head comes back
  // without its blanks. result is "word^" when nothing matched.
  WordLookup LookupWord(const std::wstring& word) override;
  // The word without its blanks (when it has any), then the word.
  void GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) override;
  // The first form with a value; a hidden head or a remembered miss ends the search.
  bool FindBaseForm(const std::wstring& word, std::wstring& baseForm) override;

  // Every leading character run of the head without its blanks, the whole of it included,
  // as a prefix marker where the base table holds nothing (or a remembered miss).
  void AddPhrasePrefixes(const std::wstring& head) override;
  // The lower-case leading word runs before each blank, in the update table.
  void AddUpdatePrefixes(const std::wstring& head) override;

  // The forms the phrase pass tries.
  virtual void PhraseForms(const std::wstring& phrase, std::vector<std::wstring>& forms);
  // The lookup forms of a phrase, in the order they are tried. lists, when given, gets the
  // numbers and the first translations of the words that stand as slots in the template
  // forms, in slot order, for filling the value of a template that matches.
  void BuildLookupForms(const std::wstring& phrase, std::vector<std::wstring>& forms,
                        CaptureLists* lists = nullptr);
  // One candidate of the sentence pass through its lookup forms. The key is the last form with
  // an ending (the phrase when none had one); where a table stopped the look-up, the entry is
  // the last form a term prefix marked, with "^" (empty without one).
  CandidateLookup LookupWordForm(const std::wstring& phrase);
  // One candidate of the phrase pass; the key is the head the joined units write for it.
  CandidateLookup LookupPhrase(const std::wstring& phrase);
  // The text and the text without blanks, no base forms; an empty value counts.
  bool LookupEntry(const std::wstring& text, std::wstring& entry) const;
  // No number entries are made up from the word: always false, value unchanged.
  bool TryNumberEntry(const std::wstring& word, std::wstring& value) const;

  // The lookup form without its ending: the text before "|Endings|".
  static std::wstring StripEndings(const std::wstring& form);
  // Whether a dictionary word of this tag may stand as a replaceable slot; indicator 1 when
  // the tag names a term ("S"), which lets a one-character word stand too.
  static bool IsNominalTag(const std::wstring& phrase, const std::wstring& tag, int& indicator);

 protected:
  std::wstring SaoFileName() const override { return L"KX-EngAOI.sao"; }

  // Appends the phrase's ending forms; true when they are the only forms of the phrase (a
  // phrase of several words always goes on to its templates).
  virtual bool AddEndingForms(const std::wstring& phrase, std::vector<std::wstring>& forms) = 0;
  // Whether a word of a phrase is a dictionary word, and the tag field it is judged by.
  virtual bool FindTemplateWord(const std::wstring& word, std::wstring& tag) = 0;
  // The first meaning of a word's value, which fills its replaceable slot.
  std::wstring FirstTranslation(const std::wstring& word);
  // Whether a base head that the sentence pass matches keeps its blanks in the entry.
  virtual bool KeepsMatchedHeadBlanks() const { return false; }
};

}  // namespace dict
