// Pictures of a document's objects: decoded once at their display size (PNG, JPEG, DIB and WMF
// through gdk-pixbuf, EMF through emf2svg and the SVG loader), drawn where Pango places the
// object's shape; an object whose data cannot be shown is a framed box of its size. Picture
// data comes from outside files: a decoder never allocates for more than a small multiple of
// the display size, whatever the data claims.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

#include "richtext/Document.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoAttribute PangoAttribute;
typedef struct _PangoContext PangoContext;
typedef struct _PangoRectangle PangoRectangle;

namespace rt {

// The most pixels a decoder may hold for a picture of display size w x h: 25 times its area
// (a picture five times finer than the screen), never more than 36 million.
std::int64_t DecodeBudget(int w, int h);

// The picture's bytes as a w x h image surface, or null when they are bad, of an unknown kind
// or larger than the budget. The caller owns the surface.
cairo_surface_t* DecodePicture(Object::PictureType type, std::string_view data, int w, int h);

// True when data is a structurally sound EMF: a header record, records that stay inside the
// data and an end-of-file record.
bool IsSoundEmf(std::string_view data);

class PictureCache {
 public:
  explicit PictureCache(const Document& doc, std::size_t byteBudget = 64u << 20);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Draws the object into (x, y, w, h) of cr: its picture, else a framed box.
  void Draw(cairo_t* cr, ObjectId id, double x, double y, int w, int h);
  // Whether the object shows a picture at w x h (decodes it when not yet done).
  bool ShowsPicture(ObjectId id, int w, int h);
  void Clear();
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    cairo_surface_t* surface = nullptr;  // null: shown as a box
    int w = 0;
    int h = 0;
    std::uint64_t data = 0;  // DataKey of what was decoded
    std::size_t bytes = 0;
    std::uint64_t used = 0;
  };
  Entry& Find(ObjectId id, int w, int h);
  void Evict();

  const Document& doc_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t tick_ = 0;
  std::map<ObjectId, Entry> entries_;
};

// A shape attribute of rect whose painting draws object id from pictures (null: a box).
PangoAttribute* MakeShapeAttribute(const PangoRectangle& rect, PictureCache* pictures, ObjectId id);
// Makes ctx draw such shapes.
void InstallShapeRenderer(PangoContext* ctx);

}  // namespace rt
