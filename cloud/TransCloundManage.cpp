/*
 * Keeps the account row and the engine tables of the local database in step with process-wide
 * copies in memory. The manager's constructor sets the order: opening the account table ends by
 * loading the installed engines, and only then can the version check walk that list. An engine row
 * is a map from column name to text, with the deciphered credentials beside the stored ones, so
 * both forms have to change together. The two engine lists share one recursive lock, held for the
 * whole of a search or change.
 */
#include "cloud/TransCloundManage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cloud/CloudText.h"
#include "cloud/EngineLoader.h"
#include "cloud/LocalTable.h"
#include "cloud/SelectedEngines.h"
#include "common/AppSettings.h"
#include "common/Cipher.h"
#include "common/Convert.h"
#include "common/Globals.h"
#include "common/Keys.h"
#include "common/LocalDb.h"
#include "common/Log.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "platform/Paths.h"
#include "platform/ui.h"

namespace cloud {
namespace {

constexpr const char* kAccountTable = "tblInfo";
constexpr const char* kEngineTable = "tblCT";
constexpr const char* kManagedSelectionTable = "tblCTS";
constexpr const char* kManagerRoutine = "CTransCloundManage::CTransCloundManage";

// Position decides the meaning: ParseEngineRow pairs entry i with value i of a row, so this order
// must stay equal to the SELECT list in LoadEngineList.
constexpr const char* kEngineColumns[] = {"id", "cn",    "cv", "cd", "cen", "cr",
                                          "cp", "tkey", "tcode", "db", "ch", "cl"};
constexpr std::size_t kRawCredentialMax = 255;
constexpr std::size_t kCredentialWork = 512;
constexpr std::uint32_t kCredentialLengthLimit = 128;

struct EngineLists {
  std::recursive_mutex lock;
  std::vector<CloudEngine> installed, selected;
};

EngineLists& Lists() {
  static EngineLists lists;
  return lists;
}

double ManageRound3(double value) { return common::RoundToDigits(value, 3); }

// The order matches "un = ? AND uc = ?"; values for a SET part must be bound ahead of these two.
std::vector<SqlValue> AccountWhereValues() {
  return {Account().userName, Account().userCode};
}

bool ManageSameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return common::ToLowerText(a) == common::ToLowerText(b);
}

std::wstring ManageWide(std::string_view utf8) { return common::Utf8ToCString(utf8); }
std::string ManageNarrow(std::wstring_view text) { return common::CStringToUtf8(text); }

// The account row's key with a blank on each side, as column nn holds it.
std::string PaddedAccountKey() { return " " + Account().accountKey + " "; }

void InsertFreshAccount() {
  Account().balance = 0;
  Account().stateMarker = kFreshAccountMarker;
  ExecSql("INSERT INTO 'tblInfo' (un, uc, cb, ua, ua2, nn) VALUES(?, ?, 0.0, 0.0, 0.0, ?)",
          {Account().userName, Account().userCode, PaddedAccountKey()});
}

// Gives the old tables the columns ua2 and nn, and writes nn for the current account.
void MigrateAccountTable() {
  // The update depends on the column having just been added: on a table that already has ua2 it
  // would wipe the recorded amount.
  if (!common::LocalColumnExists(kAccountTable, "ua2") &&
      common::AddLocalColumn(kAccountTable, "ua2", "DOUBLE"))
    ExecSql("update 'tblInfo' set ua2 = 0 where un = ? AND uc = ?", AccountWhereValues());
  // Unlike ua2, nn is rewritten on each open, whether the column was there before or has just been
  // added.
  if (common::LocalColumnExists(kAccountTable, "nn") ||
      common::AddLocalColumn(kAccountTable, "nn", "VARCHAR(200)")) {
    std::vector<SqlValue> values{PaddedAccountKey()};
    for (auto& v : AccountWhereValues()) values.push_back(v);
    ExecSql("update 'tblInfo' set nn = ? where un = ? AND uc = ?", values);
  }
}

// Reads cb, ua and ua2 of the one account row; several rows for one account read as 0.
void ReadAccountRow(const ResultTable& table) {
  CloudAccount& account = Account();
  account.balance = account.unconfirmed = account.unconfirmedTraffic = 0;
  if (table.rows.size() != 1) return;
  // Columns are matched by name because SELECT * gives them in table order, which can differ
  // between a migrated table and a new one. A NULL leaves the amount at 0.
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const auto& value = table.rows[0][i];
    if (!value) continue;
    const std::wstring column = common::ToLowerText(ManageWide(table.columns[i]));
    if (column == L"cb") account.balance = ManageRound3(NumberOf(value));
    if (column == L"ua") account.unconfirmed = ManageRound3(NumberOf(value));
    if (column == L"ua2") account.unconfirmedTraffic = ManageRound3(NumberOf(value));
  }
}

