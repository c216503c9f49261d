// The interactive area's model: measuring with the minima, line wrapping with the first-word
// quirk and the CJK gap, the colours of differences, marks, the current word and term-only,
// hit testing from either end, and what a click inserts.
#include <gtest/gtest.h>

#include "aids/InterPart.h"

namespace {

using aids::CInterPart;
using aids::Extent;
using aids::HitPart;
using aids::Rect;
using aids::Rgb;

// Every character 10 wide; source lines 16 high, meaning lines 14.
class CharMeasurer : public aids::ITextMeasurer {
 public:
  Extent SourceExtent(const std::wstring& text) override {
    // Each source text handed over is kept, so a test can check which string was measured and not
    // just the width that came back.
    measured.push_back(text);
    return {static_cast<int>(text.size()) * 10, 16};
  }
  Extent MeaningExtent(const std::wstring& text) override {
    return {static_cast<int>(text.size()) * 10, 14};
  }
  std::vector<std::wstring> measured;
};

common::CDictEntry InterPartWord(std::wstring unit, std::wstring meanings = L"", std::wstring kind = L"") {
  common::CDictEntry entry;
  // The inner assignment runs first: head takes the moved string and unit copies it, so both hold
  // the same text. Fields not set here keep their defaults.
  entry.unit = entry.head = std::move(unit);
  entry.translations = std::move(meanings);
  entry.partOfSpeech = std::move(kind);
  return entry;
}

// The model holds pointers to the two lists that live beside it, so a test can change either list
// in place and the model sees the change. A copied Area would carry a model that still points into
// the object it was copied from.
struct Area {
  std::vector<common::CDictEntry> words;
  std::vector<unsigned> differences;
  CInterPart model;
  CharMeasurer measurer;
  Area(std::vector<common::CDictEntry> w, std::wstring direction = L"12") : words(std::move(w)) {
    model.words = &words;
    model.differences = &differences;
    model.direction = common::Direction::FromCode(direction);
  }
  // Measuring has to come first, because layout places the sizes that measuring stores. The result
  // is the height the area needs: 10 plus 40 for each line used in the cases below, and 1 when
  // there are no words.
  int Lay(int width) {
    model.MeasureWords(measurer);
    return model.LayoutWords(width);
  }
};

constexpr Rgb kWindow{255, 255, 255};

// Words start at x 10 and y 5 with 10 between neighbours. A source 16 high ends at 5 + 16 + 2 = 23
// and its meaning at 23 + 14 + 3 = 40, which gives the line step of 40. Source and meaning share
// the larger of their widths, so "a" runs from 10 to 30 because of its empty meaning, and "valve"
// starts at 40.
TEST(InterPartLayout, WordsWrapLikeRunningTextWithTheirMinima) {
  struct Case {
    const char* name;
    std::vector<common::CDictEntry> words;
    std::wstring direction;
    int width;
    std::vector<Rect> sources;
    std::vector<Rect> meanings;
    int rowHeight;
  };
  // At width 110 the first two words end at 50 and 100; the third would run from 110 to 150, so it
  // returns to x 10 at y 45. In the CJK case the two characters give 20 but "control" gives 70, so
  // both rectangles end at x 80. The smaller gap ends that source at 22, yet the meaning still
  // ends at 40, so the line height does not change.
  const Case cases[] = {
      // "a" is 10 wide, its empty meaning takes the 20 minimum; "valve" 50 over "阀" 10.
      {"two words on one line",
       {InterPartWord(L"a"), InterPartWord(L"valve", L"阀|活门")},
       L"12", 200,
       {{10, 5, 30, 23}, {40, 5, 90, 23}},
       {{10, 23, 30, 40}, {40, 23, 90, 40}},
       50},
      // The third word does not fit: the next line starts 16 + 14 + 10 lower.
      {"a word that does not fit starts the next line",
       {InterPartWord(L"abcd", L"x"), InterPartWord(L"efgh", L"y"), InterPartWord(L"ijkl", L"z")},
       L"12", 110,
       {{10, 5, 50, 23}, {60, 5, 100, 23}, {10, 45, 50, 63}},
       {{10, 23, 50, 40}, {60, 23, 100, 40}, {10, 63, 50, 80}},
       90},
      // Wider than the area: the first line stays empty, the word is neither wrapped nor cut.
      {"a too-wide first word starts line 2",
       {InterPartWord(L"abcdefghijklmnop", L"x")},
       L"12", 100,
       {{10, 45, 170, 63}},
       {{10, 63, 170, 80}},
       90},
      // A Chinese source: blanks left out of the measure, a gap of 1 under the source.
      {"a CJK source measures without blanks and has a gap of 1",
       {InterPartWord(L"控 制", L"control")},
       L"21", 300,
       {{10, 5, 80, 22}},
       {{10, 22, 80, 40}},
       50},
      {"no words", {}, L"12", 100, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area area(c.words, c.direction);
    EXPECT_EQ(area.Lay(c.width), c.rowHeight);
    // The sizes must agree before the loop indexes the rectangles by the expected count; a
    // mismatch ends the whole test, later cases included.
    ASSERT_EQ(area.model.sourceRects.size(), c.sources.size());
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
      SCOPED_TRACE(i);
      const Rect& s = area.model.sourceRects[i];
      const Rect& m = area.model.meaningRects[i];
      // The four edges are compared as vectors, so a failure prints the actual numbers.
      EXPECT_EQ((std::vector<int>{s.left, s.top, s.right, s.bottom}),
                (std::vector<int>{c.sources[i].left, c.sources[i].top, c.sources[i].right,
                                  c.sources[i].bottom}));
      EXPECT_EQ((std::vector<int>{m.left, m.top, m.right, m.bottom}),
                (std::vector<int>{c.meanings[i].left, c.meanings[i].top, c.meanings[i].right,
                                  c.meanings[i].bottom}));
    }
  }
}

// The source minimum is a jump and not a clamp: a width of 5 becomes 8, while 6 is left alone and
// so ends up narrower than the word that measured less. The measurer returns 0 for meanings, so
// the 20 can come from nowhere but the model.
TEST(InterPartLayout, NarrowSourcesGetEightAndEmptyMeaningsTwenty) {
  struct NarrowMeasurer : aids::ITextMeasurer {
    Extent SourceExtent(const std::wstring& text) override { return {text.size() == 1 ? 5 : 6, 16}; }
    Extent MeaningExtent(const std::wstring&) override { return {0, 14}; }
  } narrow;
  std::vector<common::CDictEntry> words = {InterPartWord(L"i"), InterPartWord(L"to")};
  CInterPart model;
  model.words = &words;
  model.direction = common::Direction::FromCode(L"12");
  model.MeasureWords(narrow);
  EXPECT_EQ(model.sourceSizes[0].width, 8);  // below 6
  EXPECT_EQ(model.sourceSizes[1].width, 6);  // 6 stays
  EXPECT_EQ(model.meaningSizes[0].width, 20);
}

TEST(InterPartLayout, ANewWordListIsMeasuredAgain) {
  Area area({InterPartWord(L"valve", L"阀")});
  area.Lay(300);
  EXPECT_FALSE(area.model.NeedsMeasuring());
  // The list grows behind the model's back, through the pointer it holds. Sizes then exist for one
  // word while the list has two, and NeedsMeasuring must notice this without being told.
  area.words.push_back(InterPartWord(L"body", L"体"));
  EXPECT_TRUE(area.model.NeedsMeasuring());  // never draws or hit-tests past the arrays
  area.model.Invalidate(true);
  EXPECT_FALSE(area.model.measured);
  EXPECT_FALSE(area.model.resized);
}

TEST(InterPartDrawing, KoreanIsMeasuredWithoutBlanksAndDrawnWithThem) {
  Area korean({InterPartWord(L"가 나")}, L"41");
  korean.Lay(300);
  // With a single word in the list, the last text measured is that word's source. The Korean text
  // is measured as two characters, but SourceText still returns all three, blank included.
  EXPECT_EQ(korean.measurer.measured.back(), L"가나");
  EXPECT_EQ(korean.model.SourceText(0), L"가 나");
  Area chinese({InterPartWord(L"控 制")}, L"21");
  // No layout has run for this area: the text to draw depends on the word and the direction, not
  // on measured sizes.
  EXPECT_EQ(chinese.model.SourceText(0), L"控制");
}

TEST(InterPartDrawing, SourceBackgrounds) {
  // InterPartWord 0 at the k-th difference (the ones before it elsewhere).
  auto at = [](std::size_t k) {
    // The list holds word indices, and the position in the list picks the colour. The leading 9s
    // name a word that does not exist here, so at(15) puts word 0 at position 15, the last one
    // with a colour.
    std::vector<unsigned> d(k, 9);
    d.push_back(0);
    return d;
  };
  struct Case {
    const char* name;
    std::vector<unsigned> differences;
    int current, firstMark;
    Rgb expected;
  };
  // The rows fix the precedence: a mark beats a difference colour, which beats the grey of the
  // current word, which beats the background passed in. For {0, 0} word 0 stands at positions 0
  // and 1, and the colour of position 1 is expected.
  const Case cases[] = {
      {"plain", {}, -1, -1, kWindow},
      {"difference 0", at(0), -1, -1, {245, 80, 80}},
      {"difference 15", at(15), -1, -1, {50, 215, 215}},
      {"difference 16 is not coloured", at(16), -1, -1, kWindow},
      {"the later of two differences wins", {0, 0}, -1, -1, {80, 180, 245}},
      {"current word grey", {}, 0, -1, {214, 214, 214}},
      {"current word keeps its difference colour", at(0), 0, -1, {245, 80, 80}},
      {"a mark over everything", at(0), 0, 0, {250, 250, 173}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area area({InterPartWord(L"valve", L"阀")});
    area.differences = c.differences;
    area.model.currentWord = c.current;
    area.model.firstMark = c.firstMark;
    EXPECT_EQ(area.model.SourceBackground(0, kWindow), c.expected);
  }
}

// Term-only hides a meaning by drawing it in white, and the start of the kind decides: "S|n" stays
// visible while "n|S" is hidden. The bottom edge is a separate matter, since "UT" keeps it with
// term-only on or off, even when its text is white.
TEST(InterPartDrawing, MeaningColoursAndEdges) {
  struct Case {
    std::wstring kind;
    bool termOnly;
    Rgb text;
    bool edge;
  };
  const Rgb meaning{81, 81, 132}, white{255, 255, 255};
  const Case cases[] = {
      {L"n", false, meaning, false}, {L"n", true, white, false},  {L"S", true, meaning, false},
      {L"S|n", true, meaning, false}, {L"n|S", true, white, false}, {L"SS", true, meaning, true},
      {L"ST", true, meaning, true},  {L"UT", true, white, true},    {L"UT", false, meaning, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind.begin(), c.kind.end()) + (c.termOnly ? " term-only" : ""));
    Area area({InterPartWord(L"valve", L"阀", c.kind)});
    area.model.termOnly = c.termOnly;
    EXPECT_EQ(area.model.MeaningTextColour(0), c.text);
    EXPECT_EQ(area.model.HasBottomEdge(0), c.edge);
  }
  Area area({InterPartWord(L"valve", L"阀", L"n")});
  area.model.currentWord = 0;
  EXPECT_EQ(area.model.MeaningBackground(0, kWindow), (Rgb{31, 200, 188}));  // readable in teal
}

TEST(InterPartPointer, HitTestFindsSourceOrMeaningAndNothingBelow) {
  Area area({InterPartWord(L"abcd", L"x"), InterPartWord(L"efgh", L"y"), InterPartWord(L"ijkl", L"z")});
  area.Lay(110);
  struct Case {
    int x, y, word;
    HitPart part;
  };
  const Case cases[] = {
      {15, 10, 0, HitPart::Source},  {15, 30, 0, HitPart::Meaning}, {70, 30, 1, HitPart::Meaning},
      {20, 50, 2, HitPart::Source},  {20, 70, 2, HitPart::Meaning}, {55, 10, -1, HitPart::Nothing},
      {20, 81, -1, HitPart::Nothing}, {80, 60, -1, HitPart::Nothing},
  };
  // One area serves all points, so a miss after a hit also shows that hitPart goes back to Nothing
  // and keeps no stale part.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(area.model.HitTest(c.x, c.y), c.word);
    EXPECT_EQ(area.model.hitPart, c.part);
  }
  Area empty({});
  empty.Lay(100);
  EXPECT_EQ(empty.model.HitTest(15, 10), -1);
}

