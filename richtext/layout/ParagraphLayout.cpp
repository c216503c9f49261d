/*
 * Turns one paragraph of the document into Pango layouts and translates between document positions
 * and bytes of the text Pango holds. The constructor reads the paragraph's bounds, then builds one
 * piece for ordinary text, or for a table row one piece per cell plus a last one for the row's
 * mark. Each piece carries a table from position to byte offset, filled while its text is
 * assembled; the line and hit queries depend on that table matching Pango's text exactly. Lengths
 * come in as twips, are rounded to pixels and reach Pango multiplied by PANGO_SCALE.
 */
#include "richtext/layout/ParagraphLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "richtext/layout/FontSetup.h"
#include "richtext/layout/Pictures.h"
#include "platform/Utf.h"

namespace rt {

// Rounds to the nearest pixel, halves away from zero. At 96 dpi a pixel is 15 twips, so 720 twips
// give 48.
int TwipsToPixels(long twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// An object with no size or a negative one still gets one pixel, so it keeps a place in the line.
int ObjectPixels(long twips) { return std::clamp(TwipsToPixels(twips), 1, kMaxObjectPixels); }

// Collects the right borders of a row's cells, in twips and in the order written:
// "\cellx1440\cellx2880" gives 1440 and 2880. The values are not sorted or checked for growth;
// Build copes with borders that are missing or too close.
std::vector<long> CellBoundaries(const std::string& row) {
  std::vector<long> cells;
  static constexpr std::string_view kWord = "\\cellx";
  for (std::size_t at = row.find(kWord); at != std::string::npos; at = row.find(kWord, at + 1)) {
    const char* p = row.c_str() + at + kWord.size();
    // Without a number right behind it this is a longer word that merely begins the same way.
    if (*p != '-' && (*p < '0' || *p > '9')) continue;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    cells.push_back(std::clamp<long>(v, -31680, 31680 * 4));  // +-22 inches and 88 inches
  }
  return cells;
}

RowGeometry RowGeometryOf(const std::string& row) {
  RowGeometry g;
  // The first occurrence followed by a number wins. If there is none, *out keeps the default it
  // had in RowGeometry.
  const auto number = [&](std::string_view word, long* out) {
    for (std::size_t at = row.find(word); at != std::string::npos; at = row.find(word, at + 1)) {
      const char* p = row.c_str() + at + word.size();
      if (*p != '-' && (*p < '0' || *p > '9')) continue;  // a longer word
      *out = std::clamp<long>(std::strtol(p, nullptr, 10), -31680, 31680);
      return;
    }
  };
  number("\\trleft", &g.left);
  number("\\trgaph", &g.gap);
  // A negative gap would make the text wider than its cell, so the range starts at 0; it ends at
  // one inch.
  g.gap = std::clamp<long>(g.gap, 0, 1440);
  return g;
}

namespace {

constexpr wchar_t kLineSeparator = 0x2028;
constexpr wchar_t kWordJoiner = 0x2060;

// What Pango is given for one model character.
wchar_t DisplayChar(wchar_t c) {
  // A line separator breaks the line without ending Pango's paragraph, so the first-line indent is
  // not applied again after it.
  if (c == kLineBreak || c == kPageBreak) return kLineSeparator;
  if (c == L'\t') return c;
  if (c < 0x20 || c == 0x7F) return kWordJoiner;  // control characters take no room
  // Surrogates and values beyond Unicode have no valid UTF-8 form. The replacement character keeps
  // the text encodable and its length predictable.
  if (static_cast<std::uint32_t>(c) > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

// The UTF-8 length of a character DisplayChar gave.
std::uint32_t Utf8Length(wchar_t c) {
  const auto u = static_cast<std::uint32_t>(c);
  return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
}

// Chinese, Japanese and Korean share code points for many characters, so the language helps Pango
// pick the fitting font. Null means no language attribute is added.
const char* LanguageOf(std::uint8_t charset) {
  switch (charset) {
    case 134: return "zh-cn";
    case 136: return "zh-tw";
    case 128: return "ja";
    case 129: return "ko";
    default: return nullptr;
  }
}

// The caller frees the result. A height that is not positive becomes 200 twips, which is 10
// points.
PangoFontDescription* FontOf(const CharFormat& f) {
  PangoFontDescription* d = pango_font_description_new();
  const std::string family = platform::WideToUtf8(f.face.empty() ? std::wstring(L"宋体") : f.face);
  pango_font_description_set_family(d, family.c_str());
  const int height = f.height > 0 ? std::min<int>(f.height, 1638 * 20) : 200;  // up to 1638 points
  // An absolute size is in pixels and does not depend on a font resolution: 240 twips are 16
  // pixels, or 12 points.
  pango_font_description_set_absolute_size(d, height / kTwipsPerPixel * PANGO_SCALE);
  int weight = f.weight > 0 ? std::clamp<int>(f.weight, 100, 1000) : 400;
  // Bold only raises the weight: 400 becomes 700, while 900 stays 900.
  if (f.Is(cf::Bold)) weight = std::max(weight, 700);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
  if (f.Is(cf::Italic)) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
  return d;
}

// Offsets are UTF-8 bytes, to exclusive. The list takes ownership of the attribute, so callers
// must not free it.
void Add(PangoAttrList* list, PangoAttribute* a, guint from, guint to) {
  a->start_index = from;
  a->end_index = to;
  pango_attr_list_insert(list, a);
}

PangoAttribute* Colour(PangoAttribute* (*make)(guint16, guint16, guint16), ColorRef c) {
  // Multiplying by 257 spreads 8 bits over the 16 that Pango expects: 255 becomes 65535.
  return make(static_cast<guint16>(RedOf(c) * 257), static_cast<guint16>(GreenOf(c) * 257),
              static_cast<guint16>(BlueOf(c) * 257));
}

// Every attribute of one run of visible text, bytes [from, to).
void AddRunAttributes(PangoAttrList* list, const CharFormat& f, guint from, guint to) {
  PangoFontDescription* font = FontOf(f);
  Add(list, pango_attr_font_desc_new(font), from, to);
  // The attribute holds its own copy of the description.
  pango_font_description_free(font);
  if (f.Is(cf::Underline) || f.Is(cf::Link) || f.Is(cf::Revised))
    Add(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), from, to);
  if (f.Is(cf::Strikeout) || f.Is(cf::Deleted)) Add(list, pango_attr_strikethrough_new(TRUE), from, to);
  if (!f.Is(cf::AutoColor)) Add(list, Colour(pango_attr_foreground_new, f.color), from, to);
  if (!f.Is(cf::AutoBackColor)) Add(list, Colour(pango_attr_background_new, f.backColor), from, to);
  if (f.Is(cf::Superscript) || f.Is(cf::Subscript)) {
    const bool super = f.Is(cf::Superscript);
    // The shift only moves the text; the font scale below makes it smaller.
    Add(list, pango_attr_baseline_shift_new(super ? PANGO_BASELINE_SHIFT_SUPERSCRIPT
                                                  : PANGO_BASELINE_SHIFT_SUBSCRIPT), from, to);
    Add(list, pango_attr_font_scale_new(super ? PANGO_FONT_SCALE_SUPERSCRIPT
                                              : PANGO_FONT_SCALE_SUBSCRIPT), from, to);
  }
  if (f.offset != 0) {
    const double px = std::clamp(f.offset / kTwipsPerPixel, -2000.0, 2000.0);
    Add(list, pango_attr_rise_new(static_cast<int>(px * PANGO_SCALE)), from, to);
  }
  // The transform affects only what is drawn. The stored text keeps its bytes, so byteOf stays
  // valid.
  if (f.Is(cf::AllCaps)) Add(list, pango_attr_text_transform_new(PANGO_TEXT_TRANSFORM_UPPERCASE), from, to);
  if (f.Is(cf::SmallCaps)) Add(list, pango_attr_variant_new(PANGO_VARIANT_SMALL_CAPS), from, to);
  if (const char* lang = LanguageOf(f.charset))
    Add(list, pango_attr_language_new(pango_language_from_string(lang)), from, to);
}

// Reserves a box for an object in place of its character's glyph. An id the document does not know
// gives a box of one pixel by one.
void AddObjectShape(PangoAttrList* list, const Document& doc, ObjectId id, PictureCache* pictures,
                    guint from, guint to) {
  const Object* object = doc.FindObject(id);
  const int w = ObjectPixels(object ? object->widthTwips : 0);
  const int h = ObjectPixels(object ? object->heightTwips : 0);
  // The negative y puts the top h pixels above the baseline, so the object stands on it.
  PangoRectangle rect{0, -h * PANGO_SCALE, w * PANGO_SCALE, h * PANGO_SCALE};
  Add(list, MakeShapeAttribute(rect, pictures, id), from, to);
}

// Stops at the paragraph's tabs, or in a table row at its cell boundaries.
PangoTabArray* TabsOf(const ParaFormat& para, int left) {
  std::vector<std::pair<long, PangoTabAlign>> stops;
  if (para.inTable) {
    for (long x : CellBoundaries(para.tableRow)) stops.emplace_back(x, PANGO_TAB_LEFT);
  } else {
    for (const TabStop& t : para.tabs) {
      PangoTabAlign a = PANGO_TAB_LEFT;
      if (t.kind == 1) a = PANGO_TAB_CENTER;
      if (t.kind == 2) a = PANGO_TAB_RIGHT;
      if (t.kind == 3) a = PANGO_TAB_DECIMAL;
      stops.emplace_back(t.position, a);
    }
  }
  if (stops.empty()) return nullptr;
  // Tab arrays are filled in ascending order, and neither source is guaranteed to be sorted.
  std::sort(stops.begin(), stops.end());
  // Pango measures stops from the layout's left, the model from the paragraph's.
  PangoTabArray* tabs = pango_tab_array_new(static_cast<gint>(stops.size()), FALSE);
  int n = 0;
  for (const auto& [x, align] : stops) {
    const int px = TwipsToPixels(x) - left;
    // Stops at or left of the text's edge cannot be reached. The upper limit keeps px *
    // PANGO_SCALE within an int.
    if (px <= 0 || px > 1'000'000) continue;
    pango_tab_array_set_tab(tabs, n, align, px * PANGO_SCALE);
    if (align == PANGO_TAB_DECIMAL) pango_tab_array_set_decimal_point(tabs, n, '.');
    ++n;
  }
  if (n == 0) {
    pango_tab_array_free(tabs);
    return nullptr;
  }
  // Drops the slots reserved for stops that were skipped above.
  pango_tab_array_resize(tabs, n);
  return tabs;
}

// Sets what applies to the whole piece. The line height goes into attrs, not the layout, so the
// caller must hand attrs to the layout as well.
void ApplyParagraphFormat(PangoLayout* layout, PangoAttrList* attrs, const ParaFormat& para,
                          const ParagraphGeometry& g, int left, int right) {
  if (g.wrap) {
    // At least one pixel, because a width of -1 would tell Pango not to wrap. A width of 800 with
    // 24 on both sides leaves 752.
    pango_layout_set_width(layout, std::max(1, g.width - left - right) * PANGO_SCALE);
    // Breaks between words, and inside a word only when it does not fit on a line by itself.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    switch (para.alignment) {
      case Align::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
      case Align::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
      case Align::Justify: pango_layout_set_justify(layout, TRUE); break;
      default: break;
    }
  } else {
    pango_layout_set_width(layout, -1);
  }
  // For a negative indent Pango leaves the first line at the edge and moves the others in, which
  // is why Build shifts left_ by the same amount.
  pango_layout_set_indent(layout, TwipsToPixels(para.firstLineIndent) * PANGO_SCALE);
  if (para.lineSpacing != 0) {
    if (para.lineSpacingMultiple && para.lineSpacing > 0) {
      // 240 stands for single spacing, so 360 gives 1.5 lines; the factor is capped at 10.
      pango_layout_set_line_spacing(layout, static_cast<float>(std::min(para.lineSpacing, 2400) / 240.0));
    } else {
      // "Exactly" and "at least" both give the line this height.
      const int px = std::clamp(TwipsToPixels(std::labs(para.lineSpacing)), 1, 2000);
      // The open end covers the whole text whatever its length.
      Add(attrs, pango_attr_line_height_new_absolute(px * PANGO_SCALE), 0, G_MAXUINT);
    }
  }
  if (PangoTabArray* tabs = TabsOf(para, left)) {
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
  }
}

}  // namespace

// Builds a layout for one run on its own, outside any paragraph. The caller owns the result and
// releases it with g_object_unref; extra may be null and stays the caller's.
PangoLayout* MakeRunLayout(const std::string& utf8, const CharFormat& format, PangoAttrList* extra) {
  PangoLayout* layout = pango_layout_new(LayoutContext());
  PangoAttrList* attrs = pango_attr_list_new();
  const auto bytes = static_cast<guint>(utf8.size());
  AddRunAttributes(attrs, format, 0, bytes);
  // Spliced after the run's own attributes, so extra wins where both set the same kind.
  if (extra) pango_attr_list_splice(attrs, extra, 0, 0);
  PangoFontDescription* font = FontOf(format);
  // Also set as the layout's base font, so that empty text still has a line height.
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(bytes));
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  return layout;
}

// Both bounds must be set before Build, which cuts the pieces from them. pictures has to outlive
// this object.
ParagraphLayout::ParagraphLayout(const Document& doc, std::size_t index,
                                 const ParagraphGeometry& geometry, PictureCache* pictures) {
  const ParagraphInfo info = doc.Paragraph(index);
  start_ = info.start;
  mark_ = info.mark;
  Build(doc, *info.format, geometry, pictures);
}

ParagraphLayout::~ParagraphLayout() {
  for (Piece& piece : pieces_)
    if (piece.layout) g_object_unref(piece.layout);
}

// Fills in a piece whose start and end are already set; for text outside a cell left_ must be set
// too. byteOf gets an entry for every position and one for the end. With "ab", a hidden "XY" and
// "c" it holds 0, 1, 2, 2, 2, 3: hidden characters take no bytes and share the offset of what
// follows.
void ParagraphLayout::BuildPiece(Piece& piece, const Document& doc, const ParaFormat& para,
                                 const ParagraphGeometry& g, int right, bool cell,
                                 PictureCache* pictures) {
  piece.layout = pango_layout_new(LayoutContext());
  PangoAttrList* attrs = pango_attr_list_new();
  std::wstring shown;
  shown.reserve(static_cast<std::size_t>(piece.end - piece.start));
  piece.byteOf.resize(static_cast<std::size_t>(piece.end - piece.start) + 1);
  const std::wstring& story = doc.Story();
  std::uint32_t bytes = 0;
  for (std::size_t r = doc.RunIndexAt(piece.start); r < doc.RunCount(); ++r) {
    const RunInfo run = doc.Run(r);
    if (run.start >= piece.end) break;
    // A run may reach beyond the piece on either side, for example across several cells.
    const Pos a = std::max(run.start, piece.start);
    const Pos b = std::min(run.end, piece.end);
    const bool hidden = run.format->Is(cf::Hidden);
    const guint from = bytes;
    for (Pos p = a; p < b; ++p) {
      piece.byteOf[static_cast<std::size_t>(p - piece.start)] = bytes;
      if (hidden) continue;
      const wchar_t raw = story[static_cast<std::size_t>(p)];
      // A cell's end is its border, not a tab.
      const wchar_t c = cell && run.cellEnd && raw == L'\t' ? kWordJoiner : DisplayChar(raw);
      shown += c;
      bytes += Utf8Length(c);
    }
    // A run that is hidden throughout added no bytes, so there is no range to format.
    if (bytes == from) continue;
    AddRunAttributes(attrs, *run.format, from, bytes);
    if (run.object) AddObjectShape(attrs, doc, run.object, pictures, from, bytes);
  }
  const std::string text = platform::WideToUtf8(shown);
  piece.bytes = static_cast<int>(text.size());
  piece.byteOf.back() = static_cast<std::uint32_t>(piece.bytes);

  // The mark's format (a cell's: its end's) sizes an empty piece and the caret after the last
  // character.
  const Pos sized = cell && piece.end > piece.start ? piece.end - 1 : mark_;
  PangoFontDescription* markFont = FontOf(doc.FormatAt(sized));
  pango_layout_set_font_description(piece.layout, markFont);
  pango_font_description_free(markFont);
  if (cell) {
    // The cell's gap replaces the paragraph's indents. Clearing inTable makes TabsOf use the
    // paragraph's own tabs instead of the row's borders, and cells wrap even when the view does
    // not.
    ParaFormat inCell = para;
    inCell.inTable = false;
    inCell.firstLineIndent = inCell.startIndent = inCell.rightIndent = 0;
    ApplyParagraphFormat(piece.layout, attrs, inCell, ParagraphGeometry{g.width, true}, 0, 0);
  } else {
    ApplyParagraphFormat(piece.layout, attrs, para, g, left_, right);
  }
  pango_layout_set_text(piece.layout, text.data(), piece.bytes);
  pango_layout_set_attributes(piece.layout, attrs);
  pango_attr_list_unref(attrs);
}

void ParagraphLayout::Build(const Document& doc, const ParaFormat& para,
                            const ParagraphGeometry& g, PictureCache* pictures) {
  top_ = std::clamp(TwipsToPixels(para.spaceBefore), 0, 2000);
  const int after = std::clamp(TwipsToPixels(para.spaceAfter), 0, 2000);
  std::vector<Pos> cellEnds;
  if (para.inTable)
    for (Pos p = start_; p < mark_; ++p)
      if (doc.CharAt(p) == L'\t' && doc.IsCellEnd(p)) cellEnds.push_back(p + 1);
  int h = 0;
  if (cellEnds.empty()) {
    const int first = TwipsToPixels(para.firstLineIndent);
    // A hanging indent starts the text further left: with a start of 720 and a first line of -360
    // twips, left_ is 48 - 24 = 24, and Pango moves the later lines in by 24 to 48.
    left_ = TwipsToPixels(para.startIndent) + std::min(first, 0);
    Piece& piece = pieces_.emplace_back();
    piece.start = start_;
    piece.end = mark_;
    BuildPiece(piece, doc, para, g, TwipsToPixels(para.rightIndent), false, pictures);
    int w = 0;
    pango_layout_get_size(piece.layout, &w, &h);
    lines_ = pango_layout_get_line_count(piece.layout);
  } else {
    // A table row: each cell wraps its text inside the cell's borders; what follows the last
    // cell (the row's mark) stands at the last border.
    left_ = 0;
    const RowGeometry row = RowGeometryOf(para.tableRow);
    const std::vector<long> bounds = CellBoundaries(para.tableRow);
    long cellLeft = row.left;
    Pos from = start_;
    lines_ = 1;
    // Runs once more than there are cells; the last round makes the piece that holds the row's
    // mark, so pieces_ is one longer than cells_.
    for (std::size_t k = 0; k <= cellEnds.size(); ++k) {
      const bool isCell = k < cellEnds.size();
      long cellRight = cellLeft;
      if (isCell) {
        // A cell without a border in the row's properties becomes one inch wide.
        cellRight = k < bounds.size() ? bounds[k] : cellLeft + 1440;
        // Leaves at least 150 twips, 10 pixels, between the gaps. From 0 with a gap of 108, a
        // border at 200 moves to 366. This also handles borders that run backwards.
        cellRight = std::max(cellRight, cellLeft + 2 * row.gap + 150);
        cells_.push_back(Cell{TwipsToPixels(cellLeft), TwipsToPixels(cellRight)});
      }
      Piece& piece = pieces_.emplace_back();
      piece.start = from;
      piece.end = isCell ? cellEnds[k] : mark_;
      piece.x = TwipsToPixels(cellLeft + (isCell ? row.gap : 0));
      piece.cell = isCell;
      const int width = isCell ? std::max(1, TwipsToPixels(cellRight - cellLeft - 2 * row.gap))
                               : std::max(1, g.width - piece.x);
      BuildPiece(piece, doc, para, ParagraphGeometry{width, g.wrap}, 0, isCell, pictures);
      int w = 0, ph = 0;
      pango_layout_get_size(piece.layout, &w, &ph);
      // The tallest cell sets the row's height, and the one with the most lines its line count.
      h = std::max(h, ph);
      lines_ = std::max(lines_, pango_layout_get_line_count(piece.layout));
      from = piece.end;
      cellLeft = cellRight;
    }
    // Padding goes above the text through top_ and below it through h, which is still in Pango
    // units here.
    top_ += kCellPadding;
    h += kCellPadding * PANGO_SCALE;
  }
  // Rounds a partial pixel up so that the last line is not cut: 20000 units are 19.5 pixels and
  // count as 20.
  height_ = top_ + (h + PANGO_SCALE - 1) / PANGO_SCALE + after;
}

// Piece and cell positions are relative to left_, so it is added once at the end.
int ParagraphLayout::Width() const {
  int right = 0;
  for (const Piece& piece : pieces_) {
    int w = 0, h = 0;
    pango_layout_get_pixel_size(piece.layout, &w, &h);
    right = std::max(right, piece.x + w);
  }
  for (const Cell& cell : cells_) right = std::max(right, cell.right + 1);
  return left_ + right;
}

// Takes the last piece that starts at or before p. A position on the boundary of two cells
// therefore belongs to the later one, and positions outside the paragraph fall to the first or
// last piece.
const ParagraphLayout::Piece& ParagraphLayout::PieceOf(Pos p) const {
  std::size_t i = 0;
  while (i + 1 < pieces_.size() && pieces_[i + 1].start <= p) ++i;
  return pieces_[i];
}

// Cells and pieces share their indices. Without cells, or right of the last border, the last piece
// answers.
const ParagraphLayout::Piece& ParagraphLayout::PieceAtX(int x) const {
  for (std::size_t k = 0; k < cells_.size(); ++k)
    if (x < cells_[k].right) return pieces_[k];
  return pieces_.back();
}

int ParagraphLayout::PieceLineCount(const Piece& piece) const {
  return pango_layout_get_line_count(piece.layout);
}

// Clamps p to the piece. A hidden position gives the offset of the next visible character.
int ParagraphLayout::ByteOf(const Piece& piece, Pos p) {
  const Pos i = std::clamp<Pos>(p - piece.start, 0, piece.end - piece.start);
  return static_cast<int>(piece.byteOf[static_cast<std::size_t>(i)]);
}

// The first position at or after byte. Where hidden text shares an offset this is the place before
// it: in the "ab", "XY", "c" example, byte 2 gives position 2. The binary search relies on byteOf
// never decreasing.
Pos ParagraphLayout::FirstAt(const Piece& piece, int byte) {
  const auto& map = piece.byteOf;
  const auto it = std::lower_bound(map.begin(), map.end(), static_cast<std::uint32_t>(std::max(byte, 0)));
  return piece.start + static_cast<Pos>(std::min<std::ptrdiff_t>(it - map.begin(), piece.end - piece.start));
}

// The counterpart of FirstAt: the last position at or before byte, thus behind hidden text. In the
// same example byte 2 gives position 4, the "c".
Pos ParagraphLayout::LastAt(const Piece& piece, int byte) {
  const auto& map = piece.byteOf;
  const auto it = std::upper_bound(map.begin(), map.end(), static_cast<std::uint32_t>(std::max(byte, 0)));
  return piece.start + static_cast<Pos>(std::max<std::ptrdiff_t>(it - map.begin() - 1, 0));
}

// The line is counted within p's piece, so in a table row it is relative to the cell. A position
// where the text wraps counts as the start of the later line.
int ParagraphLayout::LineOf(Pos p) const {
  const Piece& piece = PieceOf(p);
  int line = 0, x = 0;
  pango_layout_index_to_line_x(piece.layout, ByteOf(piece, p), FALSE, &line, &x);
  return line;
}

// A hit inside a cell stays before the cell's end: past it begins the next cell.
Pos ParagraphLayout::FromIndex(const Piece& piece, int index, int trailing) {
  Pos p;
  if (trailing <= 0) {
    // A hit on the leading edge lands directly before the visible character, past hidden text in
    // front of it.
    p = LastAt(piece, index);
  } else {
    const char* text = pango_layout_get_text(piece.layout);
    const char* c = text + std::clamp(index, 0, piece.bytes);
    // A hit on the trailing edge steps over whole characters, and FirstAt then stays directly
    // behind them, before any hidden text.
    for (int k = 0; k < trailing && c < text + piece.bytes; ++k) c = g_utf8_next_char(c);
    p = FirstAt(piece, static_cast<int>(c - text));
  }
  return piece.cell ? std::min(p, piece.end - 1) : p;
}

// Moves the paragraph when text before it grew or shrank; delta may be negative. byteOf counts
// from the piece's start, so the tables and layouts stay valid as long as the paragraph itself is
// unchanged.
void ParagraphLayout::Shift(Pos delta) {
  start_ += delta;
  mark_ += delta;
  for (Piece& piece : pieces_) {
    piece.start += delta;
    piece.end += delta;
  }
}

}  // namespace rt
