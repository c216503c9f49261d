// The source viewer over a grid cell without its window: the units' places in the source, the
// term underlines, the hover decisions over the real text layout, the click's colourless copy
// into the grid's target editor, the commands, keys and the end of editing.
#include "editor/OriginalRichEdit.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/Direction.h"
#include "document/DocGlobals.h"
#include "document/DocTestSupport.h"
#include "editor/DocumentLink.h"
#include "editor/FakeGrid.h"
#include "editor/VelumirView.h"
#include "memory/TransLocal.h"
#include "richtext/Fragment.h"
#include "richtext/layout/Layout.h"

namespace {

using editor::COriginalRichEdit;
using editor::HoverStep;
using editor::ViewPoint;
using rt::Pos;
using rt::Range;
namespace cf = rt::cf;
namespace ore = editor::ore;

// Laid out text wraps at this cell's width, both in the grid's height measurement and in the
// viewer's own layout. The two must share it, or the expected pop-up corners would not match.
constexpr editor::CellRect kOriginalCell{10, 20, 300, 60};

// Fills the dictionary text and its head with the same string, so the copy into unit has to come
// before the move into head. A part of speech like "n|SS" makes the unit a term in the cases
// below; "v" or none leaves it plain.
common::CDictEntry Unit(std::wstring text, std::wstring pos = {}, std::wstring meanings = {}) {
  common::CDictEntry e;
  e.unit = text;
  e.head = std::move(text);
  e.partOfSpeech = std::move(pos);
  e.translations = std::move(meanings);
  return e;
}

// The grid under the viewer: the editors' grid, a cell colour, the target editor (a real one
// over the same grid) and the ends of editing it was handed.
class ViewerGrid : public editor::ISourceViewerGrid {
 public:
  editor_test::FakeGrid grid;
  // Takes a reference to the grid member above it, so it has to stay declared after it: members
  // are constructed in declaration order.
  editor::CInPlaceRichEdit target{grid, &grid, kOriginalCell, 1, false};
  rt::ColorRef background = rt::Rgb(255, 255, 255);
  std::vector<table::GridDispInfo> ends;
  // Runs inside EndViewerEdit, which lets a test call back into the viewer while the grid is still
  // handling the end of editing.
  std::function<void()> duringEnd;
  int editSource = 0;

  table::IEditGrid& EditGrid() override { return grid; }
  rt::ColorRef CellBackground(int, int) override { return background; }
  // Lays the fragment out at the cell's width and adds one. The viewer asks for this height when
  // it places the pop-up of a word on the last line, so the expected corner there depends on that
  // extra one.
  int CellTextHeight(int, int, const std::wstring& rtf) override {
    rt::LayoutOptions options;
    options.width = kOriginalCell.width;
    return rt::Layout::HeightForWidth(rt::ReadFragment(rtf, rt::DefaultCharFormat()), options) + 1;
  }
  editor::CInPlaceRichEdit* GridTargetEditor() override { return &target; }
  void OnEditSourceCell() override { ++editSource; }
  void EndViewerEdit(const table::GridDispInfo& info) override {
    // Recorded before the hook runs, so an end reported from inside the hook would show up as a
    // second entry.
    ends.push_back(info);
    if (duringEnd) duringEnd();
  }
};

// A pop-up that only knows whether it is shown.
class ShownFlag : public editor::IPopupWindow {
 public:
  bool shown = false;
  bool IsVisible() const override { return shown; }
  void Hide() override { shown = false; }
};

// The viewer with the geometry of its own text laid out at the cell's width, and a pop-up.
class LaidOutViewer : public COriginalRichEdit {
 public:
  using COriginalRichEdit::COriginalRichEdit;
  ShownFlag popup;
  std::vector<std::pair<int, ViewPoint>> shows;

  // The layout is built on first use and then kept; this class does not rebuild it. Load the text
  // with ShowInCell before asking for it, because a later text is not laid out again here.
  rt::Layout& Lay() {
    if (!layout_) {
      rt::LayoutOptions options;
      options.width = kOriginalCell.width;
      layout_ = std::make_unique<rt::Layout>(Editor().Doc(), options);
      layout_->MakeExact();
    }
    return *layout_;
  }
  // Each call replaces the geometry, so a pointer from an earlier call dangles after the next one.
  // Both scroll offsets are zero, which makes layout coordinates and mouse coordinates the same.
  // The function passed in measures a word by handing its RTF to the grid for the current row and
  // column.
  editor::IHoverGeometry* Geometry() override {
    geometry_ = std::make_unique<editor::LayoutHoverGeometry>(Lay(), 0, 0, [this](Range r) {
      return grid_.CellTextHeight(Row(), Column(), Editor().GetRangeRtf(r.start, r.end, true));
    });
    return geometry_.get();
  }
  editor::IPopupWindow* Popup() override { return &popup; }
  // Records the request instead of opening a window, then puts the pop-up in the shared slot as
  // shown, so that the code which closes pop-ups through the slot finds it.
  void ShowMeaningPopup(int n, ViewPoint anchor) override {
    shows.push_back({n, anchor});
    popup.shown = true;
    editor::PopupIn(editor::PopupSlot::SourceMeaning) = &popup;
  }

