// The map between model positions and the layout: caret rectangles and hit tests around hidden
// runs, objects, line breaks, wrapped line ends and the final mark; line queries.
#include <cairo.h>

#include "LayoutTestSupport.h"

namespace {

using layouttest::Format;
using layouttest::LayoutTest;

struct Piece {
  std::wstring text;
  std::uint32_t effects = 0;
};

rt::Document Build(std::initializer_list<Piece> pieces) {
  rt::Document doc;
  for (const Piece& p : pieces) doc.AppendText(p.text, Format(L"Times New Roman", 240, p.effects));
  return doc;
}

bool StrictlyInsideHidden(const rt::Document& doc, rt::Pos p) {
  return p > 0 && p < doc.StoryLength() && doc.FormatAt(p - 1).Is(rt::cf::Hidden) &&
         doc.FormatAt(p).Is(rt::cf::Hidden);
}

// Every position's caret, hit at its middle, gives a position with the same caret; sweeping
// every pixel of every line never lands inside a hidden run.
void ExpectRoundTrips(rt::Layout& layout) {
  const rt::Document& doc = layout.Doc();
  for (rt::Pos p = 0; p <= doc.Length(); ++p) {
    const rt::Rect caret = layout.CaretRect(p);
    const rt::Pos hit = layout.HitTest(caret.x, caret.y + caret.height / 2);
    EXPECT_EQ(layout.CaretRect(hit), caret) << "position " << p << " hit " << hit;
    // Beside a hidden run two positions share one caret; elsewhere the hit is the position.
    const bool besideHidden = doc.FormatAt(p).Is(rt::cf::Hidden) ||
                              (p > 0 && doc.FormatAt(p - 1).Is(rt::cf::Hidden));
    if (!besideHidden) {
      EXPECT_EQ(hit, p) << "position " << p;
    }
  }
  for (int y = 0; y < layout.TotalHeight(); y += 3) {
    for (int x = -2; x < layout.Options().width + 4; ++x) {
      const rt::Pos hit = layout.HitTest(x, y);
      ASSERT_FALSE(StrictlyInsideHidden(doc, hit)) << x << "," << y << " -> " << hit;
    }
  }
}

TEST_F(LayoutTest, HiddenHeadTakesNoRoom) {
  rt::Document doc = Build({{L"{1>", rt::cf::Hidden}, {L"text"}, {L"<1}", rt::cf::Hidden}, {L" more"}});
  rt::Layout layout(doc, rt::LayoutOptions{400});
  // The head's start and end share the caret at the left edge; the tail's too.
  EXPECT_EQ(layout.CaretRect(0).x, 0);
  EXPECT_EQ(layout.CaretRect(3), layout.CaretRect(0));
  EXPECT_EQ(layout.CaretRect(1), layout.CaretRect(0));
  EXPECT_EQ(layout.CaretRect(7), layout.CaretRect(10));
  // A click on the left edge lands after the head, right of "text" before the tail.
  const rt::Rect t = layout.CaretRect(3);
  EXPECT_EQ(layout.HitTest(t.x, t.y + 2), 3);
  const rt::Rect after = layout.CaretRect(7);
  EXPECT_EQ(layout.HitTest(after.x - 1, after.y + 2), 7);
  EXPECT_EQ(layout.HitTest(after.x + 1, after.y + 2), 10);
  ExpectRoundTrips(layout);
}

TEST_F(LayoutTest, RoundTripsOverWrappedLinesObjectsAndBreaks) {
  rt::Document doc = Build({{L"First line of a claim that wraps "}, {L"HIDDEN", rt::cf::Hidden},
                            {L"across lines\vafter the break "}});
  rt::Object o;
  o.widthTwips = 1440;
  o.heightTwips = 720;
  doc.AppendObject(o, Format());
  doc.AppendText(L" tail", Format());
  doc.AppendText(L"\rsecond paragraph", Format());
  rt::Layout layout(doc, rt::LayoutOptions{160});
  EXPECT_GT(layout.LineCount(), 4);
  ExpectRoundTrips(layout);
}

TEST_F(LayoutTest, ObjectIsAShapeOfItsSize) {
  rt::Document doc = Build({{L"a"}});
  rt::Object o;
  o.widthTwips = 1440;  // 96 px
  o.heightTwips = 720;  // 48 px
  doc.AppendObject(o, Format());
  doc.AppendText(L"b", Format());
  rt::Layout layout(doc, rt::LayoutOptions{600});
  const rt::Rect before = layout.CaretRect(1), after = layout.CaretRect(2);
  EXPECT_EQ(after.x - before.x, 96);
  EXPECT_GE(layout.ParagraphHeight(0), 48);
  const int y = after.y + after.height - 5;
  EXPECT_EQ(layout.HitTest(before.x + 40, y), 1);  // left half: before the object
  EXPECT_EQ(layout.HitTest(before.x + 56, y), 2);  // right half: after it
}

TEST_F(LayoutTest, FinalMarkAndEmptyDocument) {
  rt::Document empty;
  rt::Layout layout(empty, rt::LayoutOptions{300});
  const rt::Rect caret = layout.CaretRect(0);
  EXPECT_EQ(caret.x, 0);
  EXPECT_GT(caret.height, 10);
  EXPECT_EQ(layout.TotalHeight(), layout.ParagraphHeight(0));
  EXPECT_EQ(layout.HitTest(200, 200), 0);
  EXPECT_EQ(layout.LineCount(), 1);

  rt::Document doc = Build({{L"one\rtwo"}});
  rt::Layout two(doc, rt::LayoutOptions{300});
  EXPECT_EQ(two.CaretRect(7).y, two.CaretRect(4).y);  // the final mark ends the last line
  EXPECT_EQ(two.CaretRect(99), two.CaretRect(7));       // positions past it are clamped
  EXPECT_EQ(two.HitTest(299, two.TotalHeight() + 50), 7);
  EXPECT_EQ(two.HitTest(299, 2), 3);  // right of "one": before its mark
}

TEST_F(LayoutTest, MarginsMoveEverything) {
  rt::Document doc = Build({{L"text"}});
  rt::LayoutOptions options{400, 720, 360, 720, 360};  // half an inch, a quarter inch
  rt::Layout layout(doc, options);
  EXPECT_EQ(layout.CaretRect(0).x, 48);
  EXPECT_EQ(layout.CaretRect(0).y, 24);
  EXPECT_EQ(layout.TotalHeight(), 24 + layout.ParagraphHeight(0) + 24);
  EXPECT_EQ(layout.HitTest(0, 0), 0);
}

TEST_F(LayoutTest, LineQueries) {
  rt::Document doc = Build({{L"alpha beta gamma delta epsilon zeta eta theta\vnext\rpara"}});
  rt::Layout layout(doc, rt::LayoutOptions{120});
  const int lines = layout.LineCount();
  ASSERT_GE(lines, 4);
  rt::Pos prev = -1;
  for (int k = 0; k < lines; ++k) {
    const rt::Pos start = layout.LineIndex(k);
    EXPECT_GT(start, prev);
    EXPECT_EQ(layout.LineFromPos(start), k);
    EXPECT_EQ(layout.LineRange(start).start, start);
    prev = start;
  }
  EXPECT_EQ(layout.LineIndex(lines), -1);
  EXPECT_EQ(layout.LineIndex(lines - 1), 51);  // "para"
  // The line before the break ends before it; the break's line starts after it.
  EXPECT_EQ(layout.LineRange(45).end, 45);
  EXPECT_EQ(layout.LineIndex(layout.LineFromPos(46)), 46);
  EXPECT_EQ(layout.LineRange(47), (rt::Range{46, 50}));

  // Up and down keep the x and cross paragraphs; the first and last lines stay.
  const rt::Pos n = 47;  // "e" of "next"
  const int x = layout.CaretRect(n).x;
  const rt::Pos below = layout.PosBelow(n, x);
  EXPECT_EQ(layout.LineFromPos(below), layout.LineFromPos(n) + 1);
  EXPECT_NEAR(layout.CaretRect(below).x, x, 8);
  EXPECT_EQ(layout.PosAbove(below, layout.CaretRect(below).x), n);
  const rt::Pos above = layout.PosAbove(n, x);
  EXPECT_EQ(layout.LineFromPos(above), layout.LineFromPos(n) - 1);
  EXPECT_EQ(layout.PosAbove(2, layout.CaretRect(2).x), 2);
  EXPECT_EQ(layout.PosBelow(53, layout.CaretRect(53).x), 53);
}

TEST_F(LayoutTest, SelectionRectanglesFollowLinesAndMarks) {
  rt::Document doc = Build({{L"alpha beta gamma delta\rnext"}});
  rt::Layout layout(doc, rt::LayoutOptions{90});
  const int lines = layout.LineCount();
  ASSERT_GE(lines, 3);
  const auto all = layout.SelectionRects(0, doc.StoryLength(), 0, layout.TotalHeight());
  EXPECT_GE(static_cast<int>(all.size()), lines + 1);  // each line, and the mark
  for (const rt::Rect& r : all) {
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
  }
  // A band limits the paragraphs; an empty or hidden-only selection has none.
  const auto firstOnly = layout.SelectionRects(0, doc.StoryLength(), 0, 1);
  for (const rt::Rect& r : firstOnly) EXPECT_LT(r.y, layout.ParagraphHeight(0));
  EXPECT_TRUE(layout.SelectionRects(3, 3, 0, 1000).empty());
  const rt::Rect a = layout.CaretRect(1), b = layout.CaretRect(3);
  const auto one = layout.SelectionRects(3, 1, 0, 1000);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].x, a.x);
  EXPECT_EQ(one[0].x + one[0].width, b.x);
}

