// The translation records of one month as the engine calls stored them in the monthly usage
// tables: table names, the successful calls of the account page by page, and the texts the
// record browser shows for them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloud {

inline constexpr wchar_t kNoRecordsText[] = L"暂无翻译记录";

// "tbl2025-03" for the balance tables, "tbl_2_2025-03" for the gift-traffic tables.
std::string RecordTablePrefix(bool traffic);
std::string RecordTableName(bool traffic, int year, int month);

// One shown row: engine name, source and target language names, source, translation, date.
struct TranslationRecord {
  std::wstring engine, sourceLanguage, targetLanguage, source, translation, date;
  bool operator==(const TranslationRecord&) const = default;
};

struct TranslationRecordPage {
  std::int32_t pageCount = 0;
  std::int32_t page = 0;  // lowered to the last page
  std::vector<TranslationRecord> rows;  // newest first
};

// Page `page` (from 0) of `pageSize` rows of the account's successful calls (ec "9000", un the
// user name or the account key) in the table, newest first. A table without ec or ed first gains
// both, its rows marked successful; when that marking fails every row of the account counts.
// nullopt (the browser's "暂无翻译记录") without a connection or table, on a failing query, or
// when nothing is found.
std::optional<TranslationRecordPage> LoadTranslationRecordPage(const std::string& table,
                                                              std::int32_t page,
                                                              std::int32_t pageSize,
                                                              const std::string& userName,
                                                              const std::string& accountKey);
// The same for the current account (CloudAccount's user name and account key).
std::optional<TranslationRecordPage> LoadTranslationRecordPage(const std::string& table,
                                                              std::int32_t page,
                                                              std::int32_t pageSize);

// The name of a stored language number ("10" 萄语, "30" 土耳其语); "未知语种" for the rest.
std::wstring RecordLanguageName(std::string_view number);
// A name holding "澄澜_" shows as "澄澜".
std::wstring RecordEngineName(std::wstring name);
// A text of more than 200 characters: its first 200 and "......".
std::wstring RecordText(std::wstring text);

}  // namespace cloud
