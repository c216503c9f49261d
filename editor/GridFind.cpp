/*
 * Runs find, replace and mark over one column of the table, keeping its place in row_ and
 * position_. A find loads cell after cell into a scratch editor until one holds a match, then
 * leaves the hit in the grid's highlight settings, from which the cells are drawn. Replace and
 * mark take the match from there, so a find has to come before them. A position of -1 means the
 * cell is done and the next find steps to another row. Replacements go out through WriteBack,
 * while marks go into the grid cell and raise an unsaved flag.
 */
#include "editor/GridFind.h"

#include <algorithm>

#include "platform/ui.h"
#include "richtext/CharClass.h"
#include "richtext/Editor.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Protection.h"
#include "services/table/IEditGrid.h"

namespace editor {

namespace cf = rt::cf;
using rt::Pos;
using rt::Range;

namespace {

inline constexpr std::wstring_view kEnterFindOrReplace = L"请输入需要查找（替换）的字符串！";
inline constexpr std::wstring_view kEnterFind = L"请输入需要查找的字符串！";
inline constexpr std::wstring_view kCountCaption = L"信息提示";
inline constexpr std::wstring_view kMarkedCount = L"查找标记匹配字符串共 %d个";

std::wstring Counted(std::wstring_view text, int count) {
  std::wstring out(text);
  if (const std::size_t at = out.find(L"%d"); at != std::wstring::npos)
    out.replace(at, 2, std::to_wstring(count));
  return out;
}

bool OnlyWhiteSpace(std::wstring_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' ||
                                            c == 0x3000 || c == 0xA0; });
}

}  // namespace

GridFind::GridFind(GridFindTarget& grid, rt::ColorRef markColor)
    : grid_(grid), markColor_(markColor) {}

void GridFind::Open(std::wstring_view lastFind, std::wstring_view lastReplace) {
  findText = lastFind;
  replaceText = lastReplace;
  statusText.clear();
  direction = GridFindDirection::Down;
}

void GridFind::OnScope(int column) {
  scopeColumn = column;
  // Row 0 is the heading, so a downward find after this begins at row 1.
  row_ = 0;
  position_ = 0;
}

void GridFind::OnDirection(GridFindDirection chosen) {
  direction = chosen;
  // An upward find steps back a row before it looks, so it has to stand one past the end: with 5
  // rows row_ becomes 5 and the find begins at row 4. The next line is the mirror case, taking a
  // finished position back to the heading for a search downwards.
  if (chosen == GridFindDirection::Up && row_ == 0) row_ = grid_.RowCount();
  if (chosen == GridFindDirection::Down && row_ == grid_.RowCount()) row_ = 0;
  if (chosen == GridFindDirection::All) {
    row_ = 0;
    position_ = 0;
    grid_.Highlight().matchRow = 0;
  }
}

bool GridFind::EmptyFindText(std::wstring_view message) const {
  if (!findText.empty()) return false;
  platform::ShowMessage(message);
  return true;
}

std::uint32_t GridFind::SearchFlags() const {
  // The flag is downward for upward searches too, since OnFindNext works those out from repeated
  // forward finds.
  std::uint32_t flags = rt::find::Down;
  if (matchCase) flags |= rt::find::MatchCase;
  if (wholeWord) flags |= rt::find::WholeWord;
  return flags;
}

void GridFind::LeaveOtherColumn() {
  table::GridMarkSettings& highlight = grid_.Highlight();
  // Columns outside 1 to 4 count as no highlight, and a highlight already in the scope column
  // keeps the place reached. The settings are cleared before the redraw so that the old column is
  // painted without its match.
  if (highlight.column < 1 || highlight.column > 4 || highlight.column == scopeColumn) return;
  const int old = highlight.column;
  highlight.column = -1;
  highlight.matchRow = -1;
  grid_.RedrawColumn(old);
  row_ = 0;
  position_ = 0;
}

