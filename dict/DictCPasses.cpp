// The Chinese member's word look-up, its two candidate look-ups, the phrase pass and the second
// pass of the sentence translation, and the segmentation for the memory's fuzzy matcher.
#include <string_view>
#include <utility>

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/DictC.h"
#include "dict/EngineTemplates.h"
#include "dict/EngineWordLookup.h"
#include "dict/SpacedText.h"

namespace dict {
namespace {

constexpr std::wstring_view kEndToken = L"[EOS]";

std::wstring WithoutJoiners(std::wstring text) {
  std::erase(text, kUnitJoiner);
  return text;
}

// The tokens of a text followed by the end token; runs of blanks give none.
std::vector<std::wstring> TokensToEnd(std::wstring_view text) {
  std::vector<std::wstring> tokens;
  for (std::size_t at = text.find_first_not_of(L' '); at != std::wstring_view::npos;
       at = text.find_first_not_of(L' ', at)) {
    std::size_t end = std::min(text.find(L' ', at), text.size());
    tokens.emplace_back(text.substr(at, end - at));
    at = end;
  }
  tokens.emplace_back(kEndToken);
  return tokens;
}

// What a table held for one key of a candidate look-up; the base table answers a match with
// the key without blanks.
enum class KeyOutcome { Found, Next, Stop };
// matched and entry are set when the key was found; known when a table held the key at all.
struct KeyProbe {
  KeyOutcome outcome = KeyOutcome::Next;
  bool known = false;
  std::wstring matched, entry;
};
KeyProbe ProbeKey(const IDict& dict, const std::wstring& key) {
  WordProbe probe = dict.ProbeWordTables(key);
  KeyAnswer answer = JudgePhraseKey(probe);
  KeyProbe probed;
  probed.known = answer.known;
  if (answer.verdict == KeyVerdict::Match) {
    probed.outcome = KeyOutcome::Found;
    probed.matched = probe.source == WordProbe::Source::Base ? RemoveBlanks(key) : key;
    probed.entry = probed.matched + L"^" + *probe.value;
  } else if (answer.verdict == KeyVerdict::Stop) {
    probed.outcome = KeyOutcome::Stop;
  }
  return probed;
}

std::wstring Joined(const std::vector<std::wstring>& tokens, std::size_t from, std::size_t count) {
  std::wstring text;
  for (std::size_t i = from; i < from + count; ++i) {
    if (i > from) text += L' ';
    text += tokens[i];
  }
  return text;
}

}  // namespace

// --- word look-up ---

void DictC::GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) {
  forms.clear();
  if (word.find(L' ') != std::wstring::npos) forms.push_back(RemoveBlanks(word));
  forms.push_back(word);
  std::wstring spaced = SpacePunctuation(word);
  if (spaced != word) forms.push_back(std::move(spaced));
}

bool DictC::LookupWord(const std::wstring& word, std::wstring& result, int& found) {
  return LookupWordBlankFreeHead(*this, word, result, found);
}

bool DictC::FindBaseForm(const std::wstring& word, std::wstring& baseForm) {
  return FindBaseFormInTables(*this, word, baseForm);
}

// --- candidate look-ups ---

CandidateLookup DictC::LookupPhraseCandidate(const std::wstring& phrase) {
  CandidateLookup answer;
  const std::wstring p = WithoutJoiners(phrase);
  std::vector<std::wstring> keys;
  std::wstring numbers;
  BuildCaptureCandidates(p, keys, numbers);
  keys.push_back(RemoveBlanks(p));
  auto notFound = [&] {
    answer.entry = p + L"^";
    answer.key = p;
    return answer;
  };
  for (const std::wstring& h : keys) {
    std::wstring value;
    if (LookupTemplate(h, value)) {
      answer.entry = h + L"^" + value;
      answer.key = h;
      if (!numbers.empty()) {
        value = FillDigitAndMonthSlots(value, numbers);
        answer.entry = RemoveBlanks(p) + L"^" + value;
      }
      answer.status = 1;
      if (!value.empty()) {
        answer.found = true;
        return answer;
      }
    }
    KeyProbe probed = ProbeKey(*this, h);
    if (probed.known) answer.status = 1;
    if (probed.outcome == KeyOutcome::Found) {
      answer.found = true;
      answer.entry = std::move(probed.entry);
      answer.key = std::move(probed.matched);
      return answer;
    }
    if (probed.outcome == KeyOutcome::Stop) return notFound();
  }
  if (answer.status == 0) RememberMiss(p);
  return notFound();
}

bool DictC::LookupSlotCandidate(const std::wstring& phrase, std::wstring& entry, int& status) {
  status = 0;
  std::vector<std::wstring> keys;
  std::wstring numbers, replaceables;
  BuildSlotCandidates(phrase, keys, numbers, replaceables);
  const std::wstring blankFree = RemoveBlanks(phrase);
  for (std::wstring e : keys) {
    std::wstring captures = replaceables;
    RenumberReplaceableSlots(e, captures);
    std::wstring value;
    if (LookupTemplate(e, value)) {
      entry = e + L"^" + value;
      if (!numbers.empty()) {
        value = FillDigitAndMonthSlots(value, numbers);
        entry = blankFree + L"^" + value;
      }
      if (!replaceables.empty()) {
        value = FillChineseReplaceableSlots(value, captures);
        entry = blankFree + L"^" + value;
      }
      status = 1;
      if (!value.empty()) return true;
    }
    KeyProbe probed = ProbeKey(*this, e);
    if (probed.known) status = 1;
    if (probed.outcome == KeyOutcome::Found) {
      entry = std::move(probed.entry);
      return true;
    }
    if (probed.outcome == KeyOutcome::Stop) return false;
  }
  if (status == 0) RememberMiss(phrase);
  entry = phrase + L"^";
  return false;
}

