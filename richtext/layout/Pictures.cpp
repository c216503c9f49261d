/*
 * Turns an object's stored bytes into a cairo surface of the display size and paints it where
 * Pango places the object's shape. MakeShapeAttribute ties a cache and an object id to a shape;
 * when Pango draws it, RenderShape asks the cache, which decodes on a miss and keeps the result.
 * DIB and EMF data are first rewritten as BMP and SVG, so every kind ends in the same gdk-pixbuf
 * path, where a size callback can refuse a picture before its pixels are allocated. Failure at any
 * stage gives a null surface, which is drawn as a box. InstallShapeRenderer must have been called
 * on the context that draws.
 */
#include "richtext/layout/Pictures.h"

#include <cairo.h>
#include <emf2svg.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <dlfcn.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "richtext/layout/ParagraphLayout.h"

namespace rt {
namespace {

// Gives 0 when fewer than four bytes are left, so callers may read a header field before checking
// the length. The top byte is widened first because shifting a value of 128 or more by 24 would
// overflow an int.
std::uint32_t Le32(std::string_view d, std::size_t at) {
  if (at + 4 > d.size()) return 0;
  const auto* u = reinterpret_cast<const unsigned char*>(d.data() + at);
  return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}

void PutLe32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// A DIB is a bitmap file without its 14-byte file header; the loader wants the header.
std::string DibAsBmp(std::string_view dib) {
  const std::uint32_t header = Le32(dib, 0);
  if (dib.size() < 40 || (header != 40 && header != 108 && header != 124)) return {};
  const std::uint32_t bits = Le32(dib, 12) >> 16;  // biBitCount, after biPlanes
  const std::uint32_t compression = Le32(dib, 16);
  std::uint32_t colours = Le32(dib, 32);
  // A count of 0 means a full palette: 8 bits a pixel gives 256 colours, 4 bits give 16.
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  if (colours > 256) return {};
  // Where the pixels start in the finished file: a 40-byte header with 256 colours gives 14 + 40 +
  // 1024 = 1078.
  std::uint64_t offset = 14ull + header + 4ull * colours;
  // With the 40-byte header the channel masks follow it as three or four extra 32-bit values; the
  // longer headers hold them inside.
  if (header == 40 && (compression == 3 || compression == 6)) offset += compression == 3 ? 12 : 16;
  if (offset > 14ull + dib.size()) return {};
  std::string bmp = "BM";
  PutLe32(bmp, static_cast<std::uint32_t>(14 + dib.size()));
  PutLe32(bmp, 0);
  PutLe32(bmp, static_cast<std::uint32_t>(offset));
  bmp.append(dib);
  return bmp;
}

using Emf2Svg = int (*)(char*, std::size_t, char**, std::size_t*, generatorOptions*);

// The converter's helper library exports names (wmf_free) that the WMF loader's library defines
// too; in the global scope one would take the other's calls. Loaded local and looking in its
// own scope first, each keeps its own. Null when the library is missing.
Emf2Svg EmfConverter() {
  // Looked up once, on first use; a null result is kept too, so a missing library is not tried
  // again. The library stays open because the function pointer is used until exit.
  static const Emf2Svg convert = [] {
    void* lib = dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    return lib ? reinterpret_cast<Emf2Svg>(dlsym(lib, "emf2svg")) : nullptr;
  }();
  return convert;
}

// Empty when the records do not check out, the converter is missing or it fails; DecodePicture
// takes that as no picture.
std::string EmfAsSvg(std::string_view emf, int w, int h) {
  if (!IsSoundEmf(emf)) return {};
  std::string copy(emf);  // the converter takes a mutable buffer
  generatorOptions options{};
  options.nameSpace = nullptr;
  options.verbose = false;
  options.emfplus = false;
  options.svgDelimiter = true;
  options.imgWidth = w;
  options.imgHeight = h;
  char* out = nullptr;
  std::size_t length = 0;
  const Emf2Svg convert = EmfConverter();
  const int ok = convert ? convert(copy.data(), copy.size(), &out, &length, &options) : 0;
  std::string svg;
  if (ok && out) svg.assign(out, length);
  // The output buffer is ours to free whether or not the conversion succeeded; freeing null does
  // nothing.
  std::free(out);
  return svg;
}

// Passed to OnSizePrepared by address and living on LoadWithPixbuf's stack; refused carries the
// verdict back.
struct SizeGuard {
  int w;
  int h;
  std::int64_t budget;
  int nativeReduction;  // how far the decoder itself can scale down (linear); 0: a drawing
  bool refused = false;
};

constexpr int kDrawing = 0;  // vector data, drawn at the size asked for

void OnSizePrepared(GdkPixbufLoader* loader, int w, int h, gpointer data) {
  auto* g = static_cast<SizeGuard*>(data);
  const std::int64_t r = g->nativeReduction;
  if (r == kDrawing) {  // drawings may not know their size; they are drawn at the display size
    gdk_pixbuf_loader_set_size(loader, g->w, g->h);
    return;
  }
  // Judges the size after the decoder's own reduction. For a 100 x 100 display the budget is
  // 250,000 pixels: a 600 x 500 PNG (300,000) is refused, while a JPEG of that size counts as 75 x
  // 62 = 4,650 and passes. The cast keeps the product in 64 bits.
  if (w <= 0 || h <= 0 || (static_cast<std::int64_t>(w) / r) * (h / r) > g->budget) {
    g->refused = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);  // tells the decoder to allocate nothing
    return;
  }
  gdk_pixbuf_loader_set_size(loader, g->w, g->h);
}

// Straight RGB(A) bytes into cairo's premultiplied native-endian ARGB.
cairo_surface_t* SurfaceOf(GdkPixbuf* pixbuf) {
  const int w = gdk_pixbuf_get_width(pixbuf);
  const int h = gdk_pixbuf_get_height(pixbuf);
  const int n = gdk_pixbuf_get_n_channels(pixbuf);
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (n != 3 && n != 4)) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards.
  cairo_surface_flush(s);
  const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
  const int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
  unsigned char* dst = cairo_image_surface_get_data(s);
  const int dstStride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    const guchar* in = src + static_cast<std::ptrdiff_t>(y) * srcStride;
    auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride);
    for (int x = 0; x < w; ++x, in += n) {
      const unsigned a = n == 4 ? in[3] : 255;
      // Red 200 at alpha 128 becomes 200 * 128 / 255 = 100. Rounding down keeps each colour at or
      // below alpha, as premultiplied pixels must be.
      const unsigned r = in[0] * a / 255, g = in[1] * a / 255, b = in[2] * a / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

cairo_surface_t* LoadWithPixbuf(const char* type, std::string_view data, int w, int h,
                                int nativeReduction) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, nullptr);
  if (!loader) return nullptr;
  SizeGuard guard{w, h, DecodeBudget(w, h), nativeReduction};
  g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &guard);
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(data.data()),
                                    data.size(), nullptr);
  // Close stands left of the && so that it runs even after a failed write: a loader has to be
  // closed before its last reference goes.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  cairo_surface_t* surface = nullptr;
  // The pixbuf belongs to the loader, so its pixels are copied into the surface before the loader
  // is released.
  GdkPixbuf* pixbuf = ok && !guard.refused ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) {
    if (gdk_pixbuf_get_width(pixbuf) != w || gdk_pixbuf_get_height(pixbuf) != h) {
      GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, w, h, GDK_INTERP_BILINEAR);
      if (scaled) {
        surface = SurfaceOf(scaled);
        g_object_unref(scaled);
      }
    } else {
      surface = SurfaceOf(pixbuf);
    }
  }
  g_object_unref(loader);
  return surface;
}

