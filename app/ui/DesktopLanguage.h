// The desktop's language for the toolkit's own texts (buttons, the file chooser, stock labels).
#pragma once

namespace app::ui {

// Takes the language of the user's environment (LANG, LC_ALL, LC_MESSAGES) for the messages of
// GTK and wxWidgets, with wxWidgets' own translations, while every other category of the C
// locale stays "C": numbers, letter case and collation never depend on the desktop. Called once
// at start-up, before any window.
void UseDesktopLanguage();

}  // namespace app::ui
