/*
 * Reads one page of an account's stored calls from a monthly table and turns the rows into display
 * texts. The loader first makes sure the result columns exist, then counts the matching rows,
 * brings the page number into range and fetches that slice under the same condition. The column
 * texts then pass through the naming and shortening helpers at the end. No result is cached, so
 * every call queries the database again.
 */
#include "cloud/RecordQuery.h"

#include <cstdio>

#include "cloud/CloudAccount.h"
#include "cloud/LocalTable.h"
#include "cloud/SelectedEngines.h"
#include "common/Convert.h"
#include "common/LocalDb.h"

namespace cloud {

namespace {

// Counted in wchar_t units and without the six dots, so a text of 201 becomes one of 206.
constexpr std::size_t kShownTextLength = 200;

// Older tables lack the result columns: their rows were all successful calls. False when the
// marking failed, so that the caller counts every row.
bool EnsureResultColumns(const std::string& table) {
  if (common::LocalColumnExists(table.c_str(), "ec") &&
      common::LocalColumnExists(table.c_str(), "ed"))
    return true;
  // The results of both additions are ignored: the update below names both columns, so it fails if
  // either is still missing, and its result is the one returned.
  common::AddLocalColumn(table.c_str(), "ec", "VARCHAR(20)");
  common::AddLocalColumn(table.c_str(), "ed", "TEXT");
  // The VARCHAR column keeps 9000 as text, which the page query matches as ec = '9000'.
  return ExecSql("update " + QuotedIdentifier(table) + " set ec = 9000,ed = 'Success'");
}

}  // namespace

std::string RecordTablePrefix(bool traffic) { return traffic ? "tbl_2_" : "tbl"; }

std::string RecordTableName(bool traffic, int year, int month) {
  char date[32];
  // The precision pads with zeros, so month 3 gives "03". The hyphen in the name is why the
  // queries quote the table.
  std::snprintf(date, sizeof date, "%.04d-%.02d", year, month);
  return RecordTablePrefix(traffic) + date;
}

std::optional<TranslationRecordPage> LoadTranslationRecordPage(const std::string& table,
                                                              std::int32_t page,
                                                              std::int32_t pageSize,
                                                              const std::string& userName,
                                                              const std::string& accountKey) {
  // A page size below 1 is refused because the page count is found by dividing by it.
  if (!CloudDb() || pageSize < 1 || !common::LocalTableExists(table.c_str())) return std::nullopt;
  const bool marked = EnsureResultColumns(table);
  // After a failed marking ec may not exist, and naming it would make both queries fail.
  const std::string where =
      std::string(" WHERE ") + (marked ? "ec = '9000' AND " : "") + "(un = ? OR un = ?)";
  const std::string from = " FROM " + QuotedIdentifier(table) + where;
  const auto count = QueryNumber("SELECT count(*)" + from, {userName, accountKey});
  if (!count || *count < 1) return std::nullopt;

  TranslationRecordPage result;
  const auto rows = static_cast<std::int64_t>(*count);
  // Rounds up: 41 rows at 20 a page give (41 + 19) / 20 = 3 pages, so a request for page 7 becomes
  // page 2, at offset 40.
  result.pageCount = static_cast<std::int32_t>((rows + pageSize - 1) / pageSize);
  result.page = page < 0 ? 0 : page;
  if (result.page > result.pageCount - 1) result.page = result.pageCount - 1;

  // The column order here fixes the indexes 0 to 5 read below; "to" is quoted because it is an SQL
  // keyword.
  const auto found = QueryRows("SELECT cn,fr,\"to\",ot,dt,dd" + from +
                                   " ORDER BY id DESC LIMIT ? OFFSET ?",
                               {userName, accountKey, static_cast<std::int64_t>(pageSize),
                                static_cast<std::int64_t>(pageSize) * result.page});
  if (!found || found->rows.empty()) return std::nullopt;
  for (const auto& row : found->rows) {
    auto text = [&row](std::size_t i) {
      return i < row.size() ? common::Utf8ToCString(TextOf(row[i])) : std::wstring();
    };
    TranslationRecord record;
    record.engine = RecordText(RecordEngineName(text(0)));
    record.sourceLanguage = RecordLanguageName(row.size() > 1 ? TextOf(row[1]) : std::string());
    record.targetLanguage = RecordLanguageName(row.size() > 2 ? TextOf(row[2]) : std::string());
    record.source = RecordText(text(3));
    record.translation = RecordText(text(4));
    record.date = RecordText(text(5));
    result.rows.push_back(std::move(record));
  }
  return result;
}

std::optional<TranslationRecordPage> LoadTranslationRecordPage(const std::string& table,
                                                              std::int32_t page,
                                                              std::int32_t pageSize) {
  return LoadTranslationRecordPage(table, page, pageSize, Account().userName,
                                   Account().accountKey);
}

std::wstring RecordLanguageName(std::string_view number) {
  // The language numbers run 1 to 35; their one-character codes are the base-36 digits.
  unsigned value = 0;
  if (!common::ParseUnsigned(number, value) || value < 1 || value > 35)
    return LanguageNameOfCode(L'\0');
  // For example, 30 gives 'A' + 20 = 'U'.
  const wchar_t code = value < 10 ? static_cast<wchar_t>(L'0' + value)
                                  : static_cast<wchar_t>(L'A' + (value - 10));
  return LanguageNameOfCode(code);
}

std::wstring RecordEngineName(std::wstring name) {
  if (name.find(L"澄澜_") != std::wstring::npos) return L"澄澜";
  return name;
}

std::wstring RecordText(std::wstring text) {
  if (text.size() > kShownTextLength) {
    text.resize(kShownTextLength);
    text += L"......";
  }
  return text;
}

}  // namespace cloud
