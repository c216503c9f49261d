// Makes the window of each pane of the main frame. A registered factory of a PaneKind wins;
// otherwise the bilingual view and the result panes are the editor's windows, the term tab
// view is the term subsystem's, the Doc-mode view (registered by the program's start-up) takes
// the "could not be started" road in a frame without it, and the rest get a placeholder.
#pragma once
#include <functional>

#include <wx/window.h>

#include "services/IPaneView.h"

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
