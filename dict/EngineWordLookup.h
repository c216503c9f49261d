// Word look-up of the dictionary members: the English base-form candidates of a word or
// phrase, and the look-ups that try a member's candidates against its tables in their fixed
// order. The members call these from their interface operations, so each keeps its own
// candidates (IDict::GetBaseForms is asked through the interface).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/StringUtil.h"

#include "dict/IDict.h"

namespace dict {

struct BaseFormRules {
  // Case variants of a phrase: its first letter capitalised, then every word of that form
  // (in place of the form with every word of the text capitalised).
  bool phraseCase = false;
  // The "ed" rule ends for a word of fewer than four characters before the doubled-letter test.
  bool edNeedsFourLetters = true;
  // The case forms by the language's letters; with the Turkish pairs of i the lower-case
  // copy capitalised, first its first word and then every word, follows the upper-case form
  // ("İZMİR" -> "İzmir").
  common::CaseMapping caseMapping = common::CaseMapping::Unicode;
};

// forms := the text, its lower-case, capitalised and upper-case forms and its form with
// hyphens as blanks, each only where it differs; then the SWL/APS form (which ends the list),
// or the first English suffix rule that applies ("s"/"ies"/"es", "(s)", then for texts without
// a blank "ed"/"ied", "ing", "er"/"ier", "est"). The list may repeat forms and hold empty ones.
void EnglishBaseForms(std::wstring_view word, const DictTable* apsTable,
                      std::vector<std::wstring>& forms, BaseFormRules rules = {});

// Appends what the first English suffix rule that applies gives (the part of EnglishBaseForms
// after the case forms and the SWL/APS form).
void AppendEnglishSuffixForms(std::wstring_view word, std::vector<std::wstring>& forms,
                              BaseFormRules rules = {});

// How a look-up that walks candidate keys reads what the word tables hold for one key: a
// value ends it found; a prefix marker lets it go on; a hidden head ends it; a remembered miss
// ends it unless ReanalysisFlag() is set; an absent key leaves the next source to ask. known is
// set when a table held the key at all (a miss does not count).
enum class KeyVerdict { Match, Next, Stop, Absent };
struct KeyAnswer {
  KeyVerdict verdict;
  bool known;
};
KeyAnswer JudgeKey(const WordProbe& probe);
// The same for a candidate of the sentence passes, which grows through a key that a term
// table holds as a prefix even where the base table remembers a miss made before the term.
KeyAnswer JudgePhraseKey(const WordProbe& probe);

// IDict::LookupWord over the member's candidates: for each candidate the project terms, the
// term file, the base table and, with withTemplates, the update table.
WordLookup LookupWordInTables(IDict& dict, const std::wstring& word, bool withTemplates);

// LookupWordInTables without templates, for the members whose base heads are written without
// blanks: a head found in the base table comes back without its blanks.
WordLookup LookupWordBlankFreeHead(IDict& dict, const std::wstring& word);


// The text as written, then without its blanks, in the project terms, the term file and the
// base table; no base forms. A value counts even when empty; a hidden head or a remembered
// miss ends the search with entry "". entry is "text^" when nothing held it.
bool LookupExactEntryInTables(const IDict& dict, const std::wstring& text, std::wstring& entry);

// IDict::FindBaseForm: the first candidate with a value in the project terms, the term file or
// the base table; a hidden head or a remembered miss ends the search without one.
bool FindBaseFormInTables(IDict& dict, const std::wstring& word, std::wstring& baseForm);

// The term file, then the base table, through the member's candidates: the search behind the
// phrase-boundary test, the punctuation fallback and the members' base-form look-ups.
struct TermOrBaseHit {
  enum class Outcome { Found, Deleted, Miss, None };
  Outcome outcome = Outcome::None;
  std::wstring form;   // the candidate that decided (Found)
  std::wstring value;  // its value (Found)
  int known = 0;       // a candidate was held, as a prefix or hidden at least
};
TermOrBaseHit FindInTermFileOrBase(IDict& dict, const std::wstring& word);

}  // namespace dict
