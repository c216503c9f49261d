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

WordLookup DictC::LookupWord(const std::wstring& word) {
  return LookupWordBlankFreeHead(*this, word);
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
  auto [keys, numbers, replaceables] = BuildSlotCandidates(phrase);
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

namespace {

// One unit the phrase pass may take from a token on: its length in tokens, its text (spaced),
// its entry and the key the phrase text writes for it.
struct UnitChoice {
  std::size_t count = 1;
  std::wstring text, entry, key;
  bool hit = false;
};

// A cut's cost: its units, then its units of one Chinese character that claims seldom write
// alone, fewer being better; then the squares of its units' lengths, more being better (为 /
// 上腔室 before 为上 / 腔室: the cut that keeps the longer word).
struct CutCost {
  std::size_t units = 0, singles = 0, squares = 0;
  bool operator<(const CutCost& other) const {
    if (units != other.units) return units < other.units;
    if (singles != other.singles) return singles < other.singles;
    return squares > other.squares;
  }
};

// A unit of one Chinese character that is no particle, preposition, place word, measure word or
// direction after a verb, which running text writes alone ("的", "于", "上", "个", "以 ... 计",
// "送 / 入"), nor a part that ends the name of a part after the word that says which ("层",
// "板", "箱": 混凝土 / 层, 主轴 / 箱): a cut that leaves one is mostly a cut across a word (固定座 /
// 体 for 固定 / 座体, 后排 / 放 for 后 / 排放, 混凝 / 土层 for 混凝土 / 层, 入球 / 磨机 for 入 /
// 球磨机). 体 is left out: it ends a part only after a part (壳体).
bool IsCharacterLeftAlone(const std::wstring& text) {
  static constexpr std::wstring_view kAlone =
      L"的地得和与及或并且而在于为是将由从对以被把向至到上下中内外前后间时处其该各每个种使用按经沿"
      L"有无不可能应也均都即则若当再又已所计入出"
      L"层板壳腔室壁管轴环圈座架槽孔杆框罩盘筒桶箱件块柱梁轨罐仓盒膜网垫簧嘴臂爪";
  if (text.size() != 1) return false;
  const wchar_t c = text[0];
  const bool han = (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
  return han && kAlone.find(c) == std::wstring_view::npos;
}

}  // namespace

PhrasePass DictC::MatchPhrases(const std::wstring& sentence) {
  PhrasePass pass;
  std::wstring& phraseText = pass.phraseText;
  const std::vector<std::wstring> tokens = TokensToEnd(sentence);
  const std::size_t n = tokens.size() - 1;
  // From each token the units the tables know, grown a token at a time while a table knows the
  // phrase or a longer one; whether that growth ran into the end of the sentence.
  std::vector<std::vector<UnitChoice>> choices(n);
  std::vector<bool> reachedEnd(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    choices[i].push_back({1, tokens[i], tokens[i] + L"^", L"", false});
    std::wstring candidate = WithoutJoiners(tokens[i]);
    for (std::size_t count = 1;; ++count) {
      CandidateLookup looked = LookupPhraseCandidate(candidate);
      if (looked.found) {
        UnitChoice hit{count, candidate, std::move(looked.entry), std::move(looked.key), true};
        if (count == 1)
          choices[i].front() = std::move(hit);
        else
          choices[i].push_back(std::move(hit));
      } else if (looked.status == 0) {
        break;
      }
      if (tokens[i + count] == kEndToken) {
        reachedEnd[i] = true;
        break;
      }
      candidate += L' ';
      candidate += WithoutJoiners(tokens[i + count]);
    }
  }
  // The best cut of the sentence from each token to its end: the fewest units, then the fewest
  // characters left alone; between cuts as good, the longer unit first, as the longest match
  // takes it. Linear in the text: a token's units are as many as its longest word is long.
  std::vector<CutCost> best(n + 1);
  std::vector<std::size_t> taken(n, 0);
  for (std::size_t i = n; i-- > 0;) {
    bool first = true;
    for (std::size_t c = choices[i].size(); c-- > 0;) {
      const UnitChoice& choice = choices[i][c];
      CutCost cost = best[i + choice.count];
      ++cost.units;
      cost.squares += choice.count * choice.count;
      if (IsCharacterLeftAlone(WithoutJoiners(choice.text))) ++cost.singles;
      if (first || cost < best[i]) {
        best[i] = cost;
        taken[i] = c;
        first = false;
      }
    }
  }
  for (std::size_t i = 0; i < n;) {
    const UnitChoice& unit = choices[i][taken[i]];
    // A unit whose growth ran into the end is listed spaced, one that ended its growth
    // blank-free; the last unit of the sentence is written as its look-up wrote it.
    std::wstring written = unit.count > 1 ? unit.key : unit.text;
    if (reachedEnd[i] && i + unit.count == n) written = unit.hit ? unit.key : WithoutJoiners(unit.text);
    const std::wstring listed = reachedEnd[i] ? unit.text : RemoveBlanks(unit.text);
    pass.phrases.push_back(listed);
    pass.secondPhrases.push_back(listed);
    pass.entries.push_back(unit.entry);
    phraseText += L' ';
    phraseText += written;
    i += unit.count;
  }
  common::TrimLeftChar(phraseText, L' ');
  return pass;
}

SentenceUnits DictC::TranslateSentence(const std::wstring& sentence) {
  SentenceUnits result;
  std::vector<std::wstring>& units = result.units;
  std::vector<std::wstring>& secondUnits = result.sourceUnits;
  std::vector<std::wstring>& entries = result.entries;
  if (sentence.empty()) return result;
  const PhrasePass pass = MatchPhrases(sentence);
  const std::vector<std::wstring>& passEntries = pass.entries;
  const std::vector<std::wstring> tokens = TokensToEnd(WithoutJoiners(pass.phraseText));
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
        if (count == unitCount) return result;
        break;
      }
      ++count;
    }
    i += unitCount;
  }
  return result;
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
