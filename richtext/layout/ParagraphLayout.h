// One paragraph of a document laid out by Pango: its visible text (hidden runs take no room),
// objects as shapes of their display size, and the map between model positions and the byte
// indices of the Pango text. Geometry is in pixels at 96 dpi; model sizes are twips.
#pragma once
#include <cstdint>
#include <vector>

#include "richtext/Document.h"

typedef struct _PangoLayout PangoLayout;

namespace rt {

class PictureCache;

inline constexpr double kTwipsPerPixel = 15.0;  // 1440 twips an inch, 96 pixels an inch
int TwipsToPixels(long twips);

// The display size of an object in pixels: its twips, at least 1 and at most kMaxObjectPixels.
inline constexpr int kMaxObjectPixels = 4096;
int ObjectPixels(long twips);

struct ParagraphGeometry {
  int width = 0;     // the text width in pixels (between the margins)
  bool wrap = true;  // false: lines break only at line breaks
};

// The cell boundaries of a kept row definition: each \cellxN, in twips from the row's left.
std::vector<long> CellBoundaries(const std::string& rowDefinition);

class ParagraphLayout {
 public:
  // pictures resolves the objects' shapes when they are painted (may be null).
  ParagraphLayout(const Document& doc, std::size_t index, const ParagraphGeometry& geometry,
                  PictureCache* pictures);
  ~ParagraphLayout();
  ParagraphLayout(const ParagraphLayout&) = delete;
  ParagraphLayout& operator=(const ParagraphLayout&) = delete;

  PangoLayout* Pango() const { return layout_; }
  Pos Start() const { return start_; }
  Pos Mark() const { return mark_; }
  int Height() const { return height_; }  // spacing before and after included
  int LineCount() const { return lines_; }
  int Left() const { return left_; }      // the Pango layout's left, from the text's left edge
  int Top() const { return top_; }        // the space before

  // The Pango byte index of a model position (clamped to the paragraph; a hidden character
  // maps to the next visible one).
  int ByteOf(Pos p) const;
  // The model position at a Pango index: before the visible character there (after any hidden
  // characters in front of it), or with trailing > 0 after that character and trailing - 1
  // more (before any hidden characters that follow).
  Pos FromIndex(int index, int trailing) const;
  // The first model position that maps to byte (before hidden characters there).
  Pos FirstAt(int byte) const;
  // The last model position that maps to byte (after hidden characters there).
  Pos LastAt(int byte) const;
  int TextBytes() const { return bytes_; }
  // The line (from 0) of the caret at p.
  int LineOf(Pos p) const;
  // Text before the paragraph grew or shrank by delta: the same paragraph, at other positions.
  void Shift(Pos delta) {
    start_ += delta;
    mark_ += delta;
  }

 private:
  void Build(const Document& doc, const ParaFormat& para, const ParagraphGeometry& geometry,
             PictureCache* pictures);

  PangoLayout* layout_ = nullptr;
  Pos start_ = 0;
  Pos mark_ = 0;
  int height_ = 0;
  int lines_ = 1;
  int left_ = 0;
  int top_ = 0;
  int bytes_ = 0;
  std::vector<std::uint32_t> byteOf_;  // per position start_..mark_
};

}  // namespace rt
