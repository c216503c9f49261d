// The find/replace/mark dialog's work over the bilingual table, without the window: one text
// column searched cell by cell, the match shown through the grid's find settings, replacing and
// marking inside the cell's RTF, and each changed row written back into the document.
#pragma once
#include <string>
#include <string_view>

#include "common/FindDirection.h"
#include "richtext/CharFormat.h"
#include "services/table/GridMarkSettings.h"
#include "services/table/SegmentUpdate.h"

namespace rt {
class COleRichEditCtrl;
}

namespace editor {

// What the table search needs of the grid and of the writer behind it.
class GridFindTarget {
 public:
  virtual ~GridFindTarget() = default;
  virtual int RowCount() = 0;
  virtual std::wstring CellText(int row, int column) = 0;
  virtual void SetCellText(int row, int column, const std::wstring& rtf) = 0;
  // The find settings the grid's cells draw with.
  virtual table::GridMarkSettings& Highlight() = 0;
  virtual void RedrawCell(int row, int column) = 0;
  virtual void RedrawColumn(int column) = 0;
  virtual void EnsureVisible(int row, int column) = 0;
  virtual void AddUnsavedFlags(int bits) = 0;
  // Writes the row's cell of the column (1, 2 or 3) into the bilingual document.
  virtual table::SegmentUpdate WriteCell(int row, int column, const std::wstring& rtf) = 0;
};

namespace gridfindmsg {
inline constexpr std::wstring_view kRowsSearched = L"查询结束！";
inline constexpr std::wstring_view kEnterReplace = L"请输入需要替换的字符串！";
// "%d" is the number.
inline constexpr std::wstring_view kReplacedCount = L"替换%d个匹配项！";
}  // namespace gridfindmsg

using GridFindDirection = common::FindDirection;

class GridFind {
 public:
  // Marks get markColor.
  GridFind(GridFindTarget& grid, rt::ColorRef markColor);

  // ---- the controls' values
  std::wstring findText;
  std::wstring replaceText;
  GridFindDirection direction = GridFindDirection::Down;
  bool wholeWord = false;
  bool matchCase = false;
  std::wstring statusText;
  // The column searched: 1 source, 2 the middle column, 3 target.
  int scopeColumn = 1;

  // The dialog opens over the grid with the newest searched and replacement texts, "向下".
  void Open(std::wstring_view lastFind, std::wstring_view lastReplace);
  // The radio buttons.
  void OnScope(int column);
  void OnDirection(GridFindDirection chosen);

  bool OnFindNext();
  bool OnReplace();
  // The number of matches replaced.
  int OnReplaceAll();
  void OnMark();
  // The number of matches marked.
  int OnMarkAll();
  // Cancel or close: the highlight and the live marks go.
  void Close();
  // F3: the search once more, downwards, from just after the match the grid shows in the scope
  // column, or from the start of the row given when it shows none there.
  bool FindAgainFrom(int row);

  bool Found() const { return found_; }
  int Row() const { return row_; }

 private:
  bool EmptyFindText(std::wstring_view message) const;
  // A highlight left on another column goes, and the search starts again from the top.
  void LeaveOtherColumn();
  std::uint32_t SearchFlags() const;
  bool SelectionMatches(std::wstring_view selected) const;
  void MarkCurrentMatch();
  // Writes a changed cell into the grid and the document; false when the document refused it.
  bool WriteBack(int row, const std::wstring& rtf);
  void LoadGuarded(rt::COleRichEditCtrl& cell, int row);
  void ShowCount(std::wstring_view text);

  GridFindTarget& grid_;
  rt::ColorRef markColor_;
  int row_ = 0;
  int position_ = 0;
  bool found_ = false;
  bool markFlag_ = false;
};

}  // namespace editor
