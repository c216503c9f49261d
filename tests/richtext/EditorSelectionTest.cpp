/*
 * Checks how an Editor turns requested positions into a selection, which text and type it reports
 * for it, and how hidden runs affect both. The fixture loads the same seven-character text with a
 * hidden middle before each of its tests, so the expected positions all refer to that layout.
 * Position 7 is a caret before the final paragraph mark, and 8 is the end of a selection that
 * takes the mark in. The last test builds its own document because it needs objects.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;
using rttest::Load;

class SelectionTest : public ::testing::Test {
 protected:
  // "ab" visible, "HID" hidden, "cd" visible: positions 0-1, 2-4, 5-6; length 7.
  void SetUp() override { Load(e, {{L"ab"}, {L"HID", cf::Hidden}, {L"cd"}}); }
  Editor e;
};

TEST_F(SelectionTest, SetSelFollowsTheSelectionRules) {
  struct Case { Pos start, end; Range before; Range expected; };
  const Case cases[] = {
      {0, -1, {0, 0}, {0, 8}},     // all, the final mark included
      {-1, -1, {1, 1}, {7, 7}},    // caret at the end
      {-1, 0, {1, 6}, {6, 6}},     // selection removed: caret at its end
      {5, 1, {0, 0}, {1, 5}},      // reversed ends
      {3, -1, {0, 0}, {3, 8}},     // to the end
      {100, 200, {0, 0}, {7, 7}},  // beyond the text
      {-5, 2, {0, 0}, {0, 2}},
      {7, 8, {0, 0}, {7, 8}},      // the final mark alone
      {8, 8, {0, 0}, {7, 7}},      // no caret after the final mark
  };
  for (const Case& c : cases) {
    // The earlier selection counts when the start is -1: from 1-6 the request -1, 0 gives the
    // caret 6, so each case sets it first.
    e.SetSel(c.before.start, c.before.end);
    e.SetSel(c.start, c.end);
    EXPECT_EQ(e.GetSel(), c.expected) << c.start << "," << c.end;
  }
}

TEST_F(SelectionTest, HiddenOnlySelectionCollapsesToItsStartMixedOnesKeepHiddenText) {
  struct Case { Pos start, end; Range expected; std::wstring text; };
  const Case cases[] = {
      {2, 5, {2, 2}, L""},        // exactly the hidden run
      {3, 4, {3, 3}, L""},        // inside it
      {1, 3, {1, 3}, L"bH"},      // visible and hidden
      {0, 7, {0, 7}, L"abHIDcd"},
      {4, 6, {4, 6}, L"Dc"},
  };
  for (const Case& c : cases) {
    e.SetSel(c.start, c.end);
    EXPECT_EQ(e.GetSel(), c.expected) << c.start << "," << c.end;
    EXPECT_EQ(e.GetSelText(), c.text);
  }
}

TEST_F(SelectionTest, SelectAllTextEndsWithTheFinalMark) {
  // The selection reaches 8, one past the length, which adds the closing \r that TextLength and
  // Text leave out.
  e.SelectAll();
  EXPECT_EQ(e.GetSelText(), L"abHIDcd\r");
  EXPECT_EQ(e.TextLength(), 7);
  EXPECT_EQ(e.Text(), L"abHIDcd");
}

TEST_F(SelectionTest, SnapOutOfHiddenMovesToTheStretchBoundary) {
  // The flag gives the direction: true goes forward to the end of the hidden run, false back to
  // its start. So 3 becomes 5 and 4 becomes 2.
  EXPECT_EQ(e.SnapOutOfHidden(3, true), 5);
  EXPECT_EQ(e.SnapOutOfHidden(4, false), 2);
  EXPECT_EQ(e.SnapOutOfHidden(2, true), 2);  // boundaries stay
  EXPECT_EQ(e.SnapOutOfHidden(5, false), 5);
  EXPECT_EQ(e.SnapOutOfHidden(1, true), 1);
}

TEST(Selection, SelectionTypeCountsObjectsAndCharacters) {
  Document d;
  // Each object takes one position, so the letters are at 0-1 and the objects at 2-3. The range
  // 1-3 holds one of each kind, hence neither Multi flag is set.
  d.AppendText(L"ab", DefaultCharFormat());
  d.AppendObject(rttest::Picture("x"), DefaultCharFormat());
  d.AppendObject(rttest::Picture("y"), DefaultCharFormat());
  Editor e;
  ASSERT_TRUE(e.SetContent(d));
  struct Case { Pos start, end; std::uint32_t type; };
  const Case cases[] = {
      {1, 1, sel::Empty},
      {0, 1, sel::Text},
      {0, 2, sel::Text | sel::MultiChar},
      {2, 3, sel::Object},
      {2, 4, sel::Object | sel::MultiObject},
      {1, 3, sel::Text | sel::Object},
  };
  for (const Case& c : cases) {
    e.SetSel(c.start, c.end);
    EXPECT_EQ(e.GetSelectionType(), c.type) << c.start << "," << c.end;
  }
  e.SetSel(2, 3);
  EXPECT_EQ(e.GetSelText(), L"\uFFFC");
}
