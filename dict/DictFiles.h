// File helpers of the dictionary: the knowledge base's derived paths, text files read line by
// line with byte-order-mark detection, and the UTF-16LE form the dictionary writes.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// The index path with its extension replaced (".idx" -> ".usr"); only the file name's
// extension changes, never a folder. "" when the result would be the index path itself.
std::wstring DerivedKbPath(const std::wstring& indexPath, std::wstring_view extension);

// A file of the program folder: ProgramFolder joined with name.
std::wstring ProgramFile(std::wstring_view name);

// The existing file, or one whose name differs only in letter case; path itself when none.
std::wstring ExistingOrSame(const std::wstring& path);

// True when a word list is in the user-file form: its extension is ".usr" (any letter case).
bool IsUserListPath(std::wstring_view path);

// Calls onLine for every line of a text file (UTF-16LE after FF FE, UTF-8 after EF BB BF,
// else the ANSI code page), whole however long and without its line end. False when the file
// cannot be opened.
bool ReadTextLines(const std::wstring& path, const std::function<void(std::wstring& line)>& onLine);

// FF FE, then every line in UTF-16LE followed by a line feed.
std::string EncodeUtf16LeLines(const std::vector<std::wstring>& lines);

}  // namespace dict
