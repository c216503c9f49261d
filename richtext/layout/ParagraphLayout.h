// One paragraph of a document laid out by Pango: its visible text (hidden runs take no room),
// objects as shapes of their display size, and the map between model positions and the byte
// indices of the Pango text. Geometry is in pixels at 96 dpi; model sizes are twips.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "richtext/Document.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoAttrList PangoAttrList;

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

// The row's left edge and the space between a cell's border and its text (\trleftN, \trgaphN),
// in twips.
// Pixels between a table row's borders and its text, above and below.
inline constexpr int kCellPadding = 2;

struct RowGeometry {
  long left = 0;
  long gap = 0;
};
RowGeometry RowGeometryOf(const std::string& rowDefinition);

// Text that is not in the document laid out on one line in a format, as a run of it would show
// (the input method's composition at the caret); extra (may be null) lays its attributes over
// the format's. The caller unrefs the layout.
PangoLayout* MakeRunLayout(const std::string& utf8, const CharFormat& format, PangoAttrList* extra);

class ParagraphLayout {
 public:
  // A stretch of the paragraph laid out by itself: the whole paragraph, or in a table row one
  // cell (its text and its cell end) with the text wrapped at the cell's width.
  struct Piece {
    PangoLayout* layout = nullptr;
    Pos start = 0;  // its first position
    Pos end = 0;    // past its last: the next piece's start, or the paragraph mark
    int x = 0;      // its layout's left, from the paragraph's Left()
    int bytes = 0;
    std::vector<std::uint32_t> byteOf;  // per position start..end
    bool cell = false;  // a table cell: its last position is its cell end
  };
  // A cell's box, from the paragraph's Left(): its borders are drawn around it.
  struct Cell {
    int left = 0;
    int right = 0;
  };

  // pictures resolves the objects' shapes when they are painted (may be null).
  ParagraphLayout(const Document& doc, std::size_t index, const ParagraphGeometry& geometry,
                  PictureCache* pictures);
  ~ParagraphLayout();
  ParagraphLayout(const ParagraphLayout&) = delete;
  ParagraphLayout& operator=(const ParagraphLayout&) = delete;

  // The first piece's layout (the whole paragraph's outside tables).
  PangoLayout* Pango() const { return pieces_.front().layout; }
  Pos Start() const { return start_; }
  Pos Mark() const { return mark_; }
  int Height() const { return height_; }  // spacing before and after included
  int LineCount() const { return lines_; }
  int Left() const { return left_; }      // the layouts' left, from the text's left edge
  // From the text's left edge to the right end of the longest line (or of the row's last cell).
  int Width() const;
  int Top() const { return top_; }        // the space before

  // ---- pieces
  std::size_t PieceCount() const { return pieces_.size(); }
  const Piece& PieceAt(std::size_t i) const { return pieces_[i]; }
  // The piece a position belongs to; at a cell's start, that cell.
  const Piece& PieceOf(Pos p) const;
  // The piece whose column holds x (from Left()), else the nearest.
  const Piece& PieceAtX(int x) const;
  const std::vector<Cell>& Cells() const { return cells_; }
  int PieceLineCount(const Piece& piece) const;

  // The Pango byte index of a model position in its piece (clamped; a hidden character maps
  // to the next visible one).
  int ByteOf(Pos p) const { return ByteOf(PieceOf(p), p); }
  static int ByteOf(const Piece& piece, Pos p);
  // The model position at a Pango index of a piece: before the visible character there (after
  // any hidden characters in front of it), or with trailing > 0 after that character and
  // trailing - 1 more (before any hidden characters that follow).
  static Pos FromIndex(const Piece& piece, int index, int trailing);
  // The first model position that maps to byte (before hidden characters there).
  static Pos FirstAt(const Piece& piece, int byte);
  // The last model position that maps to byte (after hidden characters there).
  static Pos LastAt(const Piece& piece, int byte);
  // The line (from 0) of the caret at p, in its piece.
  int LineOf(Pos p) const;
  // Text before the paragraph grew or shrank by delta: the same paragraph, at other positions.
  void Shift(Pos delta);

 private:
  void Build(const Document& doc, const ParaFormat& para, const ParagraphGeometry& geometry,
             PictureCache* pictures);
  void BuildPiece(Piece& piece, const Document& doc, const ParaFormat& para,
                  const ParagraphGeometry& geometry, int right, bool cell, PictureCache* pictures);

  Pos start_ = 0;
  Pos mark_ = 0;
  int height_ = 0;
  int lines_ = 1;
  int left_ = 0;
  int top_ = 0;
  std::vector<Piece> pieces_;
  std::vector<Cell> cells_;
};

}  // namespace rt
