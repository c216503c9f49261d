/*
 * Runs a plain multi-line text box over a grid cell from opening to deletion. The constructor
 * shows the box and selects its text or replays the key that opened it, and typing enlarges it
 * through OnText and Grow. Ending keys pass through Leave and a lost focus through OnKillFocus;
 * both lead to EndEdit, which reports position, text and last key to the owner and then calls
 * Close. closed_ lets a box end only once, and endingEdit blocks further ends while a report is
 * running.
 */
#include "table/ui/InPlaceEdit.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/tokenzr.h>

namespace table::ui {
namespace {

// Set while an end of edit runs: the focus changes it causes end nothing more.
bool endingEdit = false;

// The owner is told the ending key as a virtual-key code, so wx codes are translated first. Zero
// means that the key is not one of the arrow or page keys.
int VirtualKey(int wxKey) {
  switch (wxKey) {
    case WXK_PAGEUP: return VK_PRIOR;
    case WXK_PAGEDOWN: return VK_NEXT;
    case WXK_LEFT: return VK_LEFT;
    case WXK_UP: return VK_UP;
    case WXK_RIGHT: return VK_RIGHT;
    case WXK_DOWN: return VK_DOWN;
    default: return 0;
  }
}

}  // namespace

// A box opened by a mouse click keeps the arrow keys for its caret; one opened by a key gives them
// to the grid. The extra pixel each way covers the inclusive right and bottom edges of rect.
CInPlaceEdit::CInPlaceEdit(wxWindow* parent, IGridHost* owner, CellRect rect, long extraStyle,
                           int id, int row, int column, const std::wstring& initialText,
                           int firstChar)
    : owner_(owner),
      row_(row),
      column_(column),
      initialText_(initialText),
      exitOnArrows_(firstChar != VK_LBUTTON),
      rect_(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1) {
  (void)extraStyle;  // always multi-line, Enter kept for the editor
  if (!Create(parent, id, wxString(initialText_), rect_.GetPosition(), rect_.GetSize(),
              wxTE_MULTILINE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxWANTS_CHARS |
                  wxBORDER_SIMPLE))
    return;
  SetFont(parent->GetFont());
  // Bound only after Create, so the initial text does not run through OnText.
  Bind(wxEVT_KEY_DOWN, &CInPlaceEdit::OnKeyDown, this);
  Bind(wxEVT_KILL_FOCUS, &CInPlaceEdit::OnKillFocus, this);
  Bind(wxEVT_TEXT, &CInPlaceEdit::OnText, this);
  Show();
  SetFocus();
  const long end = GetLastPosition();
  switch (firstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      SetSelection(static_cast<long>(initialText_.size()), end);
      SetInsertionPointEnd();
      break;
    case VK_BACK:
      SetInsertionPointEnd();
      // The key is replayed once the pending events are done, when the box is set up. With "abc"
      // the caret is at 3, so Backspace removes position 2 and leaves "ab".
      CallAfter([this] { Replay(VK_BACK); });
      break;
    default:
      SelectAll();
      // Tab and the codes 32 to 40 only leave the text selected. Another key is typed over the
      // selection: 65 turns "abc" into "A".
      if (firstChar == VK_TAB || (firstChar >= VK_SPACE && firstChar <= VK_DOWN)) break;
      CallAfter([this, firstChar] { Replay(firstChar); });
      break;
  }
  ShowPosition(GetInsertionPoint());
}

CInPlaceEdit::~CInPlaceEdit() {
  // Covers a box destroyed without Close, which would otherwise leave the shared pointer dangling.
  // A newer box registered there is not touched.
  if (OpenPlainEditor() == this) OpenPlainEditor() = nullptr;
}

void CInPlaceEdit::Replay(int ch) {
  // A deferred replay can arrive after the edit has ended.
  if (closed_) return;
  if (ch == VK_BACK) {
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    // Without a selection Backspace takes the character before the caret; at position 0 the range
    // stays empty and nothing is removed.
    if (from == to && from > 0) --from;
    if (from < to) Remove(from, to);
    return;
  }
  if (ch <= 0) return;
  WriteText(wxString(wxUniChar(static_cast<unsigned>(ch))));
}

void CInPlaceEdit::SendChar(int ch) {
  if (ch == VK_TAB || ch == VK_RETURN) return Leave(ch);
  if (ch == VK_ESCAPE) {
    // The old text goes back before Leave, because EndEdit reports whatever the box holds.
    // ChangeValue sends no text event, so Grow does not run.
    ChangeValue(wxString(initialText_));
    return Leave(VK_ESCAPE);
  }
  Replay(ch);
}

void CInPlaceEdit::Leave(int key) {
  // Stored before the focus moves, since EndEdit reads it for the report.
  lastKey_ = key;
  if (wxWindow* parent = GetParent()) parent->SetFocus();
  // Under some window managers the focus change arrives late or not at all.
  EndEdit();
}

void CInPlaceEdit::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // Alt with a character opens no menu while editing.
  if (event.AltDown() && !event.ControlDown() && key < WXK_START) return;
  // After opening by click, Left moves the caret and Ctrl+Left ends the edit; after opening by
  // key, both end it.
  if (const int vk = VirtualKey(key); vk && (exitOnArrows_ || event.ControlDown()))
    return Leave(vk);
  switch (key) {
    case WXK_TAB:
      return Leave(VK_TAB);
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      return Leave(VK_RETURN);
    case WXK_ESCAPE:
      ChangeValue(wxString(initialText_));
      return Leave(VK_ESCAPE);
    default:
      event.Skip();
  }
}

