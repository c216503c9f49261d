// The user's choice of account engines: table tblCTS of data.tc (the rows of the current
// account) and its in-memory copy, the selected-engine list of the cloud manager.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace cloud {

// Creates tblCTS; false when that failed.
bool CreateSelectionTable();
// Rebuilds the list from tblCTS (creating the table, or its column un, first); 0.
int LoadSelectedEngines();
// Loads the list, drops the engines that are no longer installed (from tblCTS too) and gives
// the others "cp", the full path of their plug-in; 0.
int RefreshSelectedEngines();
// The position an engine of that name takes in the selection; nullopt for any other name.
std::optional<int> SelectionPosition(std::wstring_view name);
// Adds the engine to the current account's selection: 0, -1 when tblCTS is missing, -2 for a
// name without a position (nothing is added).
int AddSelectedEngine(std::wstring_view name);
// all: the whole selection of the account, else the rows of that name; 0.
int DeleteSelectedEngines(bool all, std::wstring_view name);
// The selected engines' names joined by ","; "" without a database or tblCTS.
std::wstring GetSelectedEngineNames();
// The unused traffic of the first gift-traffic account; 0 without a database or tblCTS.
double ReadGiftTrafficBalance();
// "英语" for '1', ... "阿拉伯语" for 'Y', "未知语种" for any other character.
std::wstring LanguageNameOfCode(wchar_t code);

}  // namespace cloud
