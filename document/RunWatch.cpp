#include "document/RunWatch.h"

#include "document/DocGlobals.h"
#include "richtext/OleRichEditCtrl.h"

namespace doc {

RunWatch::RunWatch(std::wstring_view title)
    : startKey_(LastViewKey), progress_(platform::GetUi().BeginProgress(title, true)) {}

RunWatch::~RunWatch() = default;

bool RunWatch::StopAsked(int percent, std::wstring_view text) {
  if (LastViewKey != startKey_ || platform::GetUi().IsEscDown()) return true;
  return progress_ && (!progress_->Update(percent, text) || progress_->Cancelled());
}

StatisticsRunScope::StatisticsRunScope() {
  platform::GetUi().SetBusy(true);
  StatisticsRunActive = true;
}

StatisticsRunScope::~StatisticsRunScope() {
  watch.reset();
  EndBusy();
  StatisticsRunActive = false;
}

void StatisticsRunScope::EndBusy() {
  if (busy_) platform::GetUi().SetBusy(false);
  busy_ = false;
}

int CaretPercent(const rt::COleRichEditCtrl& text) {
  const rt::Pos length = text.TextLength();
  return length <= 0 ? 100 : static_cast<int>(text.GetSel().end * 100LL / length);
}

}  // namespace doc