bool GridFind::OnFindNext() {
  statusText.clear();
  if (findText.empty() || OnlyWhiteSpace(findText)) {
    found_ = false;
    platform::ShowMessage(kEnterFindOrReplace);
    return false;
  }
  table::GridMarkSettings& highlight = grid_.Highlight();
  highlight.text = findText;
  highlight.wholeWord = wholeWord;
  highlight.matchCase = matchCase;
  LeaveOtherColumn();

  const bool up = direction == GridFindDirection::Up;
  const std::uint32_t flags = SearchFlags();
  rt::COleRichEditCtrl cell;
  // Ends because each pass either returns or leaves position_ at -1, which moves the next pass one
  // row nearer the table's edge.
  for (;;) {
    // The heading row and rows outside the table hold nothing to search.
    if (row_ < 1 || row_ >= grid_.RowCount()) position_ = -1;
    if (position_ < 0) {
      row_ += up ? -1 : 1;
      if (row_ < 1 || row_ >= grid_.RowCount()) {
        // Parks the row where a search in this direction starts, so the next press goes round
        // again: downwards from row 1, upwards from the last row.
        row_ = row_ < 1 ? grid_.RowCount() : 0;
        position_ = 0;
        found_ = false;
        platform::ShowMessage(gridfindmsg::kRowsSearched);
        return false;
      }
      position_ = 0;
    }
    cell.SetRtf(grid_.CellText(row_, scopeColumn));
    Range hit{-1, -1};
    if (!up) {
      cell.FindText(position_, -1, findText, flags, &hit);
    } else {
      // Upwards: the last match starting before the position (anywhere in a fresh cell).
      const Pos limit = position_ == 0 ? cell.Doc().Length() + 1 : position_;
      // Matches at 2, 7 and 12 with position_ at 12 leave hit at 7, the next time at 2, and then
      // nothing, which moves the search to the row above. Stepping by one character also sees
      // overlapping matches.
      Range next;
      for (Pos from = 0; cell.FindText(from, -1, findText, flags, &next) >= 0 &&
                         next.start < limit;
           from = next.start + 1) {
        hit = next;
      }
    }
    if (hit.start < 0) {
      position_ = -1;
      continue;
    }
    highlight.matchStart = hit.start;
    highlight.matchEnd = hit.end;
    if (highlight.matchRow != row_ || highlight.column != scopeColumn) {
      const int oldRow = highlight.matchRow;
      const int oldColumn = highlight.column;
      // The settings move to the new cell first, so redrawing the old one paints it without the
      // match.
      highlight.matchRow = row_;
      highlight.column = scopeColumn;
      if (oldRow > 0 && oldColumn >= 0) grid_.RedrawCell(oldRow, oldColumn);
    }
    grid_.EnsureVisible(row_, scopeColumn);
    grid_.RedrawCell(row_, scopeColumn);
    // A hit at the cell's start leaves nothing above it in the cell.
    position_ = up ? (hit.start > 0 ? hit.start : -1) : hit.start + 1;
    found_ = true;
    return true;
  }
}

bool GridFind::FindAgainFrom(int row) {
  direction = GridFindDirection::Down;
  LeaveOtherColumn();
  const table::GridMarkSettings& highlight = grid_.Highlight();
  if (highlight.column == scopeColumn && highlight.matchRow >= 1) {
    // A match at 4 to 7 resumes at 5. LeaveOtherColumn has already dropped a match of another
    // column, so its second call inside OnFindNext leaves the row chosen here alone.
    row_ = highlight.matchRow;
    position_ = highlight.matchStart + 1;
  } else {
    row_ = std::max(row, 0);
    position_ = 0;
  }
  return OnFindNext();
}

bool GridFind::SelectionMatches(std::wstring_view selected) const {
  return !selected.empty() &&
         (selected == findText || (!matchCase && rt::chars::Folded(selected) == rt::chars::Folded(findText)));
}

// The segment markup in a cell is kept as the views keep it: changes of it are refused.
void GridFind::LoadGuarded(rt::COleRichEditCtrl& cell, int row) {
  // The hook is off while the cell loads, so that the guard cannot refuse the load itself.
  cell.SetProtectionHook(nullptr);
  cell.SetRtf(grid_.CellText(row, scopeColumn));
  cell.SetProtectionHook(rt::MarkupGuardHook());
}

bool GridFind::WriteBack(int row, const std::wstring& rtf) {
  return grid_.WriteCell(row, scopeColumn, rtf) != table::SegmentUpdate::Failed;
}

bool GridFind::OnReplace() {
  statusText.clear();
  if (EmptyFindText(kEnterFind)) return false;
  LeaveOtherColumn();
  if (!found_ && !OnFindNext()) return false;
  table::GridMarkSettings& highlight = grid_.Highlight();
  bool replaced = false;
  const int row = highlight.matchRow;
  if (row > 0 && scopeColumn >= 0) {
    rt::COleRichEditCtrl cell;
    LoadGuarded(cell, row);
    cell.SetSel(highlight.matchStart, highlight.matchEnd);
    // A cell changed since the find, or protected text, is not replaced.
    if (SelectionMatches(cell.GetSelText()) && cell.ReplaceSel(replaceText, false)) {
      // The search position moves past the new text below: a match at 4 replaced by 5 characters
      // continues at 9, so replacing "a" by "aa" does not meet its own result.
      std::wstring rtf;
      cell.GetRtf(rtf, true);
      replaced = WriteBack(row, rtf);
      // Downwards the search goes on after what was put in.
      if (direction != GridFindDirection::Up && row == row_)
        position_ = highlight.matchStart + static_cast<int>(replaceText.size());
    }
    highlight.matchRow = -1;
    grid_.RedrawCell(row, scopeColumn);
  }
  OnFindNext();
  return replaced;
}

