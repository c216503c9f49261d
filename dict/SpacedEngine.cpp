// The look-ups and candidate keys of the spaced sentence engine; the two passes are in
// SpacedEnginePasses.cpp.
#include "dict/SpacedEngine.h"

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/EngineWordLookup.h"

namespace dict {
namespace {

// The next blank-separated token of rest (runs of blanks give none); false at the end.
bool NextToken(std::wstring& rest, std::wstring& token) {
  // A token counts only when a blank follows it, so callers append one to the phrase; "a b " gives
  // "a", then "b", then the end.
  if (rest.find(L' ') == std::wstring::npos) return false;
  token = common::PopToken(rest, L' ');
  return !token.empty();
}

// The template form of a phrase and its lower-case form, each only where it is new.
void AddTemplateForms(const std::wstring& phrase, const std::wstring& templ,
                      std::vector<std::wstring>& candidates, common::CaseMapping mapping) {
  // A template equal to the phrase would only repeat a key that the phrase forms already supply.
  if (templ.empty() || templ == phrase) return;
  candidates.push_back(templ);
  std::wstring lower = common::ToLowerText(templ, mapping);
  if (lower != templ) candidates.push_back(std::move(lower));
}

// The boundary test leaves a two-word phrase whole before these (a substring test, so "|"
// and the empty word count too).
constexpr std::wstring_view kBoundaryPunctuation =
    L",|.||[|]|，|。|？|、|；|：|‘|’|“|”|［|］|｛|｝";

}  // namespace

// --- word look-up ---

WordLookup SpacedEngine::LookupWord(const std::wstring& word) {
  return LookupWordInTables(*this, word, WordLookupUsesTemplates());
}

void SpacedEngine::GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) {
  // Keeps the default phraseCase, unlike GetPhraseForms; LookupWord and FindBaseForm reach this
  // list through the interface.
  EnglishBaseForms(word, apsTable.get(), forms, BaseFormRules{.caseMapping = LetterCase()});
}

bool SpacedEngine::FindBaseForm(const std::wstring& word, std::wstring& baseForm) {
  return FindBaseFormInTables(*this, word, baseForm);
}

void SpacedEngine::GetPhraseForms(const std::wstring& phrase, std::vector<std::wstring>& forms) {
  EnglishBaseForms(phrase, apsTable.get(), forms,
                   BaseFormRules{.phraseCase = true, .caseMapping = LetterCase()});
}

std::wstring SpacedEngine::ClassifyToken(std::wstring_view token) const {
  // The qualifier is needed: without it the name would find this method again and recurse without
  // end. The same holds for the two methods below.
  return dict::ClassifyToken(token);
}

bool SpacedEngine::IsReplaceableWord(const std::wstring& word, const std::wstring& tagField,
                                     int& termFlag) const {
  return dict::IsReplaceableWord(word, tagField, termFlag);
}

bool SpacedEngine::LookupTemplate(const std::wstring& candidate, std::wstring& value) const {
  return dict::LookupTemplate(updateTable.get(), candidate, value);
}

bool SpacedEngine::LookupTermOrBaseEntry(const std::wstring& text, std::wstring& result,
                                         int& known) {
  // Result is "form^value" for a hit, "text^" when nothing held the text, and "" when a hidden
  // head or a remembered miss ended the search.
  TermOrBaseHit hit = FindInTermFileOrBase(*this, text);
  known = hit.known;
  result.clear();
  if (hit.outcome == TermOrBaseHit::Outcome::Found) {
    result = hit.form + L"^" + hit.value;
    // An excluded entry counts as unknown and as not found, although result still holds its line.
    known = IsEntryExcluded(result) ? 0 : 1;
    return known == 1;
  }
  if (hit.outcome == TermOrBaseHit::Outcome::None) result = text + L"^";
  return false;
}

bool SpacedEngine::LookupWithoutPunctuation(const std::wstring& word, std::wstring& value,
                                            int& status) {
  TermOrBaseHit hit = FindInTermFileOrBase(*this, word);
  // Set even when the search fails, so a caller can tell a known prefix from an unknown word.
  status = hit.known;
  value = hit.value;
  return hit.outcome == TermOrBaseHit::Outcome::Found;
}

// --- candidate keys ---

void SpacedEngine::BuildCaptureCandidates(const std::wstring& phrase,
                                          std::vector<std::wstring>& candidates,
                                          CaptureLists& lists) {
  // The phrase's own forms come first, so an entry for the literal words wins over a template.
  GetPhraseForms(phrase, candidates);
  int numbers = 0;
  int months = 0;
  std::wstring templ;
  std::wstring rest = phrase + L" ";
  std::wstring token;
  while (NextToken(rest, token)) {
    std::wstring piece;
    // Tested before the number and month classes, so a unit joined earlier stays whole and takes
    // no slot.
    if (token.find(kUnitJoiner) != std::wstring::npos) {
      piece = JoinerToBlanks(token);
    } else if (IsNumberClassCode(ClassifyToken(token))) {
      piece = CaptureUnit(kDigitSlot, ++numbers, token);
      // Items are added in slot order, so the item for slot n is the nth after the leading bar:
      // two numbers 3 and 5 give "|3|5".
      lists.numbers += L"|" + token;
    } else if (MonthNumberOfToken(token) != 0) {
      piece = CaptureUnit(kMonthSlot, ++months, token);
      lists.months += L"|" + token;
    } else {
      piece = token;
    }
    templ += L" " + piece;
  }
  // Each piece was added with a blank before it; without this trim an unchanged phrase would never
  // equal its template.
  common::TrimLeftChar(templ, L' ');
  AddTemplateForms(phrase, templ, candidates, LetterCase());
}

