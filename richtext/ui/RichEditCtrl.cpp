/*
 * Shows an Editor in a scrolling wx window on GTK and turns keys, mouse, input-method text,
 * clipboard and drops into calls on its view. The view works in document pixels. A mouse handler
 * typically calls FollowScroll, so that the view knows where the window is scrolled, then offers
 * the event to a hook, lets the view act and calls Sync to send size, scroll position and dirty
 * bands back to the window. Typed, committed and replayed characters meet in HandleChar. Drags and
 * drops share dragFrom_, which tells a drop of the control's own selection from one that comes
 * from elsewhere.
 */
#include "richtext/ui/RichEditCtrl.h"

#include <algorithm>

#include <cairo.h>
#include <gtk/gtk.h>

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/PlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace rt::ui {

namespace {

// One tick turns the caret on or off, so a full blink takes two of these, 1060 ms.
constexpr int kBlinkMs = 530;
constexpr int kAutoScrollMs = 50;
constexpr auto kIdleSlice = std::chrono::milliseconds(8);

// RTF on the clipboard: what we offer, and what other programs offer.
const wxDataFormat& RtfFormat() {
  // Built on first use instead of during static initialisation, when the toolkit is not yet
  // running.
  static const wxDataFormat format(wxString("text/rtf"));
  return format;
}
const wxDataFormat& AppRtfFormat() {
  static const wxDataFormat format(wxString("application/rtf"));
  return format;
}

std::string BytesOf(const wxCustomDataObject& data) {
  // Null data gives an empty string. Trailing NULs are dropped, so a terminator counted in the
  // size does not reach the RTF reader, and data made of NULs alone counts as empty, which lets
  // Paste go on to the next format.
  const char* p = static_cast<const char*>(data.GetData());
  std::string bytes(p ? p : "", p ? data.GetSize() : 0);
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  return bytes;
}

std::wstring ToWide(const wxString& s) { return s.ToStdWstring(); }

// One handler shared by all the controls; the function-local static exists from the first call on,
// whatever order the program's static objects are built in.
FileDropHandler& TheFileDropHandler() {
  static FileDropHandler handler;
  return handler;
}

// Accepts files, RTF (either name) and text; hands the data to the control.
class RichDropTarget : public wxDropTarget {
 public:
  // The composite owns the four parts and the drop target owns the composite, so the raw pointers
  // stay valid as long as the target does. RTF is added as the preferred format.
  explicit RichDropTarget(RichEditCtrl* ctrl) : ctrl_(ctrl) {
    auto* all = new wxDataObjectComposite;
    files_ = new wxFileDataObject;
    rtf_ = new wxCustomDataObject(RtfFormat());
    appRtf_ = new wxCustomDataObject(AppRtfFormat());
    text_ = new wxTextDataObject;
    all->Add(files_);
    all->Add(rtf_, true);
    all->Add(appRtf_);
    all->Add(text_);
    SetDataObject(all);
  }
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override {
    // The received format is known only after GetData has fetched the data, so this call has to
    // come first.
    if (!GetData()) return wxDragNone;
    const wxDataFormat got = static_cast<wxDataObjectComposite*>(GetDataObject())->GetReceivedFormat();
    if (got == wxDataFormat(wxDF_FILENAME)) {
      std::vector<std::wstring> paths;
      for (const wxString& name : files_->GetFilenames()) paths.push_back(name.ToStdWstring());
      // Dropped files are reported as a copy, even if a move was proposed, so the source has no
      // reason to remove them.
      return ctrl_->DropFiles(paths) ? wxDragCopy : wxDragNone;
    }
    std::string rtf;
    std::wstring text;
    if (got == RtfFormat()) {
      rtf = BytesOf(*rtf_);
    } else if (got == AppRtfFormat()) {
      rtf = BytesOf(*appRtf_);
    } else {
      text = ToWide(text_->GetText());
    }
    // Returning the proposed result tells the source whether this was a move; a refused drop
    // returns wxDragNone so that the source keeps its text.
    return ctrl_->DropData(x, y, rtf, text) ? def : wxDragNone;
  }

 private:
  RichEditCtrl* ctrl_;
  wxFileDataObject* files_;
  wxCustomDataObject* rtf_;
  wxCustomDataObject* appRtf_;
  wxTextDataObject* text_;
};

// Some input methods announce a composition's start and end, the simple one only changes its
// preedit text: the composition is on while that text is not empty.
void OnPreeditStart(GtkIMContext*, gpointer ctrl) { static_cast<RichEditCtrl*>(ctrl)->OnPreedit(true); }
// Goes through OnPreeditText with empty text, not OnPreedit(false), so that the view's composition
// text is cleared along with the state.
void OnPreeditEnd(GtkIMContext*, gpointer ctrl) { static_cast<RichEditCtrl*>(ctrl)->OnPreeditText("", 0, nullptr); }
void OnPreeditChanged(GtkIMContext* context, gpointer ctrl) {
  gchar* text = nullptr;
  PangoAttrList* attrs = nullptr;
  gint cursor = 0;
  // GTK allocates both the text and the attribute list for the caller, hence the unref and the
  // free below, after the view has had its use of them.
  gtk_im_context_get_preedit_string(context, &text, &attrs, &cursor);
  static_cast<RichEditCtrl*>(ctrl)->OnPreeditText(text ? text : "", cursor, attrs);
  if (attrs) pango_attr_list_unref(attrs);
  g_free(text);
}
void OnImCommit(GtkIMContext*, const gchar* text, gpointer ctrl) {
  static_cast<RichEditCtrl*>(ctrl)->OnCommit(text ? text : "");
}

// wx gives the input method key presses only; compositions that end on a modifier's release
// (the simple method's hex input) need the releases too.
gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer context) {
  // TRUE means that the input method took the release, which stops the signal's further handling.
  return gtk_im_context_filter_keypress(static_cast<GtkIMContext*>(context), event);
}

ColorRef FromWx(const wxColour& c) { return Rgb(c.Red(), c.Green(), c.Blue()); }

}  // namespace

