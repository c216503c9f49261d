// The editing window's headless half: caret motion with its anchor, hidden runs, stale bands,
// scrolling and the top paragraph held while heights become exact.
#include "richtext/ui/EditView.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "richtext/layout/LayoutTestSupport.h"

namespace {

using rt::Pos;
using rt::Range;
using rt::ui::EditView;
using rt::ui::Motion;

class EditViewTest : public layouttest::LayoutTest {
 protected:
  // "ab" + hidden "XYZ" + "cd ef"
  void HiddenRun() {
    ed_.SetText(L"abXYZcd ef");
    ed_.SetSel(2, 5);
    rt::CharFormat hidden;
    hidden.mask = rt::cf::Hidden;
    hidden.effects = rt::cf::Hidden;
    ed_.SetCharFormat(hidden, rt::FormatScope::Selection, false);
    view_.Select(2, 2);
  }
  void Lines(int count) {
    std::wstring text;
    for (int i = 0; i < count; ++i) text += L"line " + std::to_wstring(i) + L"\r";
    ed_.SetText(text);
  }

  rt::Editor ed_;
  EditView view_{ed_, rt::LayoutOptions{400}};
};

TEST_F(EditViewTest, ArrowsPassHiddenRunsAndNeverStopInside) {
  HiddenRun();
  ASSERT_TRUE(ed_.Doc().FormatAt(3).Is(rt::cf::Hidden));
  ASSERT_FALSE(ed_.Doc().FormatAt(5).Is(rt::cf::Hidden));
  struct Case {
    Pos from;
    Motion motion;
    bool extend;
    Pos anchor, caret;
    Range sel;
  };
  const Case cases[] = {
      {2, Motion::Right, false, 6, 6, {6, 6}},      // over the run and "c"
      {6, Motion::Left, false, 5, 5, {5, 5}},       // after the run, before "c"
      {5, Motion::Left, false, 1, 1, {1, 1}},       // over the run and "b"
      {2, Motion::Right, true, 2, 6, {2, 6}},       // the run and "c" selected
      {1, Motion::Right, true, 1, 2, {1, 2}},
      {2, Motion::WordRight, false, 8, 8, {8, 8}},  // the run belongs to the word "abXYZcd"
      {10, Motion::WordLeft, false, 8, 8, {8, 8}},
      {8, Motion::WordLeft, false, 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    view_.Select(c.from, c.from);
    view_.Move(c.motion, c.extend);
    EXPECT_EQ(view_.Anchor(), c.anchor) << c.from << " " << static_cast<int>(c.motion);
    EXPECT_EQ(view_.Caret(), c.caret) << c.from << " " << static_cast<int>(c.motion);
    EXPECT_EQ(ed_.GetSel(), c.sel) << c.from << " " << static_cast<int>(c.motion);
  }
}

TEST_F(EditViewTest, ShiftBackOverHiddenOnlyCollapsesToItsStart) {
  HiddenRun();
  view_.Move(Motion::Right, true);  // [2, 6)
  view_.Move(Motion::Left, true);   // [2, 5): hidden only
  EXPECT_EQ(ed_.GetSel(), (Range{2, 2}));
  EXPECT_EQ(view_.Anchor(), 2);
  EXPECT_EQ(view_.Caret(), 2);
  view_.Move(Motion::Left, true);
  EXPECT_EQ(ed_.GetSel(), (Range{1, 2}));
  EXPECT_EQ(view_.Anchor(), 2);
  EXPECT_EQ(view_.Caret(), 1);
}

TEST_F(EditViewTest, AnchorStaysWhileTheCaretCrossesIt) {
  ed_.SetText(L"one two three");
  view_.Select(4, 4);
  view_.Move(Motion::WordRight, true);
  EXPECT_EQ(ed_.GetSel(), (Range{4, 8}));
  view_.Move(Motion::WordLeft, true);
  view_.Move(Motion::WordLeft, true);
  EXPECT_EQ(ed_.GetSel(), (Range{0, 4}));
  EXPECT_EQ(view_.Anchor(), 4);
  EXPECT_EQ(view_.Caret(), 0);
  // Left without Shift goes to the selection's left end, Right to its right end.
  view_.Move(Motion::Right, false);
  EXPECT_EQ(ed_.GetSel(), (Range{4, 4}));
  // A program's selection gives a new anchor at its start.
  ed_.SetSel(8, 13);
  view_.Move(Motion::Left, true);
  EXPECT_EQ(ed_.GetSel(), (Range{8, 12}));
}

TEST_F(EditViewTest, LineAndDocumentEnds) {
  ed_.SetText(L"first line\rsecond\rthird");
  view_.Select(13, 13);
  view_.Move(Motion::LineStart, false);
  EXPECT_EQ(view_.Caret(), 11);
  view_.Move(Motion::LineEnd, true);
  EXPECT_EQ(ed_.GetSel(), (Range{11, 17}));
  view_.Move(Motion::DocEnd, false);
  EXPECT_EQ(view_.Caret(), 23);
  view_.Move(Motion::Up, false);
  EXPECT_EQ(ed_.Doc().ParagraphIndexAt(view_.Caret()), 1u);
  const Pos up = view_.Caret();
  view_.Move(Motion::DocStart, true);
  EXPECT_EQ(ed_.GetSel(), (Range{0, up}));
  EXPECT_EQ(view_.Anchor(), up);
}

TEST_F(EditViewTest, DoubleClickWordTakesOneClassOfCharacters) {
  ed_.SetText(L"alpha, beta中文 x");
  EXPECT_EQ(view_.WordAt(2), (Range{0, 5}));
  EXPECT_EQ(view_.WordAt(5), (Range{0, 5}));  // just after the word
  EXPECT_EQ(view_.WordAt(6), (Range{6, 7}));  // a blank alone
  EXPECT_EQ(view_.WordAt(12), (Range{11, 13}));
}

TEST_F(EditViewTest, RefusedEditsChangeNothing) {
  ed_.SetText(L"abc");
  ed_.SetReadOnly(true);
  view_.Select(3, 3);
  EXPECT_FALSE(view_.Type(L"x"));
  EXPECT_FALSE(view_.Backspace());
  EXPECT_EQ(ed_.Text(), L"abc");
  ed_.SetReadOnly(false);
  ed_.SetLimitText(3);
  EXPECT_FALSE(view_.Type(L"x"));
  EXPECT_EQ(ed_.Text(), L"abc");
  ed_.SetLimitText(10);
  EXPECT_TRUE(view_.Type(L"x"));
  EXPECT_EQ(ed_.Text(), L"abcx");
  EXPECT_TRUE(view_.Undo());
  EXPECT_EQ(ed_.Text(), L"abc");
}

TEST_F(EditViewTest, TypingMakesOnlyItsLineStale) {
  Lines(40);
  view_.SetViewSize(400, 300);
  ed_.SetSel(3, 3);
  view_.GetLayout().MakeExact();
  view_.TakeDirty();
  ASSERT_TRUE(view_.Type(L"x"));
  const auto bands = view_.TakeDirty();
  ASSERT_FALSE(bands.empty());
  const int lineHeight = view_.GetLayout().ParagraphHeight(0);
  for (const auto& b : bands) {
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.bottom, lineHeight + 1) << "a band reaches below the first line";
  }
  // A new paragraph moves everything below it.
  ASSERT_TRUE(view_.Type(L"\r"));
  bool reachesDown = false;
  for (const auto& b : view_.TakeDirty()) reachesDown |= b.bottom > 10 * lineHeight;
  EXPECT_TRUE(reachesDown);
}

TEST_F(EditViewTest, ViewFollowsTheCaretAndPagesMoveIt) {
  Lines(200);
  view_.SetViewSize(400, 200);
  view_.Move(Motion::DocEnd, false);
  EXPECT_GT(view_.ViewTop(), 0);
  const rt::Rect caret = view_.CaretRect();
  EXPECT_LE(caret.y + caret.height, view_.ViewTop() + 200);
  EXPECT_TRUE(view_.TakeScrolled());
  view_.Move(Motion::DocStart, false);
  EXPECT_EQ(view_.ViewTop(), 0);
  view_.Move(Motion::PageDown, false);
  EXPECT_GT(view_.ViewTop(), 100);
  EXPECT_GT(ed_.Doc().ParagraphIndexAt(view_.Caret()), 5u);
  const Pos paged = view_.Caret();
  view_.Move(Motion::PageUp, false);
  EXPECT_LT(view_.Caret(), paged);
}

TEST_F(EditViewTest, TopParagraphStaysPutWhileHeightsBecomeExact) {
  // Long paragraphs are estimated first; laying them out moves those below.
  std::wstring text;
  for (int i = 0; i < 300; ++i) {
    for (int w = 0; w < 30; ++w) text += L"word" + std::to_wstring(w % 7) + L" ";
    text += L"\r";
  }
  ed_.SetText(text);
  view_.SetViewSize(300, 200);
  view_.ScrollTo(view_.GetLayout().ParagraphTop(250) + 3);
  const std::size_t top = view_.GetLayout().ParagraphAtY(view_.ViewTop());
  ASSERT_EQ(top, 250u);
  const int offset = view_.ViewTop() - view_.GetLayout().ParagraphTop(250);
  while (view_.Refine(std::chrono::milliseconds(2))) {
    EXPECT_EQ(view_.ViewTop() - view_.GetLayout().ParagraphTop(250), offset);
  }
  EXPECT_TRUE(view_.GetLayout().IsExact());
  EXPECT_EQ(view_.ViewTop() - view_.GetLayout().ParagraphTop(250), offset);
}

// The side panes open when a sentence is translated: the text wraps anew in a narrower and
// lower view, and the current sentence stays in sight.
TEST_F(EditViewTest, CaretInSightStaysInSightWhenTheViewChangesSize) {
  std::wstring text;
  for (int i = 0; i < 3000; ++i) {
    text += L"Sentence number " + std::to_wstring(i) + L" of the claims, which the reader wraps.";
    text += i % 3 == 2 ? L"\r" : L" ";
  }
  ed_.SetText(text);
  view_.SetViewSize(1200, 600);
  view_.Move(Motion::DocEnd, false);
  const auto inSight = [&] {
    const rt::Rect caret = view_.CaretRect();
    return caret.y >= view_.ViewTop() && caret.y + caret.height <= view_.ViewTop() + view_.ViewHeight();
  };
  ASSERT_TRUE(inSight());
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{900, 540}, Size{500, 300}, Size{1300, 700}}) {
    view_.SetViewSize(size.width, size.height);
    EXPECT_TRUE(inSight()) << size.width;
    while (view_.Refine(std::chrono::milliseconds(5))) {
    }
    EXPECT_TRUE(inSight()) << size.width << " once the heights are exact";
  }
  // A caret out of sight leaves the view where it is.
  view_.ScrollTo(0);
  view_.SetViewSize(800, 500);
  EXPECT_EQ(view_.ViewTop(), 0);
}