 private:
  std::unique_ptr<rt::Layout> layout_;
  std::unique_ptr<editor::LayoutHoverGeometry> geometry_;
};

// Ties a document, a recording cloud and a grid together for the viewer tests. The document
// reaches the editor through global state, as do the word ranges and the pop-up slot, so each test
// has to leave them empty for the next one.
class ViewerTest : public doc_test::DocTest {
 protected:
  void CompleteLinks(doc::DocumentLinks& links) override { links.cloud = &cloud; }
  void DocumentMade(doc::CVelumirDoc& document) override { editor::UseDocument(&document); }
  void SetUp() override { Doc(); }
  // Viewers are locals of the test bodies and are gone by now, so the slot may still hold the
  // address of a dead pop-up. It is set to null without being touched.
  ~ViewerTest() override {
    editor::UseDocument(nullptr);
    editor::SetWordRanges({});
    editor::PopupIn(editor::PopupSlot::SourceMeaning) = nullptr;
  }
  // Call this before ShowInCell: the viewer looks the units up in the document's entries when it
  // loads a text.
  void SetUnits(std::vector<common::CDictEntry> units) { Doc().Knowledge().Entries = std::move(units); }

  class RecordingCloud : public fakes::FakeCloudServices {
   public:
    std::vector<std::pair<std::wstring, int>> calls;  // text, purpose
    // Stays -1 until a request arrives, which no real row can be mistaken for.
    int row = -1;
    // Each request came as a command's.
    bool allExplicit = true;
    void CloudTranslate(const std::wstring& text, int r, int purpose) override {
      calls.push_back({text, purpose});
      row = r;
      allExplicit = false;
    }
    void CloudTranslateForCommand(const std::wstring& text, int r, int purpose) override {
      calls.push_back({text, purpose});
      row = r;
    }
  } cloud;
  ViewerGrid grid;
};

// ---------------------------------------------------------------- finding the units

TEST_F(ViewerTest, UnitsAreFoundInOrderWithoutRegardToCaseAndTermsUnderlined) {
  struct Case {
    const char* name;
    std::wstring direction;
    std::wstring source;
    std::vector<common::CDictEntry> units;
    // Half-open ranges, one for each unit in order, with {-1, -1} for a unit that has no place in
    // the source.
    std::vector<Range> ranges;
    std::vector<Range> underlined;
  };
  // A missing unit still moves the search on by its own length. "pump  housing" with two blanks
  // has 13 characters and is not found, so "pump" is sought from 13 and found at 18, not at 0. In
  // "a rod and a pin" the missing "bolt" moves the start from 1 to 5, which still leaves "and" at
  // 6 within reach.
  const std::vector<Case> cases = {
      {"repeated words map to successive occurrences", L"12", L"The valve and the valve seat",
       {Unit(L"the"), Unit(L"valve"), Unit(L"and"), Unit(L"the"), Unit(L"valve"), Unit(L"seat")},
       {{0, 3}, {4, 9}, {10, 13}, {14, 17}, {18, 23}, {24, 28}}, {}},
      {"a CJK unit with blanks is found without them", L"21", L"本发明涉及一种阀门",
       {Unit(L"本 发明"), Unit(L"涉及"), Unit(L"一种 阀门")}, {{0, 3}, {3, 5}, {5, 9}}, {}},
      {"a CJK unit as it stands", L"21", L"本发明涉及阀门", {Unit(L"本发明"), Unit(L"阀门")},
       {{0, 3}, {5, 7}}, {}},
      {"an English source keeps its blanks; the search goes on past the unit's length", L"12",
       L"pump housing of a pump", {Unit(L"pump  housing"), Unit(L"pump")}, {{-1, -1}, {18, 22}},
       {}},
      {"a term unit is underlined", L"12", L"the check valve opens",
       {Unit(L"the"), Unit(L"check valve", L"n|SS"), Unit(L"opens", L"v")},
       {{0, 3}, {4, 15}, {16, 21}}, {{4, 15}}},
      {"a unit not found keeps its place", L"12", L"a rod and a pin",
       {Unit(L"a"), Unit(L"bolt"), Unit(L"and"), Unit(L"pin")}, {{0, 1}, {-1, -1}, {6, 9}, {12, 15}},
       {}},
      {"a blank unit has no place", L"12", L"rod pin", {Unit(L"rod"), Unit(L" "), Unit(L"pin")},
       {{0, 3}, {-1, -1}, {4, 7}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The direction has to be set before the text is shown, because it decides the matching: under
    // "21" the blanks inside a unit are dropped, so "本 发明" matches three characters, while under
    // "12" they count.
    common::SetDirection(common::Direction::FromCode(c.direction));
    SetUnits(c.units);
    LaidOutViewer viewer(grid, editor::kNoFirstKey);
    viewer.ShowInCell(1, 1, c.source, kOriginalCell, true);
    EXPECT_EQ(editor::WordRanges(), c.ranges);
    // An index equal to the number of units means that no word is hovered; the hover tests below
    // rely on the same convention.
    EXPECT_EQ(viewer.HoverIndex(), static_cast<int>(c.ranges.size()));
    const rt::Document& doc = viewer.Editor().Doc();
    // Checks the characters outside the terms too, so an underline that spills over a term's end
    // fails as well.
    for (Pos p = 0; p < doc.Length(); ++p) {
      bool inTerm = false;
      for (const Range& r : c.underlined) inTerm = inTerm || (p >= r.start && p < r.end);
      EXPECT_EQ(doc.FormatAt(p).Is(cf::Underline), inTerm) << "at " << p;
    }
    EXPECT_EQ(viewer.Editor().Text(), c.source);  // underlines change formats only
    EXPECT_TRUE(viewer.Editor().GetSel().Empty());
  }
}

TEST_F(ViewerTest, TheSameRowWithAnotherTextLoadsAgainAndAHiddenViewerLosesItsPopup) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  SetUnits({Unit(L"pin")});
  LaidOutViewer viewer(grid, editor::kNoFirstKey);
  viewer.ShowInCell(2, 1, L"rod", kOriginalCell, true);
  // "pin" does not occur in "rod", so the unit has no place yet. The second load must replace this
  // range although row and column are the same.
  EXPECT_EQ(editor::WordRanges(), (std::vector<Range>{{-1, -1}}));
  viewer.ShowInCell(2, 1, L"pin", kOriginalCell, true);  // the source of row 2 was edited
  EXPECT_EQ(viewer.Editor().Text(), L"pin");
  EXPECT_EQ(editor::WordRanges(), (std::vector<Range>{{0, 3}}));

  // No pointer has moved in this test, so the pop-up is opened by hand the way ShowMeaningPopup
  // does it.
  viewer.popup.shown = true;
  editor::PopupIn(editor::PopupSlot::SourceMeaning) = &viewer.popup;
  // The last argument hides the viewer. The slot has to be emptied along with the pop-up, or it
  // would go on naming a pop-up whose viewer is not on screen.
  viewer.ShowInCell(2, 1, L"pin", kOriginalCell, false);
  EXPECT_FALSE(viewer.popup.shown);
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::SourceMeaning), nullptr);
}

