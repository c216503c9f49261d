#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "richtext/Editor.h"
#include "richtext/PlainText.h"

using namespace rt;

TEST(EditorReplaceAt, TheSelectionMovesWithTheEditAndNobodyHearsOfIt) {
  struct Case {
    Range sel;
    Pos a, b;
    std::wstring text;
    Range after;
  };
  const Case cases[] = {
      {{1, 2}, 4, 4, L"XY", {1, 2}},  // in front of the edit: stays
      {{5, 6}, 2, 2, L"XY", {7, 8}},  // behind: moves by what came in
      {{5, 6}, 1, 3, L"", {3, 4}},    // behind a deletion: moves back
      {{3, 3}, 3, 3, L"XY", {3, 3}},  // a caret at the insertion point stays in front
      {{2, 4}, 1, 5, L"Z", {1, 1}},   // swallowed by the replaced range: collapses to its start
      {{2, 6}, 3, 4, L"XYZ", {2, 8}}, // the edit inside the selection widens it
  };
  for (const Case& c : cases) {
    Editor e;
    ASSERT_TRUE(e.SetText(L"abcdefgh"));
    e.SetSel(c.sel.start, c.sel.end);
    int heard = 0;
    e.AddSelectionListener([&](Range) { ++heard; });
    const auto in = e.ReplaceRangeAt(c.a, c.b, c.text);
    ASSERT_TRUE(in);
    EXPECT_EQ(*in, (Range{c.a, c.a + static_cast<Pos>(c.text.size())}));
    EXPECT_EQ(e.GetSel(), c.after) << c.a << "," << c.b;
    EXPECT_EQ(heard, 0);
  }
}

TEST(EditorReplaceAt, FragmentsKeepTheirFormatsAndProtectionStillDecides) {
  Editor e;
  rttest::Load(e, {{L"ab", cf::Protected}, {L"cd", 0}});
  e.SetProtectionHook(MarkupGuardHook());
  const Document bold = rttest::Build({{L"B", cf::Bold}});
  EXPECT_FALSE(e.ReplaceRangeAt(1, 1, bold));  // between two protected characters
  EXPECT_EQ(e.Text(), L"abcd");
  {
    ProtectMarkupOff off;
    const auto in = e.ReplaceRangeAt(1, 1, bold);
    ASSERT_TRUE(in);
    EXPECT_EQ(*in, (Range{1, 2}));
  }
  EXPECT_EQ(e.Text(), L"aBbcd");
  EXPECT_TRUE(e.Doc().FormatAt(1).Is(cf::Bold));
  // Text at a position inherits from the character before it, except protection.
  ASSERT_TRUE(e.ReplaceRangeAt(4, 4, L"x\r\ny"));
  EXPECT_EQ(e.Text(), L"aBbcx\ryd");
  EXPECT_FALSE(e.Doc().FormatAt(4).Is(cf::Protected));
}

TEST(EditorReplaceAt, UndoableWhenAsked) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"abc"));
  e.SetSel(3, 3);
  ASSERT_TRUE(e.ReplaceRangeAt(0, 1, L"XY", true));
  EXPECT_EQ(e.Text(), L"XYbc");
  EXPECT_EQ(e.GetSel(), (Range{4, 4}));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), L"abc");
  ASSERT_TRUE(e.ReplaceRangeAt(0, 1, L"Z"));
  EXPECT_FALSE(e.CanUndo());
}
