// The meaning pop-ups of the interactive area and of the source editor as the rest of the
// program sees them: a pop-up of the visible pop-up record, and the two slots they stand in
// while they are open.
#pragma once
#include "services/editor/IPopupWindow.h"

namespace aids {

// A meaning pop-up (of the interactive area or of the source editor).
using IMeaningPopup = editor::IPopupWindow;

// The interactive area's and the source editor's meaning pop-ups while they are open: their
// slots of the visible pop-up record; whoever hides one may clear its pointer.
inline IMeaningPopup*& InterPartMeaningPopup = editor::PopupIn(editor::PopupSlot::InterPartMeaning);
inline IMeaningPopup*& SourceMeaningPopup = editor::PopupIn(editor::PopupSlot::SourceMeaning);

}  // namespace aids
