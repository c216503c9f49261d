// Readers of a knowledge base's index file (<name>.idx, a UTF-16LE profile file with [KX-Lib]).
#pragma once
#include <string>
#include <string_view>

namespace common {

// False, with name and comment unchanged, when the file cannot be read; else LibName and
// Comment (at most 499 characters each, empty when missing) and true.
bool ReadLibraryIndexInfo(std::wstring_view indexPath, std::wstring& name, std::wstring& comment);
// The Direction key (at most 49 characters); empty when missing or the file cannot be read.
std::wstring ReadLibraryDirection(std::wstring_view indexPath);

}  // namespace common
