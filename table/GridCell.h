// The cells of the segment grid: the abstract cell, the ordinary cell with its own attributes
// (each unset one taken from the grid's default cell), and the default cell. Cells draw into
// a cairo context and measure through the rich-text layout, so they need no window.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "richtext/CharFormat.h"
#include "services/table/IGridHost.h"
#include "services/table/GridTypes.h"
#include "services/table/IInPlaceEdit.h"

typedef struct _cairo cairo_t;

namespace table {

class CGridDefaultCell;

// The plain in-place editor as the cells drive it.
class IPlainInPlaceEdit : public IInPlaceEdit {
 public:
  // Types ch into the open editor.
  virtual void SendChar(int ch) = 0;
  // Closes the window; the editor then deletes itself.
  virtual void Close() = 0;
};

// The one open plain in-place editor of the process; null when none. The editor sets and
// clears it.
IPlainInPlaceEdit*& OpenPlainEditor();

// The background of a selected cell: a yellowish tint of its own colour.
Colour SelectionTint(Colour background);

// The system colours of the raised borders of fixed cells and of the sort mark.
inline constexpr Colour kBtnHighlight = RGB(255, 255, 255);
inline constexpr Colour kBtnShadow = RGB(160, 160, 160);
inline constexpr Colour k3dDarkShadow = RGB(105, 105, 105);

class CGridCellBase {
 public:
  CGridCellBase() = default;
  virtual ~CGridCellBase() = default;
  CGridCellBase(const CGridCellBase&) = delete;

  virtual void SetText(const std::wstring& text) = 0;
  virtual void SetImage(int image) = 0;
  virtual void SetData(std::intptr_t data) = 0;
  virtual void SetState(unsigned state) { state_ = state; }
  virtual void SetFormat(unsigned format) = 0;
  virtual void SetTextClr(Colour colour) = 0;
  virtual void SetBackClr(Colour colour) = 0;
  virtual void SetFont(const CellFont* font) = 0;
  virtual void SetMargin(unsigned margin) = 0;
  virtual void SetGrid(IGridHost* grid) = 0;
  virtual void SetCoords(int row, int col) = 0;

  virtual std::wstring GetText() const = 0;
  virtual int GetImage() const = 0;
  virtual std::intptr_t GetData() const = 0;
  virtual unsigned GetState() const { return state_; }
  virtual unsigned GetFormat() const = 0;
  virtual Colour GetTextClr() const = 0;
  virtual Colour GetBackClr() const = 0;
  virtual const CellFont* GetFont() const = 0;
  // The font the text is laid out in; null when there is none.
  virtual const rt::CharFormat* GetFontObject() const = 0;
  virtual IGridHost* GetGrid() const = 0;
  virtual unsigned GetMargin() const = 0;
  virtual CGridDefaultCell* GetDefaultCell() const;
  virtual bool IsDefaultFont() const = 0;
  virtual bool IsEditing() const = 0;
  bool IsFocused() const { return GetState() & GCS_FOCUSED; }
  bool IsFixed() const { return GetState() & GCS_FIXED; }
  bool IsFixedCol() const { return GetState() & GCS_FIXEDCOL; }
  bool IsFixedRow() const { return GetState() & GCS_FIXEDROW; }
  bool IsSelected() const { return GetState() & GCS_SELECTED; }
  bool IsReadOnly() const { return GetState() & GCS_READONLY; }
  bool IsDropHighlighted() const { return GetState() & GCS_DROPHILITED; }
  int Row() const { return row_; }
  int Col() const { return col_; }

  // Copies another cell's attributes (format and margin as their effective values).
  CGridCellBase& operator=(const CGridCellBase& source);
  virtual void Reset();

  // rect: client pixels, right and bottom inclusive.
  virtual bool Draw(cairo_t* cr, int row, int col, CellRect rect, bool erase = true);
  virtual bool GetTextRect(CellRect& rect);
  // text null: the default cell's default size.
  virtual CellSize GetTextExtent(const std::wstring* text);
  virtual CellSize GetCellExtent();
  // The narrowest width of this cell's column in which text stands on one line.
  int ColumnWidthForOneLine(const std::wstring& text);