// What a shape attribute carries to RenderShape. The cache is not owned and must outlive every
// layout that holds such an attribute.
struct ShapeRef {
  PictureCache* pictures;
  ObjectId id;
};

// Pango copies attributes freely; each copy gets its own ShapeRef, so each can be freed by itself.
gpointer CopyShapeRef(gconstpointer p) { return new ShapeRef(*static_cast<const ShapeRef*>(p)); }
void FreeShapeRef(gpointer p) { delete static_cast<ShapeRef*>(p); }

void DrawBox(cairo_t* cr, double x, double y, int w, int h) {
  cairo_save(cr);
  // The half-pixel shift puts the one-pixel line on whole pixels: at width 10 the path runs from x
  // + 0.5 to x + 9.5 and the stroke covers x to x + 10.
  cairo_rectangle(cr, x + 0.5, y + 0.5, std::max(w - 1, 0), std::max(h - 1, 0));
  cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void RenderShape(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer) {
  if (doPath) return;
  double x = 0, y = 0;
  cairo_get_current_point(cr, &x, &y);
  const int w = PANGO_PIXELS(attr->logical_rect.width);
  const int h = PANGO_PIXELS(attr->logical_rect.height);
  // The current point lies on the baseline and the rectangle's y is relative to it, in Pango
  // units: baseline 50 and a y of -20 pixels give a top of 30.
  const double top = y + attr->logical_rect.y / static_cast<double>(PANGO_SCALE);
  const auto* ref = static_cast<const ShapeRef*>(attr->data);
  if (ref && ref->pictures) {
    ref->pictures->Draw(cr, ref->id, x, top, w, h);
  } else {
    DrawBox(cr, x, top, w, h);
  }
}

}  // namespace

