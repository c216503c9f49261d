// The rich-text editing window of every editor of the program: an rt::Editor (its own or one it
// is given) drawn through an EditView on a scrolled canvas, with the keys, the mouse, the
// input method and the user's clipboard turned into editor calls. The views and target editors
// put their behaviour on top through the hooks, each of which may consume its event.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "richtext/Editor.h"
#include "richtext/ui/EditView.h"

class wxDataObject;
class wxDropTarget;
typedef struct _GtkIMContext GtkIMContext;
typedef struct _PangoAttrList PangoAttrList;

namespace rt::ui {

// The hooks; each returns true to consume its event (the control then does nothing with it).
struct RichEditHooks {
  // Before everything else, the frame's accelerators included (wxEVT_CHAR_HOOK).
  std::function<bool(wxKeyEvent&)> preKey;
  std::function<bool(wxKeyEvent&)> keyDown;
  std::function<bool(wxKeyEvent&)> keyChar;
  std::function<bool(wxKeyEvent&)> keyUp;
  std::function<bool(wxMouseEvent&)> mouseDown;  // left, right and middle, double clicks too
  std::function<bool(wxMouseEvent&)> mouseUp;
  std::function<bool(wxMouseEvent&)> mouseMove;
  std::function<bool(wxMouseEvent&)> mouseWheel;
  std::function<bool(wxFocusEvent&)> focus;  // gained: GetEventType() == wxEVT_SET_FOCUS
  // Right button up (fromKeyboard false) or the menu key (true); at is in client coordinates.
  std::function<bool(const wxPoint& at, bool fromKeyboard)> contextMenu;
  // The content's height changed (pixels, margins included).
  std::function<bool(int height)> requestResize;
  // An input-method composition starts (true) or ends (false).
  std::function<bool(bool starting)> composition;
  // A drag of the selection is about to start (consumed: it does not, the press is a click).
  std::function<bool()> dragStart;
  // Something is dropped at a position (consumed: the drop is refused).
  std::function<bool(Pos at)> drop;
};

// Files dropped onto a rich-text control (or a window that hands its drops here): the handler
// the program sets opens them; true when it took them. Without a handler files are refused.
using FileDropHandler = std::function<bool(const std::vector<std::wstring>& paths)>;
void SetFileDropHandler(FileDropHandler handler);
bool HandleDroppedFiles(const std::vector<std::wstring>& paths);

class RichEditCtrl : public wxScrolledCanvas {
 public:
  // editor: shown and edited, not owned (the document owns the main view's); null makes one.
  RichEditCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, Editor* editor = nullptr,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = 0);
  ~RichEditCtrl() override;

  Editor& GetEditor() { return *editor_; }
  EditView& GetView() { return *view_; }
  RichEditHooks& Hooks() { return hooks_; }

  // ---- appearance
  bool SetBackgroundColour(const wxColour& colour) override;
  void SetMargins(int leftTwips, int topTwips, int rightTwips, int bottomTwips);
  void SetWordWrap(bool wrap);
  void HideSelection(bool hide);

  // ---- clipboard (the user's: RTF and Unicode text)
  bool CanPaste() const;
  bool CanCopy() const { return !editor_->GetSel().Empty(); }
  bool Copy();
  bool Cut();
  bool Paste();
  // Drops of RTF or text onto the control, and drags of the selection to move it (Ctrl: copy)
  // within the control or into other programs (on at the start).
  void SetDropEnabled(bool enabled);
  bool IsDropEnabled() const { return dropEnabled_; }

  // ---- input
  // The grid's replay of the key that started a cell edit: handled as if typed.
  void ReplayFirstKey(wchar_t code);
  bool IsComposing() const { return composing_; }
  // The input method's composition as drawn at the caret; empty without one.
  const std::wstring& Preedit() const { return view_->Preedit(); }
  // Ends a composition, dropping its text.
  void EndComposition();
  // Scrolls the caret into view.
  void ShowCaret();
  // The caret's rectangle in client coordinates.
  wxRect CaretClientRect();

  // Refreshes what the editor's changes and moves made stale; the control calls it after each
  // event, owners after programmatic changes when they want the screen at once.
  void Sync();

  // Internal: the input method's signals and drops.
  void OnPreedit(bool starting);
  void OnPreeditText(const std::string& utf8, int cursor, PangoAttrList* attrs);
  void OnCommit(const std::string& utf8);
  bool DropData(wxCoord x, wxCoord y, const std::string& rtf, const std::wstring& text);
  // Files go to the program's handler ahead of any text drop, also where the control takes no
  // text drops.
  bool DropFiles(const std::vector<std::wstring>& paths);

 private:
  void Init();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnMouseUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnBlink(wxTimerEvent& event);
  void OnAutoScroll(wxTimerEvent& event);
  void OnMouseLost(wxMouseCaptureLostEvent& event);
  bool HandleKey(wxKeyEvent& event);
  bool HandleChar(wxChar code);
  bool Refused(bool ok);
  void RestartBlink();
  void RefreshBand(const Band& band);
  void FollowScroll();
  void UpdateImCursor();
  wxRect ShownCaretClientRect();
  void ConnectInputMethod();
  wxDataObject* SelectionData() const;
  void DragSelection();

  std::unique_ptr<Editor> ownEditor_;
  Editor* editor_ = nullptr;
  std::unique_ptr<EditView> view_;
  RichEditHooks hooks_;
  wxColour background_{255, 255, 255};
  wxTimer blink_;
  wxTimer autoScroll_;
  bool caretOn_ = true;
  bool dragging_ = false;
  wxPoint dragAt_;
  bool composing_ = false;
  GtkIMContext* imConnected_ = nullptr;
  unsigned long releaseHandler_ = 0;
  bool dropEnabled_ = false;
  bool dragPending_ = false;      // pressed inside the selection: a drag or, released, a click
  Range dragFrom_{-1, -1};         // the selection being dragged
  bool droppedHere_ = false;
  int reportedHeight_ = -1;
  int scrolledTo_ = 0;
  int scrolledToX_ = 0;
};

}  // namespace rt::ui
