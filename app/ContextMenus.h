// The application's own pop-up menus, registered by name at start-up.
#pragma once

namespace app {

// The start-up's registration of the application's pop-up menus, before the workspace
// state is read.
void PreLoadState();

}  // namespace app
