// Plain cell text laid out as the grid's cells show it: wrapped at word boundaries (or on one
// line) through the rich-text layout. Measuring and drawing go through the same layout, so a
// text drawn in a box of the height it measured always fits.
#pragma once
#include <string_view>

#include "richtext/CharFormat.h"
#include "services/table/GridTypes.h"

typedef struct _cairo cairo_t;

namespace table {

rt::CharFormat CellCharFormat(const CellFont& font);

// The size of text in the layout flags format (DT_*). With DT_WORDBREAK and without
// DT_SINGLELINE the lines wrap at width (width < 0: at the widest line); otherwise the text is
// measured on its lines as they stand.
CellSize MeasureCellText(std::wstring_view text, const rt::CharFormat& font, unsigned format,
                         int width);

// Draws text into box (right and bottom exclusive), clipped to it.
void DrawCellText(cairo_t* cr, std::wstring_view text, const rt::CharFormat& font,
                  unsigned format, CellRect box, Colour colour);

// Solid fill of a rectangle given with right and bottom exclusive.
void FillRect(cairo_t* cr, CellRect r, Colour colour);

}  // namespace table
