// The scrambled base-list form (.bnd): blocks of kBlockSize bytes, each scrambled on its own
// with ScrambleBuffer, holding whole UTF-8 lines ended by LF (a zero byte ends a block's
// text). Packing makes sure no line crosses a block, since the reader drops such lines.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

inline constexpr std::size_t kBlockSize = 40000;

// The lines of a text base list as a person saves it: UTF-16LE after FF FE, UTF-8 after EF BB
// BF or when valid, else the ANSI code page; split at LF, a CR before the LF dropped, no empty
// last line for a final LF.
std::vector<std::wstring> DecodeTextList(std::string_view bytes);

// Calls line with each whole line of the .bnd file at path, in file order, without its line
// feed; a line that crosses a block is dropped. false when the file cannot be opened.
bool ReadBaseListLines(const std::wstring& path, const std::function<void(std::wstring_view)>& line);

// Packs lines into .bnd bytes. False, with a message in *error, when a line holds a zero
// character or a line feed, or is longer than one block; out is then left empty.
bool PackBaseList(const std::vector<std::wstring>& lines, std::string& out, std::wstring* error);

}  // namespace dict