TEST_F(LayoutTest, TableCellsStartAtTheirBoundaries) {
  EXPECT_EQ(rt::CellBoundaries("\\trowd\\trgaph108\\cellx1440\\clbrdrt\\cellx4320 \\cellx-5"),
            (std::vector<long>{1440, 4320, -5}));
  EXPECT_TRUE(rt::CellBoundaries("\\trowd\\cellx").empty());
  rt::Document doc;
  layouttest::AppendTableRow(doc, {L"A", L"B"}, "\\trowd\\cellx1440\\cellx4320");
  rt::Layout layout(doc, rt::LayoutOptions{600});
  EXPECT_EQ(layout.CaretRect(2).x, 96);  // 1440 twips
  EXPECT_EQ(layout.CaretRect(4).x, 288);
}

TEST_F(LayoutTest, ParagraphFormatsPlaceTheText) {
  rt::Document doc = Build({{L"word word word word word word word word"}});
  rt::ParaFormat pf;
  pf.mask = rt::pf::All;
  pf.startIndent = 720;       // 48 px
  pf.firstLineIndent = -360;  // a hanging first line at 24 px
  pf.rightIndent = 720;
  pf.spaceBefore = 150;  // 10 px
  pf.spaceAfter = 300;
  doc.FormatParagraphs(0, 0, pf);
  rt::Layout layout(doc, rt::LayoutOptions{300});
  EXPECT_EQ(layout.CaretRect(0).x, 24);
  EXPECT_EQ(layout.CaretRect(0).y, 10);
  const rt::Pos second = layout.LineIndex(1);
  EXPECT_EQ(layout.CaretRect(second).x, 48);
  for (rt::Pos p = 0; p <= doc.Length(); ++p) EXPECT_LE(layout.CaretRect(p).x, 300 - 48 + 1);

  pf.alignment = rt::Align::Right;
  pf.startIndent = pf.firstLineIndent = pf.rightIndent = 0;
  doc.FormatParagraphs(0, 0, pf);
  rt::Document one = Build({{L"end"}});
  one.FormatParagraphs(0, 0, pf);
  rt::Layout right(one, rt::LayoutOptions{300});
  EXPECT_EQ(right.CaretRect(3).x, 300);
}

}  // namespace

