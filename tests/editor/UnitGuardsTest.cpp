// The translation-unit guards as functions of text and selection. In the cases "~" stands for
// the boundary mark U+0007 and "[" "]" for the selection's ends.
#include "editor/UnitGuards.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rt::Pos;

// A table row after parsing. The two ends are offsets into the bracket-free text, so they can be
// passed to the functions under test as they are. A row lacking a bracket would leave that end at
// 0.
struct Marked {
  std::wstring text;
  Pos start = 0;
  Pos end = 0;
};

// Brackets add nothing to the text; each one records the length built so far. "x[~ab~]y" gives a
// six-character text with start 1 and end 5. A case therefore can't contain a literal bracket or
// tilde.
Marked Parse(std::wstring_view marked) {
  Marked m;
  for (wchar_t c : marked) {
    if (c == L'[') {
      m.start = static_cast<Pos>(m.text.size());
    } else if (c == L']') {
      m.end = static_cast<Pos>(m.text.size());
    } else {
      m.text += c == L'~' ? editor::kBoundaryMark : c;
    }
  }
  return m;
}

// The inverse of Parse, so that a failed comparison prints in the tables' own notation. An end
// outside the text prints no bracket and so can't match a row that has both.
std::wstring Show(const std::wstring& text, Pos start, Pos end) {
  std::wstring out;
  // The loop runs one step past the last character so that an end equal to the text's length still
  // gets its bracket. At equal offsets the opening bracket comes first, which shows a caret as
  // "[]".
  for (Pos p = 0; p <= static_cast<Pos>(text.size()); ++p) {
    if (p == start) out += L'[';
    if (p == end) out += L']';
    if (p < static_cast<Pos>(text.size())) {
      const wchar_t c = text[static_cast<std::size_t>(p)];
      out += c == editor::kBoundaryMark ? L'~' : c;
    }
  }
  return out;
}

// For a row with ok false, the last two fields are never compared.
struct AdjustCase {
  const char* name;
  std::wstring_view input;
  bool ok;
  std::wstring_view expected;  // the input's text with the adjusted selection
  int units;                   // -7: not known
};

// When a selection crosses a target's edge, the longer part is kept. With 站房 inside and one space
// outside, the two inside characters win and the count is 0; with 房 inside and " xyz" outside, the
// four outside win and the count is unknown. Whole units keep or gain their outer marks, and a
// unit cut after a whole one is dropped.
const AdjustCase kAdjustCases[] = {
    {"visible target exactly", L"a ~{\\pump|=|[泵站]/}~ b", true, L"a ~{\\pump|=|[泵站]/}~ b", 0},
    {"plain text with marks at both ends", L"x[~ab~]y", true, L"x~[ab]~y", 0},
    {"from a target into plain text, the inside longer", L"~{\\pump|=|泵[站房/}~ ]", true,
     L"~{\\pump|=|泵[站房]/}~ ", 0},
    {"from a target into plain text, the outside longer", L"~{\\pump|=|泵站[房/}~ xyz]", true,
     L"~{\\pump|=|泵站房/}~[ xyz]", -7},
    {"from inside the head over the whole target", L"~{\\pu[mp|=|泵站/}]~", true,
     L"~{\\pump|=|[泵站]/}~", 0},
    {"two whole units with their marks", L"x [~{\\a|=|甲/}~~{\\b|3|乙/}~] y", true,
     L"x [~{\\a|=|甲/}~~{\\b|3|乙/}~] y", 2},
    {"two whole units take their marks", L"x ~[{\\a|=|甲/}~~{\\b|3|乙/}]~ y", true,
     L"x [~{\\a|=|甲/}~~{\\b|3|乙/}~] y", 2},
    {"plain text, then a unit cut in its target, the outside longer",
     L"[abc ~{\\a|=|甲]乙/}~", true, L"[abc ]~{\\a|=|甲乙/}~", 0},
    {"plain text, then a unit cut in its target, the inside longer",
     L"x[~{\\a|=|甲乙]丙/}~", true, L"x~{\\a|=|[甲乙]丙/}~", 0},
    {"a whole unit, then half of the next", L"[~{\\a|=|甲/}~~{\\b|=|乙]丙/}~", true,
     L"[~{\\a|=|甲/}~]~{\\b|=|乙丙/}~", 1},
    {"from one unit's target into the next", L"~{\\a|=|甲[乙/}~ and ~{\\b|=|丙]/}~", true,
     L"~{\\a|=|甲乙/}~[ and ]~{\\b|=|丙/}~", -7},
    {"ends inside a hidden head", L"[ab ~{\\pu]mp|=|泵/}~", false, L"", 0},
    {"ends between the head's bars", L"[ab ~{\\pump|=]|泵/}~", false, L"", 0},
};

TEST(UnitGuards, AdjustSelectionToUnits) {
  for (const AdjustCase& c : kAdjustCases) {
    SCOPED_TRACE(c.name);
    const Marked in = Parse(c.input);
    // The length is cast to unsigned, so each row needs its opening bracket first.
    const std::wstring selected = in.text.substr(static_cast<std::size_t>(in.start),
                                                 static_cast<std::size_t>(in.end - in.start));
    const std::optional<editor::UnitSelection> adjusted =
        editor::AdjustSelectionToUnits(in.start, in.end, selected, in.text);
    // A fatal check, since the result is dereferenced below; a mismatch here also ends the test
    // before the remaining rows.
    ASSERT_EQ(adjusted.has_value(), c.ok);
    if (!adjusted) continue;
    EXPECT_EQ(Show(in.text, adjusted->start, adjusted->end), std::wstring(c.expected));
    // The substitute value keeps a missing count distinct from a real count of 0.
    EXPECT_EQ(adjusted->unitCount.value_or(-7), c.units);
  }
}

