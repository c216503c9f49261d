// The phrase-template toolkit of the dictionary members: token classes, slots and capture
// units, capture lists, the slot writers and the template look-up of the update table.
//
// A template head or value holds numbered slots "{\" kind N "/}"; a candidate key may hold
// capture units "{\" kind N "|=|" token "/}" that carry the token a slot stands for. The kinds
// are spelled as below ("replacable" included) and compared case-sensitively.
#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "dict/DictTable.h"

namespace dict {

inline constexpr std::wstring_view kDigitSlot = L"{\\digit";
inline constexpr std::wstring_view kRangeSlot = L"{\\digit-digit";
inline constexpr std::wstring_view kMonthSlot = L"{\\month";
inline constexpr std::wstring_view kReplaceableSlot = L"{\\replacable";
// The writers fill slots 1 to this number of each kind; higher slots stay as written.
inline constexpr int kLastFilledSlot = 20;

// One "|" list per kind: "|" and the captured text for every slot made, in slot order.
struct CaptureLists {
  std::wstring numbers;
  std::wstring ranges;
  std::wstring months;
  std::wstring replaceables;
};

// The words of a unit that the phrase pass joined into one token (kUnitJoiner between them)
// with blanks again, and the other way round.
std::wstring JoinerToBlanks(std::wstring_view text);
std::wstring BlanksToJoiner(std::wstring_view text);

// The character-class code of a token: "" for "", "-1" for a token with a character outside
// digits, ".", A-Z, a-z and ASCII punctuation or without a digit, else "1" and four places,
// then "M-" when the token's first "-" stands after its first character.
std::wstring ClassifyToken(std::wstring_view token);
// A class code that makes a number token ("1", "12", or holding "3", "4" or "5" once the
// trailing "0"s are gone): every code that begins with "1".
bool IsNumberClassCode(std::wstring_view code);
bool IsNumberToken(std::wstring_view token);

// 1 to 12 for the English month names "January" ... "December" and "Jan." ... "Dec." written
// exactly so; 0 for anything else. The capture form compares the lower-cased text.
int MonthNumberOfToken(std::wstring_view token);
// The English name of month 1 to 12, full ("May") or short ("May."); "" outside.
std::wstring_view MonthName(int month, bool shortName);
int MonthNumberOfCapture(std::wstring_view capture);

// Whether a word may become a replaceable slot, by its tag field alone: a capital "S" (a term;
// termFlag 1) yes, "Phr" no, a nominal tag (the empty one included) yes, anything else no.
bool IsReplaceableWord(std::wstring_view word, std::wstring_view tagField, int& termFlag);

// A key whose replaceable slots 1 to 3 lost one to a given-back word, renumbered to count from
// 1 again, and its capture list without the given-back word's capture.
void RenumberReplaceableSlots(std::wstring& key, std::wstring& captures);

// The template with the words that became replaceable slots 1 to 3 back in the given slots.
std::wstring WithWordsGivenBack(std::wstring templ, std::initializer_list<int> slots,
                                const std::wstring (&words)[3]);

// "{\" kind N "/}" and "{\" kind N "|=|" token "/}"; kind is one of the constants above.
std::wstring SlotText(std::wstring_view kind, int number);
std::wstring CaptureUnit(std::wstring_view kind, int number, std::wstring_view token);

// How many capture units of each kind a token held.
struct CaptureCounts {
  int numbers = 0, ranges = 0, months = 0;
};

// Appends "|" and the text of every capture unit in token to its list: number and range units
// ("{\digit", "{\digit-" ...) and month units ("{\month" not followed by "-"), and counts
// them. A unit without "|=|" or "/}" ends the scan of its kind.
CaptureCounts ReadBackCaptureUnits(std::wstring_view token, CaptureLists& lists);

// For N from 1 to kLastFilledSlot while captures remain: takes the next capture (PopToken at
// "|", so empty items are skipped) and replaces every kind N "/}" in text by fill(capture);
// nullopt leaves slot N as it is. Used captures leave the list.
void FillNumberedSlots(std::wstring& text, std::wstring_view kind, std::wstring& captures,
                       const std::function<std::optional<std::wstring>(std::wstring)>& fill);

// The writers; result may be the same string as value. Captures are consumed.
void FillDigitSlots(const std::wstring& value, std::wstring& result, std::wstring& captures);
void FillRangeSlots(const std::wstring& value, std::wstring& result, std::wstring& captures);
// A month name fills its number "1" to "12"; any other capture leaves its slot.
void FillMonthSlots(const std::wstring& value, std::wstring& result, std::wstring& captures);
// The capture with every "^" at its ends removed.
void FillReplaceableSlots(const std::wstring& value, std::wstring& result, std::wstring& captures);

// Fills a template value from copies of the capture lists, each kind only when its list is
// not empty, in the order month, number, range, then replaceable when given. True when any
// list was used (the entry is then reported under the candidate, not the template key).
bool FillTemplateValue(std::wstring& value, const CaptureLists& lists,
                       const std::wstring* replaceables);

// Whether a candidate key holds a slot or a capture unit. A remembered miss is written under a
// run as it stands, so it ends only the literal forms of a look-up; keys with slots are still
// asked.
inline bool HoldsSlot(std::wstring_view key) { return key.find(L"{\\") != std::wstring_view::npos; }

// The candidate with every capture unit reduced to its bare slot ("{\digit1|=|5/}" ->
// "{\digit1/}"); a candidate without units is returned as it is.
std::wstring ReduceCaptureUnits(std::wstring_view candidate);
// Looks the reduced candidate up in the update table; value is unchanged when it is absent.
bool LookupTemplate(const DictTable* updateTable, std::wstring_view candidate, std::wstring& value);

}  // namespace dict
