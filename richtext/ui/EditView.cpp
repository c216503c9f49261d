/*
 * Lets a user move through, select, edit and paint one editor's rich text in a scrolled window.
 * Commands change the editor, which calls back: a text or format change updates the layout and
 * queues bands to repaint, while a selection change only records its ends. TakeDirty turns the
 * recorded ends into bands, and Paint draws from the layout. The view keeps its own anchor and
 * caret, since the editor's ordered range does not tell which end moves. Vertical values are
 * content pixels, with top_ as the first one in sight.
 */
#include "richtext/ui/EditView.h"

#include <algorithm>
#include <utility>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/Utf.h"
#include "richtext/CharClass.h"

namespace rt::ui {

namespace {

// CR and LF are not in the list, so word motions that skip blanks stop at a line break.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000 || c == 0xA0; }

// Red sits in the lowest byte, so 0x0000FF is pure red; cairo takes each part as 0.0 to 1.0.
void SetSource(cairo_t* cr, ColorRef c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// A bottom for bands that run to the end of the content; 2^30 leaves an int room for adding an
// offset without overflow.
constexpr int kFar = 1 << 30;

}  // namespace

EditView::EditView(Editor& editor, LayoutOptions options)
    : editor_(editor), options_(options), layout_(editor.Doc(), options) {
  width_ = options.width;
  const Range sel = editor_.GetSel();
  anchor_ = sel.start;
  caret_ = sel.end;
  shown_ = sel;
  // Both callbacks hold this, so the destructor has to remove the listener before the members they
  // use are gone.
  listener_ = editor_.AddViewListener([this](const ChangeEvent& c) { OnChange(c); },
                                      [this](Range r) { OnSelection(r); });
}

EditView::~EditView() {
  editor_.RemoveListener(listener_);
  if (preeditAttrs_) pango_attr_list_unref(preeditAttrs_);
}

// ---------------------------------------------------------------- keeping up with the editor

void EditView::OnChange(const ChangeEvent& change) {
  const Document& doc = editor_.Doc();
  // Read before the update: comparing it with the new height tells whether the lines below the
  // change have moved.
  const int before = layout_.TotalHeight();
  layout_.Update(change);
  const Pos start = std::clamp<Pos>(change.start, 0, doc.Length());
  const std::size_t first = doc.ParagraphIndexAt(start);
  // Removed text is no longer in the document, so after a text change only the inserted length can
  // be looked up. Other changes leave the text in place, and the larger count covers them.
  const Pos reach = change.kind == ChangeKind::Text ? change.inserted
                                                    : std::max(change.removed, change.inserted);
  const std::size_t last = doc.ParagraphIndexAt(std::clamp<Pos>(start + reach, 0, doc.Length()));
  const int top = layout_.ParagraphTop(first);
  if (change.kind == ChangeKind::CharFormat && change.start == 0 && change.removed == 0 &&
      change.inserted == 0) {
    DirtyAll();  // the default format
  } else if (layout_.TotalHeight() != before) {
    // Everything under the changed paragraph has shifted, so the band runs from its top to the end
    // of the content.
    Dirty(top, kFar);
  } else {
    Dirty(top, layout_.ParagraphTop(last) + layout_.ParagraphHeight(last));
  }
  if (change.kind == ChangeKind::Text) {
    // The selection last painted, carried over the edit.
    const auto carry = [&](Pos p) {
      // With 5 characters at 10 replaced by 2, position 20 becomes 17, position 12 inside the
      // removed part falls back to 10, and position 4 stays.
      if (p >= change.start + change.removed) return p + change.inserted - change.removed;
      return std::min(p, change.start);
    };
    shown_ = Range{carry(shown_.start), carry(shown_.end)};
  }
  const Range sel = editor_.GetSel();
  // An unchanged range keeps anchor and caret as they are, so a selection made backwards does not
  // lose its direction. A different range takes the editor's order.
  if (sel != Range{std::min(anchor_, caret_), std::max(anchor_, caret_)}) {
    anchor_ = sel.start;
    caret_ = sel.end;
  }
  goalX_ = -1;
}

// Told while the editor changes, perhaps before the layout has heard of the change: only note
// the ends here; the painted bands are worked out in TakeDirty.
void EditView::OnSelection(Range sel) {
  // Select sets the two ends itself, because only it knows which one is the caret.
  if (selecting_) return;
  anchor_ = sel.start;
  caret_ = sel.end;
  goalX_ = -1;
}

void EditView::Dirty(int top, int bottom) {
  if (bottom <= top) return;
  dirty_.push_back(Band{top, bottom});
}

// Whole paragraphs: a highlight covers its lines' full height, which a caret next to smaller
// text (the segment marks) does not reach.
void EditView::DirtyRange(Pos a, Pos b) {
  if (a > b) std::swap(a, b);
  const Document& doc = editor_.Doc();
  const std::size_t first = doc.ParagraphIndexAt(Clamp(a));
  const std::size_t last = doc.ParagraphIndexAt(Clamp(b));
  Dirty(layout_.ParagraphTop(first), layout_.ParagraphTop(last) + layout_.ParagraphHeight(last));
}

// Hands over the queued bands and leaves the queue empty. The selection is compared here, once the
// layout knows the text, so several selection changes between two calls cost one comparison.
std::vector<Band> EditView::TakeDirty() {
  // What the screen shows: a hidden selection shows no highlight.
  Range sel = editor_.GetSel();
  if (editor_.IsSelectionHidden()) sel.end = sel.start;
  if (sel != shown_) {
    // Only the stretches between old and new ends need paint: going from 10..20 to 10..25 repaints
    // the paragraph at 10 and those from 20 to 25. What lies between was highlighted before and
    // still is.
    DirtyRange(std::min(sel.start, shown_.start), std::max(sel.start, shown_.start));
    DirtyRange(std::min(sel.end, shown_.end), std::max(sel.end, shown_.end));
    shown_ = sel;
  }
  return std::exchange(dirty_, {});
}

// Reading clears the flag. It is raised where the view scrolls by its own decision; ScrollTo alone
// does not raise it.
bool EditView::TakeScrolled() { return std::exchange(scrolled_, false); }

// ---------------------------------------------------------------- geometry and scrolling

void EditView::ApplyOptions() {
  layout_.SetOptions(options_);
  layout_.SetViewport(top_, height_);
  DirtyAll();
}

void EditView::SetViewSize(int width, int height) {
  // A width of at least 1 and a height of at least 0 keep the later clamps and the wrapping valid.
  height = std::max(0, height);
  width = std::max(1, width);
  // A caret in sight stays in sight where it was: panes opening beside or above the view wrap
  // the text anew and move every line below the top.
  const bool caretShown = height_ > 0 && CaretInSight();
  // Taken before the new width wraps the text again, while the caret's old place can still be
  // measured.
  const int offset = CaretRect().y - top_;
  height_ = height;
  if (width != width_) {
    width_ = width;
    options_.width = width;
    ApplyOptions();
  }
  layout_.SetViewport(top_, height_);
  if (!caretShown) return;
  const Rect after = CaretRect();
  const int old = top_;
  // A caret 120 below the top is put back 120 below it. If the view is now only 100 high and the
  // caret 20, the offset is cut to 80, so the caret still shows whole.
  ScrollTo(after.y - std::clamp(offset, 0, std::max(0, height_ - after.height)));
  if (top_ != old) scrolled_ = true;
}

void EditView::SetMargins(int left, int top, int right, int bottom) {
  options_.marginLeft = left;
  options_.marginTop = top;
  options_.marginRight = right;
  options_.marginBottom = bottom;
  ApplyOptions();
}

void EditView::SetWordWrap(bool wrap) {
  if (options_.wrap == wrap) return;
  options_.wrap = wrap;
  ApplyOptions();
  // Wrapped text is not followed sideways by ScrollToCaret, so an offset left from unwrapped text
  // would stay.
  if (wrap) left_ = 0;
}

// Content of 500 in a view of 200 scrolls to 300 at most; content shorter than the view stays at
// 0. The layout is told each new top, so its viewport matches what is shown.
void EditView::ScrollTo(int top) {
  top = std::clamp(top, 0, std::max(0, ContentHeight() - height_));
  if (top == top_) return;
  top_ = top;
  layout_.SetViewport(top_, height_);
}

bool EditView::CaretInSight() {
  // Paragraphs out of sight are not laid out for the question.
  const std::size_t para = editor_.Doc().ParagraphIndexAt(caret_);
  if (para < layout_.ParagraphAtY(top_) ||
      para > layout_.ParagraphAtY(top_ + std::max(0, height_ - 1))) {
    return false;
  }
  // A long paragraph can be partly in sight while the caret's own line is not, so the caret's
  // rectangle decides.
  const Rect r = CaretRect();
  return r.y + r.height > top_ && r.y < top_ + height_;
}

void EditView::ScrollToX(int left) {
  left_ = std::clamp(left, 0, std::max(0, ContentWidth() - width_));
}

bool EditView::ScrollToCaret() {
  const Rect r = CaretRect();
  const int old = top_, oldLeft = left_;
  // Scrolls no further than needed: a caret above the view lands on its top edge, one below on its
  // bottom edge. With a height of 200, a caret at 250 that is 20 high gives a top of 70.
  if (r.y < top_) {
    ScrollTo(r.y);
  } else if (r.y + r.height > top_ + height_) {
    ScrollTo(r.y + r.height - height_);
  }
  if (!options_.wrap) {
    // A caret that leaves the view sideways brings a third of the view along with it.
    const int margin = width_ / 3;
    if (r.x < left_) {
      ScrollToX(r.x - margin);
    } else if (r.x + r.width > left_ + width_) {
      // In a view 300 wide, a caret whose right edge is at 450 moves left_ to 250, if the content
      // is wide enough, and then stands 200 into the view.
      ScrollToX(r.x + r.width - width_ + margin);
    }
  }
  if (top_ == old && left_ == oldLeft) return false;
  scrolled_ = true;
  return true;
}

// Lets the layout work on within the time budget and returns whether it reports more to do.
// Heights above the view may change meanwhile, so the top is moved along to keep the text still on
// the screen.
bool EditView::Refine(std::chrono::microseconds budget) {
  if (layout_.IsExact()) return false;
  // The paragraph that keeps its place on the screen: the caret's while it is in sight (the
  // reader's sentence), else the top one.
  const std::size_t topPara =
      CaretInSight() ? editor_.Doc().ParagraphIndexAt(caret_) : layout_.ParagraphAtY(top_);
  // Negative when the paragraph starts below the top: with its top at 300 and top_ at 250 the
  // offset is -50. If refining moves the paragraph to 340, the new top is 290.
  const int offset = top_ - layout_.ParagraphTop(topPara);
  const std::size_t bottomPara = layout_.ParagraphAtY(top_ + height_);
  const int bottomTop = layout_.ParagraphTop(bottomPara);
  const int bottomHeight = layout_.ParagraphHeight(bottomPara);
  const bool more = layout_.Refine(budget);
  const int pinned = layout_.ParagraphTop(topPara) + offset;
  if (pinned != top_) {
    top_ = std::max(0, pinned);
    layout_.SetViewport(top_, height_);
    scrolled_ = true;
    DirtyAll();
  } else if (layout_.ParagraphTop(bottomPara) != bottomTop ||
             layout_.ParagraphHeight(bottomPara) != bottomHeight) {
    DirtyAll();
  }
  return more;
}

// ---------------------------------------------------------------- positions

bool EditView::Hidden(Pos p) const {
  const Document& doc = editor_.Doc();
  // Positions outside the text count as not hidden, so callers may ask about the end of the text.
  return p >= 0 && p < doc.Length() && doc.FormatAt(p).Is(cf::Hidden);
}

Pos EditView::Clamp(Pos p) const { return std::clamp<Pos>(p, 0, editor_.Doc().Length()); }

// One visible character to the right: hidden characters on the way are passed over, so the
// caret lands on a boundary of a hidden run, never inside one.
Pos EditView::StepRight(Pos p) const {
  const Pos len = editor_.Doc().Length();
  while (p < len && Hidden(p)) ++p;
  // With characters 2 to 4 hidden, a step from 2 passes them and the visible character 5, and ends
  // at 6.
  return p < len ? p + 1 : p;
}

// The mirror of StepRight: with 2 to 4 hidden, a step from 5 goes back over them and over
// character 1, and ends at 1.
Pos EditView::StepLeft(Pos p) const {
  while (p > 0 && Hidden(p - 1)) --p;
  return p > 0 ? p - 1 : p;
}

Pos EditView::WordRight(Pos p) const {
  const Document& doc = editor_.Doc();
  const Pos len = doc.Length();
  const auto letter = [&](Pos q) { return chars::ClassOf(doc.CharAt(q)) == chars::WordClass::Letter; };
  while (p < len && Hidden(p)) ++p;
  if (p >= len) return len;
  // Hidden characters do not break a run of letters, so a word with marks inside is passed as one.
  // Characters of other classes are passed one at a time. With letters at 0 to 2 and blanks at 3
  // and 4, the caret goes from 0 to 5.
  if (letter(p)) {
    while (p < len && (Hidden(p) || letter(p))) ++p;
  } else {
    ++p;
  }
  while (p < len && (Hidden(p) || IsBlank(doc.CharAt(p)))) ++p;
  return p;
}

Pos EditView::WordLeft(Pos p) const {
  const Document& doc = editor_.Doc();
  const auto letter = [&](Pos q) { return chars::ClassOf(doc.CharAt(q)) == chars::WordClass::Letter; };
  while (p > 0 && (Hidden(p - 1) || IsBlank(doc.CharAt(p - 1)))) --p;
  if (p == 0) return 0;
  // The blanks were skipped first, the reverse of WordRight, so both motions stop at the beginning
  // of a word.
  if (letter(p - 1)) {
    while (p > 0 && (Hidden(p - 1) || letter(p - 1))) --p;
  } else {
    --p;
  }
  return p;
}

Range EditView::WordAt(Pos p) const {
  const Document& doc = editor_.Doc();
  const Pos len = doc.Length();
  p = Clamp(p);
  // Positions outside the text and hidden characters answer None. That ends the two widening loops
  // below without bounds checks of their own.
  const auto cls = [&](Pos q) {
    return (q < 0 || q >= len || Hidden(q)) ? chars::WordClass::None : chars::ClassOf(doc.CharAt(q));
  };
  // A position just behind a word, as at the end of a line, still picks that word.
  if (cls(p) == chars::WordClass::None && cls(p - 1) != chars::WordClass::None) --p;
  const chars::WordClass c = cls(p);
  // A visible character without a class is selected alone; at the end of the text or on a hidden
  // character the range is empty.
  if (c == chars::WordClass::None) return (p < len && !Hidden(p)) ? Range{p, p + 1} : Range{p, p};
  Pos a = p;
  Pos b = p;
  while (cls(a - 1) == c) --a;
  while (cls(b) == c) ++b;
  return Range{a, b};
}

// The column that vertical moves aim for, taken from the caret at the first of them; -1 means none
// is set.
int EditView::GoalX() {
  if (goalX_ < 0) goalX_ = layout_.CaretRect(caret_).x;
  return goalX_;
}

Rect EditView::CaretRect() { return layout_.CaretRect(caret_); }

// Takes view coordinates and adds the scroll offsets, since the layout works in content
// coordinates.
Pos EditView::HitTest(int x, int y) { return layout_.HitTest(x + left_, y + top_); }

Pos EditView::Target(Motion motion) {
  switch (motion) {
    case Motion::Left: return StepLeft(caret_);
    case Motion::Right: return StepRight(caret_);
    case Motion::WordLeft: return WordLeft(caret_);
    case Motion::WordRight: return WordRight(caret_);
    case Motion::Up: return layout_.PosAbove(caret_, GoalX());
    case Motion::Down: return layout_.PosBelow(caret_, GoalX());
    case Motion::LineStart: return layout_.LineRange(caret_).start;
    case Motion::LineEnd: return layout_.LineRange(caret_).end;
    case Motion::DocStart: return 0;
    case Motion::DocEnd: return editor_.Doc().Length();
    case Motion::PageUp:
    case Motion::PageDown: {
      const int x = GoalX();
      const Rect r = CaretRect();
      // One caret height less than the view, so consecutive pages overlap: 400 high with a caret
      // of 20 moves by 380.
      const int page = std::max(1, height_ - r.height);
      const int step = motion == Motion::PageDown ? page : -page;
      const int y = r.y + r.height / 2 + step;
      ScrollTo(top_ + step);
      scrolled_ = true;
      if (y < 0) return 0;
      if (y >= ContentHeight()) return editor_.Doc().Length();
      // Here x and y are content coordinates already, so the layout is asked directly and no
      // scroll offset is added again.
      return layout_.HitTest(x, y);
    }
  }
  return caret_;
}

// ---------------------------------------------------------------- selection

void EditView::Select(Pos anchor, Pos caret) {
  // The anchor may lie behind the caret; the editor gets the ordered range, and the direction is
  // kept only in the view.
  anchor = Clamp(anchor);
  caret = Clamp(caret);
  const Range want{std::min(anchor, caret), std::max(anchor, caret)};
  selecting_ = true;
  editor_.SetSel(want.start, want.end);
  selecting_ = false;
  // The editor has the last word: if it settled on another range than the one asked for, the view
  // takes over its ends in order.
  const Range got = editor_.GetSel();
  if (got == want) {
    anchor_ = anchor;
    caret_ = caret;
  } else {
    anchor_ = got.start;
    caret_ = got.end;
  }
}

void EditView::Move(Motion motion, bool extend) {
  const bool vertical = motion == Motion::Up || motion == Motion::Down ||
                        motion == Motion::PageUp || motion == Motion::PageDown;
  if (!vertical) goalX_ = -1;
  // Left or Right on a selection only collapses it to that side, without a step: from 3..8, Left
  // gives 3 and Right gives 8.
  if (!extend && anchor_ != caret_ && (motion == Motion::Left || motion == Motion::Right)) {
    const Pos side = motion == Motion::Left ? std::min(anchor_, caret_) : std::max(anchor_, caret_);
    Select(side, side);
  } else {
    const Pos target = Target(motion);
    // Read after Target, which may just have set the goal, and put back after Select, so that a
    // run of Up and Down returns to its column after shorter lines.
    const int keep = goalX_;
    Select(extend ? anchor_ : target, target);
    goalX_ = keep;
  }
  ScrollToCaret();
}

void EditView::ClickAt(int x, int y, bool extend) {
  const Pos p = HitTest(x, y);
  Select(extend ? anchor_ : p, p);
  goalX_ = -1;
  ScrollToCaret();
}

// The anchor stays where the press set it. A drag past the edge puts the caret out of sight, and
// the scroll then brings the text along.
void EditView::DragTo(int x, int y) {
  const Pos p = HitTest(x, y);
  Select(anchor_, p);
  goalX_ = -1;
  ScrollToCaret();
}

void EditView::SelectWordAt(int x, int y) {
  const Range w = WordAt(HitTest(x, y));
  Select(w.start, w.end);
  goalX_ = -1;
}

void EditView::SelectAll() {
  // No scrolling follows: the reader's place stays, though the caret is now at the end of the
  // selection.
  editor_.SelectAll();
  const Range sel = editor_.GetSel();
  anchor_ = sel.start;
  caret_ = sel.end;
}

// ---------------------------------------------------------------- edits

bool EditView::Edited(bool ok) {
  // The common ending of the edit commands: a refused edit leaves scroll position and goal column
  // alone, an accepted one brings the caret into sight.
  if (!ok) return false;
  goalX_ = -1;
  ScrollToCaret();
  return true;
}

bool EditView::Type(std::wstring_view text) {
  // Both counts have to be read before typing changes them: with 100 characters and 5 selected, a
  // length of 95 afterwards means that nothing was inserted.
  const Pos before = editor_.TextLength();
  const Pos selected = editor_.GetSel().Length();
  bool ok = editor_.TypeText(text);
  // Accepted but nothing went in (the text limit is reached): refused as well.
  if (ok && !text.empty() && editor_.TextLength() == before - selected) ok = false;
  return Edited(ok);
}

// Moves or copies a range to another position and leaves the dropped text selected. A range cannot
// be dropped inside itself; at its own edges only a copy makes sense, as a move would change
// nothing.
bool EditView::DropRange(Range from, Pos at, bool copy) {
  const Range before = editor_.GetSel();
  if (from.Empty() || (at > from.start && at < from.end) ||
      (!copy && (at == from.start || at == from.end)))
    return false;
  const auto refuse = [&] {
    editor_.SetSel(before.start, before.end);
    return false;
  };
  if (!copy) {
    // Whether the source may be removed is asked before anything is inserted, so a protected
    // source refuses the move with the text untouched.
    editor_.SetSel(from.start, from.end);
    if (!editor_.CanReplaceSel(Origin::User)) return refuse();
  }
  // Copied before the paste, which may shift the source range.
  Document piece = editor_.CopyFragment(from.start, from.end);
  editor_.SetSel(at, at);
  if (!editor_.Paste(std::move(piece), Origin::User)) return refuse();
  Range dropped{at, editor_.GetSel().end};
  if (!copy) {
    const Pos grown = dropped.Length();
    // Text inserted before the source pushes it back: moving 10..15 to 3 inserts 5 characters, so
    // the source to delete is now 15..20.
    const Pos shift = at < from.start ? grown : 0;
    const Pos lengthBefore = editor_.TextLength();
    if (!editor_.ReplaceRangeAt(from.start + shift, from.end + shift, std::wstring_view(), true,
                                Origin::User)) {
      editor_.Undo(Origin::User);  // the insertion goes again: nothing moved
      return refuse();
    }
    // What the move took away (nothing while revisions are tracked: the text stays, marked).
    const Pos removed = lengthBefore - editor_.TextLength();
    // A source removed in front of the dropped text pulls it forward: moving 10..15 to 30 first
    // gives 30..35, then 25..30.
    if (at > from.start) dropped = Range{dropped.start - removed, dropped.end - removed};
  }
  Select(dropped.start, dropped.end);
  return Edited(true);
}

bool EditView::Backspace() { return Edited(editor_.DeleteBackward()); }
bool EditView::Delete() { return Edited(editor_.DeleteForward()); }
bool EditView::Undo() { return Edited(editor_.Undo(Origin::User)); }
bool EditView::Redo() { return Edited(editor_.Redo(Origin::User)); }

// ---------------------------------------------------------------- the input method's composition

void EditView::SetPreedit(std::wstring_view text, int cursor, PangoAttrList* attrs) {
  if (text.empty() && preedit_.empty()) return;
  // The composition is drawn on the caret's line, so this one paragraph covers both the old and
  // the new text.
  DirtyRange(caret_, caret_);
  preedit_.assign(text);
  preeditUtf8_ = platform::WideToUtf8(preedit_);
  if (preeditAttrs_) pango_attr_list_unref(preeditAttrs_);
  // Cleared at once because the return for an empty composition follows; a stale pointer would be
  // released again later.
  preeditAttrs_ = nullptr;
  preeditCursor_ = 0;
  if (preedit_.empty()) return;
  // The part before the cursor, in bytes (a cursor out of range stands at the end).
  const std::size_t chars = cursor < 0 ? preedit_.size() : std::min<std::size_t>(cursor, preedit_.size());
  // Pango counts bytes of UTF-8: a cursor after two Chinese characters of three bytes each becomes
  // 6.
  preeditCursor_ = static_cast<int>(platform::WideToUtf8(preedit_.substr(0, chars)).size());
  // Underlined as a whole; the input method's own marks (its chosen part, its colours) on top.
  preeditAttrs_ = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
  PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
  underline->start_index = 0;
  underline->end_index = static_cast<guint>(preeditUtf8_.size());
  // Inserted before attributes with the same start, so those of the input method come later and
  // win. The list takes over the attribute, which must not be freed here.
  pango_attr_list_insert_before(preeditAttrs_, underline);
}

// Returns null without a composition; otherwise the caller owns the layout and has to unref it.
// The typing format makes the composition look like the text it will become.
PangoLayout* EditView::PreeditLayout() {
  if (preedit_.empty()) return nullptr;
  return MakeRunLayout(preeditUtf8_, editor_.TypingFormat(), preeditAttrs_);
}

EditView::PreeditPlace EditView::PlacePreedit(PangoLayout* layout) {
  const Rect c = CaretRect();
  const LineBox line = layout_.LineBoxAt(caret_);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  // On the line's baseline, in its own height where that is larger.
  const int y = line.baseline - PANGO_PIXELS(pango_layout_get_baseline(layout));
  PreeditPlace place;
  place.box = Rect{c.x, y, w, h};
  PangoRectangle strong;
  pango_layout_get_cursor_pos(layout, preeditCursor_, &strong, nullptr);
  // Only the x comes from the composition; top and height stay those of the text caret.
  place.caret = Rect{c.x + PANGO_PIXELS(strong.x), c.y, c.width, c.height};
  // The row spans both line and composition: a line at 100..120 and a composition at 95..125 give
  // 95..125, so neither is cut.
  place.rowTop = std::min(line.top, y);
  place.rowBottom = std::max(line.top + line.height, y + h);
  place.right = std::max(line.right, c.x + w);
  return place;
}

Rect EditView::PreeditRect() {
  PangoLayout* layout = PreeditLayout();
  if (!layout) return Rect{};
  const Rect box = PlacePreedit(layout).box;
  g_object_unref(layout);
  return box;
}

Rect EditView::ShownCaretRect() {
  PangoLayout* layout = PreeditLayout();
  if (!layout) return CaretRect();
  const Rect caret = PlacePreedit(layout).caret;
  g_object_unref(layout);
  return caret;
}

// The caret's line from the caret on is painted again moved right by the composition's width
// (what would pass the column's end is cut there), and the composition into the gap.
void EditView::PaintPreedit(cairo_t* cr, const PaintStyle& ps, const ViewStyle& style) {
  // Called only while a composition exists, so the layout is not null.
  PangoLayout* layout = PreeditLayout();
  const PreeditPlace place = PlacePreedit(layout);
  const Rect& box = place.box;
  const int rowHeight = place.rowBottom - place.rowTop;
  cairo_save(cr);
  cairo_rectangle(cr, box.x, place.rowTop, place.right - box.x, rowHeight);
  cairo_clip(cr);
  SetSource(cr, ps.background);
  cairo_paint(cr);
  // This clip narrows the first one to the part right of the gap. With a composition 30 wide at
  // 100, the text from 100 on appears from 130, and the shifted text before the caret stays out.
  cairo_rectangle(cr, box.x + box.width, place.rowTop, place.right - box.x - box.width, rowHeight);
  cairo_clip(cr);
  cairo_translate(cr, box.width, 0);
  layout_.Paint(cr, place.rowTop, place.rowBottom, ps);
  // Drops the shift and both clips before the composition itself is drawn at its unshifted place.
  cairo_restore(cr);

  cairo_save(cr);
  SetSource(cr, ps.text);
  cairo_move_to(cr, box.x, box.y);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
  if (!style.showCaret) return;
  cairo_save(cr);
  SetSource(cr, style.caret);
  cairo_rectangle(cr, place.caret.x, place.caret.y, std::max(1, place.caret.width), place.caret.height);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- painting

void EditView::Paint(cairo_t* cr, int top, int bottom, const ViewStyle& style) {
  PaintStyle ps;
  ps.text = style.text;
  ps.background = style.background;
  ps.selectionBack = style.selectionBack;
  const Range sel = editor_.GetSel();
  // A hidden selection is not passed on, so the layout paints no highlight for it.
  if (!editor_.IsSelectionHidden()) ps.selection = sel;
  layout_.Paint(cr, top, bottom, ps);
  if (!preedit_.empty()) {
    ViewStyle shown = style;
    // The composition is drawn even over a selection, but its caret only when the selection is
    // empty.
    shown.showCaret = style.showCaret && sel.Empty();
    PaintPreedit(cr, ps, shown);
    return;
  }
  if (!style.showCaret || !sel.Empty()) return;
  const Rect r = CaretRect();
  // The caret is skipped when it lies wholly outside the band being painted.
  if (r.y >= bottom || r.y + r.height <= top) return;
  cairo_save(cr);
  SetSource(cr, style.caret);
  cairo_rectangle(cr, r.x, r.y, std::max(1, r.width), r.height);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace rt::ui
