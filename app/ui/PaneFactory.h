// Makes the window of each pane of the main frame. Panes whose subsystem is not built yet are
// placeholders; the Word view takes the "Word could not be started" road when it starts.
#pragma once
#include <wx/window.h>

#include "app/PaneView.h"

namespace app::ui {

// A new child window of parent for the pane; it implements IPaneView.
wxWindow* CreatePaneWindow(wxWindow* parent, PaneKind kind);

// The pane interface of a window made by CreatePaneWindow (null for other windows).
IPaneView* AsPaneView(wxWindow* window);

}  // namespace app::ui