void CInPlaceEdit::OnText(wxCommandEvent& event) {
  event.Skip();
  Grow();
}

int CInPlaceEdit::DisplayLines() {
  // Logical lines, each as many display lines as its width needs at the box's width.
  const int width = std::max(1, GetClientSize().GetWidth() - 6);
  int lines = 0;
  wxStringTokenizer split(GetValue(), "\n", wxTOKEN_RET_EMPTY_ALL);
  while (split.HasMoreTokens()) {
    const wxString line = split.GetNextToken();
    const int w = line.empty() ? 0 : GetTextExtent(line).GetWidth();
    lines += std::max(1, (w + width - 1) / width);
  }
  return std::max(1, lines);
}

// The box never shrinks while open. One spare line is added, so 3 display lines at a character
// height of 16 need 64 pixels.
void CInPlaceEdit::Grow() {
  if (closed_) return;
  const int lineHeight = GetCharHeight();
  const int needed = (DisplayLines() + 1) * lineHeight;
  if (rect_.GetHeight() < needed) {
    rect_.SetHeight(needed);
    SetSize(rect_);
    Refresh();
  }
}

void CInPlaceEdit::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  // Deferred, so after Leave this call finds closed_ set and does nothing.
  if (!closed_) CallAfter([this] { EndEdit(); });
}

void CInPlaceEdit::EndEdit() {
  if (endingEdit || closed_) return;
  endingEdit = true;
  GridDispInfo info;
  info.hdr.window = static_cast<wxWindow*>(this);
  info.hdr.id = GetId();
  info.hdr.code = GVN_ENDLABELEDIT;
  info.item.row = row_;
  info.item.col = column_;
  info.item.mask = GVIF_TEXT | GVIF_PARAM;
  info.item.text = GetValue().ToStdWstring();
  // Stays 0 when the loss of focus, not a key, ended the edit.
  info.item.lParam = lastKey_;
  if (owner_) {
    const int height = GetRect().GetHeight();
    // The row takes over the height of a box that outgrew it, but is never made lower here.
    if (height > owner_->GetRowHeight(row_)) owner_->SetRowHeight(row_, height);
    owner_->OnEndCellEdit(info);
  }
  Close();
  endingEdit = false;
}

void CInPlaceEdit::Close() {
  if (closed_) return;
  // Set before Hide, because hiding can move the focus and call OnKillFocus.
  closed_ = true;
  if (OpenPlainEditor() == this) OpenPlainEditor() = nullptr;
  Hide();
  // Deleted once the events in flight are handled.
  wxTheApp->ScheduleForDestruction(this);
}

}  // namespace table::ui
