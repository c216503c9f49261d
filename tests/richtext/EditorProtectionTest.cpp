/*
 * Checks when Editor asks its protection hook before a change and what a refusal leaves behind.
 * The fixture loads text with protected runs and installs a hook that records each request and
 * answers with the allow flag, which starts as false. A refused change returns false and keeps
 * text, formats, history and listeners untouched. The last markup test uses the ready-made guard
 * hook, which follows the ProtectMarkup state instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;
using rttest::Load;

// "ab" plain, "{0>" protected, "cd" plain, "<0}" and "{0>" protected back to back.
class ProtectionTest : public ::testing::Test {
 protected:
  // Tests also call this midway to restore the text. The hook has to come off before Load, since
  // it would otherwise be asked about replacing the protected text and refuse. The recorded
  // requests are not cleared here.
  void SetUp() override {
    e.SetProtectionHook(nullptr);
    // The runs fall at 0 to 2, 2 to 5, 5 to 7, 7 to 13, and 13 for the "x".
    Load(e, {{L"ab"}, {L"{0>", cf::Protected}, {L"cd"}, {L"<0}{0>", cf::Protected}, {L"x"}});
    e.SetProtectionHook([this](const ProtectionRequest& r) {
      asked.push_back(r);
      return allow;
    });
  }
  Editor e;
  std::vector<ProtectionRequest> asked;
  bool allow = false;
};

TEST_F(ProtectionTest, ChangesTouchingProtectedTextAreOffered) {
  struct Case { Pos start, end; std::wstring text; bool offered; };
  const Case cases[] = {
      {2, 3, L"", true},      // deleting a protected character
      {1, 6, L"z", true},     // a replacement that covers some
      {0, 2, L"", false},     // plain text only
      {5, 5, L"z", false},    // between a protected and a plain character
      {11, 11, L"z", true},   // between two protected characters
      {7, 7, L"z", false},
      {0, 0, L"z", false},
  };
  for (const Case& c : cases) {
    asked.clear();
    const std::wstring before = e.Text();
    e.SetSel(c.start, c.end);
    const bool done = e.ReplaceSel(c.text);
    EXPECT_EQ(!asked.empty(), c.offered) << c.start << "," << c.end;
    // The hook refuses everything in this test, so being asked and being changed exclude each
    // other.
    EXPECT_EQ(done, !c.offered);
    if (c.offered) {
      EXPECT_EQ(e.Text(), before);
      EXPECT_EQ(asked[0].origin, Origin::Program);
      EXPECT_EQ(asked[0].kind, ChangeKind::Text);
      EXPECT_EQ(asked[0].start, c.start);
    }
    // Accepted edits shift the text, and the positions of the next case count from the original
    // one.
    SetUp();
  }
}

TEST_F(ProtectionTest, FormatChangesAreOfferedUnlessOnlyProtectionChanges) {
  CharFormat unprotect;
  // With no effects set, this mask clears protection and touches nothing else, so it goes through
  // although the hook would refuse.
  unprotect.mask = cf::Protected;
  e.SetSel(0, 10);
  EXPECT_TRUE(e.SetCharFormat(unprotect));
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(e.Doc().AnyHasEffect(0, 10, cf::Protected));

  SetUp();
  asked.clear();
  CharFormat bold;
  bold.mask = cf::Bold;
  bold.effects = cf::Bold;
  // One protected character, at 2, is enough to refuse the whole change; the plain "ab" is not
  // formatted on its own.
  e.SetSel(0, 3);
  EXPECT_FALSE(e.SetCharFormat(bold));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, ChangeKind::CharFormat);
  EXPECT_FALSE(e.Doc().FormatAt(0).Is(cf::Bold));
  e.SetSel(0, 2);
  EXPECT_TRUE(e.SetCharFormat(bold));
}

TEST_F(ProtectionTest, UserEditsWholeReplacementAndUndoAreOfferedToo) {
  e.SetSel(3, 3);
  EXPECT_FALSE(e.TypeText(L"q"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].origin, Origin::User);
  EXPECT_FALSE(e.SetText(L"new"));
  EXPECT_EQ(asked.size(), 2u);

  allow = true;
  // The hook is open just for this edit, which swaps the protected "{" for a "Z" that does not
  // inherit protection. Both undo steps below then run with the hook refusing again.
  e.SetSel(2, 3);
  ASSERT_TRUE(e.ReplaceSel(L"Z", true));
  allow = false;
  e.SetSel(0, 0);
  ASSERT_TRUE(e.TypeText(L"y"));
  EXPECT_TRUE(e.Undo());  // plain typing
  EXPECT_TRUE(e.Undo());  // puts protected "{" back: insertion next to "0>" only
  EXPECT_EQ(e.Text(), L"ab{0>cd<0}{0>x");
}

TEST_F(ProtectionTest, WithoutHookOrEventBitEverythingIsAllowed) {
  // The hook stays installed and would refuse, but without this event bit it is not asked.
  e.SetEventMask(ev::All & ~ev::Protected);
  e.SetSel(2, 5);
  EXPECT_TRUE(e.ReplaceSel(L""));
  EXPECT_TRUE(asked.empty());
  e.SetEventMask(ev::All);
  e.SetProtectionHook(nullptr);
  // The first deletion moved "<0}" from 7 to 4.
  e.SetSel(4, 7);
  EXPECT_TRUE(e.ReplaceSel(L""));
  EXPECT_EQ(e.Text(), L"abcd{0>x");
}

TEST_F(ProtectionTest, RefusedChangeLeavesHistoryAndSendsNoNotification) {
  int changes = 0;
  e.AddChangeListener([&](const ChangeEvent&) { ++changes; });
  e.SetSel(0, 0);
  ASSERT_TRUE(e.ReplaceSel(L"k", true));
  // The inserted "k" pushed the protected "{" from 2 to 3.
  e.SetSel(3, 4);
  EXPECT_FALSE(e.ReplaceSel(L"", false));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(e.CanUndo());  // a refused non-undoable edit clears nothing
}

TEST(ProtectMarkupGuard, GuardHookRefusesUntilTheProgramLowersIt) {
  Editor e;
  Load(e, {{L"{0>", cf::Protected}, {L"text"}});
  e.SetProtectionHook(MarkupGuardHook());
  ASSERT_EQ(ProtectMarkup(), 1);
  e.SetSel(0, 3);
  EXPECT_FALSE(e.ReplaceSel(L""));
  {
    // The guard is lowered for the lifetime of this object and is back at 1 once the block ends.
    ProtectMarkupOff off;
    EXPECT_EQ(ProtectMarkup(), 0);
    EXPECT_TRUE(e.ReplaceSel(L""));
  }
  EXPECT_EQ(ProtectMarkup(), 1);
  EXPECT_EQ(e.Text(), L"text");
}

TEST_F(ProtectionTest, DefaultFormatAndCaretParagraphChangesAreOfferedToo) {
  std::vector<ChangeEvent> events;
  e.AddChangeListener([&](const ChangeEvent& c) { events.push_back(c); });
  CharFormat big;
  big.mask = cf::Size;
  big.height = 400;
  // The default format is offered to the hook even though no protected character is being
  // reformatted.
  EXPECT_FALSE(e.SetCharFormat(big, FormatScope::Default));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, ChangeKind::CharFormat);
  EXPECT_NE(e.GetDefaultCharFormat().height, 400);
  EXPECT_TRUE(events.empty());

  allow = true;
  // Kept to show that undo brings back the earlier default, so a default change is a history step
  // like an edit.
  const std::int32_t before = e.GetDefaultCharFormat().height;
  EXPECT_TRUE(e.SetCharFormat(big, FormatScope::Default));
  EXPECT_EQ(e.GetDefaultCharFormat().height, 400);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, ChangeKind::CharFormat);
  ASSERT_TRUE(e.CanUndo());
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.GetDefaultCharFormat().height, before);

  // A caret between two protected characters, or between protected and plain text.
  ParaFormat centre;
  centre.mask = pf::Alignment;
  centre.alignment = Align::Center;
  allow = false;
  asked.clear();
  // Position 11 lies inside the second "{0>", between two protected characters.
  e.SetSel(11, 11);
  EXPECT_FALSE(e.SetParaFormat(centre));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, ChangeKind::ParaFormat);
  EXPECT_EQ(e.GetParaFormat().alignment, Align::Left);
  asked.clear();
  // Here the caret has protected text on one side only, so the hook is not asked, although the
  // paragraph being aligned contains protected characters.
  e.SetSel(5, 5);
  EXPECT_TRUE(e.SetParaFormat(centre));
  EXPECT_TRUE(asked.empty());
}
