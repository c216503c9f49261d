// The passes that cut the bilingual document down to its sources or its targets, walking the
// segment marks with Word's Find.
#include "word/DocumentPasses.h"

#include <string>

#include "common/Direction.h"
#include "platform/ui.h"
#include "word/WordFormView.h"

namespace word {

const wchar_t kHiddenContentMessage[] = L"此文件中存在隐藏内容，不能进行此操作！";

namespace {

constexpr std::wstring_view kSourceEnd = L"<}";
constexpr std::wstring_view kTargetStart = L"{>";

// Every walk starts at the document start, wraps at its end and matches case.
void StartWalk(IWordSelection& selection, std::wstring_view mark, bool fromStart = true) {
  if (fromStart) {
    selection.SetStart(0);
    selection.SetEnd(0);
  }
  IWordFind& find = selection.GetFind();
  find.SetText(std::wstring(mark));
  find.SetWrap(1);
  find.SetMatchCase(true);
}

// A hit Word reports on text that is all hidden leaves the selection collapsed.
bool HitIsHidden(IWordSelection& selection) {
  if (selection.GetStart() != selection.GetEnd()) return false;
  platform::ShowMessage(kHiddenContentMessage);
  return true;
}

// The next mark of the segment being cut. A hit that wrapped round to the document start lies
// before the segment and counts as not found, so a broken segment never cuts back across
// text it does not hold.
bool FindWithin(IWordSelection& selection, std::wstring_view mark, long from) {
  IWordFind& find = selection.GetFind();
  find.SetText(std::wstring(mark));
  return find.Execute() && selection.GetStart() >= from;
}

void DeleteSelection(IWordSelection& selection) { selection.SetText(L""); }

// From p to the end of the current hit.
void CutBackTo(IWordSelection& selection, long p) {
  selection.SetStart(p);
  selection.SetText(L"");
}

// Each boundary `from` between two segments becomes `to`; false at a hidden one.
bool ReplaceBoundaries(IWordSelection& selection, std::wstring_view from, std::wstring_view to,
                       bool fromStart) {
  StartWalk(selection, from, fromStart);
  IWordFind& find = selection.GetFind();
  while (find.Execute()) {
    if (HitIsHidden(selection)) return false;
    const long start = selection.GetStart();
    selection.SetText(std::wstring(to));
    selection.SetEnd(start);
    find.SetText(std::wstring(from));
  }
  return true;
}

// The walk over every open mark of the form; cut handles one segment, its open mark selected,
// and is false at a hidden mark.
template <typename Cut>
bool WalkSegments(IWordSelection& selection, SegmentForm form, Cut cut) {
  platform::BusyCursor busy;
  StartWalk(selection, form.open);
  IWordFind& find = selection.GetFind();
  while (find.Execute()) {
    if (HitIsHidden(selection) || !cut()) return false;
    find.SetText(std::wstring(form.open));
  }
  return true;
}

}  // namespace

bool CutSegmentsToTargets(IWordSelection& selection, SegmentForm form) {
  return WalkSegments(selection, form, [&] {
    const long p = selection.GetStart();
    DeleteSelection(selection);
    if (FindWithin(selection, kTargetStart, p)) {
      if (HitIsHidden(selection)) return false;
      CutBackTo(selection, p);
      if (FindWithin(selection, form.close, p)) DeleteSelection(selection);
    }
    return true;
  });
}

bool CutSegmentsToSources(IWordSelection& selection, SegmentForm form) {
  return WalkSegments(selection, form, [&] {
    DeleteSelection(selection);
    if (FindWithin(selection, kSourceEnd, selection.GetStart())) {
      if (HitIsHidden(selection)) return false;
      const long p = selection.GetStart();
      DeleteSelection(selection);
      if (FindWithin(selection, form.close, p)) CutBackTo(selection, p);
    }
    return true;
  });
}

bool WordFormView::ShowSourceOnly() {
  IWordSelection* selection = Selection();
  if (!selection) return false;
  platform::BusyCursor busy;
  selection->GetFind().ClearFormatting();
  const bool done = CutSegmentsToSources(*selection, kHiddenSegmentForm) &&
                    CutSegmentsToSources(*selection, kSegmentForm);
  Redraw();
  return done;
}

bool WordFormView::ShowTargetOnly() {
  IWordSelection* selection = Selection();
  if (!selection) return false;
  platform::BusyCursor busy;
  selection->GetFind().ClearFormatting();
  const common::Lang target = common::TheDirection().Target();
  bool done = true;
  if (target == common::Lang::Chinese) {
    // Chinese runs its sentences together: one or two blanks between segments go.
    if (platform::ShowMessage(L"自动删除译文（中文）句子之间的空格？", {}, platform::Buttons::YesNo,
                              platform::Icon::Question) == platform::Answer::Yes) {
      done = ReplaceBoundaries(*selection, L"<0} {0>", L"<0}{0>", true) &&
             ReplaceBoundaries(*selection, L"<0}  {0>", L"<0}{0>", false);
    }
  } else if (target == common::Lang::English) {
    if (platform::ShowMessage(L"自动在译文（英文）句子之间增加空格？", {}, platform::Buttons::YesNo,
                              platform::Icon::Question) == platform::Answer::Yes) {
      done = ReplaceBoundaries(*selection, L"<0}{0>", L"<0} {0>", true);
    }
  }
  done = done && CutSegmentsToTargets(*selection, kHiddenSegmentForm) &&
         CutSegmentsToTargets(*selection, kSegmentForm);
  Redraw();
  return done;
}

}  // namespace word