RichEditCtrl::RichEditCtrl(wxWindow* parent, wxWindowID id, Editor* editor, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxScrolledCanvas(parent, id, pos, size, style | wxWANTS_CHARS | wxVSCROLL | wxHSCROLL),
      blink_(this),
      autoScroll_(this) {
  // An editor passed in stays the caller's and has to outlive the control; without one the control
  // makes and owns its own.
  if (!editor) {
    ownEditor_ = std::make_unique<Editor>();
    editor = ownEditor_.get();
  }
  editor_ = editor;
  Init();
}

RichEditCtrl::~RichEditCtrl() {
  blink_.Stop();
  autoScroll_.Stop();
  // The handlers carry this pointer as their data, so they must be gone before the object is.
  if (imConnected_) g_signal_handlers_disconnect_by_data(imConnected_, this);
  if (releaseHandler_ && m_wxwindow) g_signal_handler_disconnect(m_wxwindow, releaseHandler_);
  // wx requires that a window no longer holds the mouse capture when it is destroyed.
  if (HasCapture()) ReleaseMouse();
}

void RichEditCtrl::Init() {
  // OnPaint covers the whole area itself; with this style wx does not erase the background first,
  // which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // One scroll unit is one pixel, so GetViewStart and Scroll speak the same units as the view's
  // ViewTop and ViewLeft. FollowScroll and Sync depend on this.
  SetScrollRate(1, 1);
  const wxSize client = GetClientSize();
  LayoutOptions options;
  // The client area can still be empty at this point; the layout gets a width of at least 1.
  options.width = std::max(1, client.GetWidth());
  view_ = std::make_unique<EditView>(*editor_, options);
  view_->SetViewSize(options.width, client.GetHeight());
  // Recorded without calling requestResize, so the owner first hears of a height when it differs
  // from this one.
  reportedHeight_ = view_->ContentHeight();
  SetVirtualSize(options.width, reportedHeight_);
  SetCursor(wxCursor(wxCURSOR_IBEAM));

  Bind(wxEVT_PAINT, &RichEditCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &RichEditCtrl::OnSize, this);
  Bind(wxEVT_CHAR_HOOK, &RichEditCtrl::OnCharHook, this);
  Bind(wxEVT_KEY_DOWN, &RichEditCtrl::OnKeyDown, this);
  Bind(wxEVT_CHAR, &RichEditCtrl::OnChar, this);
  Bind(wxEVT_KEY_UP, &RichEditCtrl::OnKeyUp, this);
  // wx sends a double-click event in place of the second press, so those types are bound to the
  // same handler as the presses.
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK,
                    wxEVT_MIDDLE_DOWN})
    Bind(type, &RichEditCtrl::OnMouseDown, this);
  for (auto type : {wxEVT_LEFT_UP, wxEVT_RIGHT_UP, wxEVT_MIDDLE_UP})
    Bind(type, &RichEditCtrl::OnMouseUp, this);
  Bind(wxEVT_MOTION, &RichEditCtrl::OnMouseMove, this);
  Bind(wxEVT_MOUSEWHEEL, &RichEditCtrl::OnWheel, this);
  Bind(wxEVT_SET_FOCUS, &RichEditCtrl::OnFocus, this);
  Bind(wxEVT_KILL_FOCUS, &RichEditCtrl::OnFocus, this);
  Bind(wxEVT_CONTEXT_MENU, &RichEditCtrl::OnContextMenu, this);
  Bind(wxEVT_IDLE, &RichEditCtrl::OnIdle, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &RichEditCtrl::OnMouseLost, this);
  // Both timers send the same event type to this window; only the id tells a blink from an
  // auto-scroll step.
  Bind(wxEVT_TIMER, &RichEditCtrl::OnBlink, this, blink_.GetId());
  Bind(wxEVT_TIMER, &RichEditCtrl::OnAutoScroll, this, autoScroll_.GetId());
  ConnectInputMethod();
  SetDropEnabled(true);
}