// --- the two passes ---

void DictC::MatchPhrases(const std::wstring& sentence, std::wstring& phraseText,
                         std::vector<std::wstring>& phrases, std::vector<std::wstring>& secondPhrases,
                         std::vector<std::wstring>& entries) {
  // Copied first: the caller may pass one string as sentence and phraseText.
  const std::vector<std::wstring> tokens = TokensToEnd(sentence);
  phrases.clear();
  phraseText.clear();
  auto emit = [&](const std::wstring& unit, const std::wstring& entry, const std::wstring& written) {
    phrases.push_back(unit);
    secondPhrases.push_back(unit);
    entries.push_back(entry);
    phraseText += L' ';
    phraseText += written;
  };
  for (std::size_t i = 0; tokens[i] != kEndToken;) {
    std::wstring unit = tokens[i], entry = unit + L"^", unitKey;
    std::size_t unitCount = 1, count = 1;
    std::wstring candidate = WithoutJoiners(unit);
    while (true) {
      const CandidateLookup looked = LookupPhraseCandidate(candidate);
      const bool hit = looked.found;
      const std::wstring& key = looked.key;
      if (hit) {
        unit = candidate;
        entry = looked.entry;
        unitKey = key;
        unitCount = count;
      } else if (looked.status == 0) {
        emit(RemoveBlanks(unit), entry, unitCount > 1 ? unitKey : unit);
        break;
      }
      if (tokens[i + count] == kEndToken) {
        if (count > unitCount) {
          emit(unit, entry, unitCount > 1 ? unitKey : unit);
          break;
        }
        // The phrase reaches the end: written as its last look-up wrote it.
        emit(unit, entry, hit ? key : WithoutJoiners(unit));
        common::TrimLeftChar(phraseText, L' ');
        return;
      }
      candidate += L' ';
      candidate += WithoutJoiners(tokens[i + count]);
      ++count;
    }
    i += unitCount;
  }
  common::TrimLeftChar(phraseText, L' ');
}

void DictC::TranslateSentence(const std::wstring& sentence, std::vector<std::wstring>& units,
                              std::vector<std::wstring>& secondUnits,
                              std::vector<std::wstring>& entries) {
  units.clear();
  secondUnits.clear();
  entries.clear();
  if (sentence.empty()) return;
  std::wstring phraseText = sentence;
  std::vector<std::wstring> phrases, secondPhrases, passEntries;
  MatchPhrases(phraseText, phraseText, phrases, secondPhrases, passEntries);
  const std::vector<std::wstring> tokens = TokensToEnd(WithoutJoiners(phraseText));
  auto entryAt = [&](std::size_t k) { return k < passEntries.size() ? passEntries[k] : tokens[k] + L"^"; };
  auto emit = [&](const std::wstring& unit, const std::wstring& entry) {
    std::wstring text = common::StripUnitMarkup(unit);
    secondUnits.push_back(text);
    units.push_back(std::move(text));
    entries.push_back(entry);
  };
  for (std::size_t i = 0; tokens[i] != kEndToken;) {
    std::wstring unit = tokens[i], entry = entryAt(i);
    std::size_t unitCount = 1, count = 1;
    while (true) {
      if (count > 1) {
        std::wstring found;
        int status = 0;
        std::wstring candidate = Joined(tokens, i, count);
        if (LookupSlotCandidate(candidate, found, status)) {
          unit = std::move(candidate);
          entry = std::move(found);
          unitCount = count;
        } else if (status == 0) {
          emit(unit, entry);
          break;
        }
      }
      if (tokens[i + count] == kEndToken) {
        emit(unit, entry);
        if (count == unitCount) return;
        break;
      }
      ++count;
    }
    i += unitCount;
  }
}

// --- segmentation ---

std::wstring DictC::SegmentText(const std::wstring& text) {
  std::wstring spaced = SpacePunctuation(text);
  common::TrimWhiteSpace(spaced);
  if (common::CountWords(spaced) < 2) return text;
  std::vector<std::wstring> tokens = TokensToEnd(spaced);
  tokens.pop_back();
  const std::size_t n = tokens.size();
  std::wstring segmented;
  auto record = [&](std::size_t from, std::size_t count) {
    segmented += RemoveBlanks(WithoutJoiners(Joined(tokens, from, count)));
    segmented += L'|';
  };
  for (std::size_t i = 0; i < n;) {
    std::size_t unitCount = 1, count = 1;
    std::wstring candidate = WithoutJoiners(tokens[i]);
    bool finished = false;
    while (true) {
      const CandidateLookup looked = LookupPhraseCandidate(candidate);
      if (looked.found)
        unitCount = count;
      else if (looked.status == 0)
        break;
      const std::size_t next = i + count;
      if (next == n) {
        finished = count == unitCount;
        break;
      }
      // The first unit is never joined to a last token of one character.
      if (segmented.empty() && i == 0 && next + 1 == n && tokens[next].size() == 1) break;
      candidate += L' ';
      candidate += WithoutJoiners(tokens[next]);
      ++count;
    }
    record(i, unitCount);
    if (finished) break;
    i += unitCount;
  }
  std::wstring tokenList;
  for (const std::wstring& token : tokens) tokenList += token + L"|";
  if (segmented == tokenList) return text + L"^" + tokenList + L"^";
  return text + L"^" + segmented + L"^" + tokenList + L"^";
}

}  // namespace dict
