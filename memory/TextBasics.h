// What the memory's sources share when they read record text: the end of a search, the mark
// that joins the words of a unit, the mark of a dropped list, the message of a file that could
// not be made, and the test of an empty target.
#pragma once
#include <string_view>

namespace memory {

inline constexpr auto npos = std::wstring_view::npos;
inline constexpr wchar_t kJoiner = 0x07;
inline constexpr std::wstring_view kDropped = L"o||";
inline constexpr std::wstring_view kCannotCreate = L"无法创建文件，请检查是否为只读介质或磁盘已满。";

// A target that holds nothing, or the single space the store keeps for an empty one.
inline bool IsBlankTarget(std::wstring_view target) { return target.empty() || target == L" "; }

}  // namespace memory
