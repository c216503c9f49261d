/*
 * Keeps the current account's chosen engines in step between a database table and a shared
 * in-memory list. Adding and deleting change the table first and then refresh, which reloads the
 * list in position order and drops engines that are no longer installed. The functions that
 * rebuild the list hold the engine list lock, and they nest, so that lock must allow the same
 * thread to take it again. The language names at the end are separate and also serve the record
 * browser.
 */
#include "cloud/SelectedEngines.h"

#include <algorithm>
#include <mutex>

#include "cloud/ClientM.h"
#include "cloud/EngineLoader.h"
#include "cloud/LocalTable.h"
#include "cloud/TransCloundManage.h"
#include "common/Convert.h"
#include "common/LocalDb.h"

namespace cloud {
namespace {

constexpr const char* kSelectionTable = "tblCTS";

struct Position {
  std::wstring_view name;
  int position;
};

// Several names may share a position, as the three with 3 do. The number is stored in crs when an
// engine is added, so a change here leaves rows already stored as they are.
constexpr Position kPositions[] = {
    {L"Google", 1},   {L"小牛", 2},     {L"墨川远帆", 3}, {L"墨川", 3},
    {L"墨远", 3},     {L"DeepL", 4},    {L"Orlin_35", 5}, {L"Orlin_40", 6},
    {L"澄澜F1", 7},   {L"DeepSeek", 8}, {L"DouBao", 9},   {L"澄澜GAI", 10},
};

std::string AccountKey() { return Account().accountKey; }

CloudEngine SelectionRow(const ResultTable::Row& row) {
  // Must follow the column order of the SELECT in LoadSelectedEngines, since values are matched by
  // index; a short row leaves the rest empty.
  static const wchar_t* const kColumns[] = {L"id", L"crs", L"cn", L"un"};
  CloudEngine engine;
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    engine[kColumns[i]] = i < row.size() ? common::Utf8ToCString(TextOf(row[i])) : L"";
  return engine;
}

}  // namespace

bool CreateSelectionTable() {
  return ExecSql(
      "CREATE TABLE 'tblCTS' (id INTEGER PRIMARY KEY,crs INTEGER,cn VARCHAR(200),"
      "un VARCHAR(100));");
}

int LoadSelectedEngines() {
  std::lock_guard guard(EngineListLock());
  auto& list = SelectedEngineList();
  // Cleared before any check, so a missing database or table or a failed query leaves an empty
  // list; the return value is 0 in each case.
  list.clear();
  if (!CloudDb()) return 0;
  if (!TableExists(kSelectionTable)) {
    CreateSelectionTable();
    return 0;
  }
  // Rows from before the column existed have no owner and would never match the query below, so
  // the current account takes them over, once, when the column is added.
  if (!common::LocalColumnExists(kSelectionTable, "un") &&
      common::AddLocalColumn(kSelectionTable, "un", "VARCHAR(100)"))
    ExecSql("update 'tblCTS' set un = ?", {AccountKey()});
  auto table = QueryRows("SELECT id,crs,cn,un FROM 'tblCTS' WHERE un = ? order by crs asc",
                         {AccountKey()});
  if (!table) return 0;
  for (const auto& row : table->rows) list.push_back(SelectionRow(row));
  return 0;
}

int RefreshSelectedEngines() {
  std::lock_guard guard(EngineListLock());
  LoadSelectedEngines();
  auto& list = SelectedEngineList();
  for (auto row = list.begin(); row != list.end();) {
    const std::wstring name = (*row)[L"cn"];
    CloudEngine installed;
    std::optional<std::wstring> path;
    // The path stays unset both when the engine is not in the installed list and when it has no
    // plug-in path; either way the row is dropped.
    if (FindEngineRow(name, kInstalledList, installed) == 0) path = PluginPath(installed[L"cp"]);
    if (path) {
      (*row)[L"cp"] = *path;
      ++row;
      continue;
    }
    // The name was copied above because the delete still needs it after the row is gone.
    row = list.erase(row);
    ExecSql("DELETE FROM 'tblCTS' WHERE cn = ? AND un = ?",
            {common::CStringToUtf8(name), AccountKey()});
  }
  return 0;
}

std::optional<int> SelectionPosition(std::wstring_view name) {
  for (const Position& p : kPositions)
    if (p.name == name) return p.position;
  return std::nullopt;
}

int AddSelectedEngine(std::wstring_view name) {
  if (!CloudDb() || !TableExists(kSelectionTable)) return -1;
  const std::optional<int> position = SelectionPosition(name);
  if (!position) return -2;
  // The refresh that follows removes the row again if the engine is not installed, so 0 does not
  // promise that it is in the list.
  ExecSql("INSERT INTO 'tblCTS' (crs, cn, un) VALUES(?, ?, ?)",
          {static_cast<std::int64_t>(*position), common::CStringToUtf8(name), AccountKey()});
  RefreshSelectedEngines();
  return 0;
}

int DeleteSelectedEngines(bool all, std::wstring_view name) {
  std::lock_guard guard(EngineListLock());
  SelectedEngineList().clear();
  const bool done =
      all ? ExecSql("Delete FROM 'tblCTS' WHERE un = ?", {AccountKey()})
          : ExecSql("Delete FROM 'tblCTS' WHERE (cn = ? and un = ?)",
                    {common::CStringToUtf8(name), AccountKey()});
  if (done) RefreshSelectedEngines();
  return 0;
}

std::wstring GetSelectedEngineNames() {
  if (!CloudDb() || !TableExists(kSelectionTable)) return {};
  std::wstring names;
  for (const CloudEngine& row : SelectedEngines()) {
    auto cn = row.find(L"cn");
    names += L"," + (cn == row.end() ? std::wstring() : cn->second);
  }
  // Each name was added with a comma before it, so ",Google,DeepL" is trimmed to "Google,DeepL"; a
  // list of empty names gives "".
  const auto first = names.find_first_not_of(L',');
  if (first == std::wstring::npos) return {};
  return names.substr(first, names.find_last_not_of(L',') - first + 1);
}

double ReadGiftTrafficBalance() {
  if (!CloudDb() || !TableExists(kSelectionTable)) return 0;
  const auto& accounts = EngineAccounts();
  return accounts.empty() ? 0 : accounts.front().unused.Get();
}

// Letters count in upper case only; RecordLanguageName passes L'\0' to reach the default.
std::wstring LanguageNameOfCode(wchar_t code) {
  switch (code) {
    case L'1': return L"英语";
    case L'2': return L"中文";
    case L'3': return L"日语";
    case L'4': return L"韩语";
    case L'5': return L"德语";
    case L'6': return L"法语";
    case L'7': return L"西班牙语";
    case L'8': return L"意大利语";
    case L'9': return L"俄语";
    case L'A': return L"萄语";
    case L'U': return L"土耳其语";
    case L'Y': return L"阿拉伯语";
    default: return L"未知语种";
  }
}

}  // namespace cloud
