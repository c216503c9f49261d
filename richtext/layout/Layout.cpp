/*
 * Keeps a height for each paragraph of a document, and from these maps text positions to pixels
 * and back, finds lines, and paints. Entries begin as cheap estimates and become exact when a
 * query, a paint or an idle slice has Pango lay the paragraph out; the layouts themselves are kept
 * only near the viewport and for the few used last. Paragraph tops are running sums of the
 * heights, renewed on demand from the first one that changed, so a method that lays something out
 * has to bring them up to date before reading them. Update expects the document to be changed
 * already and brings the entries in line with it.
 */
#include "richtext/layout/Layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>


namespace rt {
namespace {

// Layouts kept beyond those near the viewport (the caret's paragraph, recent queries).
constexpr std::size_t kSpareLayouts = 32;
// A change of more paragraphs than this is estimated and left to the idle slices.
constexpr std::size_t kSyncRelayout = 32;

// Serves only the estimate, so a character put in the wrong class costs accuracy until its
// paragraph is measured, nothing more.
bool IsWide(wchar_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
}

void SetSource(cairo_t* cr, ColorRef c) {
  cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
}

// Pango index of the line's end, and whether the line ends with a line break.
int LineEnd(PangoLayout* layout, const PangoLayoutLine* line, bool* byBreak) {
  // Offsets here are bytes of the layout's UTF-8 text, where a line break is U+2028 and takes
  // three bytes.
  const int end = line->start_index + line->length;
  const char* text = pango_layout_get_text(layout);
  *byBreak = line->length >= 3 && std::string_view(text + end - 3, 3) == "\xE2\x80\xA8";
  return end;
}

}  // namespace

Layout::Layout(const Document& doc, LayoutOptions options)
    : doc_(doc), options_(options), pictures_(doc) {
  Rebuild();
}

Layout::~Layout() = default;

void Layout::SetOptions(const LayoutOptions& options) {
  options_ = options;
  // The margins, width and wrapping all go into the geometry, so no height worked out before can
  // be reused.
  Rebuild();
}

int Layout::Left() const { return TwipsToPixels(options_.marginLeft); }
int Layout::Top() const { return TwipsToPixels(options_.marginTop); }

ParagraphGeometry Layout::Geometry() const {
  const int width = options_.width - Left() - TwipsToPixels(options_.marginRight);
  // Margins wider than the layout still leave a width of one pixel.
  return ParagraphGeometry{std::max(width, 1), options_.wrap};
}

void Layout::Rebuild() {
  // Dropping the entries frees their layouts before the pictures those layouts were given are
  // cleared.
  entries_.clear();
  kept_.clear();
  pictures_.Clear();
  entries_.resize(doc_.ParagraphCount());
  for (std::size_t i = 0; i < entries_.size(); ++i) Estimate(i);
  // Estimate does not touch this count. It must equal the number of entries that are not exact,
  // because Refine and MakeExact stop when it reaches zero.
  estimated_ = entries_.size();
  topsValidTo_ = 0;
  refineCursor_ = 0;
}

// A height from the characters' sizes: wide characters an em, others half an em.
void Layout::Estimate(std::size_t i) {
  const ParagraphInfo info = doc_.Paragraph(i);
  const ParaFormat& para = *info.format;
  const ParagraphGeometry g = Geometry();
  const int avail = std::max(1, g.width - TwipsToPixels(para.startIndent) - TwipsToPixels(para.rightIndent));
  // The mark's own format gives an empty paragraph its height.
  double em = doc_.FormatAt(info.mark).height / kTwipsPerPixel;
  double lineHeight = em * 1.3, width = 0, widest = 0;
  int lines = 1;
  const std::wstring& story = doc_.Story();
  for (std::size_t r = doc_.RunIndexAt(info.start); r < doc_.RunCount(); ++r) {
    const RunInfo run = doc_.Run(r);
    if (run.start >= info.mark) break;
    if (run.format->Is(cf::Hidden)) continue;
    // Sizes below 20 twips, one point, are counted as one point.
    const double size = std::max(run.format->height, 20) / kTwipsPerPixel;
    // The tallest run sets the height of all the lines, so a paragraph with a single large
    // character is estimated too high rather than too low.
    lineHeight = std::max(lineHeight, size * 1.3);
    if (run.object) {
      const Object* o = doc_.FindObject(run.object);
      width += ObjectPixels(o ? o->widthTwips : 0);
      lineHeight = std::max<double>(lineHeight, ObjectPixels(o ? o->heightTwips : 0));
      continue;
    }
    const Pos a = std::max(run.start, info.start), b = std::min(run.end, info.mark);
    for (Pos p = a; p < b; ++p) {
      const wchar_t c = story[static_cast<std::size_t>(p)];
      if (c == kLineBreak || c == kPageBreak) {
        ++lines;
        widest = std::max(widest, width);
        width = 0;
        continue;
      }
      width += IsWide(c) ? size : size * 0.5;
      // The character that does not fit opens the next line. With 100 pixels available and narrow
      // characters of 8, twelve take 96, and the thirteenth would make 104, so it starts line two
      // with a width of 8.
      if (g.wrap && width > avail) {
        ++lines;
        width = IsWide(c) ? size : size * 0.5;
      }
    }
  }
  const int spacing = std::clamp(TwipsToPixels(para.spaceBefore), 0, 2000) +
                      std::clamp(TwipsToPixels(para.spaceAfter), 0, 2000);
  Entry& e = entries_[i];
  // The caller has to have counted this entry in estimated_ already.
  e.exact = false;
  e.width = TwipsToPixels(para.startIndent) + static_cast<int>(std::ceil(std::max(widest, width)));
  SetHeight(i, spacing + static_cast<int>(std::ceil(lines * lineHeight)), lines);
}

void Layout::SetHeight(std::size_t i, int height, int lines) {
  Entry& e = entries_[i];
  // An estimate that proves right leaves the tops below it valid.
  if (e.height == height && e.lines == lines) return;
  e.height = height;
  e.lines = lines;
  // The top of paragraph i depends only on the heights before it, so tops 0 to i stay good: a
  // change to paragraph 3 leaves four valid tops.
  topsValidTo_ = std::min(topsValidTo_, i + 1);
}

bool Layout::IsExact(std::size_t paragraph) const {
  return paragraph < entries_.size() && entries_[paragraph].exact;
}

void Layout::EnsureTops() {
  const std::size_t n = entries_.size();
  // topsValidTo_ counts the valid tops from the front. There is one more top than there are
  // paragraphs, so n + 1 means that all are current.
  if (topsValidTo_ > n) return;
  tops_.resize(n + 1);
  tops_[0] = 0;
  // Resumes at the first stale top. Heights of 10, 20 and 30 give tops 0, 10, 30 and 60, the last
  // being the total.
  for (std::size_t k = std::max<std::size_t>(topsValidTo_, 1); k <= n; ++k)
    tops_[k] = tops_[k - 1] + entries_[k - 1].height;
  topsValidTo_ = n + 1;
}

// ---------------------------------------------------------------- laying out

void Layout::Measure(std::size_t i) {
  Entry& e = entries_[i];
  // An entry that holds a layout went through Get and is exact already.
  if (e.layout) return;
  // This layout lives only for the measurement, so going through a long document does not fill
  // memory with layouts.
  ParagraphLayout pl(doc_, i, Geometry(), &pictures_);
  e.width = pl.Width();
  SetHeight(i, pl.Height(), pl.LineCount());
  if (!e.exact) --estimated_;
  e.exact = true;
}

ParagraphLayout& Layout::Get(std::size_t i) {
  Entry& e = entries_[i];
  // Marks the entry as the most recently used, which DropFarLayouts sorts by.
  e.used = ++tick_;
  if (e.layout) return *e.layout;
  e.layout = std::make_unique<ParagraphLayout>(doc_, i, Geometry(), &pictures_);
  e.width = e.layout->Width();
  SetHeight(i, e.layout->Height(), e.layout->LineCount());
  if (!e.exact) --estimated_;
  e.exact = true;
  kept_.push_back(i);
  // Refers to the layout object itself. The drop that may follow cannot free it, as it has the
  // newest tick and so comes first among the far ones.
  ParagraphLayout& pl = *e.layout;
  // Waiting until twice the spare number is held keeps the sorting from running on each new
  // layout.
  if (kept_.size() > 2 * kSpareLayouts) DropFarLayouts();
  return pl;
}

bool Layout::NearViewport(std::size_t i) {
  // Without a viewport nothing counts as near, and only the spare layouts survive a drop.
  if (viewHeight_ <= 0) return false;
  EnsureTops();
  const int top = Top() + tops_[i], bottom = top + entries_[i].height;
  // Takes in one view height above and one below. With the view at 1000 and 500 high, paragraphs
  // touching 500 to 2000 are near.
  return bottom >= viewTop_ - viewHeight_ && top <= viewTop_ + 2 * viewHeight_;
}

// Frees the layouts far from the viewport, but for the few used last.
void Layout::DropFarLayouts() {
  std::vector<std::size_t> near, far;
  // Those near the viewport are kept however many there are; the limit applies to the far ones.
  for (std::size_t i : kept_) (NearViewport(i) ? near : far).push_back(i);
  std::sort(far.begin(), far.end(),
            [&](std::size_t a, std::size_t b) { return entries_[a].used > entries_[b].used; });
  for (std::size_t k = kSpareLayouts; k < far.size(); ++k) entries_[far[k]].layout.reset();
  // kept_ must list just the entries that still hold a layout, so the freed ones are cut from it
  // as well.
  if (far.size() > kSpareLayouts) far.resize(kSpareLayouts);
  near.insert(near.end(), far.begin(), far.end());
  kept_ = std::move(near);
}

void Layout::SetViewport(int top, int height) {
  viewTop_ = top;
  viewHeight_ = std::max(height, 0);
  DropFarLayouts();
}

bool Layout::Refine(std::chrono::microseconds budget) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  if (estimated_ == 0) return false;
  // What is on screen comes first and is laid out whatever the budget.
  if (viewHeight_ > 0) {
    for (std::size_t i = ParagraphAtY(viewTop_); i < entries_.size(); ++i) {
      // Laying out the paragraph before may have moved this one, so the tops are renewed on each
      // pass.
      EnsureTops();
      if (Top() + tops_[i] > viewTop_ + viewHeight_) break;
      if (!entries_[i].exact) Get(i);
    }
  }
  const std::size_t n = entries_.size();
  // The cursor goes on from where the last slice stopped and wraps at the end; seen limits a call
  // to one round.
  for (std::size_t seen = 0; estimated_ > 0 && seen < n; ++seen) {
    if (refineCursor_ >= n) refineCursor_ = 0;
    if (!entries_[refineCursor_].exact) {
      Measure(refineCursor_);
      // The time is checked after a measurement, so a call with no budget left still gets one
      // paragraph done while any is estimated.
      if (std::chrono::steady_clock::now() >= deadline) break;
    }
    ++refineCursor_;
  }
  // True tells the caller that estimates remain and another slice is needed.
  return estimated_ > 0;
}

