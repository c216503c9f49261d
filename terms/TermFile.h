// The term file (".ter") as the three term lists read and write it: UTF-16LE after FF FE, one
// term a line of source, target, association, part of speech and other joined by "^", the
// target's alternatives joined by "|" with the preferred one first.
#pragma once
#include <span>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/StringUtil.h"
#include "platform/CodePage.h"

namespace terms {

inline constexpr int kTermColumns = 5;
// One row of a term list: its five columns in file order.
using TermRow = std::array<std::wstring, kTermColumns>;

inline constexpr std::wstring_view kTermFileError =
    L"无法打开当前项目库术语文件.ter文件，请检查磁盘。";

// The fields of a line split at every "^", empty fields kept, each trimmed of white space;
// false (fields as split) for a line the lists skip: fewer than two fields or an empty target.
bool SplitTermLine(std::wstring_view line, std::vector<std::wstring>& fields);
// The first five fields as a row; missing ones stay empty.
TermRow RowFromFields(const std::vector<std::wstring>& fields);
// The first columns of the row joined by "^" (all five unless fewer are asked for).
std::wstring JoinRow(const TermRow& row, int columns = kTermColumns);
// The row's line with "^" trimmed from both ends, as the lists compare rows with lines.
std::wstring TrimmedRowLine(const TermRow& row);
// The line with "^" trimmed from both ends.
std::wstring TrimmedLine(std::wstring line);
// Columns 1 to 4 joined by "^": the value a dictionary table keeps under the source.
std::wstring RowValue(const TermRow& row);
// The line's part before the first "^" and the rest after that "^" (leading "^" removed).
std::wstring LineSource(std::wstring_view line);
std::wstring LineValue(std::wstring_view line);
// The target's first alternative ("" when the target begins with "|").
std::wstring PreferredTarget(std::wstring_view target);
// A part of speech holding "S" marks a term.
inline bool IsTermPartOfSpeech(std::wstring_view partOfSpeech) {
  return partOfSpeech.find(L'S') != std::wstring_view::npos;
}
// Part-of-speech marks of function words, which are no terms: the statistics' set, and the
// term extraction's, which also knows the small "be".
inline constexpr std::array<std::wstring_view, 9> kStatisticsFunctionMarks{
    L"WH", L"BE", L"art", L"pre", L"Pre", L"adv", L"con", L"Con", L"no"};
inline constexpr std::array<std::wstring_view, 10> kTermFunctionMarks{
    L"WH", L"BE", L"be", L"art", L"pre", L"Pre", L"adv", L"con", L"Con", L"no"};
// True when the part of speech holds one of the marks.
inline bool HasFunctionMark(std::wstring_view partOfSpeech,
                            std::span<const std::wstring_view> marks) {
  return std::any_of(marks.begin(), marks.end(), [&](std::wstring_view mark) {
    return partOfSpeech.find(mark) != std::wstring_view::npos;
  });
}
// The part of speech without "SS", "ST" and "S" (every occurrence, in that order): the entry
// the dictionary keeps when a term goes back to being an ordinary word.
std::wstring WithoutTermMarks(std::wstring partOfSpeech);

// Where the file name of path begins.
inline std::size_t FileNameStart(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring_view::npos ? 0 : slash + 1;
}
// The path with the text from the last "." of its file name replaced by ".ter"; "" when the
// file name has no "." or the result would be a bare ".ter".
inline std::wstring WithTermExtension(std::wstring_view path) {
  const std::size_t dot = path.rfind(L'.');
  if (dot == std::wstring_view::npos || dot < FileNameStart(path)) return L"";
  std::wstring result = std::wstring(path.substr(0, dot)) + L".ter";
  return result == L".ter" ? L"" : result;
}
// The project term file of a document: "_Bil.", "_Tar." and "_Ori." in the file name become
// ".", then the extension becomes ".ter" (patent_Bil.rtf gives patent.ter). Inline, so that
// the document's own code (which the term lists build on) names the file the same way.
inline std::wstring DocumentTermPath(std::wstring_view documentPath) {
  const std::size_t start = FileNameStart(documentPath);
  std::wstring name(documentPath.substr(start));
  for (std::wstring_view marker : {L"_Bil.", L"_Tar.", L"_Ori."})
    common::ReplaceAllWide(name, marker, L".");
  return WithTermExtension(std::wstring(documentPath.substr(0, start)) + name);
}

// A line of a term file as read: its text and its line end ("\n", "\r\n", or "" for a last
// line without one).
struct TermFileLine {
  std::wstring text;
  std::wstring end;
};
// A term file as read: every line, and how the file is written.
struct TermFileContent {
  std::vector<TermFileLine> lines;
  platform::TextEncoding encoding;
  bool clean = true;  // every byte read as text: the file may be written back over
};
// Reads the whole file by the one decoder of text files (narrow text of the current
// direction's code pages, common::NarrowFileCodePages). False when it cannot be opened.
bool ReadTermFileContent(const std::wstring& path, TermFileContent& content);
// Replaces the existing file (a missing one is not made) by bytes. The new content goes to a
// temporary file that replaces the old one, so a failure leaves the old file whole. False when
// the file is missing or cannot be replaced.
bool WriteTermFileBytes(const std::wstring& path, const std::string& bytes);

}  // namespace terms
