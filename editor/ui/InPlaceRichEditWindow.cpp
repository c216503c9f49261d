#include "editor/ui/InPlaceRichEditWindow.h"

#include <memory>
#include <optional>

#include <wx/menu.h>

#include "common/Globals.h"
#include "editor/ui/ListPopupWindow.h"
#include "editor/ui/PasteSpecial.h"
#include "editor/ui/VelumirViewWindow.h"
#include "editor/ui/AppUi.h"
#include "services/IEditorClient.h"

namespace editor::ui {

namespace {

KeyMods ModsOf(const wxKeyEvent& event) {
  return {.ctrl = event.ControlDown(), .alt = event.AltDown(), .shift = event.ShiftDown()};
}

// Whether the editor's update handlers enable its menu item id; nothing when it does not serve
// that command.
std::optional<bool> ItemEnabled(CInPlaceRichEdit& editor, int id) {
  app::CommandState state;
  state.enabled = true;
  if (!editor.OnUpdateCommand(id, state)) return std::nullopt;
  return state.enabled;
}

}  // namespace

InPlaceRichEditWindow::InPlaceRichEditWindow(wxWindow* parent, wxWindowID id)
    : CInPlaceRichEdit(), RichEditCtrl(parent, id, &Editor()) {
  InstallHooks();
  // The aids made while the editor was not yet a window get their window pop-ups now.
  InstallTypingAidWindows();
  constexpr auto kSlot = InputMethodSlot::CurrentSentence;
  if (!AidsDirection(kSlot).Empty()) InitInputMethod(AidsDirection(kSlot), kSlot, true);
}

InPlaceRichEditWindow::InPlaceRichEditWindow(wxWindow* gridWindow, table::IEditGrid& grid,
                                             table::IEditGridView* view, CellRect cell, long style,
                                             wxWindowID id, int firstKey, bool makeAids)
    : CInPlaceRichEdit(grid, view, cell, firstKey, makeAids),
      RichEditCtrl(gridWindow, id, &Editor(), wxPoint(cell.x, cell.y),
                   wxSize(cell.width, cell.height), style) {
  InstallHooks();
  InstallTypingAidWindows();
  BeginGridEdit();
}

CInPlaceRichEdit::ScreenPoint InPlaceRichEditWindow::CaretOnScreen() const {
  const wxRect caret = const_cast<InPlaceRichEditWindow*>(this)->CaretClientRect();
  const wxPoint at = ClientToScreen(caret.GetTopLeft());
  return {at.x, at.y};
}

void InPlaceRichEditWindow::MoveEditor(CellRect rect) {
  rect_ = rect;
  SetSize(rect.x, rect.y, rect.width, rect.height);
  Refresh();
}

void InPlaceRichEditWindow::Redraw() {
  Sync();
  ShowCaret();
}

// The first key arrives as a posted character, after the grid has put the editor on its cell;
// a key other than Backspace replaces the whole cell text loaded meanwhile.
void InPlaceRichEditWindow::ReplayKey(wchar_t c, bool ime) {
  CallAfter([this, c, ime] {
    if (c != L'\b') Editor().SelectAll();
    CInPlaceRichEdit::ReplayKey(c, ime);
  });
}

bool InPlaceRichEditWindow::ChooseFont(FontChoice& choice) {
  return EditorClient().ChooseFont(this, choice);
}

void InPlaceRichEditWindow::OnEditPasteSpecial() {
  const std::optional<bool> rich = AskPasteRichText(this);
  if (!rich) return;
  pastePlain_ = !*rich;
  OnEditPaste();
  pastePlain_ = false;
}

void InPlaceRichEditWindow::ShowMenu(const std::vector<app::CommandItem>& items,
                                     const wxPoint& at) {
  std::unique_ptr<wxMenu> menu(AppUi().BuildMenu(items));
  std::vector<wxMenu*> menus = {menu.get()};
  for (std::size_t i = 0; i < menus.size(); ++i) {
    for (wxMenuItem* item : menus[i]->GetMenuItems()) {
      if (item->IsSubMenu()) {
        menus.push_back(item->GetSubMenu());
        continue;
      }
      if (item->IsSeparator()) continue;
      const std::optional<bool> enabled = ItemEnabled(*this, item->GetId());
      if (enabled) item->Enable(*enabled);
    }
  }
  // The edit submenu is greyed as a whole while it is locked.
  if (editMenuLocked != 0 && menu->GetMenuItemCount() > 0) menu->FindItemByPosition(0)->Enable(false);
  PopupMenu(menu.get(), at);
}

void InPlaceRichEditWindow::OnMenuCommand(wxCommandEvent& event) {
  if (!OnCommand(event.GetId())) event.Skip();
}

void InPlaceRichEditWindow::OnMenuUpdate(wxUpdateUIEvent& event) {
  // The items of the editor's own menu keep the state its update handlers give them: the frame
  // would grey out the editor's commands (the font dialog, confirm) as commands it does not
  // serve. The window's own update, and items the editor does not serve, go on to the frame.
  const bool menuItem = dynamic_cast<wxMenu*>(event.GetEventObject()) != nullptr;
  const std::optional<bool> enabled = menuItem ? ItemEnabled(*this, event.GetId()) : std::nullopt;
  if (!enabled) {
    event.Skip();
    return;
  }
  event.Enable(*enabled);
}

void InPlaceRichEditWindow::InstallHooks() {
  Bind(wxEVT_MENU, &InPlaceRichEditWindow::OnMenuCommand, this);
  Bind(wxEVT_UPDATE_UI, &InPlaceRichEditWindow::OnMenuUpdate, this);
  rt::ui::RichEditHooks& hooks = Hooks();
  hooks.preKey = [this](wxKeyEvent& event) {
    if (!PreTranslateKeyDown(VirtualKeyOf(event), ModsOf(event))) return false;
    Redraw();
    return true;
  };
  hooks.keyDown = [this](wxKeyEvent& event) {
    const KeyMods mods = ModsOf(event);
    // Cut and copy keys are the guarded commands of the editor.
    if (mods.ctrl && !mods.alt && !mods.shift &&
        (event.GetKeyCode() == 'X' || event.GetKeyCode() == 'C')) {
      OnCommand(event.GetKeyCode() == 'X' ? ipe::Cut : ipe::Copy);
      return true;
    }
    if (CInPlaceRichEdit::OnKeyDown(VirtualKeyOf(event), mods)) {
      Redraw();
      return true;
    }
    // What follows the control's own handling of the key (a character runs it first).
    if (AfterKeyPending()) CallAfter([this] { RunAfterKey(); });
    return false;
  };
  hooks.keyChar = [this](wxKeyEvent& event) {
    if (event.ControlDown() || event.AltDown()) return false;
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE) return false;
    return CInPlaceRichEdit::OnChar(static_cast<wchar_t>(c));
  };
  hooks.mouseWheel = [this](wxMouseEvent&) { return OnMouseWheel(); };
  hooks.dragStart = [this] { return !MayDragSelection(); };
  hooks.drop = [this](rt::Pos at) { return !MayDropAt(at); };
  hooks.focus = [this](wxFocusEvent& event) {
    if (event.GetEventType() == wxEVT_KILL_FOCUS) {
      OnKillFocus();
    } else {
      OnSetFocus();
    }
    return false;
  };
  hooks.keyUp = [this](wxKeyEvent& event) {
    CInPlaceRichEdit::OnKeyUp(VirtualKeyOf(event), ModsOf(event));
    return false;
  };
  hooks.mouseDown = [this](wxMouseEvent& event) {
    if (event.LeftDown()) OnLButtonDown();
    return false;
  };
  // The release's own handling (the caret under the pointer) comes first.
  hooks.mouseUp = [this](wxMouseEvent& event) {
    if (event.LeftUp()) CallAfter([this] { OnLButtonUp(); });
    return false;
  };
  hooks.mouseMove = [this](wxMouseEvent&) {
    CInPlaceRichEdit::OnMouseMove();
    return false;
  };
  hooks.contextMenu = [this](const wxPoint& at, bool) {
    SetFocus();
    ShowMenu(BuildContextMenu(), at);
    return true;
  };
  hooks.composition = [this](bool starting) {
    OnComposition(starting);
    return false;
  };
  hooks.requestResize = [this](int) {
    OnRequestResize();
    return false;
  };
}

}  // namespace editor::ui
