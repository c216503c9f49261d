/*
 * Holds one SQLite connection and runs schema checks, column additions and row updates on it.
 * OpenLocalDatabase must have succeeded first: the helpers do not open the file themselves and
 * answer with a fixed code while db is null. Names and values are bound as parameters where SQL
 * permits it; for ALTER and UPDATE the table name is looked up and quoted instead, and a column
 * type must pass a small parser before it joins the SQL text. Prepare turns the text into one
 * statement, which Statement finalizes on return.
 */
#include "common/LocalDb.h"

#include <sqlite3.h>

#include <mutex>
#include <optional>

#include "common/Globals.h"
#include "platform/Paths.h"

namespace common {
namespace {

// Guards the handle itself; SQLite's serialized mode guards the calls on it.
std::recursive_mutex dbLock;
// Null means no connection. It is set only after the file has opened and answered a query, and is
// read and changed under dbLock.
sqlite3* db = nullptr;

// Finalizes a statement on every path out of a helper.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  // Finalizing a null statement does nothing, so a failed Prepare needs no special case.
  ~Statement() { sqlite3_finalize(stmt); }
};

// Prepares one whole statement: text after the first statement is refused, not ignored.
bool Prepare(const std::string& sql, Statement& st) {
  const char* tail = nullptr;
  // SQLite compiles just the first statement and points tail at the rest, so the loop below looks
  // for leftovers: "select 1; " passes, "select 1; select 2" does not.
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st.stmt, &tail) !=
      SQLITE_OK)
    return false;
  for (; tail && *tail; ++tail)
    if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
      return false;
  // Empty text compiles without an error but yields no statement, which counts as a failure here.
  return st.stmt != nullptr;
}

// Doubling each inner quote keeps the name one identifier: a"b becomes "a""b".
std::string QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The stored name of a table, found without regard to letter case as SQLite resolves names.
std::optional<std::string> StoredTableName(const char* table) {
  // The caller holds dbLock and has checked db. A lookup of "users" returns "Users" if the table
  // was created that way.
  Statement st;
  if (!Prepare("select name from sqlite_master where type = 'table' and name = ?1 collate nocase",
               st) ||
      sqlite3_bind_text(st.stmt, 1, table, -1, SQLITE_TRANSIENT) != SQLITE_OK ||
      sqlite3_step(st.stmt) != SQLITE_ROW)
    return std::nullopt;
  // The text belongs to the statement, so it is copied before st is finalized.
  return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0)));
}

// Reads one column definition after the name: a type of words with an optional "(n)" or
// "(n, m)", then an optional DEFAULT with a number, a quoted text, NULL, TRUE or FALSE
// ("VARCHAR(20)", "INTEGER DEFAULT -1", "TEXT DEFAULT ''"). Anything else, such as a second
// column or a statement, is refused.
class ColumnDefinition {
 public:
  explicit ColumnDefinition(std::string_view text) : text_(text) {}

  // Words are consumed until DEFAULT, a "(" or the end. "VARCHAR(20)" reads one word, then the
  // size, then must end; after a size the one word allowed is DEFAULT. Empty text is valid and
  // gives a column without a type.
  bool Valid() {
    while (Word()) {
      if (Keyword("DEFAULT")) return Literal() && AtEnd();
    }
    if (Take('(')) {
      if (!Number() || (Take(',') && !Number()) || !Take(')')) return false;
      if (Word()) return Keyword("DEFAULT") && Literal() && AtEnd();
    }
    return AtEnd();
  }

 private:
  static bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool AtEnd() {
    Skip();
    return pos_ == text_.size();
  }
  bool Take(char c) {
    Skip();
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // A word starting with a letter; word_ holds it, mark_ where it began.
  bool Word() {
    Skip();
    mark_ = pos_;
    if (pos_ >= text_.size() || IsDigit(text_[pos_]) || !IsWordChar(text_[pos_])) return false;
    while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
    word_ = text_.substr(mark_, pos_ - mark_);
    return true;
  }
  // Tests the word last read, so call it after Word has succeeded. The argument must be in upper
  // case.
  bool Keyword(std::string_view upper) const {
    if (word_.size() != upper.size()) return false;
    for (std::size_t i = 0; i < upper.size(); ++i) {
      char c = word_[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != upper[i]) return false;
    }
    return true;
  }
  bool Number() {
    Skip();
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    // A digit must follow the optional sign directly: "5." passes, ".5" and "-" do not.
    return pos_ > start && IsDigit(text_[start]);
  }
  // A text in single quotes with '' for a quote.
  bool Text() {
    if (!Take('\'')) return false;
    while (pos_ < text_.size()) {
      // A quote followed by another is part of the text; a single one ends it. For '' the second
      // quote has nothing after it, so the text is empty and complete.
      if (text_[pos_++] != '\'') continue;
      if (pos_ < text_.size() && text_[pos_] == '\'') {
        ++pos_;
        continue;
      }
      return true;
    }
    return false;
  }
  bool Literal() {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == '\'') return Text();
    if (Word()) return Keyword("NULL") || Keyword("TRUE") || Keyword("FALSE");
    pos_ = mark_;
    return Number();
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t mark_ = 0;
  std::string_view word_;
};

// The file opens only when it is an SQLite database: a stray file is no connection.
bool IsDatabase(sqlite3* handle) {
  // Opening does not read the file's content; this query forces SQLite to read the header and
  // schema.
  return sqlite3_exec(handle, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) ==
         SQLITE_OK;
}

}  // namespace