namespace {

using rt::Pos;

// A table row lays each cell out in its own column: long text wraps inside the cell's borders
// instead of running into the next column, the row is as tall as its tallest cell, and carets,
// clicks, lines and the borders follow the cells.
TEST_F(LayoutTest, TableCellsWrapInsideTheirBordersAndArePaintedInThem) {
  rt::Document doc;
  const std::wstring longText =
      L"A long description of the reference sign that cannot stand on one line of the cell";
  layouttest::AppendTableRow(doc, {longText.c_str(), L"short"},
                             "\\trowd\\trgaph108\\trleft-108\\cellx2880\\cellx5760");
  doc.AppendText(L"after", layouttest::Format());
  rt::Layout layout(doc, rt::LayoutOptions{600});
  layout.MakeExact();
  const auto len = static_cast<Pos>(longText.size());
  // gap 108 twips = 7 px; the first cell's text from -108 + 108 = 0, the second's from 2880 + 108.
  const int firstRight = rt::TwipsToPixels(2880 - 108);
  for (Pos p = 0; p <= len; ++p) {
    EXPECT_GE(layout.CaretRect(p).x, 0) << p;
    EXPECT_LE(layout.CaretRect(p).x, firstRight) << p;
  }
  const Pos second = len + 1;
  EXPECT_EQ(layout.CaretRect(second).x, rt::TwipsToPixels(2880 + 108));
  EXPECT_EQ(layout.CaretRect(second).y, layout.CaretRect(0).y) << "both cells start at the top";
  EXPECT_GT(layout.CaretRect(len).y, layout.CaretRect(0).y) << "the long text wrapped";
  const int lineHeight = layout.CaretRect(0).height;
  EXPECT_GE(layout.ParagraphHeight(0), 3 * lineHeight);
  EXPECT_EQ(layout.ParagraphTop(1), layout.ParagraphTop(0) + layout.ParagraphHeight(0));

  // Clicks land in the cell under them; right of a cell's last line, before the cell's end.
  const rt::Rect lastLine = layout.CaretRect(len);
  EXPECT_EQ(layout.HitTest(firstRight - 1, lastLine.y + 2), len);
  EXPECT_EQ(layout.HitTest(rt::TwipsToPixels(2880 + 108) + 1, layout.CaretRect(0).y + 2), second);
  EXPECT_EQ(layout.LineRange(0).start, 0);
  EXPECT_LT(layout.LineRange(0).end, len);
  // Down from the first line of the long cell stays in it; from the short cell it leaves the row.
  const Pos below = layout.PosBelow(2, layout.CaretRect(2).x);
  EXPECT_GT(below, 2);
  EXPECT_LT(below, len);
  EXPECT_GT(layout.PosBelow(second + 1, layout.CaretRect(second + 1).x), second + 6);

  // The borders: dark lines at the cells' edges, down the whole row.
  const int height = layout.TotalHeight();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, height);
  cairo_t* cr = cairo_create(s);
  layout.Paint(cr, 0, height, rt::PaintStyle{});
  cairo_surface_flush(s);
  const auto dark = [&](int x, int y) {
    const unsigned char* px = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4;
    return px[0] < 128 && px[1] < 128 && px[2] < 128;
  };
  const int middle = layout.ParagraphHeight(0) / 2;
  EXPECT_TRUE(dark(rt::TwipsToPixels(2880), middle)) << "the border between the cells";
  EXPECT_TRUE(dark(rt::TwipsToPixels(5760), middle)) << "the row's right border";
  EXPECT_TRUE(dark(rt::TwipsToPixels(4000), 0)) << "the row's top border";
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

}  // namespace
