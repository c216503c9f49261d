// Writing the bilingual text: confirming a segment, pasting targets, joining sentences.
#include <algorithm>

#include "platform/ui.h"
#include "richtext/Fragment.h"
#include "richtext/RtfFile.h"
#include "richtext/segments/SegmentView.h"
#include "richtext/segments/SelectionDisplay.h"

namespace rt::seg {

using rt::Pos;

namespace {

void EraseAll(std::wstring& text, std::wstring_view what) {
  for (std::size_t i = text.find(what); i != std::wstring::npos; i = text.find(what, i))
    text.erase(i, what.size());
}

}  // namespace

// ---------------------------------------------------------------- pasting

rt::Range SegmentView::InsertRtfAtCaret(std::wstring& text) {
  const rt::Document fragment = rt::FlattenFragment(rt::ReadFragment(text, rt::DefaultCharFormat()));
  // The caller keeps the one-paragraph form of what was pasted.
  if (rt::IsRtfText(text)) {
    text = rt::EditRtfText(text, [](rt::Document& d) {
      d = rt::FlattenFragment(std::move(d));
      return true;
    });
  } else {
    EraseAll(text, L"\r\n");
    EraseAll(text, L"\r");
    EraseAll(text, L"\n");
  }
  return InsertFragmentAt(editor_.GetSel().start, fragment);
}

void SegmentView::StripUnitMarkupInRange(Pos& start, Pos& end) {
  Pos p = start;
  while (p < end) {
    const Pos head = Find(L"{\\", p, end);
    if (head < 0) break;
    const Pos bar1 = Find(L"|", head + 2, end);
    const Pos bar2 = bar1 < 0 ? -1 : Find(L"|", bar1 + 1, end);
    const Pos close = bar2 < 0 ? -1 : Find(L"/}", bar2 + 1, end);
    if (close < 0) break;
    Erase(close, close + 2);
    Erase(head, bar2 + 1);
    const Pos headLength = bar2 + 1 - head;
    end -= 2 + headLength;
    p = close - headLength;
  }
}

void SegmentView::ClearBackground() {
  rt::CharFormat white;
  white.mask = rt::cf::BackColor;
  white.backColor = rt::Rgb(255, 255, 255);
  editor_.SetCharFormat(white, rt::FormatScope::Word, false);
}

// ---------------------------------------------------------------- confirm

void SegmentView::ConfirmSegment(std::wstring& target, std::wstring_view matchValue,
                                 bool pairFlag) {
  rt::ProtectMarkupOff guard;  // the document lowers it too; this keeps a lone call whole
  const rt::Range sel = editor_.GetSel();
  if (pairFlag && editor_.GetSelText().find(kSegmentOpen) != std::wstring::npos) {
    if (!RewriteSegment(sel.start, target, matchValue)) return;
  } else {
    WriteNewSegment(sel.start, sel.end, target, matchValue);
  }
  FormatMarks(sel.start);
}

// A segment at a gets the new match value and target; a segment without all its marks stays
// untouched.
bool SegmentView::RewriteSegment(Pos a, std::wstring& target, std::wstring_view matchValue) {
  const Pos o = Find(kSourceEnd, a);
  Pos u = Find(kValueEnd, a);
  Pos c = Find(kSegmentClose, a);
  if (o < 0 || u < o + 2 || c < u + 2) return false;
  ReplaceInRun(o + 2, u, matchValue);
  const Pos shift = static_cast<Pos>(matchValue.size()) - (u - (o + 2));
  u += shift;
  c += shift;
  const Pos e = u + 2;
  editor_.SetSel(c, c);
  const rt::Range pasted = InsertRtfAtCaret(target);
  Erase(e, c);
  Pos from = e;
  Pos to = e + pasted.Length();
  StripUnitMarkupInRange(from, to);
  return true;
}

void SegmentView::WriteNewSegment(Pos a, Pos b, std::wstring& target, std::wstring_view matchValue) {
  if (TextAt(a, kWorkOpen)) {
    ReplaceText(a, a + 3, kSegmentOpen);
  } else {
    InsertText(a, kSegmentOpen);
    b += 3;
  }
  std::wstring closing(kSourceEnd);
  closing.append(matchValue).append(kValueEnd).append(kSegmentClose);
  Pos s = b;
  if (b - 3 >= a + 3 && TextAt(b - 3, kWorkClose)) {
    s = b - 3;
    Erase(s, b);
  }
  InsertText(s, closing);
  const Pos t = s + 4 + static_cast<Pos>(matchValue.size());
  editor_.SetSel(t, t);
  const rt::Range pasted = InsertRtfAtCaret(target);
  Pos from = t;
  Pos to = t + pasted.Length();
  StripUnitMarkupInRange(from, to);
}

// The three mark runs of the segment at a get the markup format; the segment ends selected.
void SegmentView::FormatMarks(Pos a) {
  const rt::CharFormat markup = MarkupFormat();
  ApplyFormat(a, a + 3, markup);
  const Pos o = Find(kSourceEnd, a);
  Pos c = -1;
  if (o >= 0) {
    const Pos u = Find(kValueEnd, o + 2);
    if (u < 0) {
      platform::ShowMessage(msg::kFormatFailed);
      return;
    }
    ApplyFormat(o, u + 2, markup);
    c = Find(kSegmentClose, o + 2);
    if (c >= 0) ApplyFormat(c, c + 3, markup);
  }
  if (o >= 0 && c >= 0)
    editor_.SetSel(a, c + 3);
  else
    editor_.SetSel(a, a);
}

// ---------------------------------------------------------------- joining

// The joined text becomes the selection and the current sentence.
void SegmentView::SelectCurrent(Pos a, Pos b) {
  editor_.SetSel(a, b);
  SetLastSelStart(a);
  SetLastSelEnd(b);
}

bool SegmentView::AppendNextSentence() {
  rt::ProtectMarkupOff guard;
  const Pos a = editor_.GetSel().start;
  FoundSegment g1;
  if (FindSegmentAt(a, a + kSegmentWindow, &g1, false, true)) return JoinAfterSegment(g1);
  return JoinAfterRawSentence(a);
}

// The segment g1 takes what follows it: the next segment (sources and the text between them
// joined, the targets joined, the next one's match value kept) or the next raw sentence (at
// the end of its source).
bool SegmentView::JoinAfterSegment(const FoundSegment& g1) {
  const Pos e1 = g1.end;
  FoundSegment g2;
  if (FindSegmentAt(e1, e1 + kSegmentWindow, &g2, false, true)) {
    const rt::Document target1 = editor_.CopyFragment(g1.targetStart, e1 - 3);
    const rt::Range pasted = PasteAt(g2.targetStart, target1);
    Erase(g2.start, g2.start + 3);
    const Pos removedFrom = g1.valueStart - 2;
    Erase(removedFrom, e1);
    const Pos removed = 3 + (e1 - removedFrom);
    SelectCurrent(g1.start, g2.end + pasted.Length() - removed);
    return true;
  }
  std::wstring sentence;
  if (!CutSentence(e1, e1, sentence)) {
    SelectCurrent(g1.start, g1.end);
    return false;
  }
  const rt::Range cut = editor_.GetSel();
  const rt::Document moved = editor_.CopyFragment(cut.start, cut.end);
  Erase(cut.start, cut.end);
  const rt::Range pasted = PasteAt(g1.valueStart - 2, moved);
  SelectCurrent(g1.start, g1.end + pasted.Length());
  return true;
}

// The raw sentence at a takes the next raw sentence, or becomes the start of the segment that
// follows it.
bool SegmentView::JoinAfterRawSentence(Pos a) {
  std::wstring first;
  if (!CutSentence(a, a, first)) return false;
  const Pos s1 = editor_.GetSel().start;
  const Pos e1 = editor_.GetSel().end;
  FoundSegment g2;
  if (FindSegmentAt(e1, e1 + kSegmentWindow, &g2, false, true)) {
    const rt::Document open = editor_.CopyFragment(g2.start, g2.start + 3);
    Erase(g2.start, g2.start + 3);
    InsertFragmentAt(s1, open);
    SelectCurrent(s1, s1);
    return true;
  }
  const Pos next = SkipToSentenceStart(e1);
  std::wstring second;
  if (next >= editor_.TextLength() || !CutSentence(next, next, second)) {
    SelectCurrent(s1, e1);
    return false;
  }
  const Pos e2 = editor_.GetSel().end;
  editor_.SetSel(s1, e2);
  const std::wstring joined = editor_.GetSelText();
  const std::wstring_view tail = std::wstring_view(joined).substr(static_cast<std::size_t>(e1 - s1));
  const bool crossesBreak = std::any_of(tail.begin(), tail.end(), IsBreakSpace);
  if (crossesBreak && platform::ShowMessage(msg::kJoinAcrossParagraph, {}, platform::Buttons::YesNo,
                                            platform::Icon::Question) != platform::Answer::Yes) {
    SelectCurrent(s1, e1);
    return false;
  }
  SelectCurrent(s1, e2);
  return true;
}

}  // namespace rt::seg
