// The report list's model: column specs, colours that follow column inserts and deletes,
// row-state filters, the cell comparison and the sort that moves whole rows.
#include "common/ReportModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using common::ColumnAlign;
using common::ReportColumn;
using common::ReportModel;
using common::ReportRgb;

// Semicolons part the columns, commas the name, width and alignment. A missing width becomes 100;
// alignment 1 is centre, 2 right, and a number such as 7 falls back to left. Spaces before a name
// are kept, since they show in the header, while " 230" still reads as a number. An empty field is
// dropped, not skipped over: in "A,,40" the 40 moves up to second place and so is the width.
TEST(ColumnSpec, PartsGiveColumns) {
  struct Case {
    const wchar_t* spec;
    std::vector<ReportColumn> columns;
  } cases[] = {
      {L"   原文, 230;   译文, 230; 联想, 80; 词性, 50; 备注, 50",
       {{L"   原文", 230, ColumnAlign::Left},
        {L"   译文", 230, ColumnAlign::Left},
        {L" 联想", 80, ColumnAlign::Left},
        {L" 词性", 50, ColumnAlign::Left},
        {L" 备注", 50, ColumnAlign::Left}}},
      {L"Name", {{L"Name", 100, ColumnAlign::Left}}},
      {L"Mid, 50, 1;Right,60,2;Other,70,7", {{L"Mid", 50, ColumnAlign::Centre},
                                             {L"Right", 60, ColumnAlign::Right},
                                             {L"Other", 70, ColumnAlign::Left}}},
      {L";;A,,40;;", {{L"A", 40, ColumnAlign::Left}}},  // empty parts and fields dropped
      {L"", {}},
      {L";;,,;", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(common::ParseColumnSpec(c.spec), c.columns) << c.spec;
}

// A new spec starts over: the row inserted under the three old columns goes with them. A spec
// without one usable part returns false but has still cleared the columns, and InsertRow then
// answers -1 because no column can take its text.
TEST(ColumnSpec, SecondSpecReplacesFirstAndRows) {
  ReportModel m;
  ASSERT_TRUE(m.SetColumnSpec(L"A,10;B,20,1;C,30,2"));
  m.InsertRow(0, L"x");
  ASSERT_TRUE(m.SetColumnSpec(L"D,40,2"));
  EXPECT_EQ(m.Columns(), (std::vector<ReportColumn>{{L"D", 40, ColumnAlign::Right}}));
  EXPECT_EQ(m.RowCount(), 0);
  EXPECT_FALSE(m.SetColumnSpec(L";;,;"));
  EXPECT_EQ(m.ColumnCount(), 0);
  EXPECT_EQ(m.InsertRow(0, L"no column"), -1);
}

// Colours belong to cells, so an insert or delete has to shift them in each row. Red starts at
// column 1 and green at column 2; inserting at 1 moves them to 2 and 3, and deleting column 2
// takes red away and brings green back to 2.
TEST(ReportColours, FollowColumnInsertsAndDeletes) {
  const auto text = ReportRgb(1, 2, 3), window = ReportRgb(250, 250, 240);
  ReportModel m(text, window);
  m.SetColumnSpec(L"A;B;C");
  m.InsertRow(0, L"r0");
  m.InsertRow(1, L"r1");
  const auto red = ReportRgb(255, 0, 0), green = ReportRgb(0, 255, 0);
  m.SetBackColour(0, 1, red);
  m.SetBackColour(1, 2, green);
  m.SetText(0, 2, L"c");

  EXPECT_EQ(m.InsertColumn(1, {L"New", 50, ColumnAlign::Left}), 1);
  EXPECT_EQ(m.BackColour(0, 1), window);  // the new column has the system colours
  EXPECT_EQ(m.TextColour(0, 1), text);
  EXPECT_EQ(m.BackColour(0, 2), red);
  EXPECT_EQ(m.BackColour(1, 3), green);
  EXPECT_EQ(m.Text(0, 3), L"c");
  // An index past the end appends. Four columns exist by now, so 99 lands at 4, and the return
  // value tells the caller where.
  EXPECT_EQ(m.InsertColumn(99, {L"End", 50, ColumnAlign::Left}), 4);
  for (int r = 0; r < 2; ++r) EXPECT_EQ(m.Row(r).backColours.size(), 5u);

  EXPECT_TRUE(m.DeleteColumn(2));
  EXPECT_EQ(m.BackColour(0, 1), window);
  EXPECT_EQ(m.BackColour(1, 2), green);
  EXPECT_EQ(m.Text(0, 2), L"c");
  // Columns 0 to 3 are left, so 4 is one past the end. The sizes below, still four, show that the
  // refused delete removed nothing.
  EXPECT_FALSE(m.DeleteColumn(4));
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(m.Row(r).textColours.size(), 4u);
    EXPECT_EQ(m.Row(r).images.size(), 4u);
  }
}

// As a row or column index, -1 stands for all of them; other negatives such as -2 are refused, as
// are indexes equal to the row or column count.
TEST(ReportColours, AllRowsColumnsAndDefault) {
  ReportModel m(0, ReportRgb(9, 9, 9));
  m.SetColumnSpec(L"A;B");
  for (int i = 0; i < 3; ++i) m.InsertRow(i, L"r");
  const auto c = ReportRgb(10, 20, 30);
  EXPECT_TRUE(m.SetBackColour(-1, 1, c));  // a column
  EXPECT_EQ(m.BackColour(2, 1), c);
  EXPECT_EQ(m.BackColour(2, 0), ReportRgb(9, 9, 9));
  EXPECT_TRUE(m.SetBackColour(1, -1, c));  // a row
  EXPECT_EQ(m.BackColour(1, 0), c);
  // Setting the default colour makes the cells read as the background given to the constructor,
  // (9, 9, 9) here, and not as the constant itself.
  EXPECT_TRUE(m.SetBackColour(-1, -1, common::kDefaultColour));  // all, the system colour
  EXPECT_EQ(m.BackColour(1, 1), ReportRgb(9, 9, 9));
  EXPECT_FALSE(m.SetBackColour(3, 0, c));
  EXPECT_FALSE(m.SetBackColour(0, 2, c));
  EXPECT_FALSE(m.SetBackColour(-2, 0, c));
}

// Rows: 0 selected+focused, 1 checked, 2 selected+checked, 3 plain.
ReportModel StateFixture() {
  ReportModel m;
  m.SetColumnSpec(L"A;B");
  // The text of column 0 is the row's starting index, so after a delete it still tells which rows
  // survived.
  for (int i = 0; i < 4; ++i) m.InsertRow(i, std::to_wstring(i));
  m.SetRowStates(0, common::kStateSelected | common::kStateFocused);
  m.SetRowStates(1, common::kStateChecked);
  m.SetRowStates(2, common::kStateSelected | common::kStateChecked);
  return m;
}

// The bits of a filter must all hold: selected with checked leaves row 2 alone, and selected with
// not selected matches nothing. Only kStateAll overrides the bits beside it. CountRows has to
// agree with a walk by NextRow.
TEST(RowStates, FiltersOverFixture) {
  const ReportModel m = StateFixture();
  struct Case {
    int filter;
    std::vector<int> rows;
  } cases[] = {
      {common::kStateAll, {0, 1, 2, 3}},
      {common::kStateAll | common::kStateChecked, {0, 1, 2, 3}},  // 1 takes every row
      {common::kStateSelected, {0, 2}},
      {common::kStateNotSelected, {1, 3}},
      {common::kStateChecked, {1, 2}},
      {common::kStateNotChecked, {0, 3}},
      {common::kStateFocused, {0}},
      {common::kStateNotFocused, {1, 2, 3}},
      {common::kStateSelected | common::kStateChecked, {2}},
      {common::kStateSelected | common::kStateNotSelected, {}},
      {0, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    // The search begins after the row passed in, so -1 starts at the top and passing back the row
    // just found moves on. Were the start included, this loop would never end.
    for (int r = m.NextRow(c.filter, -1); r >= 0; r = m.NextRow(c.filter, r)) got.push_back(r);
    EXPECT_EQ(got, c.rows) << "filter " << c.filter;
    EXPECT_EQ(m.CountRows(c.filter), static_cast<int>(c.rows.size())) << "filter " << c.filter;
  }
  EXPECT_EQ(m.NextRow(common::kStateSelected, 0), 2);
  EXPECT_EQ(m.NextRow(common::kStateSelected, 2), -1);
}

TEST(RowStates, SettingPaintsFromCheckAndFocusIsSingle) {
  ReportModel m = StateFixture();
  // Selecting paints nothing lasting: the background follows the check state.
  EXPECT_EQ(m.BackColour(0, 1), common::kWhite);
  // Row 1 is checked but not selected and has the colour; row 0 is selected but not checked and
  // stays white.
  EXPECT_EQ(m.BackColour(1, 0), common::kSelectedRowColour);
  EXPECT_EQ(m.BackColour(2, 1), common::kSelectedRowColour);
  // Row 0 held the focus until now, so giving it to row 3 must take it away there.
  m.SetRowStates(3, common::kStateFocused);
  EXPECT_EQ(m.CountRows(common::kStateFocused), 1);
  EXPECT_EQ(m.NextRow(common::kStateFocused, -1), 3);
  // The first argument picks the rows, the second is the state they get. Rows 1 and 2 are checked,
  // hence 2, and both lose the check.
  EXPECT_EQ(m.SetStates(common::kStateChecked, common::kStateNotChecked), 2);
  EXPECT_EQ(m.CountRows(common::kStateChecked), 0);
  EXPECT_EQ(m.BackColour(1, 0), common::kWhite);
  EXPECT_FALSE(m.SetRowStates(4, common::kStateSelected));
}

// Rows 0 and 2 go. Removing row 0 moves the others up by one, so deletion must allow for the shift
// or it would hit the wrong row.
TEST(RowStates, DeleteByFilter) {
  ReportModel m = StateFixture();
  EXPECT_EQ(m.DeleteRows(common::kStateSelected), 2);
  ASSERT_EQ(m.RowCount(), 2);
  EXPECT_EQ(m.Text(0, 0), L"1");
  EXPECT_EQ(m.Text(1, 0), L"3");
  EXPECT_EQ(m.DeleteRows(common::kStateAll), 2);
  EXPECT_EQ(m.RowCount(), 0);
}

// The texts of one column after sorting a list of them.
std::vector<std::wstring> Sorted(std::vector<std::wstring> texts, bool ascending, int column = 1) {
  ReportModel m;
  m.SetColumnSpec(L"A;B");
  for (size_t i = 0; i < texts.size(); ++i) {
    m.InsertRow(static_cast<int>(i), L"row");
    m.SetText(static_cast<int>(i), column, texts[i]);
  }
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
  EXPECT_TRUE(m.Sort(column, ascending));
  std::vector<std::wstring> out;
  for (int i = 0; i < m.RowCount(); ++i) out.push_back(m.Text(i, column));
  return out;
}

// Digits alone count as hex, so "10" is 16 and comes after "9" but before "1F", 31. A percent sign
// rules hex out and the numbers decide: 2.5, 3, 10. As text, digits come before capitals and
// capitals before small letters.
TEST(ReportSort, ComparisonKindsBothWays) {
  struct Case {
    const char* name;
    std::vector<std::wstring> texts, ascending;
  } cases[] = {
      {"hex", {L"10", L"1F", L"9"}, {L"9", L"10", L"1F"}},
      {"percent and number", {L"10%", L"2.5%", L"3"}, {L"2.5%", L"3", L"10%"}},
      {"iso dates", {L"2024-03-01", L"2023-12-31 23:59", L"2024-02-29 10:00:00"},
       {L"2023-12-31 23:59", L"2024-02-29 10:00:00", L"2024-03-01"}},
      {"mixed text", {L"cherry", L"apple", L"Banana", L"10%"},
       {L"10%", L"Banana", L"apple", L"cherry"}},
      {"empty is text", {L"5", L"", L"3"}, {L"", L"3", L"5"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sorted(c.texts, true), c.ascending) << c.name;
    // The exact mirror can be expected because no case holds two equal texts.
    std::vector<std::wstring> descending(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(Sorted(c.texts, false), descending) << c.name;
  }
}

// The kind is chosen for each pair, not for the column. "1e3" would be hex beside another hex
// text, but "999.5" is not hex, so both are read as numbers and 1000 is the greater. "x9" follows
// "x10" because 9 is compared with 1.
TEST(ReportSort, PairRules) {
  struct Case {
    const wchar_t *a, *b;
    int order;
  } cases[] = {
      {L"9", L"10", -1},      // hex 9 < 16
      {L"1F", L"20", -1},     // hex 31 < 32
      {L"10", L"2.5%", 1},    // not both hex: numbers 10 > 2.5
      {L"1e3", L"999.5", 1},  // 1e3 and 999.5 as numbers
      {L"abc", L"abd", -1},   // hex
      {L"x9", L"x10", 1},     // text
      {L"a", L"a", 0},
      {L"5%%", L"4", 1},      // two "%" is text: "5%%" after "4"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(common::CompareCellTexts(c.a, c.b), c.order);
    // Swapping the arguments must flip the sign, or the sort's result would depend on which cell
    // it happened to pass first.
    EXPECT_EQ(common::CompareCellTexts(c.b, c.a), -c.order);
  }
}

// Dates in the user's own format (the C locale's month/day/year here) sort by date, where the
// texts would sort the other way.
TEST(ReportSort, DatesInTheUsersFormat) {
  const char* before = std::getenv("LC_ALL");
  // Copied before setenv, which may overwrite or free the string getenv pointed to.
  const std::string saved = before ? before : "";
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(Sorted({L"03/01/24", L"12/31/23"}, true), (std::vector<std::wstring>{L"12/31/23", L"03/01/24"}));
  EXPECT_EQ(Sorted({L"03/01/2024", L"12/31/2023"}, true),
            (std::vector<std::wstring>{L"12/31/2023", L"03/01/2024"}));
  // A variable that was unset is removed again, not left empty. The checks above are EXPECTs, so a
  // failure still reaches this restore.
  if (before) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST(ReportSort, MovesWholeRows) {
  ReportModel m;
  m.SetColumnSpec(L"A;B;C");
  const std::vector<std::wstring> keys = {L"c", L"a", L"b"};
  for (int i = 0; i < 3; ++i) {
    m.InsertRow(i, L"r" + keys[i]);
    if (i == 0) m.SetRowStates(0, common::kStateSelected | common::kStateFocused);  // "c"

    m.SetText(i, 1, keys[i]);
    m.SetText(i, 2, L"z" + keys[i]);
    m.SetBackColour(i, 2, ReportRgb(i * 10, 0, 0));
    m.SetTextColour(i, 1, ReportRgb(0, i * 10, 0));
    m.SetImage(i, 0, i);
  }
  ASSERT_TRUE(m.Sort(1, true));
  // The starting index of the row now at each place. Place 1 holds "b", which was row 2, so its
  // background in column 2 must be (20, 0, 0).
  const int from[] = {1, 2, 0};  // "a", "b", "c"
  for (int i = 0; i < 3; ++i) {
    const std::wstring& k = keys[from[i]];
    EXPECT_EQ(m.Text(i, 0), L"r" + k);
    EXPECT_EQ(m.Text(i, 1), k);
    EXPECT_EQ(m.Text(i, 2), L"z" + k);
    EXPECT_EQ(m.BackColour(i, 2), ReportRgb(from[i] * 10, 0, 0));
    EXPECT_EQ(m.TextColour(i, 1), ReportRgb(0, from[i] * 10, 0));
    EXPECT_EQ(m.Image(i, 0), from[i]);
  }
  // Selection and focus were set on "c" at index 0 and must travel with it to the last place.
  EXPECT_EQ(m.NextRow(common::kStateSelected, -1), 2);
  EXPECT_EQ(m.NextRow(common::kStateFocused, -1), 2);
}

// The check state is the first key and the text the second. Ascending gives b, c unchecked and
// then a, d checked; descending reverses both keys, giving d, a, c, b.
TEST(ReportSort, ColumnZeroByCheckThenText) {
  ReportModel m;
  m.SetColumnSpec(L"A;B");
  const wchar_t* texts[] = {L"d", L"b", L"c", L"a"};
  for (int i = 0; i < 4; ++i) m.InsertRow(i, texts[i]);
  m.SetRowStates(0, common::kStateChecked);  // "d"
  m.SetRowStates(3, common::kStateChecked);  // "a"
  ASSERT_TRUE(m.Sort(0, true));
  std::wstring order;
  for (int i = 0; i < 4; ++i) order += m.Text(i, 0);
  EXPECT_EQ(order, L"bcad");  // unchecked first
  ASSERT_TRUE(m.Sort(0, false));
  order.clear();
  for (int i = 0; i < 4; ++i) order += m.Text(i, 0);
  EXPECT_EQ(order, L"dacb");
  EXPECT_FALSE(m.Sort(2, true));
  EXPECT_FALSE(m.Sort(-1, true));
}

TEST(ReportSort, ClickDirectionAndUnsortedMarks) {
  ReportModel m;
  m.SetColumnSpec(L"A;B;C");
  m.InsertRow(0, L"x");
  // Asking changes nothing; it is Sort that records the column and direction. The next line asks
  // again and must get the same answer.
  EXPECT_TRUE(m.NextSortAscending(1));
  m.Sort(1, m.NextSortAscending(1));
  EXPECT_FALSE(m.NextSortAscending(1));  // a second click reverses
  m.Sort(1, m.NextSortAscending(1));
  EXPECT_TRUE(m.NextSortAscending(1));   // a third sorts ascending again
  EXPECT_TRUE(m.NextSortAscending(2));   // another column starts ascending
  // Leaves the column sorted ascending, where the next click would give descending. Only so does
  // the true below prove that the mark was reset.
  m.Sort(1, true);
  m.SetText(0, 2, L"y");                 // setting a text marks the list unsorted
  EXPECT_EQ(m.SortColumn(), -1);
  EXPECT_TRUE(m.NextSortAscending(1));
  m.Sort(1, true);
  m.InsertRow(1, L"z");                  // so does inserting a row
  EXPECT_TRUE(m.NextSortAscending(1));
}

TEST(ReportSort, QuickSortHandlesEqualAndOrderedRuns) {
  for (int n : {0, 1, 2, 7, 1000}) {
    for (int pattern = 0; pattern < 3; ++pattern) {
      std::vector<int> values(n), order(n);
      for (int i = 0; i < n; ++i) {
        // The three patterns are all equal, already in order, and scattered with repeats: 7919
        // leaves 41 on division by 101, so the values run 0, 41, 82, 22.
        values[i] = pattern == 0 ? 5 : pattern == 1 ? i : (i * 7919) % 101;
        order[i] = i;
      }
      // Both bounds are inclusive, so n = 0 passes the range 0 to -1, which must be taken as
      // empty.
      common::MiddlePivotQuickSort(order, 0, n - 1, [&](int a, int b) {
        return values[a] < values[b] ? -1 : values[a] > values[b] ? 1 : 0;
      });
      for (int i = 1; i < n; ++i) ASSERT_LE(values[order[i - 1]], values[order[i]]) << n;
      // Order alone would also pass if one index had overwritten another; counting shows that each
      // is still there once.
      std::vector<int> seen(n, 0);
      for (int i : order) ++seen[i];
      for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], 1);
    }
  }
}

}  // namespace