// ---------------------------------------------------------------- highlight and background

TEST_F(ViewerTest, HighlightMovesBetweenWordsAndGivesTheOldOneItsBackgroundBack) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  SetUnits({Unit(L"rod"), Unit(L"pin"), Unit(L"nut")});
  grid.background = rt::Rgb(200, 100, 50);
  const rt::ColorRef tinted = rt::Rgb(196, 99, 35);  // x 0.98, 0.99, 0.7, truncated
  LaidOutViewer viewer(grid, editor::kNoFirstKey);
  viewer.ShowInCell(1, 1, L"rod pin nut", kOriginalCell, true);
  EXPECT_EQ(viewer.TintedCellBackground(), tinted);
  // A caret at 9 lies outside "pin" at 4 to 7, so the check further down can tell a restored
  // selection from one left on the highlighted word.
  viewer.Editor().SetSel(9, 9);
  // An automatic background reads as 0 whatever backColor holds, because that field says nothing
  // while AutoBackColor is set.
  const auto back = [&](Pos p) {
    const rt::CharFormat& f = viewer.Editor().Doc().FormatAt(p);
    return f.Is(cf::AutoBackColor) ? rt::ColorRef(0) : f.backColor;
  };
  viewer.HighlightWord(1);
  EXPECT_EQ(back(4), editor::kWordHighlight);
  EXPECT_EQ(viewer.HighlightIndex(), 1);
  EXPECT_EQ(viewer.Editor().GetSel(), (Range{9, 9}));  // the selection is put back
  viewer.HighlightWord(2);
  EXPECT_EQ(back(4), tinted);
  EXPECT_EQ(back(8), editor::kWordHighlight);
  viewer.HighlightWord(7);  // outside the table: only the old highlight goes
  EXPECT_EQ(back(8), tinted);
  EXPECT_EQ(viewer.HighlightIndex(), -1);
  // A word with a background of its own keeps it as the saved one.
  viewer.Editor().SetSel(0, 3);
  viewer.Editor().SetBackColor(rt::Rgb(1, 2, 3), false);
  EXPECT_EQ(viewer.GetWordBackground(), rt::Rgb(1, 2, 3));
}

