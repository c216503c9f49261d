// The whole-file runs: the bilingual pre-translation from the start of the file, the
// continuous one from the caret, each over the rich-text (or Word) text or over the table's
// rows, with their counts, progress, stop test and end steps.
#include "document/PreTranslateRun.h"

#include <memory>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "document/CurrentSentence.h"
#include "document/DocGlobals.h"
#include "document/PreTranslate.h"
#include "document/RunWatch.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/ICommandTarget.h"
#include "services/ICloudServices.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"
#include "services/terms/ITerms.h"

namespace doc {

// The common start and end of every run: wait cursor, memory::BatchRun(), the engine check and
// the cloud prompt at the start; a progress window that can be cancelled; the stop test.
class PreTranslateRun::Scope {
 public:
  Scope(IPreTranslateSteps& doc, cloud::ICloudServices* cloud, int progressStart) {
    platform::GetUi().SetBusy(true);
    memory::SetBatchRun(true);
    memory::SetStatisticsSentenceNumber(progressStart);
    doc.CheckSingleEngineSelection();
    if (cloud) cloud->HandleCloudTranslationFailure(L"", 0);
    watch_ = std::make_unique<RunWatch>(L"全文预翻译");
  }
  ~Scope() {
    watch_.reset();
    memory::SetBatchRun(false);
    platform::GetUi().SetBusy(false);
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // A recorded key (the cloud prompt writes Esc) or a cancelled progress stops the run.
  bool StopHolds(int percent) {
    if (!interrupted && watch_->StopAsked(percent, L"预翻译...")) interrupted = true;
    return interrupted;
  }
  // The pause after a failed engine call, then the stop test.
  bool PauseAndTest(int percent) {
    RunSleep(1000);
    return StopHolds(percent);
  }
  void Finish() { watch_->Close(); }

  PreTranslateCounts counts;
  bool interrupted = false;

 private:
  std::unique_ptr<RunWatch> watch_;
};

namespace {

int Percent(long long done, long long all) {
  return all <= 0 ? 100 : static_cast<int>(done * 100 / all);
}

// A memory or dictionary result: its band, or the untranslated words outside the bands.
void CountLocal(PreTranslateCounts& counts, int matchValue, int words) {
  if (!counts.CountBand(matchValue, words)) counts.untranslatedWords += words;
  ++counts.memoryCount;
}

int WriteRecordOrSay(const PreTranslateCounts& counts, bool blank70, bool blank60) {
  if (WritePreTranslateRecord(common::ProjectInfoPath(), counts.RecordText(blank70, blank60))) return 1;
  platform::ShowMessage(L"无法创建_PreTrans.txt文件！");
  return 0;
}

}  // namespace

PreTranslateRun::PreTranslateRun(IPreTranslateSteps& steps, Parts parts, Options options)
    : doc_(steps),
      text_(parts.text),
      sentence_(parts.sentence),
      library_(parts.library),
      dictionary_(parts.dictionary),
      gridView_(parts.gridView),
      cloud_(parts.cloud),
      options_(options) {}

// ---------------------------------------------------------------- helpers of the runs

// The found sentence's translation into the text (a blank when none) and, when there is one,
// the pair into the project library.
void PreTranslateRun::WriteAndKeep(bool keepPair) {
  if (sentence_.batchTarget.empty()) {
    doc_.WritePairTarget(L" ");
    return;
  }
  doc_.WritePairTarget(sentence_.batchTarget);
  if (keepPair && library_)
    library_->AddProjectPair(sentence_.curUnits, sentence_.batchMatchField, sentence_.batchTarget);
}

// Saves the project term list and the dictionary's user entries when they changed.
void PreTranslateRun::SaveTermsAndUserEntries() {
  if (terms::ITerms* terms = doc_.ProjectTerms(); terms && terms->IsChanged()) {
    terms->SaveTermFile();
    terms->SetChanged(false);
  }
  if (dictionary_) dictionary_->SaveUserFile();
}

// ---------------------------------------------------------------- rich-text and Word runs

int PreTranslateRun::TextFromStart(const std::wstring& path) {
  if (common::TableMode() || !doc_.CheckTranslatableDocument()) return 0;
  doc_.LeaveSegmentMarks();
  doc_.MoveCaretToStart();
  Scope run(doc_, cloud_, -1);
  PreTranslateCounts& counts = run.counts;
  const auto percent = [this] { return CaretPercent(text_); };

  bool stop = run.StopHolds(percent());
  while (!stop) {
    const int result =
        doc_.PreTranslateNextSentence(options_.localFirst, options_.useF2, options_.useCloud);
    const int words = common::CountWords(sentence_.curWorkSource);
    bool leave = false;
    switch (result) {
      case kStepNoSentence:
        leave = true;
        break;
      case kStepNoResult:
        doc_.WritePairTarget(L" ");
        ++counts.untranslatedCount;
        counts.untranslatedWords += words;
        break;
      case kStepLocal:
        CountLocal(counts, sentence_.batchMatchValue, words);
        memory::AdvanceStatisticsSentence();
        WriteAndKeep(true);
        ++counts.untranslatedCount;
        break;
      case kStepEngine:
        memory::AdvanceStatisticsSentence();
        WriteAndKeep(true);
        ++counts.untranslatedCount;
        counts.untranslatedWords += words;
        break;
      case kStepEngineFailed:
        if (run.PauseAndTest(percent())) {
          leave = true;
          break;
        }
        memory::AdvanceStatisticsSentence();
        WriteAndKeep(false);
        ++counts.untranslatedCount;
        counts.untranslatedWords += words;
        break;
      case kStepNoBalance:
        platform::ShowMessage(L"余额不足,停止翻译", L"VELUMIR", platform::Buttons::Ok,
                              platform::Icon::Information);
        leave = true;
        break;
      case kStepTranslated:
        ++counts.alreadyCount;
        counts.alreadyWords += words;
        break;
    }
    if (result >= kStepNoResult && result <= kStepTranslated && options_.countTermPhrases)
      doc_.StripMatchNoise(sentence_.curWorkSource);
    if (leave) break;
    stop = run.StopHolds(percent());
    if (!stop) doc_.CollapseSelectionToEnd();
  }

  run.Finish();
  SaveTermsAndUserEntries();
  doc_.SaveWorkingFile(path);
  doc_.MoveCaretToStart();
  if (library_) library_->SaveProjectLibrary(common::ProjectInfoPath());
  doc_.MineNewTerms();
  const float threshold = common::TheSettings().matchRate.Threshold();
  const int written = WriteRecordOrSay(counts, threshold > 0.7f, threshold > 0.6f);
  return written && !run.interrupted ? 1 : 0;
}

int PreTranslateRun::TextFromCaret(const std::wstring& path) {
  if (common::TableMode() || !doc_.CheckTranslatableDocument()) return 0;
  doc_.LeaveSegmentMarks();
  Scope run(doc_, cloud_, -1);
  const auto percent = [this] { return CaretPercent(text_); };

  for (;;) {
    const int result =
        doc_.PreTranslateNextSentence(options_.localFirst, options_.useF2, options_.useCloud);
    if (result == kStepNoSentence || result == kStepTranslated || result == kStepNoBalance) break;
    if (result == kStepNoResult) {
      doc_.WritePairTarget(L" ");
    } else if (result == kStepLocal || result == kStepEngine) {
      memory::AdvanceStatisticsSentence();
      WriteAndKeep(true);
    } else if (result == kStepEngineFailed && run.PauseAndTest(percent())) {
      break;
    }
    if (run.StopHolds(percent())) break;
    doc_.CollapseSelectionToEnd();
  }

  run.Finish();
  SaveTermsAndUserEntries();
  doc_.SaveWorkingFile(path);
  if (library_) {
    library_->SaveProjectLibrary(path);
    library_->SaveProjectLibrary(common::ProjectInfoPath());
  }
  return run.interrupted ? 0 : 1;
}

// ---------------------------------------------------------------- table runs

// One row's result into the counts; false when the run leaves the rows.
bool PreTranslateRun::CountRow(Scope& run, int result, bool whole, int percent) {
  PreTranslateCounts& counts = run.counts;
  const int words = common::CountWords(sentence_.curWorkSource);
  switch (result) {
    case kStepNoSentence:
      return false;
    case kStepTranslated:
      if (!whole) return false;
      ++counts.alreadyCount;
      counts.alreadyWords += words;
      return true;
    case kStepLocal:
    case kStepEngine:
      if (result == kStepLocal)
        CountLocal(counts, sentence_.batchMatchValue, words);
      else
        counts.untranslatedWords += words;
      memory::AdvanceStatisticsSentence();
      if (library_ && !sentence_.batchTarget.empty())
        library_->AddProjectPair(sentence_.curUnits, sentence_.batchMatchField,
                                 sentence_.batchTarget);
      ++counts.untranslatedCount;
      return true;
    case kStepEngineFailed:
      return !run.PauseAndTest(percent);
    default:
      return true;
  }
}

// The rows from first on while no row ends the walk and the stop test does not hold.
void PreTranslateRun::WalkRows(Scope& run, int first, bool whole) {
  table::IGridCtrl& grid = *gridView_->Grid();
  for (int row = first; row < grid.RowCount(); ++row) {
    const int percent = Percent(row, grid.RowCount());
    const int result =
        doc_.PreTranslateTableRow(row, options_.localFirst, options_.useF2, options_.useCloud);
    if (!CountRow(run, result, whole, percent)) break;
    if (run.StopHolds(percent)) break;
  }
  run.Finish();
  grid.AutoSizeRows();
  doc_.SetModified(false);
}

int PreTranslateRun::RowsFromStart() {
  table::IGridCtrl* grid = gridView_ ? gridView_->Grid() : nullptr;
  if (!common::TableMode() || !grid) return 0;
  Scope run(doc_, cloud_, 0);
  WalkRows(run, 1, true);
  const std::wstring file = gridView_->BilingualPath();
  if (common::TheSettings().InDocMode()) {
    gridView_->WriteWordDocumentFile(file);
  } else {
    gridView_->WriteDocumentFile(file);
  }
  if (library_) library_->SaveProjectLibrary(common::ProjectInfoPath());
  const int written = WriteRecordOrSay(run.counts, false, false);
  return written && !run.interrupted ? 1 : 0;
}

int PreTranslateRun::RowsFromCurrent() {
  table::IGridCtrl* grid = gridView_ ? gridView_->Grid() : nullptr;
  if (!common::TableMode() || !grid) return 0;
  const int first = grid->CurrentRow();
  Scope run(doc_, cloud_, first);
  WalkRows(run, first, false);
  if (library_) library_->SaveProjectLibrary(common::ProjectInfoPath());
  return run.interrupted ? 0 : 1;
}

}  // namespace doc