// The stored data.tc keeps balances and engine credentials: nobody but the user reads it.
void NarrowDatabaseMode() {
  auto path = platform::FindExistingFile(platform::JoinPath(common::ProgramFolder(), L"data.tc"));
  if (path) platform::MakePrivate(*path);
}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

std::vector<CloudEngine>& ListOf(int list) {
  return list == kInstalledList ? Lists().installed : Lists().selected;
}

// Rows without a cn are passed over, and among equal names the first in list order wins. The
// iterator is good only until the list changes, so callers keep the lock held.
std::vector<CloudEngine>::iterator FindExact(std::vector<CloudEngine>& rows,
                                             std::wstring_view name) {
  return std::find_if(rows.begin(), rows.end(), [&](const CloudEngine& row) {
    auto cn = row.find(L"cn");
    return cn != row.end() && cn->second == name;
  });
}

std::vector<CloudEngine>::iterator FindIgnoringCase(std::vector<CloudEngine>& rows,
                                                    std::wstring_view name) {
  return std::find_if(rows.begin(), rows.end(), [&](const CloudEngine& row) {
    auto cn = row.find(L"cn");
    return cn != row.end() && ManageSameIgnoringCase(cn->second, name);
  });
}

std::wstring ValueOf(const CloudEngine& row, const wchar_t* key) {
  auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

// The deciphered tcode, or the raw text when it does not decipher (a plain model name).
std::wstring DecipheredCode(const std::string& raw) {
  // The result code is not needed: a failure and a zero length both leave plain empty, and both
  // fall back to the raw text.
  std::string plain;
  DecryptEngineCredential(raw, plain);
  if (plain.empty() && !raw.empty()) return ManageWide(CutUtf8(raw, kRawCredentialMax));
  return ManageWide(plain);
}

std::wstring Deciphered(const std::string& raw) {
  std::string plain;
  DecryptEngineCredential(raw, plain);
  return ManageWide(plain);
}

// Upper-cases ASCII letters only.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A number as SQLite shows a stored double ("0.05", "12.0" shown as "12").
std::wstring NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return ManageWide(text);
}

}  // namespace

std::recursive_mutex& EngineListLock() { return Lists().lock; }

std::vector<CloudEngine> InstalledEngines() {
  std::lock_guard guard(EngineListLock());
  return Lists().installed;
}

std::vector<CloudEngine> SelectedEngines() {
  std::lock_guard guard(EngineListLock());
  return Lists().selected;
}

std::vector<CloudEngine>& InstalledEngineList() { return Lists().installed; }
std::vector<CloudEngine>& SelectedEngineList() { return Lists().selected; }

// The constructor finishes even without a database: it then shows the message, leaves clientM_
// null and loads no list. The names come from the settings first, since accountKey is built from
// them (user "ann" with code "7" gives "ann@7") and CClientM takes that key.
CTransCloundManage::CTransCloundManage() {
  CloudAccount& account = Account();
  account.stateMarker = 0;
  account.balance = account.unconfirmed = account.unconfirmedTraffic = 0;
  account.trafficTotal = 0;
  account.userName = ManageNarrow(common::TheSettings().account.userName);
  account.userCode = ManageNarrow(common::TheSettings().account.userCode);
  account.accountKey = account.userName + "@" + account.userCode;

  common::OpenLogFile();
  common::LogInfo(1, "Entry", kManagerRoutine, std::to_string(__LINE__));
  sqlite3* db = common::OpenLocalDatabase(0);
  if (!db) {
    platform::ShowMessage(kDatabaseBrokenMessage, L"错误", platform::Buttons::Ok,
                          platform::Icon::Error);
  } else {
    NarrowDatabaseMode();
    clientM_ = std::make_unique<CClientM>(db, account.accountKey);
    // Only a raw pointer is handed out; clientM_ stays the owner, which is why the destructor
    // withdraws the pointer before it frees the object.
    SetClientLevels(clientM_.get());
    OpenAccountTable();
    RefreshPluginVersions();
    LoadSelectedEngines();
  }
  common::LogInfo(1, "End", kManagerRoutine, std::to_string(__LINE__));
}

