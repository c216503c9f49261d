// Reading the bilingual text: searches for marks, the segment at a position, the next sentence
// and the sentence and paragraph cuts.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Direction.h"
#include "common/TextHelpers.h"
#include "platform/ui.h"
#include "richtext/RtfWriter.h"
#include "richtext/segments/SegmentView.h"
#include "richtext/segments/SelectionDisplay.h"

namespace rt::seg {

using rt::Pos;

namespace {

constexpr Pos kSentenceSteps = 2001;
constexpr Pos kParagraphSteps = 4801;

constexpr std::wstring_view kSpacedEndMarks = L".?!;:";
constexpr std::wstring_view kCjkEndMarks = L"。？！；：";

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\u3000'; }

struct BracketPair {
  wchar_t open;
  std::wstring_view close;
};
constexpr BracketPair kBrackets[] = {{L'[', L"] "}, {L'【', L"】"}, {L'〖', L"〗"}};

bool EmptyOrOneBlank(std::wstring_view t) { return t.empty() || t == L" "; }

// The range of the current sentence or segment, as the last search or cut left it.
struct LastSelection {
  Pos start = 0;
  Pos end = 0;
};

LastSelection& Last() {
  static LastSelection selection;
  return selection;
}

}  // namespace

Pos LastSelStart() { return Last().start; }
Pos LastSelEnd() { return Last().end; }
void SetLastSelStart(Pos start) { Last().start = start; }
void SetLastSelEnd(Pos end) { Last().end = end; }

bool IsBreakSpace(wchar_t c) {
  return c == L'\r' || c == L'\n' || c == L'\v' || c == L'\t' || c == L'\f';
}

// ---------------------------------------------------------------- searches

Pos SegmentView::Find(std::wstring_view what, Pos from, Pos limit) const {
  return editor_.FindText(from, limit, what, rt::find::Down | rt::find::MatchCase);
}

namespace {

// The last backward search of each mark, valid while its text is unchanged: a walk through a
// text (one view made for each call, or one view for all) then searches each stretch once.
struct BackwardSearch {
  std::wstring what;
  const rt::Editor* editor = nullptr;
  std::uint64_t revision = 0;
  Pos until = -1;
  Pos found = -1;
};
BackwardSearch lastBackward[2];  // main thread only, as every segment operation

}  // namespace

// The last occurrence lying wholly in [0, p]. Without a segment before p the search runs back
// to the start; the last search of the mark on the same text bounds it to what lies after.
Pos SegmentView::FindLastBefore(std::wstring_view what, Pos p) const {
  const rt::Document& doc = editor_.Doc();
  const auto m = static_cast<Pos>(what.size());
  p = std::min<Pos>(p, doc.Length());
  if (m == 0 || p < m) return -1;
  BackwardSearch& last = lastBackward[what == kSegmentOpen ? 0 : 1];
  const bool known = last.what == what && last.editor == &editor_ &&
                     last.revision == editor_.Revision() && last.until <= p;
  const Pos stop = known ? last.until - m + 1 : 0;
  Pos found = known ? last.found : -1;
  for (Pos q = p - m; q >= stop && q >= 0; --q) {
    if (doc.CharAt(q) == what[0] && doc.Matches(q, what)) {
      found = q;
      break;
    }
  }
  last = BackwardSearch{std::wstring(what), &editor_, editor_.Revision(), p, found};
  return found;
}

bool SegmentView::HiddenAt(Pos p) const {
  return p >= 0 && p < editor_.TextLength() && editor_.Doc().FormatAt(p).Is(rt::cf::Hidden);
}

// A run that a selection could not hold: every character hidden.
bool SegmentView::IsHiddenRun(Pos p, Pos n) const {
  return n > 0 && editor_.Doc().AllHaveEffect(p, p + n, rt::cf::Hidden);
}

bool SegmentView::TextAt(Pos p, std::wstring_view what) const {
  const rt::Document& doc = editor_.Doc();
  return p >= 0 && p + static_cast<Pos>(what.size()) <= doc.Length() && doc.Matches(p, what);
}

std::string SegmentView::GetSelectionRtf() const {
  return rt::WriteRtf(editor_.CopyFragment());
}

// ---------------------------------------------------------------- the segment at a position

void SegmentView::ReportBroken(Pos s, std::wstring_view message, bool report) {
  editor_.SetSel(s, s + 3);
  if (report) platform::ShowMessage(message);
}

bool SegmentView::FindSegmentAt(Pos position, Pos limit, FoundSegment* found, bool wantRtf,
                                bool report) {
  const Pos p = position;
  const Pos f = Find(kSegmentOpen, p, limit);
  Pos s = -1;
  if (f == p) {
    s = f;
  } else if (f > p) {
    const std::wstring between = editor_.TextRange(p, f);
    if (std::all_of(between.begin(), between.end(), IsBlank)) {
      s = f;
    } else {
      const Pos b = FindLastBefore(kSegmentOpen, p);
      const Pos e = FindLastBefore(kSegmentClose, p);
      if (b >= 0 && b < e && e < p) return false;  // raw text
      s = b;
    }
  }
  if (s < 0) {
    // The caret may stand inside the marks of a segment.
    const Pos b2 = FindLastBefore(kSegmentOpen, p + 2);
    const Pos e2 = FindLastBefore(kSegmentClose, p + 2);
    if (b2 >= 0 && b2 < p && (e2 < 0 || e2 < b2 || e2 >= p - 2)) {
      s = b2;
    } else {
      editor_.SetSel(p, p);
      return false;
    }
  }
  FoundSegment local;
  FoundSegment& out = found ? *found : local;
  if (!ParseSegmentFrom(s, p, limit, out, report)) return false;
  editor_.SetSel(out.start, out.end);
  out.text = editor_.GetSelText();
  out.rtf = wantRtf ? GetSelectionRtf() : std::string();
  return true;
}

// The marks after the "{0>" at s, each before the next "{0>" when that one lies at or after
// position.
bool SegmentView::ParseSegmentFrom(Pos s, Pos position, Pos limit, FoundSegment& out,
                                   bool report) {
  const Pos a = s + 3;
  const Pos next = Find(kSegmentOpen, a, limit);
  const Pos bound = next >= position ? next : -1;
  const auto beforeBound = [&](Pos m) { return m >= 0 && (bound < 0 || m < bound); };
  const Pos o = Find(kSourceEnd, a, limit);
  if (!beforeBound(o)) {
    ReportBroken(s, msg::kNoSourceEnd, report);
    return false;
  }
  const Pos u = Find(kValueEnd, o + 2, limit);
  if (!beforeBound(u)) {
    ReportBroken(s, msg::kNoValueEnd, report);
    return false;
  }
  const Pos c = Find(kSegmentClose, u + 2, limit);
  if (!beforeBound(c)) {
    ReportBroken(s, msg::kNoSegmentClose, report);
    return false;
  }
  out.start = s;
  out.sourceStart = a;
  out.valueStart = o + 2;
  out.targetStart = u + 2;
  out.end = c + 3;
  return true;
}

// ---------------------------------------------------------------- the sentence at the caret

namespace {

// What the cuts depend on besides the text.
struct CutRules {
  common::Direction direction;
  bool paragraphMode = false;
  bool userDelimitersOn = false;
  bool nonBreakOn = false;
  std::vector<std::wstring> userDelimiters;
  std::vector<std::wstring> nonBreakList;
  bool operator==(const CutRules&) const = default;
};

CutRules RulesOf(const SentenceSettings& settings) {
  return {settings.TranslationDirection(), settings.ParagraphMode(), settings.UserDelimitersOn(),
          settings.NonBreakOn(),    settings.UserDelimiters(), settings.NonBreakList()};
}

// The sentence last located and cut, valid while the text and the rules are unchanged: a walk
// from sentence to sentence then cuts each sentence once.
struct LocatedSentence {
  const rt::Editor* editor = nullptr;
  std::uint64_t revision = 0;
  CutRules rules;
  Pos start = -1;
  Pos end = -1;  // -1 until it was cut
};
LocatedSentence lastLocated;  // main thread only, as every segment operation

}  // namespace

// No sentence at the caret starts before q: q is the start of the text, or follows a line
// break, tab or page break, or a mark of a segment or hidden segment.
bool SegmentView::IsCutBoundary(Pos q) const {
  if (q <= 0) return true;
  const wchar_t c = editor_.Doc().CharAt(q - 1);
  if (IsBreakSpace(c)) return !HiddenAt(q - 1);
  for (std::wstring_view mark :
       {kSegmentClose, kHiddenClose, kSegmentOpen, kHiddenOpen, kSourceEnd}) {
    const auto m = static_cast<Pos>(mark.size());
    if (c == mark.back() && TextAt(q - m, mark)) return true;
  }
  return false;
}

Pos SegmentView::CutEnd(Pos start) const {
  return settings_.ParagraphMode() ? ScanParagraphEnd(start) : SentenceCutEnd(start);
}

// A caret inside a raw sentence stands for the whole sentence: the text is cut again by the
// sentence rules from the last point no sentence crosses, and the sentence that holds p begins
// at its own start. A p that begins a sentence, and one the cuts cannot reach, stay as they are.
Pos SegmentView::SentenceStartAt(Pos p) const {
  const CutRules rules = RulesOf(settings_);
  Pos s = -1;
  if (lastLocated.editor == &editor_ && lastLocated.revision == editor_.Revision() &&
      lastLocated.rules == rules) {
    if (lastLocated.end >= 0 && lastLocated.end <= p)
      s = lastLocated.end;
    else if (lastLocated.start >= 0 && lastLocated.start <= p)
      s = lastLocated.start;
    for (Pos q = s + 1; s >= 0 && q <= p; ++q)
      if (IsCutBoundary(q)) s = -1;
  }
  if (s < 0) {
    s = p;
    while (!IsCutBoundary(s)) --s;
  }
  Pos found = p;
  for (;;) {
    s = SkipToSentenceStart(s);
    if (s >= p) break;
    const Pos end = CutEnd(s);
    if (end <= s) {  // a mark no cut passes: p begins no cut
      lastLocated = LocatedSentence{};
      return p;
    }
    if (p < end) {
      found = s;
      break;
    }
    s = end;
  }
  lastLocated = LocatedSentence{&editor_, editor_.Revision(), rules, found, -1};
  return found;
}

void SegmentView::NoteCutEnd(Pos start, Pos end) const {
  if (lastLocated.editor == &editor_ && lastLocated.revision == editor_.Revision() &&
      lastLocated.start == start)
    lastLocated.end = end;
}

// ---------------------------------------------------------------- the next sentence

// The end mark of a hidden segment never begins a sentence: a caret inside the segment's
// hidden content would otherwise skip that content and take "<*}" and what follows it as the
// next sentence.
Pos SegmentView::SkipToSentenceStart(Pos p) const {
  const Pos n = editor_.TextLength();
  while (p < n) {
    const wchar_t c = editor_.Doc().CharAt(p);
    if (TextAt(p, kHiddenClose)) {
      p += static_cast<Pos>(kHiddenClose.size());
      continue;
    }
    if (!HiddenAt(p) && !IsBreakSpace(c) && !IsBlank(c)) break;
    ++p;
  }
  return p;
}

FoundSentence SegmentView::GetNextSentence(std::string* rtf) {
  FoundSentence next;
  if (rtf) rtf->clear();
  SelectionDisplay display(editor_);
  Pos p = editor_.GetSel().start;
  editor_.SetSel(p, p);
  p = SkipToSentenceStart(p);
  if (p >= editor_.TextLength()) return next;
  FoundSegment found;
  if (FindSegmentAt(p, p + kSegmentWindow, &found, rtf != nullptr, true)) {
    SetLastSelStart(found.start);
    SetLastSelEnd(found.end);
    next.kind = NextSentence::Segment;
    next.pair = std::move(found.text);
    if (rtf) *rtf = std::move(found.rtf);
    return next;
  }
  p = SentenceStartAt(p);
  if (settings_.ParagraphMode())
    CutParagraph(p, p, next.sentence, rtf);
  else
    CutSentence(p, p, next.sentence, rtf);
  NoteCutEnd(p, editor_.GetSel().end);
  next.kind = NextSentence::RawSentence;
  return next;
}

// ---------------------------------------------------------------- sentence rules

bool SegmentView::EndsWithNonBreak(std::wstring_view text) const {
  for (const std::wstring& entry : settings_.NonBreakList())
    if (!entry.empty() && text.size() >= entry.size() &&
        text.compare(text.size() - entry.size(), entry.size(), entry) == 0)
      return false;
  return true;
}

bool SegmentView::ClosesBracketPair(wchar_t first, Pos p) const {
  for (const BracketPair& pair : kBrackets)
    if (first == pair.open) return TextAt(p, pair.close);
  return false;
}

bool SegmentView::IsEndMark(wchar_t c) const {
  const common::Direction direction = settings_.TranslationDirection();
  if (direction.SourceSpaced()) return kSpacedEndMarks.find(c) != std::wstring_view::npos;
  if (!direction.SourceCjk()) return false;
  if (kCjkEndMarks.find(c) != std::wstring_view::npos) return true;
  return direction.Source() == common::Lang::Korean &&
         kSpacedEndMarks.find(c) != std::wstring_view::npos;
}

// The text from start to end is the claim, list or paragraph number that the paragraph begins
// with ("1.", "12.", "[0005]"): it belongs to the sentence after it.
bool SegmentView::OpensWithNumber(Pos start, Pos end) const {
  if (end - start > 8) return false;
  Pos q = start;
  while (q > 0 && IsBlank(editor_.Doc().CharAt(q - 1))) --q;
  if (!IsCutBoundary(q)) return false;
  const std::wstring number = editor_.TextRange(start, end);
  return common::IsParagraphNumber(number) || common::IsBracketedParagraphNumber(number);
}

// The end of the sentence from start: the first position that the scan stops at, or the
// position after an end mark or a closing bracket that ends it.
Pos SegmentView::ScanSentenceEnd(Pos start) const {
  const rt::Document& doc = editor_.Doc();
  const Pos n = editor_.TextLength();
  const bool spaced = settings_.TranslationDirection().SourceSpaced();
  const bool nonBreakOn = settings_.NonBreakOn();
  const wchar_t first = HiddenAt(start) ? 0 : editor_.Doc().CharAt(start);
  const Pos steps = settings_.ParagraphMode() ? kParagraphSteps : kSentenceSteps;
  const auto endsHere = [&](Pos p) {
    return nonBreakOn && EndsWithNonBreak(doc.TextRange(start, p + 1));
  };
  Pos p = start;
  for (Pos step = 0; step < steps; ++step) {
    if (p >= n) return p;
    if (HiddenAt(p)) {
      ++p;
      continue;
    }
    const wchar_t t = doc.CharAt(p);
    if (t == L'{' && TextAt(p, kSegmentOpen)) return p;
    if (t == L'<' && TextAt(p, kSourceEnd)) return p;
    if (IsBreakSpace(t)) return p;
    if (IsEndMark(t) && !OpensWithNumber(start, p + 1)) {
      if (spaced) {
        if (p + 1 >= n || HiddenAt(p + 1)) {  // nothing visible follows
          ++p;
          continue;
        }
        if (doc.CharAt(p + 1) == L' ' && endsHere(p)) return p + 1;
      } else if (endsHere(p)) {
        return p + 1;
      }
    }
    if (ClosesBracketPair(first, p) && !OpensWithNumber(start, p + 1)) return p + 1;
    ++p;
  }
  return p;
}

// A paragraph ends at a break, at a segment mark or at the end of the text; one that runs
// past the step limit is cut back to its last sentence end.
Pos SegmentView::ScanParagraphEnd(Pos start) const {
  const rt::Document& doc = editor_.Doc();
  const Pos n = editor_.TextLength();
  Pos p = start;
  for (Pos step = 0; step < kParagraphSteps; ++step) {
    if (p >= n) return p;
    const wchar_t t = doc.CharAt(p);
    if (!HiddenAt(p) && (IsBreakSpace(t) || TextAt(p, kSegmentOpen) || TextAt(p, kSourceEnd)))
      return p;
    if (step + 1 < kParagraphSteps) ++p;
  }
  const std::wstring part = doc.TextRange(start, p);
  const common::Direction direction = settings_.TranslationDirection();
  std::size_t cut = std::wstring_view::npos;
  if (direction.SourceSpaced() || direction.Source() == common::Lang::Korean)
    cut = part.rfind(L". ");
  else if (direction.SourceCjk())
    cut = part.rfind(L'。');
  return cut == std::wstring_view::npos ? p : start + static_cast<Pos>(cut) + 1;
}

// Each user delimiter in list order shortens the sentence to end after its first character;
// none cuts inside the paragraph number the sentence opens with.
Pos SegmentView::ApplyUserDelimiters(Pos start, Pos end) const {
  if (!settings_.UserDelimitersOn()) return end;
  std::size_t from = common::LeadingParagraphNumberLength(editor_.TextRange(start, end));
  if (from > 0 && !OpensWithNumber(start, start + static_cast<Pos>(from))) from = 0;
  for (const std::wstring& entry : settings_.UserDelimiters()) {
    if (entry.empty()) continue;
    const std::wstring sentence = editor_.TextRange(start, end);
    const std::size_t i = sentence.find(entry, from);
    if (i != std::wstring::npos) end = start + static_cast<Pos>(i) + 1;
  }
  return end;
}

Pos SegmentView::SentenceCutEnd(Pos start) const {
  const Pos end = ScanSentenceEnd(start);
  return EmptyOrOneBlank(editor_.TextRange(start, end)) ? end : ApplyUserDelimiters(start, end);
}

bool SegmentView::FinishCut(Pos start, Pos end, std::wstring& text, std::string* rtf) {
  editor_.SetSel(start, end);
  text = editor_.TextRange(start, end);
  if (EmptyOrOneBlank(text)) return false;
  SetLastSelStart(start);
  SetLastSelEnd(end);
  if (rtf) *rtf = GetSelectionRtf();
  return true;
}

bool SegmentView::CutSentence(Pos start, Pos end, std::wstring& text, std::string* rtf) {
  if (start != end) return true;
  SelectionDisplay display(editor_);
  return FinishCut(start, SentenceCutEnd(start), text, rtf);
}

bool SegmentView::CutParagraph(Pos start, Pos end, std::wstring& text, std::string* rtf) {
  if (start != end) return true;
  SelectionDisplay display(editor_);
  return FinishCut(start, ScanParagraphEnd(start), text, rtf);
}

}  // namespace rt::seg
