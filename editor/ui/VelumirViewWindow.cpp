#include "editor/ui/VelumirViewWindow.h"

#include <memory>

#include <wx/menu.h>

#include "common/Globals.h"
#include "editor/DocumentLink.h"
#include "editor/ui/PasteSpecial.h"
#include "services/document/IDocServices.h"
#include "editor/ui/AppUi.h"

namespace editor::ui {

namespace {

rt::Editor* TextFor(detail::OwnBilingualText& own) {
  if (doc::IDocServices* document = Document()) return &document->Text();
  own.text = std::make_unique<rt::COleRichEditCtrl>();
  return own.text.get();
}

const rt::seg::SentenceSettings& SettingsFor(detail::OwnBilingualText& own) {
  if (doc::IDocServices* document = Document()) return document->SentenceRules();
  return own.settings;
}

// The key of a punctuation character on a US layout: its digit when shifted, else its OEM code.
int PunctuationKeyOf(int code) {
  switch (code) {
    case ')': return '0';
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ';': case ':': return vk::Oem1;
    case '=': case '+': return vk::OemPlus;
    case ',': case '<': return vk::OemComma;
    case '-': case '_': return vk::OemMinus;
    case '.': case '>': return vk::OemPeriod;
    case '/': case '?': return vk::Oem2;
    case '`': case '~': return vk::Oem3;
    case '[': case '{': return vk::Oem4;
    case '\\': case '|': return vk::Oem5;
    case ']': case '}': return vk::Oem6;
    case '\'': case '"': return vk::Oem7;
    default: return 0;
  }
}

}  // namespace

int VirtualKeyOf(const wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  switch (code) {
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return vk::Delete;
    case WXK_SHIFT: return vk::Shift;
    case WXK_CONTROL: return vk::Control;
    case WXK_ALT: return vk::Menu;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return vk::Prior;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return vk::Next;
    case WXK_END: case WXK_NUMPAD_END: return vk::End;
    case WXK_HOME: case WXK_NUMPAD_HOME: return vk::Home;
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return vk::Left;
    case WXK_UP: case WXK_NUMPAD_UP: return vk::Up;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return vk::Right;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return vk::Down;
    case WXK_INSERT: case WXK_NUMPAD_INSERT: return vk::Insert;
    case WXK_NUMPAD_ENTER: return vk::Return;
    default: break;
  }
  if (code >= WXK_F1 && code <= WXK_F24) return 112 + (code - WXK_F1);
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  // A punctuation key reports its character, and the characters 33-47 are the codes of the
  // paging, arrow, Insert and Delete keys ("." is Delete): each is given its key's own code.
  if (const int punctuation = PunctuationKeyOf(code); punctuation != 0) return punctuation;
  return code < 256 ? code : 0;
}

VelumirViewWindow::VelumirViewWindow(wxWindow* parent)
    : RichEditCtrl(parent, wxID_ANY, TextFor(*this)),
      CVelumirView(GetEditor(), SettingsFor(*this)) {
  SetMargins(kViewMarginTwips, kViewMarginTwips, kViewMarginTwips, kViewMarginTwips);
  InstallHooks();
}

void VelumirViewWindow::OnInitialUpdate() {
  InitialUpdate();
  Sync();
}

void VelumirViewWindow::TakeFocus() { SetFocus(); }

std::optional<bool> VelumirViewWindow::AskPasteRichText() { return ui::AskPasteRichText(this); }

// Now, and again once the size events of panes opened meanwhile have been handled.
void VelumirViewWindow::ScrollToSelection() {
  ShowCaret();
  CallAfter([this] { ShowCaret(); });
}

void VelumirViewWindow::Redraw() {
  Sync();
  ShowCaret();
}

// Cut and paste keep revisions in proofreading mode, so their keys take the view's commands;
// Ctrl+F and Ctrl+H open the find dialog.
bool VelumirViewWindow::OnCommandKey(const wxKeyEvent& event) {
  if (!event.ControlDown() || event.AltDown() || event.ShiftDown()) return false;
  switch (event.GetKeyCode()) {
    case 'X': CVelumirView::OnEditCut(); return true;
    case 'C': CVelumirView::OnEditCopy(); return true;
    case 'V': CVelumirView::OnEditPaste(); return true;
    // The keys the edit menu shows for find and replace.
    case 'F': case 'H': CVelumirView::OpenFindDialog(); return true;
    default: return false;
  }
}

void VelumirViewWindow::InstallHooks() {
  rt::ui::RichEditHooks& hooks = Hooks();
  hooks.keyDown = [this](wxKeyEvent& event) {
    if (OnCommandKey(event)) {
      common::SetLastViewKey(VirtualKeyOf(event));
      Redraw();
      return true;
    }
    if (!CVelumirView::OnKeyDown(VirtualKeyOf(event))) return false;
    Redraw();
    return true;
  };
  hooks.keyChar = [this](wxKeyEvent& event) {
    if (event.ControlDown() || event.AltDown()) return false;
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE || !CVelumirView::OnChar(static_cast<wchar_t>(c))) return false;
    Redraw();
    return true;
  };
  hooks.keyUp = [this](wxKeyEvent& event) {
    CVelumirView::OnKeyUp(VirtualKeyOf(event));
    return false;
  };
  hooks.mouseDown = [this](wxMouseEvent&) {
    CVelumirView::OnActivated();
    return false;
  };
  hooks.mouseUp = [this](wxMouseEvent& event) {
    if (event.LeftUp()) {
      CallAfter([this] { CVelumirView::OnLeftButtonUp(); });
    }
    return false;
  };
  hooks.mouseMove = [this](wxMouseEvent&) {
    CVelumirView::OnMouseMove();
    return false;
  };
  hooks.focus = [this](wxFocusEvent& event) {
    if (event.GetEventType() == wxEVT_SET_FOCUS) CVelumirView::OnActivated();
    return false;
  };
  // The mouse shows the view's own menu, the menu key the edit menu.
  hooks.contextMenu = [this](const wxPoint& at, bool fromKeyboard) {
    SetFocus();
    ShowMenu(fromKeyboard ? KeyboardContextMenu() : BuildContextMenu(), at);
    return true;
  };
  hooks.composition = [this](bool starting) {
    if (starting) CVelumirView::OnCompositionStart();
    return false;
  };
}

void VelumirViewWindow::ShowMenu(const std::vector<app::CommandItem>& items, const wxPoint& at) {
  if (items.empty()) return;
  std::unique_ptr<wxMenu> menu(AppUi().BuildMenu(items));
  PopupMenu(menu.get(), at);
}

}  // namespace editor::ui
