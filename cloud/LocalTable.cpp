/*
 * Runs SQL on a SQLite connection, by default the shared one CloudDb gives. ExecSql and QueryRows
 * both go through Prepare, which compiles a single statement and binds its values, then step it to
 * the end; the Statement object finalizes it on return. Failures come back as false or nullopt,
 * never as a partial result.
 */
#include "cloud/LocalTable.h"

#include <sqlite3.h>

#include "common/Convert.h"

namespace cloud {
namespace {

// Finalizes the statement on every way out.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Prepares exactly one statement and binds its values: a second statement after the first is
// refused, never run.
bool Prepare(sqlite3* db, const std::string& sql, const std::vector<SqlValue>& values,
             Statement& st) {
  const char* tail = nullptr;
  if (!db || sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st.stmt, &tail) !=
                 SQLITE_OK ||
      !st.stmt)
    return false;
  // sqlite3_prepare_v2 compiles only the first statement and leaves tail at the rest: "SELECT 1; "
  // passes, while "SELECT 1; DELETE FROM t" and a trailing comment are refused.
  for (; tail && *tail; ++tail)
    if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
      return false;
  return common::BindSqlValues(st.stmt, values);
}

}  // namespace

sqlite3* CloudDb() { return common::OpenLocalDatabase(0); }

bool ExecSql(const std::string& sql, const std::vector<SqlValue>& values) {
  return ExecSql(CloudDb(), sql, values);
}

bool ExecSql(sqlite3* db, const std::string& sql, const std::vector<SqlValue>& values) {
  Statement st;
  if (!Prepare(db, sql, values, st)) return false;
  int rc;
  // Rows are stepped over unread, so a statement that returns rows also runs to its end; only
  // SQLITE_DONE counts as success.
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

std::optional<ResultTable> QueryRows(const std::string& sql, const std::vector<SqlValue>& values) {
  return QueryRows(CloudDb(), sql, values);
}

std::optional<ResultTable> QueryRows(sqlite3* db, const std::string& sql,
                                     const std::vector<SqlValue>& values) {
  Statement st;
  if (!Prepare(db, sql, values, st)) return std::nullopt;
  ResultTable table;
  const int count = sqlite3_column_count(st.stmt);
  for (int i = 0; i < count; ++i) table.columns.emplace_back(sqlite3_column_name(st.stmt, i));
  int rc;
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    ResultTable::Row row;
    for (int i = 0; i < count; ++i) {
      const unsigned char* text = sqlite3_column_text(st.stmt, i);
      if (sqlite3_column_type(st.stmt, i) == SQLITE_NULL || !text)
        row.emplace_back(std::nullopt);
      else
        row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                     static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, i))));
    }
    table.rows.push_back(std::move(row));
  }
  // An error after some rows drops the rows already read, so a caller never takes part of an
  // answer for the whole.
  if (rc != SQLITE_DONE) return std::nullopt;
  return table;
}

// A NULL in that place gives 0, unlike a missing row, which gives nullopt.
std::optional<double> QueryNumber(const std::string& sql, const std::vector<SqlValue>& values) {
  auto table = QueryRows(sql, values);
  if (!table || table->rows.empty() || table->rows[0].empty()) return std::nullopt;
  return NumberOf(table->rows[0][0]);
}

// A quote inside the name is doubled, as SQL asks: a"b becomes "a""b".
std::string QuotedIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool TableExists(const char* table) { return common::LocalTableExists(table) != 0; }

std::string TextOf(const std::optional<std::string>& value) { return value.value_or(""); }

double NumberOf(const std::optional<std::string>& value) {
  return value ? common::StringToDouble(common::Utf8ToCString(*value)) : 0.0;
}

}  // namespace cloud
