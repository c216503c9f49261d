// What the memory's sources share when they read record text: the end of a search, the mark
// that joins the words of a unit, the mark of a dropped list, the messages of a file that could
// not be made or written, and the test of an empty target.
#pragma once
#include <string>
#include <string_view>

#include "platform/Utf.h"

namespace memory {

inline constexpr auto npos = std::wstring_view::npos;
inline constexpr wchar_t kJoiner = 0x07;
inline constexpr std::wstring_view kDropped = L"o||";
inline constexpr std::wstring_view kCannotCreate = L"无法创建文件，请检查是否为只读介质或磁盘已满。";

// A failed write's message: what failed, then the file and the system's reason (as the file
// writers give it, UTF-8) on a line of their own.
inline std::wstring WriteFailure(std::wstring_view message, std::wstring_view path,
                                 std::wstring_view reason) {
  return std::wstring(message) + L"\n" + std::wstring(path) + L"：" + std::wstring(reason);
}
inline std::wstring WriteFailure(std::wstring_view message, std::wstring_view path,
                                 const std::string& error) {
  return WriteFailure(message, path, platform::Utf8ToWide(error));
}

// A target that holds nothing, or the single space the store keeps for an empty one.
inline bool IsBlankTarget(std::wstring_view target) { return target.empty() || target == L" "; }

}  // namespace memory
