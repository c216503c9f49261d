#include "app/ui/ModalDialogs.h"

#include <algorithm>
#include <vector>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace app::ui {

namespace {

struct Modal {
  std::vector<wxDialog*> open;  // innermost last
  std::vector<wxDialog*> ended;
  std::function<void()> close;
  bool pending = false;
};

Modal& State() {
  static Modal modal;
  return modal;
}

void ScheduleClose() {
  Modal& m = State();
  if (!m.close) return;
  auto close = std::move(m.close);
  m.close = nullptr;
  if (wxTheApp) {
    wxTheApp->CallAfter(close);
  } else {
    close();
  }
}

// Only dialogs that run wx's own modal loop can be ended from outside; GTK's native message box
// cannot, so message boxes use wx's generic one.
void EndDialog(wxDialog& dialog) {
  if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
}

// A pop-up menu (a context menu, a ribbon button's drop-down) runs a loop of its own until it is
// dismissed, and holds the toolkit's grab meanwhile: the close dismisses it as Esc would, the
// innermost first, so the program does not stay in that loop with its frame gone.
void DismissPopupMenus() {
  for (int depth = 0; depth < 16; ++depth) {
    GtkWidget* grab = gtk_grab_get_current();
    if (!grab || !GTK_IS_MENU_SHELL(grab)) return;
    gtk_menu_shell_cancel(GTK_MENU_SHELL(grab));
    if (gtk_grab_get_current() == grab) return;  // a menu that did not go: no loop on it
  }
}

void EndOpenDialogs() {
  Modal& m = State();
  for (auto it = m.open.rbegin(); it != m.open.rend(); ++it) {
    if (std::find(m.ended.begin(), m.ended.end(), *it) != m.ended.end()) continue;
    m.ended.push_back(*it);
    EndDialog(**it);
  }
}

// The program's own windows that stay on top of the others (the match pop-up) would stand over
// a modal dialog, which disables them, and the program would look frozen; taking the flag away
// does not lower a window the window manager already stacked above. They are hidden while the
// dialog is open and come back, without taking the focus, once it is answered.
class PopupsHidden {
 public:
  explicit PopupsHidden(const wxDialog& dialog) {
    for (wxWindow* window : wxTopLevelWindows) {
      if (window == &dialog || !window->IsShown() || !window->HasFlag(wxSTAY_ON_TOP)) continue;
      window->Hide();
      hidden_.emplace_back(window);
    }
  }
  ~PopupsHidden() {
    for (wxWeakRef<wxWindow>& window : hidden_) {
      if (!window || window->IsBeingDeleted()) continue;
      // A map event still on its way when the window was hidden sets wx's flag again.
      if (window->IsShown()) window->Hide();
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(window.get())) {
        top->ShowWithoutActivating();
      } else {
        window->Show();
      }
    }
  }
  PopupsHidden(const PopupsHidden&) = delete;
  PopupsHidden& operator=(const PopupsHidden&) = delete;

 private:
  std::vector<wxWeakRef<wxWindow>> hidden_;
};

}  // namespace

int ShowModalDialog(wxDialog& dialog, bool* endedByClose) {
  Modal& m = State();
  if (endedByClose) *endedByClose = m.pending;
  if (m.pending) return wxID_CANCEL;
  m.open.push_back(&dialog);
  int result = 0;
  {
    const PopupsHidden hidden(dialog);
    result = dialog.ShowModal();
  }
  std::erase(m.open, &dialog);
  const bool ended = std::erase(m.ended, &dialog) > 0;
  if (ended) result = wxID_CANCEL;
  if (endedByClose) *endedByClose = ended;
  if (m.pending && m.open.empty()) ScheduleClose();
  return result;
}

void RequestClose(std::function<void()> close) {
  Modal& m = State();
  if (!m.pending) {
    m.pending = true;
    m.close = std::move(close);
  }
  DismissPopupMenus();
  if (m.open.empty()) {
    ScheduleClose();
  } else {
    EndOpenDialogs();
  }
}

bool ClosePending() { return State().pending; }

void ResetCloseRequest() {
  Modal& m = State();
  m.pending = false;
  m.close = nullptr;
  m.ended.clear();
}

}  // namespace app::ui
