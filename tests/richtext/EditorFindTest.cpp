/*
 * Runs FindText over fixed strings and compares the returned position, and in the first test also
 * the reported range. The Down flag searches forward; without it the search goes backward from the
 * first position to the second. Matching works on the stored text, so hidden characters are found
 * too.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;

TEST(Find, MatchesLieWhollyInsideTheRangeInBothDirections) {
  Editor e;
  //                     0123456789012345678
  ASSERT_TRUE(e.SetText(L"abc {0> abc <0} abc"));
  // A hit of -1 means no match, and a "to" of -1 in a forward search means the end of the text.
  // Backward from 18 to 9 finds nothing: the "abc" at 16 ends at 19, past the range, and the one
  // at 8 starts before it.
  struct Case { Pos from, to; std::wstring what; std::uint32_t flags; Pos hit; };
  const Case cases[] = {
      {0, -1, L"abc", find::Down, 0},
      {1, -1, L"abc", find::Down, 8},
      {0, 10, L"abc", find::Down | find::WholeWord, 0},
      {1, 10, L"abc", find::Down, -1},  // 8..11 does not fit in [1, 10)
      {1, 11, L"abc", find::Down, 8},
      {0, -1, L"<0}", find::Down, 12},
      {19, 0, L"abc", 0, 16},           // backward: the last match in [0, 19]
      {18, 0, L"abc", 0, 8},
      {18, 9, L"abc", 0, -1},
      {-1, -1, L"abc", 0, 16},
      {10, 0, L"{0>", 0, 4},
      {0, -1, L"", find::Down, -1},
      {5, 2, L"abc", find::Down, -1},
      {0, 100, L"zzz", find::Down, -1},
  };
  for (const Case& c : cases) {
    Range found;
    EXPECT_EQ(e.FindText(c.from, c.to, c.what, c.flags, &found), c.hit)
        << c.from << "," << c.to << " " << c.flags;
    const Range expected = c.hit >= 0 ? Range{c.hit, c.hit + static_cast<Pos>(c.what.size())}
                                      : Range{-1, -1};
    EXPECT_EQ(found, expected);
  }
}

TEST(Find, CaseAndWholeWordRules) {
  Editor e;
  // The words start at 0, 7, 15, 23 (after one ideograph), 29, 32 and 39.
  ASSERT_TRUE(e.SetText(L"Device devices DEVICE 该device装置 Straße ΣΟΦΊΑ"));
  struct Case { std::wstring what; std::uint32_t flags; Pos from; Pos hit; };
  const Case cases[] = {
      {L"device", find::Down, 0, 0},
      {L"device", find::Down | find::MatchCase, 0, 7},
      {L"device", find::Down | find::WholeWord, 1, 15},             // "devices" is skipped
      {L"DEVICE", find::Down | find::MatchCase | find::WholeWord, 0, 15},
      {L"device", find::Down | find::WholeWord, 16, 23},            // next to ideographs
      {L"装置", find::Down | find::WholeWord, 0, 29},
      {L"STRASSE", find::Down, 0, -1},                              // simple folding only
      {L"straße", find::Down, 0, 32},
      {L"σοφία", find::Down, 0, 39},
      {L"vice", find::Down | find::WholeWord, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(e.FindText(c.from, -1, c.what, c.flags), c.hit) << c.flags << " from " << c.from;
}

TEST(Find, HiddenTextIsSearched) {
  Editor e;
  rttest::Load(e, {{L"see "}, {L"{\\unit|", cf::Hidden}, {L"word"}});
  EXPECT_EQ(e.FindText(0, -1, L"{\\", find::Down), 4);
  // A position from FindText need not be selectable: the match at 4 to 6 is all hidden, so the
  // selection collapses.
  e.SetSel(4, 6);
  EXPECT_TRUE(e.GetSel().Empty());  // the found run is hidden
}
