// What the windows of every subsystem use of the program's GUI: the wx ids of the command ids,
// pop-up menus built from command items, and the one modal runner that every dialog goes
// through. The application's GUI implements these.
#pragma once
#include <string>
#include <vector>

#include "services/CommandItems.h"

class wxDialog;
class wxMenu;

namespace app::ui {

// wx wants menu and window ids below 32767 and most command ids lie above: those get a wx id of
// their own from a fixed range, and events come back to the command id through FromWxId.
int ToWxId(int commandId);
int FromWxId(int wxId);

// recentFiles fill the place of the recent-file item (ID_FILE_MRU_FILE1).
wxMenu* BuildMenu(const std::vector<CommandItem>& items,
                  const std::vector<std::wstring>& recentFiles = {});

// The dialog's ShowModal result; wxID_CANCEL without showing it while a close is pending (see
// app/ui/ModalDialogs.h). endedByClose (when given) says whether a close request cut it short.
int ShowModalDialog(wxDialog& dialog, bool* endedByClose = nullptr);

}  // namespace app::ui
