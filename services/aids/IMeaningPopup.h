// The meaning pop-ups of the interactive area and of the source editor as the rest of the
// program sees them: a pop-up of the visible pop-up record, which holds them in its slots
// PopupSlot::InterPartMeaning and PopupSlot::SourceMeaning while they are open.
#pragma once
#include "services/editor/IPopupWindow.h"

namespace aids {

// A meaning pop-up (of the interactive area or of the source editor).
using IMeaningPopup = editor::IPopupWindow;

}  // namespace aids
