/*
 * Checks what listeners hear after edits: the change events with origin, kind and extent, the
 * resize calls and the selection calls. Listeners run during the editing call itself, so the tests
 * can compare the collected results right after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;

TEST(Notify, ChangesReportOriginKindAndExtent) {
  Editor e;
  ASSERT_TRUE(e.SetText(L"abcdef"));
  std::vector<ChangeEvent> changes;
  std::vector<Origin> resizes;
  e.AddChangeListener([&](const ChangeEvent& c) { changes.push_back(c); });
  e.AddResizeListener([&](Origin o) { resizes.push_back(o); });
  // Replacing "bc" with "XYZ" must be reported as start 1, two removed, three inserted.
  e.SetSel(1, 3);
  ASSERT_TRUE(e.ReplaceSel(L"XYZ"));
  ASSERT_TRUE(e.TypeText(L"!"));
  CharFormat b;
  b.mask = cf::Bold;
  b.effects = cf::Bold;
  e.SetSel(0, 2);
  ASSERT_TRUE(e.SetCharFormat(b));
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].origin, Origin::Program);
  EXPECT_EQ(changes[0].kind, ChangeKind::Text);
  EXPECT_EQ(changes[0].start, 1);
  EXPECT_EQ(changes[0].removed, 2);
  EXPECT_EQ(changes[0].inserted, 3);
  EXPECT_EQ(changes[1].origin, Origin::User);
  EXPECT_EQ(changes[2].kind, ChangeKind::CharFormat);
  EXPECT_EQ(resizes, (std::vector<Origin>{Origin::Program, Origin::User, Origin::Program}));
}

TEST(Notify, EventMaskGatesNotificationsAndListenersMayRemoveThemselves) {
  Editor e;
  int changes = 0;
  int selections = 0;
  Editor::ListenerId self = 0;
  // The listener captures self by reference because the id is assigned only after the lambda has
  // been created; a copy would still hold 0.
  self = e.AddChangeListener([&](const ChangeEvent&) {
    ++changes;
    e.RemoveListener(self);
  });
  e.AddSelectionListener([&](Range) { ++selections; });
  ASSERT_TRUE(e.ReplaceSel(L"a"));
  ASSERT_TRUE(e.ReplaceSel(L"b"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(selections, 2);
  e.SetEventMask(0);
  // The caret really moves here, from 2 to 0, so only the empty mask keeps the listener silent.
  e.SetSel(0, 0);
  EXPECT_EQ(selections, 2);
}