CTransCloundManage::~CTransCloundManage() {
  SetClientLevels(nullptr);
  clientM_.reset();
  common::CloseLogFile();
  std::lock_guard guard(EngineListLock());
  Lists().installed.clear();
}

void CTransCloundManage::RefreshPluginVersions() {
  std::lock_guard guard(EngineListLock());
  auto& rows = Lists().installed;
  for (auto row = rows.begin(); row != rows.end();) {
    const std::optional<std::string> reported = PluginVersion(ValueOf(*row, L"cp"));
    if (!reported) {
      // erase returns the next row, so this branch must not step on again. Only the list loses the
      // row; tblCT keeps it, and the next LoadEngineList brings it back.
      row = rows.erase(row);
      continue;
    }
    const std::string version = UpperAscii(*reported);
    // Both sides are compared in upper case, so a stored "1.2b" and a reported "1.2B" cause no
    // write. The list takes the new version only after the table update succeeded, which keeps the
    // two alike.
    if (UpperAscii(ManageNarrow(ValueOf(*row, L"cv"))) != version &&
        ExecSql("update 'tblCT' set cv = ? where cn = ?", {version, ManageNarrow(ValueOf(*row, L"cn"))}))
      (*row)[L"cv"] = ManageWide(version);
    ++row;
  }
}

void OpenAccountTable() {
  if (!CloudDb()) return;
  if (TableExists(kAccountTable)) {
    MigrateAccountTable();
    auto table = QueryRows("SELECT * FROM 'tblInfo' where un = ? AND uc = ?", AccountWhereValues());
    if (!table || table->rows.empty())
      InsertFreshAccount();
    else
      ReadAccountRow(*table);
  } else {
    ExecSql("CREATE TABLE 'tblInfo' (id INTEGER PRIMARY KEY,un VARCHAR(200),uc VARCHAR(200),"
            "cb DOUBLE,ua DOUBLE,ua2 DOUBLE,nn VARCHAR(200));");
    InsertFreshAccount();
  }
  LoadEngineList();
}

void LoadEngineList() {
  if (!CloudDb()) return;
  std::lock_guard guard(EngineListLock());
  // Cleared ahead of the query, so a failed read leaves the list empty instead of stale.
  Lists().installed.clear();
  if (!TableExists(kEngineTable)) {
    ExecSql("CREATE TABLE 'tblCT' (id INTEGER PRIMARY KEY,cn VARCHAR(200),cv VARCHAR(200),"
            "cd VARCHAR(100),cen INTEGER,cr INTEGER,cp VARCHAR(2048),tkey VARCHAR(512),"
            "tcode VARCHAR(512),db DOUBLE,ch VARCHAR(512),cl TEXT);");
    // A new tblCT holds no engines, so selections kept from before would name engines that are not
    // installed.
    ExecSql("DELETE FROM 'tblCTS';");
    return;
  }
  if (!TableExists(kManagedSelectionTable)) CreateSelectionTable();
  auto table = QueryRows(
      "SELECT id,cn,cv,cd,cen,cr,cp,tkey,tcode,db,ch,cl FROM 'tblCT' order by cr asc");
  if (!table) return;
  for (const auto& row : table->rows) {
    CloudEngine engine;
    ParseEngineRow(engine, row, static_cast<int>(row.size()));
    Lists().installed.push_back(std::move(engine));
  }
}

