// The items of menus, ribbons and tool bars as data (the tables themselves are the application's).
#pragma once
#include <string>
#include <vector>

namespace app {

enum class ItemKind {
  Command,    // a button or menu item
  Large,      // a large ribbon button
  CheckBox,   // a ribbon check box (a toggle button)
  Box,        // a drop-down box of texts
  FontBox,    // a drop-down box of font names
  Label,      // a ribbon label without a command
  Separator,
  Group,      // ribbon buttons drawn as one group
  Submenu,    // a menu of items, with its text
};

struct CommandItem {
  ItemKind kind = ItemKind::Separator;
  int id = 0;
  std::wstring text;
  int width = 0;                  // boxes, in the old dialog units of their panel
  std::vector<CommandItem> items;  // a submenu, a group, or a button's drop-down menu
  std::wstring keys;              // the keys a menu item shows ("Ctrl+N"); see MenuKeys

  bool IsSeparator() const { return kind == ItemKind::Separator; }
  bool IsSubmenu() const { return kind == ItemKind::Submenu; }
  CommandItem WithMenu(std::vector<CommandItem> menu) const {
    CommandItem copy = *this;
    copy.items = std::move(menu);
    return copy;
  }
};

CommandItem Cmd(int id, std::wstring text, std::wstring keys = {});
CommandItem Large(int id, std::wstring text);
CommandItem Check(int id, std::wstring text, std::wstring keys = {});
CommandItem Box(int id, std::wstring text, int width);
CommandItem FontBox(int id, std::wstring text, int width);
CommandItem Label();
CommandItem Sep();
CommandItem Group(std::vector<CommandItem> items);
CommandItem Sub(std::wstring text, std::vector<CommandItem> items);

}  // namespace app