void Layout::MakeExact() {
  for (std::size_t i = 0; i < entries_.size() && estimated_ > 0; ++i)
    if (!entries_[i].exact) Measure(i);
}

// ---------------------------------------------------------------- changes

void Layout::Update(const ChangeEvent& change) {
  // The entries still have the old number of paragraphs while the document has the new one, and
  // the difference shows how many were replaced.
  const std::size_t oldCount = entries_.size(), newCount = doc_.ParagraphCount();
  const Pos start = std::clamp<Pos>(change.start, 0, doc_.Length());
  const std::size_t first = doc_.ParagraphIndexAt(start);
  std::size_t last = first;
  if (change.kind == ChangeKind::Text) {
    last = doc_.ParagraphIndexAt(start + change.inserted);
    // The last replaced entry in the old numbering. If paragraph 3 of 10 is split into three, the
    // new count is 12, first is 3 and last is 5, so lastOld is 5 + 10 - 12 = 3 and one entry gives
    // way to three.
    const auto lastOld = static_cast<std::ptrdiff_t>(last) + static_cast<std::ptrdiff_t>(oldCount) -
                         static_cast<std::ptrdiff_t>(newCount);
    if (lastOld < static_cast<std::ptrdiff_t>(first) || lastOld >= static_cast<std::ptrdiff_t>(oldCount)) {
      Rebuild();  // the change does not fit what the layout knows
      return;
    }
    // Paragraphs first..lastOld were replaced by first..last.
    for (auto k = static_cast<std::ptrdiff_t>(first); k <= lastOld; ++k)
      if (!entries_[static_cast<std::size_t>(k)].exact) --estimated_;
    const auto from = entries_.begin() + static_cast<std::ptrdiff_t>(first);
    entries_.erase(from, entries_.begin() + lastOld + 1);
    // An entry owns its layout and cannot be copied, so the new ones are moved into place.
    std::vector<Entry> fresh(last - first + 1);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                    std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    // The new entries are not exact, and they are counted before Estimate fills them in below.
    estimated_ += last - first + 1;
    const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(newCount) - static_cast<std::ptrdiff_t>(oldCount);
    const Pos delta = change.inserted - change.removed;
    std::vector<std::size_t> kept;
    for (std::size_t i : kept_) {
      // Indexes before the change stay, those replaced are dropped, and those after it move by the
      // change in the number of paragraphs.
      if (i < first) kept.push_back(i);
      if (static_cast<std::ptrdiff_t>(i) <= lastOld) continue;
      const auto moved = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + shift);
      kept.push_back(moved);
      // The paragraph kept its layout; its text now starts elsewhere.
      if (entries_[moved].layout) entries_[moved].layout->Shift(delta);
    }
    kept_ = std::move(kept);
    topsValidTo_ = std::min(topsValidTo_, first + 1);
  } else if (change.start == 0 && change.removed == 0 && change.inserted == 0) {
    Rebuild();  // the default format
    return;
  } else {
    // A change that leaves the text alone keeps the paragraph count, so entries are reset in place
    // over the longer of the two lengths.
    last = doc_.ParagraphIndexAt(start + std::max(change.removed, change.inserted));
    for (std::size_t i = first; i <= last; ++i) {
      Entry& e = entries_[i];
      e.layout.reset();
      // Only an entry that was exact adds to the count; the others are in it already.
      if (e.exact) ++estimated_;
      e.exact = false;
    }
    // The indexes go now because Get adds them again when it makes the new layouts, and would
    // otherwise list them twice.
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                               [&](std::size_t i) { return i >= first && i <= last; }),
                kept_.end());
  }
  // On a screen only what it may show is laid out at once; a paragraph away from it keeps its
  // estimate for the idle slices, so a run that writes into many paragraphs one change after
  // the other lays each out once when it is done, not at every change.
  const bool now = last - first + 1 <= kSyncRelayout;
  for (std::size_t i = first; i <= last; ++i) {
    // Comes before the NearViewport test, which places the paragraph by its height; a replaced
    // entry has none until now.
    Estimate(i);
    if (!now) continue;
    if (NearViewport(i))
      Get(i);
    else if (viewHeight_ <= 0)
      Measure(i);
  }
}