// wx makes the window's input-method context when the window is realized, so this runs again
// on focus and keys until the context is there. The control draws the composition itself, so
// the input method shows it here rather than in a window of its own; and it takes the committed
// text over from wx's own handler, which gives it the modifiers of the last key pressed (Ctrl
// and Shift still held when a hex input ends on their release) and so makes it a command.
void RichEditCtrl::ConnectInputMethod() {
  // Does nothing without a context or when this one is already connected, so it can be called on
  // each key and focus event.
  if (!m_imContext || imConnected_ == m_imContext) return;
  if (imConnected_) g_signal_handlers_disconnect_by_data(imConnected_, this);
  imConnected_ = m_imContext;
  gtk_im_context_set_use_preedit(m_imContext, TRUE);
  const guint commit = g_signal_lookup("commit", GTK_TYPE_IM_CONTEXT);
  // Blocks the commit handlers whose data is this window, and only those connected at this moment.
  // Our own handler must therefore be connected afterwards: its data can be the same address, and
  // it would be blocked too.
  g_signal_handlers_block_matched(m_imContext, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                  commit, 0, nullptr, nullptr, static_cast<wxWindow*>(this));
  g_signal_connect(m_imContext, "commit", G_CALLBACK(OnImCommit), this);
  g_signal_connect(m_imContext, "preedit-start", G_CALLBACK(OnPreeditStart), this);
  g_signal_connect(m_imContext, "preedit-end", G_CALLBACK(OnPreeditEnd), this);
  g_signal_connect(m_imContext, "preedit-changed", G_CALLBACK(OnPreeditChanged), this);
  // The release handler holds the old context as its data, so it is replaced whenever the context
  // changes.
  if (releaseHandler_) g_signal_handler_disconnect(m_wxwindow, releaseHandler_);
  releaseHandler_ = g_signal_connect(m_wxwindow, "key-release-event", G_CALLBACK(OnKeyRelease), m_imContext);
}

// ---------------------------------------------------------------- appearance

bool RichEditCtrl::SetBackgroundColour(const wxColour& colour) {
  if (!colour.IsOk()) return false;
  wxScrolledCanvas::SetBackgroundColour(colour);
  background_ = colour;
  Refresh(false);
  return true;
}

void RichEditCtrl::SetMargins(int leftTwips, int topTwips, int rightTwips, int bottomTwips) {
  view_->SetMargins(leftTwips, topTwips, rightTwips, bottomTwips);
  Sync();
}

void RichEditCtrl::SetWordWrap(bool wrap) {
  view_->SetWordWrap(wrap);
  Sync();
}

void RichEditCtrl::HideSelection(bool hide) {
  if (editor_->IsSelectionHidden() == hide) return;
  editor_->HideSelection(hide);
  Refresh(false);
}

// ---------------------------------------------------------------- syncing the screen

void RichEditCtrl::FollowScroll() {
  // Carries the position from window to view, the opposite way to Sync. Scroll bars move the
  // window without telling the view, so code that converts between window and document coordinates
  // calls this first. Recording the result keeps Sync from taking the same move for one of the
  // view's own.
  const wxPoint at = GetViewStart();
  if (at.y != view_->ViewTop()) view_->ScrollTo(at.y);
  if (at.x != view_->ViewLeft()) view_->ScrollToX(at.x);
  scrolledTo_ = view_->ViewTop();
  scrolledToX_ = view_->ViewLeft();
}

void RichEditCtrl::RefreshBand(const Band& band) {
  // Turns a band from document to window coordinates and cuts it to the visible part. With ViewTop
  // 480 and a client height of 50, the band 500 to 540 becomes 20 to 50; a band wholly outside
  // gives b <= a and is skipped.
  const int top = view_->ViewTop();
  const int a = std::max(band.top - top, 0);
  const int b = std::min(band.bottom - top, GetClientSize().GetHeight());
  if (b <= a) return;
  RefreshRect(wxRect(0, a, GetClientSize().GetWidth(), b - a), false);
}

void RichEditCtrl::Sync() {
  const int height = view_->ContentHeight();
  // With wrapping off the lines may be wider than the window: it scrolls sideways too.
  const int width = std::max(GetClientSize().GetWidth(), view_->ContentWidth());
  // The size is set before scrolling because the window can scroll only within its virtual size;
  // text just added at the end would otherwise be out of reach. The comparison spares needless
  // calls, as Sync also runs on idle.
  if (GetVirtualSize() != wxSize(width, height)) SetVirtualSize(width, height);
  if (view_->TakeScrolled() || view_->ViewTop() != scrolledTo_ || view_->ViewLeft() != scrolledToX_) {
    Scroll(view_->ViewLeft(), view_->ViewTop());
    scrolledTo_ = view_->ViewTop();
    scrolledToX_ = view_->ViewLeft();
  }
  // Reads back where the window really went. If it was asked for 900 but stops at 700, the view is
  // set to 700 too, before the dirty bands are converted with ViewTop.
  FollowScroll();
  for (const Band& band : view_->TakeDirty()) RefreshBand(band);
  UpdateImCursor();
  if (height != reportedHeight_) {
    // Stored before the hook runs: if the owner resizes the control there, OnSize calls Sync
    // again, and that nested call must not report the same height a second time.
    reportedHeight_ = height;
    if (hooks_.requestResize) hooks_.requestResize(height);
  }
}

