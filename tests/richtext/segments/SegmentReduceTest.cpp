// The source-only and target-only reductions and the removal of the working marks.
#include <vector>

#include "SegmentTestSupport.h"

#include "common/Direction.h"

namespace {

using segtest::SegmentTest;
using rt::Pos;

rt::CharFormat Hidden() {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.effects |= rt::cf::Hidden;
  return f;
}

// "{*>" source "<}" hidden content "<*}" followed by text.
void AppendHiddenSegment(rt::Document& doc, std::wstring_view source, std::wstring_view content) {
  doc.AppendText(L"{*>", rt::DefaultCharFormat());
  doc.AppendText(source, rt::DefaultCharFormat());
  doc.AppendText(L"<}", rt::DefaultCharFormat());
  doc.AppendText(content, Hidden());
  doc.AppendText(L"<*}", rt::DefaultCharFormat());
}

// Three forms are covered: with a target, with an empty target, and "{*>" with hidden content.
// Each collapses to its source, while the raw text and the paragraph mark stay, so "{*>Two.<}二。<*}
// raw" becomes "Two. raw".
TEST_F(SegmentTest, SourceOnlyKeepsTheSourcesOfBothKinds) {
  rt::Document doc = segtest::MarkedUp(L"{0>One.<}90{>一。<0} ");
  AppendHiddenSegment(doc, L"Two.", L"二。");
  doc.AppendText(L" raw {0>Three.<}00{><0}\r", rt::DefaultCharFormat());
  AppendHiddenSegment(doc, L"Four.", L"四。");
  Load(doc);
  EXPECT_TRUE(view.ShowSourceOnly());
  EXPECT_EQ(Text(), L"One. Two. raw Three.\rFour.");
  EXPECT_EQ(Sel(), (rt::Range{0, 0}));
  EXPECT_TRUE(ui.shown.empty());
  // The call removes protected marks, so the guard raised in SetUp must be up again afterwards. A
  // busy depth that peaks at 1 and ends at 0 means the busy state was not nested and was left
  // again.
  EXPECT_EQ(rt::ProtectMarkup(), 1);
  EXPECT_FALSE(editor.IsSelectionHidden());
  EXPECT_EQ(ui.maxBusyDepth, 1);
  EXPECT_EQ(ui.busyDepth, 0);
}

// One segment with hidden marks blocks the whole document: the marks around "Done." are visible,
// yet they stay too.
TEST_F(SegmentTest, SourceOnlyRefusesHiddenMarksAndKeepsTheText) {
  LoadRtf(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard {\\protect \\{0>}Done.{\\protect <\\}90\\{>}"
      "Fait.{\\protect <0\\}} {\\v\\protect \\{0>}Hidden.{\\v <\\}00\\{>Cach\\'e9.<0\\}}\\par\n}");
  const std::wstring before = Text();
  editor.SetModified(false);
  EXPECT_FALSE(view.ShowSourceOnly());
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(rt::seg::msg::kHiddenSourceOnly)});
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(editor.IsModified());
  EXPECT_TRUE(FormatAt(0).Is(rt::cf::Protected));
  EXPECT_EQ(rt::ProtectMarkup(), 1);
}

struct TargetCase {
  const char* name;
  std::wstring direction;
  std::wstring text;
  bool adjust;
  std::wstring expected;
};

// With adjusting, "12" drops the one to three blanks between segments, and "21" puts one between
// segments that touch, giving "A. B.". An empty target, or one of blanks alone, falls back to the
// source: "{0>Kept.<}00{><0}" leaves "Kept.".
TEST_F(SegmentTest, TargetOnlyReducesEverySegment) {
  const TargetCase cases[] = {
      {"English to Chinese drops the blank", L"12", L"{0>a<}00{>A<0} {0>b<}00{>B<0}", true, L"AB"},
      {"up to three blanks", L"12", L"{0>a<}00{>甲<0}   {0>b<}00{>乙<0}  {0>c<}00{>丙<0}", true,
       L"甲乙丙"},
      {"Chinese to English adds one", L"21", L"{0>甲<}00{>A.<0}{0>乙<}00{>B.<0}", true, L"A. B."},
      {"without adjusting", L"12", L"{0>a<}00{>A<0} {0>b<}00{>B<0}", false, L"A B"},
      {"empty and blank targets keep the source", L"12",
       L"{0>Kept.<}00{><0} {0>Also kept.<}00{>  <0} {0>x<}00{>译<0}", false, L"Kept. Also kept. 译"},
      {"raw text stays", L"12", L"Raw {0>a<}00{>A<0}.\rNext", true, L"Raw A.\rNext"},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one settings object and one message list, so each row sets its own direction,
    // and a message from an earlier row would fail the later ones too.
    settings.direction = common::Direction::FromCode(c.direction);
    LoadBilingual(c.text);
    EXPECT_TRUE(view.ShowTargetOnly(c.adjust));
    EXPECT_EQ(Text(), c.expected);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(Sel(), (rt::Range{0, 0}));
  }
}