// ---------------------------------------------------------------- heights

int Layout::TotalHeight() {
  EnsureTops();
  // The extra top after the last paragraph is the height of them all. Paragraphs not yet exact go
  // in with their estimates, so the total can change as they are measured.
  return Top() + tops_.back() + TwipsToPixels(options_.marginBottom);
}

int Layout::ParagraphTop(std::size_t paragraph) {
  EnsureTops();
  // An index past the end gives the top of the last paragraph.
  return Top() + tops_[std::min(paragraph, entries_.size() - 1)];
}

int Layout::ContentWidth() const {
  // Wrapped text takes the set width, so the entries' widths matter only without wrapping.
  if (options_.wrap) return options_.width;
  int widest = 0;
  for (const Entry& e : entries_) widest = std::max(widest, e.width);
  return std::max(options_.width, Left() + widest + TwipsToPixels(options_.marginRight) + 1);
}

int Layout::ParagraphHeight(std::size_t paragraph) const {
  return paragraph < entries_.size() ? entries_[paragraph].height : 0;
}

std::size_t Layout::ParagraphAtY(int y) {
  EnsureTops();
  // Leaves out the extra top at the end, so a y below the text finds the last paragraph instead of
  // one beyond it.
  const auto end = tops_.begin() + static_cast<std::ptrdiff_t>(entries_.size());
  const auto it = std::upper_bound(tops_.begin(), end, y - Top());
  // The last paragraph whose top is not below y. With tops 0, 10 and 30, a y of 10 finds paragraph
  // 1 and a y of 29 does too; anything above the text gives 0.
  return it == tops_.begin() ? 0 : static_cast<std::size_t>(it - tops_.begin()) - 1;
}

