// The program's icons, chosen by command (not by a position in an image strip): the desktop's
// icon theme where it has a picture for the command, otherwise a small tile drawn here with the
// first character of the command's text. The language buttons get a tile per language.
#pragma once
#include <string_view>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

#include "common/Direction.h"

class wxWindow;

namespace app::ui {

// Each icon is a bundle of the sizes asked for at the screen's scale, each drawn at that size (a
// theme picture or a tile), so the bars are sharp at every scale; size is its size at 1x.
wxBitmapBundle CommandIcon(int id, int size);
// The tile of the language a direction-code character names ("1" English, "2" Chinese ...).
wxBitmapBundle LanguageIcon(wchar_t codeChar, int size);
// The bilingual button's picture for a direction: English to Chinese, Chinese to English or
// any other.
wxBitmapBundle DirectionIcon(common::Direction direction, int size);
// For the ribbon, which takes single bitmaps: the icon drawn for the window's scale and marked
// with it, so it stands as size pixels and shows every pixel of the screen; disabled greys it.
wxBitmap BitmapFor(const wxBitmapBundle& icon, int size, const wxWindow& window,
                   bool disabled = false);
// The program's own icon, the desktop entry's, at the sizes a window manager chooses from.
wxIconBundle ProgramIcons();

}  // namespace app::ui
