#include "dict/members/LookupFormMember.h"

#include <algorithm>
#include <utility>

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/EngineTemplates.h"
#include "dict/EngineWordLookup.h"
#include "dict/SpacedText.h"
#include "dict/WordPrefixes.h"

namespace dict {
namespace {

constexpr std::wstring_view kLookupFormEndToken = L"[EOS]";

// The words of a sentence up to the end token. Runs of blanks separate like one blank, so a
// set-apart word's doubled or leading blanks make no empty word and no phrase that spans them.
std::vector<std::wstring> WordsToEnd(std::wstring_view text) {
  std::vector<std::wstring> words;
  for (std::size_t at = text.find_first_not_of(L' '); at != std::wstring_view::npos;
       at = text.find_first_not_of(L' ', at)) {
    std::size_t end = std::min(text.find(L' ', at), text.size());
    std::wstring_view word = text.substr(at, end - at);
    if (word == kLookupFormEndToken) break;
    words.emplace_back(word);
    at = end;
  }
  return words;
}

std::wstring LookupFormWithoutJoiners(std::wstring text) {
  std::erase(text, kUnitJoiner);
  return text;
}

// The words of a phrase as the lookup-form builder takes them: runs of blanks count as one.
std::vector<std::wstring> PhraseWords(const std::wstring& phrase) {
  std::vector<std::wstring> words;
  std::wstring rest = phrase + L" ";
  for (std::wstring word = common::PopToken(rest, L' '); !word.empty(); word = common::PopToken(rest, L' '))
    words.push_back(std::move(word));
  return words;
}

// The growing phrase of one unit: words [first, first + count) of the sentence.
struct Candidate {
  std::size_t first = 0;
  std::size_t count = 1;
};

std::wstring Joined(const std::vector<std::wstring>& words, Candidate c) {
  std::wstring text = words[c.first];
  for (std::size_t i = c.first + 1; i < c.first + c.count; ++i) text.append(L" ").append(words[i]);
  return text;
}

// What a look-up said of a candidate: it matched, a table knew it (it may grow), or nothing did.
enum class Step { Matched, Known, Unknown };

// The greedy longest match over wordCount words. From each unit's first word the candidate
// grows a word at a time while lookUp(candidate) knows it; the unit is the longest candidate
// that matched (the first word when none did). emit(unit, tried, reachedEnd) writes it, tried
// being the last candidate looked up; the next unit starts right after it, so words tried
// beyond it are analysed again. A unit that matched up to the last word ends the walk.
template <class LookUp, class Emit>
void WalkLongestMatch(std::size_t wordCount, LookUp lookUp, Emit emit) {
  for (std::size_t first = 0; first < wordCount;) {
    Candidate unit{first, 1}, tried{first, 1};
    while (true) {
      Step step = lookUp(tried);
      if (step == Step::Matched) unit = tried;
      const bool reachedEnd = step != Step::Unknown && tried.first + tried.count == wordCount;
      if (step == Step::Unknown || reachedEnd) {
        emit(unit, tried, reachedEnd);
        if (reachedEnd && tried.count == unit.count) return;
        break;
      }
      ++tried.count;
    }
    first += unit.count;
  }
}

}  // namespace

// --- lookup forms ---

std::wstring LookupFormMember::FirstTranslation(const std::wstring& word) {
  std::wstring value;
  LookupValue(word, value);
  return common::FirstToken(common::FirstToken(value, L'^'), L'|');
}

void LookupFormMember::BuildLookupForms(const std::wstring& phrase, std::vector<std::wstring>& forms,
                                        CaptureLists* lists) {
  forms.clear();
  if (AddEndingForms(phrase, forms)) return;
  forms.push_back(phrase);
  int digits = 0, slots = 0;
  std::wstring filled[3];
  std::wstring unitString;
  for (const std::wstring& word : PhraseWords(phrase)) {
    // Digit units that the word already holds take their numbers first.
    CaptureLists present;
    digits += ReadBackCaptureUnits(word, present).numbers;
    std::wstring piece = word;
    std::wstring tag;
    int indicator = 0;
    if (lists) lists->numbers += present.numbers;
    if (IsNumberToken(word)) {
      piece = SlotText(kDigitSlot, ++digits);
      if (lists) lists->numbers += L"|" + word;
    } else if (FindTemplateWord(word, tag) && IsNominalTag(word, tag, indicator) &&
               (word.size() >= 2 || indicator == 1)) {
      piece = SlotText(kReplaceableSlot, ++slots);
      if (slots <= 3) filled[slots - 1] = word;
      if (lists) lists->replaceables += L"|" + FirstTranslation(word);
    }
    if (!unitString.empty()) unitString += L' ';
    unitString += piece;
  }
  if (unitString.empty() || unitString == phrase) return;
  const std::wstring templ = RemoveBlanks(unitString);
  if (templ != phrase) forms.push_back(templ);
  auto giveBack = [&](std::initializer_list<int> slotNumbers) {
    std::wstring form = WithWordsGivenBack(templ, slotNumbers, filled);
    if (form != phrase && form != unitString) forms.push_back(std::move(form));
  };
  if (filled[0].empty()) return;
  giveBack({1});
  if (filled[1].empty()) return;
  giveBack({2});
  giveBack({1, 2});
  if (filled[2].empty()) return;
  for (auto slotNumbers : {std::initializer_list<int>{3}, {1, 3}, {2, 3}, {1, 2, 3}}) giveBack(slotNumbers);
}

bool LookupFormMember::IsNominalTag(const std::wstring& phrase, const std::wstring& tag, int& indicator) {
  return IsReplaceableWord(phrase, tag, indicator);
}

std::wstring LookupFormMember::StripEndings(const std::wstring& form) {
  return form.substr(0, form.find(kEndingsMarker));
}

// --- the candidate look-ups ---

CandidateLookup LookupFormMember::LookupWordForm(const std::wstring& phrase) {
  CandidateLookup looked;
  std::wstring& endingForm = looked.key;
  std::wstring& entry = looked.entry;
  endingForm = phrase;
  std::vector<std::wstring> forms;
  CaptureLists lists;
  BuildLookupForms(phrase, forms, &lists);
  bool missed = false;
  for (std::wstring& form : forms) {
    if (form.find(kEndingsMarker) != std::wstring::npos) {
      endingForm = form;
      form = StripEndings(form);
    }
    // A remembered miss is the phrase's own; its template forms are still asked.
    if (missed && !HoldsSlot(form)) continue;
    std::wstring replaceables = lists.replaceables;
    RenumberReplaceableSlots(form, replaceables);
    WordProbe probe = ProbeWordTables(form);
    KeyAnswer answer = JudgePhraseKey(probe);
    if (probe.termPrefix) entry = form + L"^";
    if (answer.known) looked.status = 1;
    if (answer.verdict == KeyVerdict::Match) {
      bool blankFree = probe.source == WordProbe::Source::Base && !KeepsMatchedHeadBlanks();
      std::wstring value = *probe.value;
      // A template is reported under the phrase with its slots filled from the phrase.
      if (HoldsSlot(form) && FillTemplateValue(value, lists, &replaceables))
        entry = (KeepsMatchedHeadBlanks() ? phrase : RemoveBlanks(phrase)) + L"^" + value;
      else
        entry = (blankFree ? RemoveBlanks(form) : form) + L"^" + value;
      looked.found = true;
      return looked;
    }
    if (answer.verdict == KeyVerdict::Stop && probe.kind == WordProbe::Kind::Miss) {
      missed = true;
      continue;
    }
    if (answer.verdict == KeyVerdict::Stop) return looked;
  }
  if (looked.status == 0) RememberMiss(phrase);
  entry = StripEndings(endingForm) + L"^";
  return looked;
}

void LookupFormMember::PhraseForms(const std::wstring& phrase, std::vector<std::wstring>& forms) {
  forms.assign(1, RemoveBlanks(phrase));
}

CandidateLookup LookupFormMember::LookupPhrase(const std::wstring& phrase) {
  CandidateLookup looked;
  auto notFound = [&] {
    looked.entry = phrase + L"^";
    looked.key = phrase;
    return looked;
  };
  std::vector<std::wstring> forms;
  PhraseForms(phrase, forms);
  for (const std::wstring& form : forms) {
    WordProbe probe = ProbeWordTables(form);
    KeyAnswer answer = JudgePhraseKey(probe);
    if (answer.known) looked.status = 1;
    if (answer.verdict == KeyVerdict::Match) {
      looked.found = true;
      looked.key = probe.source == WordProbe::Source::Base ? RemoveBlanks(form) : form;
      looked.entry = looked.key + L"^" + *probe.value;
      return looked;
    }
    if (answer.verdict == KeyVerdict::Stop) return notFound();
  }
  if (looked.status == 0) RememberMiss(phrase);
  return notFound();
}

bool LookupFormMember::LookupEntry(const std::wstring& text, std::wstring& entry) const {
  return LookupExactEntryInTables(*this, text, entry);
}

bool LookupFormMember::TryNumberEntry(const std::wstring&, std::wstring&) const { return false; }

// --- word look-ups ---

void LookupFormMember::GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) {
  forms.clear();
  if (word.find(L' ') != std::wstring::npos) forms.push_back(RemoveBlanks(word));
  forms.push_back(word);
}