TEST_F(EditViewTest, PaintsCaretOnlyWithAnEmptySelection) {
  ed_.SetText(L"caret");
  view_.SetViewSize(100, 40);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 40);
  const auto darkAt = [&](int x) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const rt::Rect r = view_.CaretRect();
    const auto* px = reinterpret_cast<const std::uint32_t*>(data + stride * (r.y + r.height / 2));
    return (px[x] & 0xFF) < 80;
  };
  view_.Select(5, 5);
  cairo_t* cr = cairo_create(surface);
  view_.Paint(cr, 0, 40, rt::ui::ViewStyle{});
  const int x = view_.CaretRect().x;
  EXPECT_TRUE(darkAt(x));
  view_.Select(0, 5);
  rt::ui::ViewStyle style;
  view_.Paint(cr, 0, 40, style);
  EXPECT_FALSE(darkAt(x + 1));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The input method's composition is drawn at the caret, underlined, with the rest of the
// caret's line moved aside by its width; the other lines, the text and the history stay.
TEST_F(EditViewTest, ACompositionIsDrawnAtTheCaretWithTheLineMovedAside) {
  constexpr int kWidth = 400, kHeight = 80;
  ed_.SetText(L"ab cd ef\rsecond line");
  view_.SetViewSize(kWidth, kHeight);
  view_.Select(2, 2);
  view_.GetLayout().MakeExact();
  view_.TakeDirty();
  const auto paint = [&](const rt::ui::ViewStyle& style) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    view_.Paint(cr, 0, kHeight, style);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
  };
  const auto pixel = [](cairo_surface_t* s, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s) * y;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  };
  rt::ui::ViewStyle noCaret;
  noCaret.showCaret = false;
  cairo_surface_t* before = paint(noCaret);
  const rt::Rect caret = view_.CaretRect();
  const rt::LineBox line = view_.GetLayout().LineBoxAt(2);

  view_.SetPreedit(L"xyz", 3);
  EXPECT_EQ(view_.Preedit(), L"xyz");
  bool lineStale = false;
  for (const rt::ui::Band& b : view_.TakeDirty()) lineStale |= b.top <= caret.y && b.bottom >= caret.y + caret.height;
  EXPECT_TRUE(lineStale) << "the caret's line is painted again";
  const rt::Rect box = view_.PreeditRect();
  EXPECT_EQ(box.x, caret.x);
  ASSERT_GT(box.width, 0);
  EXPECT_NEAR(view_.ShownCaretRect().x, box.x + box.width, 1) << "the caret after the composition";
  cairo_surface_t* with = paint(noCaret);

  // Left of the caret and below the line nothing moved; right of it, the line by the width.
  int moved = 0, left = 0, below = 0, inked = 0;
  for (int y = line.top; y < line.top + line.height; ++y) {
    for (int x = 0; x < caret.x; ++x) left += pixel(before, x, y) != pixel(with, x, y);
    for (int x = caret.x; x + box.width < kWidth; ++x) {
      moved += pixel(before, x, y) != pixel(with, x + box.width, y);
      inked += pixel(before, x, y) != 0xFFFFFF;
    }
  }
  for (int y = line.top + line.height + 1; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) below += pixel(before, x, y) != pixel(with, x, y);
  EXPECT_GT(inked, 0) << "text after the caret";
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(below, 0);
  // The underline: a row under the composition's text dark across nearly all of it.
  int bestRow = 0;
  for (int y = box.y + box.height / 2; y < box.y + box.height; ++y) {
    int dark = 0;
    for (int x = box.x; x < box.x + box.width; ++x) dark += (pixel(with, x, y) & 0xFF) < 100;
    bestRow = std::max(bestRow, dark);
  }
  EXPECT_GE(bestRow, box.width * 9 / 10) << "the composition is underlined";
  EXPECT_EQ(ed_.Text(), L"ab cd ef\rsecond line");
  EXPECT_FALSE(ed_.CanUndo());

  // Its own caret where the input method puts it; the caret is drawn there.
  view_.SetPreedit(L"xyz", 1);
  const rt::Rect inside = view_.ShownCaretRect();
  EXPECT_GT(inside.x, box.x);
  EXPECT_LT(inside.x, box.x + box.width);
  cairo_surface_t* caretShown = paint(rt::ui::ViewStyle{});
  EXPECT_LT(pixel(caretShown, inside.x, inside.y + inside.height / 2) & 0xFF, 80);

  // Ended, the line is as before.
  view_.SetPreedit(L"");
  EXPECT_TRUE(view_.Preedit().empty());
  EXPECT_EQ(view_.ShownCaretRect(), view_.CaretRect());
  cairo_surface_t* after = paint(noCaret);
  int differ = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differ += pixel(before, x, y) != pixel(after, x, y);
  EXPECT_EQ(differ, 0);
  for (cairo_surface_t* s : {before, with, caretShown, after}) cairo_surface_destroy(s);
}

}  // namespace