void SpacedEngine::BuildSlotCandidates(const std::wstring& phrase,
                                       std::vector<std::wstring>& candidates,
                                       CaptureLists& lists) {
  GetPhraseForms(phrase, candidates);
  int numbers = 0, months = 0, replaceables = 0;
  std::wstring templ, firstWord, secondWord;
  std::wstring rest = phrase + L" ";
  std::wstring token;
  while (NextToken(rest, token)) {
    // A unit built earlier may already hold captures. Counting them first lets the slots go on
    // from there: after one held number, the next number in the phrase takes slot 2.
    const CaptureCounts held = ReadBackCaptureUnits(token, lists);
    numbers += held.numbers;
    months += held.months;
    bool joined = token.find(kUnitJoiner) != std::wstring::npos;
    if (joined) token = JoinerToBlanks(token);
    std::wstring piece = token;
    std::wstring value;
    // Only the number test leaves out joined units. They still reach the look-up below, now with
    // blanks, so a whole phrase can fill a replaceable slot.
    if (!joined && IsNumberClassCode(ClassifyToken(token))) {
      piece = SlotText(kDigitSlot, ++numbers);
      lists.numbers += L"|" + token;
    } else if (MonthNumberOfToken(token) != 0) {
      piece = SlotText(kMonthSlot, ++months);
      lists.months += L"|" + token;
    } else if (LookupValue(token, value)) {
      int termFlag = 0;
      // The head is put back in front because the field is counted on a full entry line.
      if (IsReplaceableWord(token, common::GetCaretField4(token + L"^" + value), termFlag)) {
        piece = SlotText(kReplaceableSlot, ++replaceables);
        // Keeps only the first translation: a value "x|y^|^n^|" adds "|x".
        lists.replaceables += L"|" + common::FirstToken(common::FirstToken(value, L'^'), L'|');
        // Only the first two replaceable words are kept, so later ones always stay slots in the
        // keys below.
        if (replaceables == 1) firstWord = token;
        if (replaceables == 2) secondWord = token;
      }
    }
    templ += L" " + piece;
  }
  common::TrimLeftChar(templ, L' ');
  // Stops here when no slot was made, as there is then nothing to give back.
  if (templ.empty() || templ == phrase) return;
  AddTemplateForms(phrase, templ, candidates, LetterCase());
  // The template with replaceable words given back, for heads that keep those words; a word
  // given back at the start of a sentence stands in capitals, so its lower-case form follows.
  auto addGivenBack = [&](std::wstring key) {
    if (key == phrase || key == templ) return;
    std::wstring lower = common::ToLowerText(key, LetterCase());
    candidates.push_back(std::move(key));
    if (lower != candidates.back() && lower != phrase) candidates.push_back(std::move(lower));
  };
  const std::wstring slotOne = SlotText(kReplaceableSlot, 1);
  const std::wstring slotTwo = SlotText(kReplaceableSlot, 2);
  if (!firstWord.empty()) {
    std::wstring key = templ;
    // With words A and B in slots 1 and 2, the keys follow in this order: A with slot 2, slot 1
    // with B, then A with B.
    common::ReplaceAllWide(key, slotOne, firstWord);
    addGivenBack(std::move(key));
  }
  if (!firstWord.empty() && !secondWord.empty()) {
    std::wstring key = templ;
    common::ReplaceAllWide(key, slotTwo, secondWord);
    // Passes a copy, because key is filled further for the last form.
    addGivenBack(key);
    common::ReplaceAllWide(key, slotOne, firstWord);
    addGivenBack(std::move(key));
  }
}

// --- candidate look-ups ---