TEST(UnitGuards, AdjustRefusesNegativeAndReversedRanges) {
  // The pair 3, 2 lies within the three-character text, so only its order can be the reason for
  // refusal. The type is written once, and the other braces convert to it.
  for (auto [start, end] : {std::pair<Pos, Pos>{-1, 2}, {3, 2}, {0, -1}}) {
    EXPECT_FALSE(editor::AdjustSelectionToUnits(start, end, L"", L"abc").has_value());
  }
}

// One ok serves both lookups, which must accept and refuse the same selections.
struct WidenCase {
  const char* name;
  std::wstring_view input;
  bool ok;
  std::wstring_view expected;
  bool targetEmpty;
};

// Unlike the adjusted selections above, a widened range leaves the boundary marks outside. In the
// first row the caret at 13 grows to 3 through 16, from the opening brace to just past the closing
// one. A selection spanning two units is refused.
const WidenCase kWidenCases[] = {
    {"caret in a target", L"x ~{\\pump|=|泵[]站/}~ y", true, L"x ~[{\\pump|=|泵站/}]~ y", false},
    {"caret right before the end mark", L"~{\\a|=|甲[]/}~", true, L"~[{\\a|=|甲/}]~", false},
    {"caret in an emptied target", L"x~{\\a|=|[]/}~y", true, L"x~[{\\a|=|/}]~y", true},
    {"caret in plain text between units", L"~{\\a|=|甲/}~ [] ~{\\b|=|乙/}~", false, L"", false},
    {"caret before a unit's head", L"ab~[]{\\a|=|甲/}~", false, L"", false},
    {"caret after the last unit", L"~{\\a|=|甲/}~[]z", false, L"", false},
    {"a whole unit", L"x~[{\\a|=|甲/}]~", true, L"x~[{\\a|=|甲/}]~", false},
    {"a head without its end", L"x~[{\\a|=]|甲/}~", true, L"x~[{\\a|=|甲/}]~", false},
    {"right after a head mark up to the end", L"x~{\\[a|=|甲/}]~", true, L"x~[{\\a|=|甲/}]~", false},
    {"an end mark, not right after a head", L"x~{\\a|[=|甲/}]~", false, L"", false},
    {"an end mark before a head", L"~{\\a|=|[甲/}~~{\\b]|=|乙/}~", false, L"", false},
    {"two whole units", L"[~{\\a|=|甲/}~~{\\b|=|乙/}~]", false, L"", false},
    {"braces that make no unit", L"{[]x/}", false, L"", false},
};

TEST(UnitGuards, WidenToUnitAndFindEnclosingUnit) {
  for (const WidenCase& c : kWidenCases) {
    SCOPED_TRACE(c.name);
    const Marked in = Parse(c.input);
    const std::optional<editor::WidenedRange> widened =
        editor::WidenToUnit(in.start, in.end, in.text);
    ASSERT_EQ(widened.has_value(), c.ok);
    const std::optional<editor::EnclosingUnit> unit =
        editor::FindEnclosingUnit(in.start, in.end, in.text);
    ASSERT_EQ(unit.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(Show(in.text, widened->start, widened->end), std::wstring(c.expected));
    // The returned text must be the exact slice between the returned offsets.
    EXPECT_EQ(widened->text,
              in.text.substr(static_cast<std::size_t>(widened->start),
                             static_cast<std::size_t>(widened->end - widened->start)));
    // Both functions must report the same bounds for a unit.
    EXPECT_EQ(unit->start, widened->start);
    EXPECT_EQ(unit->end, widened->end);
    EXPECT_EQ(unit->targetEmpty, c.targetEmpty);
  }
}

// Of two adjacent marks before a unit, just the inner one stays selected, as it belongs to the
// unit. Around plain text both go, and a selection of two marks alone shrinks to a caret after
// them.
TEST(UnitGuards, TrimBoundaryMarksKeepsTheMarksOfWholeUnits) {
  const struct {
    std::wstring_view input, expected;
  } cases[] = {
      {L"a[~~b~]c", L"a~~[b]~c"},
      {L"[~{\\a|=|甲/}~]", L"[~{\\a|=|甲/}~]"},
      {L"x[~~{\\a|=|甲/}~~]y", L"x~[~{\\a|=|甲/}~]~y"},
      {L"x[~]y", L"x[~]y"},            // a lone mark stays
      {L"[~ab~]", L"[~ab~]"},          // the whole text stays
      {L"x[~~]y", L"x~~[]y"},
  };
  for (const auto& c : cases) {
    const Marked in = Parse(c.input);
    // Trimming changes its arguments in place, so copies are passed and the parsed ends remain for
    // the failure message, which identifies the unnamed row.
    Pos start = in.start, end = in.end;
    editor::TrimBoundaryMarks(start, end, in.text);
    EXPECT_EQ(Show(in.text, start, end), std::wstring(c.expected)) << Show(in.text, in.start, in.end);
  }
}

}  // namespace
