// Small shared steps of the memory windows' rich-text panes.
#pragma once
#include <string_view>

#include "richtext/CharFormat.h"

namespace rt {
class Editor;
}

namespace memory::ui {

// The pane's whole text replaced, without undo; the caret at its start.
void SetPaneText(rt::Editor& editor, std::wstring_view text);
// Applies change to [start, end) and leaves the caret at end.
void FormatRange(rt::Editor& editor, long start, long end, const rt::CharFormat& change);
// A format change that sets a colour (the automatic colour cleared).
rt::CharFormat ColourChange(unsigned red, unsigned green, unsigned blue);

}  // namespace memory::ui
