// A review walk over the whole file: every sentence from the start, or every grid row, picked
// silently and tallied into the report that the project's <stem>.qat gets; or the search from
// the caret for the next sentence that needs the reviewer. The document makes one from its
// review commands; the walk works through the document's one-sentence review picks.
#pragma once
#include <string>

namespace table {
class IMyGridView;
}

namespace doc {

class CVelumirDoc;

// What the review commands keep between two commands: the last walk's report, the translate
// prompt's "translate without asking" box, and whether a review confirm forces the QC checks
// (not while it is a step of confirm-and-next).
struct ReviewState {
  std::wstring report;
  bool autoTranslate = false;
  bool confirmWithQc = true;
};

class ReviewRun {
 public:
  // gridView is the table mode's view (null outside it); report gets the walk's report and is
  // emptied by each walk when it starts.
  ReviewRun(CVelumirDoc& document, table::IMyGridView* gridView, std::wstring& report);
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
  CVelumirDoc& doc_;
  table::IMyGridView* gridView_;
  std::wstring& report_;
};

}  // namespace doc
