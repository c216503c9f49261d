// The question of paste special ("选择性粘贴"): the clipboard's rich text or its plain text.
#pragma once
#include <optional>

class wxWindow;

namespace editor::ui {

// True for the rich text, false for the plain text, nullopt when the user cancelled.
std::optional<bool> AskPasteRichText(wxWindow* parent);

}  // namespace editor::ui
