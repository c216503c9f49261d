// The two passes of the spaced sentence engine: the phrase pass (MatchPhrases) and the
// second pass with template runs (TranslateSentence). Both walk the text with positions, so a
// long text costs one scan plus its look-ups.
#include <algorithm>
#include <cwctype>
#include <string_view>
#include <utility>

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/SpacedEngine.h"
#include "dict/SpacedText.h"

namespace dict {
namespace {

constexpr std::wstring_view kSentinel = L" [EOS]";

// The end of the walked text; an empty rest counts as its end too, so no walk runs past it.
bool IsSentinel(std::wstring_view word) {
  return word.empty() || word == kSentinel.substr(1) || word == kSentinel;
}

std::wstring_view FirstWord(std::wstring_view text) { return text.substr(0, text.find(L' ')); }

std::wstring_view SkipBlanks(std::wstring_view text) {
  std::size_t first = text.find_first_not_of(L' ');
  return first == std::wstring_view::npos ? std::wstring_view() : text.substr(first);
}

// rest without its first count characters and the blanks after them.
std::wstring_view After(std::wstring_view rest, std::size_t count) {
  return SkipBlanks(rest.substr(std::min(count, rest.size())));
}

bool HoldsLetter(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return std::iswalpha(c) != 0; });
}

}  // namespace

// A matched phrase: its words as in the sentence, its entry, and the key it was found under
// (words joined by kUnitJoiner), which is how a phrase of several words is written.
struct SpacedEngine::Unit {
  std::wstring words;
  std::wstring entry;
  std::wstring unitText;
};

// A two-word phrase gives way when its second word begins a phrase with the word after it:
// first then gets the phrase's first word alone, with that word's own look-up. A verb before
// "by" gives way to "by" with an -ing form the dictionary holds, which names a means
// ("prepared / by mixing", where "prepared by" would name a doer).
bool SpacedEngine::YieldsToNextPhrase(const Unit& match, const std::wstring& lastCandidate,
                                      Unit& first) {
  if (common::CountWords(match.words) != 2) return false;
  const bool phrase = common::GetCaretField4(match.entry).find(L"Phr") != std::wstring::npos;
  const std::wstring next = common::LastToken(lastCandidate, L' ');
  const bool beforeBy = common::LastToken(match.words, L' ') == L"by" && next.ends_with(L"ing");
  if (!phrase && !beforeBy) return false;
  std::wstring words = match.words, pair;
  int answer = CheckPhraseBoundary(words, next, pair, 3);
  if (answer != 1 && (answer != 2 || !phrase)) return false;
  TakeFirstWordAlone(match, first);
  return true;
}

// The phrase's first word alone, with that word's own look-up.
void SpacedEngine::TakeFirstWordAlone(const Unit& match, Unit& first) {
  first.words = common::FirstToken(match.words, L' ');
  CandidateLookup looked = LookupPhraseCandidate(first.words);
  first.entry = std::move(looked.entry);
  first.unitText = std::move(looked.key);
}

// A verb with its particle gives way after an article, which a noun follows: "the mesh / with
// a filter" is the mesh, not "mesh with" 与…啮合, and "a set / of" no verb.
// The second pass leaves such a phrase apart too.
bool SpacedEngine::IsVerbAfterArticle(const std::wstring& words, const std::wstring& entry,
                                      const std::wstring& previous) const {
  static constexpr std::wstring_view kArticles[] = {L"a", L"an", L"the", L"said"};
  if (common::CountWords(words) < 2 || common::GetCaretField4(entry) != L"v") return false;
  const std::wstring before = common::ToLowerText(previous, LetterCase());
  return std::find(std::begin(kArticles), std::end(kArticles), before) != std::end(kArticles);
}

bool SpacedEngine::YieldsAfterArticle(const Unit& match, const std::wstring& previous, Unit& first) {
  if (!IsVerbAfterArticle(match.words, match.entry, previous)) return false;
  TakeFirstWordAlone(match, first);
  return true;
}

// A single capital letter is a label ("table A", "point B") wherever the dictionary lists it
// as one, except where it opens a sentence that goes on, after the claim's number if one
// stands first: there it is the word of its small letter ("1. A battery pack, comprising"),
// when the dictionary knows that word.
void SpacedEngine::TakeArticleAtStart(Unit& unit) {
  const std::wstring& word = unit.words;
  if (word.size() != 1) return;
  const std::wstring lower = common::ToLowerText(word, LetterCase());
  if (lower == word) return;
  CandidateLookup looked = LookupPhraseCandidate(lower);
  if (looked.found) unit.entry = std::move(looked.entry);
}

// A phrase pass unit as the phrase text writes it: a single word as it stands in the sentence,
// a phrase as the key it was found under, except where that key is another form of the words
// ("front wheel" for "front wheels", "time slot" for "time slots"): there the words stand as
// the sentence writes them, as a single word does, so the unit is the text it translates.
std::wstring SpacedEngine::WrittenAs(const Unit& unit) const {
  if (common::CountWords(unit.words) == 1) return unit.words;
  const std::wstring key = JoinerToBlanks(unit.unitText);
  if (HoldsSlot(key) ||
      common::ToLowerText(key, LetterCase()) == common::ToLowerText(unit.words, LetterCase()))
    return unit.unitText;
  return BlanksToJoiner(unit.words);
}

