/*
 * Turns plain cell text into a rich-text document and lays it out, either to measure it or to
 * paint it into a box. Measuring and drawing build the document through the same helper and read
 * the DT_* flags through the same wrapping test. Sizes of short texts are kept in a table as they
 * are first measured. CellCharFormat prepares the font that both paths take.
 */
#include "table/CellText.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <cairo.h>

#include "richtext/PlainText.h"
#include "richtext/layout/Layout.h"

namespace table {
namespace {

// DT_SINGLELINE wins when both flags are set.
bool Wraps(unsigned format) { return (format & DT_WORDBREAK) && !(format & DT_SINGLELINE); }

rt::Document MakeDocument(std::wstring_view text, const rt::CharFormat& font, unsigned format) {
  rt::Document doc = rt::PlainTextToDocument(text, font);
  // With both flags set, centring wins; with neither, the paragraphs keep their default alignment.
  if (format & (DT_CENTER | DT_RIGHT)) {
    rt::ParaFormat align;
    align.mask = rt::pf::Alignment;
    align.alignment = (format & DT_CENTER) ? rt::Align::Center : rt::Align::Right;
    doc.FormatParagraphs(0, doc.Length(), align);
  }
  return doc;
}

void SetColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

rt::CharFormat CellCharFormat(const CellFont& font) {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.face = font.face.substr(0, rt::cf::kMaxFaceLength);
  f.charset = 1;
  // The sign is dropped and 0 becomes 1, so -12 and 12 both give 12 pixels in twips.
  f.height = std::max(1, std::abs(font.height)) * static_cast<int>(rt::kTwipsPerPixel);
  // Clamped before the cast, which would turn -1 into 65535.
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

namespace {

// Short cell texts (row numbers, match values) repeat: their sizes are kept, per font, format
// and width. The fonts never change while the program runs.
struct MeasureKey {
  std::wstring text;
  std::wstring face;
  int height, weight, width;
  unsigned format;
  std::uint32_t effects;
  bool operator==(const MeasureKey&) const = default;
};
struct MeasureKeyHash {
  std::size_t operator()(const MeasureKey& k) const {
    std::size_t h = std::hash<std::wstring>()(k.text) ^ (std::hash<std::wstring>()(k.face) << 1);
    for (std::size_t v : {std::size_t(k.height), std::size_t(k.weight), std::size_t(k.width),
                          std::size_t(k.format), std::size_t(k.effects)})
      h = h * 1000003u ^ v;
    return h;
  }
};
constexpr std::size_t kKeptTextLength = 32;
constexpr std::size_t kKeptSizes = 8192;

// Lays the text out unwrapped first and wraps it only if needed. At width 100, a widest line of 80
// returns 80 and the unwrapped height, while one of 130 returns 100 and the height HeightForWidth
// finds for 100.
CellSize MeasureNow(std::wstring_view text, const rt::CharFormat& font, unsigned format,
                    int width) {
  const rt::Document doc = MakeDocument(text, font, format);
  rt::LayoutOptions options;
  options.wrap = false;
  options.width = 0;
  rt::Layout lines(doc, options);
  lines.MakeExact();
  const int widest = std::max(0, lines.ContentWidth() - 1);  // the layout adds a caret pixel
  // Lines that all fit the width wrap nowhere: the unwrapped height is the height.
  if (!Wraps(format) || width < 0 || widest < std::max(1, width))
    return CellSize{Wraps(format) && width >= 0 ? std::min(widest, std::max(1, width)) : widest,
                    lines.TotalHeight()};
  options.wrap = true;
  options.width = std::max(1, width);
  return CellSize{std::min(widest, options.width), rt::Layout::HeightForWidth(doc, options)};
}

}  // namespace

CellSize MeasureCellText(std::wstring_view text, const rt::CharFormat& font, unsigned format,
                         int width) {
  if (text.size() > kKeptTextLength) return MeasureNow(text, font, format, width);
  // The map has no lock, so measuring must stay on one thread.
  static std::unordered_map<MeasureKey, CellSize, MeasureKeyHash> kept;
  MeasureKey key{std::wstring(text), font.face, font.height, font.weight, width, format,
                 font.effects};
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  // A full table is emptied whole, so it never holds more than 8192 sizes.
  if (kept.size() >= kKeptSizes) kept.clear();
  const CellSize size = MeasureNow(text, font, format, width);
  kept.emplace(std::move(key), size);
  return size;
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
    // A 20-pixel text in a 30-pixel box starts 5 pixels down when centred and 10 when at the
    // bottom; a taller text starts above the box and is clipped.
    const int h = layout.TotalHeight();
    if (format & DT_VCENTER) y += (box.Height() - h) / 2;
    else if (format & DT_BOTTOM) y += box.Height() - h;
  }
  rt::PaintStyle style;
  style.text = colour;
  // Leaves what is already painted behind the text, such as the cell's background, in view.
  style.fillBackground = false;
  cairo_save(cr);
  // The clip is set before the translation because the box is in untranslated coordinates.
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  cairo_clip(cr);
  cairo_translate(cr, box.left, y);
  layout.SetViewport(0, box.bottom - y);
  layout.Paint(cr, 0, box.bottom - y, style);
  cairo_restore(cr);
}

// Leaves the context's source colour set to colour.
void FillRect(cairo_t* cr, CellRect r, Colour colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  SetColour(cr, colour);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr);
}

}  // namespace table
