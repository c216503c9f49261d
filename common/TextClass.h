// Classifiers of short texts: the character-class signature of a token, the class of a code
// token (numbers, numbers with points, letter codes), and the nominal part-of-speech test.
#pragma once
#include <string>
#include <string_view>

namespace common {

// "" for "", "-1" when a character is outside digit, point, A-Z, a-z and the ASCII symbols
// (blank, "@", controls, everything from U+007F up) or when there is no digit; else "1" and
// one place each for point "2", capital "3", small "4", symbol "5" ("0" where absent), with
// "M-" appended when a symbol occurred and a "-" stands after the first character.
std::wstring CharClassSignature(std::wstring_view text);

// -1 for ""; 1 digits only; 2 digits with points (0 for a lone "."); 3 letters ("A"-"Z",
// "a", "b") with digits or points; 4 with any other character; the totals 10 and 1000 as such.
int ClassifyCodeToken(std::wstring_view text);

// True for the Ctrl mode value 17, for the nominal tags of the dictionary (the empty tag
// included) and for any tag that contains "S" (terms). Exact, case-sensitive.
bool IsNominalPosTag(unsigned char mode, std::wstring_view tag);

}  // namespace common
