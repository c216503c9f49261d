// The two small tables of data.tc beside the account: tblRechage, every recharge the account
// server announced, read page by page by the recharge history; and tblClient, the user's
// gift-traffic accounts per engine level, mirrored in the process-wide engine account list.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cloud/CloudAccount.h"

struct sqlite3;

namespace cloud {

// A recharge row as the history shows it: "rc", "rd", "bn_f", "bn_s", "rt" in that order, each
// as the database gives its text; a NULL column is absent.
using RechargeRecord = std::vector<std::pair<std::string, std::string>>;

// Records a recharge of rc at the time text ("2024-03-05 09:07:02") through channel, with the
// account balance before (balance - rc) and after (the balance). -1 no connection, -70 the
// table could not be made, -71 the insert failed, 0 done.
int AddRechargeRecord(double rc, const std::string& time, const std::string& channel);

// A page of the recharge history: the query's result (0, also with no connection or nothing
// found; -11 when counting failed), the page's records, newest first, the index of the page
// (counting from 0) and the number of pages (none where nothing was counted: no connection,
// no rows, a failed count).
struct RechargePage {
  int result = 0;
  std::vector<RechargeRecord> records;
  std::uint32_t pageIndex = 0;
  std::optional<std::int32_t> pageCount;
};

// One page of the current user's recharges. pageIndex is lowered to the last page where rows
// were counted; from/to ("YYYY-MM-DD hh:mm:ss") bound rd when both are given.
RechargePage QueryRechargePage(std::uint32_t pageIndex, std::int32_t pageSize,
                               const std::string& from, const std::string& to);

// The client-level table. One object per process, made by the cloud manager; its state is the
// process-wide engine account list.
class CClientM {
 public:
  CClientM(sqlite3* connection, const std::string& accountKey);
  virtual ~CClientM() = default;

  // -79 no connection, -70 failed, 0 done.
  int CreateTable();
  // The rows of the account (all rows for an empty key), at most 20: their number, -72 the
  // query failed (lists unchanged), -79 no connection.
  int LoadRows(const std::string& accountKey);
  // Inserts the records, then reloads the first record's account: the number inserted (before
  // the first failure), 0 when the reload found none, -2 no records, -79 no connection.
  int InsertRows(std::int32_t count, const EngineAccount* records);
  // Writes back the list entries at the positions given: the number written before the first
  // failure, -2 no positions, -79 no connection. The gift-traffic total becomes the unused
  // traffic of the row written.
  int UpdateRows(std::int32_t count, const std::int32_t* indexes);
  // Takes over a record from the server: a new level is inserted, a known one follows the
  // server's traffic with its unused traffic; keeps the gift-traffic total and engine name.
  int MergeServerAccount(const EngineAccount& record);
};

// The process-wide client-level object (nullptr until the cloud manager made one) and list.
CClientM* ClientLevels();
void SetClientLevels(CClientM* clientM);
std::vector<EngineAccount>& EngineAccounts();
// The column names of tblClient as the last load read them.
const std::vector<std::string>& ClientColumns();

}  // namespace cloud
