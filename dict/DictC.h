// The Chinese member: the reference of the languages written without blanks. It reads
// "chnkx.bnd" with blank-free heads, spaces out wide characters, and registers the prefixes of
// its heads one character (or one run of narrow characters) at a time, without blanks.
#pragma once
#include <string>
#include <vector>

#include "dict/DictBase.h"

namespace dict {

// The candidate keys of a run of units for the second pass, with what fills their slots: the
// number captures ("a|b") and the replaceable words' first translations ("|" before each).
struct SlotCandidates {
  std::vector<std::wstring> keys;
  std::wstring numbers, replaceables;
};

class DictC : public DictBase {
 public:
  // Forward only for Chinese to English.
  bool LoadBaseList(common::Direction direction) override;
  void AddPhrasePrefixes(const std::wstring& head) override;
  void AddUpdatePrefixes(const std::wstring& head) override;
  std::wstring NormalizeText(std::wstring text) const override;
  std::wstring SpacePunctuation(const std::wstring& text) const override;

  // Word look-up on blank variants only; a base head is returned without its blanks, and the
  // update table is not asked.
  WordLookup LookupWord(const std::wstring& word) override;
  // The word without blanks (when it has any), the word, its spaced form (when it differs).
  void GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) override;
  bool FindBaseForm(const std::wstring& word, std::wstring& baseForm) override;

  // Units and entries of a normalised (spaced) sentence: the phrase pass joins characters
  // into words by longest match, the second pass joins words into template phrases. units and
  // sourceUnits get each unit's text without unit markup, entries its "key^value" or "unit^".
  SentenceUnits TranslateSentence(const std::wstring& sentence) override;
  PhrasePass MatchPhrases(const std::wstring& sentence) override;
  // "text^units|...^tokens|...^" (the units field left out when it equals the tokens), or the
  // text itself when it has fewer than two tokens. The memory's fuzzy matcher reads it.
  std::wstring SegmentText(const std::wstring& text) override;

  // One phrase (tokens with blanks) of the phrase pass and the segmentation; key is what
  // the phrase text writes for a match. status 1: a table knows the phrase, a longer one is
  // worth trying.
  CandidateLookup LookupPhraseCandidate(const std::wstring& phrase);
  // One run of phrase-pass units of the second pass, with replaceable slots.
  bool LookupSlotCandidate(const std::wstring& phrase, std::wstring& entry, int& status);

  // Candidate keys: the phrase without blanks, spaced, and with number tokens as capture
  // units ("{\digitN|=|token/}"), run together; numbers gets the captures ("a|b").
  void BuildCaptureCandidates(const std::wstring& phrase, std::vector<std::wstring>& candidates,
                              std::wstring& numbers) const;
  // Candidate keys of a run of units: the run without blanks, as it stands, the template with
  // number and replaceable slots, and that template with up to three words given back.
  SlotCandidates BuildSlotCandidates(const std::wstring& phrase);
  bool LookupTemplate(const std::wstring& candidate, std::wstring& value) const;

 protected:
  std::wstring SaoFileName() const override { return L"KX-EngAOI.sao"; }
  bool RegistersUserPrefixes(const std::wstring& head) const override { return head.size() > 1; }
  std::wstring BaseListKey(std::wstring head, BaseLine) const override;
  // Chinese number slots "{\数" are stored as "{\CDigit".
  std::wstring UpdateFileKey(std::wstring head) const override;

 private:
  // A word becomes a replaceable slot by its tag, and with two or more characters unless the
  // tag names a term.
  bool IsReplaceableWord(const std::wstring& word, const std::wstring& tagField) const;
};

// The Chinese member's slot writers. Number captures fill "{\digitN/}" as written and, when
// they are month numbers ("5" or "05"), "{\monthN/}" with the month's name and "{\monN/}" with
// its short name. Replaceable captures are written unchanged; an empty value takes none.
// Slots 1 to 20; captures are consumed.
std::wstring FillDigitAndMonthSlots(std::wstring value, std::wstring& captures);
std::wstring FillChineseReplaceableSlots(std::wstring value, std::wstring& captures);

}  // namespace dict
