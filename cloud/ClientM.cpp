/*
 * Keeps recharge records and engine accounts in SQLite tables. The recharge functions work through
 * the default cloud connection and the current user, whereas the CClientM methods take their
 * connection from one static state shared by the whole process. That state also holds the account
 * list, a copy of the rows last loaded. LoadRows replaces the list, UpdateRows writes chosen
 * entries of it back, and MergeServerAccount brings it in line with a record from the server by
 * way of the insert or the update. A CClientM must be constructed first, since its constructor
 * sets the connection, and constructing another replaces connection and list for both.
 */
#include "cloud/ClientM.h"

#include <algorithm>
#include <memory>

#include "cloud/CloudText.h"
#include "cloud/LocalTable.h"
#include "common/Convert.h"

namespace cloud {
namespace {

constexpr const char* kRechargeTable = "tblRechage";
constexpr const char* kClientTable = "tblClient";
constexpr std::size_t kClientColumnMax = 30;

// The client-level state of the process: the connection its operations use, the columns of
// the last load and the engine account list.
struct ClientLevelState {
  // Borrowed: nothing here closes it, so it has to stay open as long as the CClientM methods are
  // used.
  sqlite3* connection = nullptr;
  std::vector<std::string> columns;
  std::vector<EngineAccount> accounts;
  CClientM* object = nullptr;
};

ClientLevelState& State() {
  static ClientLevelState state;
  return state;
}

double Round3(double value) { return common::RoundToDigits(value, 3); }

// The rows of the current user: stored under the plain user name or the account key.
constexpr const char* kUserFilter = "(user = ? OR user = ?)";

// Two values for the two placeholders of kUserFilter; values for later conditions go after them,
// as binding follows position.
std::vector<SqlValue> UserValues() {
  return {Account().userName, Account().accountKey};
}

std::int32_t IntOf(const std::optional<std::string>& value) {
  return common::StringToInt(common::Utf8ToCString(TextOf(value)));
}

// Reads by position, so it depends on "select *" returning the columns in the order of
// CreateTable: id, un, lvl, lvl_name, name, traffic, unused, valid. A shorter row yields nulls for
// the rest.
EngineAccount AccountOfRow(const ResultTable::Row& row) {
  auto at = [&](std::size_t i) { return i < row.size() ? row[i] : std::nullopt; };
  EngineAccount record;
  record.id = IntOf(at(0));
  record.accountKey = CutUtf8(TextOf(at(1)), kEngineAccountTextMax);
  unsigned level = 0;
  common::ParseUnsigned(TextOf(at(2)), level);
  record.level = level;
  record.levelName = CutUtf8(TextOf(at(3)), kEngineAccountTextMax);
  record.platformName = CutUtf8(TextOf(at(4)), kEngineAccountTextMax);
  record.traffic = NumberOf(at(5));
  record.unused = NumberOf(at(6));
  record.valid = IntOf(at(7));
  return record;
}

}  // namespace

// The account's balance must already include the recharge, because the earlier balance is worked
// out backwards: with a balance of 150 and rc 50, bn_f becomes 100 and bn_s 150. Returns -1
// without a database, -70 when the table cannot be created and -71 when the insert fails.
int AddRechargeRecord(double rc, const std::string& time, const std::string& channel) {
  if (!CloudDb()) return -1;
  if (!TableExists(kRechargeTable) &&
      !ExecSql("CREATE TABLE 'tblRechage' (id INTEGER PRIMARY KEY,rc DOUBLE,rd date,bn_f DOUBLE,"
               "bn_s DOUBLE,rt VARCHAR(100),user VARCHAR(100));"))
    return -70;
  const double balance = Account().balance;
  if (!ExecSql("INSERT INTO 'tblRechage' VALUES(NULL, ?, ?, ?, ?, ?, ?)",
               {Round3(rc), time, Round3(balance - rc), Round3(balance), channel,
                Account().accountKey}))
    return -71;
  return 0;
}

// Counts the matching rows first, so that a page index past the end can be moved to the last page.
// Only a failed count sets the result to -11; a failed page query returns the page count with no
// records.
RechargePage QueryRechargePage(std::uint32_t pageIndex, std::int32_t pageSize,
                               const std::string& from, const std::string& to) {
  RechargePage shown;
  shown.pageIndex = pageIndex;
  if (!CloudDb() || pageSize < 1) return shown;
  // One date alone is ignored; the range needs both, and BETWEEN includes both ends.
  const bool ranged = !from.empty() && !to.empty();
  std::string where = kUserFilter;
  std::vector<SqlValue> values = UserValues();
  if (ranged) {
    where += " AND rd BETWEEN ? AND ?";
    values.emplace_back(from);
    values.emplace_back(to);
  }
  auto counted = QueryRows("SELECT count(*) from 'tblRechage' where " + where, values);
  if (!counted) {
    shown.result = -11;
    return shown;
  }
  if (counted->rows.empty() || counted->rows[0].empty()) return shown;
  const auto count = static_cast<std::uint32_t>(IntOf(counted->rows[0][0]));
  // With no rows there would be 0 pages, and pages - 1 would wrap to the largest unsigned value.
  if (count == 0) return shown;
  const auto size = static_cast<std::uint32_t>(pageSize);
  // Rounds up: 41 rows at 20 a page give (41 + 19) / 20 = 3 pages. A request for index 7 then
  // becomes index 2, with offset 40 and one record.
  const std::uint32_t pages = (count + size - 1) / size;
  if (shown.pageIndex >= pages) shown.pageIndex = pages - 1;
  shown.pageCount = static_cast<std::int32_t>(pages);
  // Appended only after the count has run, since that statement has no placeholders for them. The
  // offset is multiplied in 64 bits so that a large page index cannot overflow.
  values.emplace_back(static_cast<std::int64_t>(size));
  values.emplace_back(static_cast<std::int64_t>(size) * shown.pageIndex);
  auto page = QueryRows("SELECT rc,rd,bn_f,bn_s,rt from 'tblRechage' where " + where +
                            " order by id desc limit ? offset ?",
                        values);
  if (!page) return shown;
  for (const auto& row : page->rows) {
    RechargeRecord record;
    // Null columns are left out, so a record can have fewer entries than the query has columns;
    // look values up by name, not by position.
    for (std::size_t i = 0; i < row.size() && i < page->columns.size(); ++i)
      if (row[i]) record.emplace_back(page->columns[i], *row[i]);
    shown.records.push_back(std::move(record));
  }
  return shown;
}

CClientM::CClientM(sqlite3* connection, const std::string& accountKey) {
  ClientLevelState& state = State();
  state.columns.clear();
  state.accounts.clear();
  // Set before the calls below, because CreateTable and LoadRows read the connection from the
  // state.
  state.connection = connection;
  if (!TableExists(kClientTable)) CreateTable();
  LoadRows(accountKey);
}

int CClientM::CreateTable() {
  if (!State().connection) return -79;
  return ExecSql(State().connection,
                 "CREATE TABLE 'tblClient' (id INTEGER PRIMARY KEY,un  VARCHAR(200), \t\t\tlvl "
                 "INTEGER,lvl_name VARCHAR(200), name VARCHAR(200),traffic double,\t\t\t\tunused "
                 "double,valid INTEGER);",
                 {})
             ? 0
             : -70;
}

// An empty key loads every account. A failed query returns -72 and keeps the previous list; a
// successful one replaces it, which invalidates references and positions held from before.
int CClientM::LoadRows(const std::string& accountKey) {
  ClientLevelState& state = State();
  if (!state.connection) return -79;
  auto table = accountKey.empty()
                   ? QueryRows(state.connection, "select * from 'tblClient'", {})
                   : QueryRows(state.connection, "select * from 'tblClient' where un = ?",
                               {accountKey});
  if (!table) return -72;
  // UpdateRows builds its statement from these names, so their order matters as well.
  state.columns.assign(table->columns.begin(),
                       table->columns.begin() +
                           static_cast<std::ptrdiff_t>(std::min(table->columns.size(), kClientColumnMax)));
  state.accounts.clear();
  for (const auto& row : table->rows) {
    if (state.accounts.size() >= static_cast<std::size_t>(kEngineAccountMax)) break;
    state.accounts.push_back(AccountOfRow(row));
  }
  return static_cast<int>(state.accounts.size());
}

int CClientM::InsertRows(std::int32_t count, const EngineAccount* records) {
  if (!records || count < 1) return -2;
  ClientLevelState& state = State();
  if (!state.connection) return -79;
  int inserted = 0;
  for (; inserted < count; ++inserted) {
    const EngineAccount& r = records[inserted];
    if (!ExecSql(state.connection,
                 "insert into 'tblClient' (un,lvl,lvl_name,name,traffic,unused,valid) "
                 "values(?,?,?,?,?,?,?)",
                 {CutUtf8(r.accountKey, kEngineAccountTextMax), static_cast<std::int64_t>(r.level),
                  CutUtf8(r.levelName, kEngineAccountTextMax),
                  CutUtf8(r.platformName, kEngineAccountTextMax), Round3(r.traffic),
                  Round3(r.unused), static_cast<std::int64_t>(r.valid)}))
      break;
  }
  // The reload gives the new entries the ids that UpdateRows needs. It also narrows the list to
  // the first record's key, and finding no row for it returns 0 even after inserts.
  if (LoadRows(records[0].accountKey) <= 0) return 0;
  return inserted;
}

int CClientM::UpdateRows(std::int32_t count, const std::int32_t* indexes) {
  if (!indexes || count < 1) return -2;
  ClientLevelState& state = State();
  if (!state.connection) return -79;
  constexpr std::size_t kWritten = 8;  // id, then the seven value columns
  if (state.columns.size() < kWritten) return 0;
  // Sets columns 1 to 7 and selects by column 0, so the id is bound last, after the seven values.
  std::string sql = "update 'tblClient' set ";
  for (std::size_t c = 1; c < kWritten; ++c)
    sql += (c > 1 ? ", " : "") + QuotedIdentifier(state.columns[c]) + " = ?";
  sql += " where " + QuotedIdentifier(state.columns[0]) + " = ?";
  for (int i = 0; i < count; ++i) {
    const std::int32_t index = indexes[i];
    // A bad index stops the run and returns the rows written so far: indexes 0, 2, 9 on a list of
    // three write two rows and return 2.
    if (index < 0 || static_cast<std::size_t>(index) >= state.accounts.size()) return i;
    const EngineAccount& r = state.accounts[static_cast<std::size_t>(index)];
    if (!ExecSql(state.connection, sql,
                 {r.accountKey, static_cast<std::int64_t>(r.level), r.levelName, r.platformName,
                  Round3(r.traffic), Round3(r.unused), static_cast<std::int64_t>(r.valid),
                  static_cast<std::int64_t>(r.id)}))
      return i;
    // Assigned, not added: after several rows the total is the unused traffic of the last one
    // written.
    Account().trafficTotal = r.unused;
  }
  return count;
}

// Accounts are matched by level alone. The result is 0 even when the insert or the update fails.
int CClientM::MergeServerAccount(const EngineAccount& record) {
  auto& accounts = State().accounts;
  auto found = std::find_if(accounts.begin(), accounts.end(),
                            [&](const EngineAccount& a) { return a.level == record.level; });
  if (found == accounts.end()) {
    InsertRows(1, &record);
    if (record.valid) {
      Account().trafficTotal += record.traffic;
      Account().giftEngineName = common::Utf8ToCString(record.levelName);
    }
    return 0;
  }
  EngineAccount& row = *found;
  row.levelName = CutUtf8(record.levelName, kEngineAccountTextMax);
  row.platformName = CutUtf8(record.platformName, kEngineAccountTextMax);
  // A changed allowance moves the unused part by the same amount, never below 0. With traffic 100
  // and unused 30, a new traffic of 150 gives unused 80, and one of 60 gives 0.
  if (record.traffic != row.traffic) {
    const double difference = Round3(std::abs(record.traffic - row.traffic));
    if (record.traffic > row.traffic)
      row.unused += difference;
    else
      row.unused = row.unused > difference ? row.unused - difference : 0;
    row.traffic = record.traffic;
  }
  row.valid = record.valid;
  // UpdateRows takes list positions and does not reload, so row still refers to the same entry
  // afterwards.
  const std::int32_t position = static_cast<std::int32_t>(found - accounts.begin());
  UpdateRows(1, &position);
  // UpdateRows made the written row's unused traffic the total; adding it again would count
  // it twice.
  if (record.valid) {
    Account().trafficTotal = row.unused;
    Account().giftEngineName = common::Utf8ToCString(record.levelName);
  }
  return 0;
}

CClientM* ClientLevels() { return State().object; }
void SetClientLevels(CClientM* clientM) { State().object = clientM; }
// This is the live list: changes to an entry reach the table only through UpdateRows, and the next
// load discards them.
std::vector<EngineAccount>& EngineAccounts() { return State().accounts; }
const std::vector<std::string>& ClientColumns() { return State().columns; }

}  // namespace cloud
