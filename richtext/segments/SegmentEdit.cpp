// The edits of the segment operations: without undo, on ranges of the view's text. Each lowers
// the markup guard for itself, so no path of an operation can be refused half-way.
#include "richtext/segments/SegmentView.h"

namespace seg {

using rt::Pos;

// A selection cannot hold hidden text only, so a hidden range is deleted together with the
// visible text next to it, which is put back at once.
void SegmentView::Erase(Pos a, Pos b) {
  if (a >= b) return;
  rt::ProtectMarkupOff guard;
  const Pos n = editor_.TextLength();
  if (!IsHiddenRun(a, b - a)) {
    editor_.SetSel(a, b);
    editor_.ReplaceSel(L"", false);
    return;
  }
  Pos right = b;
  while (right < n && HiddenAt(right)) ++right;
  if (right < n) {
    const rt::Document keep = editor_.CopyFragment(b, right + 1);
    editor_.SetSel(a, right + 1);
    editor_.InsertFragment(keep, false);
    editor_.SetSel(a, a);
    return;
  }
  Pos left = a;
  while (left > 0 && HiddenAt(left - 1)) --left;
  if (left == 0) return;  // nothing visible to carry the deletion: the hidden text stays
  const rt::Document keep = editor_.CopyFragment(left - 1, a);
  editor_.SetSel(left - 1, b);
  editor_.InsertFragment(keep, false);
}

// Plain text at p in the format of the text before it (without protection or hiding).
void SegmentView::InsertText(Pos p, std::wstring_view text) {
  rt::ProtectMarkupOff guard;
  editor_.SetSel(p, p);
  editor_.ReplaceSel(text, false);
}

void SegmentView::ReplaceText(Pos a, Pos b, std::wstring_view text) {
  Erase(a, b);
  InsertText(a, text);
}

// Text inside a run of marks keeps the run's format, protection included.
void SegmentView::ReplaceInRun(Pos a, Pos b, std::wstring_view text) {
  rt::CharFormat format = editor_.Doc().FormatAt(a);
  format.mask = rt::cf::All;
  rt::Document piece(format);
  piece.AppendText(text, format);
  Erase(a, b);
  InsertFragmentAt(a, piece);
}

rt::Range SegmentView::InsertFragmentAt(Pos p, const rt::Document& fragment) {
  rt::ProtectMarkupOff guard;
  editor_.SetSel(p, p);
  editor_.InsertFragment(fragment, false);
  return rt::Range{p, p + fragment.Length()};
}

// Marks in hidden runs (as other tools write them) keep the format they have.
void SegmentView::ApplyFormat(Pos a, Pos b, const rt::CharFormat& format) {
  if (a >= b || IsHiddenRun(a, b - a)) return;
  rt::ProtectMarkupOff guard;
  editor_.SetSel(a, b);
  editor_.SetCharFormat(format, rt::FormatScope::Selection, false);
}

rt::Document FlattenUnprotected(rt::Document fragment) {
  const std::wstring story = fragment.Story();
  for (Pos p = fragment.Length() - 1; p >= 0; --p)
    if (story[static_cast<std::size_t>(p)] == rt::kParagraphMark)
      fragment.Replace(p, p + 1, rt::Document());
  rt::CharFormat open;
  open.mask = rt::cf::Protected;
  fragment.FormatRange(0, fragment.StoryLength(), open);
  return fragment;
}

rt::Range SegmentView::PasteAt(Pos p, const rt::Document& fragment) {
  return InsertFragmentAt(p, FlattenUnprotected(fragment));
}

SegmentView::Snapshot SegmentView::TakeSnapshot() const {
  return Snapshot{editor_.CopyFragment(0, editor_.TextLength()), editor_.IsModified()};
}

void SegmentView::Restore(const Snapshot& snapshot) {
  rt::ProtectMarkupOff guard;
  editor_.SetSel(0, editor_.TextLength());
  editor_.InsertFragment(snapshot.text, false);
  editor_.SetModified(snapshot.modified);
}

}  // namespace seg