namespace {

// Every highlight of a selection the program moves away goes with it: the stale bands cover the
// whole lines it was drawn on, also where small marks begin and end it on lines of taller text.
TEST_F(EditViewTest, StaleBandsCoverTheWholeOldHighlight) {
  rt::Document doc;
  rt::CharFormat small = rt::DefaultCharFormat();
  small.height = 130;
  rt::CharFormat big = rt::DefaultCharFormat();
  big.height = 480;
  for (int i = 0; i < 6; ++i) {
    doc.AppendText(L"{0>", small);
    doc.AppendText(L"text ", rt::DefaultCharFormat());
    doc.AppendText(L"BIG", big);
    doc.AppendText(L"<0}\r", small);
  }
  ed_.SetContent(doc);
  view_.SetViewSize(400, 600);
  view_.GetLayout().MakeExact();
  const auto covered = [](const std::vector<rt::ui::Band>& bands, const rt::Rect& r) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      bool in = false;
      for (const auto& b : bands) in |= y >= b.top && y < b.bottom;
      if (!in) return false;
    }
    return true;
  };
  const Pos line = 15;  // "{0>text BIG<0}" and its paragraph mark
  const Range moves[][2] = {
      {{line, line + 14}, {5 * line, 5 * line + 2}},         // a segment, then far below
      {{line + 1, line + 2}, {4 * line + 1, 4 * line + 1}},  // inside a mark, then a caret
      {{2 * line + 11, 3 * line + 3}, {0, 1}},               // over a paragraph mark, then above
  };
  for (const auto& m : moves) {
    view_.Select(m[0].start, m[0].end);
    view_.TakeDirty();
    const auto old = view_.GetLayout().SelectionRects(m[0].start, m[0].end, 0, 600);
    ASSERT_FALSE(old.empty());
    ed_.SetSel(m[1].start, m[1].end);  // the program moves it
    const auto bands = view_.TakeDirty();
    for (const rt::Rect& r : old)
      EXPECT_TRUE(covered(bands, r)) << "highlight at y " << r.y << ".." << r.y + r.height
                                     << " left on screen after " << m[0].start << ".." << m[0].end;
  }
  // Hiding the selection during a scan takes its highlight away; showing it brings it back.
  view_.Select(line, 2 * line);
  view_.TakeDirty();
  const auto shown = view_.GetLayout().SelectionRects(line, 2 * line, 0, 600);
  for (const bool hide : {true, false}) {
    ed_.HideSelection(hide);
    const auto bands = view_.TakeDirty();
    for (const rt::Rect& r : shown) EXPECT_TRUE(covered(bands, r)) << "hidden " << hide;
  }
}

}  // namespace