int Layout::HeightForWidth(const Document& doc, const LayoutOptions& options) {
  Layout layout(doc, options);
  // The height has to be final, so no estimate may be left in the sum.
  layout.MakeExact();
  return layout.TotalHeight();
}

// ---------------------------------------------------------------- positions

std::size_t Layout::ParagraphOf(Pos p) const {
  return doc_.ParagraphIndexAt(std::clamp<Pos>(p, 0, doc_.Length()));
}

Rect Layout::CaretRect(Pos p) {
  p = std::clamp<Pos>(p, 0, doc_.Length());
  const std::size_t i = ParagraphOf(p);
  ParagraphLayout& pl = Get(i);
  const ParagraphLayout::Piece& piece = pl.PieceOf(p);
  PangoRectangle strong;
  // Only the strong cursor is asked for, the place where text of the paragraph's main direction
  // would go in.
  pango_layout_get_cursor_pos(piece.layout, ParagraphLayout::ByteOf(piece, p), &strong, nullptr);
  EnsureTops();
  return Rect{Left() + pl.Left() + piece.x + PANGO_PIXELS(strong.x),
              Top() + tops_[i] + pl.Top() + PANGO_PIXELS(strong.y), 1,
              std::max(1, PANGO_PIXELS(strong.height))};
}

