/*
 * Reads and writes term files and converts between their lines, the five-column rows of the lists
 * and the values of the dictionary tables. Reading goes from bytes through decoding to lines that
 * keep their own line ends, and a line becomes a row by splitting and then filling the columns.
 * Writing takes finished bytes, so the caller has to encode the text in the way the reading
 * reported.
 */
#include "terms/TermFile.h"

#include "common/Direction.h"
#include "common/StringUtil.h"
#include "dict/EntryValues.h"
#include "common/LangCodes.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace terms {

namespace {

constexpr std::size_t kTermFileNpos = std::wstring::npos;

}  // namespace

bool SplitTermLine(std::wstring_view line, std::vector<std::wstring>& fields) {
  common::SplitToArray(line, L"^", fields, 1);
  // The split trims the line and what follows each "^"; a field keeps no blank before the next.
  for (std::wstring& field : fields) common::TrimWhiteSpaceRight(field);
  // "cell" fails for having one field and "cell^^n" for its empty target, yet the fields are
  // filled in both cases.
  return fields.size() >= 2 && !fields[1].empty();
}

TermRow RowFromFields(const std::vector<std::wstring>& fields) {
  TermRow row;
  for (std::size_t i = 0; i < row.size() && i < fields.size(); ++i) row[i] = fields[i];
  return row;
}

std::wstring JoinRow(const TermRow& row, int columns) {
  std::wstring line = row[0];
  for (int i = 1; i < columns && i < kTermColumns; ++i) line += L"^" + row[static_cast<std::size_t>(i)];
  return line;
}

// Makes rows and lines comparable: a row with only source and target joins to "cell^x^^^", and
// trimming gives "cell^x", the same as a line written without the empty columns.
std::wstring TrimmedLine(std::wstring line) {
  common::TrimLeftChar(line, L'^');
  common::TrimRightChar(line, L'^');
  return line;
}

std::wstring TrimmedRowLine(const TermRow& row) { return TrimmedLine(JoinRow(row)); }

std::wstring RowValue(const TermRow& row) {
  return dict::StoredEntryValue(row[1], row[2], row[3], row[4]);
}

std::wstring LineSource(std::wstring_view line) {
  // Without a "^" the search yields npos, and the whole line is the source.
  return std::wstring(line.substr(0, line.find(L'^')));
}

std::wstring LineValue(std::wstring_view line) {
  const std::size_t caret = line.find(L'^');
  if (caret == kTermFileNpos) return L"";
  std::wstring value(line.substr(caret));
  common::TrimLeftChar(value, L'^');
  return value;
}

std::wstring PreferredTarget(std::wstring_view target) {
  return std::wstring(target.substr(0, target.find(L'|')));
}

std::wstring WithoutTermMarks(std::wstring partOfSpeech) {
  // The longer marks must go first: removing "S" first would turn "nST" into "nT" instead of "n".
  for (std::wstring_view mark : {L"SS", L"ST", L"S"}) common::ReplaceAllWide(partOfSpeech, mark, L"");
  return partOfSpeech;
}

bool ReadTermFileContent(const std::wstring& path, TermFileContent& content) {
  // Cleared before anything can fail, so after a false result the caller does not see lines of an
  // earlier file.
  content = {};
  const std::optional<std::wstring> existing = platform::FindExistingFile(path);
  std::string bytes;
  if (!existing || !platform::ReadFileBytes(*existing, bytes)) return false;
  platform::DecodedText decoded =
      platform::DecodeTextFile(bytes, common::NarrowFileCodePages(common::TheDirection()));
  content.encoding = decoded.encoding;
  content.clean = decoded.clean;
  const std::wstring& text = decoded.text;
  // Text and end of the lines put together give the decoded text again. "a\r\nb" becomes "a" with
  // "\r\n" and "b" with an empty end; a feed at the very end adds no empty line after it.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t feed = text.find(L'\n', start);
    const std::size_t stop = feed == kTermFileNpos ? text.size() : feed + 1;
    TermFileLine line{text.substr(start, stop - start), L""};
    std::size_t content_end = line.text.size();
    // Takes the whole run of feeds and returns at the end, so "\r\n" and a lone "\r" before the
    // end of the text both stay out of the line's text.
    while (content_end > 0 && (line.text[content_end - 1] == L'\n' || line.text[content_end - 1] == L'\r'))
      --content_end;
    line.end = line.text.substr(content_end);
    line.text.resize(content_end);
    content.lines.push_back(std::move(line));
    start = stop;
  }
  return true;
}

bool WriteTermFileBytes(const std::wstring& path, const std::string& bytes) {
  const std::optional<std::wstring> existing = platform::FindExistingFile(path);
  if (!existing) return false;
  // Writes to the path the lookup found, as the reading does, so both work on the same file.
  return platform::WriteFileAtomic(*existing, bytes);
}

}  // namespace terms
