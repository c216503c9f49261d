// Installs the dictionary's dialogs for the document's commands: the word-list import dialog of
// 32839, 32840 and 32910 and the dictionary browser of 32843.
#pragma once
#include <functional>

class wxDialog;

namespace doc::ui {

// showModal runs a modal dialog as the program runs all of them.
using ShowModalFunction = std::function<int(wxDialog&)>;
void InstallDictDialogs(ShowModalFunction showModal);
void RemoveDictDialogs();

}  // namespace doc::ui