// Segment b has no "{>" of its own, so MarkedUp finds the one of c and formats everything from b's
// "<}" up to there as a single mark. The broken segment costs one message and stays as written; a
// and c are still reduced and the result is true.
TEST_F(SegmentTest, TargetOnlyReportsABrokenSegmentOnceAndGoesOn) {
  LoadBilingual(L"{0>a<}00{>A<0} {0>b<}00 B {0>c<}00{>C<0}");
  EXPECT_TRUE(view.ShowTargetOnly(false));
  EXPECT_EQ(Text(), L"A {0>b<}00 B C");
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(rt::seg::msg::kNoValueEnd)});
}

// The hidden run repeats the "<0} {0>" between the two visible segments, and that is enough to
// leave those unreduced as well.
TEST_F(SegmentTest, TargetOnlyRefusesBlanksInHiddenText) {
  settings.direction = common::Direction::FromCode(L"12");
  rt::Document doc = segtest::MarkedUp(L"{0>a<}00{>A<0} {0>b<}00{>B<0}");
  doc.AppendText(L"<0} {0>", Hidden());
  Load(doc);
  const std::wstring before = Text();
  EXPECT_FALSE(view.ShowTargetOnly(true));
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(rt::seg::msg::kHiddenTargetOnly)});
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(rt::ProtectMarkup(), 1);
}

// The position stored in next is the end of the reduced text in the shortened document, ready to
// start the following call: "x Tgt" ends at 5 and "x Tgt S2" at 8. With no segment left, the
// result is false and next is -1.
TEST_F(SegmentTest, ReduceSegmentToTargetWorksOneSegmentAtATime) {
  LoadBilingual(L"x {0>Src<}90{>Tgt<0} {0>S2<}00{><0}");
  Pos next = 0;
  EXPECT_TRUE(view.ReduceSegmentToTarget(0, -1, true, &next));
  EXPECT_EQ(Text(), L"x Tgt {0>S2<}00{><0}");
  EXPECT_EQ(next, 5);
  EXPECT_TRUE(view.ReduceSegmentToTarget(next, -1, true, &next));
  EXPECT_EQ(Text(), L"x Tgt S2");
  EXPECT_EQ(next, 8);
  EXPECT_FALSE(view.ReduceSegmentToTarget(next, -1, true, &next));
  EXPECT_EQ(next, -1);
  EXPECT_TRUE(ui.shown.empty());
}

// ---------------------------------------------------------------- working marks

struct MarksCase {
  const char* name;
  rt::Range before;
  rt::Range after;
};

// A caret in the open mark or the marked text lands on 7, where the open mark began. In the
// selection over the close mark, the ends shift by what is removed ahead of them: 12 to 9 past one
// mark of three characters, 21 to 15 past both. A selection from before the open mark into the
// marked text collapses to its start.
TEST_F(SegmentTest, RemoveProtectMarksKeepsTheCaretOnItsText) {
  // "Before {*]marked[*} after": the marks at 7 and 16.
  const MarksCase cases[] = {
      {"caret before the marks", {2, 2}, {2, 2}},
      {"caret inside the marked text", {12, 12}, {7, 7}},
      {"caret inside the open mark", {8, 8}, {7, 7}},
      {"caret after the marks", {22, 22}, {16, 16}},
      {"selection over the close mark", {12, 21}, {9, 15}},
      {"selection holding the open mark", {5, 12}, {5, 5}},
  };
  for (const MarksCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadPlain(L"Before {*]marked[*} after");
    rt::CharFormat orange;
    orange.mask = rt::cf::BackColor;
    orange.backColor = rt::Rgb(246, 185, 77);
    // The whole text is coloured, so that position 0 can show that text outside the marks keeps
    // its background.
    editor.SetSel(0, -1);
    editor.SetCharFormat(orange);
    editor.SetSel(c.before.start, c.before.end);
    view.RemoveProtectMarks();
    EXPECT_EQ(Text(), L"Before marked after");
    EXPECT_EQ(Sel(), c.after);
    EXPECT_EQ(FormatAt(7).backColor, rt::Rgb(255, 255, 255));
    EXPECT_EQ(FormatAt(12).backColor, rt::Rgb(255, 255, 255));
    EXPECT_EQ(FormatAt(0).backColor, rt::Rgb(246, 185, 77));
  }
}

TEST_F(SegmentTest, RemoveProtectMarksRemovesOnlyTheFirstPair) {
  LoadPlain(L"{*]one[*} {*]two[*}");
  editor.SetSel(0, 0);
  view.RemoveProtectMarks();
  EXPECT_EQ(Text(), L"one {*]two[*}");
  LoadPlain(L"No marks here.");
  editor.SetSel(3, 5);
  view.RemoveProtectMarks();
  EXPECT_EQ(Text(), L"No marks here.");
  EXPECT_EQ(Sel(), (rt::Range{3, 5}));
}

}  // namespace
