#include "table/CellText.h"

#include <algorithm>
#include <cstdlib>

#include <cairo.h>

#include "richtext/PlainText.h"
#include "richtext/layout/Layout.h"

namespace table {
namespace {

bool Wraps(unsigned format) { return (format & DT_WORDBREAK) && !(format & DT_SINGLELINE); }

rt::Document MakeDocument(std::wstring_view text, const rt::CharFormat& font, unsigned format) {
  rt::Document doc = rt::PlainTextToDocument(text, font);
  if (format & (DT_CENTER | DT_RIGHT)) {
    rt::ParaFormat align;
    align.mask = rt::pf::Alignment;
    align.alignment = (format & DT_CENTER) ? rt::Align::Center : rt::Align::Right;
    doc.FormatParagraphs(0, doc.Length(), align);
  }
  return doc;
}

int WidestLine(const rt::Document& doc) {
  rt::LayoutOptions options;
  options.wrap = false;
  options.width = 0;
  rt::Layout layout(doc, options);
  layout.MakeExact();
  return std::max(0, layout.ContentWidth() - 1);  // the layout adds a pixel for the caret
}

void SetColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

rt::CharFormat CellCharFormat(const CellFont& font) {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.face = font.face.substr(0, rt::cf::kMaxFaceLength);
  f.charset = 1;
  f.height = std::max(1, std::abs(font.height)) * static_cast<int>(rt::kTwipsPerPixel);
  f.weight = static_cast<std::uint16_t>(std::clamp(font.weight, 0, 1000));
  auto set = [&](std::uint32_t effect, bool on) {
    f.effects = on ? (f.effects | effect) : (f.effects & ~effect);
  };
  set(rt::cf::Bold, font.weight >= 600);
  set(rt::cf::Italic, font.italic);
  set(rt::cf::Underline, font.underline);
  set(rt::cf::Strikeout, font.strikeOut);
  set(rt::cf::AutoColor, true);
  set(rt::cf::AutoBackColor, true);
  return f;
}

CellSize MeasureCellText(std::wstring_view text, const rt::CharFormat& font, unsigned format,
                         int width) {
  const rt::Document doc = MakeDocument(text, font, format);
  const int widest = WidestLine(doc);
  if (!Wraps(format) || width < 0) {
    rt::LayoutOptions options;
    options.wrap = false;
    return CellSize{widest, rt::Layout::HeightForWidth(doc, options)};
  }
  rt::LayoutOptions options;
  options.width = std::max(1, width);
  return CellSize{std::min(widest, options.width), rt::Layout::HeightForWidth(doc, options)};
}

void DrawCellText(cairo_t* cr, std::wstring_view text, const rt::CharFormat& font,
                  unsigned format, CellRect box, Colour colour) {
  if (box.Width() <= 0 || box.Height() <= 0) return;
  const rt::Document doc = MakeDocument(text, font, format);
  rt::LayoutOptions options;
  options.width = box.Width();
  options.wrap = Wraps(format);
  rt::Layout layout(doc, options);
  layout.MakeExact();
  int y = box.top;
  if (format & DT_SINGLELINE) {
    const int h = layout.TotalHeight();
    if (format & DT_VCENTER) y += (box.Height() - h) / 2;
    else if (format & DT_BOTTOM) y += box.Height() - h;
  }
  rt::PaintStyle style;
  style.text = colour;
  style.fillBackground = false;
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  cairo_clip(cr);
  cairo_translate(cr, box.left, y);
  layout.SetViewport(0, box.bottom - y);
  layout.Paint(cr, 0, box.bottom - y, style);
  cairo_restore(cr);
}

void FillRect(cairo_t* cr, CellRect r, Colour colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  SetColour(cr, colour);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr);
}

}  // namespace table
