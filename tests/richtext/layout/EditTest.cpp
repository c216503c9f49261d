// Keeping up with edits: a change lays out only its paragraphs, and afterwards every height
// equals a fresh layout's; estimates become exact in idle slices; only paragraphs near the
// viewport keep their Pango layouts.
#include <cairo.h>

#include <functional>

#include "LayoutTestSupport.h"
#include "richtext/Editor.h"

namespace {

using layouttest::Format;
using layouttest::LayoutTest;

// Long text that wraps, a short line and an empty paragraph, in Latin and Chinese. The edits below
// address characters by number, so a change to a string here shifts what they hit.
const wchar_t* const kParagraphs[] = {
    L"A method of forming a layer on a substrate comprising the steps of depositing.",
    L"本发明涉及一种在基板上形成层的方法，其中所述层包括第一区域和第二区域。",
    L"short",
    L"",
    L"wherein the first region and the second region are arranged between the electrodes",
    L"最后一段。"};

// Six paragraphs for each copy and the last one with "end": one copy gives 7 paragraphs, 40 give
// 241.
rt::Document Sample(int copies = 1) {
  rt::Document doc;
  for (int k = 0; k < copies; ++k)
    for (const wchar_t* p : kParagraphs) doc.AppendText(std::wstring(p) + L"\r", Format(L"宋体", 240));
  doc.AppendText(L"end", Format(L"宋体", 240));
  return doc;
}

void ExpectSameAsFresh(rt::Layout& layout, const rt::Document& doc) {
  rt::Layout fresh(doc, layout.Options());
  fresh.MakeExact();
  // A y far below the content gives the last paragraph, so its index plus one is the number of
  // paragraphs the layout knows. Without this check the loop could ask for paragraphs the layout
  // does not have.
  ASSERT_EQ(doc.ParagraphCount(), static_cast<std::size_t>(fresh.ParagraphAtY(1 << 30)) + 1);
  for (std::size_t i = 0; i < doc.ParagraphCount(); ++i)
    EXPECT_EQ(layout.ParagraphHeight(i), fresh.ParagraphHeight(i)) << "paragraph " << i;
  EXPECT_EQ(layout.TotalHeight(), fresh.TotalHeight());
}

struct EditCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores only.
  const char* name;
  std::function<void(rt::Editor&)> edit;
};

class EditTest : public LayoutTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, HeightsAfterAnEditEqualAFullRelayout) {
  rt::Editor editor;
  ASSERT_TRUE(editor.SetContent(Sample()));
  rt::Layout layout(editor.Doc(), rt::LayoutOptions{180});
  layout.MakeExact();
  // Added after the content is set and laid out, so the layout hears only of the edit under test.
  editor.AddChangeListener([&](const rt::ChangeEvent& e) { layout.Update(e); });
  GetParam().edit(editor);
  EXPECT_TRUE(layout.IsExact());  // small changes are laid out at once
  ExpectSameAsFresh(layout, editor.Doc());
  // The caret still maps into the changed text.
  const rt::Pos caret = editor.GetSel().end;
  const rt::Rect r = layout.CaretRect(caret);
  // Half the height puts the point inside the caret's line and not on its edge. Rectangles are
  // compared, not positions, so two positions that share one place on the screen count as equal.
  EXPECT_EQ(layout.CaretRect(layout.HitTest(r.x, r.y + r.height / 2)), r);
}

// The size goes from the sample's 240 to 400, so line heights change along with the wrapping.
rt::CharFormat Bold() {
  rt::CharFormat f;
  f.mask = rt::cf::Bold | rt::cf::Size;
  f.effects = rt::cf::Bold;
  f.height = 400;
  return f;
}

