// What the windows of every subsystem use of the program's GUI: the wx ids of the command ids,
// pop-up menus built from command items, and the one modal runner that every dialog goes
// through. The application's GUI implements it and hands it to the windows at start-up.
#pragma once
#include <vector>

#include "services/CommandItem.h"

class wxDialog;
class wxMenu;

namespace app::ui {

class IAppUi {
 public:
  virtual ~IAppUi() = default;
  // wx wants menu and window ids below 32767 and most command ids lie above: those get a wx id
  // of their own from a fixed range, and events come back to the command id through FromWxId.
  virtual int ToWxId(int commandId) const = 0;
  virtual int FromWxId(int wxId) const = 0;
  // A pop-up menu of the items, the caller's to delete.
  virtual wxMenu* BuildMenu(const std::vector<CommandItem>& items) const = 0;
  // The dialog's ShowModal result; wxID_CANCEL without showing it while the program is closing.
  virtual int ShowModalDialog(wxDialog& dialog) = 0;
};

}  // namespace app::ui
