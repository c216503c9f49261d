// The application's own pop-up menus, registered by name at start-up, and the registry that
// views find them in.
#pragma once
#include <string_view>

#include "services/ContextMenuSpec.h"

namespace app {

// Registers the menu under its name, replacing one registered before under that name.
void RegisterContextMenu(ContextMenuSpec menu);
// Null when no menu has that name.
const ContextMenuSpec* FindContextMenu(std::wstring_view name);
void ClearContextMenus();

// The start-up's registration of the application's pop-up menus, before the workspace
// state is read.
void PreLoadState();

}  // namespace app
