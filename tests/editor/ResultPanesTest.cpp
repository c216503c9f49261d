// The result panes' font and texts on headless pane editors, and the visible pop-up record.
#include "editor/ResultPanes.h"

#include <gtest/gtest.h>

#include "fakes/FakeEditor.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/aids/IMeaningPopup.h"
#include "services/editor/IPopupWindow.h"
#include "services/TargetInsertModes.h"

namespace {

TEST(ResultPanes, FontHeightFollowsTheScreenHeight) {
  // The expected heights fit the screen height divided by 64 and rounded down: 1080 / 64 = 16.9
  // gives 16, 1440 / 64 = 22.5 gives 22, 600 / 64 = 9.4 gives 9.
  const std::pair<int, int> cases[] = {{768, 12}, {800, 12}, {1080, 16}, {1440, 22}, {600, 9}};
  for (const auto& [screen, height] : cases) EXPECT_EQ(editor::PaneFontHeight(screen), height) << screen;
  const rt::CharFormat font = editor::PaneFont(16);
  EXPECT_EQ(font.face, L"宋体");
  EXPECT_EQ(font.charset, 134);
  EXPECT_EQ(font.weight, 400);
  EXPECT_FALSE(font.Is(rt::cf::Bold));
}

TEST(ResultPanes, ColouredTextIsRedForAProblemAndGreenOtherwise) {
  struct Case {
    int kind;
    rt::ColorRef colour;
  };
  rt::COleRichEditCtrl pane;
  // Both rounds run on the same pane, so the second call has to replace the first text and its red
  // colour, not add to them.
  for (const Case& c : {Case{editor::kQaProblem, rt::Rgb(255, 0, 0)},
                        Case{editor::kQaNoProblem, rt::Rgb(0, 128, 0)}}) {
    editor::SetColoredText(pane, L"未发现质量问题\r\n第二行", c.kind);
    // The line break goes in as two characters and comes back as one, so the positions checked
    // below count it once.
    EXPECT_EQ(pane.Text(), L"未发现质量问题\r第二行");
    for (rt::Pos p = 0; p < pane.TextLength(); ++p) {
      const rt::CharFormat& f = pane.Doc().FormatAt(p);
      EXPECT_FALSE(f.Is(rt::cf::AutoColor));
      EXPECT_EQ(f.color, c.colour) << p;
    }
    EXPECT_EQ(pane.GetSel(), (rt::Range{0, 0}));
  }
  // Another kind keeps the colour the text had.
  editor::SetColoredText(pane, L"x", 7);
  // The text before this one was green, so the default colour here shows that a kind without a
  // colour of its own does not inherit the last call's.
  EXPECT_EQ(pane.Doc().FormatAt(0).color, rt::DefaultCharFormat().color);
  // An empty text leaves the pane empty.
  editor::SetColoredText(pane, L"", editor::kQaProblem);
  EXPECT_EQ(pane.Text(), L"");
}

using fakes::FakePopup;

TEST(PopupRecord, HidesTheNamedSlotsOnly) {
  FakePopup candidates, completion, inter, source;
  using editor::PopupIn;
  using editor::PopupSlot;
  PopupIn(PopupSlot::Candidates) = &candidates;
  PopupIn(PopupSlot::Completion) = &completion;
  PopupIn(PopupSlot::InterPartMeaning) = &inter;
  PopupIn(PopupSlot::SourceMeaning) = &source;
  EXPECT_EQ(aids::InterPartMeaningPopup, &inter);  // the aids see the same slots

  // The mask names both meaning slots. Hiding a pop-up also empties its slot, which the two aids'
  // pointers show as null.
  editor::HidePopupWindows(editor::kMeaningPopups);
  EXPECT_TRUE(candidates.visible);
  EXPECT_EQ(PopupIn(PopupSlot::Candidates), &candidates);
  EXPECT_FALSE(inter.visible);
  EXPECT_FALSE(source.visible);
  EXPECT_EQ(aids::InterPartMeaningPopup, nullptr);
  EXPECT_EQ(aids::SourceMeaningPopup, nullptr);

  editor::HidePopupWindows(editor::PopupSlot::Completion);
  EXPECT_FALSE(completion.visible);
  EXPECT_TRUE(candidates.visible);
  editor::HidePopups(editor::PopupSlot::Candidates);  // the meaning pop-ups only
  EXPECT_TRUE(candidates.visible);
  editor::HidePopupWindows(editor::PopupSlot::Candidates);
  EXPECT_FALSE(candidates.visible);
  EXPECT_EQ(PopupIn(PopupSlot::Candidates), nullptr);

  // A pop-up that is destroyed leaves its slot.
  PopupIn(PopupSlot::SourceMeaning) = &source;
  // The slot is found by the pop-up's address, so a pop-up on its way out needs no slot name.
  editor::ForgetPopup(&source);
  EXPECT_EQ(aids::SourceMeaningPopup, nullptr);
}

}  // namespace