// In the sample the first paragraph takes positions 0 to 78 with its mark, and the second 79 to
// 114. The range 100 to 200 therefore touches four paragraphs, the empty one among them.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditTest,
    ::testing::Values(
        EditCase{"type_a_character", [](rt::Editor& e) { e.SetSel(20, 20); e.TypeText(L"x"); }},
        EditCase{"type_many_words",
                 [](rt::Editor& e) { e.SetSel(90, 90); e.TypeText(L" and more words to wrap further"); }},
        EditCase{"split_a_paragraph", [](rt::Editor& e) { e.SetSel(30, 30); e.TypeText(L"\r"); }},
        EditCase{"join_two_paragraphs", [](rt::Editor& e) { e.SetSel(79, 80); e.DeleteForward(); }},
        EditCase{"replace_across_paragraphs",
                 [](rt::Editor& e) { e.SetSel(10, 120); e.ReplaceSel(L"one\rtwo\rthree", true); }},
        EditCase{"insert_at_a_paragraph_start", [](rt::Editor& e) { e.SetSel(0, 0); e.ReplaceSel(L"new\r"); }},
        EditCase{"delete_everything", [](rt::Editor& e) { e.SelectAll(); e.Clear(); }},
        EditCase{"bold_and_larger_across_paragraphs",
                 [](rt::Editor& e) { e.SetSel(40, 150); e.SetCharFormat(Bold()); }},
        EditCase{"hide_a_stretch",
                 [](rt::Editor& e) {
                   // Hiding removes no characters, so the layout has to follow a change that
                   // leaves the length of the text as it was.
                   rt::CharFormat h;
                   h.mask = rt::cf::Hidden;
                   h.effects = rt::cf::Hidden;
                   e.SetSel(5, 60);
                   e.SetCharFormat(h);
                 }},
        EditCase{"indent_paragraphs",
                 [](rt::Editor& e) {
                   // The indent narrows the lines, which may then wrap anew, while the space after
                   // adds height without touching the wrapping.
                   rt::ParaFormat p;
                   p.mask = rt::pf::StartIndent | rt::pf::SpaceAfter;
                   p.startIndent = 1440;
                   p.spaceAfter = 240;
                   e.SetSel(100, 200);
                   e.SetParaFormat(p);
                 }},
        EditCase{"undo_a_join",
                 [](rt::Editor& e) {
                   e.SetSel(79, 80);
                   e.Clear();
                   e.Undo();
                 }},
        EditCase{"new_content", [](rt::Editor& e) { e.SetContent(Sample(2)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, EstimatesBecomeExactInIdleSlices) {
  const rt::Document doc = Sample(40);
  rt::Layout layout(doc, rt::LayoutOptions{300});
  EXPECT_FALSE(layout.IsExact());
  EXPECT_GT(layout.TotalHeight(), 0);
  // The viewport's paragraphs come first.
  const int top = layout.TotalHeight() / 2;
  layout.SetViewport(top, 200);
  layout.Refine(std::chrono::microseconds(1));
  // Looked up after the slice, because exact heights can move another paragraph to the same y.
  // Even a slice of one microsecond has to leave the paragraph at the top of the viewport exact.
  const std::size_t first = layout.ParagraphAtY(top);
  EXPECT_TRUE(layout.IsExact(first));
  int slices = 0;
  while (layout.Refine(std::chrono::microseconds(2000))) ++slices;
  EXPECT_TRUE(layout.IsExact());
  EXPECT_EQ(layout.TotalHeight(), rt::Layout::HeightForWidth(doc, layout.Options()));
  // A loose bound for 241 paragraphs; it fails when slices get next to nothing done.
  EXPECT_LT(slices, 1000);
}

// On a screen, a change away from what it shows (a whole-file run writing its targets) keeps the
// paragraph's estimate until an idle slice lays it out; one near the screen is laid out at once.
TEST_F(LayoutTest, AChangeAwayFromTheViewportIsLeftToTheIdleSlices) {
  rt::Editor editor;
  ASSERT_TRUE(editor.SetContent(Sample(40)));
  rt::Layout layout(editor.Doc(), rt::LayoutOptions{300});
  // Everything is exact before the edits, so a paragraph that is not exact later lost that through
  // the edit alone.
  layout.MakeExact();
  layout.SetViewport(0, 60);
  editor.AddChangeListener([&](const rt::ChangeEvent& e) { layout.Update(e); });
  const rt::Pos end = editor.Doc().Length();
  // "end" takes three characters and the Chinese paragraph before it six with its mark, so ten
  // back is the mark of the long Latin paragraph. The typed text holds no paragraph mark, so the
  // index stays valid after it.
  const std::size_t far = editor.Doc().ParagraphIndexAt(end - 10);
  editor.SetSel(end - 10, end - 10);
  editor.TypeText(L" and more words to wrap further along the line");
  EXPECT_FALSE(layout.IsExact(far));
  editor.SetSel(5, 5);
  editor.TypeText(L" and more words to wrap further along the line");
  EXPECT_TRUE(layout.IsExact(0));
  while (layout.Refine(std::chrono::microseconds(5000))) {
  }
  EXPECT_TRUE(layout.IsExact(far));
  ExpectSameAsFresh(layout, editor.Doc());
}

TEST_F(LayoutTest, ManyChangedParagraphsAreLeftToTheIdleSlices) {
  rt::Editor editor;
  ASSERT_TRUE(editor.SetContent(Sample()));
  rt::Layout layout(editor.Doc(), rt::LayoutOptions{300});
  layout.MakeExact();
  editor.AddChangeListener([&](const rt::ChangeEvent& e) { layout.Update(e); });
  // This puts in 121 paragraphs at once, too many to lay out on the spot. The 13 of the
  // "new_content" case above still have to be exact straight away.
  ASSERT_TRUE(editor.SetContent(Sample(20)));
  EXPECT_FALSE(layout.IsExact());
  while (layout.Refine(std::chrono::microseconds(5000))) {
  }
  ExpectSameAsFresh(layout, editor.Doc());
}

TEST_F(LayoutTest, OnlyParagraphsNearTheViewportKeepLayouts) {
  const rt::Document doc = Sample(60);
  rt::Layout layout(doc, rt::LayoutOptions{400});
  layout.MakeExact();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300);
  cairo_t* cr = cairo_create(s);
  std::size_t most = 0;
  // Steps of half the view's height, so neighbouring views overlap and scrolling runs through the
  // whole document.
  for (int top = 0; top < layout.TotalHeight(); top += 150) {
    layout.SetViewport(top, 300);
    cairo_save(cr);
    // Paint takes its range in document coordinates, so the canvas is moved up by the same amount.
    // Saving and restoring around it keeps the shifts from adding up.
    cairo_translate(cr, 0, -top);
    layout.Paint(cr, top, top + 300, rt::PaintStyle{});
    cairo_restore(cr);
    const rt::Rect caret = layout.CaretRect(layout.HitTest(10, top + 10));
    EXPECT_GE(caret.y + caret.height, top);
    // Counted after the hit test and the caret, so layouts made for those are included, not only
    // those made for painting.
    most = std::max(most, layout.KeptLayouts());
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  // Three screens of paragraphs and a few spare ones, however long the document.
  EXPECT_LT(most, 100u);
  // Gives the bound above its meaning: a layout that kept all 361 paragraphs would go well past
  // 100.
  EXPECT_GT(doc.ParagraphCount(), 300u);
}

}  // namespace
