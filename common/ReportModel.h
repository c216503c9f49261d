// The rows and columns of the report list without its window: the column spec, one record per
// row (texts, colours, images, states), the row-state filters and the sort by a column. The
// list control (richtext/ui/ReportCtrl.h) shows this model and adds the header, the in-place
// edit and the mouse.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Row states, used as bit sets by filters and by SetRowStates.
inline constexpr int kStateAll = 1;
inline constexpr int kStateSelected = 2;
inline constexpr int kStateNotSelected = 4;
inline constexpr int kStateChecked = 8;
inline constexpr int kStateNotChecked = 0x10;
inline constexpr int kStateFocused = 0x20;
inline constexpr int kStateNotFocused = 0x40;

// Colours as 0x00BBGGRR; kDefaultColour stands for the system colour of the model.
using ReportColour = std::uint32_t;
inline constexpr ReportColour kDefaultColour = 0xFFFFFFFFu;
constexpr ReportColour ReportRgb(int r, int g, int b) {
  return static_cast<ReportColour>(r & 0xFF) | static_cast<ReportColour>(g & 0xFF) << 8 |
         static_cast<ReportColour>(b & 0xFF) << 16;
}
inline constexpr ReportColour kSelectedRowColour = ReportRgb(160, 192, 255);
inline constexpr ReportColour kWhite = ReportRgb(255, 255, 255);

enum class ColumnAlign { Left = 0, Centre = 1, Right = 2 };

struct ReportColumn {
  std::wstring caption;
  int width = 100;
  ColumnAlign align = ColumnAlign::Left;
  bool operator==(const ReportColumn&) const = default;
};

// "caption, width, align; ..." (empty parts and fields dropped; width 100 when missing,
// align 1 centre, 2 right, else left).
std::vector<ReportColumn> ParseColumnSpec(std::wstring_view spec);
// '0' left, '1' centre, '2' right.
wchar_t AlignChar(ColumnAlign align);

// One row: per column its text, text colour, background colour and image (-1: none).
struct ReportRow {
  std::vector<std::wstring> texts;
  std::vector<ReportColour> textColours;
  std::vector<ReportColour> backColours;
  std::vector<int> images;
  bool selected = false;
  bool focused = false;
  int check = -1;  // -1 never set, 0 unchecked, 1 checked
};

// The sort key of one cell text: the readings the comparison may use.
struct CellSortKey {
  std::wstring_view text;
  std::optional<std::uint64_t> hex;
  std::optional<double> number;
  std::optional<std::int64_t> date;
};
// The date formats of the user's locale (LC_TIME of the environment) plus the ISO forms.
std::vector<std::string> UserDateFormats();
// Seconds of a date and time read completely in one of the formats.
std::optional<std::int64_t> ReadDate(std::wstring_view text, const std::vector<std::string>& formats);
CellSortKey MakeSortKey(std::wstring_view text, const std::vector<std::string>& formats);
// Both hex, else both numbers (a trailing "%" allowed), else both dates, else the texts.
int CompareSortKeys(const CellSortKey& a, const CellSortKey& b);
int CompareCellTexts(std::wstring_view a, std::wstring_view b);

// Quicksort of order with the middle element as pivot (Hoare partition); less(a, b) < 0 puts a
// first. Recurses into the smaller part so the depth stays logarithmic.
template <class Compare>
void MiddlePivotQuickSort(std::vector<int>& order, int lo, int hi, Compare compare) {
  while (lo < hi) {
    const int pivot = order[lo + (hi - lo) / 2];
    int i = lo, j = hi;
    while (i <= j) {
      while (i <= hi && compare(order[i], pivot) < 0) ++i;
      while (j >= lo && compare(order[j], pivot) > 0) --j;
      if (i <= j) std::swap(order[i++], order[j--]);
    }
    if (j - lo < hi - i) {
      MiddlePivotQuickSort(order, lo, j, compare);
      lo = i;
    } else {
      MiddlePivotQuickSort(order, i, hi, compare);
      hi = j;
    }
  }
}

class ReportModel {
 public:
  explicit ReportModel(ReportColour textColour = ReportRgb(0, 0, 0),
                       ReportColour windowColour = kWhite);

  // System colours that kDefaultColour stands for.
  void SetSystemColours(ReportColour textColour, ReportColour windowColour);
  ReportColour SystemTextColour() const { return textColour_; }
  ReportColour SystemWindowColour() const { return windowColour_; }

  // Columns. Inserting at a position past the end appends; the index used, or -1.
  int InsertColumn(int position, ReportColumn column);
  bool DeleteColumn(int column);
  void DeleteAllColumns();
  // Deletes all rows and columns and adds the spec's columns; false when it had none.
  bool SetColumnSpec(std::wstring_view spec);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const ReportColumn& Column(int column) const { return columns_[column]; }
  const std::vector<ReportColumn>& Columns() const { return columns_; }
  void SetColumnWidth(int column, int width);

  // Rows. InsertRow puts text into column 0 and marks the model unsorted; -1 when it fails.
  int InsertRow(int position, std::wstring_view text);
  bool DeleteRow(int row);
  // Deletes the rows matching the filter; how many.
  int DeleteRows(int filter);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }
  bool ValidCell(int row, int column) const {
    return ValidRow(row) && column >= 0 && column < ColumnCount();
  }
  const ReportRow& Row(int row) const { return rows_[row]; }

  const std::wstring& Text(int row, int column) const;
  // Marks the model unsorted; false for an invalid cell.
  bool SetText(int row, int column, std::wstring_view text);

  // Colours: row or column -1 stands for all; kDefaultColour for the system colour.
  bool SetBackColour(int row, int column, ReportColour colour);
  bool SetTextColour(int row, int column, ReportColour colour);
  ReportColour BackColour(int row, int column) const;
  ReportColour TextColour(int row, int column) const;
  bool SetImage(int row, int column, int image);
  int Image(int row, int column) const;

  // States of a row as a bit set of the kState constants; whether a row state set matches.
  int StateSet(int row) const;
  static bool Matches(int filter, int stateSet);
  int CountRows(int filter) const;
  // The first matching row after start (-1: from the top), or -1.
  int NextRow(int filter, int start) const;
  // Applies the states (2/4 select, 8/0x10 check, 0x20/0x40 focus), then sets the row's
  // background from its check state.
  bool SetRowStates(int row, int states);
  int SetStates(int filter, int states);
  // The user's own selection and focus: no repaint.
  void SetSelected(int row, bool selected);
  void SelectOnly(int row);
  void SetFocusRow(int row);
  // Background of every column from the check state: selection blue when checked, else white.
  void PaintRowFromCheck(int row);

  // Sorting: -1 unsorted. Inserting a row or setting a text makes the model unsorted.
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return ascending_; }
  void MarkUnsorted();
  // The direction a click on the column's header sorts in.
  bool NextSortAscending(int column) const;
  // Reorders the rows by the column (column 0: check state, ties by text); false when the
  // column is outside the columns.
  bool Sort(int column, bool ascending);

 private:
  ReportRow NewRow() const;
  ReportColour Resolve(ReportColour colour, ReportColour system) const {
    return colour == kDefaultColour ? system : colour;
  }
  template <class F>
  bool ForCells(int row, int column, F f);

  std::vector<ReportColumn> columns_;
  std::vector<ReportRow> rows_;
  ReportColour textColour_;
  ReportColour windowColour_;
  int sortColumn_ = -1;
  bool ascending_ = true;
};

}  // namespace common
