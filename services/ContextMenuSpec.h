// Pop-up menus that the application registers by name at start-up and that views show later
// (the edit menu 119 "编辑" of the bilingual view).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "services/CommandItem.h"

namespace app {

struct ContextMenuSpec {
  int resourceId = 0;
  std::wstring name;
  std::vector<CommandItem> items;
};

// Registers the menu under its name, replacing one registered before under that name.
void RegisterContextMenu(ContextMenuSpec menu);
// Null when no menu has that name.
const ContextMenuSpec* FindContextMenu(std::wstring_view name);
void ClearContextMenus();

}  // namespace app