Pos Layout::HitInParagraph(std::size_t i, int x, int y) {
  ParagraphLayout& pl = Get(i);
  EnsureTops();
  const ParagraphLayout::Piece& piece = pl.PieceAtX(x - Left() - pl.Left());
  int w = 0, h = 0;
  pango_layout_get_size(piece.layout, &w, &h);
  const int lx = x - Left() - pl.Left() - piece.x;
  // Held inside the layout, so a point above or below the text falls on its first or last line.
  const int ly = std::clamp((y - Top() - tops_[i] - pl.Top()) * PANGO_SCALE, 0, std::max(h - 1, 0));
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(piece.layout, lx * PANGO_SCALE, ly, &index, &trailing);
  // trailing tells which side of the character was hit, so a click on its right half can give the
  // position after it.
  return ParagraphLayout::FromIndex(piece, index, trailing);
}

Pos Layout::HitTest(int x, int y) {
  // Laying a paragraph out may move those below; settle on the one that stays under y.
  std::size_t i = ParagraphAtY(y);
  // Four rounds bound the search. If it has not settled by then, the last paragraph found is used,
  // and HitInParagraph lays it out.
  for (int round = 0; round < 4 && !entries_[i].exact; ++round) {
    Get(i);
    i = ParagraphAtY(y);
  }
  return HitInParagraph(i, x, y);
}

int Layout::LinesBefore(std::size_t i) {
  int lines = 0;
  for (std::size_t k = 0; k < i; ++k) {
    // Line counts from estimates would number the lines wrongly, so the paragraphs before i are
    // measured first. The cost falls on the first call and on calls after changes.
    if (!entries_[k].exact) Measure(k);
    lines += entries_[k].lines;
  }
  return lines;
}