int ParseEngineRow(CloudEngine& out, const std::vector<std::optional<std::string>>& row,
                   int columnCount) {
  out.clear();
  const std::size_t count = std::min<std::size_t>(
      std::size(kEngineColumns), static_cast<std::size_t>(std::max(columnCount, 0)));
  // Values beyond the count or the end of the row become "", so the twelve keys exist after this
  // call even for a short row.
  for (std::size_t i = 0; i < std::size(kEngineColumns); ++i)
    out[ManageWide(kEngineColumns[i])] = i < count && i < row.size() ? ManageWide(TextOf(row[i])) : L"";
  const std::string tkey = CutUtf8(ManageNarrow(out[L"tkey"]), kRawCredentialMax);
  const std::string tcode = CutUtf8(ManageNarrow(out[L"tcode"]), kRawCredentialMax);
  out[L"tkey_p"] = Deciphered(tkey);
  out[L"tcode_p"] = DecipheredCode(tcode);
  return 0;
}

// The setting counts as a whole or not at all: a length other than 32 or a single character that
// is no hex digit brings the built-in key, never a mix of the two. Two digits make one byte, the
// high one first: "1F" gives 1 * 16 + 15 = 31.
std::array<unsigned char, 16> EngineCredentialKey() {
  const std::wstring text =
      common::settings::ReadText(common::settings::keys::CredentialKey);
  std::array<unsigned char, 16> key{};
  if (text.size() != key.size() * 2) return common::kEngineCredentialKey;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return common::kEngineCredentialKey;
    key[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return key;
}

// Decodes and deciphers within one work buffer, then cuts out the text by its length prefix:
// deciphered bytes 0, 0, 0, 5 mean length 5, and the text is the five bytes from offset 4. out is
// cleared first, so a caller that ignores the result code finds "" on failure.
int DecryptEngineCredential(std::string_view stored, std::string& out) {
  out.clear();
  if (stored.empty()) return -1;
  unsigned char work[kCredentialWork] = {};
  std::size_t decoded = sizeof work;
  if (common::Base64Decode(stored.data(), stored.size(), work, decoded) != common::kBase64Done)
    decoded = 0;  // the work buffer stays zero: the length reads 0
  // The cipher works on whole 8-byte blocks, so a remainder is left off: of 20 decoded bytes, 16
  // are deciphered.
  const auto key = EngineCredentialKey();
  if (common::TripleDesEcb(key.data(), work, decoded - decoded % 8, work, nullptr,
                           common::kDesDecrypt) != 0)
    return -1;
  // The length prefix needs four bytes. Stopping here also keeps the unsigned decoded - 4 below
  // from wrapping around.
  if (decoded < 4) return 0;
  const std::uint32_t length = (std::uint32_t{work[0]} << 24) | (std::uint32_t{work[1]} << 16) |
                               (std::uint32_t{work[2]} << 8) | std::uint32_t{work[3]};
  // A length beyond the deciphered bytes means the text was no credential of the server.
  if (length >= kCredentialLengthLimit || length > decoded - 4) return -1;
  out.assign(reinterpret_cast<const char*>(work + 4), length);
  return 0;
}

// Builds the SET list from the mode: 3 gives "cb = ?, ua = ?" with balance and unconfirmed bound
// in that order. The table gets rounded amounts, while memory takes the value as passed and keeps
// it even if the write then fails. When the database or the table is absent, neither changes.
int UpdateAccountBalance(double balance, double unconfirmed, int mode) {
  if (!CloudDb() || !TableExists(kAccountTable)) return 0;
  std::string assignments;
  std::vector<SqlValue> values;
  if (mode == 1 || mode == 3) {
    assignments = "cb = ?";
    values.emplace_back(ManageRound3(balance));
    Account().balance = balance;
  }
  if (mode == 2 || mode == 3) {
    assignments += assignments.empty() ? "ua = ?" : ", ua = ?";
    values.emplace_back(ManageRound3(unconfirmed));
    Account().unconfirmed = unconfirmed;
  }
  if (assignments.empty()) return 0;
  for (auto& v : AccountWhereValues()) values.push_back(v);
  return common::UpdateLocalRows(kAccountTable, assignments + " where un = ? AND uc = ?",
                                 values) == 0
             ? 1
             : 0;
}

int UpdateAccountUa2(double value) {
  if (!CloudDb() || !TableExists(kAccountTable)) return 0;
  Account().unconfirmedTraffic = value;
  std::vector<SqlValue> values{ManageRound3(value)};
  for (auto& v : AccountWhereValues()) values.push_back(v);
  return common::UpdateLocalRows(kAccountTable, "ua2 = ? where un = ? AND uc = ?", values) == 0
             ? 1
             : 0;
}

int FindEngineRow(std::wstring_view name, int list, CloudEngine& out) {
  std::lock_guard guard(EngineListLock());
  auto& rows = ListOf(list);
  auto row = FindExact(rows, name);
  if (row == rows.end()) return -5;
  out = *row;
  return 0;
}

int RemoveEngineRow(std::wstring_view name, int list) {
  std::lock_guard guard(EngineListLock());
  auto& rows = ListOf(list);
  auto row = FindExact(rows, name);
  if (row == rows.end()) return -5;
  rows.erase(row);
  return 0;
}

// Copies only values that are not empty, so what the block held before survives for the others.
// Key and model come from the deciphered tkey_p and tcode_p, not from the stored text. A null
// config gives -9 as well.
int FillEngineConfig(const std::string& name, TranslateConfig* config) {
  std::lock_guard guard(EngineListLock());
  auto& rows = Lists().installed;
  auto row = FindIgnoringCase(rows, ManageWide(name));
  if (row == rows.end() || !config) return -9;
  const std::wstring key = ValueOf(*row, L"tkey_p"), model = ValueOf(*row, L"tcode_p"),
                     price = ValueOf(*row, L"db");
  if (!key.empty()) CopyToField(config->key, sizeof config->key, ManageNarrow(key));
  if (!model.empty()) CopyToField(config->model, sizeof config->model, ManageNarrow(model));
  if (!price.empty()) config->price = common::StringToDouble(price);
  return 0;
}

int UpdateEngineCredentials(std::wstring_view name, const std::string& tkey,
                            const std::string& tcode, const std::string& db) {
  std::lock_guard guard(EngineListLock());
  auto& rows = Lists().installed;
  auto found = FindIgnoringCase(rows, name);
  if (found == rows.end()) return -2;
  CloudEngine& row = *found;
  bool changed = false;
  if (!tkey.empty() && !ManageSameIgnoringCase(ManageWide(tkey), row[L"tkey"])) {
    row[L"tkey"] = ManageWide(tkey);
    // FillEngineConfig hands out tkey_p, so it has to be renewed along with tkey, or the next task
    // would still use the old key.
    row[L"tkey_p"] = Deciphered(tkey);
    changed = true;
  }
  if (!tcode.empty() && !ManageSameIgnoringCase(ManageWide(tcode), row[L"tcode"])) {
    row[L"tcode"] = ManageWide(tcode);
    row[L"tcode_p"] = DecipheredCode(tcode);
    changed = true;
  }
  // The server's price text counts by its leading number only; that number is what is stored.
  const double price = common::StringToDouble(ManageWide(db));
  // A price of 0 leaves the old one in place. The comparison is by number, so "0.050" against
  // "0.05" is no change.
  if (!db.empty() && price != 0 && price != common::StringToDouble(row[L"db"])) {
    row[L"db"] = NumberText(price);
    changed = true;
  }
  if (changed) {
    std::vector<SqlValue> values{ManageNarrow(row[L"tkey"]), ManageNarrow(row[L"tcode"])};
    // An engine without a price is stored as NULL rather than 0, so it loads as "" again and
    // FillEngineConfig goes on leaving the block's price alone.
    if (row[L"db"].empty())
      values.emplace_back(nullptr);
    else
      values.emplace_back(common::StringToDouble(row[L"db"]));
    // Binds the row's own cn, not name: the row was found without regard to letter case, but
    // SQLite's = on text respects case by default.
    values.emplace_back(ManageNarrow(row[L"cn"]));
    common::UpdateLocalRows(kEngineTable, "tkey = ?, tcode = ?, db = ? where cn = ?", values);
  }
  return 0;
}

}  // namespace cloud
