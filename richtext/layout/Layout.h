// The layout of a whole document at a width: paragraph heights (estimated at first, exact once
// laid out, in idle slices or on demand), Pango layouts kept only for paragraphs near the
// viewport, the geometry queries of the editors (caret, hit test, lines, selection) and
// painting. Coordinates are pixels at 96 dpi from the document's top left, margins included.
// The layout reads the document it was made for; tell it every change (Update).
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "richtext/Document.h"
#include "richtext/Protection.h"
#include "richtext/layout/ParagraphLayout.h"
#include "richtext/layout/Pictures.h"

namespace rt {

struct LayoutOptions {
  int width = 800;  // pixels, margins included
  int marginLeft = 0;  // twips
  int marginTop = 0;
  int marginRight = 0;
  int marginBottom = 0;
  bool wrap = true;  // false: lines end only at line breaks and paragraph marks
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// One line of text: its top, height and baseline (document coordinates) and the left and right
// ends of its column (a table cell's, else the text's between the margins; far to the right
// where lines do not wrap).
struct LineBox {
  int top = 0;
  int height = 0;
  int baseline = 0;
  int left = 0;
  int right = 0;
};

struct PaintStyle {
  ColorRef text = Rgb(0, 0, 0);  // automatic text colour
  bool fillBackground = true;
  ColorRef background = Rgb(255, 255, 255);
  Range selection;  // empty: none
  ColorRef selectionBack = Rgb(173, 214, 255);
};

class Layout {
 public:
  explicit Layout(const Document& doc, LayoutOptions options = {});
  ~Layout();
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  const Document& Doc() const { return doc_; }
  const LayoutOptions& Options() const { return options_; }
  // A new width or margins: every paragraph is estimated again.
  void SetOptions(const LayoutOptions& options);

  // ---- keeping up with the document
  // After a change of the document: its paragraphs are laid out again at once (many of them,
  // or those away from a viewport that is set: estimated, for the idle slices).
  void Update(const ChangeEvent& change);
  // After anything else (a new content): all paragraphs estimated again.
  void Rebuild();

  // ---- estimates and idle slices
  // Lays out estimated paragraphs, those near the viewport first, for about budget. True while
  // some are still estimated.
  bool Refine(std::chrono::microseconds budget);
  void MakeExact();  // every paragraph
  bool IsExact() const { return estimated_ == 0; }
  bool IsExact(std::size_t paragraph) const;

  // ---- viewport: paragraphs that overlap it (and a screen around) keep their Pango layouts
  void SetViewport(int top, int height);
  std::size_t KeptLayouts() const { return kept_.size(); }

  // ---- heights
  int TotalHeight();  // margins included; estimated paragraphs count with their estimate
  int ParagraphTop(std::size_t paragraph);
  int ParagraphHeight(std::size_t paragraph) const;
  // The width the content needs: the view's width when lines wrap, else the longest line's
  // (estimated paragraphs count with their estimate), margins included.
  int ContentWidth() const;
  std::size_t ParagraphAtY(int y);
  // The height of a document at a width (every paragraph laid out).
  static int HeightForWidth(const Document& doc, const LayoutOptions& options);

  // ---- positions (each lays out the paragraphs it needs)
  Rect CaretRect(Pos p);
  Pos HitTest(int x, int y);  // never inside a hidden run
  int LineCount();
  int LineFromPos(Pos p);
  Pos LineIndex(int line);  // the first position of a line, -1 past the last
  Range LineRange(Pos p);   // the line of p, without its line break or paragraph mark
  LineBox LineBoxAt(Pos p);  // the line the caret at p stands on
  Pos PosAbove(Pos p, int x);  // p itself on the first line
  Pos PosBelow(Pos p, int x);  // p itself on the last line
  std::vector<Rect> SelectionRects(Pos a, Pos b, int top, int bottom);

  // ---- painting, in document coordinates (translate cr to scroll)
  void Paint(cairo_t* cr, int top, int bottom, const PaintStyle& style);
  // A document laid out at box's width and painted into box, clipped to it (grid cells).
  static void PaintDocument(cairo_t* cr, const Document& doc, Rect box, const PaintStyle& style,
                            const LayoutOptions& margins = {});
  PictureCache& Pictures() { return pictures_; }

 private:
  struct Entry {
    int height = 0;
    int width = 0;  // from the text's left edge to the end of its longest line
    int lines = 1;
    bool exact = false;
    std::unique_ptr<ParagraphLayout> layout;  // kept near the viewport only
    std::uint64_t used = 0;
  };

  ParagraphGeometry Geometry() const;
  int Left() const;
  int Top() const;
  void Estimate(std::size_t i);
  void SetHeight(std::size_t i, int height, int lines);
  // Lays paragraph i out; the layout is kept when near the viewport or asked for.
  ParagraphLayout& Get(std::size_t i);
  void Measure(std::size_t i);
  bool NearViewport(std::size_t i);
  void DropFarLayouts();
  void EnsureTops();
  int LinesBefore(std::size_t i);
  std::size_t ParagraphOf(Pos p) const;
  Pos HitInParagraph(std::size_t i, int x, int y);
  Pos HitOnLine(std::size_t i, int line, int x);
  Pos PosOnLineBeside(Pos p, int x, int step);
  void AppendSelection(std::size_t i, Pos a, Pos b, std::vector<Rect>& out);

  const Document& doc_;
  LayoutOptions options_;
  PictureCache pictures_;  // before entries_: layouts point to it
  std::vector<Entry> entries_;
  std::vector<int> tops_;  // tops_[i]: paragraph i's top without the margin; size n + 1
  std::size_t topsValidTo_ = 0;
  std::size_t estimated_ = 0;
  std::size_t refineCursor_ = 0;
  std::vector<std::size_t> kept_;
  std::uint64_t tick_ = 0;
  int viewTop_ = 0;
  int viewHeight_ = 0;
};

}  // namespace rt
