// A review walk over the whole file: every sentence from the start, or every grid row, picked
// silently and tallied into the report that the project's <stem>.qat gets; or the search from
// the caret for the next sentence that needs the reviewer. The document makes one from its
// review commands; the walk works through the one-sentence review picks and caret steps of
// IReviewSteps.
#pragma once
#include <string>

#include "document/Review.h"

namespace table {
class IMyGridView;
}

namespace doc {

// What a review walk asks of its document: the picks of one sentence or grid row and the
// caret steps around them.
class IReviewSteps {
 public:
  virtual ~IReviewSteps() = default;
  // False when the open file is not one to review.
  virtual bool CheckTranslatableDocument() = 0;
  virtual void LeaveSegmentMarks() = 0;
  virtual void MoveCaretToStart() = 0;
  virtual void CollapseSelectionToEnd() = 0;
  virtual ReviewPick ReviewCaretSentence(bool show) = 0;
  virtual ReviewPick ReviewGridRow(int row, bool show) = 0;
};

class ReviewRun {
 public:
  // gridView is the table mode's view (null outside it); report is the last walk's report,
  // which each walk replaces when it starts.
  ReviewRun(IReviewSteps& steps, table::IMyGridView* gridView, std::wstring report);
  ReviewRun(const ReviewRun&) = delete;
  ReviewRun& operator=(const ReviewRun&) = delete;

  // 1 when walked, 0 when not started (not in table mode or without a grid; in table mode or
  // without a bilingual file). Rows are numbered from 1, sentences from 0.
  int AllRows();
  int AllSentences();
  // The pick's result at the first sentence after the caret that is not clean (the caret
  // stays on it); in table mode the grid goes to its next sentence and the result is
  // kReviewNone.
  int NextStop();
  // The report: the last walk's until a walk started, then this one's (empty for the search).
  const std::wstring& Report() const { return report_; }

 private:
  IReviewSteps& doc_;
  table::IMyGridView* gridView_;
  std::wstring report_;
};

}  // namespace doc
