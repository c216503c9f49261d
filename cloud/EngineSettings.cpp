/*
 * Gathers the data for choosing cloud engines and stores the choice. The installed list decides
 * what is offered and which stored names survive, with rows matched by their cn column. The stored
 * order travels as numbers in crs: saving writes them, and loading sorts by them before handing
 * out bare names. The remaining functions ask a plug-in what the balance buys and turn amounts
 * into display text.
 */
#include "cloud/EngineSettings.h"

#include <algorithm>
#include <cstdio>

#include "cloud/ClientM.h"
#include "cloud/CloudJobs.h"
#include "cloud/EngineLoader.h"
#include "cloud/LocalTable.h"
#include "cloud/SelectedEngines.h"
#include "cloud/TransCloundManage.h"
#include "common/Convert.h"

namespace cloud {

namespace {

std::wstring Field(const CloudEngine& row, const wchar_t* column) {
  const auto value = row.find(column);
  return value == row.end() ? std::wstring() : value->second;
}

std::wstring Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return common::Utf8ToCString(text);
}

bool IsInstalled(const std::wstring& name) {
  CloudEngine row;
  return FindEngineRow(name, kInstalledList, row) == 0;
}

long long PositionOf(const CloudEngine& row) {
  try {
    return std::stoll(Field(row, L"crs"));
  } catch (...) {
    // Empty, non-numeric or out-of-range text makes stoll throw; 0 puts such a row ahead of the
    // saved positions, which start at 1.
    return 0;
  }
}

}  // namespace

std::vector<OfferedEngine> OfferedEngines() {
  LoadEngineList();
  std::vector<OfferedEngine> engines;
  for (const CloudEngine& row : InstalledEngines()) {
    const std::wstring name = Field(row, L"cn");
    if (name != kGiftEngineName) engines.push_back({Field(row, L"cr"), name});
  }
  return engines;
}

void SortOfferedEngines(std::vector<OfferedEngine>& engines, int column) {
  // One direction serves both columns, so sorting by name right after an ascending sort by rank
  // runs descending.
  static bool ascending = false;
  ascending = !ascending;
  const auto key = [column](const OfferedEngine& e) -> const std::wstring& {
    return column == 0 ? e.rank : e.name;
  };
  std::stable_sort(engines.begin(), engines.end(),
                   [&](const OfferedEngine& a, const OfferedEngine& b) {
                     // Swapping the operands instead of negating the result keeps the order
                     // strict, as stable_sort requires, and leaves equal rows in their order.
                     // Ranks compare as text, so "10" sorts before "2".
                     return ascending ? key(a) < key(b) : key(b) < key(a);
                   });
}

std::vector<std::wstring> StoredSelection(bool& dropped) {
  dropped = false;
  if (SelectedEngines().empty()) LoadSelectedEngines();
  std::vector<CloudEngine> kept;
  for (const CloudEngine& row : SelectedEngines()) {
    if (IsInstalled(Field(row, L"cn"))) {
      kept.push_back(row);
    } else {
      // Only the returned list loses the row; the stored table stays unchanged until a save.
      dropped = true;
    }
  }
  // Positions are numbers: 10 comes after 2.
  std::stable_sort(kept.begin(), kept.end(), [](const CloudEngine& a, const CloudEngine& b) {
    return PositionOf(a) < PositionOf(b);
  });
  std::vector<std::wstring> names;
  for (const CloudEngine& row : kept) names.push_back(Field(row, L"cn"));
  return names;
}

std::int32_t GetAffordableChars(std::wstring_view name) {
  CloudEngine row;
  if (FindEngineRow(name, kInstalledList, row) != 0) return 0;
  const std::optional<std::wstring> path = PluginPath(Field(row, L"cp"));
  // Must live until the call below is done, because wordsByPrice points into the library it holds.
  EnginePlugin plugin;
  if (!path || !plugin.LoadPath(*path)) return 0;
  const auto wordsByPrice = plugin.Bind<EngineWordsByPriceProc>("Translate_GetWordsByPrice");
  if (!wordsByPrice) return 0;
  TranslateConfig config{};
  if (FillEngineConfig(common::CStringToUtf8(std::wstring(name)), &config) != 0) return 0;
  return wordsByPrice(Account().balance, config.price);
}

std::wstring AffordableText(std::uint32_t count) {
  const float thousands = static_cast<float>(count) / 1000.0f;
  return Format("%.03lf", thousands) + L" 千字符";
}

std::wstring BalanceFieldText(double balance) {
  return L"可用余额:" + Format("%.03f", balance) + L"元";
}

LevelRow LevelRowOf(const EngineAccount& account) {
  LevelRow row;
  row.level = std::to_wstring(account.level);
  row.name = common::Utf8ToCString(account.levelName);
  const std::wstring unused = Format("%.03f", account.unused);
  // This platform is tested first, so its traffic is always printed as a number, -1 included.
  if (account.platformName == "墨川远帆") {
    row.traffic = Format("%.03f", account.traffic) + L"K(墨远)字符";
    row.unused = unused;
  } else if (account.traffic != -1) {
    row.traffic = Format("%.03f", account.traffic) + L"K字符";
    row.unused = unused;
  } else {
    row.traffic = L"包年不限量";
    // When traffic is -1, an unused amount other than -1 shows as 0.000 whatever its value.
    row.unused = account.unused == -1 ? L"包年不限量" : L"0.000";
  }
  return row;
}

std::vector<LevelRow> LevelRows() {
  std::vector<LevelRow> rows;
  for (const EngineAccount& account : EngineAccounts()) rows.push_back(LevelRowOf(account));
  return rows;
}

std::wstring JoinSelection(const std::vector<std::wstring>& names) {
  std::wstring joined;
  for (const std::wstring& name : names) joined += (joined.empty() ? L"" : L",") + name;
  return joined;
}

SelectionSave SaveEngineSelection(const std::vector<std::wstring>& names) {
  if (!CloudDb()) return SelectionSave::NoDatabase;
  const std::string account = Account().accountKey;
  // Clearing the account's rows first keeps deselected names from lingering; an empty list thus
  // stores an empty selection and still returns Saved.
  if (!ExecSql("DELETE FROM 'tblCTS' WHERE un = ?", {account})) return SelectionSave::DeleteFailed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!ExecSql("INSERT INTO 'tblCTS' (crs, cn, un) VALUES(?, ?, ?)",
                 {static_cast<std::int64_t>(i + 1), common::CStringToUtf8(names[i]), account}))
      return SelectionSave::InsertFailed;
  }
  RefreshSelectedEngines();
  return SelectionSave::Saved;
}

}  // namespace cloud
