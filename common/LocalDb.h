// The one connection to the local database "data.tc" in the program folder, shared by the main
// thread and the cloud workers (SQLite's serialized mode), and the schema helpers over it. The
// file is shipped with the program and never created here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace common {

// The connection, opening it on first use; nullptr when data.tc is missing or no database.
// reopen == 1 closes an open connection and opens the file again.
sqlite3* OpenLocalDatabase(int reopen = 0);
// Closes the connection (at exit, and for tests that change the program folder).
void CloseLocalDatabase();

// Table and column names are the program's own identifiers. With no connection or no table
// name the three tests answer 1, so a schema check without a database creates nothing.
// 1 when the database has a table of that name (letter case ignored as SQLite does).
int LocalTableExists(const char* table);
// 1 when the table has a column of exactly that name (letter case ignored).
int LocalColumnExists(const char* table, const char* column);
// 1 when the column was added; 0 when it could not be (no such table, column exists, bad type).
int AddLocalColumn(const char* table, const char* column, const char* type);

// A value bound to a "?" of an SQL text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// "UPDATE <table> SET <assignments>" with values bound to the "?" in assignments, which holds
// the column assignments and the WHERE clause ("Key = ?, Code = ? WHERE Name = ?").
// 0 when it ran, -2 when it failed (no such table included), -1 with no connection.
int UpdateLocalRows(const char* table, std::string_view assignments,
                    const std::vector<SqlValue>& values = {});

// Binds values to the "?" of stmt in order; false when one does not bind.
bool BindSqlValues(sqlite3_stmt* stmt, const std::vector<SqlValue>& values);

}  // namespace common
