// The character formatting commands of the three editors: bold, italic, underline, red text,
// yellow highlight, strike-through, superscript, subscript, font name and size, and the main
// view's alignments. Each works on the selection of one editor and flips a check flag that the
// command's update handler shows; the main view keeps its own flags, the current-sentence view
// and every in-place editor share one process-wide set.
#pragma once
#include "richtext/Editor.h"
#include "services/ICommandTarget.h"

namespace editor {

// Check flags, 1 for on.
struct FormatToggles {
  int bold = 0, italic = 0, underline = 0, strikeout = 0, superscript = 0, subscript = 0;
  int highlight = 0, red = 0, left = 0, centred = 0, right = 0;
};
// The set of the current-sentence view and the in-place editors, all off at start.
FormatToggles& SharedFormatToggles();

// 1 becomes 0, anything else 1.
inline void FlipFlag(int& flag) { flag = flag == 1 ? 0 : 1; }

// The eight toggles of the family, ids in the order bold ... subscript.
bool IsFormatToggle(int id);
// The toggle of an in-place editor or the current-sentence view on the editor's selection.
void ToggleFormat(rt::Editor& editor, int id, FormatToggles& flags);
// The main view's toggles and alignments (underline makes a link, strike-through dark red).
void ToggleMainViewFormat(rt::Editor& editor, int id, FormatToggles& flags);
// The flag a toggle or alignment command shows; null for another id.
int* FlagOf(FormatToggles& flags, int id);
// The update handler: checked when the command's flag is 1.
void UpdateFormatToggle(const FormatToggles& flags, int id, app::CommandState& state);

// The format-state sync of the current-sentence view and the in-place editors: with the classic
// interface the frame's format bar follows the format, with the ribbon its font boxes and the
// toggle flags do (a paragraph format without alignment leaves the alignment flags).
void SyncEditorFormatState(const rt::CharFormat& format, const rt::ParaFormat& paragraph,
                           FormatToggles& flags);
// The ribbon's font-name and font-size boxes show the face and the size (whole points) of the
// format, each where the format knows it.
void ShowFormatInRibbonBoxes(const rt::CharFormat& format);

// Font commands: the face of a box (at most 31 characters), a size in twips.
void ApplyFontName(rt::Editor& editor, std::wstring_view face);
void ApplyFontSizeTwips(rt::Editor& editor, int twips);
// The size the box of a font-size command gives, twips: the classic box holds twips, the
// ribbon's box points as text.
int FontSizeTwipsOfBox(int id);

}  // namespace editor