  virtual bool Edit(int row, int col, CellRect rect, int pointX, int pointY, int id, int firstChar);
  virtual bool ValidateEdit(const std::wstring&) { return true; }
  virtual void EndEdit() {}
  virtual void OnEndEdit() {}

 protected:
  // The width a wrapped text is laid out in when the cell is drawn in a column this wide:
  // the same in measuring and drawing.
  int TextWidthFor(int columnWidth);
  // The font's escapement says the text runs up or down.
  bool Vertical() const;
  // Text and background colour (own, else the default cell's; a selected cell's tinted) and
  // whether the background is filled.
  struct Colours {
    Colour text;
    Colour back;
    bool erase;
  };
  Colours EffectiveColours(const CGridDefaultCell& def, bool erase) const;
  // The cell's background, focus frame and text colour; rect is adjusted as the drawing goes
  // on with it.
  void DrawBackground(cairo_t* cr, IGridHost& grid, CellRect& rect, const Colours& colours);

  unsigned state_ = 0;
  int row_ = -1;
  int col_ = -1;
};

class CGridCell : public CGridCellBase {
 public:
  CGridCell();
  ~CGridCell() override;
  using CGridCellBase::operator=;
  CGridCell& operator=(const CGridCell& source) {
    CGridCellBase::operator=(source);
    return *this;
  }

  void SetText(const std::wstring& text) override { text_ = text; }
  void SetImage(int image) override { image_ = image; }
  void SetData(std::intptr_t data) override { data_ = data; }
  void SetFormat(unsigned format) override { format_ = format; }
  void SetTextClr(Colour colour) override { textColour_ = colour; }
  void SetBackClr(Colour colour) override { backColour_ = colour; }
  void SetFont(const CellFont* font) override;
  void SetMargin(unsigned margin) override { margin_ = margin; }
  void SetGrid(IGridHost* grid) override { grid_ = grid; }
  void SetCoords(int row, int col) override {
    row_ = row;
    col_ = col;
  }

  std::wstring GetText() const override { return text_; }
  int GetImage() const override { return image_; }
  std::intptr_t GetData() const override { return data_; }
  unsigned GetFormat() const override;
  Colour GetTextClr() const override { return textColour_; }
  Colour GetBackClr() const override { return backColour_; }
  const CellFont* GetFont() const override;
  const rt::CharFormat* GetFontObject() const override;
  IGridHost* GetGrid() const override { return grid_; }
  unsigned GetMargin() const override;
  bool IsDefaultFont() const override { return !font_; }
  bool IsEditing() const override { return editing_; }

  void Reset() override;
  bool Edit(int row, int col, CellRect rect, int pointX, int pointY, int id,
            int firstChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

 protected:
  std::wstring text_;
  std::intptr_t data_ = 0;
  int image_ = -1;
  unsigned format_ = ~0u;
  Colour textColour_ = CLR_DEFAULT;
  Colour backColour_ = CLR_DEFAULT;
  std::unique_ptr<CellFont> font_;
  unsigned margin_ = ~0u;
  bool editing_ = false;
  IGridHost* grid_ = nullptr;
};

class CGridDefaultCell : public CGridCell {
 public:
  CGridDefaultCell();
  using CGridCellBase::operator=;
  CGridDefaultCell& operator=(const CGridDefaultCell& source) {
    CGridCellBase::operator=(source);
    return *this;
  }

  void SetData(std::intptr_t) override {}
  void SetState(unsigned) override {}
  void SetCoords(int, int) override {}
  unsigned GetState() const override { return state_ | GCS_READONLY; }
  void SetFont(const CellFont* font) override;
  const CellFont* GetFont() const override { return font_.get(); }
  const rt::CharFormat* GetFontObject() const override;

  int GetWidth() const { return size_.cx; }
  int GetHeight() const { return size_.cy; }
  void SetWidth(int width) { size_.cx = width; }
  void SetHeight(int height) { size_.cy = height; }

 private:
  CellSize size_{30, 10};
  std::optional<rt::CharFormat> fontObject_;
};

}  // namespace table