wxRect RichEditCtrl::CaretClientRect() {
  FollowScroll();
  const Rect r = view_->CaretRect();
  // With the caret at document y 500 and ViewTop 480 the result is y 20. A width of 0 becomes 1,
  // so that the rectangle is never too thin to repaint.
  return wxRect(r.x - view_->ViewLeft(), r.y - view_->ViewTop(), std::max(1, r.width), r.height);
}

void RichEditCtrl::ShowCaret() {
  view_->ScrollToCaret();
  Sync();
}

wxRect RichEditCtrl::ShownCaretClientRect() {
  FollowScroll();
  const Rect r = view_->ShownCaretRect();
  return wxRect(r.x - view_->ViewLeft(), r.y - view_->ViewTop(), std::max(1, r.width), r.height);
}

// The input method's candidates open beside the caret as drawn (inside a composition).
void RichEditCtrl::UpdateImCursor() {
  if (!m_imContext) return;
  const wxRect r = ShownCaretClientRect();
  GdkRectangle area{r.x, r.y, r.width, r.height};
  gtk_im_context_set_cursor_location(m_imContext, &area);
}

void RichEditCtrl::RestartBlink() {
  // Shows the caret at once and starts a full interval, so that it does not vanish just after a
  // key or click. Callers run Sync first, so that the caret is repainted where it ends up.
  caretOn_ = true;
  if (HasFocus()) blink_.Start(kBlinkMs);
  const wxRect r = ShownCaretClientRect();
  RefreshRect(wxRect(r.x - 1, r.y, r.width + 2, r.height), false);
}

void RichEditCtrl::OnBlink(wxTimerEvent&) {
  caretOn_ = !caretOn_;
  const wxRect r = ShownCaretClientRect();
  // Repaints only the caret's strip with a pixel to spare on each side: a caret at x 100, 1 wide,
  // refreshes x 99 to 101.
  RefreshRect(wxRect(r.x - 1, r.y, r.width + 2, r.height), false);
}

bool RichEditCtrl::Refused(bool ok) {
  // Beeps on failure but returns true either way: a refused edit still used up its key, and
  // HandleKey and HandleChar pass this on as "handled".
  if (!ok) platform::GetUi().Beep();
  return true;
}

// ---------------------------------------------------------------- painting and size

void RichEditCtrl::OnPaint(wxPaintEvent&) {
  // No scroll event is bound in Init, so after a scroll-bar move this is where the view learns of
  // the new position.
  FollowScroll();
  wxPaintDC dc(this);
  auto* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
  if (!cr) return;
  const wxRect box = GetUpdateRegion().GetBox();
  const int top = view_->ViewTop();
  ViewStyle style;
  style.background = FromWx(background_);
  style.showCaret = caretOn_ && HasFocus();
  cairo_save(cr);
  // The view paints in document coordinates. With ViewTop 480, an update box from window y 20 to
  // 50 is painted as document y 500 to 530.
  cairo_translate(cr, -view_->ViewLeft(), -top);
  view_->Paint(cr, top + box.y, top + box.y + box.height, style);
  cairo_restore(cr);
}

void RichEditCtrl::OnSize(wxSizeEvent& event) {
  // Uses the client size, not the event's size, because the latter includes borders and scroll
  // bars.
  const wxSize client = GetClientSize();
  view_->SetViewSize(client.GetWidth(), client.GetHeight());
  Sync();
  Refresh(false);
  event.Skip();
}

void RichEditCtrl::OnIdle(wxIdleEvent& event) {
  // While Refine returns true another idle event is requested, so the work goes on in short slices
  // between the user's events. Sync follows each slice, as the content height may have changed.
  if (view_->Refine(kIdleSlice)) event.RequestMore();
  Sync();
  event.Skip();
}

// ---------------------------------------------------------------- keys

void RichEditCtrl::OnCharHook(wxKeyEvent& event) {
  // A hook's true means that it took the key. During a composition the hook is not asked, so that
  // it cannot take keys from the input method.
  if (composing_ || !hooks_.preKey || !hooks_.preKey(event)) event.Skip();
}

void RichEditCtrl::OnKeyDown(wxKeyEvent& event) {
  ConnectInputMethod();
  // While the input method composes, its keys are its own.
  if (composing_) {
    event.Skip();
    return;
  }
  if (hooks_.keyDown && hooks_.keyDown(event)) return;
  FollowScroll();
  if (!HandleKey(event)) {
    // An unhandled key must be skipped, since wx produces the character event only for key presses
    // nobody took; without this no text could be typed.
    event.Skip();
    return;
  }
  Sync();
  RestartBlink();
}

