/*
 * Keeps a rich-text story in one gap buffer, with two sorted position tables beside it: runs,
 * which map stretches of text to style ids, and paragraph marks, which map to paragraph format
 * ids. Formats are interned, so an equal id means an equal format and tables can be compared by
 * number. Edits go through Splice, which updates the tables with Erase, moves and fills the gap,
 * then calls Insert; building goes through AppendAtEnd instead. The story ends in a final mark
 * that ordinary edits cannot reach. Methods that split runs must merge equal neighbours again
 * before they return.
 */
#include "richtext/Document.h"

#include <algorithm>
#include <cwchar>
#include <set>

namespace rt {

// A carriage return and line feed pair becomes one mark, and either character alone becomes one as
// well: "a\r\n\nb" gives a, two marks, b.
std::wstring ToParagraphMarks(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r') {
      out += kParagraphMark;
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else if (c == L'\n') {
      out += kParagraphMark;
    } else {
      out += c;
    }
  }
  return out;
}

Document::Document() : Document(DefaultCharFormat()) {}

// Builds the smallest valid story: the final mark alone, with one run and one mark entry, both at
// 0. The lookups rely on this, as RunIndexAt and ParagraphIndexAt expect tables that are not
// empty.
Document::Document(const CharFormat& defaultFormat) : default_(defaultFormat) {
  default_.mask = 0;
  story_.assign(1, kParagraphMark);
  runStart_.push_back(0);
  runStyle_.push_back(InternStyle(Style{default_, 0, 0}));
  markPos_.push_back(0);
  markPara_.push_back(InternPara(ParaFormat{}));
}

// ---------------------------------------------------------------- helpers

namespace {
// A format as a style holds it: no mask, the face cut to its longest.
void AsStored(CharFormat& format) {
  format.mask = 0;
  if (format.face.size() > cf::kMaxFaceLength) format.face.resize(cf::kMaxFaceLength);
}
}  // namespace