// The head button marks the hovered word: the mark stays when the pointer leaves it, and
// taking the mark off gives every word its own background back, hovered or not.
TEST_F(ViewerTest, AMarkedWordKeepsItsMarkWhenThePointerLeavesIt) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  SetUnits({Unit(L"rod"), Unit(L"pin"), Unit(L"nut")});
  grid.background = rt::Rgb(200, 100, 50);
  const rt::ColorRef tinted = rt::Rgb(196, 99, 35);
  LaidOutViewer viewer(grid, editor::kNoFirstKey);
  viewer.ShowInCell(1, 1, L"rod pin nut", kOriginalCell, true);
  // Taken after ShowInCell, since the first call builds the layout from the text present at that
  // moment.
  rt::Layout& layout = viewer.Lay();
  const auto back = [&](Pos p) {
    const rt::CharFormat& f = viewer.Editor().Doc().FormatAt(p);
    return f.Is(cf::AutoBackColor) ? rt::ColorRef(0) : f.backColor;
  };
  // The small offset puts the pointer inside the first letter and not on its edge. ASSERT_EQ
  // returns from this lambda only, so after a failure the test body still runs on.
  const auto onWord = [&](int n) {
    const rt::Rect r = layout.CaretRect(editor::WordRanges()[static_cast<std::size_t>(n)].start);
    viewer.OnMouseMove({r.x + 2, r.y + 4});
    ASSERT_EQ(viewer.HoverIndex(), n);
  };
  // Position 11 is the end of "rod pin nut", and 40 to the right of it there is no text. Hover
  // index 3, the number of units, then means none.
  const auto offTheWords = [&] {
    const rt::Rect r = layout.CaretRect(11);
    viewer.OnMouseMove({r.x + 40, r.y + 4});
    ASSERT_EQ(viewer.HoverIndex(), 3);
  };

  onWord(1);
  // The word already shows the pointer's highlight when the mark is set. The background to give
  // back must be the tint from before the hover, not that highlight, which the check after the
  // mark's removal proves.
  viewer.HighlightWord(1);
  offTheWords();
  EXPECT_EQ(back(4), editor::kWordHighlight);
  EXPECT_EQ(viewer.HighlightIndex(), 1);
  // An index of -1 takes the mark off without setting another.
  viewer.HighlightWord(-1);
  EXPECT_EQ(back(4), tinted);

  // Marked first, then hovered; the mark taken off while the pointer is on it.
  viewer.HighlightWord(0);
  onWord(0);
  viewer.HighlightWord(-1);
  EXPECT_EQ(back(0), editor::kWordHighlight);  // the pointer's highlight
  offTheWords();
  EXPECT_EQ(back(0), tinted);

  // Hovering another word leaves the mark where it is.
  viewer.HighlightWord(2);
  onWord(1);
  onWord(0);
  offTheWords();
  EXPECT_EQ(back(0), tinted);
  EXPECT_EQ(back(4), tinted);
  EXPECT_EQ(back(8), editor::kWordHighlight);
  EXPECT_EQ(viewer.Editor().Text(), L"rod pin nut");
}

// The hover geometry keeps the boxes it measured while the text stays laid out: the scroll
// only moves them, a new text (another length, or after Forget) is measured again, and the
// lines are the layout's.
TEST(HoverGeometry, KeptBoxesFollowTheScrollAndANewText) {
  rt::COleRichEditCtrl ed;
  ed.SetText(L"alpha beta\vgamma delta");
  rt::LayoutOptions options;
  options.width = 300;
  rt::Layout layout(ed.Doc(), options);
  layout.MakeExact();
  editor::LayoutHoverGeometry g(layout, 0, 0, {});
  // Works out the expected corner straight from the layout, with the scroll taken off. The order
  // is top then left, the same as for Scroll, so Scroll(5, 2) lowers y by 5 and x by 2.
  const auto box = [&](Pos p, int top, int left) {
    const rt::Rect r = layout.CaretRect(p);
    return ViewPoint{r.x - left, r.y - top};
  };
  EXPECT_EQ(g.PosFromChar(6), box(6, 0, 0));
  // These positions are the start, the first blank, the line break at 10, the first character
  // after it, the blank in the second line and the end of the text at 22.
  for (Pos p : {0, 5, 10, 11, 16, 22})
    EXPECT_EQ(g.LineFromPos(p), layout.LineFromPos(p)) << p;
  for (int line : {0, 1, 2}) EXPECT_EQ(g.LineIndex(line), layout.LineIndex(line)) << line;
  g.Scroll(5, 2);
  EXPECT_EQ(g.PosFromChar(6), box(6, 5, 2));
  EXPECT_EQ(g.LineBottom(12), layout.CaretRect(12).y + layout.CaretRect(12).height - 5);

  // The length grows from 22 to 29, and that alone makes the geometry drop its kept boxes, without
  // a call to Forget. The scroll set earlier still applies to the new ones.
  ed.SetText(L"a much longer first word beta");
  layout.Rebuild();
  EXPECT_EQ(g.PosFromChar(6), box(6, 5, 2));
  EXPECT_EQ(g.LineIndex(1), layout.LineIndex(1));
  // The same length: the viewer says the text was laid out anew.
  ed.SetText(L"wwwwwwwwwwwwwwwwwwwwwwwwwwwww");
  layout.Rebuild();
  // With the length unchanged the geometry cannot notice the new text by itself. Without this call
  // it would still return the box measured for position 6 in the old one.
  g.Forget();
  EXPECT_EQ(g.PosFromChar(6), box(6, 5, 2));
}