namespace {

// An edit that makes a paragraph longer moves the text of every paragraph below it: clicks,
// carets and highlights there still find the characters drawn under them.
TEST_F(EditViewTest, ParagraphsBelowAnEditKeepTheirPlaceInTheText) {
  std::wstring text;
  for (int i = 1; i <= 6; ++i)
    text += L"The pump " + std::to_wstring(i) + L" draws water from the tank. The valve closes.\r";
  ed_.SetText(text);
  view_.SetViewSize(500, 600);
  view_.GetLayout().MakeExact();
  const auto check = [&](const char* when) {
    for (std::size_t i = 0; i < ed_.Doc().ParagraphCount() - 1; ++i) {
      const Pos p = view_.HitTest(150, view_.GetLayout().ParagraphTop(i) + 5);
      EXPECT_EQ(ed_.Doc().ParagraphIndexAt(p), i) << when << ", paragraph " << i;
      EXPECT_NEAR(view_.GetLayout().CaretRect(p).x, 150, 12) << when << ", paragraph " << i;
    }
  };
  check("before");
  const Pos at = static_cast<Pos>(text.find(L"The valve", text.find(L"pump 2")));
  ed_.SetSel(at, at);
  ASSERT_TRUE(ed_.PasteText(L"A long addition that wraps the paragraph onto another line. "));
  check("after a paste that wraps a line");
  ed_.SetSel(at, at + 30);
  ASSERT_TRUE(ed_.Clear(rt::Origin::User));
  check("after a deletion");
}

}  // namespace

