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

}  // namespace app
