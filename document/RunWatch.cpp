/*
 * Holds the wait cursor and the memory's statistics flag for a long run: both start when
 * BeginStatisticsRun builds its object and end when that object is destroyed. The stop test begins
 * only with Watch, which opens the progress window fed by the caret's percentage.
 */
#include "document/RunWatch.h"

#include "document/DocGlobals.h"
#include "document/Statistics.h"
#include "document/VelumirDoc.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/document/IStatisticsRun.h"

namespace doc {

RunWatch::RunWatch(std::wstring_view title)
    : startKey_(common::LastViewKey()), progress_(platform::GetUi().BeginProgress(title, true)) {}

RunWatch::~RunWatch() = default;

bool RunWatch::StopAsked(int percent, std::wstring_view text) {
  // Keys are tested before the window, so they can still stop a run after Close has dropped
  // progress_.
  if (common::LastViewKey() != startKey_ || platform::GetUi().IsEscDown()) return true;
  return progress_ && (!progress_->Update(percent, text) || progress_->Cancelled());
}

StatisticsRunScope::StatisticsRunScope() {
  platform::GetUi().SetBusy(true);
  memory::SetStatisticsRun(true);
}

StatisticsRunScope::~StatisticsRunScope() {
  // Left to member destruction, the progress window would close only after the cursor and flag had
  // ended.
  watch.reset();
  EndBusy();
  memory::SetStatisticsRun(false);
}

void StatisticsRunScope::EndBusy() {
  // busy_ keeps the destructor from ending the cursor again after an early EndBusy.
  if (busy_) platform::GetUi().SetBusy(false);
  busy_ = false;
}

namespace {

class DocumentStatisticsRun : public IStatisticsRun {
 public:
  explicit DocumentStatisticsRun(const rt::COleRichEditCtrl& text) : text_(text) {}
  void Watch(std::wstring_view title) override { scope_.watch = std::make_unique<RunWatch>(title); }
  bool StopAsked(std::wstring_view text) override {
    // Until Watch is called the answer is false, even with Esc down.
    return scope_.watch && scope_.watch->StopAsked(CaretPercent(text_), text);
  }
  void CloseWatch() override {
    if (scope_.watch) scope_.watch->Close();
  }

 private:
  const rt::COleRichEditCtrl& text_;
  StatisticsRunScope scope_;
};

}  // namespace

std::unique_ptr<IStatisticsRun> CVelumirDoc::BeginStatisticsRun() {
  return std::make_unique<DocumentStatisticsRun>(Text());
}

void CVelumirDoc::MatchRateDistribution(const std::vector<std::wstring>& units,
                                        std::vector<std::wstring>& list) const {
  doc::BuildMatchRateDistribution(units, list);
}

FrequencyUnits CVelumirDoc::SortedFrequencyUnits(
    const std::vector<std::wstring>& frequencyList,
    const std::function<std::wstring(const std::wstring&)>& lookup,
    std::span<const std::wstring_view> functionMarks) const {
  return doc::SortFrequencyUnits(frequencyList, lookup, functionMarks);
}

int CaretPercent(const rt::COleRichEditCtrl& text) {
  const rt::Pos length = text.TextLength();
  // End 50 of length 200 gives 25; 100LL widens the product to 64 bits before dividing.
  return length <= 0 ? 100 : static_cast<int>(text.GetSel().end * 100LL / length);
}

}  // namespace doc
