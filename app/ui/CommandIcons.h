// The program's icons, chosen by command (not by a position in an image strip): the desktop's
// icon theme where it has a picture for the command, otherwise a small tile drawn here with the
// first character of the command's text. The language buttons get a tile per language.
#pragma once
#include <string_view>

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

namespace app::ui {

wxBitmap CommandIcon(int id, int size);
// The tile of the language a direction-code character names ("1" English, "2" Chinese ...).
wxBitmap LanguageIcon(wchar_t codeChar, int size);
// The bilingual button's picture for a direction: "12", "21" or any other.
wxBitmap DirectionIcon(std::wstring_view direction, int size);
// The program's own icon, the desktop entry's, at the sizes a window manager chooses from.
wxIconBundle ProgramIcons();

}  // namespace app::ui