WordLookup LookupFormMember::LookupWord(const std::wstring& word) {
  return LookupWordBlankFreeHead(*this, word);
}

bool LookupFormMember::FindBaseForm(const std::wstring& word, std::wstring& baseForm) {
  return FindBaseFormInTables(*this, word, baseForm);
}

// --- prefixes ---

void LookupFormMember::AddPhrasePrefixes(const std::wstring& head) {
  if (!baseTable) return;
  const std::wstring runs = RemoveBlanks(head);
  for (std::size_t length = 1; length <= runs.size(); ++length)
    baseTable->SetPrefixMarker(std::wstring_view(runs).substr(0, length));
}

void LookupFormMember::AddUpdatePrefixes(const std::wstring& head) {
  if (!updateTable) return;
  ForEachWordPrefix(head, true, [this](const std::wstring& prefix) { updateTable->SetPrefixMarker(prefix); });
}

// --- the sentence passes ---

SentenceUnits LookupFormMember::TranslateSentence(const std::wstring& sentence) {
  SentenceUnits result;
  std::vector<std::wstring>& units = result.units;
  std::vector<std::wstring>& sourceUnits = result.sourceUnits;
  std::vector<std::wstring>& entries = result.entries;
  const std::vector<std::wstring> words = WordsToEnd(LookupFormWithoutJoiners(sentence));
  // The unit's text and entry line (empty when it matched nothing); the last ending form.
  std::wstring unitText, best, ending;
  auto lookUp = [&](Candidate tried) {
    if (tried.count == 1) {
      unitText = words[tried.first];
      best.clear();
    }
    const std::wstring phrase = Joined(words, tried);
    CandidateLookup looked = LookupWordForm(phrase);
    ending = std::move(looked.key);
    if (looked.found) {
      unitText = phrase;
      best = std::move(looked.entry);
      return Step::Matched;
    }
    return looked.status == 1 ? Step::Known : Step::Unknown;
  };
  auto emit = [&](Candidate unit, Candidate tried, bool) {
    std::wstring text = common::StripUnitMarkup(unitText);
    sourceUnits.push_back(text);
    if (!best.empty()) {
      units.push_back(std::move(text));
      entries.push_back(best);
    } else if (tried.count > unit.count) {
      entries.push_back(text + L"^^^^");
      units.push_back(std::move(text));
    } else {
      // A word that matched nothing stands without the ending its look-up split off.
      std::wstring stem = common::StripUnitMarkup(StripEndings(ending));
      entries.push_back(stem + L"^^^^");
      units.push_back(std::move(stem));
    }
  };
  WalkLongestMatch(words.size(), lookUp, emit);
  return result;
}

