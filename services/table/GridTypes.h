// The plain data of the segment grid and its cells: colours, text and cell-state flags,
// cell positions and blocks, rectangles, sizes and fonts.
#pragma once
#include <cstdint>
#include <string>

namespace table {

// A colour as 0x00BBGGRR.
using Colour = std::uint32_t;
constexpr Colour RGB(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr unsigned GetRValue(Colour c) { return c & 0xFFu; }
constexpr unsigned GetGValue(Colour c) { return (c >> 8) & 0xFFu; }
constexpr unsigned GetBValue(Colour c) { return (c >> 16) & 0xFFu; }
// "Take the default cell's colour".
inline constexpr Colour CLR_DEFAULT = 0xFF000000u;

// Text layout flags of a cell.
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOPREFIX = 0x0800;
inline constexpr unsigned DT_EDITCONTROL = 0x2000;

// Cell state flags.
inline constexpr unsigned GCS_FOCUSED = 0x01;
inline constexpr unsigned GCS_SELECTED = 0x02;
inline constexpr unsigned GCS_DROPHILITED = 0x04;
inline constexpr unsigned GCS_READONLY = 0x08;
inline constexpr unsigned GCS_FIXED = 0x10;
inline constexpr unsigned GCS_FIXEDROW = 0x20;
inline constexpr unsigned GCS_FIXEDCOL = 0x40;
inline constexpr unsigned GCS_MODIFIED = 0x80;

struct CCellID {
  int row = -1;
  int col = -1;
  CCellID() = default;
  CCellID(int r, int c) : row(r), col(c) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID&) const = default;
};

// A block of cells, bounds inclusive.
struct GridCellRange {
  int minRow = -1;
  int minCol = -1;
  int maxRow = -1;
  int maxCol = -1;
  GridCellRange() = default;
  GridCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
  void Set(int r0, int c0, int r1, int c1) { *this = GridCellRange(r0, c0, r1, c1); }
  bool IsValid() const {
    return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow &&
           minCol <= maxCol;
  }
  bool InRange(int row, int col) const {
    return minRow <= row && row <= maxRow && minCol <= col && col <= maxCol;
  }
  bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
  bool operator==(const GridCellRange&) const = default;
};

// A rectangle in client pixels; right and bottom are the last pixel column and row.
struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const CellRect&) const = default;
};

struct CellSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const CellSize&) const = default;
};

// A cell's font: height in pixels (negative: the character height), escapement in tenths of
// a degree (900: text runs upwards).
struct CellFont {
  std::wstring face = L"Sans";
  int height = -12;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;
  bool operator==(const CellFont&) const = default;
};

}  // namespace table
