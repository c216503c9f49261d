// The program's wide texts as wx strings, for the frame's windows and dialogs.
#pragma once
#include <string_view>

#include <wx/string.h>

namespace app::ui {

inline wxString WxText(std::wstring_view text) { return wxString(text.data(), text.size()); }

}  // namespace app::ui