// ---------------------------------------------------------------- hover

TEST_F(ViewerTest, HoverOpensUnderTheWordAndEndsWhenThePointerLeavesTheWords) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  SetUnits({Unit(L"alpha"), Unit(L"beta"), Unit(L"gamma"), Unit(L"delta")});
  // Two lines: "alpha beta" and "gamma delta".
  const std::wstring source = L"alpha beta\vgamma delta";
  struct Case {
    const char* name;
    int hovered;     // -1: none
    Pos at;          // the pointer is placed from this character...
    int dx, dy;      // ...moved by this much from its top-left corner
    bool belowText;  // dy counts from the last line's bottom instead
    HoverStep::Kind kind;
    // Read only for Show; the other kinds carry -1.
    int word;
  };
  using K = HoverStep::Kind;
  // The words lie at 0 to 5, 6 to 10, 11 to 16 and 17 to 22. Position 7 is thus inside "beta",
  // word 1, and 18 inside "delta", word 3, while 16 is the blank after "gamma". Positions 10 and
  // 22 are line ends, so 40 further right leaves the text.
  const std::vector<Case> cases = {
      {"inside a word of the first line opens it", -1, 7, 2, 4, false, K::Show, 1},
      {"inside a word of the last line opens it", -1, 12, 2, 4, false, K::Show, 2},
      {"still inside the hovered word", 1, 7, 2, 4, false, K::Nothing, -1},
      {"another word while one is hovered", 1, 18, 2, 4, false, K::Show, 3},
      {"right of the first line's end", 1, 10, 40, 4, false, K::End, -1},
      {"right of the last line's end", 3, 22, 40, 4, false, K::End, -1},
      {"on the blank after the hovered word", 2, 16, 3, 4, false, K::End, -1},
      {"below the last line under the hovered word", 3, 18, 2, 30, true, K::End, -1},
      {"far below the last line no word opens", -1, 18, 2, 30, true, K::Nothing, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaidOutViewer viewer(grid, editor::kNoFirstKey);
    viewer.ShowInCell(1, 1, source, kOriginalCell, true);
    rt::Layout& layout = viewer.Lay();
    const rt::Rect last = layout.CaretRect(static_cast<Pos>(source.size()));
    // The starting hover is made by a real pointer move, so the viewer is in the state it reaches
    // in use, with highlight, selection and pop-up set.
    if (c.hovered >= 0) viewer.OnMouseMove({layout.CaretRect(editor::WordRanges()[c.hovered].start).x + 2,
                                            layout.CaretRect(editor::WordRanges()[c.hovered].start).y + 4});
    // Four units, so 4 stands for no hovered word.
    ASSERT_EQ(viewer.HoverIndex(), c.hovered >= 0 ? c.hovered : 4);
    // The move that set up the starting hover has recorded a pop-up of its own; only those of the
    // move under test may count.
    viewer.shows.clear();
    const rt::Rect from = layout.CaretRect(c.at);
    // Below the text, x still comes from the character and only y is measured from the last line's
    // bottom, so the pointer stays in the word's column. That separates leaving downwards from
    // leaving sideways.
    const ViewPoint mouse{from.x + c.dx, c.belowText ? last.y + last.height + c.dy : from.y + c.dy};
    viewer.OnMouseMove(mouse);
    switch (c.kind) {
      case K::Show:
        ASSERT_EQ(viewer.shows.size(), 1u);
        EXPECT_EQ(viewer.shows[0].first, c.word);
        EXPECT_EQ(viewer.HoverIndex(), c.word);
        EXPECT_EQ(viewer.Editor().GetSel(), editor::WordRanges()[c.word]);
        break;
      // Nothing means the state is kept, whether a word was hovered or not. End differs in that
      // the hover index, the pop-up and the selection are all reset.
      case K::Nothing:
        EXPECT_TRUE(viewer.shows.empty());
        EXPECT_EQ(viewer.HoverIndex(), c.hovered >= 0 ? c.hovered : 4);
        break;
      case K::End:
        EXPECT_TRUE(viewer.shows.empty());
        EXPECT_EQ(viewer.HoverIndex(), 4);
        EXPECT_FALSE(viewer.popup.shown);
        EXPECT_TRUE(viewer.Editor().GetSel().Empty());
        break;
    }
    // Whatever the pointer did, no word keeps a highlight it does not show and the text stays.
    for (Pos p = 0; p < static_cast<Pos>(source.size()); ++p) {
      // The colour alone is not enough: backColor may still hold the highlight's value while the
      // background is automatic, and then nothing is shown.
      const bool lit = viewer.Editor().Doc().FormatAt(p).backColor == editor::kWordHighlight &&
                       !viewer.Editor().Doc().FormatAt(p).Is(cf::AutoBackColor);
      // With no word hovered the range {-1, -1} contains no position, so the comparison below
      // expects every character to be unlit.
      const Range r = viewer.HoverIndex() < 4 ? editor::WordRanges()[viewer.HoverIndex()] : Range{-1, -1};
      EXPECT_EQ(lit, p >= r.start && p < r.end) << "at " << p;
    }
    EXPECT_EQ(viewer.Editor().Text(), source);
  }
  EXPECT_TRUE(cloud.calls.empty());  // hovering never asks an engine
}

