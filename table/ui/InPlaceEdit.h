// The plain in-place editor that an ordinary grid cell opens over itself: a multi-line text
// box pre-filled with the cell text, growing downwards as lines are typed, ended by Tab,
// Enter, Esc, an arrow or page key, or the loss of the focus; it tells the grid the new text
// and the key that ended it, then closes and deletes itself. At most one is open.
#pragma once
#include <string>

#include <wx/textctrl.h>

#include "table/GridCell.h"

namespace table::ui {

// Virtual-key codes of the keys that end an edit or start one.
inline constexpr int VK_LBUTTON = 1;
inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;
inline constexpr int VK_NEXT = 34;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;

class CInPlaceEdit : public wxTextCtrl, public IPlainInPlaceEdit {
 public:
  // parent: the grid's window, over which rect (client pixels, right and bottom inclusive)
  // lies; owner receives the end of the edit (may be null).
  CInPlaceEdit(wxWindow* parent, IGridHost* owner, CellRect rect, long extraStyle, int id, int row,
               int column, const std::wstring& initialText, int firstChar);
  ~CInPlaceEdit() override;

  void EndEdit() override;
  void SendChar(int ch) override;
  void Close() override;

  int LastKey() const { return lastKey_; }
  int Row() const { return row_; }
  int Column() const { return column_; }

 private:
  void OnKeyDown(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnText(wxCommandEvent& event);
  // Types ch as the user would have (Backspace deletes before the caret).
  void Replay(int ch);
  void Leave(int key);
  void Grow();
  int DisplayLines();

  IGridHost* owner_;
  int row_;
  int column_;
  std::wstring initialText_;
  int lastKey_ = 0;
  bool exitOnArrows_;
  wxRect rect_;
  bool closed_ = false;
};

}  // namespace table::ui
