// The edits of the segment operations: without undo, on ranges of the view's text. Each lowers
// the markup guard for itself, so no path of an operation can be refused half-way.
#include "richtext/Fragment.h"
#include "richtext/segments/SegmentView.h"

namespace rt::seg {

using rt::Pos;

void SegmentView::Erase(Pos a, Pos b) {
  if (a >= b) return;
  rt::ProtectMarkupOff guard;
  editor_.ReplaceRangeAt(a, b, std::wstring_view());
}

// Plain text at p in the format typed text would get there.
void SegmentView::InsertText(Pos p, std::wstring_view text) {
  rt::ProtectMarkupOff guard;
  editor_.ReplaceRangeAt(p, p, text);
}

void SegmentView::ReplaceText(Pos a, Pos b, std::wstring_view text) {
  rt::ProtectMarkupOff guard;
  editor_.ReplaceRangeAt(a, b, text);
}

// Text inside a run of marks keeps the run's format, protection included.
void SegmentView::ReplaceInRun(Pos a, Pos b, std::wstring_view text) {
  rt::CharFormat format = editor_.Doc().FormatAt(a);
  format.mask = rt::cf::All;
  rt::Document piece(format);
  piece.AppendText(text, format);
  rt::ProtectMarkupOff guard;
  editor_.ReplaceRangeAt(a, b, piece);
}

rt::Range SegmentView::InsertFragmentAt(Pos p, const rt::Document& fragment) {
  rt::ProtectMarkupOff guard;
  return editor_.ReplaceRangeAt(p, p, fragment).value_or(rt::Range{p, p});
}

rt::Range SegmentView::PasteAt(Pos p, const rt::Document& fragment) {
  return InsertFragmentAt(p, rt::FlattenFragment(fragment));
}

// Marks in hidden runs (as other tools write them) keep the format they have.
void SegmentView::ApplyFormat(Pos a, Pos b, const rt::CharFormat& format) {
  if (a >= b || IsHiddenRun(a, b - a)) return;
  rt::ProtectMarkupOff guard;
  editor_.SetSel(a, b);
  editor_.SetCharFormat(format, rt::FormatScope::Selection, false);
}

SegmentView::Snapshot SegmentView::TakeSnapshot() const {
  return Snapshot{editor_.CopyFragment(0, editor_.TextLength()), editor_.IsModified()};
}

void SegmentView::Restore(const Snapshot& snapshot) {
  rt::ProtectMarkupOff guard;
  editor_.ReplaceRangeAt(0, editor_.TextLength(), snapshot.text);
  editor_.SetModified(snapshot.modified);
}

}  // namespace rt::seg
