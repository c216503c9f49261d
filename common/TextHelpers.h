// Cutting and cleaning short texts the way the dictionaries, the memory, the terms and the
// document all do: tokens, "^"-fields of dictionary lines, width and line-break folding, case
// of first letters, "|" lists, and the translation units "{\" source "|=|" target "/}" that
// the dictionary writes into a sentence. Functions taking std::wstring& change it in place.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/StringUtil.h"

namespace common {

// Marks unit boundaries in the plain text of the current-sentence view.
constexpr wchar_t kUnitBoundaryMark = 0x07;

// --- Tokens. "Trim" removes the whole run of a character at one end. ---

// "" when the text is empty or begins with the separator; else the part before the first
// separator, or the whole text.
std::wstring FirstToken(std::wstring_view text, wchar_t separator);
// Trims leading "|" and then leading separators from text; returns the token after the first
// separator (the whole trimmed text when it holds none).
std::wstring SecondToken(std::wstring& text, wchar_t separator);
// Removes and returns the first token and the separators around it; "" when only separators.
std::wstring PopToken(std::wstring& text, wchar_t separator);
// The part after the last separator once separators, "|", blanks and "^" are trimmed off the
// end (in that order).
std::wstring LastToken(std::wstring_view text, wchar_t separator);
// Removes and returns LastToken; the text keeps what stood before that token and its
// separator, without trailing separators.
std::wstring PopLastToken(std::wstring& text, wchar_t separator);

// --- Fields of a dictionary line, counted from 1 and separated by "^". ---

std::wstring GetCaretField2(std::wstring_view line);  // "" without a "^"
std::wstring GetCaretField3(std::wstring_view line);  // only when a third "^" closes it
std::wstring GetCaretField4(std::wstring_view line);  // "" with fewer than three "^"
std::wstring GetCaretField5(std::wstring_view line);  // "" with fewer than four "^"
// The first four "^" fields of a line: the last field present takes the rest of the line
// (field 4 ends at the next "^"); count says how many the line has (1 to 4), the fields
// beyond it are empty.
struct CaretFields {
  std::array<std::wstring, 4> fields;
  std::size_t count = 0;
};
CaretFields SplitCaretFields(std::wstring_view line);

// --- Normalisers and case. ---

// U+3000 becomes a blank, U+FF01-U+FF5E become U+0021-U+007E.
std::wstring ToHalfWidth(std::wstring_view text);
// "\r\n", then "\n\r", then each "\r", "\n", tab and vertical tab become one blank, in the
// text itself; returns a copy of the result.
std::wstring NormalizeLineBreaks(std::wstring& text);
// The text as one line of a line-based file: each CR LF, CR or LF becomes one blank and zero
// characters are dropped; tabs stay.
std::wstring ToOneLine(std::wstring text);
std::wstring CapitalizeFirst(std::wstring_view text);
std::wstring LowercaseFirst(std::wstring_view text);
// output := source with its first character and every "a"-"z" after an inner blank in
// capitals, trailing white space and leading blanks removed. An empty source leaves output.
void CapitalizeWords(std::wstring_view source, std::wstring& output);
// The same with the capitals of a language's case mapping.
void CapitalizeWords(std::wstring_view source, std::wstring& output, CaseMapping mapping);
// 0 for ""; else the number of blanks plus one.
int CountWords(std::wstring_view text);
// Appends to target each item of source that target lacks; both are "|" lists. target ends
// without outer bars, source ends empty; returns a copy of target.
std::wstring MergeBarLists(std::wstring& target, std::wstring& source);

// --- Translation-unit markup. ---
// A unit's head runs from "{\" through the second "|" after it; its end is "/}". A "{\" that
// has no head of its own (a literal one, or a bare slot such as "{\digit1/}") is kept as text,
// and nested units are reduced from the inside out.

// Every complete unit "{\" source "|=|" target "/}" replaced by its target.
std::wstring StripUnitMarkup(std::wstring_view sentence);
// Every unit head removed, then every "/}" removed.
std::wstring StripUnitHeads(std::wstring_view text);
// Every unit head replaced by one boundary mark, then every "/}" by one boundary mark.
std::wstring ReplaceUnitMarks(std::wstring_view text);
// A boundary mark before each "{\" and after each "/}" that lacks one, two between adjacent
// units; a text without both "{\" and "/}" is returned as it is.
std::wstring MarkUnitBoundaries(std::wstring_view text);

// --- Sentence cuts. ---

// A claim or list number as a paragraph begins with it: one to four digits closed by a full
// stop or a bracket ("1.", "12.", "1)"). Such a number ends no sentence; it belongs to the
// sentence after it.
bool IsParagraphNumber(std::wstring_view text);

// A paragraph number of a description in brackets: one to six digits between "[" and "]", or
// between the full-width brackets "【" "】" or "［" "］" ("[0005]", "【0012】"). Standing at a
// paragraph's start it belongs to the sentence after it.
bool IsBracketedParagraphNumber(std::wstring_view text);
// The length of the bracketed paragraph number the text begins with ("[0005] A valve" gives 6),
// or 0: a sentence delimiter such as "]" does not cut inside it.
std::size_t LeadingParagraphNumberLength(std::wstring_view text);

// A number as the text writes it: digits with points, commas, ranges, brackets, signs or a per
// cent mark ("10", "(10)", "2.0", "0.5-2.0", "45%", "2."), blanks aside. It is kept as it stands,
// never translated into words.
bool IsWrittenNumber(std::wstring_view text);

// --- Messages. ---

// The message of a file that could not be written: "无法写入文件：" and its name, then on a line
// of its own the system's words for error, the errno of the call that failed (nothing for 0).
std::wstring CannotWriteFileText(std::wstring_view path, int error);

}  // namespace common