CandidateLookup SpacedEngine::LookupPhraseCandidate(const std::wstring& candidateText) {
  CandidateLookup looked;
  const std::wstring candidate = JoinerToBlanks(candidateText);
  std::vector<std::wstring> keys;
  CaptureLists lists;
  BuildCaptureCandidates(candidate, keys, lists);
  // Resets entry and key, which an empty template value may have set on the way, but keeps status
  // for the caller.
  auto notFound = [&] {
    looked.entry = candidate + L"^";
    looked.key = BlanksToJoiner(candidate);
    return looked;
  };
  bool missed = false;
  for (const std::wstring& key : keys) {
    // A remembered miss rules out the remaining plain keys only; keys with a slot are still tried,
    // since a template may match them.
    if (missed && !HoldsSlot(key)) continue;
    WordProbe probe = ProbeWordTables(key);
    KeyAnswer answer = JudgePhraseKey(probe);
    if (answer.known) looked.status = 1;
    if (answer.verdict == KeyVerdict::Match) {
      looked.found = true;
      looked.entry = key + L"^" + *probe.value;
      looked.key = BlanksToJoiner(key);
      return looked;
    }
    if (answer.verdict == KeyVerdict::Stop && probe.kind == WordProbe::Kind::Miss) {
      missed = true;
      continue;
    }
    // What remains here is a hidden head. It ends the search before RememberMiss, so hiding an
    // entry is not turned into a miss.
    if (answer.verdict == KeyVerdict::Stop) return notFound();
    // A prefix goes to the next key without asking the templates; only a key absent from the word
    // tables reaches LookupTemplate.
    if (answer.verdict == KeyVerdict::Next) continue;
    std::wstring value;
    if (!LookupTemplate(key, value)) continue;
    looked.status = 1;
    // Filled captures are reported under the candidate as written, not under the template.
    looked.entry = (FillTemplateValue(value, lists, nullptr) ? candidate : key) + L"^" + value;
    looked.key = BlanksToJoiner(key);
    // An empty template value shows that the key is known but gives no translation, so the search
    // goes on with status 1.
    if (!value.empty()) {
      looked.found = true;
      return looked;
    }
  }
  // A candidate held in some form, such as a prefix of a longer phrase, must not be remembered as
  // a miss, or later passes could not grow through it.
  if (looked.status == 0) RememberMiss(candidate);
  return notFound();
}

SpacedEngine::SlotKeyAnswer SpacedEngine::TrySlotKey(std::wstring key,
                                                     const std::wstring& candidate,
                                                     const CaptureLists& lists) {
  SlotKeyAnswer answer;
  // A copy, because renumbering changes the list along with the key, and the same lists serve the
  // other keys of this candidate.
  std::wstring replaceables = lists.replaceables;
  RenumberReplaceableSlots(key, replaceables);
  std::wstring value;
  // Templates are asked before the word tables here, the reverse of LookupPhraseCandidate. An
  // empty template value falls through to the tables with known already set.
  if (LookupTemplate(key, value)) {
    answer.known = true;
    std::wstring entry =
        (FillTemplateValue(value, lists, &replaceables) ? candidate : key) + L"^" + value;
    if (!value.empty()) {
      answer.entry = std::move(entry);
      return answer;
    }
  }
  WordProbe probe = ProbeWordTables(key);
  KeyAnswer judged = JudgePhraseKey(probe);
  if (judged.known) answer.known = true;
  if (judged.verdict == KeyVerdict::Match) {
    answer.entry = key + L"^" + *probe.value;
    return answer;
  }
  // A miss and a hidden head share the verdict Stop and are split here: the caller goes on with
  // slot keys after a miss and gives up after a hidden head.
  answer.missed = judged.verdict == KeyVerdict::Stop && probe.kind == WordProbe::Kind::Miss;
  answer.stop = judged.verdict == KeyVerdict::Stop && !answer.missed;
  return answer;
}

bool SpacedEngine::LookupSlotCandidate(const std::wstring& candidate, std::wstring& entry,
                                       int& status, const std::wstring& rawCandidate) {
  status = 0;
  entry.clear();
  std::vector<std::wstring> keys;
  CaptureLists lists;
  // Keys come from the raw text, while the entry line and the remembered miss use candidate.
  BuildSlotCandidates(rawCandidate, keys, lists);
  bool stop = false, missed = false;
  for (const std::wstring& key : keys) {
    if (missed && !HoldsSlot(key)) continue;
    const SlotKeyAnswer answer = TrySlotKey(key, candidate, lists);
    if (answer.known) status = 1;
    if (answer.entry) {
      entry = *answer.entry;
      return true;
    }
    if (answer.stop) {
      stop = true;
      break;
    }
    // Once set it stays set, so a later key that is merely absent does not bring the plain keys
    // back.
    missed = missed || answer.missed;
  }
  if (!stop && status == 0) RememberMiss(candidate);
  entry = candidate + L"^";
  return false;
}

int SpacedEngine::CheckPhraseBoundary(std::wstring& phrase, const std::wstring& nextWord,
                                      std::wstring& pair, int) {
  // Tests whether the last word of the phrase belongs with the next word instead. Returns 0 to
  // leave the phrase alone, 1 when the pair has an entry, 2 when the pair is only known, for
  // example as the start of a longer one.
  if (common::CountWords(phrase) < 2) return 0;
  if (kBoundaryPunctuation.find(nextWord) != std::wstring_view::npos) return 0;
  std::wstring words = JoinerToBlanks(phrase);
  std::wstring last = common::PopLastToken(words, L' ');
  // For "take care" before "of" the pair is "care of". It is handed back even when the result is
  // 0.
  pair = last + L" " + nextWord;
  std::wstring result;
  int known = 0;
  bool found = LookupTermOrBaseEntry(pair, result, known);
  if (!found && known == 0) return 0;
  // Written back with blanks for joiners, so the last word is no longer tied to the words before
  // it.
  phrase = words + L" " + last;
  return found ? 1 : 2;
}

}  // namespace dict
