#include "terms/TermFile.h"

#include "common/StringUtil.h"
#include "dict/DictFiles.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace terms {

namespace {

constexpr std::size_t npos = std::wstring::npos;

}  // namespace

bool SplitTermLine(std::wstring_view line, std::vector<std::wstring>& fields) {
  common::SplitToArray(line, L"^", fields, 1);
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

std::wstring TrimmedLine(std::wstring line) {
  common::TrimLeftChar(line, L'^');
  common::TrimRightChar(line, L'^');
  return line;
}

std::wstring TrimmedRowLine(const TermRow& row) { return TrimmedLine(JoinRow(row)); }

std::wstring RowValue(const TermRow& row) {
  return row[1] + L"^" + row[2] + L"^" + row[3] + L"^" + row[4];
}

std::wstring LineSource(std::wstring_view line) {
  return std::wstring(line.substr(0, line.find(L'^')));
}

std::wstring LineValue(std::wstring_view line) {
  const std::size_t caret = line.find(L'^');
  if (caret == npos) return L"";
  std::wstring value(line.substr(caret));
  common::TrimLeftChar(value, L'^');
  return value;
}

std::wstring PreferredTarget(std::wstring_view target) {
  return std::wstring(target.substr(0, target.find(L'|')));
}

std::wstring WithoutTermMarks(std::wstring partOfSpeech) {
  for (std::wstring_view mark : {L"SS", L"ST", L"S"}) common::ReplaceAllWide(partOfSpeech, mark, L"");
  return partOfSpeech;
}

bool ReadTermFile(const std::wstring& path,
                  const std::function<void(const std::vector<std::wstring>& fields,
                                           const std::wstring& line)>& onLine) {
  std::vector<std::wstring> fields;
  return dict::ReadTextLines(path, [&](std::wstring& line) {
    while (!line.empty() && (line.back() == L'\r' || line.back() == L'\n')) line.pop_back();
    if (SplitTermLine(line, fields)) onLine(fields, line);
  });
}

bool WriteTermFile(const std::wstring& path, const std::vector<std::wstring>& lines) {
  const std::optional<std::wstring> existing = platform::FindExistingFile(path);
  if (!existing) return false;
  return platform::WriteFileAtomic(*existing, dict::EncodeUtf16LeLines(lines));
}

}  // namespace terms
