// The continuous pre-translation from the caret on its own, over scripted per-sentence steps:
// what it writes for each step's result, where it stops, and the save at the end.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "document/CurrentSentence.h"
#include "document/PreTranslate.h"
#include "document/PreTranslateRun.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/OleRichEditCtrl.h"

namespace {

// Steps that answer a script (a result and the target the step found) and note what the run
// did with them.
class ScriptedRunSteps : public doc::IPreTranslateSteps {
 public:
  // The run is built on this same object, so the target that a step puts here is what the run then
  // hands to WritePairTarget.
  doc::CurrentSentence sentence;
  std::vector<std::pair<int, std::wstring>> script;
  std::vector<std::wstring> journal;

  bool CheckTranslatableDocument() override { return true; }
  void LeaveSegmentMarks() override { journal.push_back(L"leave marks"); }
  void MoveCaretToStart() override { journal.push_back(L"to start"); }
  void CollapseSelectionToEnd() override { journal.push_back(L"next"); }
  void SaveWorkingFile(const std::wstring& path) override { journal.push_back(L"save " + path); }
  void SetModified(bool) override {}
  // The target is stored before the result is returned, so the run finds both together. A used-up
  // script answers kStepNoSentence, which is how a run with no earlier stop comes to its end.
  int PreTranslateNextSentence(bool, bool, bool) override {
    if (next_ >= script.size()) return doc::kStepNoSentence;
    sentence.batchTarget = script[next_].second;
    return script[next_++].first;
  }
  // ADD_FAILURE marks the test failed without leaving the function, and the returned value then
  // lets the run end instead of asking for rows again.
  int PreTranslateTableRow(int, bool, bool, bool) override {
    ADD_FAILURE() << "no row is asked outside table mode";
    return doc::kStepNoSentence;
  }
  void WritePairTarget(const std::wstring& target) override { journal.push_back(L"write " + target); }
  void CheckSingleEngineSelection() override {}
  void StripMatchNoise(const std::wstring&) override {}
  void MineNewTerms() override { journal.push_back(L"mine"); }
  terms::ITerms* ProjectTerms() const override { return nullptr; }

 private:
  std::size_t next_ = 0;
};

std::string Joined(const std::vector<std::wstring>& lines) {
  std::string out;
  for (const std::wstring& line : lines) out += platform::WideToUtf8(line) + "; ";
  return out;
}

TEST(PreTranslateStepsTest, TheRunFromTheCaretWritesEachResultAndStopsWhereItMust) {
  platform::ScopedRecordingUi ui;
  // Table mode is a global switch, and with it on the run could ask for rows, which the scripted
  // steps report as a failure.
  common::SetTableMode(false);
  int slept = 0;
  // The replacement adds up the requested milliseconds instead of waiting. It holds a reference to
  // the local counter, so it must not stay installed after this test.
  doc::RunSleeper previous = doc::SetRunSleeper([&slept](int ms) { slept += ms; });
  using doc::kStepEngine, doc::kStepEngineFailed, doc::kStepLocal, doc::kStepNoBalance,
      doc::kStepNoResult, doc::kStepTranslated;
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::wstring>> script;
    std::vector<std::wstring> journal;
    int pauses;  // after failed engine calls
  };
  // In "write  " the first space belongs to the journal's prefix and the second is the blank
  // target itself. A failed call still moves on with "next" but leaves its "stale" target
  // unwritten. After kStepTranslated or kStepNoBalance there is neither a write nor a "next", only
  // the save.
  const Case cases[] = {
      {"memory, nothing, engine to the end",
       {{kStepLocal, L"A"}, {kStepNoResult, L""}, {kStepEngine, L"B"}},
       {L"leave marks", L"write A", L"next", L"write  ", L"next", L"write B", L"next", L"save p"},
       0},
      {"an engine result without a target is written as a blank",
       {{kStepEngine, L""}},
       {L"leave marks", L"write  ", L"next", L"save p"},
       0},
      {"a failed engine call writes nothing and the run goes on",
       {{kStepEngineFailed, L"stale"}, {kStepLocal, L"A"}},
       {L"leave marks", L"next", L"write A", L"next", L"save p"},
       1},
      {"a translated sentence ends the run", {{kStepTranslated, L"X"}, {kStepLocal, L"A"}},
       {L"leave marks", L"save p"}, 0},
      {"no balance ends the run", {{kStepNoBalance, L""}}, {L"leave marks", L"save p"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slept = 0;
    // A new object for each case starts the script at its first entry with an empty journal.
    ScriptedRunSteps steps;
    steps.script = c.script;
    rt::COleRichEditCtrl text;
    doc::PreTranslateRun run(steps, {text, steps.sentence}, {});
    // The result is 1 even when the run stops early, as on kStepNoBalance, so only the journal
    // tells the endings apart.
    EXPECT_EQ(run.TextFromCaret(L"p"), 1);
    EXPECT_EQ(steps.journal, c.journal) << Joined(steps.journal);
    // Each failed engine call costs one pause of 1000 ms, so the case with one failure must add up
    // to exactly 1000 and the others to 0.
    EXPECT_EQ(slept, 1000 * c.pauses);
  }
  // The checks in the loop are EXPECT, not ASSERT, so a mismatch does not skip this restoration.
  doc::SetRunSleeper(std::move(previous));
}

}  // namespace
