// The phrase templates of the Chinese member: the two recognisers that turn a phrase into
// template keys with number and replaceable slots, and the slot writers.
#include <string_view>

#include "common/StringUtil.h"
#include "common/TextClass.h"
#include "common/TextHelpers.h"
#include "dict/DictC.h"
#include "dict/EngineTemplates.h"
#include "dict/SpacedText.h"

namespace dict {
namespace {

// Month numbers as the writer takes them: "1" to "12", and "01" to "09".
int MonthOfCapture(std::wstring_view capture) {
  // The zero is dropped only from a two-character capture, so "05" becomes "5", while "0" and "00"
  // still start with a zero at the next test and give 0.
  if (capture.size() == 2 && capture[0] == L'0') capture.remove_prefix(1);
  if (capture.empty() || capture.size() > 2 || capture[0] == L'0') return 0;
  int month = 0;
  for (wchar_t c : capture) {
    if (c < L'0' || c > L'9') return 0;
    month = month * 10 + (c - L'0');
  }
  // 0 means no month: "12" gives 12, "13" gives 0.
  return month <= 12 ? month : 0;
}

// The tokens of a text, runs of blanks giving none.
std::vector<std::wstring> Tokens(const std::wstring& text) {
  std::vector<std::wstring> tokens;
  // The added blank closes the last token, since the loop runs only while a blank is left.
  std::wstring rest = text + L" ";
  while (rest.find(L' ') != std::wstring::npos) {
    std::wstring token = common::PopToken(rest, L' ');
    if (token.empty()) break;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// The key is compared with a and b alone, not with the list, so a key already in candidates is
// added again.
void AddIfNew(std::vector<std::wstring>& candidates, std::wstring key, const std::wstring& a,
              const std::wstring& b) {
  if (key != a && key != b) candidates.push_back(std::move(key));
}

}  // namespace

// Takes the captures off the front of the list, the first for slot 1, and leaves in captures those
// past kLastFilledSlot. With "5|20", slot 1 gets 5 as digits and as a month name; slot 2 gets 20
// as digits only, because 20 is no month.
std::wstring FillDigitAndMonthSlots(std::wstring value, std::wstring& captures) {
  for (int number = 1; number <= kLastFilledSlot && !captures.empty(); ++number) {
    const std::wstring capture = common::PopToken(captures, L'|');
    // The closing "/}" is part of the text searched for, so number 1 cannot match the start of a
    // slot numbered 12.
    const std::wstring n = std::to_wstring(number) + L"/}";
    common::ReplaceAllWide(value, std::wstring(kDigitSlot) + n, capture);
    if (int month = MonthOfCapture(capture)) {
      common::ReplaceAllWide(value, std::wstring(kMonthSlot) + n, MonthName(month, false));
      common::ReplaceAllWide(value, L"{\\mon" + n, MonthName(month, true));
    }
  }
  return value;
}

std::wstring FillChineseReplaceableSlots(std::wstring value, std::wstring& captures) {
  // An empty value returns before anything is popped, so the captures stay whole for the caller.
  if (value.empty()) return value;
  for (int number = 1; number <= kLastFilledSlot && !captures.empty(); ++number) {
    const std::wstring capture = common::PopToken(captures, L'|');
    common::ReplaceAllWide(value, SlotText(kReplaceableSlot, number), capture);
  }
  return value;
}

bool DictC::LookupTemplate(const std::wstring& candidate, std::wstring& value) const {
  // The qualifier is needed: inside the class the plain name would find this method instead of the
  // namespace function.
  return dict::LookupTemplate(updateTable.get(), candidate, value);
}

bool DictC::IsReplaceableWord(const std::wstring& word, const std::wstring& tagField) const {
  int termFlag = 0;
  if (!dict::IsReplaceableWord(word, tagField, termFlag)) return false;
  // A word of one character passes only with termFlag 1, which the shared test sets; longer words
  // need no flag.
  return word.size() >= 2 || termFlag == 1;
}

// Collects other spellings of the phrase as keys: without blanks, with punctuation spaced, then
// with each number token turned into a numbered slot. The phrase itself is not added. The numbers
// are listed in slot order, so "5|20" belongs to slots 1 and 2, the form FillDigitAndMonthSlots
// reads.
void DictC::BuildCaptureCandidates(const std::wstring& phrase, std::vector<std::wstring>& candidates,
                                   std::wstring& numbers) const {
  candidates.clear();
  numbers.clear();
  const std::wstring blankFree = RemoveBlanks(phrase);
  if (phrase.find(L' ') != std::wstring::npos) candidates.push_back(blankFree);
  const std::wstring spaced = SpacePunctuation(phrase);
  if (spaced != phrase) candidates.push_back(spaced);
  std::wstring templ;
  int count = 0;
  for (const std::wstring& token : Tokens(spaced)) {
    templ += L' ';
    if (IsNumberToken(token)) {
      templ += CaptureUnit(kDigitSlot, ++count, token);
      numbers += L"|" + token;
    } else {
      templ += token;
    }
  }
  common::TrimLeftChar(templ, L' ');
  common::TrimLeftChar(numbers, L'|');
  // A template equal to one of these forms holds no new slot, so it would only repeat a key.
  if (templ.empty() || templ == phrase || templ == spaced || templ == blankFree) return;
  std::wstring joined = RemoveBlanks(templ);
  if (joined != phrase) candidates.push_back(std::move(joined));
}

// Builds keys in which numbers and replaceable words are slots, then variants with some words put
// back. Numbers and replaceable words are counted separately, each from 1, and their captures go
// into two lists in the same order as their slots.
SlotCandidates DictC::BuildSlotCandidates(const std::wstring& phrase) {
  SlotCandidates built;
  std::vector<std::wstring>& candidates = built.keys;
  std::wstring& numbers = built.numbers;
  std::wstring& replaceables = built.replaceables;
  const std::wstring blankFree = RemoveBlanks(phrase);
  if (phrase.find(L' ') != std::wstring::npos) candidates.push_back(blankFree);
  candidates.push_back(phrase);
  int count = 0, slots = 0;
  std::wstring templ;
  std::wstring words[3];
  CaptureLists present;  // units the phrase pass left in a token
  for (const std::wstring& token : Tokens(phrase)) {
    // Units already in the token advance the count first, so the next number token gets a number
    // not yet taken.
    count += ReadBackCaptureUnits(token, present).numbers;
    numbers += present.numbers;
    // Cleared for each token, or the numbers of one token would be appended again with the next.
    present = CaptureLists{};
    templ += L' ';
    std::wstring value;
    if (IsNumberToken(token)) {
      templ += SlotText(kDigitSlot, ++count);
      numbers += L"|" + token;
    } else if (LookupValue(token, value) &&
               IsReplaceableWord(token, common::GetCaretField4(token + L"^" + value))) {
      if (value.empty()) value = token;
      templ += SlotText(kReplaceableSlot, ++slots);
      // Only the first choice of the first field is captured: a value "a|b^c" gives "a".
      replaceables += L"|" + common::FirstToken(common::FirstToken(value, L'^'), L'|');
      // Only the first three words are remembered for giving back; later slots stay slots in every
      // key.
      if (slots <= 3) words[slots - 1] = token;
    } else {
      templ += token;
    }
  }
  common::TrimLeftChar(templ, L' ');
  common::TrimLeftChar(numbers, L'|');
  if (templ.empty() || templ == phrase || templ == blankFree) return built;
  const std::wstring slotted = RemoveBlanks(templ);
  if (slotted != phrase) candidates.push_back(slotted);
  if (words[0].empty()) return built;
  // The template with the words of the given slots back in place, most general first.
  auto giveBack = [&](std::initializer_list<int> slotNumbers) {
    AddIfNew(candidates, WithWordsGivenBack(slotted, slotNumbers, words), phrase, templ);
  };
  giveBack({1});
  if (words[1].empty()) return built;
  giveBack({2});
  giveBack({1, 2});
  if (words[2].empty()) return built;
  // Within this list, keys with one word given back come before those with two, and the key with
  // all three back comes last.
  for (auto slotNumbers : {std::initializer_list<int>{3}, {2}, {1}, {1, 2}, {1, 3}, {2, 3}, {1, 2, 3}})
    giveBack(slotNumbers);
  return built;
}

}  // namespace dict