int Layout::LineCount() {
  MakeExact();
  return LinesBefore(entries_.size());
}

int Layout::LineFromPos(Pos p) {
  p = std::clamp<Pos>(p, 0, doc_.Length());
  const std::size_t i = ParagraphOf(p);
  const int before = LinesBefore(i);
  return before + Get(i).LineOf(p);
}

Pos Layout::LineIndex(int line) {
  // Both a negative line and one past the end give -1.
  if (line < 0) return -1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].exact) Measure(i);
    if (line >= entries_[i].lines) {
      line -= entries_[i].lines;
      continue;
    }
    ParagraphLayout& pl = Get(i);
    if (line == 0) return pl.Start();
    // In a table row, the first cell that has that many lines.
    for (std::size_t k = 0; k < pl.PieceCount(); ++k) {
      const ParagraphLayout::Piece& piece = pl.PieceAt(k);
      if (line < pl.PieceLineCount(piece))
        return ParagraphLayout::LastAt(piece, pango_layout_get_line_readonly(piece.layout, line)->start_index);
    }
    return pl.Start();
  }
  return -1;
}

Range Layout::LineRange(Pos p) {
  p = std::clamp<Pos>(p, 0, doc_.Length());
  ParagraphLayout& pl = Get(ParagraphOf(p));
  const ParagraphLayout::Piece& piece = pl.PieceOf(p);
  const int k = pl.LineOf(p);
  const PangoLayoutLine* line = pango_layout_get_line_readonly(piece.layout, k);
  const Pos start = k == 0 ? piece.start : ParagraphLayout::LastAt(piece, line->start_index);
  bool byBreak = false;
  const int end = LineEnd(piece.layout, line, &byBreak);
  // A line that ends in a break stops before the break's three bytes, so the range holds only the
  // text of the line.
  Pos stop = byBreak ? ParagraphLayout::LastAt(piece, end - 3) : ParagraphLayout::FirstAt(piece, end);
  if (piece.cell) stop = std::min(stop, piece.end - 1);  // the cell's end is not on the line
  return Range{start, stop};
}

LineBox Layout::LineBoxAt(Pos p) {
  p = std::clamp<Pos>(p, 0, doc_.Length());
  const std::size_t i = ParagraphOf(p);
  ParagraphLayout& pl = Get(i);
  const ParagraphLayout::Piece& piece = pl.PieceOf(p);
  const int k = pl.LineOf(p);
  PangoLayoutIter* it = pango_layout_get_iter(piece.layout);
  // Pango gives vertical extents through the iterator, so it is stepped to line k; the loop needs
  // no body.
  for (int n = 0; n < k && pango_layout_iter_next_line(it); ++n) {
  }
  int y0 = 0, y1 = 0;
  pango_layout_iter_get_line_yrange(it, &y0, &y1);
  const int baseline = pango_layout_iter_get_baseline(it);
  pango_layout_iter_free(it);
  EnsureTops();
  const int top = Top() + tops_[i] + pl.Top();
  const int left = Left() + pl.Left() + piece.x;
  const int width = pango_layout_get_width(piece.layout);
  constexpr int kUnwrapped = 1 << 24;
  // Pango reports a negative width when none is set. An unwrapped line then gets an edge far to
  // the right of any real text.
  const int right = width > 0 ? left + width / PANGO_SCALE : kUnwrapped;
  // The top is rounded down and the bottom up, so the box covers the whole line, and it is at
  // least one pixel high.
  return LineBox{top + PANGO_PIXELS_FLOOR(y0), std::max(1, PANGO_PIXELS_CEIL(y1) - PANGO_PIXELS_FLOOR(y0)),
                 top + PANGO_PIXELS(baseline), left, right};
}

