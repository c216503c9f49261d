/*
 * Carries the words, numbers and month names caught in a text through a template look-up and back
 * into the value that is found. CaptureUnit wraps a caught token, ReadBackCaptureUnits gathers
 * such tokens into "|" lists, ReduceCaptureUnits strips them from a candidate so that it can equal
 * a template head in LookupTemplate, and FillTemplateValue puts the lists into the value's slots.
 * Captures and slots are matched by position alone, so a list must stay in slot order. Nothing is
 * kept between calls; lists and counts belong to the caller.
 */
#include "dict/EngineTemplates.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/StringUtil.h"
#include "common/TextClass.h"
#include "common/TextHelpers.h"

namespace dict {
namespace {

constexpr std::wstring_view kUnitJoin = L"|=|";
constexpr std::wstring_view kUnitClose = L"/}";

// Index i holds month i + 1: the full name, then the short one.
constexpr std::array<std::array<std::wstring_view, 2>, 12> kMonthNames{{
    {L"January", L"Jan."},   {L"February", L"Feb."}, {L"March", L"Mar."},
    {L"April", L"Apr."},     {L"May", L"May."},      {L"June", L"Jun."},
    {L"July", L"Jul."},      {L"August", L"Aug."},   {L"September", L"Sep."},
    {L"October", L"Oct."},   {L"November", L"Nov."}, {L"December", L"Dec."},
}};

// With lowerCase, text must already be in small letters, as only the table's names are lowered
// here: "jan." meets "Jan." at index 0 and gives 1.
int MonthNumberOf(std::wstring_view text, bool lowerCase) {
  for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
    for (std::wstring_view name : kMonthNames[i]) {
      if (lowerCase ? text == common::ToLowerText(name) : text == name) return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

// The text between the "|=|" at or after from and the "/}" after it; nullopt when either is
// missing.
std::optional<std::wstring_view> UnitText(std::wstring_view token, std::size_t from) {
  std::size_t join = token.find(kUnitJoin, from);
  if (join == std::wstring_view::npos) return std::nullopt;
  std::size_t close = token.find(kUnitClose, join);
  if (close == std::wstring_view::npos) return std::nullopt;
  std::size_t start = join + kUnitJoin.size();
  return token.substr(start, close > start ? close - start : 0);
}

void AppendCapture(std::wstring& list, std::wstring_view text) {
  list += L'|';
  list += text;
}

}  // namespace

std::wstring JoinerToBlanks(std::wstring_view text) {
  std::wstring out(text);
  std::replace(out.begin(), out.end(), kUnitJoiner, L' ');
  return out;
}

std::wstring BlanksToJoiner(std::wstring_view text) {
  std::wstring out(text);
  std::replace(out.begin(), out.end(), L' ', kUnitJoiner);
  return out;
}

std::wstring ClassifyToken(std::wstring_view token) {
  std::wstring code = common::CharClassSignature(token);
  // The dictionaries ask where the first "-" stands: a leading one is a sign, whatever follows.
  if (code.ends_with(L"M-") && token.front() == L'-') code.resize(code.size() - 2);
  return code;
}

// "12000" trims to "12" and passes, "-1" passes no test, and an empty code or one of zeros alone
// trims to nothing and fails.
bool IsNumberClassCode(std::wstring_view code) {
  std::size_t end = code.find_last_not_of(L'0');
  std::wstring_view trimmed = end == std::wstring_view::npos ? std::wstring_view() : code.substr(0, end + 1);
  return trimmed == L"1" || trimmed == L"12" || trimmed.find_first_of(L"345") != std::wstring_view::npos;
}

bool IsNumberToken(std::wstring_view token) { return IsNumberClassCode(ClassifyToken(token)); }

int MonthNumberOfToken(std::wstring_view token) { return MonthNumberOf(token, false); }

std::wstring_view MonthName(int month, bool shortName) {
  if (month < 1 || month > 12) return {};
  return kMonthNames[static_cast<std::size_t>(month - 1)][shortName ? 1 : 0];
}

int MonthNumberOfCapture(std::wstring_view capture) {
  return MonthNumberOf(common::ToLowerText(capture), true);
}

bool IsReplaceableWord(std::wstring_view, std::wstring_view tagField, int& termFlag) {
  termFlag = 0;
  if (tagField.find(L'S') != std::wstring_view::npos) {
    termFlag = 1;
    return true;
  }
  if (tagField.find(L"Phr") != std::wstring_view::npos) return false;
  return common::IsNominalPosTag(0, tagField);
}

// With slots 1 and 3 left in the key and captures "|a|b|c", slot 2 is not found and "b" is
// dropped, slot 3 becomes slot 2, and the list ends as "|a|c". Key and list change together, since
// a slot finds its capture only by position.
void RenumberReplaceableSlots(std::wstring& key, std::wstring& captures) {
  // The captures in slot order; a slot whose word was given back loses its capture, and the
  // slots left count from 1 again, whichever of them went.
  std::vector<std::wstring> items;
  for (std::wstring rest = captures; rest.find_first_not_of(L'|') != std::wstring::npos;)
    items.push_back(common::PopToken(rest, L'|'));
  int highest = 0;
  for (std::size_t at = key.find(kReplaceableSlot); at != std::wstring::npos;
       at = key.find(kReplaceableSlot, at + 1)) {
    std::size_t digits = at + kReplaceableSlot.size();
    int number = 0;
    // The limit stops a long run of digits before number can overflow; the digits left over then
    // fail the "/}" test below, so such a slot is not counted.
    while (digits < key.size() && key[digits] >= L'0' && key[digits] <= L'9' && number < 1000)
      number = number * 10 + (key[digits++] - L'0');
    if (key.compare(digits, kUnitClose.size(), kUnitClose) == 0) highest = std::max(highest, number);
  }
  std::wstring kept;
  int next = 0;
  for (int slot = 1; slot <= highest; ++slot) {
    const std::wstring text = SlotText(kReplaceableSlot, slot);
    if (key.find(text) == std::wstring::npos) continue;
    if (slot <= static_cast<int>(items.size())) kept += L"|" + items[slot - 1];
    // Lower numbers are renamed first, so the new number is never one still in use.
    if (++next != slot) common::ReplaceAllWide(key, text, SlotText(kReplaceableSlot, next));
  }
  for (std::size_t slot = highest; slot < items.size(); ++slot) kept += L"|" + items[slot];
  captures = std::move(kept);
}

std::wstring WithWordsGivenBack(std::wstring templ, std::initializer_list<int> slots,
                                const std::wstring (&words)[3]) {
  // The array has three places, so each slot number must lie from 1 to 3; k - 1 turns it into an
  // index.
  for (int k : slots) common::ReplaceAllWide(templ, SlotText(kReplaceableSlot, k), words[k - 1]);
  return templ;
}

// The closing "/}" is part of the text that callers search for, so slot 1 is never found inside
// slot 12.
std::wstring SlotText(std::wstring_view kind, int number) {
  std::wstring slot(kind);
  slot += std::to_wstring(number);
  slot += kUnitClose;
  return slot;
}

std::wstring CaptureUnit(std::wstring_view kind, int number, std::wstring_view token) {
  std::wstring unit(kind);
  unit += std::to_wstring(number);
  unit += kUnitJoin;
  unit += token;
  unit += kUnitClose;
  return unit;
}

CaptureCounts ReadBackCaptureUnits(std::wstring_view token, CaptureLists& lists) {
  CaptureCounts counts;
  for (std::size_t at = token.find(kDigitSlot); at != std::wstring_view::npos;
       at = token.find(kDigitSlot, at + 1)) {
    std::optional<std::wstring_view> text = UnitText(token, at);
    if (!text) break;
    // "{\digit" also begins a range slot, so this scan meets both kinds; the "-" after it sends
    // "{\digit-digit1|=|3-5/}" to the ranges and its absence sends "{\digit1|=|5/}" to the
    // numbers.
    bool range = at + kDigitSlot.size() < token.size() && token[at + kDigitSlot.size()] == L'-';
    AppendCapture(range ? lists.ranges : lists.numbers, *text);
    ++(range ? counts.ranges : counts.numbers);
  }
  for (std::size_t at = token.find(kMonthSlot); at != std::wstring_view::npos;
       at = token.find(kMonthSlot, at + 1)) {
    if (at + kMonthSlot.size() < token.size() && token[at + kMonthSlot.size()] == L'-') continue;
    std::optional<std::wstring_view> text = UnitText(token, at);
    if (!text) break;
    AppendCapture(lists.months, *text);
    ++counts.months;
  }
  return counts;
}

// The slot number moves on with every capture, even one that fill refuses, so later captures still
// meet their own slots. "|5|7" turns "{\digit1/} to {\digit2/}" into "5 to 7", and a slot written
// twice is filled twice.
void FillNumberedSlots(std::wstring& text, std::wstring_view kind, std::wstring& captures,
                       const std::function<std::optional<std::wstring>(std::wstring)>& fill) {
  for (int number = 1; number <= kLastFilledSlot && !captures.empty(); ++number) {
    std::wstring capture = common::PopToken(captures, L'|');
    // Only separators were left: no capture for this or any later slot.
    if (capture.empty()) break;
    if (std::optional<std::wstring> replacement = fill(std::move(capture)))
      common::ReplaceAllWide(text, SlotText(kind, number), *replacement);
  }
}

// The text is built in a local copy and moved out at the end, which lets value and result be one
// string; the other writers do the same.
void FillDigitSlots(const std::wstring& value, std::wstring& result, std::wstring& captures) {
  std::wstring text = value;
  FillNumberedSlots(text, kDigitSlot, captures, [](std::wstring c) { return c; });
  result = std::move(text);
}

void FillRangeSlots(const std::wstring& value, std::wstring& result, std::wstring& captures) {
  std::wstring text = value;
  FillNumberedSlots(text, kRangeSlot, captures, [](std::wstring c) { return c; });
  result = std::move(text);
}

// For captures "|May|x" slot 1 becomes "5" and slot 2 stays as written, while both captures are
// used up.
void FillMonthSlots(const std::wstring& value, std::wstring& result, std::wstring& captures) {
  std::wstring text = value;
  FillNumberedSlots(text, kMonthSlot, captures, [](std::wstring c) -> std::optional<std::wstring> {
    int month = MonthNumberOfCapture(c);
    if (month == 0) return std::nullopt;
    return std::to_wstring(month);
  });
  result = std::move(text);
}

void FillReplaceableSlots(const std::wstring& value, std::wstring& result, std::wstring& captures) {
  std::wstring text = value;
  FillNumberedSlots(text, kReplaceableSlot, captures, [](std::wstring c) {
    // "^" parts the fields of an entry, so one left at a capture's end could be read as a field
    // break inside the value; those within the capture stay.
    common::TrimLeftChar(c, L'^');
    common::TrimRightChar(c, L'^');
    return c;
  });
  result = std::move(text);
}

// The member lists.replaceables is not read here: replaceable slots are filled only from the
// pointer, and null skips them. True tells that a list was used, not that a slot changed.
bool FillTemplateValue(std::wstring& value, const CaptureLists& lists,
                       const std::wstring* replaceables) {
  using Writer = void (*)(const std::wstring&, std::wstring&, std::wstring&);
  const std::pair<const std::wstring*, Writer> fills[] = {
      {&lists.months, FillMonthSlots},
      {&lists.numbers, FillDigitSlots},
      {&lists.ranges, FillRangeSlots},
      {replaceables, FillReplaceableSlots},
  };
  bool used = false;
  for (const auto& [list, writer] : fills) {
    if (!list || list->empty()) continue;
    // Every key of a look-up fills from the whole list, not from what an earlier key left.
    std::wstring captures = *list;
    writer(value, value, captures);
    used = true;
  }
  return used;
}

// Each pass erases one "|=|" with its token and keeps the "/}", so the search can start from the
// front again and the loop must end. "{\digit1|=|5/} {\month1|=|May/}" takes two passes to become
// "{\digit1/} {\month1/}". An unfinished unit stops the loop and stays as it is.
std::wstring ReduceCaptureUnits(std::wstring_view candidate) {
  std::wstring key(candidate);
  if (key.find(kUnitJoin) == std::wstring::npos) return key;
  while (true) {
    std::size_t open = key.find(L"{\\");
    if (open == std::wstring::npos) break;
    std::size_t join = key.find(kUnitJoin, open);
    if (join == std::wstring::npos) break;
    std::size_t close = key.find(kUnitClose, join);
    if (close == std::wstring::npos) break;
    key.erase(join, close - join);
  }
  return key;
}

bool LookupTemplate(const DictTable* updateTable, std::wstring_view candidate, std::wstring& value) {
  if (!updateTable) return false;
  if (candidate.find(kUnitJoin) == std::wstring_view::npos) return updateTable->Lookup(candidate, value);
  return updateTable->Lookup(ReduceCaptureUnits(candidate), value);
}

}  // namespace dict
