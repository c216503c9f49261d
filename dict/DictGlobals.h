// Process-wide state the dictionary reads: the no-split word list of the open knowledge base's
// source language, the re-analysis flag, and the document's hook for preferred input words.
// All of it is used on the main thread only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// Words after which a full stop does not end a sentence ("Fig.", "etc."); the document fills it
// from [NSP] for the source language. NormalizeText uses the entries ending in ".".
const std::vector<std::wstring>& NspList();
void SetNspList(std::vector<std::wstring> words);

// The English abbreviations of that list, which the languages written with Latin letters start
// with, "|"-separated with a bar at either end.
inline constexpr std::wstring_view kEnglishNoSplitWords =
    L"|A.M.|a.m.|Apr.|Aug.|Dec.|e.g.|etc.|Feb.|Fig.|fig.|FIG.|FIGs.|FIGS.|Figs.|figs.|figs|i.e.|"
    L"Jan.|Jul.|Jun.|Mar.|May.|Mr.|Mrs.|Ms.|No.|Nov.|Oct.|P.M.|p.m.|PP.|pp.|Sep.|U.S.|U.S.A.|US.|";

// On while the current sentence is analysed again after a dictionary edit: the look-ups then
// pass over remembered misses. The document clears it before every translate command.
bool ReanalysisFlag();
void SetReanalysisFlag(bool on);

// Hands a blank-separated word list to the input method of the target editor in use through
// the dictionaries' client (services/IDictClient.h); an empty or blank list does nothing, and
// without a client the words are dropped.
void SetPreferredInputWords(std::wstring_view words);

}  // namespace dict