// Returns true when the key was used, even if the edit was refused. Alt combinations are left to
// others. The switch on navigation and editing keys comes before the Ctrl letters, so that Ctrl
// can choose the second motion, such as WordLeft for Left.
bool RichEditCtrl::HandleKey(wxKeyEvent& event) {
  if (event.AltDown()) return false;
  const bool shift = event.ShiftDown();
  const bool ctrl = event.ControlDown();
  const auto move = [&](Motion plain, Motion withCtrl) {
    view_->Move(ctrl ? withCtrl : plain, shift);
    return true;
  };
  switch (event.GetKeyCode()) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return move(Motion::Left, Motion::WordLeft);
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return move(Motion::Right, Motion::WordRight);
    case WXK_UP: case WXK_NUMPAD_UP: return move(Motion::Up, Motion::Up);
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return move(Motion::Down, Motion::Down);
    case WXK_HOME: case WXK_NUMPAD_HOME: return move(Motion::LineStart, Motion::DocStart);
    case WXK_END: case WXK_NUMPAD_END: return move(Motion::LineEnd, Motion::DocEnd);
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return move(Motion::PageUp, Motion::PageUp);
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return move(Motion::PageDown, Motion::PageDown);
    case WXK_BACK: return Refused(view_->Backspace());
    // The "|| true" marks the key as used even when there was nothing to cut; otherwise it would
    // be skipped and offered elsewhere.
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return shift ? Cut() || true : Refused(view_->Delete());
    case WXK_INSERT: case WXK_NUMPAD_INSERT:
      if (ctrl) return Copy() || true;
      if (shift) return Paste() || true;
      return false;
    default: break;
  }
  // The letters below need Ctrl without Shift: Ctrl+Z undoes, while Ctrl+Shift+Z returns false and
  // is skipped.
  if (!ctrl || shift) return false;
  switch (event.GetKeyCode()) {
    case 'A': view_->SelectAll(); return true;
    case 'Z': view_->Undo(); return true;
    case 'Y': view_->Redo(); return true;
    case 'X': Cut(); return true;
    case 'C': Copy(); return true;
    case 'V': Paste(); return true;
    default: return false;
  }
}

void RichEditCtrl::OnChar(wxKeyEvent& event) {
  // The hook is asked before the Ctrl and Alt test, so it also sees characters that the control
  // itself would not type.
  if (hooks_.keyChar && hooks_.keyChar(event)) return;
  // A key held with Ctrl or Alt is a command's or a menu's, never a character of the text.
  if (event.ControlDown() || event.AltDown() || !HandleChar(event.GetUnicodeKey())) {
    event.Skip();
    return;
  }
  Sync();
  RestartBlink();
}

bool RichEditCtrl::HandleChar(wxChar code) {
  switch (code) {
    // Left unhandled, so that OnChar skips the event and others may use it.
    case WXK_NONE: case WXK_ESCAPE: return false;
    case WXK_BACK: return true;  // done on key-down
    // Enter and a line feed, which committed text may contain, both enter the document as a single
    // "\r".
    case WXK_RETURN: case L'\n': return Refused(view_->Type(L"\r"));
    case WXK_TAB: return Refused(view_->Type(L"\t"));
    default: break;
  }
  // Other control codes are no text. Backspace, Tab, line feed and Enter are below 32 as well, but
  // the switch has already dealt with them.
  if (code < 32 || code == 127) return false;
  return Refused(view_->Type(std::wstring(1, static_cast<wchar_t>(code))));
}

void RichEditCtrl::ReplayFirstKey(wchar_t code) {
  wxKeyEvent event(wxEVT_CHAR);
  event.m_uniChar = code;
  event.m_keyCode = code < 128 ? static_cast<int>(code) : WXK_NONE;
  event.SetEventObject(this);
  // Asks the hook and then HandleChar directly, without sending the event through the window, so
  // other handlers bound to it do not see this character.
  if (hooks_.keyChar && hooks_.keyChar(event)) return;
  if (HandleChar(code)) {
    Sync();
    RestartBlink();
  }
}

void RichEditCtrl::OnKeyUp(wxKeyEvent& event) {
  if (composing_ || !hooks_.keyUp || !hooks_.keyUp(event)) event.Skip();
}

void RichEditCtrl::OnPreedit(bool starting) {
  // Lets only real changes through, so the hook hears of one start and one end even though both
  // the start signal and the first composition text arrive here.
  if (composing_ == starting) return;
  composing_ = starting;
  if (hooks_.composition) hooks_.composition(starting);
  if (starting) UpdateImCursor();
}

void RichEditCtrl::OnPreeditText(const std::string& utf8, int cursor, PangoAttrList* attrs) {
  const std::wstring text = platform::Utf8ToWide(utf8);
  // With nothing shown and nothing composing, an empty notice would only cause a needless repaint
  // and blink restart.
  if (text.empty() && view_->Preedit().empty() && !composing_) return;
  view_->SetPreedit(text, cursor, attrs);
  // Runs after SetPreedit because a start places the input method's window by the caret as shown
  // within the new text.
  OnPreedit(!text.empty());
  Sync();
  RestartBlink();
}

