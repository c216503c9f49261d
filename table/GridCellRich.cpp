/*
 * Draws and measures a grid cell whose text is RTF or plain, and works out which stretches carry a
 * find mark. The text is parsed into doc_ on demand and laid out into layout_ for one width;
 * GetTextExtent and Draw both go through LayoutAt, so the height measured and the lines painted
 * agree. layout_ reads doc_, so it is freed before doc_. Marks do not go into doc_: Draw colours a
 * temporary copy. Painting has side effects, since it uses up the grid's next-mark state and can
 * place the editors.
 */
#include "table/GridCellRich.h"

#include <algorithm>

#include <cairo.h>

#include "richtext/Editor.h"
#include "richtext/RtfFile.h"
#include "richtext/layout/Layout.h"
#include "table/CellText.h"

namespace table {
namespace {

// Splits [a, b) at the runs of doc and colours each piece by its own background.
void AddMatch(const rt::Document& doc, rt::Pos a, rt::Pos b, std::vector<CellMark>& out) {
  a = std::clamp<rt::Pos>(a, 0, doc.Length());
  b = std::clamp<rt::Pos>(b, 0, doc.Length());
  if (a > b) std::swap(a, b);
  // A match over an unmarked stretch 0 to 4 and a noted stretch 4 to 9 gives two marks, grey for
  // the first and kMarkOnNote for the second.
  for (rt::Pos p = a; p < b;) {
    const rt::RunInfo run = doc.Run(doc.RunIndexAt(p));
    const rt::Pos end = std::min(b, run.end);
    const rt::CharFormat& f = doc.FormatAt(p);
    if (f.Is(rt::cf::AutoBackColor)) out.push_back(CellMark{p, end, kMarkGrey});
    else if (f.backColor == kNoteBackground) out.push_back(CellMark{p, end, kMarkOnNote});
    // An empty run would leave p where it is, so p moves on by at least one and the loop ends.
    p = std::max(end, p + 1);
  }
}

}  // namespace

std::vector<CellMark> CellMarks(const rt::Document& doc, int row, int column, IGridHost& grid) {
  std::vector<CellMark> marks;
  const GridMarkSettings& find = grid.MarkSettings();
  if (find.column == column) {
    if (find.markAll && !find.text.empty()) {
      rt::Editor search;
      search.SetContent(doc);
      std::uint32_t flags = rt::find::Down;
      if (find.matchCase) flags |= rt::find::MatchCase;
      if (find.wholeWord) flags |= rt::find::WholeWord;
      const rt::Pos step = static_cast<rt::Pos>(find.text.size());
      for (rt::Pos from = 0; from <= doc.Length();) {
        rt::Range found;
        const rt::Pos at = search.FindText(from, -1, find.text, flags, &found);
        if (at < 0) break;
        AddMatch(doc, found.start, found.end, marks);
        // The search goes on behind the match, so matches do not overlap: "aa" in "aaaa" is found
        // at 0 and 2. The find text is not empty here, so from grows on each round.
        from = at + step;
      }
    }
    if (find.matchRow == row) AddMatch(doc, find.matchStart, find.matchEnd, marks);
  }
  GridMarkSearch& next = grid.MarkSearch();
  if (next.column == column && next.row == row) {
    bool colour = false;
    // Giving this mark uses the state up. With found 1 and running 0, the first call clears found,
    // the second sets running to 1 and a third gives no mark, so an extra call to CellMarks
    // changes what a later paint shows.
    if (next.found == 1) {
      next.found = 0;
      colour = true;
    } else if (next.running == 0) {
      next.running = 1;
      colour = true;
    }
    if (colour) {
      const rt::Pos a = std::clamp<rt::Pos>(std::min(next.start, next.end), 0, doc.Length());
      const rt::Pos b = std::clamp<rt::Pos>(std::max(next.start, next.end), 0, doc.Length());
      if (a < b) marks.push_back(CellMark{a, b, kMarkOnNote});
    }
  }
  return marks;
}

CGridCellRich::CGridCellRich() = default;
CGridCellRich::~CGridCellRich() = default;

int CGridCellRich::LayoutWidth(int columnWidth) { return std::max(1, columnWidth - 3); }

rt::Document CGridCellRich::ReadCellText(const std::wstring& text) {
  return rt::ReadRtfOrText(text);
}

void CGridCellRich::SetText(const std::wstring& text) {
  if (text == text_ && doc_) return;
  CGridCell::SetText(text);
  DropLayout();
  doc_.reset();
}

void CGridCellRich::DropLayout() {
  layout_.reset();
  doc_.reset();  // read again from the text when the cell is next laid out
}

rt::Layout& CGridCellRich::LayoutAt(int width) {
  if (layout_ && layout_->Options().width == width) return *layout_;
  if (!doc_) doc_ = std::make_unique<rt::Document>(ReadCellText(text_));
  // Only the layout depends on the width; the parsed document is used again. The returned
  // reference lasts until a call with another width, SetText or DropLayout.
  layout_.reset();
  rt::LayoutOptions options;
  options.width = width;
  layout_ = std::make_unique<rt::Layout>(*doc_, options);
  layout_->MakeExact();
  return *layout_;
}

CellSize CGridCellRich::GetTextExtent(const std::wstring* text) {
  IGridHost* grid = GetGrid();
  const int columnWidth = grid && col_ >= 0 ? grid->GetColumnWidth(col_) : 0;
  const int width = LayoutWidth(columnWidth);
  // Both branches add one pixel to the height, this one here and the other inside ExtentHeight.
  if (!text || *text == text_) return CellSize{columnWidth + 1, LayoutAt(width).TotalHeight() + 1};
  return CellSize{columnWidth + 1, ExtentHeight(*text, width)};
}

int CGridCellRich::ExtentHeight(const std::wstring& text, int width) {
  rt::LayoutOptions options;
  options.width = width;
  return rt::Layout::HeightForWidth(ReadCellText(text), options) + 1;
}

CellSize CGridCellRich::GetCellExtent() { return GetTextExtent(nullptr); }

CellSize CGridCellRich::GetEstimatedExtent() {
  IGridHost* grid = GetGrid();
  const int columnWidth = grid && col_ >= 0 ? grid->GetColumnWidth(col_) : 0;
  const int width = LayoutWidth(columnWidth);
  if (layout_ && layout_->Options().width == width) return GetCellExtent();
  // read is declared before estimate so that the document outlives the layout that reads it.
  std::unique_ptr<rt::Document> read;
  if (!doc_) read = std::make_unique<rt::Document>(ReadCellText(text_));
  rt::LayoutOptions options;
  options.width = width;
  rt::Layout estimate(doc_ ? *doc_ : *read, options);
  return CellSize{columnWidth + 1, estimate.TotalHeight() + 1};
}

bool CGridCellRich::Draw(cairo_t* cr, int row, int col, CellRect rect, bool erase) {
  IGridHost* grid = GetGrid();
  if (!grid || !cr || rect.Width() <= 0 || rect.Height() <= 0) return false;
  CGridDefaultCell* def = GetDefaultCell();
  if (!def) return false;

  const Colours colours = EffectiveColours(*def, erase);
  const Colour text = colours.text;
  const Colour back = colours.back;
  const bool selected = IsSelected();

  // The editors follow the current row; the grid moves them after the paint. A selected row
  // that is not the current one gets none: a confirm would write the current row.
  if (selected && row == grid->GetCurrentRow() && (col == 1 || col == 3))
    grid->PlaceRichEditors(row, col, text_, rect, back);

  // The layout's width comes from the rectangle as given, so a focus frame does not re-wrap.
  const int width = LayoutWidth(rect.Width() + 1);

  cairo_save(cr);
  DrawBackground(cr, *grid, rect, colours);
  if (IsFocused() || IsDropHighlighted()) {
    rect.top += 1;
    rect.right -= 1;
    rect.bottom -= 1;
  }

  GetTextRect(rect);
  rect.left += 1;
  rect.right -= 1;
  if (rect.Width() > 0 && rect.Height() > 0) {
    // LayoutAt comes first because it fills doc_, which DropLayout may have left null and
    // CellMarks needs below.
    rt::Layout& layout = LayoutAt(width);
    rt::PaintStyle style;
    style.text = text;
    style.fillBackground = false;
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_clip(cr);
    cairo_translate(cr, rect.left, rect.top);
    const std::vector<CellMark> marks = CellMarks(*doc_, row, col, *grid);
    if (marks.empty()) {
      layout.SetViewport(0, rect.Height());
      layout.Paint(cr, 0, rect.Height(), style);
    } else {
      // The marks colour a copy; the cell's text and kept layout stay as they are.
      rt::Document marked = *doc_;
      // Only the background is in the mask, so fonts and text colours stay. Marks are applied in
      // order, so where two overlap the later one wins.
      for (const CellMark& m : marks) {
        rt::CharFormat back;
        back.mask = rt::cf::BackColor;
        back.backColor = m.colour;
        marked.FormatRange(m.start, m.end, back);
      }
      rt::LayoutOptions options;
      options.width = width;
      rt::Layout markedLayout(marked, options);
      markedLayout.SetViewport(0, rect.Height());
      markedLayout.Paint(cr, 0, rect.Height(), style);
    }
  }
  cairo_restore(cr);
  return true;
}

}  // namespace table
