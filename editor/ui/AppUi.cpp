#include "editor/ui/AppUi.h"

#include <wx/dialog.h>
#include <wx/menu.h>

namespace editor::ui {

namespace {

// A window made on its own, before or without the program's GUI (a tool, a test of the window):
// ids are their own, a menu shows the items' names, and dialogs run their own modal loop.
class OwnUi final : public app::ui::IAppUi {
 public:
  int ToWxId(int commandId) const override { return commandId; }
  int FromWxId(int wxId) const override { return wxId; }
  wxMenu* BuildMenu(const std::vector<app::CommandItem>& items) const override {
    auto* menu = new wxMenu;
    for (const app::CommandItem& item : items) {
      if (item.IsSeparator()) {
        menu->AppendSeparator();
      } else if (!item.items.empty()) {
        menu->AppendSubMenu(BuildMenu(item.items), wxString(item.text));
      } else {
        menu->Append(item.id ? item.id : wxWindow::NewControlId(), wxString(item.text));
      }
    }
    return menu;
  }
  int ShowModalDialog(wxDialog& dialog) override { return dialog.ShowModal(); }
};

app::ui::IAppUi* handedOver = nullptr;

}  // namespace

void UseAppUi(app::ui::IAppUi& ui) { handedOver = &ui; }

app::ui::IAppUi& AppUi() {
  static OwnUi own;
  return handedOver ? *handedOver : own;
}

}  // namespace editor::ui
