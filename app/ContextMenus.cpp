/*
 * Keeps one process-wide list of pop-up menus keyed by name; registration fills it, and lookup
 * scans it and hands out pointers into its storage, which a later registration or clear can
 * invalidate.
 */
#include "app/ContextMenus.h"

#include <algorithm>

#include "common/CommandId.h"
#include "services/ContextMenuSpec.h"

namespace cmd = common::cmd;

namespace app {

namespace {

std::vector<ContextMenuSpec>& Menus() {
  static std::vector<ContextMenuSpec> menus;
  return menus;
}

}  // namespace

void RegisterContextMenu(ContextMenuSpec menu) {
  auto& menus = Menus();
  // The old entry goes before the move, while menu.name still holds the name to compare; this
  // keeps names unique.
  std::erase_if(menus, [&](const ContextMenuSpec& m) { return m.name == menu.name; });
  menus.push_back(std::move(menu));
}

const ContextMenuSpec* FindContextMenu(std::wstring_view name) {
  for (const auto& menu : Menus()) {
    if (menu.name == name) return &menu;
  }
  return nullptr;
}

void ClearContextMenus() { Menus().clear(); }

void PreLoadState() {
  RegisterContextMenu(
      {119,
       L"编辑",
       {Cmd(cmd::ID_EDIT_CUT, L"剪切(&T)\tCtrl+X"), Cmd(cmd::ID_EDIT_COPY, L"复制(&C)\tCtrl+C"),
        Sub(L"粘贴(&P)\tCtrl+V", {Cmd(cmd::ID_EDIT_PASTE_GUIDE, L"粘贴引导语")}), Sep(),
        Cmd(cmd::ID_EDIT_SELECT_ALL, L"全选(&L)\tCtrl+A")}});
}

}  // namespace app
