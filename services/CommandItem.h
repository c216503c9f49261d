// The items of menus, ribbons and tool bars as data (the tables themselves are the application's).
#pragma once
#include <string>
#include <utility>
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

// The builders of the tables' items.
inline CommandItem Cmd(int id, std::wstring text, std::wstring keys = {}) {
  return {ItemKind::Command, id, std::move(text), 0, {}, std::move(keys)};
}
inline CommandItem Large(int id, std::wstring text) {
  return {ItemKind::Large, id, std::move(text), 0, {}, {}};
}
inline CommandItem Check(int id, std::wstring text, std::wstring keys = {}) {
  return {ItemKind::CheckBox, id, std::move(text), 0, {}, std::move(keys)};
}
inline CommandItem Box(int id, std::wstring text, int width) {
  return {ItemKind::Box, id, std::move(text), width, {}, {}};
}
inline CommandItem FontBox(int id, std::wstring text, int width) {
  return {ItemKind::FontBox, id, std::move(text), width, {}, {}};
}
inline CommandItem Label() { return {ItemKind::Label, 0, {}, 0, {}, {}}; }
inline CommandItem Sep() { return {}; }
inline CommandItem Group(std::vector<CommandItem> items) {
  return {ItemKind::Group, 0, {}, 0, std::move(items), {}};
}
inline CommandItem Sub(std::wstring text, std::vector<CommandItem> items) {
  return {ItemKind::Submenu, 0, std::move(text), 0, std::move(items), {}};
}

}  // namespace app