// Committed text arrives as characters typed without modifiers, each once, through the hooks
// (the views' own typing aids) as typed keys do.
void RichEditCtrl::OnCommit(const std::string& utf8) {
  for (const wchar_t c : platform::Utf8ToWide(utf8)) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_uniChar = c;
    // The key code is given only below 256: U+00E9 gets 233, while U+4E2D gets WXK_NONE and is
    // carried by m_uniChar alone, which is what OnChar reads.
    event.m_keyCode = c < 256 ? static_cast<int>(c) : WXK_NONE;
    event.SetEventObject(this);
    HandleWindowEvent(event);
  }
}

void RichEditCtrl::EndComposition() {
  if (!composing_ && view_->Preedit().empty()) return;
  if (m_imContext) gtk_im_context_reset(m_imContext);
  // Resetting the context may already have reported an empty composition; then this call returns
  // early. If it did not, this clears the text and the state.
  OnPreeditText("", 0, nullptr);
}

// ---------------------------------------------------------------- mouse

void RichEditCtrl::OnMouseDown(wxMouseEvent& event) {
  FollowScroll();
  // A click ends a composition, dropping its text, as in the toolkit's own text views.
  EndComposition();
  if (hooks_.mouseDown && hooks_.mouseDown(event)) return;
  SetFocus();
  if (!event.LeftDown() && !event.LeftDClick()) return;
  const Range sel = editor_->GetSel();
  if (event.LeftDown() && !event.ShiftDown() && dropEnabled_ && !sel.Empty()) {
    const Pos p = view_->HitTest(event.GetX(), event.GetY());
    // A press strictly inside the selection may begin a drag, so the selection is kept until the
    // mouse moves or is released. With 5 to 9 selected, positions 6 to 8 wait; 5 and 9 are
    // ordinary clicks.
    if (p > sel.start && p < sel.end) {
      dragPending_ = true;
      dragAt_ = event.GetPosition();
      if (!HasCapture()) CaptureMouse();
      return;
    }
  }
  if (event.LeftDClick()) {
    view_->SelectWordAt(event.GetX(), event.GetY());
  } else {
    view_->ClickAt(event.GetX(), event.GetY(), event.ShiftDown());
    dragging_ = true;
    dragAt_ = event.GetPosition();
    // The capture keeps motions and the release coming when the mouse leaves the window; without
    // it the drag could miss its end.
    if (!HasCapture()) CaptureMouse();
  }
  Sync();
  RestartBlink();
}

void RichEditCtrl::OnMouseUp(wxMouseEvent& event) {
  FollowScroll();
  if (hooks_.mouseUp && hooks_.mouseUp(event)) return;
  if (event.LeftUp() && dragPending_) {
    // Pressed and released in the selection without a drag: an ordinary click.
    dragPending_ = false;
    if (HasCapture()) ReleaseMouse();
    // The click held back in OnMouseDown happens now and removes the selection that was kept for a
    // possible drag.
    view_->ClickAt(event.GetX(), event.GetY(), false);
    Sync();
    RestartBlink();
  }
  if (event.LeftUp() && dragging_) {
    // The release ends the drag where it is: motions just before it may have been merged away.
    const int h = GetClientSize().GetHeight();
    // For a height of 300, y 350 becomes 299. The inner max keeps the upper bound at 0 for an
    // empty window, as std::clamp needs bounds in order.
    view_->DragTo(event.GetX(), std::clamp(event.GetY(), 0, std::max(0, h - 1)));
    Sync();
    dragging_ = false;
    autoScroll_.Stop();
    if (HasCapture()) ReleaseMouse();
  }
  if (event.RightUp() && hooks_.contextMenu) hooks_.contextMenu(event.GetPosition(), false);
}

void RichEditCtrl::OnMouseLost(wxMouseCaptureLostEvent&) {
  // The capture is already gone, so it must not be released here; only the state of the drag is
  // reset.
  dragging_ = false;
  dragPending_ = false;
  autoScroll_.Stop();
}

void RichEditCtrl::OnMouseMove(wxMouseEvent& event) {
  FollowScroll();
  if (hooks_.mouseMove && hooks_.mouseMove(event)) return;
  if (dragPending_ && event.LeftIsDown()) {
    const wxPoint moved = event.GetPosition() - dragAt_;
    // The metric can be -1 where the system has none, so at least 3 pixels of movement are asked
    // for before a press becomes a drag.
    const int slack = std::max(3, wxSystemSettings::GetMetric(wxSYS_DRAG_X));
    if (std::abs(moved.x) >= slack || std::abs(moved.y) >= slack) {
      dragPending_ = false;
      // Drag and drop takes over the mouse itself, so our capture has to end before it begins.
      if (HasCapture()) ReleaseMouse();
      if (hooks_.dragStart && hooks_.dragStart()) {
        view_->ClickAt(dragAt_.x, dragAt_.y, false);
        Sync();
        return;
      }
      DragSelection();
    }
    return;
  }
  if (!dragging_ || !event.LeftIsDown()) return;
  dragAt_ = event.GetPosition();
  const int h = GetClientSize().GetHeight();
  view_->DragTo(dragAt_.x, std::clamp(dragAt_.y, 0, std::max(0, h - 1)));
  if (dragAt_.y < 0 || dragAt_.y >= h) {
    // Started only when not running: a restart with each motion would keep putting off the next
    // step while the mouse moves.
    if (!autoScroll_.IsRunning()) autoScroll_.Start(kAutoScrollMs);
  } else {
    autoScroll_.Stop();
  }
  Sync();
}