// Equal styles share one id, which lets Coalesce and AppendRun compare runs by number. The format
// is normalised before the lookup, so a leftover mask cannot produce a second id for the same
// look. Entries are not removed here, so ids held in undo snapshots stay valid.
std::uint32_t Document::InternStyle(Style style) {
  AsStored(style.format);
  const auto it = styleIds_.find(style);
  if (it != styleIds_.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(styles_.size());
  styles_.push_back(style);
  // The move comes last, after the table has taken its copy; the other way round, styles_ would
  // receive an emptied style.
  styleIds_.emplace(std::move(style), id);
  return id;
}

// Tries a short list of recently used ids before the search in the map, since a reader tends to
// append many pieces in few formats. Object styles are passed over, because each belongs to a
// single object.
std::uint32_t Document::AppendStyle(const CharFormat& format, FieldId field, bool cellEnd) {
  // A format with a mask or an over-long face is stored changed: only the table finds it.
  const bool asStored = format.mask == 0 && format.face.size() <= cf::kMaxFaceLength;
  std::size_t i = 0;
  for (; asStored && i < recentStyles_.size(); ++i) {
    const Style& s = styles_[recentStyles_[i]];
    if (s.field == field && s.object == 0 && s.cellEnd == cellEnd && s.format == format) break;
  }
  std::uint32_t id;
  if (asStored && i < recentStyles_.size()) {
    id = recentStyles_[i];
  } else {
    Style style{format, field, 0};
    style.cellEnd = cellEnd;
    id = InternStyle(std::move(style));
    // On a miss the last slot is given up. With recent ids 4, 7, 9, 2, finding 9 (i = 2) gives 9,
    // 4, 7, 2, while adding 5 (i = 3) gives 5, 4, 7, 9 and drops 2.
    i = recentStyles_.size() - 1;
  }
  // The one found or added goes first.
  std::copy_backward(recentStyles_.begin(), recentStyles_.begin() + static_cast<std::ptrdiff_t>(i),
                     recentStyles_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  recentStyles_[0] = id;
  return id;
}

// The mask says what a call changes, not how a paragraph looks, so it is cleared before the
// lookup; otherwise equal paragraphs would get different ids.
std::uint32_t Document::InternPara(ParaFormat format) {
  format.mask = 0;
  const auto it = paraIds_.find(format);
  if (it != paraIds_.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(paras_.size());
  paras_.push_back(format);
  paraIds_.emplace(std::move(format), id);
  return id;
}

// A story position may include the final mark, for reading and formatting. ClampText stops in
// front of that mark, which keeps text edits from deleting it or inserting behind it.
Pos Document::ClampStory(Pos p) const { return std::clamp<Pos>(p, 0, StoryLength()); }
Pos Document::ClampText(Pos p) const { return std::clamp<Pos>(p, 0, Length()); }

// A run stores no end of its own: it reaches to the next run's start, or to the end of the story
// for the last one.
Pos Document::RunEnd(std::size_t i) const {
  return i + 1 < runStart_.size() ? runStart_[i + 1] : StoryLength();
}

// Finds the last run that starts at or before p. With starts 0, 5, 9, position 5 gives run 1 and
// position 8 also gives run 1. The subtraction cannot go below zero because the first run starts
// at 0.
std::size_t Document::RunIndexAt(Pos p) const {
  p = std::clamp<Pos>(p, 0, StoryLength() - 1);
  const auto it = std::upper_bound(runStart_.begin(), runStart_.end(), p);
  return static_cast<std::size_t>(it - runStart_.begin()) - 1;
}

// Makes p a run boundary by duplicating the style of the run around it. This leaves two equal
// neighbours, so the caller has to replace one of them or call Coalesce afterwards.
void Document::SplitAt(Pos p) {
  if (p <= 0 || p >= StoryLength()) return;
  const std::size_t i = RunIndexAt(p);
  if (runStart_[i] == p) return;
  runStart_.insert(runStart_.begin() + static_cast<std::ptrdiff_t>(i) + 1, p);
  runStyle_.insert(runStyle_.begin() + static_cast<std::ptrdiff_t>(i) + 1, runStyle_[i]);
}

// Merges equal neighbours among runs first..last (clamped) in one pass.
void Document::Coalesce(std::size_t first, std::size_t last) {
  // Both bounds are inclusive and may lie past the end, so callers can pass a seam without
  // checking for it. Styles 3, 3, 5, 5 shrink to 3, 5, each keeping the earliest start of its
  // group; the surplus entries go in one erase.
  if (runStart_.empty()) return;
  first = std::min(first, runStart_.size() - 1);
  last = std::min(last, runStart_.size() - 1);
  if (first >= last) return;
  std::size_t out = first;
  for (std::size_t i = first + 1; i <= last; ++i) {
    if (runStyle_[i] == runStyle_[out]) continue;
    ++out;
    runStart_[out] = runStart_[i];
    runStyle_[out] = runStyle_[i];
  }
  if (out == last) return;
  const auto from = static_cast<std::ptrdiff_t>(out + 1);
  const auto to = static_cast<std::ptrdiff_t>(last + 1);
  runStart_.erase(runStart_.begin() + from, runStart_.begin() + to);
  runStyle_.erase(runStyle_.begin() + from, runStyle_.begin() + to);
}

// Removes [a, b) from the tables only; the characters are dropped by Splice when the gap swallows
// them. After the two splits, the entries lo to hi cover exactly the range.
void Document::Erase(Pos a, Pos b) {
  if (a >= b) return;
  const Pos n = b - a;
  SplitAt(a);
  SplitAt(b);
  const auto lo = std::lower_bound(runStart_.begin(), runStart_.end(), a) - runStart_.begin();
  const auto hi = std::lower_bound(runStart_.begin(), runStart_.end(), b) - runStart_.begin();
  for (auto i = lo; i < hi; ++i) {
    // An object belongs to its single character, so it is destroyed with the run that carries it.
    const ObjectId object = styles_[runStyle_[static_cast<std::size_t>(i)]].object;
    if (object) objects_.erase(object);
  }
  runStart_.erase(runStart_.begin() + lo, runStart_.begin() + hi);
  runStyle_.erase(runStyle_.begin() + lo, runStyle_.begin() + hi);
  for (auto i = static_cast<std::size_t>(lo); i < runStart_.size(); ++i) runStart_[i] -= n;
  // Only the seam can hold equal neighbours now: the run before the cut and the one that moved up
  // to it.
  if (lo > 0) Coalesce(static_cast<std::size_t>(lo) - 1, static_cast<std::size_t>(lo));

  const auto mlo = std::lower_bound(markPos_.begin(), markPos_.end(), a) - markPos_.begin();
  const auto mhi = std::lower_bound(markPos_.begin(), markPos_.end(), b) - markPos_.begin();
  // A deleted mark joins its paragraph to the following one, whose mark and format survive. With
  // marks at 3 and 7, erasing [2, 5) leaves one mark at 4.
  markPos_.erase(markPos_.begin() + mlo, markPos_.begin() + mhi);
  markPara_.erase(markPara_.begin() + mlo, markPara_.begin() + mhi);
  for (auto i = static_cast<std::size_t>(mlo); i < markPos_.size(); ++i) markPos_[i] -= n;
}

// Enters n characters at a into the tables. The positions in runs and marks count from a, and only
// the run starts are used, so the spans must begin at 0 and follow one another without holes.
void Document::Insert(Pos a, Pos n, const std::vector<RunSpan>& runs,
                      const std::vector<std::pair<Pos, std::uint32_t>>& marks) {
  if (n <= 0) return;
  SplitAt(a);
  const auto k = static_cast<std::size_t>(
      std::lower_bound(runStart_.begin(), runStart_.end(), a) - runStart_.begin());
  // The run that starts at a moves too, so the new runs land in front of it.
  for (std::size_t i = k; i < runStart_.size(); ++i) runStart_[i] += n;
  std::vector<Pos> starts;
  std::vector<std::uint32_t> styles;
  starts.reserve(runs.size());
  styles.reserve(runs.size());
  for (const RunSpan& r : runs) {
    starts.push_back(a + r.start);
    styles.push_back(r.style);
  }
  runStart_.insert(runStart_.begin() + static_cast<std::ptrdiff_t>(k), starts.begin(), starts.end());
  runStyle_.insert(runStyle_.begin() + static_cast<std::ptrdiff_t>(k), styles.begin(), styles.end());
  // The range takes in one run on either side of the inserted ones, so both seams are merged.
  Coalesce(k > 0 ? k - 1 : 0, k + runs.size());

  const auto q = static_cast<std::size_t>(
      std::lower_bound(markPos_.begin(), markPos_.end(), a) - markPos_.begin());
  // A mark exactly at a moves right as well: text inserted there joins the paragraph which that
  // mark ends.
  for (std::size_t i = q; i < markPos_.size(); ++i) markPos_[i] += n;
  std::vector<Pos> mp;
  std::vector<std::uint32_t> mf;
  for (const auto& [rel, para] : marks) {
    mp.push_back(a + rel);
    mf.push_back(para);
  }
  markPos_.insert(markPos_.begin() + static_cast<std::ptrdiff_t>(q), mp.begin(), mp.end());
  markPara_.insert(markPara_.begin() + static_cast<std::ptrdiff_t>(q), mf.begin(), mf.end());
}

// Every edit of text inside the story passes through here. The text must not point into story_
// itself, since OpenGap can move or reallocate that buffer before the copy is made.
void Document::Splice(Pos a, Pos b, std::wstring_view text, const std::vector<RunSpan>& runs,
                      const std::vector<std::pair<Pos, std::uint32_t>>& marks) {
  a = ClampText(a);
  b = std::max(a, ClampText(b));
  // The structure first, then one move of the story's tail.
  Erase(a, b);
  // [a, b) joins the gap, the text fills its start.
  OpenGap(a, 0);
  // The gap now ends right where the deleted characters begin, so lengthening it removes them
  // without moving anything. A gap of 10 at a = 2 with b = 5 becomes a gap of 13.
  gapLength_ += b - a;
  const auto n = static_cast<Pos>(text.size());
  OpenGap(a, n);
  if (n > 0) std::wmemcpy(story_.data() + gapStart_, text.data(), text.size());
  gapStart_ += n;
  gapLength_ -= n;
  Insert(a, n, runs, marks);
}

namespace {
// The least gap an edit opens: a walk of small edits through a long text moves the tail once
// per so many inserted characters, or once per eighth of the text where that is more.
constexpr Pos kLeastGap = 1024;
}  // namespace

// Makes the story contiguous, which the methods that append to story_ or index it by position
// need. It is const because the text stays the same, yet it rewrites the buffer, so pointers into
// story_ do not survive it and concurrent const calls are not independent. With 20 slots and a gap
// of 8 at 5, the 7 characters at 13 move to 5 and 12 slots remain.
void Document::CloseGap() const {
  if (gapLength_ == 0) {
    gapStart_ = 0;
    return;
  }
  const std::size_t tail = story_.size() - static_cast<std::size_t>(gapStart_ + gapLength_);
  wchar_t* data = story_.data();
  std::wmemmove(data + gapStart_, data + gapStart_ + gapLength_, tail);
  story_.resize(story_.size() - static_cast<std::size_t>(gapLength_));
  gapStart_ = 0;
  gapLength_ = 0;
}

// Moves the gap to text position a and makes it at least n long. Only the characters between the
// old and the new place move, so edits close to each other cost little.
void Document::OpenGap(Pos a, Pos n) {
  wchar_t* data = story_.data();
  if (gapLength_ > 0 && a < gapStart_) {
    std::wmemmove(data + a + gapLength_, data + a, static_cast<std::size_t>(gapStart_ - a));
  } else if (gapLength_ > 0 && a > gapStart_) {
    std::wmemmove(data + gapStart_, data + gapStart_ + gapLength_,
                  static_cast<std::size_t>(a - gapStart_));
  }
  gapStart_ = a;
  if (gapLength_ >= n) return;
  const std::size_t size = story_.size();
  // The shortfall plus a reserve that grows with the text. For 80000 characters, no gap and n = 5,
  // this is 5 + 10000, so 10000 free slots remain after the insertion.
  const Pos grow = n - gapLength_ + std::max(kLeastGap, StoryLength() / 8);
  story_.resize(size + static_cast<std::size_t>(grow));
  // The resize may have reallocated the buffer, so the old pointer cannot be used for the move of
  // the tail.
  data = story_.data();
  const std::size_t from = static_cast<std::size_t>(gapStart_ + gapLength_);
  std::wmemmove(data + from + static_cast<std::size_t>(grow), data + from, size - from);
  gapLength_ += grow;
}

// When the last run already has this style the start is dropped, since that run simply extends.
// Appending through here needs no Coalesce afterwards.
void Document::AppendRun(Pos start, std::uint32_t style) {
  if (!runStart_.empty() && runStyle_.back() == style) return;
  runStart_.push_back(start);
  runStyle_.push_back(style);
}

// Translates a style of another document into an id of this one. Each call with an object makes a
// new copy of it, so call it once for each run that is really inserted; otherwise an object is
// left without a position.
std::uint32_t Document::ImportStyle(const Document& from, std::uint32_t style,
                                    std::map<FieldId, FieldId>& fieldMap) {
  Style s = from.styles_[style];
  if (s.field) {
    auto it = fieldMap.find(s.field);
    if (it == fieldMap.end()) {
      const Field* f = from.FindField(s.field);
      // The map lets a field that spans several runs arrive as one field. An id that the source
      // does not know is mapped to 0, meaning no field.
      it = fieldMap.emplace(s.field, f ? AddField(*f) : 0).first;
    }
    s.field = it->second;
  }
  if (s.object) {
    const Object* o = from.FindObject(s.object);
    if (o) {
      s.object = nextObject_++;
      objects_.emplace_hint(objects_.end(), s.object, *o);
    } else {
      s.object = 0;
    }
  }
  return InternStyle(std::move(s));
}

// ---------------------------------------------------------------- reading

std::wstring Document::TextRange(Pos a, Pos b) const {
  a = ClampStory(a);
  b = ClampStory(b);
  if (a >= b) return {};
  std::wstring out;
  out.reserve(static_cast<std::size_t>(b - a));
  // The range is read in up to two pieces around the gap. With the gap at 5, range 3 to 9 takes
  // two characters before it and four after it.
  if (a < gapStart_) out.append(story_, static_cast<std::size_t>(a), static_cast<std::size_t>(std::min(b, gapStart_) - a));
  if (b > gapStart_) {
    const Pos from = std::max(a, gapStart_);
    out.append(story_, Slot(from), static_cast<std::size_t>(b - from));
  }
  return out;
}

// Outside the story the answer is a null character, so callers may look at neighbours without a
// range check.
wchar_t Document::CharAt(Pos p) const {
  return (p >= 0 && p < StoryLength()) ? story_[Slot(p)] : L'\0';
}

// Translates each position through Slot, so the comparison also works where the text straddles the
// gap.
bool Document::Matches(Pos p, std::wstring_view what) const {
  const auto m = static_cast<Pos>(what.size());
  if (p < 0 || p + m > StoryLength()) return false;
  for (Pos i = 0; i < m; ++i)
    if (story_[Slot(p + i)] != what[static_cast<std::size_t>(i)]) return false;
  return true;
}

// Returns the lowest match that lies wholly inside [from, to), or -1; a negative or too large to
// means the end of the story. An empty pattern finds nothing. The three pieces are searched in
// text order, so the first hit is the nearest.
Pos Document::FindForward(std::wstring_view what, Pos from, Pos to) const {
  const auto m = static_cast<Pos>(what.size());
  const Pos end = (to < 0 || to > StoryLength()) ? StoryLength() : to;
  from = std::max<Pos>(from, 0);
  if (m == 0 || from + m > end) return -1;
  const std::wstring_view buffer(story_);
  // Before the gap, across it, after it: each piece searched as it lies.
  if (from < gapStart_) {
    const Pos pieceEnd = std::min(end, gapStart_);
    const std::size_t q = buffer.substr(0, static_cast<std::size_t>(pieceEnd)).find(what, static_cast<std::size_t>(from));
    if (q != std::wstring_view::npos) return static_cast<Pos>(q);
    // Tries just the starts whose match would cross the gap. For a pattern of 3 and a gap at 10
    // these are 8 and 9; position 7 would end before the gap and was covered by the search above.
    for (Pos p = std::max(from, gapStart_ - m + 1); p < gapStart_ && p + m <= end; ++p)
      if (Matches(p, what)) return p;
  }
  const Pos start = std::max(from, gapStart_);
  if (start + m > end) return -1;
  const std::size_t q = buffer.substr(0, Slot(end - 1) + 1).find(what, Slot(start));
  // The hit is a buffer index behind the gap, so the gap's length comes off: index 115 with a gap
  // of 100 is position 15.
  return q == std::wstring_view::npos ? -1 : static_cast<Pos>(q) - gapLength_;
}

// Existing runs keep their styles; the default is what Copy hands to its fragments.
void Document::SetDefaultFormat(const CharFormat& change) {
  ApplyCharFormat(default_, change);
  default_.mask = 0;
}

// RunIndexAt clamps p, so a position past the end yields the style of the final mark instead of
// failing.
const CharFormat& Document::FormatAt(Pos p) const { return styles_[runStyle_[RunIndexAt(p)]].format; }
FieldId Document::FieldAt(Pos p) const { return styles_[runStyle_[RunIndexAt(p)]].field; }
ObjectId Document::ObjectAt(Pos p) const { return styles_[runStyle_[RunIndexAt(p)]].object; }

RunInfo Document::Run(std::size_t i) const {
  const Style& s = styles_[runStyle_[i]];
  return RunInfo{runStart_[i], RunEnd(i), &s.format, s.field, s.object, s.cellEnd};
}

// The range is checked first, because the clamped lookup would otherwise answer for the nearest
// character.
bool Document::IsCellEnd(Pos p) const {
  return p >= 0 && p < StoryLength() && styles_[runStyle_[RunIndexAt(p)]].cellEnd;
}

// Adjacent cell ends of equal style share a run, so characters are counted, not runs: a run over 4
// to 7, asked about from 5, adds 2. The a < b test matters because RunIndexAt returns a run even
// for an empty range.
Pos Document::CountCellEnds(Pos a, Pos b) const {
  a = ClampStory(a);
  b = ClampStory(b);
  Pos n = 0;
  for (std::size_t i = RunIndexAt(a); a < b && i < runStart_.size() && runStart_[i] < b; ++i)
    if (styles_[runStyle_[i]].cellEnd) n += std::min(RunEnd(i), b) - std::max(runStart_[i], a);
  return n;
}

// Takes the format at a with a full mask and clears each attribute in which some run of the range
// differs from it. An empty range therefore reports the format at a as wholly uniform.
CharFormat Document::UniformFormat(Pos a, Pos b) const {
  a = std::clamp<Pos>(a, 0, StoryLength() - 1);
  b = ClampStory(b);
  CharFormat result = FormatAt(a);
  result.mask = cf::All;
  for (std::size_t i = RunIndexAt(a); i < runStart_.size() && runStart_[i] < b; ++i)
    result.mask &= ~DifferingAttributes(result, styles_[runStyle_[i]].format);
  return result;
}

bool Document::AnyHasEffect(Pos a, Pos b, std::uint32_t effect) const {
  a = ClampStory(a);
  b = ClampStory(b);
  for (std::size_t i = RunIndexAt(a); a < b && i < runStart_.size() && runStart_[i] < b; ++i)
    if (styles_[runStyle_[i]].format.effects & effect) return true;
  return false;
}

// An empty range gives false. When effect holds several bits, a run passes as soon as it has one
// of them.
bool Document::AllHaveEffect(Pos a, Pos b, std::uint32_t effect) const {
  a = ClampStory(a);
  b = ClampStory(b);
  if (a >= b) return false;
  for (std::size_t i = RunIndexAt(a); i < runStart_.size() && runStart_[i] < b; ++i)
    if (!(styles_[runStyle_[i]].format.effects & effect)) return false;
  return true;
}

// A paragraph starts just after the previous mark. With marks at 4 and 9, paragraph 1 starts at 5
// and its mark is at 9; an index past the end gives the last paragraph.
ParagraphInfo Document::Paragraph(std::size_t i) const {
  i = std::min(i, markPos_.size() - 1);
  const Pos start = i == 0 ? 0 : markPos_[i - 1] + 1;
  return ParagraphInfo{start, markPos_[i], &paras_[markPara_[i]]};
}

// A mark belongs to the paragraph it ends: with marks at 4 and 9, position 4 is in paragraph 0 and
// position 5 in paragraph 1.
std::size_t Document::ParagraphIndexAt(Pos p) const {
  p = std::clamp<Pos>(p, 0, StoryLength() - 1);
  return static_cast<std::size_t>(std::lower_bound(markPos_.begin(), markPos_.end(), p) -
                                  markPos_.begin());
}

const ParaFormat& Document::ParaFormatAt(Pos p) const { return paras_[markPara_[ParagraphIndexAt(p)]]; }

ParaFormat Document::UniformParaFormat(std::size_t first, std::size_t last) const {
  last = std::min(last, markPos_.size() - 1);
  first = std::min(first, last);
  ParaFormat result = paras_[markPara_[first]];
  result.mask = pf::All;
  for (std::size_t i = first + 1; i <= last; ++i)
    result.mask &= ~DifferingAttributes(result, paras_[markPara_[i]]);
  return result;
}

// The end is exclusive, so a selection ending right behind a mark leaves the next paragraph out.
// With marks at 4 and 9, [0, 5) gives paragraph 0 alone and [0, 6) gives 0 and 1. An empty range
// gives the paragraph at a.
std::pair<std::size_t, std::size_t> Document::ParagraphSpan(Pos a, Pos b) const {
  a = ClampStory(a);
  b = ClampStory(b);
  const std::size_t first = ParagraphIndexAt(a);
  return {first, b > a ? ParagraphIndexAt(b - 1) : first};
}

const Object* Document::FindObject(ObjectId id) const {
  const auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : &it->second;
}

Object* Document::FindObject(ObjectId id) {
  const auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : &it->second;
}

// No check for duplicates is needed, as each object sits in a single run of one character.
std::vector<ObjectId> Document::ObjectsIn(Pos a, Pos b) const {
  std::vector<ObjectId> ids;
  a = ClampStory(a);
  b = ClampStory(b);
  for (std::size_t i = RunIndexAt(a); a < b && i < runStart_.size() && runStart_[i] < b; ++i)
    if (const ObjectId id = styles_[runStyle_[i]].object) ids.push_back(id);
  return ids;
}

const Field* Document::FindField(FieldId id) const {
  const auto it = fields_.find(id);
  return it == fields_.end() ? nullptr : &it->second;
}

Field* Document::FindField(FieldId id) {
  const auto it = fields_.find(id);
  return it == fields_.end() ? nullptr : &it->second;
}

FieldId Document::AddField(Field field) {
  const FieldId id = nextField_++;
  fields_.emplace(id, std::move(field));
  return id;
}

// A field can span several runs, so repeats are skipped; the ids come in order of first
// appearance, and a field that is only partly in the range counts.
std::vector<FieldId> Document::FieldsIn(Pos a, Pos b) const {
  std::vector<FieldId> ids;
  a = ClampStory(a);
  b = ClampStory(b);
  for (std::size_t i = RunIndexAt(a); a < b && i < runStart_.size() && runStart_[i] < b; ++i) {
    const FieldId id = styles_[runStyle_[i]].field;
    if (id && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

// ---------------------------------------------------------------- building

// Building appends where nothing follows but the final mark: the story grows at its end and
// only the final mark's run and mark move, so a reader's many small pieces cost what they hold.
void Document::AppendAtEnd(std::wstring_view text, std::uint32_t style, std::uint32_t para) {
  if (text.empty()) return;
  const Pos at = Length();
  const auto n = static_cast<Pos>(text.size());
  // The final mark's run is the last one; it starts at the mark or holds text before it.
  if (runStart_.back() != at) {
    // Gives the final mark a run of its own, so that the pops below take away the mark and not the
    // text sharing its style.
    runStart_.push_back(at);
    runStyle_.push_back(runStyle_.back());
  }
  const std::uint32_t markStyle = runStyle_.back();
  runStart_.pop_back();
  runStyle_.pop_back();
  AppendRun(at, style);
  // Puts the mark's run back behind the new text. Appending "ab" at 5 starts the text's run at 5
  // and the mark's at 7; where styles are equal, AppendRun merges them.
  AppendRun(at + n, markStyle);
  const std::uint32_t markPara = markPara_.back();
  markPos_.pop_back();
  markPara_.pop_back();
  // Each mark inside the text gets para. Text without marks never uses it, which is why objects
  // and cell ends can pass 0.
  for (std::size_t i = text.find(kParagraphMark); i != std::wstring_view::npos;
       i = text.find(kParagraphMark, i + 1)) {
    markPos_.push_back(at + static_cast<Pos>(i));
    markPara_.push_back(para);
  }
  markPos_.push_back(at + n);
  markPara_.push_back(markPara);
  // With the gap closed, the last slot of the buffer is the final mark, which can be taken off and
  // set again behind the text.
  CloseGap();
  story_.pop_back();
  story_.append(text);
  story_.push_back(kParagraphMark);
}

void Document::Reserve(std::size_t storyLength, std::size_t runs, std::size_t paragraphs) {
  CloseGap();
  if (storyLength > story_.capacity()) {
    // A string's own reserve takes at least twice what it had; a fresh one takes what it is
    // asked for.
    std::wstring grown;
    grown.reserve(storyLength);
    grown.append(story_);
    story_.swap(grown);
  }
  runStart_.reserve(runs);
  runStyle_.reserve(runs);
  markPos_.reserve(paragraphs);
  markPara_.reserve(paragraphs);
}

void Document::AppendText(std::wstring_view text, const CharFormat& format, FieldId field) {
  if (text.empty()) return;
  // An unknown field id is dropped, since a run may not name a field that does not exist.
  if (field && !FindField(field)) field = 0;
  AppendAtEnd(text, AppendStyle(format, field, false), markPara_.back());
}

ObjectId Document::AppendObject(Object object, const CharFormat& format, FieldId field) {
  if (field && !FindField(field)) field = 0;
  const ObjectId id = nextObject_++;
  // Ids only grow: the new object goes last.
  objects_.emplace_hint(objects_.end(), id, std::move(object));
  // Its style is its own, as its id is: no search of the table finds another like it.
  Style style{format, field, id};
  AsStored(style.format);
  const auto styleId = static_cast<std::uint32_t>(styles_.size());
  // The style goes into the table without an entry in styleIds_, so it has to be normalised by
  // hand just as InternStyle would do it.
  styles_.push_back(std::move(style));
  AppendAtEnd(std::wstring_view(&kObjectChar, 1), styleId, 0);
  return id;
}

// The new mark goes in front of the final one: it ends the paragraph built so far, and the final
// mark is left with an empty paragraph.
void Document::AppendParagraphMark(const CharFormat& markFormat, const ParaFormat& format) {
  AppendAtEnd(std::wstring_view(&kParagraphMark, 1), AppendStyle(markFormat, 0, false),
              InternPara(format));
}

// The flag is part of the style, so a TAB that ends a cell never merges with an ordinary TAB of
// the same format.
void Document::AppendCellEnd(const CharFormat& format, FieldId field) {
  if (field && !FindField(field)) field = 0;
  AppendAtEnd(L"\t", AppendStyle(format, field, true), 0);
}

void Document::SetFinalMark(const CharFormat& markFormat, const ParaFormat& format) {
  const Pos last = Length();
  // Text may share the final mark's run; without the split, the new style would spread to that
  // text.
  SplitAt(last);
  runStyle_.back() = InternStyle(Style{markFormat, 0, 0});
  if (runStart_.size() > 1) Coalesce(runStart_.size() - 2, runStart_.size() - 1);
  markPara_.back() = InternPara(format);
}

// Drops the empty last paragraph that remains when the text itself ends in a mark: "ab" and two
// marks become "ab" and one. Returns false and changes nothing when there is no such mark.
bool Document::FoldTrailingParagraphMark() {
  if (Length() == 0 || CharAt(Length() - 1) != kParagraphMark) return false;
  CloseGap();
  // The trailing mark keeps its formats; the old final mark goes.
  const Pos last = Length();
  SplitAt(last);
  runStart_.pop_back();
  runStyle_.pop_back();
  story_.pop_back();
  markPos_.pop_back();
  markPara_.pop_back();
  return true;
}

// ---------------------------------------------------------------- editing

Document Document::Copy(Pos a, Pos b) const {
  a = ClampStory(a);
  b = ClampStory(b);
  if (b < a) b = a;
  Document frag(default_);
  std::map<FieldId, FieldId> fieldMap;
  std::vector<RunSpan> runs;
  for (std::size_t i = RunIndexAt(a); a < b && i < runStart_.size() && runStart_[i] < b; ++i) {
    const Pos s = std::max(runStart_[i], a);
    const Pos e = std::min(RunEnd(i), b);
    runs.push_back(RunSpan{s - a, e - a, frag.ImportStyle(*this, runStyle_[i], fieldMap)});
  }
  std::vector<std::pair<Pos, std::uint32_t>> marks;
  const auto mlo = std::lower_bound(markPos_.begin(), markPos_.end(), a) - markPos_.begin();
  for (auto i = static_cast<std::size_t>(mlo); i < markPos_.size() && markPos_[i] < b; ++i)
    marks.emplace_back(markPos_[i] - a, frag.InternPara(paras_[markPara_[i]]));
  frag.Splice(0, 0, TextRange(a, b), runs, marks);
  // The fragment's final mark lies outside the copied text, so it borrows the formats of the last
  // copied character and of that character's paragraph.
  const Pos last = b > a ? b - 1 : a;
  CharFormat markFormat = FormatAt(last);
  frag.SetFinalMark(markFormat, paras_[markPara_[ParagraphIndexAt(last)]]);
  if (a == 0 && b >= Length()) frag.keptHead_ = keptHead_;
  return frag;
}

Range Document::Replace(Pos a, Pos b, const Document& fragment) {
  // Splice changes the tables being read as the source, so inserting a document into itself works
  // from a copy.
  if (&fragment == this) return Replace(a, b, Document(fragment));
  a = ClampText(a);
  b = std::max(a, ClampText(b));
  const Pos n = fragment.Length();
  std::map<FieldId, FieldId> fieldMap;
  std::vector<RunSpan> runs;
  // The fragment's final mark is left out here and in the loop over the marks, so a fragment of a
  // single paragraph flows into the paragraph around it. The result is the range that the new text
  // occupies.
  for (std::size_t i = 0; i < fragment.runStart_.size() && fragment.runStart_[i] < n; ++i)
    runs.push_back(RunSpan{fragment.runStart_[i], std::min(fragment.RunEnd(i), n),
                           ImportStyle(fragment, fragment.runStyle_[i], fieldMap)});
  std::vector<std::pair<Pos, std::uint32_t>> marks;
  for (std::size_t i = 0; i + 1 < fragment.markPos_.size(); ++i)
    marks.emplace_back(fragment.markPos_[i], InternPara(fragment.paras_[fragment.markPara_[i]]));
  Splice(a, b, fragment.Text(), runs, marks);
  return Range{a, a + n};
}

// Only kParagraphMark characters create paragraphs here; other line ends stay plain characters
// unless ToParagraphMarks has converted them first.
Range Document::ReplaceText(Pos a, Pos b, std::wstring_view text, const CharFormat& format) {
  a = ClampText(a);
  b = std::max(a, ClampText(b));
  const std::uint32_t style = InternStyle(Style{format, 0, 0});
  // New marks take the format of the paragraph that the insertion splits; a section it ends
  // stays with its own mark.
  std::uint32_t para = markPara_[ParagraphIndexAt(b)];
  if (!paras_[para].sectionBreak.empty() && text.find(kParagraphMark) != std::wstring_view::npos) {
    ParaFormat first = paras_[para];
    first.sectionBreak.clear();
    para = InternPara(std::move(first));
  }
  std::vector<std::pair<Pos, std::uint32_t>> marks;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == kParagraphMark) marks.emplace_back(static_cast<Pos>(i), para);
  Splice(a, b, text, {RunSpan{0, static_cast<Pos>(text.size()), style}}, marks);
  return Range{a, a + static_cast<Pos>(text.size())};
}

void Document::FormatRange(Pos a, Pos b, const CharFormat& change) {
  a = ClampStory(a);
  b = ClampStory(b);
  if (a >= b || (change.mask & cf::All) == 0) return;
  SplitAt(a);
  SplitAt(b);
  const auto lo = static_cast<std::size_t>(
      std::lower_bound(runStart_.begin(), runStart_.end(), a) - runStart_.begin());
  std::size_t i = lo;
  for (; i < runStart_.size() && runStart_[i] < b; ++i) {
    // A copy is edited, as other runs may share the table entry. Field, object and cell end carry
    // over unchanged, so formatting does not detach them.
    Style s = styles_[runStyle_[i]];
    ApplyCharFormat(s.format, change);
    runStyle_[i] = InternStyle(std::move(s));
  }
  // i is one past the last changed run, so the merge covers the seams on both sides of the range.
  Coalesce(lo > 0 ? lo - 1 : 0, i);
}

// Touches whole paragraphs, even those that the range covers only in part, and an empty range
// still changes the paragraph at a.
void Document::FormatParagraphs(Pos a, Pos b, const ParaFormat& change) {
  const auto [first, last] = ParagraphSpan(a, b);
  for (std::size_t i = first; i <= last; ++i) {
    ParaFormat f = paras_[markPara_[i]];
    ApplyParaFormat(f, change);
    markPara_[i] = InternPara(std::move(f));
  }
}

// ---------------------------------------------------------------- undo snapshots

std::vector<Document::RunSpan> Document::RunsIn(Pos a, Pos b) const {
  // The spans are clipped to [a, b) but keep story positions, unlike those for Insert, because
  // RestoreRuns writes them back in place.
  std::vector<RunSpan> spans;
  for (std::size_t i = RunIndexAt(a); a < b && i < runStart_.size() && runStart_[i] < b; ++i)
    spans.push_back(RunSpan{std::max(runStart_[i], a), std::min(RunEnd(i), b), runStyle_[i]});
  return spans;
}

// Puts back what RunsIn returned for the same range. The characters must be the same as they were
// then, as neither text nor objects are restored, and the spans must cover the range without
// holes.
void Document::RestoreRuns(Pos a, Pos b, const std::vector<RunSpan>& spans) {
  a = ClampStory(a);
  b = ClampStory(b);
  if (a >= b) return;
  SplitAt(a);
  SplitAt(b);
  const auto lo = std::lower_bound(runStart_.begin(), runStart_.end(), a) - runStart_.begin();
  const auto hi = std::lower_bound(runStart_.begin(), runStart_.end(), b) - runStart_.begin();
  runStart_.erase(runStart_.begin() + lo, runStart_.begin() + hi);
  runStyle_.erase(runStyle_.begin() + lo, runStyle_.begin() + hi);
  std::vector<Pos> starts;
  std::vector<std::uint32_t> styles;
  for (const RunSpan& s : spans) {
    starts.push_back(s.start);
    styles.push_back(s.style);
  }
  runStart_.insert(runStart_.begin() + lo, starts.begin(), starts.end());
  runStyle_.insert(runStyle_.begin() + lo, styles.begin(), styles.end());
  const auto k = static_cast<std::size_t>(lo);
  Coalesce(k > 0 ? k - 1 : 0, k + spans.size());
}

// last is inclusive and, like first, must be a valid paragraph index; neither is clamped.
std::vector<std::uint32_t> Document::ParaIds(std::size_t first, std::size_t last) const {
  return std::vector<std::uint32_t>(markPara_.begin() + static_cast<std::ptrdiff_t>(first),
                                    markPara_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

void Document::RestoreParaIds(std::size_t first, const std::vector<std::uint32_t>& ids) {
  for (std::size_t i = 0; i < ids.size() && first + i < markPara_.size(); ++i)
    markPara_[first + i] = ids[i];
}

// ---------------------------------------------------------------- checks

std::string Document::CheckInvariants() const {
  // Returns the first broken rule as text, or an empty string when all hold. The gap is closed
  // first because the checks below index story_ directly by position.
  CloseGap();
  if (story_.empty() || story_.back() != kParagraphMark) return "no final mark";
  if (runStart_.empty() || runStart_.size() != runStyle_.size() || runStart_[0] != 0)
    return "runs do not start at 0";
  std::set<ObjectId> seen;
  for (std::size_t i = 0; i < runStart_.size(); ++i) {
    if (runStyle_[i] >= styles_.size()) return "run with an unknown style";
    if (i > 0 && runStart_[i] <= runStart_[i - 1]) return "runs out of order";
    if (runStart_[i] >= StoryLength()) return "run beyond the story";
    if (i > 0 && runStyle_[i] == runStyle_[i - 1]) return "equal neighbouring runs";
    const Style& s = styles_[runStyle_[i]];
    if (s.object) {
      if (RunEnd(i) - runStart_[i] != 1 || story_[static_cast<std::size_t>(runStart_[i])] != kObjectChar)
        return "object run is not one U+FFFC";
      if (!FindObject(s.object) || !seen.insert(s.object).second) return "object missing or shared";
    }
    if (s.field && !FindField(s.field)) return "run with an unknown field";
    if (s.cellEnd && std::any_of(story_.begin() + runStart_[i], story_.begin() + RunEnd(i),
                                 [](wchar_t c) { return c != L'\t'; }))
      return "cell end that is not a TAB";
  }
  // Each object seen exists and was seen once, so equal counts show that none is left over without
  // a character.
  if (seen.size() != objects_.size()) return "object without a position";
  if (markPos_.size() != markPara_.size()) return "mark tables differ";
  std::size_t m = 0;
  // Walks text and mark table together, with m as the next expected mark; a mark missing on either
  // side shows up as a mismatch or as entries left at the end.
  for (std::size_t p = 0; p < story_.size(); ++p) {
    if (story_[p] != kParagraphMark) continue;
    if (m >= markPos_.size() || markPos_[m] != static_cast<Pos>(p)) return "marks out of step";
    if (markPara_[m] >= paras_.size()) return "mark with an unknown format";
    ++m;
  }
  if (m != markPos_.size()) return "extra marks";
  return {};
}

}  // namespace rt
