// The source-only and target-only reductions of the bilingual text and the removal of the
// working marks.
#include "common/Direction.h"
#include "platform/ui.h"
#include "richtext/segments/SegmentView.h"
#include "richtext/segments/SelectionDisplay.h"

namespace rt::seg {

using rt::Pos;

bool IsWideSpace(wchar_t c) {
  return (c >= L'\t' && c <= L'\r') || c == L' ' || c == L'\u00A0' || c == L'\u3000' ||
         (c >= L'\u2000' && c <= L'\u200A');
}

bool IsWhiteSpaceOnly(std::wstring_view text) {
  for (wchar_t c : text)
    if (!IsWideSpace(c)) return false;
  return true;
}

// ---------------------------------------------------------------- source only

// Each "{open" loses its mark and everything from its "<}" through its close mark. False when
// an opening mark lies in hidden text.
bool SegmentView::DropAfterSources(std::wstring_view open, std::wstring_view close) {
  for (Pos h = Find(open, 0); h >= 0; h = Find(open, h)) {
    if (IsHiddenRun(h, 3)) return false;
    Erase(h, h + 3);
    const Pos o = Find(kSourceEnd, h);
    const Pos c = o < 0 ? -1 : Find(close, h);
    if (c >= o + 2 && !IsHiddenRun(c, 3)) Erase(o, c + 3);
  }
  return true;
}

bool SegmentView::ShowSourceOnly() {
  rt::ProtectMarkupOff guard;
  platform::BusyCursor busy;
  SelectionDisplay display(editor_);
  editor_.SetSel(0, 0);
  const Snapshot before = TakeSnapshot();
  const bool done = DropAfterSources(kHiddenOpen, kHiddenClose) &&
                    DropAfterSources(kSegmentOpen, kSegmentClose);
  if (!done) {
    platform::ShowMessage(msg::kHiddenSourceOnly);
    Restore(before);
  }
  editor_.SetSel(0, 0);
  return done;
}

// ---------------------------------------------------------------- target only

// Every occurrence of find loses the blanks after its "<0}" (blanks > 0) or gets one there.
// False when an occurrence lies in hidden text.
bool SegmentView::AdjustBlanksAt(std::wstring_view find, bool addBlank) {
  for (Pos h = Find(find, 0); h >= 0; h = Find(find, h + 3)) {
    if (IsHiddenRun(h, static_cast<Pos>(find.size()))) return false;
    if (addBlank) {
      rt::CharFormat format = editor_.Doc().FormatAt(h > 0 ? h - 1 : h);
      format.effects &= ~(rt::cf::Protected | rt::cf::Hidden | rt::cf::Link);
      rt::Document blank(format);
      blank.AppendText(L" ", format);
      InsertFragmentAt(h + 3, blank);
    } else {
      Erase(h + 3, h + static_cast<Pos>(find.size()) - 3);
    }
  }
  return true;
}

// Between adjacent segments: no blank when a spaced (or Korean) source goes into Chinese or
// Japanese, one blank when Chinese or Japanese goes into a spaced (or Korean) target.
bool SegmentView::AdjustBlanksBetweenSegments() {
  using common::Lang;
  const common::Direction d = settings_.TranslationDirection();
  if (d.TargetCjk() && d.Target() != Lang::Korean) {
    if (!d.SourceSpaced() && d.Source() != Lang::Korean) return true;
    return AdjustBlanksAt(L"<0} {0>", false) && AdjustBlanksAt(L"<0}  {0>", false) &&
           AdjustBlanksAt(L"<0}   {0>", false);
  }
  if ((d.TargetSpaced() || d.Target() == Lang::Korean) && d.SourceCjk() &&
      d.Source() != Lang::Korean)
    return AdjustBlanksAt(L"<0}{0>", true);
  return true;
}

bool SegmentView::ShowTargetOnly(bool adjustBlanks) {
  rt::ProtectMarkupOff guard;
  editor_.SetSel(0, 0);
  const Snapshot before = TakeSnapshot();
  if (adjustBlanks && !AdjustBlanksBetweenSegments()) {
    platform::ShowMessage(msg::kHiddenTargetOnly);
    Restore(before);
    editor_.SetSel(0, 0);
    return false;
  }
  for (Pos p = 0; p >= 0;) ReduceSegmentToTarget(p, -1, true, &p);
  editor_.SetSel(0, 0);
  return true;
}

bool SegmentView::ReduceSegmentToTarget(Pos p, Pos limit, bool report, Pos* resume) {
  Pos ignored = 0;
  Pos& next = resume ? *resume : ignored;
  const Pos s = Find(kSegmentOpen, p, limit);
  if (s < 0) {
    editor_.SetSel(p, p);
    next = -1;
    return false;
  }
  FoundSegment g;
  if (!ParseSegmentFrom(s, p, limit, g, report)) {
    next = s + 3;  // a broken segment is reported once and left as it is
    return false;
  }
  next = KeepTargetOrSource(s, g.valueStart - 2, g.targetStart - 2, g.end - 3);
  editor_.SetSel(next, next);
  return true;
}

// The segment whose marks stand at s ("{0>"), c ("<}"), v ("{>") and t ("<0}") becomes its
// target, or its source when the target is empty or blank. Returns the end of what remains.
Pos SegmentView::KeepTargetOrSource(Pos s, Pos c, Pos v, Pos t) {
  if (IsWhiteSpaceOnly(editor_.TextRange(v + 2, t))) {
    Erase(c, t + 3);
    Erase(s, s + 3);
    return c - 3;
  }
  Erase(t, t + 3);
  Erase(s, v + 2);
  return s + (t - v - 2);
}

// ---------------------------------------------------------------- working marks

namespace {

// A position after a removed three-character mark at m keeps its place in the text.
void ShiftPast(Pos& x, Pos m) {
  if (x >= m + 3)
    x -= 3;
  else if (x > m)
    x = m;
}

}  // namespace

void SegmentView::RemoveProtectMarks() {
  rt::ProtectMarkupOff guard;
  SelectionDisplay display(editor_);
  Pos a = editor_.GetSel().start;
  Pos b = editor_.GetSel().end;
  if (editor_.GetSelText().find(kWorkOpen) != std::wstring::npos) b = a;
  const Pos m = Find(kWorkOpen, 0);
  if (m >= 0 && a == b && m < a) {
    const Pos k = Find(kWorkClose, m + 3);
    if (k >= 0 && k + 3 > a) a = b = m + 3;
  }
  if (m >= 0) {
    Erase(m, m + 3);
    ShiftPast(a, m);
    ShiftPast(b, m);
    const Pos k = Find(kWorkClose, m);
    if (k >= 0) {
      Erase(k, k + 3);
      ShiftPast(a, k);
      ShiftPast(b, k);
      editor_.SetSel(m, k);
      ClearBackground();
    }
  }
  editor_.SetSel(a, b);
}

}  // namespace rt::seg