// The click writes its choice into the word's extra field: "1" for the source, "2" for the
// meaning, and nothing when no part was hit. From "阀门|阀" just the text before the first bar is
// inserted.
TEST(InterPartPointer, AClickInsertsTheSourceOrTheFirstMeaningAndNotesTheChoice) {
  struct Case {
    const char* name;
    std::wstring direction;
    HitPart part;
    bool shift;
    std::wstring text, choice;
  };
  const Case cases[] = {
      {"source", L"12", HitPart::Source, false, L"valve", L"1"},
      {"meaning", L"12", HitPart::Meaning, false, L"阀门", L"2"},
      {"Shift capitalises only for CJK sources", L"12", HitPart::Source, true, L"valve", L"1"},
      {"Shift with a Chinese source", L"21", HitPart::Meaning, true, L"Valve", L"2"},
      {"nothing under the pointer", L"12", HitPart::Nothing, false, L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<common::CDictEntry> words = {c.direction == L"21" ? InterPartWord(L"阀", L"valve|gate")
                                                                  : InterPartWord(L"valve", L"阀门|阀")};
    CInterPart model;
    model.words = &words;
    model.direction = common::Direction::FromCode(c.direction);
    // Current word and hit part are set by hand in place of HitTest, so neither measuring nor
    // layout is needed here.
    model.currentWord = 0;
    model.hitPart = c.part;
    EXPECT_EQ(model.ClickText(words, c.shift), c.text);
    EXPECT_EQ(words[0].extra, c.choice);
  }
}

// The return value tells the caller when the pair is complete: false for no word and for the first
// mark, true once the second is set. A current word of -1 must not use up the first mark.
TEST(InterPartPointer, TwoRightClicksSetTheMarksEmptySpaceSetsNone) {
  Area area({InterPartWord(L"check"), InterPartWord(L"valve"), InterPartWord(L"body")});
  area.model.currentWord = -1;
  EXPECT_FALSE(area.model.MarkCurrentWord());
  EXPECT_EQ(area.model.firstMark, -1);
  area.model.currentWord = 0;
  EXPECT_FALSE(area.model.MarkCurrentWord());
  area.model.currentWord = 2;
  EXPECT_TRUE(area.model.MarkCurrentWord());
  EXPECT_EQ(area.model.firstMark, 0);
  EXPECT_EQ(area.model.secondMark, 2);
  area.model.ClearMarks();
  EXPECT_EQ(area.model.firstMark, -1);
}

// The target is the last hovered word plus the delta, held within the list: 1 + 5 = 6 becomes 2,
// and 1 - 4 = -3 becomes 0. A last hovered value of 0 is ambiguous, as it also stands for nothing
// hovered yet, so the pop-up's visibility decides whether the delta counts.
TEST(InterPartKeys, TheMovedWordStartsAtTheFirstWordAndStaysInsideTheWords) {
  struct Case {
    int words, delta;
    bool popupShown;
    int lastHovered, expected;
  };
  const Case cases[] = {
      {3, 2, false, 0, 0},   // nothing hovered yet: the first word, the delta not applied
      {3, 0, true, 0, 0},    // the pop-up of the first word
      {3, 1, true, 0, 1},    // shown on the first word: the delta counts
      {3, 1, false, 1, 2},   // hovered before, pop-up hidden since
      {3, 0, true, 2, 2},    // a digit pick: the same word again
      {3, 5, true, 1, 2},    // beyond the last word: the last
      {3, -4, true, 1, 0},   // before the first: the first
      {0, 0, true, 0, -1},   // no words: nothing to select
  };
  for (const Case& c : cases) {
    std::vector<common::CDictEntry> words;
    for (int i = 0; i < c.words; ++i) words.push_back(InterPartWord(L"w" + std::to_wstring(i)));
    Area area(words);
    EXPECT_EQ(area.model.MovedWord(c.delta, c.popupShown, c.lastHovered), c.expected)
        << c.words << " words, delta " << c.delta << ", last hovered " << c.lastHovered;
  }
}

}  // namespace
