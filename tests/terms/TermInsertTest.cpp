// The preferred target of a selected term goes where the translator worked last: the table's
// in-place editor in table mode, else the current-sentence editor or the main view; and a term
// command brings the current sentence's analysis and QC up to date.
#include "fakes/ScriptedClients.h"
#include "TermsTestSupport.h"
#include "common/CommandId.h"
#include "editor/VelumirView.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "terms/TermTables.h"

namespace {

class RecordingEditor : public editor::IInPlaceRichEdit {
 public:
  std::vector<std::wstring> events;
  void Focus() override { events.push_back(L"focus"); }
  int SetPreferredWords(std::wstring_view) override { return 0; }
  void CommitCandidate(std::wstring_view) override {}
  void ReplaceSelection(std::wstring_view text) override { events.push_back(std::wstring(text)); }
  void InitInputMethod(common::Direction, editor::InputMethodSlot, bool) override {}
  void InsertMeaning(int, const std::wstring&, const std::wstring&, const std::wstring&) override {}
};

class CurSentWithEditor : public fakes::FakeCurSent {
 public:
  RecordingEditor editor;
  editor::IInPlaceRichEdit* TargetEditor() override { return &editor; }
};

class GridWithEditor : public fakes::FakeGridView {
 public:
  RecordingEditor editor;
  editor::IInPlaceRichEdit* InPlaceEditor() override { return &editor; }
};

class TermInsertTest : public terms_test::TermsDocTest {
 protected:
  TermInsertTest() {
    QcDoc().Links().qc = &qc_;
    tables_.Project().AddTerm(L"valve^阀|活门^^S^", terms::kMergeNewFirst, false, false);
    tables_.Project().Select(0);
  }
  ~TermInsertTest() override { editor::SetLastActiveEditor(0); }
  void CompleteLinks(doc::DocumentLinks& links) override {
    TermsDocTest::CompleteLinks(links);
    links.curSent = &curSentWithEditor_;
  }

  CurSentWithEditor curSentWithEditor_;
  GridWithEditor grid_;
  terms::TermTables tables_{terms::TermDictionary([] { return static_cast<dict::CDict*>(nullptr); })};
  fakes::ScriptedTermsClient entryDialog_;
};

TEST_F(TermInsertTest, PreferredTargetGoesToTheEditorUsedLast) {
  editor::SetLastActiveEditor(editor::kInPlaceEditorActive);
  tables_.Project().OnLeftButtonUp();
  EXPECT_EQ(curSentWithEditor_.editor.events, (std::vector<std::wstring>{L"阀", L"focus"}));

  SetText(L"a gate here");
  Select(At(L"gate"), At(L"gate") + 4);
  editor::SetLastActiveEditor(editor::kMainViewActive);
  tables_.Sentence().AddTerm(L"gate^闸门|闸^^S^");
  tables_.Sentence().Select(0);
  tables_.Sentence().OnLeftButtonUp();
  EXPECT_EQ(QcDoc().Text().Text(), L"a 闸门 here");
  EXPECT_EQ(view_.activateCalls, 1);

  common::SetTableMode(true);
  QcDoc().Links().gridView = &grid_;
  tables_.Project().OnCommand(common::cmd::ID_PROJECT_TERM_INSERT);
  EXPECT_EQ(grid_.editor.events, (std::vector<std::wstring>{L"focus", L"阀", L"focus"}));
  EXPECT_EQ(curSentWithEditor_.editor.events.size(), 2u);

  // Any other editor code, or the sentence list's insert command, puts nothing anywhere.
  common::SetTableMode(false);
  editor::SetLastActiveEditor(0);
  tables_.Project().OnInsertTerm();
  tables_.Sentence().OnCommand(common::cmd::ID_PROJECT_TERM_INSERT);
  EXPECT_EQ(curSentWithEditor_.editor.events.size(), 2u);
  EXPECT_EQ(grid_.editor.events.size(), 3u);
  EXPECT_TRUE(ui_.Texts().empty());
}

TEST_F(TermInsertTest, ATermCommandRefreshesTheSentencesQc) {
  entryDialog_.answer = [](aids::AdjustMeansEntry& entry) {
    entry.word = L"gate";
    entry.translation = L"闸";
    return true;
  };
  // The project list has no file here: the add command says so and checks nothing.
  tables_.Project().OnAddTerm();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{std::wstring(terms::kNoTermFileToAdd)});
  EXPECT_EQ(qc_.sentenceChecks, 0);
  tables_.Project().Select(0);
  ui_.answers = {platform::Answer::Yes};
  tables_.Project().OnDeleteTerm();
  EXPECT_EQ(qc_.sentenceChecks, 1);
}

}  // namespace