std::int64_t DecodeBudget(int w, int h) {
  // Sides below 1 count as 1. The cap takes over above an area of 1,440,000 pixels, such as 1200 x
  // 1200.
  const std::int64_t area = static_cast<std::int64_t>(std::max(w, 1)) * std::max(h, 1);
  return std::min<std::int64_t>(25 * area, 36'000'000);
}

bool IsSoundEmf(std::string_view d) {
  constexpr std::uint32_t kHeader = 1, kEof = 14, kSignature = 0x464D4520;  // " EMF"
  if (d.size() < 88 || Le32(d, 0) != kHeader || Le32(d, 40) != kSignature) return false;
  std::size_t at = 0;
  for (int records = 0; records < 500'000 && at + 8 <= d.size(); ++records) {
    const std::uint32_t type = Le32(d, at);
    const std::uint32_t size = Le32(d, at + 4);
    // The minimum of 8 makes each step move forward. Comparing with the bytes left, instead of
    // adding size to at, cannot wrap, since the loop condition keeps at inside the data.
    if (size < 8 || size % 4 != 0 || size > d.size() - at) return false;
    if (type == kEof) return true;
    at += size;
  }
  return false;
}

cairo_surface_t* DecodePicture(Object::PictureType type, std::string_view data, int w, int h) {
  // Drawings skip the budget in OnSizePrepared, so this limit is what bounds them: at most 4096 x
  // 4096 pixels, 64 MiB at 4 bytes each.
  if (data.empty() || w <= 0 || h <= 0 || w > kMaxObjectPixels || h > kMaxObjectPixels) return nullptr;
  switch (type) {
    case Object::PictureType::Png: return LoadWithPixbuf("png", data, w, h, 1);
    case Object::PictureType::Jpeg: return LoadWithPixbuf("jpeg", data, w, h, 8);
    case Object::PictureType::Wmf: return LoadWithPixbuf("wmf", data, w, h, kDrawing);
    case Object::PictureType::Dib: {
      const std::string bmp = DibAsBmp(data);
      return bmp.empty() ? nullptr : LoadWithPixbuf("bmp", bmp, w, h, 1);
    }
    case Object::PictureType::Emf: {
      const std::string svg = EmfAsSvg(data, w, h);
      return svg.empty() ? nullptr : LoadWithPixbuf("svg", svg, w, h, kDrawing);
    }
    default: return nullptr;
  }
}

