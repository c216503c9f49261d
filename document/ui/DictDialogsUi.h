// Installs the dictionary's dialogs for the document's commands: the word-list import dialog of
// ID_DICT_IMPORT, ID_DICT_IMPORT_USER and ID_DICT_IMPORT_TMX and the dictionary browser of
// ID_DICT_CHECK.
#pragma once
#include <functional>

class wxDialog;

namespace doc::ui {

// showModal runs a modal dialog as the program runs all of them.
using ShowModalFunction = std::function<int(wxDialog&)>;
void InstallDictDialogs(ShowModalFunction showModal);
void RemoveDictDialogs();

}  // namespace doc::ui
