// The whole-file runs: the bilingual pre-translation from the start of the file, the
// continuous one from the caret, each over the rich-text (or Word) text or over the table's
// rows, with their counts, progress, stop test and end steps; and the three commands.
#include <algorithm>
#include <memory>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "document/DocGlobals.h"
#include "document/PreTranslate.h"
#include "document/RunWatch.h"
#include "document/VelumirDoc.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "services/AppServices.h"
#include "services/CloudServices.h"
#include "services/TableServices.h"
#include "services/TermServices.h"

namespace doc {
namespace {

namespace keys = common::settings::keys;
constexpr wchar_t kRunsTip[] = L"温馨提示";

// The reference goes to the live switches in the application core, so what SettleEngines or the
// settings dialog changes there is seen by the next call.
const app::CloudSwitches& RunsSwitches() { return app::TheApp().cloudSwitches; }
bool AccountEnginesOn() { return RunsSwitches().cloudApiEnabled || RunsSwitches().giftTrafficEnabled; }

// The common start and end of every run: wait cursor, BatchRunActive, the engine check and
// the cloud prompt at the start; a progress window that can be cancelled; the stop test.
class RunScope {
 public:
  // The busy state and the batch flag go up before the engine check and the cloud prompt, so both
  // already run as part of a batch. The text runs pass -1 as progressStart, so the first
  // ++RunProgress gives 0; the table runs pass 0 or the row they start from.
  RunScope(CVelumirDoc& doc, int progressStart) {
    platform::GetUi().SetBusy(true);
    BatchRunActive = true;
    RunProgress = progressStart;
    doc.CheckSingleEngineSelection();
    if (cloud::ICloudServices* cloud = doc.Links().cloud) cloud->HandleCloudTranslationFailure(L"", 0);
    watch_ = std::make_unique<RunWatch>(L"全文预翻译");
  }
  // Undoes the constructor in reverse on every way out of a run. The return expression of the run
  // is worked out before this, so it can still read interrupted and counts.
  ~RunScope() {
    watch_.reset();
    BatchRunActive = false;
    platform::GetUi().SetBusy(false);
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

  // A recorded key (the cloud prompt writes Esc) or a cancelled progress stops the run.
  bool StopHolds(int percent) {
    // The flag latches: once a stop was seen, the watch is not asked again and each later test
    // holds. The runs read it at the end to choose their result.
    if (!interrupted && watch_->StopAsked(percent, L"预翻译...")) interrupted = true;
    return interrupted;
  }
  // The pause after a failed engine call, then the stop test.
  bool PauseAndTest(int percent) {
    // The pause comes before the test, so the answer tells the state after the wait and the caller
    // can leave without handling the failed sentence.
    RunSleep(1000);
    return StopHolds(percent);
  }
  // Takes the progress window down before the saving steps. StopHolds is for the time before this
  // call; the runs make no stop test after it.
  void Finish() { watch_->Close(); }

  PreTranslateCounts counts;
  bool interrupted = false;

 private:
  std::unique_ptr<RunWatch> watch_;
};

int Percent(long long done, long long all) {
  // Rounds down: row 3 of 8 gives 300 / 8 = 37. An empty total counts as finished, which also
  // keeps the division from zero. The long long parameters keep done * 100 from overflowing an
  // int.
  return all <= 0 ? 100 : static_cast<int>(done * 100 / all);
}

}  // namespace

// ---------------------------------------------------------------- helpers of the runs

namespace {

// The found sentence's translation into the text (a blank when none) and, when there is one,
// the pair into the project library.
void WriteAndKeep(CVelumirDoc& doc, memory::SentLib* library, bool keepPair) {
  // Without a translation a single blank goes into the text and the library is left alone,
  // whatever keepPair says.
  if (doc.batchTarget.empty()) {
    doc.WritePairTarget(L" ");
    return;
  }
  doc.WritePairTarget(doc.batchTarget);
  // keepPair is false after a failed engine call, so what the record then holds reaches the text
  // but not the project library.
  if (keepPair && library) library->AddProjectPair(doc.curUnits, doc.batchMatchField, doc.batchTarget);
}

// A memory or dictionary result: its band, or the untranslated words outside the bands.
void CountLocal(PreTranslateCounts& counts, int matchValue, int words) {
  // A 12-word sentence whose match value falls in no band adds 12 to untranslatedWords; inside a
  // band CountBand takes the words itself. Either way memoryCount grows by one, so callers must
  // not add the words again.
  if (!counts.CountBand(matchValue, words)) counts.untranslatedWords += words;
  ++counts.memoryCount;
}

// Saves the project term list and the dictionary's user entries when they changed.
void SaveTermsAndUserEntries(CVelumirDoc& doc, dict::IDict* dictionary) {
  // There may be no project term list. Clearing the changed flag after the save lets the next run
  // skip the file until a term changes again.
  if (terms::ITerms* terms = doc.ProjectTerms(); terms && terms->IsChanged()) {
    terms->SaveTermFile();
    terms->SetChanged(false);
  }
  if (dictionary) dictionary->SaveUserFile();
}

// The int result is what the whole-file runs fold into their own: 0 here makes the run return 0
// even when each sentence was handled.
int WriteRecordOrSay(const PreTranslateCounts& counts, bool blank70, bool blank60) {
  if (WritePreTranslateRecord(ProjectInfoPath, counts.RecordText(blank70, blank60))) return 1;
  platform::ShowMessage(L"无法创建_PreTrans.txt文件！");
  return 0;
}

}  // namespace

void CVelumirDoc::MineNewTerms() {
  // The empty test has to come before the lines below, which read the first character of the code.
  // A code starting with 1 mines English, one with 2 Chinese, and others mine nothing.
  if (termNew != 1 || !links_.termMining || common::DirectionCode.empty()) return;
  if (common::DirectionCode[0] == L'1') links_.termMining->MineNewTermsEnglish();
  if (common::DirectionCode[0] == L'2') links_.termMining->MineNewTermsChinese();
}

// ---------------------------------------------------------------- rich-text and Word runs

int CVelumirDoc::PreTranslateDocument(const std::wstring& path, bool localFirst, bool useF2,
                                      bool useCloud) {
  // Tested before the scope exists, so a refused run returns 0 without a wait cursor, a prompt or
  // a progress window.
  if (TableMode || !CheckTranslatableDocument()) return 0;
  LeaveSegmentMarks();
  MoveCaretToStart();
  RunScope run(*this, -1);
  PreTranslateCounts& counts = run.counts;
  memory::SentLib* library = OpenSentenceLibrary();
  const auto percent = [this] { return CaretPercent(text_); };

  // The cloud prompt in the scope's constructor may already have recorded Esc. Testing before the
  // first sentence means such a run translates nothing, yet still passes through the end steps
  // below.
  bool stop = run.StopHolds(percent());
  while (!stop) {
    const int result = PreTranslateNextSentence(localFirst, useF2, useCloud);
    // The step has just filled the current-sentence fields, so the words are counted here once for
    // all the cases that need them.
    const int words = common::CountWords(curWorkSource);
    bool leave = false;
    switch (result) {
      case kStepNoSentence:
        leave = true;
        break;
      case kStepNoResult:
        WritePairTarget(L" ");
        ++counts.untranslatedCount;
        counts.untranslatedWords += words;
        break;
      case kStepLocal:
        // CountLocal has already placed the words, so this case adds only to the sentence count.
        // untranslatedCount therefore covers the memory hits too: one hit raises both memoryCount
        // and untranslatedCount.
        CountLocal(counts, batchMatchValue, words);
        ++RunProgress;
        WriteAndKeep(*this, library, true);
        ++counts.untranslatedCount;
        break;
      case kStepEngine:
        ++RunProgress;
        WriteAndKeep(*this, library, true);
        ++counts.untranslatedCount;
        counts.untranslatedWords += words;
        break;
      case kStepEngineFailed:
        // The inner break leaves only the switch; leave is what ends the loop. A sentence given up
        // here is neither written nor counted.
        if (run.PauseAndTest(percent())) {
          leave = true;
          break;
        }
        ++RunProgress;
        // Reached when the user let the run go on after the failure: the sentence gets its text or
        // a blank, and its words count as untranslated.
        WriteAndKeep(*this, library, false);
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
    // The range test leans on the numeric order of the kStep constants, so a new result value must
    // be placed with this line in mind. It uses the same termNew switch as MineNewTerms, which
    // runs once after the loop.
    if (result >= kStepNoResult && result <= kStepTranslated && termNew == 1)
      StripMatchNoise(curWorkSource);
    if (leave) break;
    stop = run.StopHolds(percent());
    // Moves the caret past the sentence just handled so that the next step searches on from there.
    // After a stop it is not needed, as the end steps send the caret to the start.
    if (!stop) CollapseSelectionToEnd();
  }

  // From here on the steps run for an interrupted run as well, so the sentences done so far are
  // saved and recorded; only the return value tells the difference.
  run.Finish();
  SaveTermsAndUserEntries(*this, DictionaryMember());
  SaveWorkingFile(path);
  MoveCaretToStart();
  if (library) library->SaveProjectLibrary(ProjectInfoPath);
  MineNewTerms();
  // The two flags are separate tests: a threshold of 0.75 sets both, 0.65 sets only the second,
  // and 0.5 sets neither.
  const int written = WriteRecordOrSay(counts, common::MatchThreshold > 0.7f,
                                       common::MatchThreshold > 0.6f);
  return written && !run.interrupted ? 1 : 0;
}

int CVelumirDoc::ContinuePreTranslateDocument(const std::wstring& path, bool localFirst,
                                              bool useF2, bool useCloud) {
  // Unlike the run from the start, this one leaves the caret where the user put it, keeps no
  // counts and writes no record file.
  if (TableMode || !CheckTranslatableDocument()) return 0;
  LeaveSegmentMarks();
  RunScope run(*this, -1);
  memory::SentLib* library = OpenSentenceLibrary();
  const auto percent = [this] { return CaretPercent(text_); };

  for (;;) {
    const int result = PreTranslateNextSentence(localFirst, useF2, useCloud);
    // An already translated sentence ends the run, so it fills the stretch from the caret to the
    // next translated sentence and does not skip over it.
    if (result == kStepNoSentence || result == kStepTranslated || result == kStepNoBalance) break;
    if (result == kStepNoResult) {
      WritePairTarget(L" ");
    } else if (result == kStepLocal || result == kStepEngine) {
      ++RunProgress;
      WriteAndKeep(*this, library, true);
    } else if (result == kStepEngineFailed && run.PauseAndTest(percent())) {
      break;
    }
    // A failed engine call that was not stopped also arrives here: nothing is written for that
    // sentence, and the caret moves on past it.
    if (run.StopHolds(percent())) break;
    CollapseSelectionToEnd();
  }

  run.Finish();
  SaveTermsAndUserEntries(*this, DictionaryMember());
  SaveWorkingFile(path);
  // The library is saved twice, once under the path of the working file and once under the
  // project's info path.
  if (library) {
    library->SaveProjectLibrary(path);
    library->SaveProjectLibrary(ProjectInfoPath);
  }
  return run.interrupted ? 0 : 1;
}

// ---------------------------------------------------------------- table runs

namespace {

// One row's result into the counts; false when the run leaves the rows.
bool CountRow(CVelumirDoc& doc, RunScope& run, memory::SentLib* library, int result, bool whole,
              int percent) {
  PreTranslateCounts& counts = run.counts;
  const int words = common::CountWords(doc.curWorkSource);
  switch (result) {
    case kStepNoSentence:
      return false;
    case kStepTranslated:
      // whole tells the two table runs apart: the run over all rows counts a translated row and
      // goes on, while the run from the current row ends at it.
      if (!whole) return false;
      ++counts.alreadyCount;
      counts.alreadyWords += words;
      return true;
    case kStepLocal:
    case kStepEngine:
      if (result == kStepLocal)
        CountLocal(counts, doc.batchMatchValue, words);
      else
        counts.untranslatedWords += words;
      ++RunProgress;
      // An empty target is never stored, so the library gets no pair without a translation. The
      // row still counts as handled below.
      if (library && !doc.batchTarget.empty())
        library->AddProjectPair(doc.curUnits, doc.batchMatchField, doc.batchTarget);
      ++counts.untranslatedCount;
      return true;
    case kStepEngineFailed:
      // True from PauseAndTest means stop, so it is turned round to fit this function's "go on"
      // result. The failed row enters no count.
      return !run.PauseAndTest(percent);
    default:
      return true;
  }
}

// The rows from first on while no row ends the walk and the stop test does not hold.
void WalkRows(CVelumirDoc& doc, RunScope& run, table::IGridCtrl& grid, int first, bool whole,
              bool localFirst, bool useF2, bool useCloud, memory::SentLib* library) {
  // The row count is read afresh on each pass, so the walk keeps to the grid's present size.
  for (int row = first; row < grid.RowCount(); ++row) {
    // Taken before the row is worked on, so it shows the share of rows behind it: row 3 of 12
    // gives 25, and the last row, 11, gives 91.
    const int percent = Percent(row, grid.RowCount());
    const int result = doc.PreTranslateTableRow(row, localFirst, useF2, useCloud);
    // The row goes into the counts before the stop test, so a stop after a finished row does not
    // lose it from the record.
    if (!CountRow(doc, run, library, result, whole, percent)) break;
    if (run.StopHolds(percent)) break;
  }
  run.Finish();
  // Done once after the walk rather than for each row, and also when the walk was cut short.
  grid.AutoSizeRows();
  doc.SetModified(false);
}

}  // namespace

int CVelumirDoc::PreTranslateTable(const std::wstring& path, bool localFirst, bool useF2,
                                   bool useCloud) {
  (void)path;
  table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
  if (!TableMode || !grid) return 0;
  RunScope run(*this, 0);
  memory::SentLib* library = OpenSentenceLibrary();
  // The walk starts at row 1, so row 0 is left out; RunPreTranslateCommand keeps the same lower
  // bound for the current row.
  WalkRows(*this, run, *grid, 1, true, localFirst, useF2, useCloud, library);
  const std::wstring file = links_.gridView->BilingualPath();
  if (common::WorkMode == L"Doc") {
    links_.gridView->WriteWordDocumentFile(file);
  } else {
    links_.gridView->WriteDocumentFile(file);
  }
  if (library) library->SaveProjectLibrary(ProjectInfoPath);
  // The table record blanks neither band, whatever the match threshold is.
  const int written = WriteRecordOrSay(run.counts, false, false);
  return written && !run.interrupted ? 1 : 0;
}

int CVelumirDoc::ContinuePreTranslateTable(const std::wstring& path, bool localFirst, bool useF2,
                                           bool useCloud) {
  (void)path;
  table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
  if (!TableMode || !grid) return 0;
  // Read once before the run starts, because both the progress number and the walk begin from this
  // row.
  const int first = grid->CurrentRow();
  RunScope run(*this, first);
  memory::SentLib* library = OpenSentenceLibrary();
  WalkRows(*this, run, *grid, first, false, localFirst, useF2, useCloud, library);
  if (library) library->SaveProjectLibrary(ProjectInfoPath);
  return run.interrupted ? 0 : 1;
}

// ---------------------------------------------------------------- commands

namespace {

using TableRun = int (CVelumirDoc::*)(const std::wstring&, bool, bool, bool);

// The table run keeps the table's current row; the text run needs a bilingual file.
void RunPreTranslateCommand(CVelumirDoc& doc, TableRun tableRun, TableRun textRun) {
  // All four runs share one signature so that a pair of member pointers can be passed in here;
  // this is why the table runs take a path they don't use.
  const bool local = common::TheSettings().localTmFirst.On();
  const bool f2 = RunsSwitches().f2Enabled != 0;
  if (TableMode) {
    table::IGridCtrl* grid = doc.Links().gridView ? doc.Links().gridView->Grid() : nullptr;
    if (!grid) return;
    // The walk may move the grid's current row, so it is remembered here and set again afterwards.
    // A current row of 0 or below becomes 1.
    const int row = std::max(1, grid->CurrentRow());
    (doc.*tableRun)(doc.currentFilePath, local, f2, AccountEnginesOn());
    grid->SetCurrentRow(row);
    return;
  }
  // The text runs make this same test but return 0 silently; asking first lets the command tell
  // the user why nothing happens.
  if (!doc.CheckTranslatableDocument()) {
    platform::ShowMessage(L"只有在双语文件（_Bil)中才能进行此项操作", kRunsTip, platform::Buttons::Ok,
                          platform::Icon::Information);
    return;
  }
  (doc.*textRun)(doc.currentFilePath, local, f2, AccountEnginesOn());
}

// The F2 engine, the selected account engines and the gift traffic.
int SelectedEngineKinds() {
  int selected = 0;
  // Each non-zero flag adds one. With F2 on, two engines selected and the gift traffic on, the
  // result is 1 + 2 + 1 = 4.
  for (std::int32_t flag : app::TheApp().engineSelection) selected += flag != 0;
  return (RunsSwitches().f2Enabled != 0) + selected + (RunsSwitches().giftTrafficEnabled != 0);
}

bool Ask(std::wstring_view question, std::wstring_view caption) {
  return platform::ShowMessage(question, caption, platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes;
}

// The engine questions of the full-text command; false when the command ends there.
bool SettleEngines(CVelumirDoc& doc) {
  app::AppCore& core = app::TheApp();
  // Without a cloud client the balance is 0.0, so the gift traffic is not switched on below.
  const double balance = core.cloud ? core.cloud->GetGiftTrafficBalance() : 0.0;
  // Gift traffic is turned on, and kept in the settings, only when neither F2 nor the account
  // engines are on. The count below is then at least 1, so the question about a missing engine is
  // not asked.
  if (balance > 0.01 && !RunsSwitches().cloudApiEnabled && !RunsSwitches().f2Enabled) {
    core.cloudSwitches.giftTrafficEnabled = 1;
    common::settings::WriteNumber(keys::Traffic, 1);
  }
  int kinds = SelectedEngineKinds();
  // Answering no goes on without a cloud engine and returns true. Answering yes opens the
  // settings, and the command ends only if still nothing is selected afterwards.
  if (kinds == 0) {
    if (Ask(L"未选择云翻译引擎，是否选择？", kRunsTip)) {
      doc.ribbonCommand = 1;
      ShowPreTranslationSettings(&doc);
      doc.ribbonCommand = 0;
      if (SelectedEngineKinds() == 0) return false;
    }
  } else if (kinds > 1) {
    // Declining keeps the several engines as they are, and the run goes ahead with them.
    if (Ask(L"选择了两个或以上云翻译引擎（可能导致双倍费用），是否重新选择？", kRunsTip)) {
      ShowPreTranslationSettings(&doc);
      if (SelectedEngineKinds() == 0) return false;
    }
  }
  return true;
}

}  // namespace

void CVelumirDoc::OnPreTranslate() {
  RunPreTranslateCommand(*this, &CVelumirDoc::PreTranslateTable, &CVelumirDoc::PreTranslateDocument);
}

void CVelumirDoc::OnContinuousPreTranslate() {
  RunPreTranslateCommand(*this, &CVelumirDoc::ContinuePreTranslateTable,
                         &CVelumirDoc::ContinuePreTranslateDocument);
}

void CVelumirDoc::OnFullTextPreTranslate() {
  if (TableMode) return;
  ribbonCommand = 1;
  const bool go = SettleEngines(*this);
  int result = 0;
  // The switches are read when the lambda is called, after SettleEngines may have changed them,
  // and not where it is defined.
  const auto run = [&] {
    result = PreTranslateDocument(currentFilePath, common::TheSettings().localTmFirst.On(),
                                  RunsSwitches().f2Enabled != 0, AccountEnginesOn());
  };
  if (go) {
    if (paragraphMode == 1) {
      run();
    } else if (Ask(L"将段落标记设置为断句符，以便逐段全文翻译吗？", L"VELUMIR")) {
      // Paragraph marks split sentences for this one run only; the mode goes back to 0 as soon as
      // the run returns.
      paragraphMode = 1;
      run();
      paragraphMode = 0;
    } else {
      run();
    }
  }
  ribbonCommand = 0;
  // result is still 0 when SettleEngines ended the command, so the closing message appears only
  // after a run that returned 1.
  if (result != 1) return;
  platform::ShowMessage(
      L"本项目全文预翻译已完成，目前显示的双语文件为系统规定的格式；\n"
      L"点击“双语”面板中的“上下”或“表格”，可上下分段或表格左右显示。\n"
      L"点击“译文”面板中的“导出译文”可导出显示另存译文。\n\n"
      L"Tips:\n通过“项目”菜单面板可查看本项目和更多功能操作；\n"
      L"进入“翻译”菜单面板，可对本翻译项目进行专业精确的翻译编辑和审校\n"
      L"按鼠标右键也可选择相关的功能操作。",
      kRunsTip, platform::Buttons::Ok, platform::Icon::Information);
}

void CVelumirDoc::AddPreTranslateCommands() {
  commands_.Add(kPreTranslateCommand, [this] { OnPreTranslate(); });
  commands_.Add(kContinuousPreTranslateCommand, [this] { OnContinuousPreTranslate(); });
  commands_.Add(kFullTextPreTranslateCommand, [this] { OnFullTextPreTranslate(); },
                [this](app::CommandState& state) {
                  const std::wstring path = GetPathName();
                  // The full-text command is greyed out in table mode and for paths holding either
                  // mark: "a_Ref.rtf" disables it, while "a_Ref2.rtf" does not, because the dot is
                  // part of the match.
                  state.enabled = !TableMode && path.find(L"_Ref.") == std::wstring::npos &&
                                  path.find(L"_Tar.") == std::wstring::npos;
                });
}

}  // namespace doc
