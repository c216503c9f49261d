/*
 * Turns a word into an ordered list of forms it may stand under, and tries such lists against a
 * dictionary's tables. EnglishBaseForms puts the case forms first and the forms without endings
 * after them. LookupWordInTables and the two finders at the end get their list from GetBaseForms
 * and take the first match, so the order of the forms is their priority. JudgeKey turns a probe
 * into match, go on or stop for the look-up, while the finders read the probe's kind themselves.
 */
#include "dict/EngineWordLookup.h"

#include <algorithm>
#include <utility>

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/DictGlobals.h"
#include "dict/EngineTemplates.h"
#include "dict/SpacedText.h"

namespace dict {
namespace {

// The suffix rules compare exactly, so an ending matches in small or in capital letters only.
bool EndsWith(std::wstring_view text, std::wstring_view small, std::wstring_view capital) {
  return text.ends_with(small) || text.ends_with(capital);
}

std::wstring WithoutLast(std::wstring_view text, std::size_t count) {
  return std::wstring(text.substr(0, text.size() - std::min(count, text.size())));
}

// Holds only a view of word and a reference to forms, so both must outlive the list, and word must
// not point into forms, which may be cleared or grow. Equal forms can occur more than once: only
// AddIfNotWord compares, and only with the word.
class FormList {
 public:
  // Appends to forms; with fresh, forms is emptied first.
  FormList(std::wstring_view word, std::vector<std::wstring>& forms, bool fresh = true,
           common::CaseMapping mapping = common::CaseMapping::Unicode)
      : word_(word), lower_(common::ToLowerText(word, mapping)), forms_(forms) {
    if (fresh) forms_.clear();
    forms_.reserve(forms_.size() + 13);  // the most any word gets
  }

  void Add(std::wstring form) { forms_.push_back(std::move(form)); }
  void AddIfNotWord(const std::wstring& form) {
    if (form != word_) Add(form);
  }
  void AddIfNotWord(std::wstring&& form) {
    if (form != word_) Add(std::move(form));
  }
  // The word and its lower-case form, each without its last count characters, plus an ending.
  void AddStems(std::size_t count, std::wstring_view ending = {}) {
    Add(WithoutLast(word_, count) + std::wstring(ending));
    Add(WithoutLast(lower_, count) + std::wstring(ending));
  }
  const std::wstring& Lower() const { return lower_; }