// Dragging past the top or the bottom keeps scrolling, faster the farther the mouse is.
void RichEditCtrl::OnAutoScroll(wxTimerEvent&) {
  if (!dragging_) {
    autoScroll_.Stop();
    return;
  }
  FollowScroll();
  const int h = GetClientSize().GetHeight();
  // The distance outside the window, signed: for a height of 300, y -5 gives -5, y 299 gives 0 and
  // y 300 gives 1.
  const int beyond = dragAt_.y < 0 ? dragAt_.y : dragAt_.y >= h ? dragAt_.y - h + 1 : 0;
  if (beyond == 0) return;
  const int step = std::clamp(beyond, -200, 200);
  // A step is 8 to 200 pixels: 5 above the window scrolls up 8, 51 below scrolls down 51, 401
  // below scrolls 200. At 20 steps a second that is 160 to 4000 pixels a second.
  view_->ScrollTo(view_->ViewTop() + (step < 0 ? std::min(step, -8) : std::max(step, 8)));
  // A mouse held still sends no motions, so the selection is extended here to the text that has
  // scrolled under it.
  view_->DragTo(dragAt_.x, std::clamp(dragAt_.y, 0, std::max(0, h - 1)));
  Sync();
}

void RichEditCtrl::OnWheel(wxMouseEvent& event) {
  FollowScroll();
  if (hooks_.mouseWheel && hooks_.mouseWheel(event)) return;
  if (event.GetWheelDelta() == 0) return;
  const int line = std::max(16, view_->CaretRect().height);
  const int lines = event.GetLinesPerAction() > 0 ? event.GetLinesPerAction() : 3;
  // With a 20-pixel line and 3 lines a notch, one notch away from the user moves the view up 60
  // pixels. The horizontal axis adds instead, as positive rotation there means right.
  const int notches = event.GetWheelRotation() / event.GetWheelDelta();
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
    view_->ScrollToX(view_->ViewLeft() + notches * lines * line);
  } else {
    view_->ScrollTo(view_->ViewTop() - notches * lines * line);
  }
  Sync();
}

void RichEditCtrl::OnFocus(wxFocusEvent& event) {
  // Skipped before the hook is asked, because wx needs its own focus handling even when the hook
  // takes the event.
  event.Skip();
  if (hooks_.focus && hooks_.focus(event)) return;
  if (event.GetEventType() == wxEVT_SET_FOCUS) {
    ConnectInputMethod();
    RestartBlink();
  } else {
    blink_.Stop();
    caretOn_ = false;
    const wxRect r = CaretClientRect();
    RefreshRect(wxRect(r.x - 1, r.y, r.width + 2, r.height), false);
  }
}

void RichEditCtrl::OnContextMenu(wxContextMenuEvent& event) {
  // The mouse's menu comes from the right button's release; this one is the menu key's.
  if (event.GetPosition() != wxDefaultPosition) return;
  if (!hooks_.contextMenu) return;
  const wxRect caret = CaretClientRect();
  hooks_.contextMenu(wxPoint(caret.x, caret.GetBottom()), true);
}

// ---------------------------------------------------------------- clipboard and drops

bool RichEditCtrl::CanPaste() const {
  // A read-only editor answers without opening the clipboard.
  if (editor_->IsReadOnly()) return false;
  wxClipboardLocker lock;
  if (!lock) return false;
  return wxTheClipboard->IsSupported(RtfFormat()) || wxTheClipboard->IsSupported(AppRtfFormat()) ||
         wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
}

// The selection as RTF and as Unicode text, for the clipboard and for drags.
wxDataObject* RichEditCtrl::SelectionData() const {
  const Range sel = editor_->GetSel();
  const std::string rtf = RtfWriter().Write(editor_->Doc(), sel.start, sel.end);
  const std::wstring text = DocumentToPlainText(editor_->Doc(), sel.start, sel.end);
  auto* data = new wxDataObjectComposite;
  auto* rtfData = new wxCustomDataObject(RtfFormat());
  rtfData->SetData(rtf.size(), rtf.data());
  data->Add(rtfData, true);
  data->Add(new wxTextDataObject(wxString(text)));
  return data;
}

bool RichEditCtrl::Copy() {
  if (editor_->GetSel().Empty()) return false;
  wxClipboardLocker lock;
  if (!lock) return false;
  return wxTheClipboard->SetData(SelectionData());
}

