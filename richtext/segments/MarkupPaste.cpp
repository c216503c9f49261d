/*
 * Builds the hook that decides, while the markup guard is up, what a paste puts into the bilingual
 * text. The hook lists the marks in the pasted content, then lets it through, strips it or refuses
 * it, editing the content in place before it is inserted. Whether whole segments may stay depends
 * on the nearest mark before the paste position. The helpers keep no state between pastes.
 */
#include "richtext/segments/MarkupPaste.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "richtext/segments/SegmentMarks.h"

namespace rt::seg {

namespace {

using rt::Document;
using rt::Pos;
using rt::Range;

// No mark is a prefix of another, so at most one can match at a position and the order here is
// free.
constexpr std::array<std::wstring_view, 8> kMarks = {kSegmentOpen, kSourceEnd,  kValueEnd,
                                                     kSegmentClose, kHiddenOpen, kHiddenClose,
                                                     kWorkOpen,     kWorkClose};

// The mark that begins at i, or an empty view.
std::wstring_view MarkAt(std::wstring_view text, std::size_t i) {
  for (std::wstring_view m : kMarks)
    if (text.compare(i, m.size(), m) == 0) return m;
  return {};
}

// Each mark of the text in order, with its position.
std::vector<std::pair<std::size_t, std::wstring_view>> MarksOf(std::wstring_view text) {
  std::vector<std::pair<std::size_t, std::wstring_view>> marks;
  for (std::size_t i = text.find_first_of(L"{<["); i != std::wstring_view::npos;
       i = text.find_first_of(L"{<[", i + 1)) {
    const std::wstring_view m = MarkAt(text, i);
    if (m.empty()) continue;
    // The view points at the constants behind kMarks, not into text, so the list stays valid when
    // the content is replaced.
    marks.emplace_back(i, m);
    i += m.size() - 1;
  }
  return marks;
}

// Only whole segments "{0>" "<}" "{>" "<0}", in that order, between raw text.
bool WholeSegments(const std::vector<std::pair<std::size_t, std::wstring_view>>& marks) {
  constexpr std::array<std::wstring_view, 4> order = {kSegmentOpen, kSourceEnd, kValueEnd,
                                                      kSegmentClose};
  std::size_t next = 0;
  for (const auto& [at, m] : marks) {
    (void)at;
    if (m != order[next]) return false;
    next = (next + 1) % order.size();
  }
  // A list that stops part-way, such as one ending at "{>", leaves next at 3 and fails; two full
  // segments bring it back to 0.
  return next == 0;
}

// The mask names protection alone, so fonts, colours and other effects stay as pasted.
void Unprotect(Document& doc) {
  rt::CharFormat plain;
  plain.mask = rt::cf::Protected;
  plain.effects = 0;
  doc.FormatRange(0, doc.StoryLength(), plain);
}

// The content without its marks, the match values between "<}" and "{>", and the protected
// runs that touch a mark (the match value of a piece that holds only one of its two marks).
Document WithoutMarks(const Document& content,
                      const std::vector<std::pair<std::size_t, std::wstring_view>>& marks) {
  const Pos len = content.Length();
  std::vector<bool> drop(static_cast<std::size_t>(len), false);
  const auto dropRange = [&](Pos a, Pos b) {
    for (Pos p = std::max<Pos>(a, 0); p < std::min(b, len); ++p) drop[static_cast<std::size_t>(p)] = true;
  };
  for (std::size_t k = 0; k < marks.size(); ++k) {
    const auto [at, m] = marks[k];
    const auto a = static_cast<Pos>(at);
    Pos b = a + static_cast<Pos>(m.size());
    // For "ab<}100{>cd" this drops 2 to 6, the next mark drops 7 and 8, and "abcd" remains.
    if (m == kSourceEnd && k + 1 < marks.size() && marks[k + 1].second == kValueEnd)
      b = static_cast<Pos>(marks[k + 1].first);
    dropRange(a, b);
  }
  const auto isProtected = [&](Pos p) { return content.FormatAt(p).Is(rt::cf::Protected); };
  for (std::size_t i = 0; i < content.RunCount(); ++i) {
    const rt::RunInfo run = content.Run(i);
    const Pos a = run.start;
    // drop has no entry for the final mark, so a run reaching past the text is cut at len.
    const Pos b = std::min(run.end, len);
    if (a >= b || !isProtected(a)) continue;
    bool touches = (a > 0 && drop[static_cast<std::size_t>(a - 1)]) ||
                   (b < len && drop[static_cast<std::size_t>(b)]);
    for (Pos p = a; !touches && p < b; ++p) touches = drop[static_cast<std::size_t>(p)];
    // Widening drop here also takes a protected run that directly follows this one.
    if (touches) dropRange(a, b);
  }
  Document kept(content.DefaultFormat());
  kept.SetFinalMark(content.FormatAt(len), content.ParaFormatAt(len));
  for (Pos p = 0; p < len;) {
    if (drop[static_cast<std::size_t>(p)]) {
      ++p;
      continue;
    }
    Pos q = p;
    while (q < len && !drop[static_cast<std::size_t>(q)]) ++q;
    kept.Replace(kept.Length(), kept.Length(), content.Copy(p, q));
    p = q;
  }
  // Protected runs that touched no mark were copied with their format and would otherwise stay
  // locked against editing.
  Unprotect(kept);
  return kept;
}

}  // namespace

bool InsideSegment(const Document& doc, Pos p) {
  const std::wstring_view text = doc.Text();
  p = std::clamp<Pos>(p, 0, static_cast<Pos>(text.size()));
  // The nearest mark before p decides: with "{0>" at 0, p = 0 is outside, while 1 and 3 are
  // inside.
  for (auto i = static_cast<std::size_t>(p); i-- > 0;) {
    const std::wstring_view m = MarkAt(text, i);
    if (m.empty()) continue;
    // Without this test a position between the characters of a closing mark would count as raw
    // text.
    if (i + m.size() > static_cast<std::size_t>(p)) return true;  // inside the mark itself
    return m != kSegmentClose && m != kHiddenClose && m != kWorkClose;
  }
  return false;
}

rt::PasteHook MarkupPasteHook() {
  return [](const Document& doc, Range at, Document& content) {
    if (!rt::ProtectMarkup()) return true;
    const auto marks = MarksOf(content.Text());
    if (marks.empty()) {
      Unprotect(content);
      return true;
    }
    if (!InsideSegment(doc, at.start) && WholeSegments(marks)) return true;
    content = WithoutMarks(content, marks);
    return content.Length() > 0;
  };
}

}  // namespace rt::seg
