// The sentence engine of the members whose language separates words by blanks (English,
// Arabic and the members built like them): word look-up with English base forms, phrase
// templates with numbered slots, and the two-pass greedy longest match that cuts a normalised
// sentence into dictionary units.
//
// The phrase pass grows each phrase word by word while the tables know it (a value, a prefix
// marker or a hidden head) and writes every matched phrase as one token, its words joined by
// kUnitJoiner. The second pass grows runs of those tokens against template keys in which
// numbers, month names and replaceable words stand as slots. Candidates that no table knows are
// remembered in the base table as misses ("[notfound]"), in memory only, so that the next
// analysis of the same text stops early; ReanalysisFlag() lets the look-ups pass over them.
//
// A member reuses the engine by deriving from it and overriding the hooks where its language
// differs: the phrase variants, the token classes, the replaceable-word test and templates in
// the word look-up.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "dict/EngineTemplates.h"
#include "dict/SpacedDict.h"

namespace dict {

class SpacedEngine : public SpacedDict {
 public:
  // units and sourceUnits get the same unit texts (unit markup removed), entries the unit's
  // entry ("head^value", or "unit^" when nothing was found), one element per unit each.
  SentenceUnits TranslateSentence(const std::wstring& sentence) override;
  // The phrase pass: phraseText holds the written form of every unit, blank-separated (a
  // phrase of several words as its key with joined words); phrases is emptied, secondPhrases
  // and entries are appended to. sentence may be the same string as phraseText.
  PhrasePass MatchPhrases(const std::wstring& sentence) override;

  WordLookup LookupWord(const std::wstring& word) override;
  void GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) override;
  bool FindBaseForm(const std::wstring& word, std::wstring& baseForm) override;

  // The candidate forms of a phrase: its base forms with the phrase's case variants.
  virtual void GetPhraseForms(const std::wstring& phrase, std::vector<std::wstring>& forms);

  // Candidate keys of a phrase-pass candidate: its forms, then the form with number tokens and
  // English month names as capture units ("{\digitN|=|token/}", "{\monthN|=|token/}") and
  // that form in lower case. Month units let a run such as "5 May 2005" grow in the phrase
  // pass towards a month template instead of ending as a remembered miss.
  void BuildCaptureCandidates(const std::wstring& phrase, std::vector<std::wstring>& candidates,
                              CaptureLists& lists);
  // Candidate keys of a second-pass run (tokens as the phrase text writes them): its forms,
  // the template with numbers, month names and replaceable words as slots, its lower-case
  // form, and the template with the first, the second and both replaceable words given back.
  void BuildSlotCandidates(const std::wstring& phrase, std::vector<std::wstring>& candidates,
                           CaptureLists& lists);

  // One candidate of the phrase pass through its keys (project terms, term file, base table,
  // then templates). status 1: a key was known, a longer candidate is worth trying. The key
  // is the unit's text: the key that decided, words joined by kUnitJoiner (the candidate when
  // none did).
  CandidateLookup LookupPhraseCandidate(const std::wstring& candidate);
  // One run of two or more units of the second pass through its keys (templates first, with
  // the replaceable slots renumbered where words were given back). rawCandidate is the run as
  // the phrase text writes it.
  bool LookupSlotCandidate(const std::wstring& candidate, std::wstring& entry, int& status,
                           const std::wstring& rawCandidate);
  // For a two-word phrase followed by nextWord: 1 when the phrase's last word and nextWord
  // form an entry, 2 when they are known without one, else 0 (also for punctuation). pair gets
  // the joined text. kind has no effect.
  int CheckPhraseBoundary(std::wstring& phrase, const std::wstring& nextWord, std::wstring& pair,
                          int kind);
  // The value of a word through its base forms in the term file and the base table.
  bool LookupWithoutPunctuation(const std::wstring& word, std::wstring& value, int& status);
  // The term file or base entry of a text through its base forms; known as for LookupWord.
  bool LookupTermOrBaseEntry(const std::wstring& text, std::wstring& result, int& known);
  bool LookupTemplate(const std::wstring& candidate, std::wstring& value) const;

 protected:
  virtual std::wstring ClassifyToken(std::wstring_view token) const;
  virtual bool IsReplaceableWord(const std::wstring& word, const std::wstring& tagField,
                                 int& termFlag) const;
  // Whether LookupWord asks the update table after the other tables.
  virtual bool WordLookupUsesTemplates() const { return true; }

 private:
  struct Unit;
  struct Run;
  bool YieldsToNextPhrase(const Unit& match, const std::wstring& lastCandidate, Unit& first);
  bool IsVerbAfterArticle(const std::wstring& words, const std::wstring& entry,
                          const std::wstring& previous) const;
  bool YieldsAfterArticle(const Unit& match, const std::wstring& previous, Unit& first);
  void TakeFirstWordAlone(const Unit& match, Unit& first);
  void TakeArticleAtStart(Unit& unit);
  std::wstring WrittenAs(const Unit& unit) const;
  // Grows a run and emits its longest match into out; false when the run reached the end of
  // the text.
  bool GrowRun(std::wstring_view remaining, Run& run, SentenceUnits& out);
  void EmitUnit(const std::wstring& unit, std::wstring entry, bool fallbacks, SentenceUnits& out);
  // What one slot key of a candidate gave: its entry when it matched; whether a table knows
  // it; whether the search stops at it, or goes on past a key that missed.
  struct SlotKeyAnswer {
    std::optional<std::wstring> entry;
    bool known = false;
    bool stop = false;
    bool missed = false;
  };
  SlotKeyAnswer TrySlotKey(std::wstring key, const std::wstring& candidate,
                           const CaptureLists& lists);
};

}  // namespace dict