Pos Layout::HitOnLine(std::size_t i, int line, int x) {
  ParagraphLayout& pl = Get(i);
  const ParagraphLayout::Piece& piece = pl.PieceAtX(x - Left() - pl.Left());
  PangoLayoutIter* it = pango_layout_get_iter(piece.layout);
  // Stops at the piece's last line when it has fewer, as a short cell in a table row may.
  for (int k = 0; k < line && pango_layout_iter_next_line(it); ++k) {
  }
  int y0 = 0, y1 = 0;
  pango_layout_iter_get_line_yrange(it, &y0, &y1);
  pango_layout_iter_free(it);
  int index = 0, trailing = 0;
  // Aims at the middle of the line's height, so x alone decides the position.
  pango_layout_xy_to_index(piece.layout, (x - Left() - pl.Left() - piece.x) * PANGO_SCALE, (y0 + y1) / 2,
                           &index, &trailing);
  return ParagraphLayout::FromIndex(piece, index, trailing);
}

// The position at x on the line step (-1 or 1) lines from p's, across paragraphs.
Pos Layout::PosOnLineBeside(Pos p, int x, int step) {
  p = std::clamp<Pos>(p, 0, doc_.Length());
  const std::size_t i = ParagraphOf(p);
  ParagraphLayout& pl = Get(i);
  const int line = pl.LineOf(p) + step;
  // Stays in the paragraph while p's own piece has such a line; otherwise goes on to the
  // neighbouring paragraph's last or first line. At either end of the document p comes back
  // unchanged.
  if (line >= 0 && line < pl.PieceLineCount(pl.PieceOf(p))) return HitOnLine(i, line, x);
  if (step < 0) return i == 0 ? p : HitOnLine(i - 1, Get(i - 1).LineCount() - 1, x);
  return i + 1 >= entries_.size() ? p : HitOnLine(i + 1, 0, x);
}

Pos Layout::PosAbove(Pos p, int x) { return PosOnLineBeside(p, x, -1); }
Pos Layout::PosBelow(Pos p, int x) { return PosOnLineBeside(p, x, 1); }

void Layout::AppendSelection(std::size_t i, Pos a, Pos b, std::vector<Rect>& out) {
  ParagraphLayout& pl = Get(i);
  EnsureTops();
  const int top = Top() + tops_[i] + pl.Top();
  for (std::size_t k = 0; k < pl.PieceCount(); ++k) {
    const ParagraphLayout::Piece& piece = pl.PieceAt(k);
    if (b <= piece.start || a >= piece.end) continue;
    const int left = Left() + pl.Left() + piece.x;
    // The selection is cut to the piece before it is turned into byte offsets, since those hold
    // only within one piece.
    const int bs = ParagraphLayout::ByteOf(piece, std::max(a, piece.start));
    const int be = ParagraphLayout::ByteOf(piece, std::min(b, piece.end));
    PangoLayoutIter* it = pango_layout_get_iter(piece.layout);
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
      const int s = std::max(bs, line->start_index), e = std::min(be, line->start_index + line->length);
      // In a do-while loop continue goes to the condition, so the iterator still moves to the next
      // line.
      if (s >= e) continue;
      int y0 = 0, y1 = 0;
      pango_layout_iter_get_line_yrange(it, &y0, &y1);
      int* ranges = nullptr;
      int n = 0;
      // A line that mixes writing directions may show one stretch of text as several separate
      // ranges. Pango allocates the array, and the caller frees it.
      pango_layout_line_get_x_ranges(line, s, e, &ranges, &n);
      for (int r = 0; r < n; ++r) {
        const int x0 = PANGO_PIXELS(ranges[2 * r]), x1 = PANGO_PIXELS(ranges[2 * r + 1]);
        out.push_back(Rect{left + x0, top + PANGO_PIXELS(y0), std::max(1, x1 - x0),
                           PANGO_PIXELS(y1) - PANGO_PIXELS(y0)});
      }
      g_free(ranges);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
  }
  if (b > pl.Mark()) {  // the paragraph mark is selected too
    const Rect caret = CaretRect(pl.Mark());
    // A block a third of the line's height wide, but at least 4 pixels: a height of 18 gives 6,
    // and a height of 9 gives 4.
    out.push_back(Rect{caret.x, caret.y, std::max(4, caret.height / 3), caret.height});
  }
}

