// The dictionary browser's lines, rows and texts, and the store of an edited row.
#include "DictTestSupport.h"
#include "dict/CDict.h"
#include "dict/DictCheck.h"

namespace dict_test {
namespace {

using dict::DictCheckPresenter;
using dict::DictCheckRow;

class DictCheckTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"engkx.bnd"), {L"carbon^碳^|^n^|", L"valve^阀^|^n^|"});
  }
  void Open(const std::vector<std::wstring>& userLines) {
    WriteUtf16(Kb(L"kb.usr"), userLines);
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"12")));
    presenter.LoadEntries(holder);
  }
  dict::IDict& Member() { return *holder.member; }

  dict::CDict holder;
  DictCheckPresenter presenter;
};

TEST_F(DictCheckTest, FillGivesTheRangeTextsAndOneRowPerListedEntry) {
  struct Case {
    std::vector<std::wstring> userLines;
    // Entries put straight into the tables, as other editors leave them.
    std::vector<std::pair<std::wstring, std::wstring>> stored;
    std::wstring range, entryCount;
    std::vector<DictCheckRow> rows;
  };
  const Case cases[] = {
      {{}, {}, L"0/0", L"0", {}},
      {{L"n^pump^泵^|^n^|", L"m^carbon^碳素^|^n^|", L"n^seal^密封"},
       {},
       L"1-3/3",
       L"3",
       {{L"carbon", L"碳素", L"|", L"n", L"|"},
        {L"pump", L"泵", L"|", L"n", L"|"},
        {L"seal", L"密封", L"", L"", L""}}},
      // A value without translations lists but shows no row; a deleted head is no entry;
      // parts past the fifth are not shown.
      {{L"d^valve", L"n^long^长^a^n^r^extra^more"},
       {{L"bare", L"^assoc^n^|"}},
       L"1-2/2",
       L"2",
       {{L"long", L"长", L"a", L"n", L"r"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    holder.Close();
    presenter = {};
    Open(c.userLines);
    for (const auto& [head, value] : c.stored) {
      Member().baseTable->Set(head, value);
      Member().userFlagTable->Set(head, L"n");
    }
    presenter.LoadEntries(holder);
    presenter.Fill();
    EXPECT_EQ(presenter.rangeText, c.range);
    EXPECT_EQ(presenter.entryCountText, c.entryCount);
    EXPECT_EQ(presenter.countText, c.entryCount);
    EXPECT_EQ(presenter.rows, c.rows);
    // Filling again shows each entry once.
    presenter.Fill();
    EXPECT_EQ(presenter.rows, c.rows);
  }
}

TEST_F(DictCheckTest, OnlyAUserTableAbove20000EntriesAsksFirst) {
  Open({});
  for (int i = 0; i < 20000; ++i) Member().userFlagTable->Set(L"w" + std::to_wstring(i), L"n");
  EXPECT_FALSE(DictCheckPresenter::AsksBeforeListing(&Member()));
  Member().userFlagTable->Set(L"one more", L"n");
  EXPECT_TRUE(DictCheckPresenter::AsksBeforeListing(&Member()));
  EXPECT_FALSE(DictCheckPresenter::AsksBeforeListing(nullptr));
}

TEST_F(DictCheckTest, SaveRowStoresTheJoinedColumnsUnderTheHead) {
  Open({L"m^carbon^碳^|^n^|", L"n^long^长^a^n^r^extra"});
  presenter.Fill();
  struct Case {
    int row;
    DictCheckRow cells;
    std::wstring head, value, flag;
  };
  const Case cases[] = {
      // An edited user entry keeps its flag: the user file writes the new value.
      {0, {L"carbon", L"碳素", L"|", L"n", L"备注"}, L"carbon", L"碳素^|^n^备注", L"m"},
      // The fields the row did not show go back with it.
      {1, {L"long", L"长的", L"a", L"n", L"r"}, L"long", L"长的^a^n^r^extra", L"n"},
      // A standard entry named in column 0 becomes a user entry.
      {0, {L"valve", L"阀门", L"", L"n", L""}, L"valve", L"阀门^^n^", L"n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.value));
    EXPECT_TRUE(presenter.SaveRow(Member(), c.row, c.cells));
    EXPECT_EQ(ValueOf(Member().baseTable, c.head), c.value);
    EXPECT_EQ(ValueOf(Member().userFlagTable, c.head), c.flag);
  }
  EXPECT_EQ(presenter.modified, 1);
}

TEST_F(DictCheckTest, SaveWithoutARowOrHeadChangesNothingButMarksTheBrowser) {
  Open({L"n^pump^泵"});
  presenter.Fill();
  const std::size_t entries = Member().baseTable->Count();
  EXPECT_FALSE(presenter.SaveRow(Member(), -1, {}));
  EXPECT_EQ(presenter.modified, 1);
  EXPECT_FALSE(presenter.SaveRow(Member(), 0, {L"", L"空", L"", L"", L""}));
  EXPECT_EQ(Member().baseTable->Count(), entries);
  EXPECT_EQ(Member().modified, 0);
}

TEST_F(DictCheckTest, ANewHeadSurvivesTheDictionarysCloseAndReopen) {
  Open({L"n^pump^泵^|^n^|"});
  presenter.Fill();
  ASSERT_TRUE(presenter.SaveRow(Member(), 0, {L"fuel pump", L"燃油泵", L"|", L"n", L"|"}));
  EXPECT_EQ(ValueOf(Member().userFlagTable, L"fuel pump"), L"n");
  // Its word prefix is registered, so the sentence translation can reach the phrase.
  EXPECT_EQ(ValueOf(Member().baseTable, L"fuel"), L"");
  EXPECT_EQ(Member().modified, 1);
  holder.Close();
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"12")));
  EXPECT_EQ(ValueOf(Member().baseTable, L"fuel pump"), L"燃油泵^|^n^|");
  EXPECT_EQ(ValueOf(Member().baseTable, L"pump"), L"泵^|^n^|");
  presenter = {};
  presenter.LoadEntries(holder);
  EXPECT_EQ(presenter.entryLines,
            (std::vector<std::wstring>{L"fuel pump^燃油泵^|^n^|", L"pump^泵^|^n^|"}));
}

}  // namespace
}  // namespace dict_test
