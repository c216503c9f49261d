/*
 * Joins a panel filled by one editor window to the behaviour of CCurSent, through event handlers
 * on the panel and a link in the editor's pre-key hook. A key typed in the editor reaches CCurSent
 * only after the editor's own pre-translation has declined it, and Sync follows once the view has
 * handled it.
 */
#include "editor/ui/CurSentWindow.h"

#include <wx/sizer.h>

#include "editor/ui/VelumirViewWindow.h"

namespace editor::ui {

namespace {

KeyMods KeyModsOf(const wxKeyEvent& event) {
  return {.ctrl = event.ControlDown(), .alt = event.AltDown(), .shift = event.ShiftDown()};
}

}  // namespace

detail::CurSentPanel::CurSentPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY), editor(new InPlaceRichEditWindow(this, 1188)) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(editor, 1, wxEXPAND);
  SetSizer(sizer);
}

CurSentWindow::CurSentWindow(wxWindow* parent) : CurSentPanel(parent), CCurSent(*editor) {
  InstallHooks();
}

void CurSentWindow::OnInitialUpdate() {
  InitialUpdate();
  editor->Sync();
}

// Keys go to the editor first (its pre-translation, then the view's); the view's own handlers
// serve only the events of the panel around it.
void CurSentWindow::InstallHooks() {
  rt::ui::RichEditHooks& hooks = editor->Hooks();
  // The hook the editor's constructor installed is copied into inner before this assignment
  // replaces it; without that copy the editor would lose its own pre-translation.
  hooks.preKey = [this, inner = hooks.preKey](wxKeyEvent& event) {
    if (inner && inner(event)) return true;
    if (!CCurSent::PreTranslateKeyDown(VirtualKeyOf(event), KeyModsOf(event))) return false;
    editor->Sync();
    return true;
  };
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
    if (!CCurSent::OnCommand(event.GetId())) event.Skip();
    editor->Sync();
  });
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    // A key the view handles stops here, whereas the handlers below always skip, so default
    // processing goes on after them.
    if (!CCurSent::OnKeyDown(VirtualKeyOf(event), KeyModsOf(event))) event.Skip();
  });
  Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
    CCurSent::OnKeyUp(VirtualKeyOf(event), KeyModsOf(event));
    event.Skip();
  });
  Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
    CCurSent::OnChar();
    event.Skip();
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    CCurSent::OnMouseMove();
    event.Skip();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    CCurSent::OnLeftButtonDown();
    event.Skip();
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    CCurSent::OnLeftButtonUp();
    event.Skip();
  });
}

}  // namespace editor::ui
