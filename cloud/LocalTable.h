// Statements of the cloud client on the shared data.tc connection: every value is bound to a
// "?" of the SQL text, which holds only the program's own table and column names.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/LocalDb.h"

struct sqlite3;

namespace cloud {

using common::SqlValue;

// One answer of a query: the column names and the rows, a NULL value as nullopt.
struct ResultTable {
  using Row = std::vector<std::optional<std::string>>;
  std::vector<std::string> columns;
  std::vector<Row> rows;
};

// The shared connection (common::OpenLocalDatabase), nullptr when data.tc is not open.
sqlite3* CloudDb();

// Runs one statement on the shared connection (or db); false when there is no connection or
// it failed.
bool ExecSql(const std::string& sql, const std::vector<SqlValue>& values = {});
bool ExecSql(sqlite3* db, const std::string& sql, const std::vector<SqlValue>& values);
// Runs one query; nullopt when there is no connection or it failed.
std::optional<ResultTable> QueryRows(const std::string& sql,
                                     const std::vector<SqlValue>& values = {});
std::optional<ResultTable> QueryRows(sqlite3* db, const std::string& sql,
                                     const std::vector<SqlValue>& values);
// The first column of the first row as a number; nullopt when the query failed or gave no row.
std::optional<double> QueryNumber(const std::string& sql, const std::vector<SqlValue>& values = {});

// A name of ours as an SQL identifier, in double quotes.
std::string QuotedIdentifier(const std::string& name);

// 1 when the table exists (letter case ignored); 1 also without a connection.
bool TableExists(const char* table);

// The text of a result value, "" for NULL; its number, 0 for NULL or no number.
std::string TextOf(const std::optional<std::string>& value);
double NumberOf(const std::optional<std::string>& value);

}  // namespace cloud
