// Makes the window of each pane of the main frame. Each subsystem registers the factory of its
// view for its PaneKind; a kind without one gets a placeholder, and the Word view takes the
// "Word could not be started" road when it starts.
#pragma once
#include <functional>

#include <wx/window.h>

#include "app/PaneView.h"

namespace app::ui {

// Makes a new child window of parent that implements IPaneView; null when it cannot.
using PaneFactory = std::function<wxWindow*(wxWindow* parent)>;

// Installs the factory for the kind (an empty one puts the placeholder back); returns the one
// it replaces.
PaneFactory RegisterPaneFactory(PaneKind kind, PaneFactory factory);

// A new child window of parent for the pane; it implements IPaneView.
wxWindow* CreatePaneWindow(wxWindow* parent, PaneKind kind);

// The pane interface of a window made by CreatePaneWindow (null for other windows).
IPaneView* AsPaneView(wxWindow* window);

}  // namespace app::ui
