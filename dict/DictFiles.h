// File helpers of the dictionary: the knowledge base's derived paths, text files read line by
// line with byte-order-mark detection, and the UTF-16LE form the dictionary writes.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace dict {

// The index path with its extension replaced (".idx" -> ".usr"); only the file name's
// extension changes, never a folder. "" when the result would name the index file itself,
// also in another letter case (as a case-blind file system or a copy to one would take it).
std::wstring DerivedKbPath(const std::wstring& indexPath, std::wstring_view extension);

// Where a knowledge base's side file (derived from the index actually opened) is read from:
// the side path itself when it exists; else a file whose name differs only in letter case,
// but only when no other index file of the folder has the opened index's name in another
// letter case (then the variant may be that knowledge base's); "" when there is none. The
// update file is written to the side path itself; the user file goes back to the file read.
std::wstring SideFileToRead(const std::wstring& sidePath, const std::wstring& indexPath);

// A file of the program folder: ProgramFolder joined with name.
std::wstring ProgramFile(std::wstring_view name);

// The existing file, or one whose name differs only in letter case; path itself when none.
std::wstring ExistingOrSame(const std::wstring& path);

// True when a word list is in the user-file form: its extension is ".usr" (any letter case).
bool IsUserListPath(std::wstring_view path);

// What reading a text file found: whether every byte read as text of its encoding. A file
// that did not is never written back over.
struct TextFileRead {
  bool clean = true;
  platform::TextEncoding encoding;
};

// What a save says when it keeps a file that did not read cleanly instead of writing over it.
std::wstring KeptUnreadFileMessage(const std::wstring& path);
// The user file could not be written (reason: the system's words); the entries are kept.
std::wstring UnwrittenUserFileMessage(const std::wstring& path, const std::wstring& reason);
// The same at the knowledge base's close, when the entries not written are gone with it.
std::wstring LostUserEntriesMessage(const std::wstring& path, const std::wstring& reason);

// Calls onLine for every line of a text file (decoded as common::CStdioFileEx decodes it;
// narrowCodePages as CStdioFileEx::SetNarrowCodePages), whole however long and without its
// line end. False when the file cannot be opened.
bool ReadTextLines(const std::wstring& path, const std::function<void(std::wstring& line)>& onLine,
                   const std::vector<int>& narrowCodePages = {}, TextFileRead* read = nullptr);

// FF FE, then every line in UTF-16LE followed by a line feed.
std::string EncodeUtf16LeLines(const std::vector<std::wstring>& lines);

}  // namespace dict