PictureCache::PictureCache(const Document& doc, std::size_t byteBudget)
    : doc_(doc), budget_(byteBudget) {}

PictureCache::~PictureCache() { Clear(); }

void PictureCache::Clear() {
  for (auto& [id, e] : entries_)
    if (e.surface) cairo_surface_destroy(e.surface);
  entries_.clear();
  bytes_ = 0;
}

// Tells pictures apart cheaply: a new content may give an old object id to another picture.
static std::uint64_t DataKey(const Object* o) {
  if (!o) return 0;
  const std::string_view d = o->data;
  const std::size_t n = std::min<std::size_t>(d.size(), 256);
  // Hashes at most 256 bytes from each end, so the cost does not grow with the picture. Without
  // the shift, data of 256 bytes or less would cancel itself out, both ends being the same bytes.
  const std::size_t h = std::hash<std::string_view>{}(d.substr(0, n)) ^
                        (std::hash<std::string_view>{}(d.substr(d.size() - n)) << 1);
  return (static_cast<std::uint64_t>(h) ^ d.size()) * 31 + static_cast<std::uint64_t>(o->pictureType) + 1;
}

// Keeps one entry per object, so another size or other data replaces the old surface. Failures are
// kept as well and not decoded again. The reference holds only until the next Find or Clear, which
// may erase the entry.
PictureCache::Entry& PictureCache::Find(ObjectId id, int w, int h) {
  const Object* o = doc_.FindObject(id);
  const std::uint64_t key = DataKey(o);
  Entry& e = entries_[id];
  e.used = ++tick_;
  if (e.w == w && e.h == h && e.data == key) return e;
  if (e.surface) cairo_surface_destroy(e.surface);
  // The old size leaves the total before the entry is overwritten; otherwise bytes_ would drift
  // from what is held.
  bytes_ -= e.bytes;
  e = Entry{nullptr, w, h, key, 0, tick_};
  if (o) e.surface = DecodePicture(o->pictureType, o->data, w, h);
  if (e.surface) e.bytes = static_cast<std::size_t>(w) * h * 4;
  bytes_ += e.bytes;
  // Erasing other map entries leaves e valid, and its used equals tick_, which Evict skips.
  Evict();
  return e;
}

// Drops the pictures used longest ago while over budget (never the one just decoded).
void PictureCache::Evict() {
  // A single picture larger than the whole budget stays, as the last entry is not dropped.
  while (bytes_ > budget_ && entries_.size() > 1) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.used != tick_ && (oldest == entries_.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == entries_.end()) return;
    if (oldest->second.surface) cairo_surface_destroy(oldest->second.surface);
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

// Counts as a use: it renews the entry's age and may evict others.
bool PictureCache::ShowsPicture(ObjectId id, int w, int h) { return Find(id, w, h).surface != nullptr; }

void PictureCache::Draw(cairo_t* cr, ObjectId id, double x, double y, int w, int h) {
  const Entry& e = Find(id, w, h);
  if (!e.surface) {
    DrawBox(cr, x, y, w, h);
    return;
  }
  cairo_save(cr);
  // The surface already has the display size, so it is placed at x, y without scaling.
  cairo_set_source_surface(cr, e.surface, x, y);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

PangoAttribute* MakeShapeAttribute(const PangoRectangle& rect, PictureCache* pictures, ObjectId id) {
  // The attribute takes over this ShapeRef and releases it through FreeShapeRef.
  auto* ref = new ShapeRef{pictures, id};
  return pango_attr_shape_new_with_data(&rect, &rect, ref, CopyShapeRef, FreeShapeRef);
}

void InstallShapeRenderer(PangoContext* ctx) {
  pango_cairo_context_set_shape_renderer(ctx, RenderShape, nullptr, nullptr);
}

}  // namespace rt
