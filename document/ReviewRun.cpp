// The review walks over the whole file and their tally into the report.
#include "document/ReviewRun.h"

#include <utility>

#include "document/DocGlobals.h"
#include "document/Review.h"
#include "platform/ui.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"

namespace doc {
namespace {

struct ReviewTally {
  int untranslated = 0;
  int problems = 0;
  std::wstring entries;
  // Counts a pick's result; false when the walk ends.
  bool Add(const ReviewPick& pick, int number) {
    if (pick.result == kReviewNone) return false;
    if (pick.result == kReviewClean) return true;
    ++(pick.result == kReviewUntranslated ? untranslated : problems);
    entries += L"句" + std::to_wstring(number) + L": " + pick.message + L"\n";
    return true;
  }
  std::wstring Report(int total) const {
    return L"总句子数：" + std::to_wstring(total) + L"\n其中未翻译句子数：" +
           std::to_wstring(untranslated) + L"\n其中有问题句子数：" + std::to_wstring(problems) +
           L"\n\n" + entries;
  }
};

struct BusyCursor {
  BusyCursor() { platform::GetUi().SetBusy(true); }
  ~BusyCursor() { platform::GetUi().SetBusy(false); }
};

}  // namespace

ReviewRun::ReviewRun(IReviewSteps& steps, table::IMyGridView* gridView, std::wstring report)
    : doc_(steps), gridView_(gridView), report_(std::move(report)) {}

int ReviewRun::AllRows() {
  table::IGridCtrl* grid = gridView_ ? gridView_->Grid() : nullptr;
  if (!common::TableMode() || !grid) return 0;
  BusyCursor busy;
  memory::SetStatisticsSentenceNumber(0);
  report_.clear();
  ReviewTally tally;
  int n = 0;
  for (int row = 1; row < grid->RowCount(); ++row) {
    ++n;
    if (!tally.Add(doc_.ReviewGridRow(row, false), n)) break;
  }
  report_ = tally.Report(n);
  return 1;
}

int ReviewRun::AllSentences() {
  if (common::TableMode() || !doc_.CheckTranslatableDocument()) return 0;
  doc_.LeaveSegmentMarks();
  doc_.MoveCaretToStart();
  BusyCursor busy;
  int n = -1;
  memory::SetStatisticsSentenceNumber(-1);
  report_.clear();
  ReviewTally tally;
  for (;;) {
    ++n;
    if (!tally.Add(doc_.ReviewCaretSentence(false), n)) break;
    doc_.CollapseSelectionToEnd();
  }
  report_ = tally.Report(n);
  return 1;
}

int ReviewRun::NextStop() {
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = gridView_ ? gridView_->Grid() : nullptr)
      grid->GoToNextSentence();
    return kReviewNone;
  }
  doc_.LeaveSegmentMarks();
  BusyCursor busy;
  report_.clear();
  doc_.CollapseSelectionToEnd();
  for (;;) {
    const int result = doc_.ReviewCaretSentence(false).result;
    if (result != kReviewClean) return result;
    doc_.CollapseSelectionToEnd();
  }
}

}  // namespace doc
