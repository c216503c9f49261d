/*
 * Replaces and formats editor text by moving the selection, so a selection the user had is lost.
 */
#include "memory/ui/PaneFormat.h"

#include "richtext/Editor.h"

namespace memory::ui {

void SetPaneText(rt::Editor& editor, std::wstring_view text) {
  editor.SetText(text);
  // Comes after SetText so that the replacement itself cannot be undone either.
  editor.EmptyUndoBuffer();
  editor.SetSel(0, 0);
}

void FormatRange(rt::Editor& editor, long start, long end, const rt::CharFormat& change) {
  editor.SetSel(start, end);
  editor.SetCharFormat(change, rt::FormatScope::Selection, false);
  editor.SetSel(end, end);
}

rt::CharFormat ColourChange(unsigned red, unsigned green, unsigned blue) {
  rt::CharFormat change;
  change.mask = rt::cf::Color;
  change.color = rt::Rgb(red, green, blue);
  return change;
}

}  // namespace memory::ui
