// Whole-document walks over the segment markup with Word's Find: the cuts that leave each
// segment's source or its target. They work on any application's selection, so the target
// pass of the hosted Word and the target-file update in a second Word share one walk.
#pragma once
#include <string_view>

#include "richtext/segments/SegmentMarks.h"
#include "word/WordAutomation.h"

namespace word {

// "此文件中存在隐藏内容，不能进行此操作！": a walk stopped at a mark in hidden text.
extern const wchar_t kHiddenContentMessage[];

// The two segment forms the walks know: open mark, source, "<}", match value, "{>", target,
// close mark.
struct SegmentForm {
  std::wstring_view open;
  std::wstring_view close;
};
inline constexpr SegmentForm kSegmentForm{rt::seg::kSegmentOpen, rt::seg::kSegmentClose};
inline constexpr SegmentForm kHiddenSegmentForm{rt::seg::kHiddenOpen, rt::seg::kHiddenClose};

// Cuts every segment of the given form down to its target: the open mark, the source, "<}",
// the match value, "{>" and the close mark go; text outside the segments stays. This is the
// one target walk: WordFormView::ShowTargetOnly runs it on the hosted application and the
// target-file update on the copy opened in a second application. A mark of the segment that
// is not found leaves the rest of that segment as it is. False, after telling the user
// kHiddenContentMessage, when a mark lies in hidden text; what was cut before that stays cut.
bool CutSegmentsToTargets(IWordSelection& selection, SegmentForm form = kSegmentForm);

// The same cut down to each segment's source.
bool CutSegmentsToSources(IWordSelection& selection, SegmentForm form = kSegmentForm);

}  // namespace word
