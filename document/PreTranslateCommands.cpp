// The document's pre-translation commands: the bilingual pre-translation from the start of the
// file, the continuous one from the caret and the full-text one with its engine questions, each
// run by a PreTranslateRun over the text or the table's rows.
#include <algorithm>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "document/DocGlobals.h"
#include "document/PreTranslate.h"
#include "document/PreTranslateRun.h"
#include "document/VelumirDoc.h"
#include "platform/ui.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/ICommandTarget.h"
#include "services/ICloudServices.h"
#include "services/IDocumentClient.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"

namespace cmd = common::cmd;

namespace doc {
namespace {

namespace keys = common::settings::keys;
constexpr wchar_t kRunsTip[] = L"温馨提示";

// Handed out by reference, so each call sees the switches as they are now, including changes made
// in the settings dialog in between.
const app::CloudSwitches& RunsSwitches() { return Client().App().cloudSwitches; }
// The runs have a single cloud flag, so account engines and gift traffic are joined here: either
// one turns it on.
bool AccountEnginesOn() { return RunsSwitches().cloudApiEnabled || RunsSwitches().giftTrafficEnabled; }

}  // namespace

// ---------------------------------------------------------------- the runs

namespace {

// The document's per-sentence steps and writers, as a pre-translation run takes them.
class DocumentPreTranslateSteps final : public IPreTranslateSteps {
 public:
  explicit DocumentPreTranslateSteps(CVelumirDoc& doc) : doc_(doc) {}
  bool CheckTranslatableDocument() override { return doc_.CheckTranslatableDocument(); }
  void LeaveSegmentMarks() override { doc_.LeaveSegmentMarks(); }
  void MoveCaretToStart() override { doc_.MoveCaretToStart(); }
  void CollapseSelectionToEnd() override { doc_.CollapseSelectionToEnd(); }
  void SaveWorkingFile(const std::wstring& path) override { doc_.SaveWorkingFile(path); }
  void SetModified(bool modified) override { doc_.SetModified(modified); }
  int PreTranslateNextSentence(bool localFirst, bool useF2, bool useCloud) override {
    return doc_.PreTranslateNextSentence(localFirst, useF2, useCloud);
  }
  int PreTranslateTableRow(int row, bool localFirst, bool useF2, bool useCloud) override {
    return doc_.PreTranslateTableRow(row, localFirst, useF2, useCloud);
  }
  void WritePairTarget(const std::wstring& target) override { doc_.WritePairTarget(target); }
  void CheckSingleEngineSelection() override { doc_.CheckSingleEngineSelection(); }
  void StripMatchNoise(const std::wstring& text) override { doc_.StripMatchNoise(text); }
  void MineNewTerms() override { doc_.MineNewTerms(); }
  terms::ITerms* ProjectTerms() const override { return doc_.ProjectTerms(); }

