// Small locale-free helpers over std::wstring that every folder uses: white space, trimming,
// replacing, simple case mapping, and splitting a text into an array.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace common {

// White space as the C library's wide test knows it in a UTF-8 locale: tab to carriage
// return, the space, U+1680, U+2000-U+2006, U+2008-U+200A, U+2028, U+2029, U+205F, U+3000.
// No-break spaces are not white space.
bool IsWhiteSpace(wchar_t c);

// Removes white space from one end or both; in place, returns the text for chaining.
std::wstring& TrimWhiteSpaceLeft(std::wstring& text);
std::wstring& TrimWhiteSpaceRight(std::wstring& text);
std::wstring& TrimWhiteSpace(std::wstring& text);
std::wstring TrimmedWhiteSpace(std::wstring_view text);

// Removes the whole run of one character at that end; in place.
std::wstring& TrimLeftChar(std::wstring& text, wchar_t c);
std::wstring& TrimRightChar(std::wstring& text, wchar_t c);

// Replaces every occurrence of a non-empty pattern in one left-to-right pass (an inserted
// replacement is not searched again); returns the number replaced. An empty pattern does nothing.
int ReplaceAllWide(std::wstring& text, std::wstring_view pattern, std::wstring_view replacement);

// Unicode simple case mapping, independent of the process locale; characters without a
// mapping are returned as they are.
wchar_t ToUpperChar(wchar_t c);
wchar_t ToLowerChar(wchar_t c);
std::wstring ToUpperText(std::wstring_view text);
std::wstring ToLowerText(std::wstring_view text);
// Turkish (and Azerbaijani) pair the dotted and the dotless i on their own: I and ı, İ and i.
enum class CaseMapping { Unicode, Turkish };
wchar_t ToUpperChar(wchar_t c, CaseMapping mapping);
wchar_t ToLowerChar(wchar_t c, CaseMapping mapping);
std::wstring ToUpperText(std::wstring_view text, CaseMapping mapping);
std::wstring ToLowerText(std::wstring_view text, CaseMapping mapping);

// Splits text at every occurrence of separator (case-sensitive). The text is trimmed of white
// space first; white space after a separator is dropped, white space before one stays in its
// element. Empty elements (two separators in a row, one at either end) are kept only when
// keepEmpty is 1. An empty separator gives the whole trimmed text as one element. parts is
// emptied first; returns its size.
int SplitToArray(std::wstring_view text, std::wstring_view separator,
                 std::vector<std::wstring>& parts, int keepEmpty);

}  // namespace common
