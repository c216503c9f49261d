// Direction codes and language numbers, engine names and codes, and the six-digit date.
// A direction code is two characters: source language, then target language ("12" is
// English to Chinese). Every function answers every input; none fails.
#pragma once
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"

namespace common {

// The code pages in which a narrow file of this direction's knowledge base or project is read
// when it is not UTF-8: a source language written in another code page than the ANSI one
// (1252 German, French, Spanish, Italian, Portuguese; 1251 Russian; 1254 Turkish), after the
// ANSI code page when the target is Chinese, Japanese or Korean; empty for the common rule.
std::vector<int> NarrowFileCodePages(Direction direction);

// Language lists show Turkish and Arabic at positions 11 and 12; their numbers are 30 and 34.
int LanguageListIndexToNumber(int index);
int LanguageNumberToListIndex(int number);

// 1-9 give "1"-"9", 10 "A", 30 "U", 34 "Y"; any other number gives "".
std::wstring LanguageNumberToCodeChar(int number);
// Digits are their value, "A"-"Z" are 10-35, small letters their code minus 62, codes below
// "0" are returned unchanged.
int CodeCharToLanguageNumber(wchar_t codeChar);

// Name (flag 0) or short code (flag non-zero) of the language that a direction-code character
// names, in style 2 (Chinese), 3 (Japanese) or any other (English). Only the character's low
// eight bits count. Unknown languages give "".
std::wstring LanguageNameAndCode(wchar_t codeChar, int style, int flag);

// The short names of a direction's two languages joined by "-" ("EN-CN" for English to
// Chinese) in form 1; "" for another form, a direction missing a language or a source
// language numbered above 61.
std::wstring LanguageSuffix(Direction direction, int form);

// Today's local date as "yymmdd"; FormatYymmdd gives the same for a given local time.
std::wstring TodayYymmdd();
std::wstring FormatYymmdd(const std::tm& date);

// Two-letter engine code of a display name (exact, case-sensitive); unknown names give "AT".
std::wstring EngineNameToCode(std::wstring_view displayName);

// An engine answer without the known "<engine>=msg:" prefixes and without any other "=msg".
std::wstring StripEngineMessagePrefix(std::wstring_view answer);

}  // namespace common