namespace {

// With wrapping off a long line runs past the view: the view scrolls sideways to keep the caret
// in sight and clicks find the text under them; with wrapping on it never does.
TEST_F(EditViewTest, WrapOffScrollsSidewaysWithTheCaret) {
  std::wstring line;
  for (int i = 0; i < 40; ++i) line += L"word" + std::to_wstring(i) + L" ";
  ed_.SetText(line + L"\rshort\r");
  view_.SetViewSize(400, 300);
  EXPECT_EQ(view_.ContentWidth(), 400);
  view_.Move(Motion::LineEnd, false);
  EXPECT_EQ(view_.ViewLeft(), 0) << "a wrapped line needs no sideways scrolling";

  view_.SetWordWrap(false);
  view_.GetLayout().MakeExact();
  EXPECT_GT(view_.ContentWidth(), 1000);
  view_.Select(0, 0);
  view_.Move(Motion::LineEnd, false);
  const rt::Rect caret = view_.CaretRect();
  EXPECT_GT(view_.ViewLeft(), 0);
  EXPECT_GE(caret.x, view_.ViewLeft());
  EXPECT_LE(caret.x, view_.ViewLeft() + 400);
  EXPECT_LE(view_.ViewLeft(), view_.ContentWidth() - 400);
  // A click at the view's left edge lands where the view now starts, not at the line's start.
  const Pos hit = view_.HitTest(2, caret.y - view_.ViewTop() + 2);
  EXPECT_NEAR(view_.GetLayout().CaretRect(hit).x, view_.ViewLeft(), 40);
  EXPECT_TRUE(view_.TakeScrolled());
  view_.Move(Motion::DocStart, false);
  EXPECT_EQ(view_.ViewLeft(), 0);
  view_.ScrollToX(1 << 20);
  EXPECT_EQ(view_.ViewLeft(), view_.ContentWidth() - 400) << "clamped to the content";
  view_.SetWordWrap(true);
  EXPECT_EQ(view_.ViewLeft(), 0);
}

}  // namespace