sqlite3* OpenLocalDatabase(int reopen) {
  std::lock_guard guard(dbLock);
  if (db && reopen != 1) return db;
  // Takes dbLock a second time on the same thread, which is why the mutex is recursive. If opening
  // fails after this, no connection remains.
  CloseLocalDatabase();
  auto path = platform::FindExistingFile(platform::JoinPath(ProgramFolder(), L"data.tc"));
  if (!path) return nullptr;
  sqlite3* handle = nullptr;
  // Without SQLITE_OPEN_CREATE a file that vanished after the lookup is an error, not a new empty
  // database.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_SHAREDCACHE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(platform::NativePath(*path).c_str(), &handle, flags, nullptr) != SQLITE_OK ||
      !IsDatabase(handle)) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(handle);
    return nullptr;
  }
  db = handle;
  return db;
}

void CloseLocalDatabase() {
  std::lock_guard guard(dbLock);
  if (!db) return;
  // The v2 close accepts statements that are still unfinalized and frees the connection once the
  // last of them is gone.
  sqlite3_close_v2(db);
  db = nullptr;
}

int LocalTableExists(const char* table) {
  std::lock_guard guard(dbLock);
  if (!db || !table) return 1;
  Statement st;
  if (!Prepare("select 1 from sqlite_master where type = 'table' and name = ?1 collate nocase",
               st) ||
      sqlite3_bind_text(st.stmt, 1, table, -1, SQLITE_TRANSIENT) != SQLITE_OK)
    return 0;
  return sqlite3_step(st.stmt) == SQLITE_ROW ? 1 : 0;
}

int LocalColumnExists(const char* table, const char* column) {
  std::lock_guard guard(dbLock);
  if (!db || !table) return 1;
  if (!column) return 0;
  auto stored = StoredTableName(table);
  if (!stored) return 0;
  Statement st;
  if (!Prepare("select 1 from pragma_table_info(?1) where name = ?2 collate nocase", st) ||
      sqlite3_bind_text(st.stmt, 1, stored->c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK ||
      sqlite3_bind_text(st.stmt, 2, column, -1, SQLITE_TRANSIENT) != SQLITE_OK)
    return 0;
  return sqlite3_step(st.stmt) == SQLITE_ROW ? 1 : 0;
}

int AddLocalColumn(const char* table, const char* column, const char* type) {
  std::lock_guard guard(dbLock);
  if (!db || !table) return 1;
  if (!column || !*column) return 0;
  std::string_view typeText = type ? type : "";
  auto stored = StoredTableName(table);
  // ALTER TABLE takes no bound parameters, so the type goes in as text and has to pass the parser
  // first.
  if (!stored || !ColumnDefinition(typeText).Valid()) return 0;
  // For table Users, column Age and type "INTEGER DEFAULT 0" this gives: alter table "Users" add
  // "Age" INTEGER DEFAULT 0 null.
  std::string sql = "alter table " + QuoteIdentifier(*stored) + " add " + QuoteIdentifier(column) +
                    " " + std::string(typeText) + " null";
  Statement st;
  if (!Prepare(sql, st)) return 0;
  return sqlite3_step(st.stmt) == SQLITE_DONE ? 1 : 0;
}

int UpdateLocalRows(const char* table, std::string_view assignments,
                    const std::vector<SqlValue>& values) {
  std::lock_guard guard(dbLock);
  if (!db) return -1;
  if (!table) return -2;
  auto stored = StoredTableName(table);
  if (!stored) return -2;
  std::string sql = "UPDATE " + QuoteIdentifier(*stored) + " SET " + std::string(assignments);
  Statement st;
  if (!Prepare(sql, st) || !BindSqlValues(st.stmt, values)) return -2;
  // The result tells that the statement ran, not that a row changed: a WHERE that matches nothing
  // also gives 0.
  return sqlite3_step(st.stmt) == SQLITE_DONE ? 0 : -2;
}

bool BindSqlValues(sqlite3_stmt* stmt, const std::vector<SqlValue>& values) {
  // A count mismatch is refused up front, since SQLite would treat an unbound parameter as NULL.
  if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(values.size())) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers parameters from 1, the vector from 0.
    int index = static_cast<int>(i) + 1;
    // The type held by the variant picks the bind call. Text is bound with its length and copied
    // by SQLite, so values need not outlive this call.
    int rc = std::visit(
        [&](const auto& v) -> int {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::nullptr_t>)
            return sqlite3_bind_null(stmt, index);
          else if constexpr (std::is_same_v<V, std::int64_t>)
            return sqlite3_bind_int64(stmt, index, v);
          else if constexpr (std::is_same_v<V, double>)
            return sqlite3_bind_double(stmt, index, v);
          else
            return sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()),
                                     SQLITE_TRANSIENT);
        },
        values[i]);
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

}  // namespace common
