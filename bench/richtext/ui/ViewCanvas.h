// An offscreen window of the editing benchmarks: an image surface of the window's size into
// which an EditView paints what the screen would show.
#pragma once
#include <cairo.h>

#include <algorithm>

#include "richtext/ui/EditView.h"

namespace bench_ui {

inline constexpr int kWidth = 1000;
inline constexpr int kHeight = 800;

struct Canvas {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Paints [top, bottom) of the document where the view shows it.
  void Paint(rt::ui::EditView& view, int top, int bottom) {
    top = std::max(top, view.ViewTop());
    bottom = std::min(bottom, view.ViewTop() + kHeight);
    if (bottom <= top) return;
    cairo_save(cr);
    cairo_translate(cr, 0, -view.ViewTop());
    view.Paint(cr, top, bottom, rt::ui::ViewStyle{});
    cairo_restore(cr);
    cairo_surface_flush(surface);
  }
  void PaintStale(rt::ui::EditView& view) {
    for (const auto& band : view.TakeDirty()) Paint(view, band.top, band.bottom);
  }
  void PaintFrame(rt::ui::EditView& view) {
    view.TakeDirty();
    Paint(view, view.ViewTop(), view.ViewTop() + kHeight);
  }
};

}  // namespace bench_ui
