// The review walks on their own, over scripted picks: the report of a walk over every
// sentence, the search for the next sentence that needs the reviewer, and the walks that do
// not start.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "document/Review.h"
#include "document/ReviewRun.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

// Picks that answer a script, one result and message per sentence, and a journal of the
// caret steps between them.
class ScriptedSteps : public doc::IReviewSteps {
 public:
  std::vector<std::pair<int, std::wstring>> picks;
  bool translatable = true;
  std::wstring journal;  // L: marks left, S: caret to the start, C: collapsed, P: a pick

  bool CheckTranslatableDocument() override { return translatable; }
  void LeaveSegmentMarks() override { journal += L'L'; }
  void MoveCaretToStart() override { journal += L'S'; }
  void CollapseSelectionToEnd() override { journal += L'C'; }
  doc::ReviewPick ReviewCaretSentence(bool show) override {
    EXPECT_FALSE(show);
    journal += L'P';
    if (next_ >= picks.size()) return {doc::kReviewNone};
    const auto& [result, message] = picks[next_++];
    return {result, message};
  }
  doc::ReviewPick ReviewGridRow(int, bool) override {
    ADD_FAILURE() << "no grid row is picked outside table mode";
    return {doc::kReviewNone};
  }

 private:
  std::size_t next_ = 0;
};

constexpr int kClean = doc::kReviewClean;
constexpr int kUntranslated = doc::kReviewUntranslated;
constexpr int kProblem = doc::kReviewProblem;

TEST(ReviewRunTest, AWalkOverEverySentenceTalliesItsPicks) {
  platform::ScopedRecordingUi ui;
  common::SetTableMode(false);
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::wstring>> picks;
    std::wstring report;
    std::wstring journal;
  };
  const Case cases[] = {
      {"no sentence", {}, L"总句子数：0\n其中未翻译句子数：0\n其中有问题句子数：0\n\n", L"LSP"},
      {"all clean",
       {{kClean, L""}, {kClean, L""}},
       L"总句子数：2\n其中未翻译句子数：0\n其中有问题句子数：0\n\n",
       L"LSPCPCP"},
      // Sentences are numbered from 0; a finding is listed under its number.
      {"an untranslated and a flagged sentence",
       {{kClean, L""}, {kUntranslated, L"未翻译"}, {kProblem, L"术语不一致"}},
       L"总句子数：3\n其中未翻译句子数：1\n其中有问题句子数：1\n\n句1: 未翻译\n句2: 术语不一致\n",
       L"LSPCPCPCP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSteps steps;
    steps.picks = c.picks;
    doc::ReviewRun run(steps, nullptr, L"the last walk's");
    EXPECT_EQ(run.AllSentences(), 1);
    EXPECT_EQ(run.Report(), c.report) << platform::WideToUtf8(run.Report());
    EXPECT_EQ(steps.journal, c.journal);
  }
}

TEST(ReviewRunTest, TheSearchStopsAtTheFirstSentenceThatIsNotClean) {
  platform::ScopedRecordingUi ui;
  common::SetTableMode(false);
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::wstring>> picks;
    int result;
    std::wstring journal;
  };
  const Case cases[] = {
      {"the next sentence", {{kProblem, L"x"}}, kProblem, L"LCP"},
      {"after two clean ones", {{kClean, L""}, {kClean, L""}, {kUntranslated, L"y"}},
       kUntranslated, L"LCPCPCP"},
      {"none to the end", {{kClean, L""}}, doc::kReviewNone, L"LCPCP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSteps steps;
    steps.picks = c.picks;
    doc::ReviewRun run(steps, nullptr, L"the last walk's");
    EXPECT_EQ(run.NextStop(), c.result);
    EXPECT_EQ(run.Report(), L"");
    EXPECT_EQ(steps.journal, c.journal);
  }
}

TEST(ReviewRunTest, WalksThatDoNotStartLeaveTheReport) {
  platform::ScopedRecordingUi ui;
  struct Case {
    const char* name;
    bool tableMode;
    bool translatable;
    bool rows;  // the walk over the grid's rows, else over the sentences
  } cases[] = {
      {"sentences of a file not to review", false, false, false},
      {"sentences in table mode", true, true, false},
      {"rows outside table mode", false, true, true},
      {"rows without a grid", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common::SetTableMode(c.tableMode);
    ScriptedSteps steps;
    steps.translatable = c.translatable;
    doc::ReviewRun run(steps, nullptr, L"the last walk's");
    EXPECT_EQ(c.rows ? run.AllRows() : run.AllSentences(), 0);
    EXPECT_EQ(run.Report(), L"the last walk's");
    EXPECT_EQ(steps.journal, L"");
  }
  common::SetTableMode(false);
}

}  // namespace
