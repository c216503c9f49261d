/*
 * Paints the report's column header and measures its height. The grid first has the column
 * recorded through SetDrawingColumn, then calls DrawBorder for the gradient and DrawLabel for the
 * caption, which looks up that column's alignment. Captions go through Pango onto the dc's own
 * cairo context. HeaderHeight measures with the same CaptionLayout that DrawCaption draws with, so
 * a font change needs the height asked for again.
 */
#include "richtext/ui/HeaderCtrlCl.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

#include <wx/dc.h>

#include "richtext/layout/FontSetup.h"

namespace rt::ui {
namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// The caption face at the header's height, from the layouts' font set-up (the alias file maps
// 宋体 to the CJK font installed here).
LayoutPtr CaptionLayout(const wxString& text, int height) {
  PangoLayout* layout = pango_layout_new(rt::LayoutContext());
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, "宋体");
  // An absolute size is in device units times PANGO_SCALE, so height means pixels whatever the
  // resolution; zero or less becomes 1.
  pango_font_description_set_absolute_size(desc, std::max(1, height) * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  const wxScopedCharBuffer utf8 = text.utf8_str();
  pango_layout_set_text(layout, utf8.data(), -1);
  return LayoutPtr(layout);
}

// The horizontal scale that gives the font an average character width of width pixels.
double WidthScale(PangoLayout* layout, int width) {
  // No width asked for keeps the natural shape. Otherwise, with width 7 and an average of 10 px
  // (10240 units), the scale is 7 * 1024 / 10240 = 0.7.
  if (width <= 0) return 1.0;
  PangoFontMetrics* m = pango_context_get_metrics(pango_layout_get_context(layout),
                                                  pango_layout_get_font_description(layout), nullptr);
  const int avg = pango_font_metrics_get_approximate_char_width(m);
  pango_font_metrics_unref(m);
  return avg > 0 ? static_cast<double>(width) * PANGO_SCALE / avg : 1.0;
}

}  // namespace

wxColour CHeaderCtrlCl::GradientAt(int y) const {
  // Each channel stops at 0 by itself: from the default 171, 199, 235 with step 8, y = 10 gives
  // 91, 119, 155, and at y = 22 red is already 0.
  auto c = [&](int i) { return static_cast<unsigned char>(std::clamp(start_[i] - step_ * y, 0, 255)); };
  return wxColour(c(0), c(1), c(2));
}

void CHeaderCtrlCl::FillGradient(wxDC& dc, int left, int right, int top, int height) const {
  if (right < left) return;
  for (int y = 0; y < height; ++y) {
    dc.SetPen(wxPen(GradientAt(y)));
    // DrawLine leaves out its end point, so right + 1 is what paints the pixel at right.
    dc.DrawLine(left, top + y, right + 1, top + y);
  }
  dc.SetPen(wxNullPen);
}

int CHeaderCtrlCl::HeaderHeight() const {
  LayoutPtr layout = CaptionLayout("Ag宋", fontHeight_);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  // The product is cut, not rounded: a 17 px line gives 25 at factor 1 and 37 at 1.5.
  return static_cast<int>((logical.height + 8) * heightFactor_);
}

void CHeaderCtrlCl::DrawBorder(const wxGrid&, wxDC& dc, wxRect& rect) const {
  // Starting one pixel in leaves the column's first pixel unpainted as a divider.
  FillGradient(dc, rect.x + 1, rect.GetRight(), rect.y, rect.height);
}

void CHeaderCtrlCl::DrawLabel(const wxGrid&, wxDC& dc, const wxString& value, const wxRect& rect,
                              int, int, int) const {
  // A column with no alignment character is centred.
  const int column = drawingColumn_;
  const wxChar align = column >= 0 && column < static_cast<int>(alignments.size())
                           ? static_cast<wxChar>(alignments[column]) : wxChar('1');
  DrawCaption(dc, value, align, rect);
}

void CHeaderCtrlCl::DrawCaption(wxDC& dc, const wxString& caption, wxChar align,
                                const wxRect& rect) const {
  auto* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
  if (!cr || caption.empty()) return;
  LayoutPtr layout = CaptionLayout(caption, fontHeight_);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  const double scale = WidthScale(layout.get(), fontWidth_);
  const double width = logical.width * scale;
  double x;
  if (align == '0') x = rect.x + 3;
  else if (align == '2') x = rect.GetRight() + 1 - 3 - width;
  else x = rect.x + (rect.width - width) / 2.0;
  const double y = rect.y + (rect.height - logical.height) / 2.0;
  cairo_save(cr);
  // The clip keeps a caption wider than its column out of the neighbouring one.
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, textColour_.Red() / 255.0, textColour_.Green() / 255.0,
                       textColour_.Blue() / 255.0);
  // Translating before scaling keeps x in unscaled pixels; only the glyphs are squeezed.
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, 1.0);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace rt::ui
