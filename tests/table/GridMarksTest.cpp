// The mark walk of the table: marks found down and up the chosen column across rows, in source
// and target, taken off one by one and all at once, with the end-of-search messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/RecordingUi.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/table/IEditGrid.h"
#include "services/table/GridMarkSettings.h"
#include "support/MarkSpans.h"
#include "table/GridMarks.h"
#include "table/GridModel.h"

namespace {

using namespace table;
using Spans = test_support::MarkSpans;

// Stands for a background that is not the mark colour, such as one that came with the text.
constexpr rt::ColorRef kYellow = rt::Rgb(255, 255, 0);

// The text as RTF with the spans in the mark colour (or another background).
std::wstring Marked(const std::wstring& text, const Spans& spans, rt::ColorRef colour = kMarkColour) {
  rt::COleRichEditCtrl ed;
  // The callers pass plain text without an RTF header, so the span positions count the characters
  // as written in the literal.
  ed.SetRtf(text);
  // Spans are half open: {1, 4} colours "bcd" of "abcdef". With no spans the text comes back
  // unmarked.
  for (auto [a, b] : spans) {
    ed.SetSel(a, b);
    ed.SetBackColor(colour, false);
  }
  std::wstring rtf;
  ed.GetRtf(rtf, true);
  return rtf;
}

Spans MarksOf(const std::wstring& rtf) { return test_support::MarksIn(rtf); }

// A start inside a mark cuts it in two: from 4 in {2, 6} the forward search gives {4, 6} and the
// backward one {2, 4}. At the end of a mark, forward finds nothing and backward the whole span.
TEST(GridMarksTest, FindsMarksForwardAndBackwardInOneCell) {
  struct Case {
    const char* name;
    std::wstring text;
    Spans marks;
    rt::Pos from;
    // Empty when no mark lies in that direction.
    std::optional<MarkSpan> forward, backward;
  };
  const std::vector<Case> cases = {
      {"whole text", L"abcdef", {{0, 6}}, 0, MarkSpan{0, 6}, std::nullopt},
      {"whole text from the end", L"abcdef", {{0, 6}}, 6, std::nullopt, MarkSpan{0, 6}},
      {"two marks from between", L"abcdefgh", {{1, 3}, {5, 7}}, 4, MarkSpan{5, 7}, MarkSpan{1, 3}},
      {"inside a mark", L"abcdefgh", {{2, 6}}, 4, MarkSpan{4, 6}, MarkSpan{2, 4}},
      {"no mark", L"abcdef", {}, 3, std::nullopt, std::nullopt},
      {"mark at the end", L"abcdef", {{4, 6}}, 0, MarkSpan{4, 6}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::COleRichEditCtrl ed;
    ed.SetRtf(Marked(c.text, c.marks));
    EXPECT_EQ(FindMarkForward(ed.Doc(), c.from), c.forward);
    EXPECT_EQ(FindMarkBackward(ed.Doc(), c.from), c.backward);
  }
}

TEST(GridMarksTest, AnotherBackgroundIsNoMark) {
  const std::wstring yellow = Marked(L"abcdef", {{1, 4}}, kYellow);
  EXPECT_TRUE(MarksOf(yellow).empty());
  // The range fits the coloured text exactly, so the refusal is due to the colour alone.
  EXPECT_FALSE(RemoveMark(yellow, 1, 4));
  EXPECT_FALSE(RemoveMark(Marked(L"abcdef", {{1, 4}}), 2, 2));  // an empty range
}

// Rows 1..3: source and target marked apart, so a walk of one column never meets the other's.
struct MarkedGrid {
  platform::ScopedRecordingUi ui;
  GridModel grid;
  // Built on grid, so it has to stay declared below it.
  GridMarks marks{grid};
  MarkedGrid() {
    // Rows and columns must exist before the texts are set, because SetItemText refuses a cell
    // outside the grid.
    grid.SetColumnCount(5);
    grid.SetRowCount(4);
    grid.SetFixedRowCount(1);
    grid.SetItemText(1, 1, Marked(L"source one", {{0, 6}}));
    // Two marks in one cell, "target" at 0 to 6 and "two" at 11 to 14, make the walk continue
    // within a row before it moves on. Row 2 has no mark, so the walk must also cross an empty
    // row.
    grid.SetItemText(1, 3, Marked(L"target one two", {{0, 6}, {11, 14}}));
    grid.SetItemText(2, 1, L"plain source");
    grid.SetItemText(2, 3, L"plain target");
    grid.SetItemText(3, 1, Marked(L"source three", {{7, 12}}));
    grid.SetItemText(3, 3, Marked(L"target three", {{0, 12}}));
  }
  std::pair<int, MarkSpan> Found() const {
    // The cast is there because MarkSearch() is called on a const grid; the record is just read.
    const GridMarkSearch& s = const_cast<GridModel&>(grid).MarkSearch();
    return {s.row, MarkSpan{s.start, s.end}};
  }
};

// For column 3 the walk down gives "target" and "two" in row 1, skips row 2 and ends with the
// whole of row 3. The next call returns false, shows one message and leaves no mark found.
TEST(GridMarksTest, NextAndPreviousWalkTheChosenColumnOnly) {
  struct Case {
    int column;
    std::vector<std::pair<int, MarkSpan>> down;
  };
  const std::vector<Case> cases = {
      {1, {{1, {0, 6}}, {3, {7, 12}}}},
      {3, {{1, {0, 6}}, {1, {11, 14}}, {3, {0, 12}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    MarkedGrid g;
    g.grid.chosenColumn = c.column;
    for (const auto& expected : c.down) {
      ASSERT_TRUE(g.marks.NextMark());
      EXPECT_EQ(g.Found(), expected);
      EXPECT_TRUE(g.marks.MarkFound());
    }
    EXPECT_FALSE(g.marks.NextMark());
    EXPECT_FALSE(g.marks.MarkFound());
    ASSERT_EQ(g.ui.shown.size(), 1u);
    EXPECT_EQ(g.ui.shown[0].text, kNoMarkBelow);
    EXPECT_EQ(g.ui.shown[0].caption, kMarkCaption);

    // Up from the end of the last row: the same marks in the other order.
    MarkedGrid up;
    up.grid.chosenColumn = c.column;
    // Only the row is set by hand; the first step up must then give the last mark of row 3, {7,
    // 12} in column 1 or {0, 12} in column 3.
    up.grid.MarkSearch().row = 3;
    for (auto it = c.down.rbegin(); it != c.down.rend(); ++it) {
      ASSERT_TRUE(up.marks.PreviousMark());
      EXPECT_EQ(up.Found(), *it);
    }
    EXPECT_FALSE(up.marks.PreviousMark());
    ASSERT_EQ(up.ui.shown.size(), 1u);
    EXPECT_EQ(up.ui.shown[0].text, kNoMarkAbove);
    EXPECT_EQ(up.ui.shown[0].caption, kMarkCaption);
  }
}

// Each of the two walks shows its own message, and the search row stays at -1, so a refused call
// does not move the starting point. Removing all marks returns 0 and flags no change.
TEST(GridMarksTest, WithoutAChosenColumnNothingIsSearched) {
  MarkedGrid g;
  g.grid.chosenColumn = -1;
  EXPECT_FALSE(g.marks.NextMark());
  EXPECT_FALSE(g.marks.PreviousMark());
  ASSERT_EQ(g.ui.shown.size(), 2u);
  EXPECT_EQ(g.ui.shown[0].text, kChooseColumnFirst);
  EXPECT_EQ(g.grid.MarkSearch().row, -1);
  EXPECT_EQ(g.marks.RemoveAllMarks(), 0);
  EXPECT_EQ(g.grid.changedText, 0u);
}

TEST(GridMarksTest, UnmarkTakesOffTheFoundMarkOnly) {
  MarkedGrid g;
  g.grid.chosenColumn = 3;
  ASSERT_TRUE(g.marks.NextMark());
  ASSERT_TRUE(g.marks.NextMark());  // "two" of row 1
  ASSERT_TRUE(g.marks.UnmarkFound());
  // The other mark in the same cell has to survive, which shows that the found span is cleared and
  // not the whole cell.
  EXPECT_EQ(MarksOf(g.grid.GetItemText(1, 3)), (Spans{{0, 6}}));
  EXPECT_EQ(g.grid.changedText, unsigned(kTargetUnsaved));
  EXPECT_EQ(MarksOf(g.grid.GetItemText(1, 1)), (Spans{{0, 6}}));
  // The walk goes on after the removed mark.
  ASSERT_TRUE(g.marks.NextMark());
  // Row 3 follows, not "target" in row 1 again: rewriting the cell must not set the walk back to
  // its start.
  EXPECT_EQ(g.Found(), (std::pair<int, MarkSpan>{3, {0, 12}}));
}

// The fixture has two marks in column 1 and three in column 3, the counts expected here. The
// changed flag must name the cleared column alone.
TEST(GridMarksTest, RemoveAllClearsTheChosenColumnAndEndsWithOneMessage) {
  struct Case {
    int column;
    int removed;
    unsigned flags;
  };
  for (const Case& c : {Case{1, 2, kSourceUnsaved}, Case{3, 3, kTargetUnsaved}}) {
    SCOPED_TRACE(c.column);
    MarkedGrid g;
    const int other = c.column == 1 ? 3 : 1;
    // Copies of the other column's RTF, with row 1 at index 0. Comparing the whole strings also
    // catches a cell that was rewritten without losing a mark.
    std::vector<std::wstring> before;
    for (int row = 1; row < 4; ++row) before.push_back(g.grid.GetItemText(row, other));
    g.grid.chosenColumn = c.column;
    EXPECT_EQ(g.marks.RemoveAllMarks(), c.removed);
    for (int row = 1; row < 4; ++row) {
      EXPECT_TRUE(MarksOf(g.grid.GetItemText(row, c.column)).empty()) << row;
      EXPECT_EQ(g.grid.GetItemText(row, other), before[row - 1]) << row;
    }
    // The cell in row 2 had no mark and must still hold the very string it was given, not RTF read
    // back from a control.
    EXPECT_EQ(g.grid.GetItemText(2, c.column), c.column == 1 ? L"plain source" : L"plain target");
    EXPECT_EQ(g.grid.changedText, c.flags);
    ASSERT_EQ(g.ui.shown.size(), 1u);
    EXPECT_EQ(g.ui.shown[0].text, kNoMarkBelow);
    // A second run finds nothing and changes nothing.
    g.grid.changedText = 0;
    EXPECT_EQ(g.marks.RemoveAllMarks(), 0);
    EXPECT_EQ(g.grid.changedText, 0u);
    // The recorder still holds the first message, so 2 means that the empty run shows its end
    // message too.
    EXPECT_EQ(g.ui.shown.size(), 2u);
  }
}

}  // namespace
