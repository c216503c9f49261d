// The report list's column header: a blue vertical gradient per column (and past the last),
// captions aligned per column with 3 px insets in the 宋体 face at a set height, drawn through
// the program's font aliases; the header's height is a factor of its default height.
#pragma once
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/grid.h>

namespace rt::ui {

class CHeaderCtrlCl : public wxGridColumnHeaderRenderer {
 public:
  CHeaderCtrlCl() = default;

  // One caption and one alignment character ('0' left, '1' centre, '2' right) per column.
  std::vector<std::wstring> captions;
  std::wstring alignments;

  void SetHeight(float factor) { heightFactor_ = factor; }
  float HeightFactor() const { return heightFactor_; }
  void SetFontHW(int height, int width) {
    fontHeight_ = height;
    fontWidth_ = width;
  }
  int FontHeight() const { return fontHeight_; }
  int FontWidth() const { return fontWidth_; }
  void SetBkColor(int r, int g, int b) { start_[0] = r, start_[1] = g, start_[2] = b; }
  void SetGradient(int step) { step_ = step; }
  void SetTextColor(const wxColour& c) { textColour_ = c; }

  // The colour of the gradient's line at y pixels below the top.
  wxColour GradientAt(int y) const;
  // Fills x from left to right inclusive, top to bottom, with the gradient.
  void FillGradient(wxDC& dc, int left, int right, int top, int height) const;
  // The header's height: the caption font's line height plus a margin, times the factor.
  int HeaderHeight() const;

  // The column the next DrawBorder and DrawLabel are for (set as the grid asks for the renderer).
  void SetDrawingColumn(int column) const { drawingColumn_ = column; }

  void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override;
  void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect,
                 int horizAlign, int vertAlign, int textOrientation) const override;
  // Caption of the column in its rectangle, aligned by its alignment character.
  void DrawCaption(wxDC& dc, const wxString& caption, wxChar align, const wxRect& rect) const;

 private:
  int start_[3] = {171, 199, 235};
  int step_ = 8;
  float heightFactor_ = 1.0f;
  int fontHeight_ = 15;
  int fontWidth_ = 0;
  wxColour textColour_ = *wxBLACK;
  mutable int drawingColumn_ = -1;
};

}  // namespace rt::ui
