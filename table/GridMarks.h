// The translator's marks in the table: runs with the mark background in the source or target
// column, found one after the other down or up the chosen column and taken off again.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "richtext/CharFormat.h"
#include "richtext/Document.h"
#include "richtext/OleRichEditCtrl.h"

namespace table {

class GridModel;

inline constexpr std::wstring_view kChooseColumnFirst =
    L"请先点击表头选择“原文”列或“译文”列再试。";
inline constexpr std::wstring_view kNoMarkBelow = L"已完成向下搜索，未找到标记内容。";
inline constexpr std::wstring_view kNoMarkAbove = L"已完成向上搜索，未找到标记内容。";
inline constexpr std::wstring_view kMarkCaption = L"VELUMIR";

struct MarkSpan {
  rt::Pos start = 0;
  rt::Pos end = 0;
  bool operator==(const MarkSpan&) const = default;
};

// The mark's background (the editors' mark colour).
inline constexpr rt::ColorRef kMarkColour = rt::Rgb(246, 185, 77);

bool IsMarked(const rt::CharFormat& f);
// The first mark at or after `from`; a mark open at `from` starts there.
std::optional<MarkSpan> FindMarkForward(const rt::Document& doc, rt::Pos from);
// The last mark before `from`; a mark open at `from` ends there.
std::optional<MarkSpan> FindMarkBackward(const rt::Document& doc, rt::Pos from);
// The cell text with [start, end) given the automatic background where it has the mark
// colour; nullopt when the range is empty or holds no mark.
std::optional<std::wstring> RemoveMark(std::wstring_view cellText, rt::Pos start, rt::Pos end);

// The mark walk over the grid's chosen column (1 source, 3 target); the found mark is kept in
// the model's mark-search state, which the cell drawing shows.
class GridMarks {
 public:
  explicit GridMarks(GridModel& model) : model_(model) {}
  bool NextMark();
  bool PreviousMark();
  // Takes the mark found last off its cell; false when there is none or it is no mark.
  bool UnmarkFound();
  // Every mark of the chosen column, top to bottom; the number taken off.
  int RemoveAllMarks();
  bool MarkFound() const { return markFound_; }

 private:
  // False after the message when no text column is chosen.
  bool BeginSearch();
  bool Found(int row, MarkSpan span);
  bool NotFound(std::wstring_view message);
  // The cell loaded into the hidden editor, read as RemoveMark reads it.
  const rt::Document& CellDocument(int row, int column);
  rt::COleRichEditCtrl hidden_;
  GridModel& model_;
  int lastMarkRow_ = -1;
  bool markFound_ = false;
};

}  // namespace table