// Counts what was replaced: a match the cell's protection refused stays and is not counted.
int GridFind::OnReplaceAll() {
  statusText.clear();
  LeaveOtherColumn();
  if (findText.empty()) {
    platform::ShowMessage(gridfindmsg::kEnterReplace);
    return 0;
  }
  if (findText == replaceText) return 0;
  int count = 0;
  if (scopeColumn >= 0) {
    const std::uint32_t flags = SearchFlags();
    rt::COleRichEditCtrl cell;
    for (int row = 1; row < grid_.RowCount(); ++row) {
      LoadGuarded(cell, row);
      int hits = 0;
      Range hit;
      // With "a" replaced by "aa" in "aba", the hits are at 0 and 3: the search resumes at 2 and
      // then at 5, past the text put in, so the loop ends. A refused match is stepped over at its
      // end.
      for (Pos from = 0; cell.FindText(from, -1, findText, flags, &hit) >= 0;) {
        cell.SetSel(hit.start, hit.end);
        if (cell.ReplaceSel(replaceText, false)) {
          ++hits;
          from = hit.start + static_cast<Pos>(replaceText.size());
        } else {
          from = hit.end;
        }
      }
      if (hits == 0) continue;
      std::wstring rtf;
      cell.GetRtf(rtf, true);
      if (WriteBack(row, rtf)) count += hits;
    }
  }
  grid_.Highlight().matchRow = -1;
  // Replacing may have moved or removed the text of the last match, so the next replace must find
  // afresh.
  found_ = false;
  grid_.RedrawColumn(scopeColumn);
  statusText = Counted(gridfindmsg::kReplacedCount, count);
  ShowCount(statusText);
  return count;
}

void GridFind::MarkCurrentMatch() {
  table::GridMarkSettings& highlight = grid_.Highlight();
  const int row = highlight.matchRow;
  if (row > 0 && scopeColumn >= 0) {
    rt::COleRichEditCtrl cell;
    LoadGuarded(cell, row);
    cell.SetSel(highlight.matchStart, highlight.matchEnd);
    const rt::CharFormat f = cell.GetCharFormat();
    rt::CharFormat change;
    const bool automatic = f.Has(cf::BackColor) && f.Is(cf::AutoBackColor);
    if (markFlag_ && automatic) {
      change.mask = cf::BackColor;
      change.backColor = markColor_;
    } else if (!markFlag_ && f.Has(cf::BackColor) && !f.Is(cf::AutoBackColor) &&
               f.backColor == markColor_) {
      change.mask = cf::BackColor;
      change.effects = cf::AutoBackColor;
    }
    if (SelectionMatches(cell.GetSelText()) && change.mask != 0 &&
        cell.SetCharFormat(change, rt::FormatScope::Selection, false)) {
      std::wstring rtf;
      cell.GetRtf(rtf, true);
      // Marks go into the grid cell and not through WriteCell, which is why the unsaved flag for
      // the source or target is raised below.
      grid_.SetCellText(row, scopeColumn, rtf);
      highlight.matchRow = -1;
      grid_.RedrawCell(row, scopeColumn);
      grid_.AddUnsavedFlags(scopeColumn == 1 ? table::kSourceUnsaved : table::kTargetUnsaved);
    }
  }
  OnFindNext();
}

void GridFind::OnMark() {
  statusText.clear();
  if (EmptyFindText(kEnterFind)) return;
  markFlag_ = true;
  MarkCurrentMatch();
}

int GridFind::OnMarkAll() {
  statusText.clear();
  if (EmptyFindText(kEnterFind)) return 0;
  table::GridMarkSettings& highlight = grid_.Highlight();
  const int rememberedColumn = highlight.column;
  // Each press switches the grid's live marking of every match; the marks written stay. The
  // switch follows what the grid shows: a mark flag left set by mark or the last mark all
  // would keep the live marks off for good.
  highlight.markAll = !highlight.markAll;
  highlight.text = findText;
  highlight.wholeWord = wholeWord;
  highlight.matchCase = matchCase;
  // With the column set here, LeaveOtherColumn returns at once in the finds below; the column that
  // was left is therefore remembered above and redrawn at the end.
  highlight.column = scopeColumn;
  markFlag_ = true;
  int count = 0;
  OnFindNext();
  // MarkCurrentMatch ends with a find, so the loop stops when that find runs out of rows and
  // clears found_.
  while (found_) {
    MarkCurrentMatch();
    ++count;
  }
  if (rememberedColumn > 0 && rememberedColumn != scopeColumn) grid_.RedrawColumn(rememberedColumn);
  grid_.RedrawColumn(scopeColumn);
  statusText = Counted(kMarkedCount, count);
  ShowCount(statusText);
  return count;
}

void GridFind::Close() {
  table::GridMarkSettings& highlight = grid_.Highlight();
  const int column = highlight.column;
  // Worked out before the fields are cleared, because the redraw depends on what was showing and
  // must paint after it is gone.
  const bool drawn = (highlight.matchRow > 0 || highlight.markAll) && column >= 0;
  highlight.matchRow = -1;
  highlight.markAll = false;
  if (drawn) grid_.RedrawColumn(column);
}

void GridFind::ShowCount(std::wstring_view text) {
  platform::ShowMessage(text, kCountCaption, platform::Buttons::Ok, platform::Icon::Information);
}

}  // namespace editor