 private:
  std::wstring_view word_;
  std::wstring lower_;
  std::vector<std::wstring>& forms_;
};

std::wstring CapitalizeFirstLetter(std::wstring_view text, common::CaseMapping mapping) {
  std::wstring out(text);
  if (!out.empty()) out[0] = common::ToUpperChar(out[0], mapping);
  return out;
}

std::wstring CapitalizeEveryWord(std::wstring_view text, common::CaseMapping mapping) {
  std::wstring words(text);
  common::CapitalizeWords(text, words, mapping);
  return words;
}

void AddCaseForms(std::wstring_view word, FormList& list, const BaseFormRules& rules) {
  const common::CaseMapping mapping = rules.caseMapping;
  list.Add(std::wstring(word));
  list.AddIfNotWord(list.Lower());
  if (rules.phraseCase) {
    std::wstring first = CapitalizeFirstLetter(word, mapping);
    if (first != word) list.Add(first);
    std::wstring words = CapitalizeEveryWord(first, mapping);
    if (words != first) list.Add(std::move(words));
  } else {
    list.AddIfNotWord(CapitalizeEveryWord(word, mapping));
  }
  list.AddIfNotWord(common::ToUpperText(word, mapping));
  if (mapping == common::CaseMapping::Turkish) {
    // Capitals lose the dot of i, so the written capitals are made again from the small letters.
    std::wstring first = CapitalizeFirstLetter(list.Lower(), mapping);
    std::wstring words = CapitalizeEveryWord(list.Lower(), mapping);
    if (first != word && first != list.Lower()) list.Add(first);
    if (words != word && words != first) list.Add(std::move(words));
  }
  if (word.find(L'-') != std::wstring_view::npos) {
    std::wstring unhyphenated(word);
    std::replace(unhyphenated.begin(), unhyphenated.end(), L'-', L' ');
    list.Add(std::move(unhyphenated));
  }
}

// The first suffix rule that applies; none for a text of fewer than two characters.
void AddSuffixForms(std::wstring_view w, FormList& list, const BaseFormRules& rules) {
  const std::size_t n = w.size();
  if (n < 2) return;
  if (EndsWith(w, L"s", L"S")) {
    // "flies" gives "flie", then "fly", then "fli": a word in "ies" also ends in "es", so all
    // three cuts apply.
    list.AddStems(1);
    if (EndsWith(w, L"ies", L"IES")) list.AddStems(3, L"y");
    if (EndsWith(w, L"es", L"ES")) list.AddStems(2);
    return;
  }
  if (EndsWith(w, L"(s)", L"(S)")) {
    list.AddStems(3);
    return;
  }
  if (w.find(L' ') != std::wstring_view::npos) return;
  if (EndsWith(w, L"ed", L"ED")) {
    list.AddStems(1);
    list.AddStems(2);
    if (rules.edNeedsFourLetters && n < 4) return;
    // The two letters before "ed" doubled ("stopped"); a short word compares from its start.
    std::size_t first = n >= 4 ? n - 4 : 0;
    // In "stopped" the characters at 3 and 4 are both "p", so three are cut and "stop" remains.
    // With three letters or fewer both positions are 0, the test holds by itself and the cut
    // leaves an empty form.
    std::size_t second = n >= 3 ? n - 3 : 0;
    if (w[first] == w[second]) list.AddStems(3);
    if (EndsWith(w, L"ied", L"IED")) list.AddStems(3, L"y");
    return;
  }
  // The length test keeps w[n - 5] inside the word and leaves "king" alone. "running" gives
  // "runn", "runne" and, for its double "n", "run".
  if (n > 4 && EndsWith(w, L"ing", L"ING")) {
    list.AddStems(3);
    list.AddStems(3, L"e");
    if (w[n - 5] == w[n - 4]) list.AddStems(4);
    return;
  }
  if (EndsWith(w, L"er", L"ER")) {
    if (EndsWith(w, L"ier", L"IER")) list.AddStems(3, L"y");
    list.AddStems(2);
    return;
  }
  if (EndsWith(w, L"est", L"EST")) list.AddStems(3);
}

}  // namespace

void EnglishBaseForms(std::wstring_view word, const DictTable* apsTable,
                      std::vector<std::wstring>& forms, BaseFormRules rules) {
  FormList list(word, forms, true, rules.caseMapping);
  AddCaseForms(word, list, rules);
  // An entry in apsTable replaces the suffix rules: if it maps "went" to "go", then "go" follows
  // the case forms and no ending is cut. The word as written is asked before its lower-case form.
  if (apsTable) {
    if (const std::wstring* other = apsTable->Find(word)) {
      list.Add(*other);
      return;
    }
    if (const std::wstring* other = apsTable->Find(list.Lower())) {
      list.Add(*other);
      return;
    }
  }
  AddSuffixForms(word, list, rules);
}

void AppendEnglishSuffixForms(std::wstring_view word, std::vector<std::wstring>& forms,
                              BaseFormRules rules) {
  FormList list(word, forms, false);
  AddSuffixForms(word, list, rules);
}

KeyAnswer JudgeKey(const WordProbe& probe) {
  using Kind = WordProbe::Kind;
  switch (probe.kind) {
    case Kind::Match: return {KeyVerdict::Match, true};
    case Kind::Prefix: return {KeyVerdict::Next, true};
    case Kind::Deleted: return {KeyVerdict::Stop, true};
    // A remembered miss ends the search unless ReanalysisFlag is on; then the next form is asked.
    // The key counts as known only when the probe reports a term prefix.
    case Kind::Miss: return {ReanalysisFlag() ? KeyVerdict::Next : KeyVerdict::Stop, probe.termPrefix};
    case Kind::Absent: break;
  }
  return {KeyVerdict::Absent, probe.termPrefix};
}

KeyAnswer JudgePhraseKey(const WordProbe& probe) {
  // A miss recorded for the words so far must not end a phrase that a longer term may still
  // complete, so the search goes on whatever ReanalysisFlag says.
  if (probe.kind == WordProbe::Kind::Miss && probe.termPrefix) return {KeyVerdict::Next, true};
  return JudgeKey(probe);
}

// How the search ended shows in result: a match gives "form^value", running out of forms gives
// "word^", and a stop leaves the last form noted with its "^" or, if none was, an empty string.
WordLookup LookupWordInTables(IDict& dict, const std::wstring& word, bool withTemplates) {
  WordLookup lookup;
  std::wstring& result = lookup.result;
  std::vector<std::wstring> forms;
  dict.GetBaseForms(word, forms);
  for (const std::wstring& form : forms) {
    WordProbe probe = dict.ProbeWordTables(form);
    KeyAnswer answer = JudgeKey(probe);
    if (probe.termPrefix) result = form + L"^";
    if (answer.known) lookup.known = true;
    if (answer.verdict == KeyVerdict::Match) {
      result = form + L"^" + *probe.value;
      lookup.matched = true;
      return lookup;
    }
    if (answer.verdict == KeyVerdict::Stop) return lookup;
    if (answer.verdict == KeyVerdict::Next) continue;
    std::wstring value;
    // Templates are asked only for a form the word tables lack, as Stop and Next have left the
    // pass by now. An empty value marks the beginning of longer heads: the form is known, but the
    // search goes on.
    if (withTemplates && LookupTemplate(dict.updateTable.get(), form, value)) {
      result = form + L"^" + value;
      lookup.known = true;
      if (!value.empty()) {
        lookup.matched = true;
        return lookup;
      }
    }
  }
  result = word + L"^";
  return lookup;
}

WordLookup LookupWordBlankFreeHead(IDict& dict, const std::wstring& word) {
  WordLookup lookup = LookupWordInTables(dict, word, false);
  if (!lookup.matched) return lookup;
  std::wstring& result = lookup.result;
  std::wstring head = common::FirstToken(result, L'^');
  // The head is probed again to learn which table answered: only one from the base table loses its
  // blanks, so "New York^v" becomes "NewYork^v", while a head from another source keeps them.
  if (dict.ProbeWordTables(head).source == WordProbe::Source::Base && head.find(L' ') != std::wstring::npos)
    result = RemoveBlanks(head) + result.substr(head.size());
  return lookup;
}

bool LookupExactEntryInTables(const IDict& dict, const std::wstring& text, std::wstring& entry) {
  entry.clear();
  for (const std::wstring& candidate : {text, RemoveBlanks(text)}) {
    for (const DictTable* terms : {dict.projectTermTable.get(), dict.termFileTable.get()}) {
      if (const std::wstring* value = terms ? terms->Find(candidate) : nullptr) {
        entry = candidate + L"^" + *value;
        return true;
      }
    }
    const std::wstring* value = dict.baseTable ? dict.baseTable->Find(candidate) : nullptr;
    if (!value) continue;
    // A hidden or missed head ends the look-up at once and leaves entry empty, where plain absence
    // gives the text with "^".
    if (IsDeletedValue(*value) || IsRememberedMiss(*value)) return false;
    entry = candidate + L"^" + *value;
    return true;
  }
  entry = text + L"^";
  return false;
}

bool FindBaseFormInTables(IDict& dict, const std::wstring& word, std::wstring& baseForm) {
  using Kind = WordProbe::Kind;
  baseForm.clear();
  std::vector<std::wstring> forms;
  dict.GetBaseForms(word, forms);
  for (const std::wstring& form : forms) {
    Kind kind = dict.ProbeWordTables(form).kind;
    if (kind == Kind::Match) {
      baseForm = form;
      return true;
    }
    // Unlike in JudgeKey, a remembered miss stops here whatever ReanalysisFlag says; a prefix or
    // an absent key moves on to the next form.
    if (kind == Kind::Deleted || kind == Kind::Miss) return false;
  }
  return false;
}

TermOrBaseHit FindInTermFileOrBase(IDict& dict, const std::wstring& word) {
  using Kind = WordProbe::Kind;
  TermOrBaseHit hit;
  std::vector<std::wstring> forms;
  dict.GetBaseForms(word, forms);
  for (const std::wstring& form : forms) {
    WordProbe probe = dict.ProbeWordTables(form, false);
    if (probe.termPrefix) hit.known = 1;
    switch (probe.kind) {
      case Kind::Match:
        hit.outcome = TermOrBaseHit::Outcome::Found;
        hit.form = form;
        hit.value = *probe.value;
        hit.known = 1;
        return hit;
      case Kind::Prefix:
        hit.known = 1;
        break;
      case Kind::Deleted:
        hit.outcome = TermOrBaseHit::Outcome::Deleted;
        hit.known = 1;
        return hit;
      case Kind::Miss:
        hit.outcome = TermOrBaseHit::Outcome::Miss;
        // A miss takes back the 1 that an earlier form may have set; when the forms simply run
        // out, that 1 stays.
        hit.known = 0;
        return hit;
      case Kind::Absent:
        break;
    }
  }
  return hit;
}

}  // namespace dict
