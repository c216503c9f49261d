// What a grid cell reads of the grid it stands in and tells it. The segment grid implements
// this; the cells know their grid only through it.
#pragma once
#include <string>
#include "services/table/IGridImageList.h"
#include "services/table/GridMarkSettings.h"
#include "services/table/GridNotify.h"
#include "services/table/GridTypes.h"

namespace table {

class CGridDefaultCell;
class IPlainInPlaceEdit;

class IGridHost {
 public:
  virtual ~IGridHost() = default;
  // The normal, fixed-row, fixed-column or fixed-corner default cell.
  virtual CGridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedCol) = 0;
  virtual CCellID GetFocusCell() = 0;
  virtual bool IsValid(const CCellID& cell) = 0;
  virtual int GetGridLines() = 0;  // 0 none, 1 horizontal, 2 vertical, 3 both
  virtual bool GetFrameFocusCell() = 0;
  virtual bool GetTrackFocusCell() = 0;
  virtual IGridImageList* GetImageList() = 0;  // null: none
  virtual int GetSortColumn() = 0;            // -1 none
  virtual bool GetSortAscending() = 0;
  virtual int GetColumnWidth(int column) = 0;
  virtual int GetColumnCount() = 0;
  virtual int GetRowHeight(int row) = 0;
  virtual void SetRowHeight(int row, int height) = 0;

  // A selected cell of column 2 or 4 was drawn: the owner puts its button bar over it. The
  // grid runs this after the paint: windows must not move while painting.
  virtual void PlaceButtonBar(int row, int column) = 0;

  // The rich editors over a selected cell of the current row (source viewer on column 1,
  // target editor on column 3), with the cell's text and tinted background; run after the
  // paint, in the order the cells asked.
  virtual int GetCurrentRow() = 0;
  virtual void PlaceRichEditors(int row, int column, const std::wstring& text, CellRect rect,
                                Colour background) = 0;
  virtual const GridMarkSettings& MarkSettings() = 0;
  virtual GridMarkSearch& MarkSearch() = 0;

  // The plain in-place editor over a cell; null when it cannot be made.
  virtual IPlainInPlaceEdit* CreatePlainEditor(CellRect rect, int id, int row, int column,
                                               const std::wstring& text, int firstChar) = 0;
  // The end of a plain edit (code GVN_ENDLABELEDIT, mask GVIF_TEXT | GVIF_PARAM).
  virtual void OnEndCellEdit(const GridDispInfo& info) = 0;
};

}  // namespace table