TEST_F(ViewerTest, ThePopupOpensBelowTheWordsLine) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  SetUnits({Unit(L"alpha"), Unit(L"beta"), Unit(L"gamma")});
  LaidOutViewer viewer(grid, editor::kNoFirstKey);
  viewer.ShowInCell(1, 1, L"alpha beta\vgamma", kOriginalCell, true);
  rt::Layout& layout = viewer.Lay();
  const rt::Rect beta = layout.CaretRect(6);
  viewer.OnMouseMove({beta.x + 3, beta.y + 3});
  ASSERT_EQ(viewer.shows.size(), 1u);
  // A word on the first line: its corner is the next line's top, less one.
  EXPECT_EQ(viewer.shows[0].second, (ViewPoint{beta.x, layout.CaretRect(11).y - 1}));
  const rt::Rect gamma = layout.CaretRect(11);
  viewer.OnMouseMove({gamma.x + 3, gamma.y + 3});
  ASSERT_EQ(viewer.shows.size(), 2u);
  // On the last line: the word's end plus the height the cell gives the word, less five.
  const int h = grid.CellTextHeight(1, 1, viewer.Editor().GetRangeRtf(11, 16, true));
  EXPECT_EQ(viewer.shows[1].second, (ViewPoint{gamma.x, layout.CaretRect(16).y + h - 5 - 1}));
}

// ---------------------------------------------------------------- the click's copy

