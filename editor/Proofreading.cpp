/*
 * Edits text under tracked changes, where the record of a change is nothing but character format:
 * red with strikeout for a deletion, red with underline for an insertion. ProofDelete and
 * ProofBackspace first select one character when the selection is empty, then let
 * IsTrackedInsertion choose between really clearing the text and only marking it. The marking
 * helpers work on the current selection, so it must be set before they run and the caret is placed
 * after them.
 */
#include "editor/Proofreading.h"

#include <algorithm>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "platform/Clipboard.h"

namespace editor {

using rt::CharFormat;
using rt::Pos;
using rt::Range;
namespace cf = rt::cf;

bool InProofreading() { return common::TheSettings().proofMark.On(); }

CharFormat FormatChange(std::uint32_t mask, std::uint32_t effects, rt::ColorRef color) {
  CharFormat c;
  c.mask = mask;
  c.effects = effects;
  c.color = color;
  return c;
}

bool IsProofRed(const CharFormat& f) { return !f.Is(cf::AutoColor) && f.color == kProofRed; }

// The underline must be absent: red text with both strikeout and underline does not count unless
// it carries the Deleted effect.
bool IsDeletedRevision(const CharFormat& f) {
  if (f.Is(cf::Deleted)) return true;
  return IsProofRed(f) && f.Is(cf::Strikeout) && !f.Is(cf::Underline);
}

// An overlap is enough: for range 4 to 8, a deleted run from 6 to 10 gives true. The end is cut to
// the document's length, and an empty range gives false.
bool HoldsDeletedRevision(const rt::Document& document, Range range) {
  const Pos end = std::min(range.end, document.Length());
  if (range.start >= end) return false;
  for (std::size_t i = document.RunIndexAt(range.start); i < document.RunCount(); ++i) {
    const rt::RunInfo run = document.Run(i);
    if (run.start >= end) break;
    if (run.end > range.start && IsDeletedRevision(*run.format)) return true;
  }
  return false;
}

// Underline is in the mask but not in the effects, so applying this also switches an existing
// underline off.
CharFormat DeletedFormat() {
  return FormatChange(cf::Color | cf::Strikeout | cf::Underline, cf::Strikeout, kProofRed);
}

CharFormat InsertedFormat() {
  return FormatChange(cf::Color | cf::Strikeout | cf::Underline, cf::Underline, kProofRed);
}

CharFormat PlainTypingFormat(bool black) {
  return FormatChange(cf::Color | cf::Strikeout | cf::Underline, black ? 0 : cf::AutoColor,
                rt::Rgb(0, 0, 0));
}

bool UserFormat(rt::Editor& editor, const CharFormat& change) {
  return editor.SetCharFormat(change, rt::FormatScope::Selection, true, rt::Origin::User);
}

// Colour or underline that the selection's format does not report gives false, so such a selection
// is marked, not removed.
bool IsTrackedInsertion(const rt::Editor& editor) {
  if (editor.GetSel().Empty()) return true;
  const CharFormat f = editor.GetCharFormat();
  return f.Has(cf::Underline) && f.Is(cf::Underline) && f.Has(cf::Color) && IsProofRed(f);
}

// No value means the automatic colour. Explicit black and automatic stay distinct, so automatic
// text asked to be black is still changed.
void SetSelectionColor(rt::Editor& editor, std::optional<rt::ColorRef> color) {
  const CharFormat f = editor.GetCharFormat();
  if (f.Has(cf::Color)) {
    if (!color && f.Is(cf::AutoColor)) return;
    if (color && !f.Is(cf::AutoColor) && f.color == *color) return;
  }
  UserFormat(editor, FormatChange(cf::Color, color ? 0 : cf::AutoColor, color.value_or(0)));
}

void SetSelectionStrikeout(rt::Editor& editor, bool on) {
  const CharFormat f = editor.GetCharFormat();
  if (f.Has(cf::Strikeout) && f.Is(cf::Strikeout) == on) return;
  UserFormat(editor, FormatChange(cf::Strikeout, on ? cf::Strikeout : 0));
}

void SetSelectionUnderline(rt::Editor& editor, bool on) {
  const CharFormat f = editor.GetCharFormat();
  if (f.Has(cf::Underline) && f.Is(cf::Underline) == on) return;
  UserFormat(editor, FormatChange(cf::Underline, on ? cf::Underline : 0));
}

void MarkDeleted(rt::Editor& editor) {
  SetSelectionColor(editor, kProofRed);
  SetSelectionStrikeout(editor, true);
  SetSelectionUnderline(editor, false);
}

void MarkInserted(rt::Editor& editor, Range range) {
  editor.SetSel(range.start, range.end);
  SetSelectionColor(editor, kProofRed);
  SetSelectionUnderline(editor, true);
  SetSelectionStrikeout(editor, false);
}

void RemoveOrMarkSelection(rt::Editor& editor) {
  const Range sel = editor.GetSel();
  if (IsTrackedInsertion(editor)) {
    editor.Clear(rt::Origin::User);
    editor.SetSel(sel.start, sel.start);
  } else {
    MarkDeleted(editor);
    // The caret passes the marked text, so a repeated Delete moves on: with the caret at 5,
    // character 5 to 6 is marked and the next call starts at 6.
    editor.SetSel(sel.end, sel.end);
  }
}

bool ProofDelete(rt::Editor& editor) {
  Range sel = editor.GetSel();
  if (sel.Empty()) {
    if (sel.start >= editor.TextLength()) return true;  // end of text: nothing to do
    editor.SetSel(sel.start, sel.start + 1);
    sel = editor.GetSel();
  }
  if (sel.Empty()) return true;  // hidden text after the caret
  RemoveOrMarkSelection(editor);
  return true;
}

bool ProofBackspace(rt::Editor& editor) {
  Range sel = editor.GetSel();
  if (sel.start <= 0) return false;
  if (sel.Empty()) {
    editor.SetSel(sel.start - 1, sel.start);
    sel = editor.GetSel();
    if (sel.Empty()) return true;
  }
  if (IsTrackedInsertion(editor)) {
    editor.Clear(rt::Origin::User);
  } else {
    MarkDeleted(editor);
  }
  // The caret goes to the start even when the text stays, so the next Backspace takes the
  // character before it.
  editor.SetSel(sel.start, sel.start);
  return true;
}

bool CopySelectedText(const rt::Editor& editor) {
  const std::wstring text = editor.GetSelText();
  return !text.empty() && platform::CopyTextToClipboard(text);
}

bool PasteClipboardText(rt::Editor& editor) {
  platform::Clipboard& clipboard = platform::GetClipboard();
  if (!clipboard.Open()) return false;
  const std::optional<std::wstring> text = clipboard.GetText();
  // The text is already held in a local, so the clipboard is released before the editor changes
  // and also when it held no text.
  clipboard.Close();
  return text && editor.PasteText(*text, rt::Origin::User);
}

}  // namespace editor