PhrasePass LookupFormMember::MatchPhrases(const std::wstring& text) {
  const std::vector<std::wstring> words = WordsToEnd(text);
  PhrasePass pass;
  std::wstring& joinedUnits = pass.phraseText;
  std::wstring unitText, best, head;
  auto lookUp = [&](Candidate tried) {
    if (tried.count == 1) {
      unitText = words[tried.first];
      best = unitText + L"^";
    }
    const std::wstring phrase = LookupFormWithoutJoiners(Joined(words, tried));
    CandidateLookup looked = LookupPhrase(phrase);
    head = std::move(looked.key);
    if (looked.found) {
      unitText = phrase;
      best = std::move(looked.entry);
      return Step::Matched;
    }
    return looked.status == 1 ? Step::Known : Step::Unknown;
  };
  auto emit = [&](Candidate unit, Candidate tried, bool reachedEnd) {
    // A unit whose growth stopped is written without blanks; one that ran into the end keeps
    // them, and when it matched up to the end the joined units get the last head.
    const std::wstring written = reachedEnd ? unitText : RemoveBlanks(unitText);
    pass.secondPhrases.push_back(written);
    pass.phrases.push_back(written);
    pass.entries.push_back(best);
    joinedUnits.append(L" ").append(reachedEnd && tried.count == unit.count ? head : written);
  };
  WalkLongestMatch(words.size(), lookUp, emit);
  common::TrimLeftChar(joinedUnits, L' ');
  return pass;
}

}  // namespace dict