// A drag of the selection. Dropped in this control it moves or copies there (DropData); dropped
// into another program as a move, the selection goes when the guards let it.
void RichEditCtrl::DragSelection() {
  // DoDragDrop returns only when the drag is over, and a drop on this control calls DropData in
  // the meantime. dragFrom_ tells DropData that the text is our own, and droppedHere_ tells us
  // that the drop was dealt with there.
  dragFrom_ = editor_->GetSel();
  droppedHere_ = false;
  std::unique_ptr<wxDataObject> data(SelectionData());
  wxDropSource source(*data, this);
  const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
  const Range from = dragFrom_;
  // A negative start means that no drag of our own is under way.
  dragFrom_ = Range{-1, -1};
  if (droppedHere_ || result != wxDragMove || editor_->IsReadOnly()) {
    Sync();
    return;
  }
  // The selection may have changed during the drag, so the dragged range is selected again before
  // it is cleared.
  editor_->SetSel(from.start, from.end);
  Refused(editor_->CanReplaceSel(Origin::User) && editor_->Clear(Origin::User));
  Sync();
}

// A cut that would be refused puts nothing on the clipboard.
bool RichEditCtrl::Cut() {
  if (editor_->GetSel().Empty()) return false;
  if (!editor_->CanReplaceSel(Origin::User)) {
    Refused(false);
    return false;
  }
  // If the clipboard cannot be had, the text stays in the document, so a failed cut loses nothing.
  if (!Copy()) return false;
  Refused(editor_->Clear(Origin::User));
  view_->ScrollToCaret();
  Sync();
  return true;
}

bool RichEditCtrl::Paste() {
  std::string rtf;
  std::wstring text;
  {
    // The inner block closes the clipboard before the document is changed. RTF under either name
    // comes before plain text, and an RTF format that yields no bytes falls through to the next.
    wxClipboardLocker lock;
    if (!lock) return false;
    for (const wxDataFormat* format : {&RtfFormat(), &AppRtfFormat()}) {
      if (!wxTheClipboard->IsSupported(*format)) continue;
      wxCustomDataObject data(*format);
      if (wxTheClipboard->GetData(data)) rtf = BytesOf(data);
      if (!rtf.empty()) break;
    }
    if (rtf.empty() && (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) ||
                        wxTheClipboard->IsSupported(wxDF_TEXT))) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = ToWide(data.GetText());
    }
  }
  if (rtf.empty() && text.empty()) return false;
  const bool ok = !rtf.empty() ? editor_->Paste(ReadRtfFragment(rtf), Origin::User)
                               : editor_->PasteText(text, Origin::User);
  Refused(ok);
  view_->ScrollToCaret();
  Sync();
  return ok;
}

void SetFileDropHandler(FileDropHandler handler) { TheFileDropHandler() = std::move(handler); }

bool HandleDroppedFiles(const std::vector<std::wstring>& paths) {
  const FileDropHandler& handler = TheFileDropHandler();
  // False without a handler or without paths, which the drop target reports as a refused drop.
  return handler && !paths.empty() && handler(paths);
}

bool RichEditCtrl::DropFiles(const std::vector<std::wstring>& paths) {
  return HandleDroppedFiles(paths);
}

void RichEditCtrl::SetDropEnabled(bool enabled) {
  dropEnabled_ = enabled;
  // The window owns its drop target and deletes the previous one. Switching drops off also stops
  // drags of the selection from starting, as OnMouseDown tests dropEnabled_.
  SetDropTarget(enabled ? new RichDropTarget(this) : nullptr);
}

bool RichEditCtrl::DropData(wxCoord x, wxCoord y, const std::string& rtf, const std::wstring& text) {
  FollowScroll();
  if (editor_->IsReadOnly()) {
    Refused(false);
    return false;
  }
  const Pos at = view_->HitTest(x, y);
  // Here a hook's true means that the drop at this position is refused.
  if (hooks_.drop && hooks_.drop(at)) {
    Refused(false);
    if (dragFrom_.start >= 0) droppedHere_ = true;  // refused here, not moved elsewhere
    return false;
  }
  if (dragFrom_.start >= 0) {
    // The control's own selection: moved, or copied with Ctrl.
    droppedHere_ = true;
    const bool copy = wxGetKeyState(WXK_CONTROL);
    // A drop back onto the dragged range, both ends included, is taken as a change of mind: it may
    // fail without a beep.
    const bool inside = at >= dragFrom_.start && at <= dragFrom_.end;
    const bool ok = view_->DropRange(dragFrom_, at, copy);
    if (!ok && !inside) Refused(false);
    Sync();
    return ok;
  }
  // Collapses the selection at the drop point, so that data from elsewhere is inserted there and
  // does not replace text selected before.
  view_->Select(at, at);
  const bool ok = !rtf.empty() ? editor_->Paste(ReadRtfFragment(rtf), Origin::User)
                               : editor_->PasteText(text, Origin::User);
  Refused(ok);
  Sync();
  return ok;
}

}  // namespace rt::ui
