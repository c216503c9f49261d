// The terms of the sentence: the hint list that the engines get, the sentence term list with
// the project list it feeds, and the marker hooks of the engine road.
#include "TermsTestSupport.h"
#include "memory/TransLocal.h"

namespace {

using terms_test::Unit;

// Builds a unit whose text in the sentence can differ from its dictionary form, such as opens for
// open. The fixed association and remark make these fields visible in the joined rows.
common::CDictEntry Term(std::wstring unitText, std::wstring head, std::wstring translations,
                        std::wstring tag) {
  common::CDictEntry unit = Unit(std::move(head), std::move(translations), std::move(tag));
  unit.unit = std::move(unitText);
  unit.association = L"assoc";
  unit.remark = L"240101";
  return unit;
}

// Units tagged S, SS, ST or n|ST are listed and the article is not. The key is the text as it
// stands in the sentence, compared with case, so Check valve gets its own entry while the second
// check valve is dropped. The first alternative alone is given, the spaces around the hyphen of X
// - ray are closed up, and a term without a translation keeps an empty right side.
TEST(SentenceTermListTest, OneEntryPerUnitTextInUnitOrder) {
  const std::vector<common::CDictEntry> units = {
      Term(L"check valve", L"check valve", L"止回阀|单向阀", L"S"),
      Term(L"the", L"the", L"该", L"art"),
      Term(L"Check valve", L"check valve", L"止回阀", L"SS"),
      Term(L"check valve", L"check valve", L"单向阀", L"S"),  // the same text again
      Term(L"X - ray", L"X-ray", L"X射线", L"ST"),
      Term(L"lens", L"lens", L"", L"n|ST"),
  };
  EXPECT_EQ(terms::BuildSentenceTermList(units),
            L"check valve = 止回阀, Check valve = 止回阀, X-ray = X射线, lens = , ");
  // An entry is a whole key: "valve" is not taken for the end of "check valve".
  EXPECT_EQ(terms::BuildSentenceTermList({Term(L"check valve", L"a", L"x", L"S"),
                                          Term(L"valve", L"b", L"y", L"S")}),
            L"check valve = x, valve = y, ");
  EXPECT_EQ(terms::BuildSentenceTermList({Term(L"the", L"the", L"该", L"art")}), L"");
  EXPECT_EQ(terms::BuildSentenceTermList({}), L"");
}

// Records what the project list is asked to do, without a file behind it.
class FakeProjectTerms : public terms::ITerms {
 public:
  std::wstring BoundPath() const override { return L"p.ter"; }
  void CloseTermFile() override {}
  int OpenTermFile(const std::wstring&) override { return 1; }
  bool LoadTermFile(const std::wstring&, bool) override { return true; }
  void SaveTermFile() override { ++saves; }
  bool IsChanged() const override { return changed; }
  void SetChanged(bool value) override { changed = value; }
  // The arguments are folded into one string, so a single comparison covers the row, the mode and
  // both flags; a flag that is false leaves no word.
  std::wstring AddTerm(const std::wstring& line, int mode, bool save, bool changedFlag) override {
    added.push_back(line + L" mode " + std::to_wstring(mode) + (save ? L" save" : L"") +
                    (changedFlag ? L" changed" : L""));
    return line;
  }
  std::vector<std::wstring> added;
  int saves = 0;
  bool changed = false;
};

// Holds plain pointers to lists that it does not own; the test fixture sets them.
class FakeTermTables : public terms::ITermTables {
 public:
  void PostShowTab(int tab) override { tabs.push_back(tab); }
  terms::ITerms* ProjectTerms() override { return project; }
  terms::ITermsSent* SentenceTerms() override { return sentence; }
  std::vector<int> tabs;
  terms::ITerms* project = nullptr;
  terms::ITermsSent* sentence = nullptr;
};

// Connects the document to the fake lists through its links. The sentence list is reached both
// through termTables and through termsSent, so both must point to the same object.
class SentenceTermsTest : public terms_test::TermsDocTest {
 protected:
  SentenceTermsTest() {
    tables_.project = &project_;
    tables_.sentence = &sentence_;
    QcDoc().Links().termTables = &tables_;
    QcDoc().Links().termsSent = &sentence_;
  }
  FakeProjectTerms project_;
  fakes::FakeTermsSent sentence_;
  FakeTermTables tables_;
};

// Rows are told apart by the dictionary form and not by the text in the sentence: Check valves has
// the head check valve and adds nothing. The whole source is compared, so ar gets a row although
// car ends with it. The verb is no term, which leaves three rows from five units.
TEST_F(SentenceTermsTest, EachTermOnceIntoBothListsAndOneSave) {
  sentence_.rows = {L"old^row^^S^"};
  QcDoc().Knowledge().Entries = {
      Term(L"check valve", L"check valve", L"止回阀|单向阀", L"S"),
      Term(L"opens", L"open", L"打开", L"v"),
      Term(L"Check valves", L"check valve", L"止回阀", L"SS"),  // the same source
      Term(L"car", L"car", L"车", L"ST"),
      Term(L"ar", L"ar", L"氩", L"S"),  // ends another source, still its own
  };
  sentenceTerms_.FillSentenceTerms();
  const std::vector<std::wstring> rows = {L"check valve^止回阀|单向阀^assoc^S^240101",
                                          L"car^车^assoc^ST^240101", L"ar^氩^assoc^S^240101"};
  EXPECT_EQ(sentence_.rows, rows);
  ASSERT_EQ(project_.added.size(), 3u);
  // No " save" in the string: rows are added without saving and merely marked as changed. The file
  // is then saved once for all three, as the next line checks.
  EXPECT_EQ(project_.added[0], rows[0] + L" mode 3 changed");
  EXPECT_EQ(project_.saves, 1);
  EXPECT_EQ(tables_.tabs, std::vector<int>{terms::kSentenceTermsTab});

  // A row the sentence list refuses does not reach the project list.
  sentence_.rows = {rows[0]};
  project_.added.clear();
  QcDoc().Knowledge().Entries.resize(1);
  // Its Clear does nothing, so the row planted below is still there when the same term comes
  // again, and the add is refused.
  class RefusingList : public fakes::FakeTermsSent {
   public:
    void Clear() override {}
  } refusing;
  refusing.rows = {rows[0]};
  QcDoc().Links().termsSent = &refusing;
  sentenceTerms_.FillSentenceTerms();
  EXPECT_TRUE(project_.added.empty());
  // Still 1 from the first run: with no row passed on, the project list is not saved again.
  EXPECT_EQ(project_.saves, 1);
}

// Two kinds of empty input differ. Units without a term clear the old rows and bring the tab
// forward, while no units at all leave both the rows and the tab alone. Neither saves the project
// list.
TEST_F(SentenceTermsTest, WithoutTermsTheListIsEmptiedAndItsTabShown) {
  sentence_.rows = {L"old^row^^S^"};
  QcDoc().Knowledge().Entries = {Term(L"opens", L"open", L"打开", L"v")};
  sentenceTerms_.FillSentenceTerms();
  EXPECT_TRUE(sentence_.rows.empty());
  EXPECT_EQ(project_.saves, 0);
  EXPECT_EQ(tables_.tabs, std::vector<int>{terms::kSentenceTermsTab});
  // No analysis at all changes nothing.
  sentence_.rows = {L"old^row^^S^"};
  QcDoc().Knowledge().Entries.clear();
  sentenceTerms_.FillSentenceTerms();
  EXPECT_EQ(sentence_.rows.size(), 1u);
  EXPECT_EQ(tables_.tabs.size(), 1u);
}

TEST_F(SentenceTermsTest, HintListOfTheDocumentAndMarkersThatChangeNothing) {
  QcDoc().Knowledge().Entries = {Term(L"a - b", L"a-b", L"甲乙|乙", L"S")};
  std::wstring out = L"stale";
  // The list comes back both as the result and in the argument, whose old content is replaced and
  // not added to.
  EXPECT_EQ(sentenceTerms_.GetSentenceTermList(out), L"a-b = 甲乙, ");
  EXPECT_EQ(out, L"a-b = 甲乙, ");
  std::wstring marks = L"stale";
  // The hook returns the source as it came and empties the marks, so the restoring hook has
  // nothing to put back and returns its input too.
  EXPECT_EQ(sentenceTerms_.MarkTermsInSource(L"a - b opens", marks), L"a - b opens");
  EXPECT_EQ(marks, L"");
  EXPECT_EQ(sentenceTerms_.RestoreMarkedTerms(L"甲乙打开", marks), L"甲乙打开");
}

}  // namespace
