// The confirm half of the sentence cycle over a document that is nothing but its
// IConfirmDocument: the commands that move on stop at the document's gate before they touch
// the text, the grid or the translate, and in table mode they go to the grid alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "document/CurrentSentence.h"
#include "document/IConfirmDocument.h"
#include "document/SentenceConfirmation.h"
#include "fakes/FakeServices.h"
#include "memory/TransLocal.h"
#include "platform/RecordingUi.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/segments/SentenceSettings.h"
#include "services/document/IDocServices.h"
#include "services/table/IGridCtrl.h"

namespace {

// Records what the confirm asks of it; the gate answers translatable.
class RecordingConfirmDocument : public doc::IConfirmDocument {
 public:
  bool translatable = true;
  std::vector<std::wstring> calls;

  bool CheckTranslatableDocument() override {
    calls.push_back(L"gate");
    return translatable;
  }
  bool InDocMode() const override { return false; }
  word::IWordFormView* WordView() const override { return nullptr; }
  std::wstring GetSelectedText() override {
    calls.push_back(L"selected");
    return L"";
  }
  std::wstring GetSelectionAndText(rt::Pos&, rt::Pos&) override {
    calls.push_back(L"selection");
    return L"";
  }
  void RestoreSelection(rt::Pos, rt::Pos) override { calls.push_back(L"restore"); }
  std::wstring TrimSelectionText(std::wstring text) override { return text; }
  bool CheckSelectedPairMarkup(const std::wstring&) override { return true; }
  void LeaveSegmentMarks() override { calls.push_back(L"leave marks"); }
  void OnTranslateCurrentSentence() override { calls.push_back(L"translate"); }
  void SetPathName(const std::wstring&, bool) override {}
  bool SaveCurrentDocument() override {
    calls.push_back(L"save");
    return true;
  }
  memory::TransLocal& Knowledge() override { return knowledge; }
  const rt::seg::SentenceSettings& SentenceRules() const override { return rules; }
  std::wstring PairField(std::wstring_view, int) const override { return L""; }

  memory::TransLocal knowledge;
  rt::seg::FixedSentenceSettings rules;
};

// A grid that counts the moves the commands ask of it.
class MoveCountingGrid : public table::IGridCtrl {
 public:
  int nexts = 0, merges = 0;
  std::optional<table::SegmentTexts> GetCurrentSegment() override { return std::nullopt; }
  void GetCurrentRowText(std::wstring&, int) override {}
  std::optional<table::SegmentTexts> ConfirmCurrentSentence(table::SegmentTexts) override {
    return std::nullopt;
  }
  void GoToNextSentence() override { ++nexts; }
  void OnMergeNextSentence() override { ++merges; }
  void SetItemText(int, int, const std::wstring&) override {}
  void AutoSizeRows() override {}
  int CurrentRow() const override { return 1; }
  void SetCurrentRow(int) override {}
  int RowCount() const override { return 2; }
};

class SentenceConfirmationTest : public ::testing::Test {
 protected:
  SentenceConfirmationTest() {
    view_.grid = &grid_;
    links_.gridView = &view_;
  }
  ~SentenceConfirmationTest() override { common::SetTableMode(false); }

  struct Command {
    const char* name;
    std::function<void(doc::SentenceConfirmation&)> run;
  };
  static std::vector<Command> MovingOnCommands() {
    return {{"next", [](doc::SentenceConfirmation& c) { c.OnTranslateNextSentence(); }},
            {"confirm and continue", [](doc::SentenceConfirmation& c) { c.OnConfirmAndContinue(); }},
            {"add content", [](doc::SentenceConfirmation& c) { c.OnAddContent(); }}};
  }

  platform::ScopedRecordingUi ui_;
  RecordingConfirmDocument document_;
  doc::CurrentSentence sentence_;
  rt::COleRichEditCtrl text_;
  MoveCountingGrid grid_;
  fakes::FakeGridView view_;
  doc::DocumentLinks links_;
  doc::SentenceConfirmation confirmation_{document_, sentence_, text_, links_};
};

TEST_F(SentenceConfirmationTest, MovingOnStopsAtTheDocumentsGateInEitherMode) {
  document_.translatable = false;
  ASSERT_TRUE(text_.SetText(L"[*}Next sentence."));
  for (bool tableMode : {false, true}) {
    common::SetTableMode(tableMode);
    for (const Command& command : MovingOnCommands()) {
      SCOPED_TRACE(std::string(command.name) + (tableMode ? " in table mode" : ""));
      document_.calls.clear();
      text_.SetSel(0, 0);
      command.run(confirmation_);
      EXPECT_EQ(document_.calls, std::vector<std::wstring>{L"gate"});
      EXPECT_EQ(text_.GetSel().end, 0);
      EXPECT_EQ(grid_.nexts + grid_.merges, 0);
      EXPECT_TRUE(ui_.shown.empty());
    }
  }
}

TEST_F(SentenceConfirmationTest, InTableModeTheCommandsMoveTheGridAndTranslateNothing) {
  common::SetTableMode(true);
  struct Case {
    const char* name;
    std::function<void(doc::SentenceConfirmation&)> run;
    int nexts, merges;
  };
  const Case cases[] = {
      {"next", [](doc::SentenceConfirmation& c) { c.OnTranslateNextSentence(); }, 1, 0},
      // The grid's rows move on after a confirm its QC prompt stopped as well.
      {"confirm and continue", [](doc::SentenceConfirmation& c) { c.OnConfirmAndContinue(); }, 1,
       0},
      {"add content", [](doc::SentenceConfirmation& c) { c.OnAddContent(); }, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_.nexts = grid_.merges = 0;
    document_.calls.clear();
    c.run(confirmation_);
    EXPECT_EQ(grid_.nexts, c.nexts);
    EXPECT_EQ(grid_.merges, c.merges);
    // The gate is asked once (the confirm's own gate is the grid's in table mode); nothing
    // of the work view and no translate, nothing saved.
    EXPECT_EQ(document_.calls, std::vector<std::wstring>{L"gate"});
  }
}

}  // namespace