PhrasePass SpacedEngine::MatchPhrases(const std::wstring& sentence) {
  // Both passes measure phrases by their single-blank length, so a text that is not
  // normalised is brought to single blanks first.
  std::wstring text = sentence;
  TrimBlanks(text);
  CollapseBlanks(text);
  text += kSentinel;
  PhrasePass pass;
  std::wstring& phraseText = pass.phraseText;
  // A single word is written as it stands in the sentence, a phrase as the key it was found
  // under (words joined by kUnitJoiner).
  auto append = [&](const std::wstring& written, const Unit& unit) {
    phraseText += L' ';
    phraseText += written;
    pass.phrases.push_back(unit.words);
    pass.secondPhrases.push_back(unit.words);
    pass.entries.push_back(unit.entry);
  };
  std::wstring_view rest = text;
  bool atStart = true;
  std::wstring previous;  // the words of the unit before
  while (!rest.empty() && !IsSentinel(FirstWord(rest))) {
    std::wstring word(FirstWord(rest));
    Unit longest{word, word + L"^", word};
    std::wstring candidate = word;
    CandidateLookup looked;
    bool atEnd = false;
    while (true) {
      looked = LookupPhraseCandidate(candidate);
      if (looked.found)
        longest = Unit{candidate, looked.entry, looked.key};
      else if (looked.status == 0)
        break;
      std::wstring_view lookahead = After(rest, candidate.size());
      if ((atEnd = IsSentinel(lookahead))) break;
      candidate += L' ';
      candidate += FirstWord(lookahead);
    }
    Unit first;
    const bool afterArticle = YieldsAfterArticle(longest, previous, first);
    if (!afterArticle && atEnd && candidate.size() == longest.words.size()) {
      // The phrase reaches the end: written as its last look-up wrote it.
      append(looked.key, longest);
      break;
    }
    if (afterArticle || (!atEnd && YieldsToNextPhrase(longest, candidate, first))) {
      append(WrittenAs(first), first);
      rest = After(rest, first.words.size());
      previous = first.words;
      continue;
    }
    if (atStart && longest.words == word) TakeArticleAtStart(longest);
    // a claim's number or a paragraph's ("1.", "[0005]") comes before the sentence's start
    atStart = atStart && !HoldsLetter(longest.words);
    append(WrittenAs(longest), longest);
    rest = After(rest, longest.words.size());
    previous = longest.words;
  }
  common::TrimLeftChar(phraseText, L' ');
  return pass;
}

void SpacedEngine::EmitUnit(const std::wstring& unit, std::wstring entry, bool fallbacks,
                            SentenceUnits& out) {
  // the words of a phrase written as the sentence writes them stand with their blanks
  std::wstring text = JoinerToBlanks(common::StripUnitMarkup(unit));
  out.units.push_back(text);
  out.sourceUnits.push_back(std::move(text));
  // A word that no table knows is tried once more without its punctuation ("word," -> "word").
  if (fallbacks && entry == unit + L"^" && unit.find_first_of(L"/-") == std::wstring::npos &&
      unit.size() > 1) {
    for (wchar_t mark : {L',', L';', L'.', L':', L'!', L'?'}) {
      if (unit.find(mark) == std::wstring::npos) continue;
      std::wstring bare = unit;
      std::erase(bare, mark);
      std::wstring value;
      int status = 0;
      if (LookupWithoutPunctuation(bare, value, status)) entry = unit + L"^" + value;
      break;
    }
  }
  out.entries.push_back(std::move(entry));
}

// A run of phrase-pass units that the second pass grows from its first unit: the longest run
// found so far (unit, entry, units covered) and the run looked up last.
struct SpacedEngine::Run {
  std::wstring unit;
  std::wstring entry;
  std::size_t unitCount = 1;
  std::wstring raw;        // as the phrase text writes it
  std::wstring candidate;  // with blanks for the unit joiners
  std::size_t runCount = 1;
};

bool SpacedEngine::GrowRun(std::wstring_view remaining, Run& run, SentenceUnits& out) {
  // A single unit stands as the phrase pass found it; runs of several words are looked up.
  bool lookUp = run.candidate.find(L' ') != std::wstring::npos;
  while (true) {
    if (lookUp) {
      std::wstring found;
      int status = 0;
      if (LookupSlotCandidate(run.candidate, found, status, run.raw) &&
          !IsVerbAfterArticle(run.candidate, found, out.units.empty() ? L"" : out.units.back())) {
        run.unit = run.candidate;
        run.entry = std::move(found);
        run.unitCount = run.runCount;
      } else if (status == 0) {
        EmitUnit(run.unit, run.entry, true, out);
        return true;
      }
    }
    lookUp = true;
    std::wstring_view lookahead = After(remaining, run.candidate.size());
    if (IsSentinel(lookahead)) {
      EmitUnit(run.unit, run.entry, false, out);
      return run.candidate.size() > run.unit.size();
    }
    std::wstring_view next = FirstWord(lookahead);
    run.raw += L' ';
    run.raw += next;
    run.candidate += L' ';
    run.candidate += JoinerToBlanks(next);
    ++run.runCount;
  }
}

SentenceUnits SpacedEngine::TranslateSentence(const std::wstring& sentence) {
  SentenceUnits result;
  if (sentence.empty()) return result;
  const PhrasePass pass = MatchPhrases(sentence);
  const std::vector<std::wstring>& passEntries = pass.entries;
  const std::wstring text = pass.phraseText + std::wstring(kSentinel);
  std::wstring_view remaining = text;
  // Every unit starts with the phrase-pass entry of its own position.
  for (std::size_t position = 0;;) {
    Run run;
    run.unit = FirstWord(remaining);
    run.raw = run.unit;
    run.candidate = JoinerToBlanks(run.unit);
    if (IsSentinel(run.candidate)) return result;
    run.entry = position < passEntries.size() ? passEntries[position] : run.unit + L"^";
    if (!GrowRun(remaining, run, result)) return result;
    remaining = After(remaining, run.unit.size());
    position += run.unitCount;
  }
}

}  // namespace dict