std::vector<Rect> Layout::SelectionRects(Pos a, Pos b, int top, int bottom) {
  std::vector<Rect> out;
  if (a > b) std::swap(a, b);
  // The limit is StoryLength, not Length as for the caret, so that the final mark can be selected.
  a = std::clamp<Pos>(a, 0, doc_.StoryLength());
  b = std::clamp<Pos>(b, 0, doc_.StoryLength());
  if (a == b) return out;
  const std::size_t first = std::max(ParagraphOf(a), ParagraphAtY(top));
  // b is exclusive, so the last paragraph is the one that holds b - 1. If the selection lies
  // outside top to bottom, first is past last and the result is empty.
  const std::size_t last = std::min(doc_.ParagraphIndexAt(b - 1), ParagraphAtY(bottom));
  for (std::size_t i = first; i <= last; ++i) AppendSelection(i, a, b, out);
  return out;
}

// ---------------------------------------------------------------- painting

void Layout::Paint(cairo_t* cr, int top, int bottom, const PaintStyle& style) {
  cairo_save(cr);
  if (style.fillBackground) {
    SetSource(cr, style.background);
    cairo_rectangle(cr, 0, top, options_.wrap ? options_.width : ContentWidth(), bottom - top);
    cairo_fill(cr);
  }
  // The selection may have been made backwards, and the tests below need its ends in order.
  const Range sel{std::min(style.selection.start, style.selection.end),
                  std::max(style.selection.start, style.selection.end)};
  for (std::size_t i = ParagraphAtY(top); i < entries_.size(); ++i) {
    ParagraphLayout& pl = Get(i);
    // Get may have replaced estimates with real heights, so the tops are renewed before this
    // paragraph is placed.
    EnsureTops();
    const int y = Top() + tops_[i];
    if (y >= bottom) break;
    if (!sel.Empty() && sel.start <= pl.Mark() && sel.end > pl.Start()) {
      std::vector<Rect> rects;
      // The selection is filled before the text is drawn, which keeps the text on top.
      AppendSelection(i, sel.start, sel.end, rects);
      SetSource(cr, style.selectionBack);
      for (const Rect& r : rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
      cairo_fill(cr);
    }
    SetSource(cr, style.text);
    for (std::size_t k = 0; k < pl.PieceCount(); ++k) {
      const ParagraphLayout::Piece& piece = pl.PieceAt(k);
      cairo_move_to(cr, Left() + pl.Left() + piece.x, y + pl.Top());
      pango_cairo_show_layout(cr, piece.layout);
    }
    // A table row's cells in their borders.
    for (const ParagraphLayout::Cell& cell : pl.Cells()) {
      // The half pixel puts a line one pixel wide in the middle of the pixels, so cairo draws it
      // sharp instead of spread over two.
      cairo_rectangle(cr, Left() + pl.Left() + cell.left + 0.5, y + 0.5, cell.right - cell.left,
                      pl.Height());
    }
    if (!pl.Cells().empty()) {
      // The cells' rectangles are gathered in one path and stroked together.
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

void Layout::PaintDocument(cairo_t* cr, const Document& doc, Rect box, const PaintStyle& style,
                           const LayoutOptions& margins) {
  if (box.width <= 0 || box.height <= 0) return;
  LayoutOptions options = margins;
  // The box sets the width; the other options, such as margins and wrapping, come from the caller.
  options.width = box.width;
  Layout layout(doc, options);
  layout.SetViewport(0, box.height);
  cairo_save(cr);
  // The clip is set in the caller's coordinates, before the origin moves to the box's corner.
  // cairo_restore undoes both.
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_clip(cr);
  cairo_translate(cr, box.x, box.y);
  layout.Paint(cr, 0, box.height, style);
  cairo_restore(cr);
}

}  // namespace rt
