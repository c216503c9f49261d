// A review walk over the whole file: every sentence from the start, or every grid row, picked
// silently and tallied into the report that the project's <stem>.qat gets; or the search from
// the caret for the next sentence that needs the reviewer. The document makes one from its
// review commands; the walk works through the one-sentence review picks and caret steps of
// IReviewSteps.
#pragma once
#include <string>

namespace table {
class IMyGridView;
}

namespace doc {

// What a review walk asks of its document: the picks of one sentence or grid row (the
// doc::kReview... results, with the finding in message) and the caret steps around them.
class IReviewSteps {
 public:
  virtual ~IReviewSteps() = default;
  // False when the open file is not one to review.
  virtual bool CheckTranslatableDocument() = 0;
  virtual void LeaveSegmentMarks() = 0;
  virtual void MoveCaretToStart() = 0;
  virtual void CollapseSelectionToEnd() = 0;
  virtual int ReviewCaretSentence(std::wstring& message, bool show) = 0;
  virtual int ReviewGridRow(int& row, std::wstring& message, bool show) = 0;
};

class ReviewRun {
 public:
  // gridView is the table mode's view (null outside it); report gets the walk's report and is
  // emptied by each walk when it starts.
  ReviewRun(IReviewSteps& steps, table::IMyGridView* gridView, std::wstring& report);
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

 private:
  IReviewSteps& doc_;
  table::IMyGridView* gridView_;
  std::wstring& report_;
};

}  // namespace doc
