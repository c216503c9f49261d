// What the cloud engine settings dialog shows and stores: the installed engines it offers, the
// stored selection in its order with the text each engine's share of the balance buys, the
// account's level records, and the save of a reordered selection into tblCTS.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/CloudAccount.h"

namespace cloud {

// The items of the default-engine box, in order.
inline constexpr const wchar_t* kDefaultEngineCodes[] = {
    L"请选择", L"VLF1", L"GGWEB", L"GGAPI", L"XNIU", L"MCYF", L"DEEPL",
    L"GPT35",  L"GPT40", L"HSDB", L"HSDS", L"DSAPI", L"VLGAI",
};

struct OfferedEngine {
  std::wstring rank;  // cr
  std::wstring name;  // cn
};

// The installed engines in list order, without the one named exactly "澄澜" (it runs only on
// gift traffic).
std::vector<OfferedEngine> OfferedEngines();
// Sorts by the text of column 0 (rank) or 1 (name), case-sensitive; ascending at the first
// call of the process, the direction flipping with every call.
void SortOfferedEngines(std::vector<OfferedEngine>& engines, int column);

// The stored selection of the account, installed engines only, ordered by their position as a
// number; dropped is set when a stored engine is no longer installed.
std::vector<std::wstring> StoredSelection(bool& dropped);

// Characters the balance buys with the engine: its plug-in's Translate_GetWordsByPrice for the
// balance and the engine's price; 0 when the engine, its file or the export is missing.
std::int32_t GetAffordableChars(std::wstring_view name);
// "1.234 千字符" for 1234.
std::wstring AffordableText(std::uint32_t count);
// "可用余额:12.500元".
std::wstring BalanceFieldText(double balance);

// One row of the level list: level, level name, traffic, traffic not yet used.
struct LevelRow {
  std::wstring level, name, traffic, unused;
};
LevelRow LevelRowOf(const EngineAccount& account);
std::vector<LevelRow> LevelRows();

// The names joined by "," (no leading comma).
std::wstring JoinSelection(const std::vector<std::wstring>& names);

enum class SelectionSave { NoDatabase, DeleteFailed, InsertFailed, Saved };
// Replaces the account's rows of tblCTS by one row per name, positions 1..n from the top, and
// reloads the selection.
SelectionSave SaveEngineSelection(const std::vector<std::wstring>& names);

}  // namespace cloud
