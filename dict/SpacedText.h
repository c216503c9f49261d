// Text preparation shared by the dictionary members: the steps that bring a sentence or a head
// into the form in which heads are stored (words and punctuation as blank-separated tokens,
// contractions, abbreviations and placeholders joined back), and the spacing of wide
// characters for languages written without blanks.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// Runs of blanks (U+0020 only) become one blank.
void CollapseBlanks(std::wstring& text);
// Blanks (U+0020 only) removed at both ends.
void TrimBlanks(std::wstring& text);
std::wstring RemoveBlanks(std::wstring_view text);

// ASCII punctuation (U+0021-U+002F, U+003A-U+003F, U+005B-U+0060, U+007B-U+007E) padded with
// blanks, blanks collapsed, ends trimmed.
std::wstring SpaceAsciiPunctuation(std::wstring_view text);

// The joins of the spaced normalisation, each on a text that SpaceAsciiPunctuation has spaced.
void JoinContractions(std::wstring& text);  // "' m " -> "'m " ... "' ll " -> "'ll ", "(s )" -> "(s)"
// Every entry ending in "." is joined back where it stands spaced before its full stop.
void JoinNoSplitWords(std::wstring& text, const std::vector<std::wstring>& noSplitWords);
void JoinAbbreviations(std::wstring& text);  // "etc ." -> "etc.", "U . S . A ." -> "U.S.A." ...
// Once the first " . " begins before the last three characters, every " . " becomes ".".
void JoinSpacedFullStops(std::wstring& text);
// "{ Object # 3 }" -> "{Object#3}", likewise Link, Field and Picture, numbers 1 to 100.
void CompactPlaceholders(std::wstring& text);

// The whole normalisation of the spaced members: line breaks to blanks, the member's own
// punctuation spacing (which leaves the commas of a number's thousands, "50,000"), then the
// joins above in their order, blanks collapsed and trimmed, and numbers set apart from their
// units as SeparateNumbersFromUnitSymbols does.
std::wstring NormalizeSpacedText(std::wstring text,
                                 const std::function<std::wstring(const std::wstring&)>& spacePunctuation,
                                 const std::vector<std::wstring>& noSplitWords);

// Every character from U+0100 up written as a blank, the character and a blank; double
// blanks collapsed (CDict::SpaceOutWideChars).
std::wstring SpaceOutWideChars(std::wstring_view text);
// The spacing of the Chinese member: wide characters spaced out as above (a NUL ends the
// text), blanks next to the unit joiner removed, ends trimmed.
std::wstring SpaceWideCharacters(std::wstring_view text);
// Chinese text spaced as above, with a number and the unit written after it as two words
// ("30min" 30 / min, "1.5kW" 1.5 / kW, "5~10μm" 5 / ~ / 10 / μm): the micro and ohm signs
// join the Latin letters and digits next to them ("μm", "mΩ"), and a word that opens with a
// number is cut at its range marks "~" and after each number followed by a unit's letter; a
// word that opens with a letter keeps its digits ("CF4", "HRB400", "S1"). The phrase pass joins the pieces again
// where the dictionary holds them together ("3D").
std::wstring SeparateNumbersFromUnits(std::wstring_view spaced);
// Spaced text of the languages written with blanks, with a number and the unit symbol glued to
// it as two words ("200ms" 200 / ms, "900°C" 900 / °C, "0.5wt %" 0.5 / wt / %) and a plus-minus
// sign apart from its number; what follows a number and is no unit stays with it ("3D", "5G").
std::wstring SeparateNumbersFromUnitSymbols(std::wstring_view spaced);

}  // namespace dict