 private:
  // Not owned. The adapter lives on the stack of RunPreTranslation, inside a call on this same
  // document.
  CVelumirDoc& doc_;
};

}  // namespace

// Builds the steps and the run for one walk and returns the walk's result code. The walk picks the
// run's start and whether it goes over text or rows. Both objects end with this call, so the walk
// must not keep the run.
int CVelumirDoc::RunPreTranslation(const std::function<int(PreTranslateRun&)>& walk,
                                   bool localFirst, bool useF2, bool useCloud) {
  DocumentPreTranslateSteps steps(*this);
  // The library, the dictionary and the new-term switch are fetched anew for each run, so a change
  // between two runs takes effect with the next one.
  PreTranslateRun run(steps,
                      {text_, sentence_, OpenSentenceLibrary(), DictionaryMember(),
                       links_.gridView, links_.cloud},
                      {localFirst, useF2, useCloud, switches_.termNew});
  return walk(run);
}

int CVelumirDoc::PreTranslateDocument(const std::wstring& path, bool localFirst, bool useF2,
                                      bool useCloud) {
  // The lambda may hold path by reference because the walk has finished before this call returns.
  return RunPreTranslation([&](PreTranslateRun& run) { return run.TextFromStart(path); },
                           localFirst, useF2, useCloud);
}

int CVelumirDoc::ContinuePreTranslateDocument(const std::wstring& path, bool localFirst,
                                              bool useF2, bool useCloud) {
  return RunPreTranslation([&](PreTranslateRun& run) { return run.TextFromCaret(path); },
                           localFirst, useF2, useCloud);
}

// The table runs write the table's own bilingual file, whatever path says.
int CVelumirDoc::PreTranslateTable(const std::wstring& path, bool localFirst, bool useF2,
                                   bool useCloud) {
  (void)path;
  return RunPreTranslation([](PreTranslateRun& run) { return run.RowsFromStart(); }, localFirst,
                           useF2, useCloud);
}

int CVelumirDoc::ContinuePreTranslateTable(const std::wstring& path, bool localFirst, bool useF2,
                                           bool useCloud) {
  (void)path;
  return RunPreTranslation([](PreTranslateRun& run) { return run.RowsFromCurrent(); }, localFirst,
                           useF2, useCloud);
}

// ---------------------------------------------------------------- commands

namespace {

using TableRun = int (CVelumirDoc::*)(const std::wstring&, bool, bool, bool);

// The table run keeps the table's current row; the text run needs a bilingual file.
void RunPreTranslateCommand(CVelumirDoc& doc, TableRun tableRun, TableRun textRun) {
  const bool local = common::TheSettings().localTmFirst.On();
  const bool f2 = RunsSwitches().f2Enabled != 0;
  if (common::TableMode()) {
    table::IGridCtrl* grid = doc.Links().gridView ? doc.Links().gridView->Grid() : nullptr;
    if (!grid) return;
    // A current row of 0 or below is raised to 1. The value is for restoring the row afterwards
    // and is not passed to the run, which finds its own starting row.
    const int row = std::max(1, grid->CurrentRow());
    (doc.*tableRun)(doc.CurrentFilePath(), local, f2, AccountEnginesOn());
    grid->SetCurrentRow(row);
    return;
  }
  if (!doc.CheckTranslatableDocument()) {
    platform::ShowMessage(L"只有在双语文件（_Bil)中才能进行此项操作", kRunsTip, platform::Buttons::Ok,
                          platform::Icon::Information);
    return;
  }
  (doc.*textRun)(doc.CurrentFilePath(), local, f2, AccountEnginesOn());
}

// The F2 engine, the selected account engines and the gift traffic.
int SelectedEngineKinds() {
  int selected = 0;
  // Each engine with a flag other than 0 adds one. F2 on, two engines selected and gift traffic
  // off give 3. The flags count whether or not cloudApiEnabled is set.
  for (std::int32_t flag : Client().App().engineSelection) selected += flag != 0;
  return (RunsSwitches().f2Enabled != 0) + selected + (RunsSwitches().giftTrafficEnabled != 0);
}

bool Ask(std::wstring_view question, std::wstring_view caption) {
  return platform::ShowMessage(question, caption, platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes;
}

// The engine questions of the full-text command; false when the command ends there.
bool SettleEngines(CVelumirDoc& doc) {
  app::AppCore& core = Client().App();
  // Without a cloud client the balance is 0, so the gift traffic is not switched on below.
  const double balance = core.cloud ? core.cloud->GetGiftTrafficBalance() : 0.0;
  // With a balance above 0.01 and neither account engines nor F2 on, the gift traffic is switched
  // on and stored without asking. The count below is then at least 1, so the question about a
  // missing engine does not come up.
  if (balance > 0.01 && !RunsSwitches().cloudApiEnabled && !RunsSwitches().f2Enabled) {
    core.cloudSwitches.giftTrafficEnabled = 1;
    common::settings::WriteNumber(keys::Traffic, 1);
  }
  // Counted after the switch above, which can raise the number.
  int kinds = SelectedEngineKinds();
  if (kinds == 0) {
    // Answering No still lets the command go on. After Yes, the command ends when the dialog
    // leaves the count at 0.
    if (Ask(L"未选择云翻译引擎，是否选择？", kRunsTip)) {
      doc.SetRibbonCommand(true);
      ShowPreTranslationSettings(&doc);
      doc.SetRibbonCommand(false);
      if (SelectedEngineKinds() == 0) return false;
    }
  } else if (kinds > 1) {
    // No keeps the selection. After Yes, several engines may still be on; just an empty selection
    // ends the command.
    if (Ask(L"选择了两个或以上云翻译引擎（可能导致双倍费用），是否重新选择？", kRunsTip)) {
      ShowPreTranslationSettings(&doc);
      if (SelectedEngineKinds() == 0) return false;
    }
  }
  return true;
}

}  // namespace

void CVelumirDoc::OnPreTranslate() {
  // The table run comes first and the text run second; both have the same type, so the compiler
  // would accept them swapped.
  RunPreTranslateCommand(*this, &CVelumirDoc::PreTranslateTable, &CVelumirDoc::PreTranslateDocument);
}

void CVelumirDoc::OnContinuousPreTranslate() {
  RunPreTranslateCommand(*this, &CVelumirDoc::ContinuePreTranslateTable,
                         &CVelumirDoc::ContinuePreTranslateDocument);
}

void CVelumirDoc::OnFullTextPreTranslate() {
  if (common::TableMode()) return;
  ribbonCommand_ = true;
  const bool go = SettleEngines(*this);
  // Stays 0 when the engine questions end the command, which also keeps the closing message away.
  int result = 0;
  // The switches are read when the lambda runs, after SettleEngines, so changes made during its
  // questions count for this run.
  const auto run = [&] {
    result = PreTranslateDocument(currentFilePath_, common::TheSettings().localTmFirst.On(),
                                  RunsSwitches().f2Enabled != 0, AccountEnginesOn());
  };
  if (go) {
    if (switches_.paragraphMode) {
      run();
    } else if (Ask(L"将段落标记设置为断句符，以便逐段全文翻译吗？", L"VELUMIR")) {
      // Paragraph mode is set on the flag itself and for this run alone; it is known to be off
      // here, so false restores it. With the mode already on, the question is not asked.
      switches_.paragraphMode = true;
      run();
      switches_.paragraphMode = false;
    } else {
      run();
    }
  }
  ribbonCommand_ = false;
  // Any result other than 1 ends without the message, as the text announces a finished
  // pre-translation.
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
  commands_.Add(cmd::ID_BIL_PRETRANS, [this] { OnPreTranslate(); });
  commands_.Add(cmd::ID_BIL_TRANS_BLOCK, [this] { OnContinuousPreTranslate(); });
  // The full-text command alone of the three has a state handler; the other two check the mode and
  // the file when they run.
  commands_.Add(cmd::ID_START_TRANS, [this] { OnFullTextPreTranslate(); },
                [this](app::CommandState& state) {
                  // The path is searched for the marks with their dot, so "Pump_Ref.rtf" and
                  // "Pump_Tar.rtf" disable the command while "Pump_Reference.rtf" does not. Table
                  // mode disables it too, in line with the early return of the handler.
                  const std::wstring path = GetPathName();
                  state.enabled = !common::TableMode() && path.find(L"_Ref.") == std::wstring::npos &&
                                  path.find(L"_Tar.") == std::wstring::npos;
                });
}

}  // namespace doc
