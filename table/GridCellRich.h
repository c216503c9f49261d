// The cell of the table view's source and target columns: its text is the RTF of one sentence
// (or plain text), laid out once at its column's width and kept until the text or the width
// changes; drawn with its formatting and the grid's find marks.
#pragma once
#include <memory>
#include <vector>

#include "richtext/Document.h"
#include "table/GridCell.h"

namespace rt {
class Layout;
}

namespace table {

// Backgrounds of the find marks.
inline constexpr Colour kMarkGrey = RGB(200, 200, 200);
inline constexpr Colour kMarkOnNote = RGB(200, 200, 100);
// The background of the translator's own marks.
inline constexpr Colour kNoteBackground = RGB(246, 185, 77);

// A stretch of a cell's text given a mark background.
struct CellMark {
  rt::Pos start = 0;
  rt::Pos end = 0;
  Colour colour = kMarkGrey;
  bool operator==(const CellMark&) const = default;
};

// The marks of cell (row, column) over its document: every match of the grid's find text when
// marking all, the current match, and the mark the next-mark search found (whose state this
// updates). A match takes grey where its text has no background of its own and kMarkOnNote
// where it lies on kNoteBackground; other backgrounds stay.
std::vector<CellMark> CellMarks(const rt::Document& doc, int row, int column, IGridHost& grid);

class CGridCellRich : public CGridCell {
 public:
  CGridCellRich();
  ~CGridCellRich() override;
  using CGridCellBase::operator=;

  void SetText(const std::wstring& text) override;
  bool Draw(cairo_t* cr, int row, int col, CellRect rect, bool erase = true) override;
  CellSize GetTextExtent(const std::wstring* text) override;
  CellSize GetCellExtent() override;
  // The extent from the layout's estimate, without laying the text out (exact once the cell
  // keeps a layout); nothing of it is kept.
  CellSize GetEstimatedExtent();
  // The grid's rich editors do the editing.
  bool Edit(int, int, CellRect, int, int, int, int) override { return true; }

  // The width the text is laid out in, in a column this wide (the same in drawing).
  static int LayoutWidth(int columnWidth);
  // The extent's height of a cell of this text laid out at width (LayoutWidth); safe on any
  // thread that has a layout context (ThreadLayoutContext).
  static int ExtentHeight(const std::wstring& text, int width);
  const std::wstring& Text() const { return text_; }
  // The text as a document (RTF, or plain text in the document default).
  static rt::Document ReadCellText(const std::wstring& text);
  // Frees the kept layout and the parsed text (a cell far from the screen); both are made
  // again when needed.
  void DropLayout();
  bool HasLayout() const { return layout_ != nullptr; }

 private:
  rt::Layout& LayoutAt(int width);

  std::unique_ptr<rt::Document> doc_;
  std::unique_ptr<rt::Layout> layout_;  // reads doc_
};

}  // namespace table
