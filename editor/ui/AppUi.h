// The program's GUI as the windows of the editor and of the subsystems built on it see it: the
// application hands its ids, menus and modal runner over at start-up, before any window is made.
#pragma once
#include "services/ui/IAppUi.h"

namespace editor::ui {

void UseAppUi(app::ui::IAppUi& ui);
// The one handed over; before that, a plain one of the windows' own (ids as they are).
app::ui::IAppUi& AppUi();

}  // namespace editor::ui