TEST_F(ViewerTest, AClickCopiesTheSelectionIntoTheTargetWithoutColours) {
  struct Case {
    const char* name;
    std::wstring source;
    // Counted in characters of the loaded text, not of the RTF source: "red pump" is 0 to 8
    // although the source starts with a colour table.
    Range selection;
    std::wstring copied;
  };
  const std::vector<Case> cases = {
      {"coloured text and background", L"{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0"
                                       L"\\blue255;}\\cf1\\highlight2 red pump\\cf0\\highlight0  "
                                       L"plain}",
       {0, 8}, L"red pump"},
      {"the highlight of a hovered word", L"rod pin nut", {4, 7}, L"pin"},
      {"a nested group in the colour table, indices past it",
       L"{\\rtf1{\\colortbl{\\f0;}}\\cf5\\cb7 odd colours\\par}", {0, 11}, L"odd colours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerGrid g;
    LaidOutViewer viewer(g, editor::kNoFirstKey);
    // The cell is filled with the same source so that the end of the test can show the click left
    // it alone.
    g.grid.cells[{1, 1}] = c.source;
    viewer.ShowInCell(1, 1, c.source, kOriginalCell, true);
    viewer.Editor().SetSel(c.selection.start, c.selection.end);
    // Paints the selection as a hover would, so every case has at least one colour to lose, even
    // the plain text one.
    viewer.Editor().SetBackColor(editor::kWordHighlight, false);
    const std::wstring before = viewer.Editor().Text();
    g.target.Editor().SetText(L"[]");
    // The caret stands between the brackets, so the result shows that the copy goes in at the
    // target's caret and does not replace its text.
    g.target.Editor().SetSel(1, 1);
    viewer.OnLButtonDown();
    EXPECT_EQ(g.target.Editor().Text(), L"[" + c.copied + L"]");
    const rt::Document& doc = g.target.Editor().Doc();
    // Covers the brackets as well: inserting the copy must not colour the text around it.
    for (Pos p = 0; p < doc.Length(); ++p) {
      EXPECT_TRUE(doc.FormatAt(p).Is(cf::AutoColor)) << "at " << p;
      EXPECT_TRUE(doc.FormatAt(p).Is(cf::AutoBackColor)) << "at " << p;
    }
    // The source stays as it was, in the viewer and in the grid.
    EXPECT_EQ(viewer.Editor().Text(), before);
    EXPECT_EQ(g.grid.cells[(std::pair{1, 1})], c.source);
    EXPECT_TRUE(g.grid.CallsOf(L"SetItemText").empty());
  }
}

TEST_F(ViewerTest, AClickWithoutASelectionCopiesNothing) {
  LaidOutViewer viewer(grid, editor::kNoFirstKey);
  viewer.ShowInCell(1, 1, L"rod pin", kOriginalCell, true);
  // A caret inside a word is not a selection, and the click must not widen it to the word.
  viewer.Editor().SetSel(2, 2);
  grid.target.Editor().SetText(L"x");
  viewer.OnLButtonDown();
  EXPECT_EQ(grid.target.Editor().Text(), L"x");
}

// ---------------------------------------------------------------- menu, commands, keys, end

TEST_F(ViewerTest, MenuCommandsReachTheGridAndTheCloud) {
  LaidOutViewer viewer(grid, editor::kNoFirstKey);
  viewer.ShowInCell(6, 1, L"  The pump starts.  ", kOriginalCell, true);
  const auto menu = viewer.BuildContextMenu();
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(menu[0].id, ore::EditSource);
  EXPECT_EQ(menu[0].text, L"编辑原文(&E)");
  EXPECT_TRUE(menu[1].IsSeparator());
  EXPECT_EQ(menu[2].id, 9);
  EXPECT_EQ(menu[2].text, L"原文云翻译(&C)");
  ASSERT_TRUE(menu[3].IsSubmenu());
  EXPECT_EQ(menu[3].text, L"原文参考云翻译成：");
  ASSERT_EQ(menu[3].items.size(), 12u);
  EXPECT_EQ(menu[3].items.back().text, L"阿拉伯语");
  EXPECT_EQ(menu[3].items.back().id, 1334);

  // The command's id is passed on as the purpose, for the plain cloud command as well as for the
  // two from the submenu's range.
  for (int id : {1334, 9, 1300}) EXPECT_TRUE(viewer.OnCommand(id));
  ASSERT_EQ(cloud.calls.size(), 3u);
  // The blanks around the sentence are gone from the request, although the cell's text has two on
  // each side.
  EXPECT_EQ(cloud.calls[0], (std::pair<std::wstring, int>{L"The pump starts.", 1334}));
  EXPECT_EQ(cloud.calls[1].second, 9);
  EXPECT_EQ(cloud.row, 6);
  EXPECT_TRUE(cloud.allExplicit);
  EXPECT_EQ(doc::CloudCurrentSentenceFlag(), 0);
  EXPECT_EQ(viewer.Editor().GetSel(), (Range{0, 0}));

  EXPECT_TRUE(viewer.OnCommand(ore::EditSource));
  EXPECT_EQ(grid.editSource, 1);
  EXPECT_TRUE(viewer.OnCommand(ore::CommitRow));
  EXPECT_TRUE(viewer.OnCommand(ore::CommitRowAndTranslate));
  // Matches by prefix, so the list also holds the CommitAndTranslate call; the order of the two
  // entries is the order of the commands.
  const auto commits = grid.grid.CallsOf(L"Commit");
  ASSERT_EQ(commits.size(), 2u);
  // Searching backwards from position 0 can only match at the start, which makes this a "starts
  // with" check.
  EXPECT_EQ(commits[0].rfind(L"Commit [{\\rtf1", 0), 0u);
  // Unlike the cloud request, the committed row keeps the trailing blanks. The next check adds
  // that no closing paragraph mark is written, which would otherwise add a line to the cell.
  EXPECT_NE(commits[0].find(L"The pump starts.  }] [] []"), std::wstring::npos);
  EXPECT_EQ(commits[0].find(L"\\par\r\n}"), std::wstring::npos);
  EXPECT_EQ(commits[1].rfind(L"CommitAndTranslate [", 0), 0u);
  // An id the viewer does not handle is answered with false.
  EXPECT_FALSE(viewer.OnCommand(1362));

  LaidOutViewer blank(grid, editor::kNoFirstKey);
  blank.ShowInCell(7, 1, L"   ", kOriginalCell, true);
  // Nothing is left of this text once the blanks are trimmed, so no request goes out and the count
  // stays at three.
  blank.OnCommand(9);
  EXPECT_EQ(cloud.calls.size(), 3u);
}

TEST_F(ViewerTest, KeysThatHandTheFocusBackToTheGrid) {
  namespace vk = editor::vk;
  struct Case {
    const char* name;
    int firstKey;
    int key;  // key-down, or a character when ch
    bool ch;
    bool ctrl;
    // One expectation for four results: the key is consumed, the grid gets the focus, the key is
    // kept as the ending key, and it travels to the grid when editing ends.
    bool leaves;
  };
  // Arrows and Page Up leave only with Ctrl held or when a key opened the viewer. Home stays even
  // when both are true, and Tab, Enter and Esc leave in either kind of viewer.
  const std::vector<Case> cases = {
      {"an arrow in a viewer made by the grid stays", editor::kNoFirstKey, vk::Down, false, false, false},
      {"Ctrl with an arrow leaves", editor::kNoFirstKey, vk::Down, false, true, true},
      {"Page Up in a viewer opened by a key leaves", 32, vk::Prior, false, false, true},
      {"Home stays", 32, vk::Home, false, true, false},
      {"Tab leaves", editor::kNoFirstKey, vk::Tab, true, false, true},
      {"Enter leaves", editor::kNoFirstKey, vk::Return, true, false, true},
      {"Esc leaves", editor::kNoFirstKey, vk::Escape, true, false, true},
      {"a letter stays", editor::kNoFirstKey, 'a', true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerGrid g;
    COriginalRichEdit viewer(g, c.firstKey);
    viewer.ShowInCell(3, 1, L"rod", kOriginalCell, true);
    const bool consumed = c.ch ? viewer.OnChar(static_cast<wchar_t>(c.key)) : viewer.OnKeyDown(c.key, c.ctrl);
    EXPECT_EQ(consumed, c.leaves);
    EXPECT_EQ(g.grid.focused, c.leaves ? 1 : 0);
    EXPECT_EQ(viewer.EndingKey(), c.leaves ? c.key : 0);
    viewer.EndEdit();
    ASSERT_EQ(g.ends.size(), 1u);
    // The grid learns from lParam which key ended the edit; 0 stands for an end without such a
    // key.
    EXPECT_EQ(g.ends[0].item.lParam, c.leaves ? c.key : 0);
  }
}

TEST_F(ViewerTest, EndEditHandsTheGridAnUnchangedMarkOnceAndNotForTheHeaderRow) {
  LaidOutViewer viewer(grid, editor::kNoFirstKey);
  viewer.ShowInCell(4, 1, L"rod", kOriginalCell, true);
  viewer.popup.shown = true;
  // The nested call must return without reporting, otherwise the grid would receive a second end
  // and this hook would call itself without limit.
  grid.duringEnd = [&] { viewer.EndEdit(); };  // the grid ends the edit again meanwhile
  viewer.EndEdit();
  ASSERT_EQ(grid.ends.size(), 1u);
  const table::GridDispInfo& info = grid.ends[0];
  EXPECT_EQ(info.hdr.window, static_cast<const void*>(&viewer));
  EXPECT_EQ(info.hdr.id, 10);
  EXPECT_EQ(info.hdr.code, -176);
  EXPECT_EQ(info.item.mask, 5u);
  // This mark stands in place of the text and tells the grid that the cell was not changed, so the
  // viewer's content is not handed back as an edit.
  EXPECT_EQ(info.item.text, L"~^@");
  EXPECT_EQ(info.item.row, 4);
  EXPECT_EQ(info.item.col, 1);
  EXPECT_FALSE(viewer.popup.shown);

  // The hook refers to the first viewer and must not run for the header's.
  grid.duringEnd = {};
  LaidOutViewer header(grid, editor::kNoFirstKey);
  header.ShowInCell(0, 1, L"原文", kOriginalCell, true);
  header.EndEdit();
  // Still the one entry from the first viewer: row 0 reports no end at all.
  EXPECT_EQ(grid.ends.size(), 1u);
}

TEST_F(ViewerTest, TheViewerIsReadOnly) {
  // The first key is a printable letter here, and the final text check shows that it was not typed
  // into the source.
  COriginalRichEdit viewer(grid, 'x');
  viewer.ShowInCell(1, 1, L"rod pin", kOriginalCell, true);
  EXPECT_TRUE(viewer.Editor().IsReadOnly());
  EXPECT_FALSE(viewer.Editor().TypeText(L"z"));
  EXPECT_FALSE(viewer.Editor().PasteText(L"z"));
  EXPECT_EQ(viewer.Editor().Text(), L"rod pin");
}

}  // namespace
