// The result panes without their windows: the pane font from the screen height, and the text
// operations of the three panes (memory matches, engine answers, QA findings) on a pane's
// editor. The tabbed window is editor/ui/Targets.
#pragma once
#include <string_view>

#include "richtext/Editor.h"
#include "services/editor/ITargets.h"

namespace editor {

// Tabs of the result panes.
inline constexpr int kMemoryTab = 0;
inline constexpr int kCloudTab = 1;
inline constexpr int kQaTab = 2;
inline constexpr int kResultTabCount = 3;

// Kinds of SetColoredText.
inline constexpr int kQaProblem = 1;
inline constexpr int kQaNoProblem = 2;

// Character height in pixels of the panes' font for a primary screen this many pixels high:
// H x 12 / 800 in single precision, halves away from zero.
int PaneFontHeight(int screenHeight);

// The panes' default format: "宋体" (GB2312, Swiss family), normal weight, that height.
rt::CharFormat PaneFont(int pixelHeight);

// Replaces the whole text of a pane.
void SetPaneText(rt::Editor& pane, std::wstring_view text);

// Replaces the whole text and colours all of it: kQaProblem red, kQaNoProblem green, any
// other kind the colour of the text's format as it was. The caret ends at 0.
void SetColoredText(rt::Editor& pane, std::wstring_view text, int kind);

}  // namespace editor
