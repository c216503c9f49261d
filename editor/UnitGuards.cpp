/*
 * Finds the head and end marks of units in a range and moves the range's bounds so that it does
 * not cut a unit apart. AdjustSelectionToUnits mostly narrows: AdjustToUnits looks at which mark
 * comes first in the selection and hands over to a helper that moves the bounds in place.
 * WidenToUnit grows a range instead, and FindEnclosingUnit builds on its result. Offsets found in
 * the selection become text positions by adding the old start, so selected must be exactly the
 * text of [start, end).
 */
#include "editor/UnitGuards.h"

#include <algorithm>

namespace editor {

using rt::Pos;

namespace {

constexpr std::wstring_view kHead = L"{\\";
constexpr std::wstring_view kEnd = L"/}";

// Positions as the guards count them: -1 for "not there".
Pos Find(std::wstring_view s, std::wstring_view what, Pos from = 0) {
  // Callers may pass a position past the text, such as an end bound, and get -1 rather than an
  // error.
  if (from < 0 || from > static_cast<Pos>(s.size())) return -1;
  const std::size_t at = s.find(what, static_cast<std::size_t>(from));
  return at == std::wstring_view::npos ? -1 : static_cast<Pos>(at);
}

Pos Find(std::wstring_view s, wchar_t what, Pos from = 0) {
  return Find(s, std::wstring_view(&what, 1), from);
}

// Checks the bounds itself, so callers can ask about end - 1 or end without testing for the edges
// of the text.
bool MarkAt(std::wstring_view t, Pos p) {
  return p >= 0 && p < static_cast<Pos>(t.size()) && t[static_cast<std::size_t>(p)] == kBoundaryMark;
}

// Clamping turns a reversed or overlong range into a shorter or empty one; substr would throw for
// a start past the text.
std::wstring_view Slice(std::wstring_view t, Pos start, Pos end) {
  const Pos n = static_cast<Pos>(t.size());
  start = std::clamp<Pos>(start, 0, n);
  end = std::clamp<Pos>(end, start, n);
  return t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// The selection starts inside a unit and holds its end mark but no head.
bool AdjustFromInsideUnit(Pos& start, Pos& end, std::wstring_view s, std::wstring_view t, Pos a,
                          std::optional<int>& unitCount) {
  const Pos c = Find(s, L'|');
  const Pos d = c > 0 ? Find(s, L'|', c + 1) : -1;
  const Pos len = static_cast<Pos>(s.size());
  // With "rc|mid|tgt/}" the bars are at 2 and 6 and the end mark at 10, so the range becomes
  // offsets 7 to 10, "tgt".
  if (d > 0 && a - d > 1) {  // only the unit's target text
    end = start + a;
    start = start + d + 1;
    unitCount = 0;
  } else if (d <= 0 && a >= len - a - 2) {  // the longer part lies inside the unit
    end = start + a;
    unitCount = 0;
  } else {  // only the part after the unit; the count is not known
    start = start + a + 2;
    if (MarkAt(t, start)) ++start;
  }
  return true;
}

// The selection holds a head but ends inside that unit.
bool AdjustIntoUnit(Pos& start, Pos& end, std::wstring_view s, std::wstring_view t, Pos b) {
  const Pos c = Find(s, L'|', b);
  if (c < 0) return false;
  // A selection that ends inside the hidden head has no target part to keep or drop.
  const Pos d = Find(s, L'|', c + 1);
  if (d < 0) return false;
  const Pos targetStart = start + d + 1;
  // The longer side wins: in "abcde{\s|0|xy" two characters of target stand against five before
  // the head, so "abcde" is kept. On a tie the target is kept.
  if (end - targetStart < b) {
    end = start + b;
    if (MarkAt(t, end - 1)) --end;
  } else {
    start = targetStart;
    if (MarkAt(t, start)) ++start;
  }
  return true;
}

// The selection begins with whole units.
bool AdjustWholeUnits(Pos& start, Pos& end, std::wstring_view s, std::wstring_view t, Pos b, Pos a,
                      std::optional<int>& unitCount) {
  unitCount = 0;
  while (b < a) {
    ++*unitCount;
    // Both searches start behind the old end mark, so the head must be looked up before a is
    // overwritten.
    b = Find(s, kHead, a + 2);
    a = Find(s, kEnd, a + 2);
  }
  if (b < 0 && a < 0) {
    const bool headFirst = s.substr(0, 2) == kHead;
    const Pos endThenMark = Find(s, std::wstring_view(L"/}\a"));
    // The mark in front joins only if the selection already holds an end mark followed by a
    // boundary mark; a unit selected without its marks gains just the one behind it.
    if (headFirst && start > 0 && MarkAt(t, start - 1) && endThenMark > 0) --start;
    if (s.size() >= 2 && s.substr(s.size() - 2) == kEnd && MarkAt(t, end)) ++end;
    return true;
  }
  if (b >= 0 && a < 0) {  // a further head without its end
    end = start + b;
    if (MarkAt(t, end - 1)) --end;
    return true;
  }
  return false;  // an end mark with no head of its own: the text is not well formed
}

bool AdjustToUnits(Pos& start, Pos& end, std::wstring_view selected, std::wstring_view text,
                   std::optional<int>& unitCount) {
  if (start < 0 || end < 0 || end < start) return false;
  const Pos b = Find(selected, kHead);
  const Pos a = Find(selected, kEnd);
  if (b < 0 && a < 0) {
    // A lone mark moves both bounds past each other, and the max below turns that into an empty
    // range after the mark.
    if (MarkAt(text, start)) ++start;
    if (MarkAt(text, end - 1)) --end;
    end = std::max(end, start);
    unitCount = 0;
    return true;
  }
  if (b < 0) return AdjustFromInsideUnit(start, end, selected, text, a, unitCount);
  if (a < 0) {
    if (!AdjustIntoUnit(start, end, selected, text, b)) return false;
    unitCount = 0;
    return true;
  }
  if (b < a) return AdjustWholeUnits(start, end, selected, text, b, a, unitCount);
  // Starts inside a unit and later holds a head: keep what lies between the two units.
  const Pos from = start;
  // Two units sharing one mark, as in "x/}\a{\", give start offset 4 and end offset 3; the max
  // below makes that empty. unitCount stays unset.
  start = from + a + 2;
  if (MarkAt(text, start)) ++start;
  end = from + b;
  if (MarkAt(text, end - 1)) --end;
  end = std::max(end, start);
  return true;
}

}  // namespace

std::optional<UnitSelection> AdjustSelectionToUnits(Pos start, Pos end, std::wstring_view selected,
                                                    std::wstring_view text) {
  UnitSelection adjusted{start, end, std::nullopt};
  if (!AdjustToUnits(adjusted.start, adjusted.end, selected, text, adjusted.unitCount))
    return std::nullopt;
  return adjusted;
}

std::optional<WidenedRange> WidenToUnit(Pos start, Pos end, std::wstring_view text) {
  if (start < 0 || end < start) return std::nullopt;
  const std::wstring_view r = Slice(text, start, end);
  const Pos i = Find(r, kHead);
  const Pos j = Find(r, kEnd);
  if (i < 0 && j < 0) {
    // The range shows no marks itself, so the next end mark behind it tells whether it lies in a
    // unit; a head coming sooner means it stands between units.
    const Pos n = Find(text, kEnd, end);
    const Pos nextHead = Find(text, kHead, end);
    if (n < 0 || (nextHead >= 0 && nextHead < n)) return std::nullopt;
    const std::size_t o = text.substr(0, static_cast<std::size_t>(n + 2)).rfind(L'{');
    if (o == std::wstring_view::npos || o + 1 >= text.size() || text[o + 1] != L'\\')
      return std::nullopt;
    // A head and end without a bar between them are not taken for a unit.
    const Pos bar = Find(text, L'|', static_cast<Pos>(o));
    if (bar < 0 || bar >= n + 2) return std::nullopt;
    start = static_cast<Pos>(o);
    end = n + 2;
  } else if (i >= 0) {
    if (j >= 0) {
      // A range that already holds one head and its end keeps its bounds, including other text
      // around the unit.
      if (j < i || Find(r, kHead, j + 2) >= 0) return std::nullopt;
    } else {
      const Pos n = Find(text, kEnd, end);
      if (n < 0) return std::nullopt;
      end = n + 2;
    }
  } else {
    // An end mark alone is accepted only when the range starts right behind the hidden head. In
    // "{\a|0|b/}" the range [2, 9) becomes [0, 9); end is worked out first because it needs the
    // old start.
    if (start < 2 || Slice(text, start - 2, start) != kHead) return std::nullopt;
    end = start + j + 2;
    start -= 2;
  }
  return WidenedRange{start, end, std::wstring(Slice(text, start, end))};
}

std::optional<EnclosingUnit> FindEnclosingUnit(Pos start, Pos end, std::wstring_view text) {
  const std::optional<WidenedRange> unit = WidenToUnit(start, end, text);
  if (!unit) return std::nullopt;
  // An empty target leaves the second bar directly before the end mark, as in "{\a|0|/}".
  return EnclosingUnit{unit->start, unit->end, unit->text.find(L"|/}") != std::wstring::npos};
}

bool GuardPassesUnchanged(Pos start, Pos end, std::wstring_view text) {
  if (start == 0 && end >= static_cast<Pos>(text.size())) return true;
  return end - start == 1 && MarkAt(text, start);
}

void TrimBoundaryMarks(Pos& start, Pos& end, std::wstring_view text) {
  // Tested once, on the range as given; the loops may then trim a run of marks down to nothing.
  if (GuardPassesUnchanged(start, end, text)) return;
  auto s = [&] { return Slice(text, start, end); };
  // Each pass slices again with the moved bounds, so of two marks before a head the outer one goes
  // and the inner one stays.
  while (!s().empty() && s().front() == kBoundaryMark &&
         (s().size() < 3 || s().substr(1, 2) != kHead)) {
    ++start;
  }
  while (!s().empty() && s().back() == kBoundaryMark &&
         (s().size() < 3 || s().substr(s().size() - 3, 2) != kEnd)) {
    --end;
  }
}

}  // namespace editor
