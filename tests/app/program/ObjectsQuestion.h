// The confirm's question when a target leaves placeholders of its source out.
#pragma once
#include <string>
#include <string_view>

namespace app_test {

inline std::wstring ObjectsLeftOut(std::wstring_view placeholders) {
  return L"译文中没有原文的" + std::wstring(placeholders) +
         L"：确认后，它代表的脚注、图片、公式或域不会写入译文。\n仍然确认吗？";
}

}  // namespace app_test
