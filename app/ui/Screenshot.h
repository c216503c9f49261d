// Saves what a top-level window shows on the screen as a PNG file.
#pragma once
#include <string>

#include <wx/toplevel.h>

namespace app::ui {

// False (with a reason in *error when given) when the image cannot be taken or written.
bool SaveWindowImage(wxTopLevelWindow& window, const std::wstring& path,
                     std::string* error = nullptr);

}  // namespace app::ui