namespace {

// A dragged selection dropped elsewhere moves there (or, with Ctrl, is copied); its formats go
// with it, a drop into itself changes nothing, and the markup guard refuses to move marks.
TEST_F(EditViewTest, DroppedSelectionMovesOrCopiesThroughTheGuards) {
  ed_.SetText(L"one two three");
  rt::CharFormat bold;
  bold.mask = rt::cf::Bold;
  bold.effects = rt::cf::Bold;
  ed_.SetSel(4, 8);
  ed_.SetCharFormat(bold, rt::FormatScope::Selection, false);
  EXPECT_TRUE(view_.DropRange({4, 8}, 13, false));
  EXPECT_EQ(ed_.Text(), L"one threetwo ");
  EXPECT_EQ(ed_.GetSel(), (Range{9, 13}));
  EXPECT_TRUE(ed_.Doc().FormatAt(9).Is(rt::cf::Bold));
  EXPECT_TRUE(view_.DropRange({9, 13}, 0, true));
  EXPECT_EQ(ed_.Text(), L"two one threetwo ");
  EXPECT_EQ(ed_.GetSel(), (Range{0, 4}));
  EXPECT_FALSE(view_.DropRange({0, 4}, 2, false)) << "into itself";
  EXPECT_FALSE(view_.DropRange({0, 4}, 4, false)) << "where it stands";
  EXPECT_EQ(ed_.Text(), L"two one threetwo ");
  while (ed_.CanUndo()) ASSERT_TRUE(ed_.Undo());
  EXPECT_EQ(ed_.Text(), L"one two three");

  // Marks cannot move: the drop is refused and nothing changes.
  rt::Document doc;
  rt::CharFormat mark = rt::DefaultCharFormat();
  mark.effects |= rt::cf::Protected;
  doc.AppendText(L"raw ", rt::DefaultCharFormat());
  doc.AppendText(L"{0>", mark);
  doc.AppendText(L"source", rt::DefaultCharFormat());
  {
    rt::ProtectMarkupOff loading;
    ed_.SetContent(doc);
  }
  ed_.SetProtectionHook(rt::MarkupGuardHook());
  EXPECT_FALSE(view_.DropRange({2, 9}, 13, false));
  EXPECT_EQ(ed_.Text(), L"raw {0>source");
  EXPECT_TRUE(view_.DropRange({0, 4}, 13, false)) << "raw text moves";
  EXPECT_EQ(ed_.Text(), L"{0>sourceraw ");
}

}  // namespace
