// The bilingual layouts: the segments of the view's text rewritten as line pairs, stacked
// lines, one segment per paragraph or stacked paragraphs.
#include "common/Direction.h"
#include "platform/ui.h"
#include "richtext/segments/SegmentView.h"

namespace rt::seg {

using rt::Pos;

bool SegmentView::HasLineBreak(Pos a, Pos b) const {
  return editor_.TextRange(a, b).find_first_of(L"\r\n") != std::wstring::npos;
}

// Each segment in turn, searched from the start of the text: its "{0>" removed, "<}" match
// value "{>" replaced by middle and "<0}" by close. A mark standing before the one it should
// follow means broken markup: the message, and the text as it was.
bool SegmentView::ConvertToLines(std::wstring_view middle, std::wstring_view close) {
  const Snapshot before = TakeSnapshot();
  RemoveProtectMarks();
  rt::ProtectMarkupOff guard;
  editor_.SetSel(0, 0);
  bool sound = true;
  for (Pos q; sound && (q = Find(kSegmentOpen, 0)) >= 0;) {
    Erase(q, q + 3);
    const Pos b = Find(kSourceEnd, 0);
    if (b < 0) continue;
    const Pos d = b < q ? -1 : Find(kValueEnd, 0);
    if (b < q || (d >= 0 && d < b)) {
      sound = false;
      break;
    }
    if (d < 0) continue;
    ReplaceText(b, d + 2, middle);
    const Pos c = Find(kSegmentClose, 0);
    if (c >= 0) ReplaceText(c, c + 3, close);
  }
  if (!sound) {
    platform::ShowMessage(msg::kLayoutBroken);
    Restore(before);
  }
  editor_.SetSel(0, 0);
  return sound;
}

bool SegmentView::ConvertToLinePairs() { return ConvertToLines(L"|^|", L"\r\n"); }

bool SegmentView::ConvertToStackedLines() { return ConvertToLines(L"\r\n", L"\r\n\r\n"); }

// The targets of one paragraph in order, one blank between two of them in a target language
// written with spaces.
void SegmentView::AddTarget(rt::Document& joined, const rt::Document& target) const {
  if (target.Length() == 0) return;
  if (joined.Length() == 0) {
    joined = target;
    return;
  }
  if (settings_.TranslationDirection().TargetSpaced()) {
    rt::CharFormat format = joined.FormatAt(joined.Length() - 1);
    format.mask = rt::cf::All;
    joined.ReplaceText(joined.Length(), joined.Length(), L" ", format);
  }
  joined.Replace(joined.Length(), joined.Length(), target);
}

// Adjacent segments belong to one paragraph when no line break lies between the "<0}" of the
// first and the "{0>" of the next; what lies between them joins the source. Stacked: the
// sources above the targets; otherwise one segment with the match value "00" (a paragraph of
// one segment stays as it is).
bool SegmentView::ConvertToParagraphs(bool stacked) {
  RemoveProtectMarks();
  rt::ProtectMarkupOff guard;
  editor_.SetSel(0, 0);
  rt::Document joined;
  bool joining = false;
  Pos p = 0;
  for (Pos f; (f = Find(kSegmentOpen, p)) >= 0;) {
    Pos a = f + 3;
    if (stacked || joining) {
      Erase(f, f + 3);
      a = f;
    }
    const Pos c = Find(kSourceEnd, a);
    if (c < 0) {
      p = a;
      continue;
    }
    const Pos v = Find(kValueEnd, c + 2);
    if (v < 0) {
      p = c + 2;
      continue;
    }
    const Pos t = Find(kSegmentClose, v + 2);
    if (t < 0) {
      p = v + 2;
      continue;
    }
    const rt::Document target = editor_.CopyFragment(v + 2, t);
    const Pos n = Find(kSegmentOpen, t + 3);
    if (n >= 0 && !HasLineBreak(t, n + 3)) {
      AddTarget(joined, target);
      joining = true;
      Erase(c, t + 3);
      p = c;
      continue;
    }
    if (!stacked && !joining) {
      p = t + 3;
      continue;
    }
    AddTarget(joined, target);
    if (stacked) ReplaceText(t, t + 3, L"\r\n\r\n");
    Erase(v + 2, t);
    InsertFragmentAt(v + 2, joined);
    if (stacked) {
      ReplaceText(c, v + 2, L"\r\n");
      p = c;
    } else {
      ReplaceInRun(c + 2, v, L"00");
      p = c + 2;
    }
    joined = rt::Document();
    joining = false;
  }
  editor_.SetSel(0, 0);
  return true;
}

bool SegmentView::ConvertToParagraphSegments() { return ConvertToParagraphs(false); }

bool SegmentView::ConvertToStackedParagraphs() { return ConvertToParagraphs(true); }

}  // namespace rt::seg
