/*
 * Connects the grid model to a real window. Mouse, key, scroll, size and timer events are
 * translated and passed to model_, which answers through the GridWindow overrides with repaints,
 * scroll bars, editor placement and messages to the owner. Window changes asked for while
 * painting_ is set wait in afterPaint_ and run from the message loop afterwards, and sizing_ keeps
 * size and scroll bar updates from calling each other without end. The rich editors exist only
 * after CreateEditors, so the code that uses them tests for null.
 */
#include "table/ui/GridCtrl.h"

#include <cairo.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "editor/VisiblePopups.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "editor/ui/OriginalRichEditWindow.h"
#include "editor/ui/VelumirViewWindow.h"
#include "richtext/RtfTextFunctions.h"
#include "services/document/IDocServices.h"
#include "services/editor/IPopupWindow.h"
#include "table/DocumentLink.h"

namespace table::ui {
namespace {

constexpr int kStartTimerMs = 1000;

// The platform's key number of a key-down; the number-pad plus has its own.
int GridKey(const wxKeyEvent& event) {
  return event.GetKeyCode() == WXK_NUMPAD_ADD ? gridkey::Add : editor::ui::VirtualKeyOf(event);
}

}  // namespace

CGridCtrl::CGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     int rows, int cols, int fixedRows, int fixedCols)
    : wxWindow(parent, id, pos, size,
               wxWANTS_CHARS | wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE,
               "GridCtrl"),
      model_(rows, cols, fixedRows, fixedCols) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);  // all painting is done by the paint handler
  model_.SetWindow(this);
  // The vertical bar contributes its width and the horizontal bar its height, both as the platform
  // reports them.
  model_.SetScrollBarSize(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                          wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this));
  UpdateClientSize();
  Bind(wxEVT_PAINT, &CGridCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &CGridCtrl::OnSize, this);
  for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                           wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                           wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                           wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &CGridCtrl::OnScroll, this);
  Bind(wxEVT_KEY_DOWN, &CGridCtrl::OnKeyDown, this);
  for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
    Bind(type, &CGridCtrl::OnMouse, this);
  Bind(wxEVT_RIGHT_UP, &CGridCtrl::OnRightUp, this);
  Bind(wxEVT_MENU, &CGridCtrl::OnMenuCommand, this);
  BindMenuUpdates();
  Bind(wxEVT_MOUSEWHEEL, &CGridCtrl::OnWheel, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CGridCtrl::OnCaptureLost, this);
  Bind(wxEVT_IDLE, &CGridCtrl::OnIdle, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, &CGridCtrl::OnSysColourChanged, this);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { model_.SelectAll(); }, wxID_SELECTALL);
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, wxID_SELECTALL);
  // The first paint after creation comes with correct scroll bars.
  SetTimer(kRefreshTimer, kStartTimerMs);
}

CGridCtrl::~CGridCtrl() {
  // No tick may reach the model while it is being taken apart.
  for (auto& [id, timer] : timers_) timer->Stop();
  // The editors call back into the grid while they close: they go while it is whole.
  DestroyChildren();
  // Callbacks that test these pointers now find no editor instead of a destroyed window.
  sourceEditor_ = targetEditor_ = nullptr;
  // The window is detached before the items are deleted, so the model has no window left to call
  // while it drops them.
  model_.SetWindow(nullptr);
  model_.DeleteAllItems();
}

// The editors are made on the first call only; a later call just replaces view_. They are children
// of the grid, which destroys them, so the pointers kept here do not own them.
void CGridCtrl::CreateEditors(IEditGridView* view) {
  view_ = view;
  if (targetEditor_) return;
  sourceEditor_ = new editor::ui::InPlaceRichEditWindow(this, *this, view, {}, 0, kSourceEditorId,
                                                        editor::kNoFirstKey, false);
  targetEditor_ = new editor::ui::InPlaceRichEditWindow(this, *this, view, {}, 0, kTargetEditorId,
                                                        editor::kNoFirstKey, true);
  sourceEditor_->Hide();
  targetEditor_->Hide();
  sourceViewer_ = new editor::ui::OriginalRichEditWindow(this, *this, kSourceViewerId,
                                                         editor::kNoFirstKey);
}

// The model's default font is set even when the window already had this font, so the result tells
// only about the window. An invalid font leaves the model's font alone.
bool CGridCtrl::SetFont(const wxFont& font) {
  const bool changed = wxWindow::SetFont(font);
  if (!font.IsOk()) return changed;
  CellFont cell;
  cell.face = font.GetFaceName().ToStdWstring();
  // A negative height means the height of the characters, as in the Windows font convention.
  cell.height = -font.GetPixelSize().GetHeight();
  // Without a pixel size the points are converted at 96 dots per inch: 12 points give 12 * 96 / 72
  // + 0.5 = 16.5, cut to 16, so the height is -16.
  if (cell.height == 0) cell.height = -static_cast<int>(font.GetFractionalPointSize() * 96 / 72 + 0.5);
  cell.weight = font.GetNumericWeight();
  // A slanted style counts as italic too.
  cell.italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
  cell.underline = font.GetUnderlined();
  cell.strikeOut = font.GetStrikethrough();
  model_.SetDefaultFont(cell);
  return changed;
}

// Default cells still in the old system colours take the new ones; colours set on purpose stay.
void CGridCtrl::OnSysColourChanged(wxSysColourChangedEvent& event) {
  event.Skip();
  auto colour = [](wxSystemColour index) {
    const wxColour c = wxSystemSettings::GetColour(index);
    return RGB(c.Red(), c.Green(), c.Blue());
  };
  model_.SystemColoursChanged(colour(wxSYS_COLOUR_WINDOWTEXT), colour(wxSYS_COLOUR_WINDOW),
                              colour(wxSYS_COLOUR_BTNFACE), colour(wxSYS_COLOUR_BTNSHADOW));
}

// ---------------------------------------------------------------- timers

void CGridCtrl::SetTimer(int id, int milliseconds) {
  // The first use of an id leaves an empty slot here, which is then filled and bound once. Binding
  // at each call would run OnTimer several times for one tick. Calling again for a running timer
  // starts its wait anew.
  std::unique_ptr<wxTimer>& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<wxTimer>(this, id);
    Bind(wxEVT_TIMER, &CGridCtrl::OnTimer, this, id);
  }
  // One tick is all the callers need; a timer left running would repaint for ever.
  timer->StartOnce(milliseconds);
}

bool CGridCtrl::TimerRunning(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->IsRunning();
}

void CGridCtrl::OnTimer(wxTimerEvent& event) {
  (void)event;
  // Each timer's tick does the same work, so a refresh still waiting is dropped when the other
  // timer comes first.
  if (auto it = timers_.find(kRefreshTimer); it != timers_.end()) it->second->Stop();
  ++timerTicks_;
  model_.OnTimer();
}

// ---------------------------------------------------------------- painting

void CGridCtrl::AfterPaint(std::function<void()> action) {
  // Outside a paint the action runs at once, before the caller goes on. During a paint it is
  // queued and runs later, so it must hold copies of its values and not references to the caller's
  // locals.
  if (!painting_) {
    action();
    return;
  }
  afterPaint_.push_back(std::move(action));
}

void CGridCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  auto* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
  // This return comes before painting_ is set; otherwise the flag would stay on and every later
  // action would wait in the queue.
  if (!cr) return;
  wxRect box = GetUpdateRegion().GetBox();
  const wxSize client = GetClientSize();
  // With an empty update region the whole client area is drawn.
  if (box.IsEmpty()) box = wxRect(client);
  // GetRight and GetBottom name the last pixel inside, while the clip ends one past it: x 10 with
  // width 5 gives GetRight 14 and a right edge of 15.
  const CellRect clip{box.x, box.y, box.GetRight() + 1, box.GetBottom() + 1};
  painting_ = true;
  if (model_.GetDoubleBuffering()) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, box.width, box.height);
    cairo_t* memory = cairo_create(surface);
    // The surface is only as large as the box, so drawing is shifted to let the model keep client
    // coordinates: the box's top left corner lands on 0, 0.
    cairo_translate(memory, -box.x, -box.y);
    model_.OnDraw(memory, clip);
    cairo_destroy(memory);
    cairo_save(cr);
    // Placing the surface at the box's corner undoes the shift made for the drawing.
    cairo_set_source_surface(cr, surface, box.x, box.y);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
  } else {
    model_.OnDraw(cr, clip);
  }
  if (tracker_.shown) {
    // The band inverts what lies under it.
    cairo_save(cr);
    // The difference from white is the inverse colour, so black turns white and white turns black.
    // The save and restore around it keep this operator from later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The band is two pixels thick: at 50 it covers 49 and 50.
    if (tracker_.vertical) cairo_rectangle(cr, tracker_.at - 1, 0, 2, client.GetHeight());
    else cairo_rectangle(cr, 0, tracker_.at - 1, client.GetWidth(), 2);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  painting_ = false;
  ++paints_;
  if (!afterPaint_.empty()) {
    std::vector<std::function<void()>> actions;
    // The swap empties the queue for the next paint, while the posted call owns this batch and
    // runs it in the order it was asked for.
    actions.swap(afterPaint_);
    // Windows are moved once the paint is over.
    CallAfter([actions = std::move(actions)] {
      for (const auto& action : actions) action();
    });
  }
}

void CGridCtrl::InvalidateRect(CellRect rect) {
  // Empty or inverted rectangles are dropped here, so callers need not check. The background is
  // not erased, as the paint handler covers it.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  RefreshRect(wxRect(rect.left, rect.top, rect.Width(), rect.Height()), false);
}

void CGridCtrl::ShowTracker(const TrackerBand& band) {
  const wxSize client = GetClientSize();
  auto area = [&](const TrackerBand& b) {
    // Four pixels are refreshed for a band of two, one spare on each side: at 50 this is 48 to 51.
    return b.vertical ? wxRect(b.at - 2, 0, 4, client.GetHeight())
                      : wxRect(0, b.at - 2, client.GetWidth(), 4);
  };
  // The band exists only as part of a paint, so its old place must be redrawn to vanish before the
  // new one is recorded.
  if (tracker_.shown) RefreshRect(area(tracker_), false);
  tracker_ = band;
  if (tracker_.shown) RefreshRect(area(tracker_), false);
}

// ---------------------------------------------------------------- scrolling and size

void CGridCtrl::UpdateClientSize() {
  const wxSize client = GetClientSize();
  model_.SetClientSize(client.GetWidth(), client.GetHeight());
}

void CGridCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  // Resetting the scroll bars can change the client area and bring another size event inside this
  // one; the flag ends that loop.
  if (sizing_) return;
  sizing_ = true;
  UpdateClientSize();
  model_.ResetScrollBars();
  sizing_ = false;
}

void CGridCtrl::ApplyScrollBars(const ScrollBars& bars) {
  // Setting equal bars again is skipped. The separate flag makes sure the first call gets through
  // even if its bars equal the initial value of applied_.
  if (appliedOnce_ && bars == applied_) return;
  appliedOnce_ = true;
  applied_ = bars;
  // hMax is the last position, while wxWidgets wants a count: 99 becomes a range of 100. A range
  // of 0 takes the bar away.
  SetScrollbar(wxHORIZONTAL, bars.hPos, bars.horizontal ? bars.hPage : 0,
               bars.horizontal ? bars.hMax + 1 : 0);
  SetScrollbar(wxVERTICAL, bars.vPos, bars.vertical ? bars.vPage : 0,
               bars.vertical ? bars.vMax + 1 : 0);
  // Showing or hiding a bar changes the client area.
  const wxSize client = GetClientSize();
  // The model must learn the new size and compute its bars once more. With sizing_ set, the nested
  // call applies them but does not start a third round.
  if (!sizing_ && (client.GetWidth() != model_.ClientWidth() ||
                   client.GetHeight() != model_.ClientHeight())) {
    sizing_ = true;
    UpdateClientSize();
    model_.ResetScrollBars();
    sizing_ = false;
  }
}

void CGridCtrl::OnScroll(wxScrollWinEvent& event) {
  const wxEventType type = event.GetEventType();
  // The bound scroll events each have a code below, so this value stays only for a type that is
  // not listed.
  int code = sb::EndScroll;
  if (type == wxEVT_SCROLLWIN_TOP) code = sb::Top;
  else if (type == wxEVT_SCROLLWIN_BOTTOM) code = sb::Bottom;
  else if (type == wxEVT_SCROLLWIN_LINEUP) code = sb::LineUp;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) code = sb::LineDown;
  else if (type == wxEVT_SCROLLWIN_PAGEUP) code = sb::PageUp;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = sb::PageDown;
  else if (type == wxEVT_SCROLLWIN_THUMBTRACK) code = sb::ThumbTrack;
  else if (type == wxEVT_SCROLLWIN_THUMBRELEASE) code = sb::ThumbPosition;
  if (event.GetOrientation() == wxVERTICAL) model_.OnVScroll(code, event.GetPosition());
  else model_.OnHScroll(code, event.GetPosition());
}

void CGridCtrl::OnWheel(wxMouseEvent& event) {
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
    event.Skip();
    return;
  }
  // Rotation is scaled to 120 for a notch: 30 on a wheel with a delta of 60 becomes 30 * 120 / 60
  // = 60. A delta that is not positive leaves the rotation as it came, which also avoids a
  // division by zero.
  const int delta = event.GetWheelDelta() > 0 ? event.GetWheelRotation() * 120 / event.GetWheelDelta()
                                              : event.GetWheelRotation();
  const auto [code, count] = model_.WheelScroll(delta);
  // Each step is posted as a call of its own rather than run in one go. The capture copies code
  // because it is a structured binding.
  for (int i = 0; i < count; ++i) CallAfter([this, code = code] { model_.OnVScroll(code); });
}

void CGridCtrl::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // An idle turn gives the fitting a budget of 8 milliseconds and asks for another while
  // FitPendingRows returns true, so long tables do not block input.
  if (model_.PendingFitCount() > 0 && model_.FitPendingRows(std::chrono::milliseconds(8)))
    event.RequestMore();
}

// ---------------------------------------------------------------- keys and mouse

void CGridCtrl::OnKeyDown(wxKeyEvent& event) {
  // A key press cancels a click still waiting for the editor, which would otherwise take the focus
  // later.
  targetClick_.reset();
  const int key = GridKey(event);
  if (PreTranslateKey(key, event.ControlDown())) return;
  // Ctrl+Tab is left to the default handling and does not reach the model.
  if (key == gridkey::Tab && event.ControlDown()) {
    event.Skip();
    return;
  }
  const bool withDefault = model_.OnKeyDown(key, {event.ControlDown(), event.ShiftDown()});
  // The default handling of Tab would move the focus out of the grid.
  if (withDefault && key != gridkey::Tab) event.Skip();
}

void CGridCtrl::OnMouse(wxMouseEvent& event) {
  const int x = event.GetX(), y = event.GetY();
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN) {
    targetClick_.reset();
    model_.OnLButtonDown(x, y, {event.ControlDown(), event.ShiftDown()});
  } else if (type == wxEVT_LEFT_UP) {
    // Read before the release is handled, since that may change the model's record of the pressed
    // cell.
    const CCellID cell = model_.GetClickDownCell();
    model_.OnLButtonUp(x, y);
    // Only a press and release on the same editable target cell below the fixed rows counts, so a
    // drag that ends elsewhere does not open the editor.
    if (cell.col == 3 && cell.row >= model_.GetFixedRowCount() &&
        model_.GetCellFromPt(x, y, false) == cell && model_.IsCellEditable(cell.row, cell.col)) {
      // The point is kept in screen coordinates because the editor has its own origin and may not
      // stand over the row yet.
      targetClick_ = TargetClick{cell.row, ClientToScreen(wxPoint(x, y))};
      // This posted try serves an editor that already stands over the row. If it does not yet,
      // PlaceRichEditors tries again after placing it, and whichever succeeds first clears the
      // click.
      CallAfter([this] { HandClickToTargetEditor(); });
    }
  } else if (type == wxEVT_LEFT_DCLICK) {
    model_.OnLButtonDblClk(x, y);
  } else {
    model_.OnMouseMove(x, y, event.LeftIsDown());
  }
}

// wxWidgets requires a window that captures the mouse to handle its loss. The model's mouse state
// is cleared, as the release may never arrive.
void CGridCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) { model_.ClearMouseFlag(); }

void CGridCtrl::Capture(bool on) {
  // Capturing twice, or releasing without a capture, is an error in wxWidgets, so repeated
  // requests do nothing.
  if (on && !HasCapture()) CaptureMouse();
  else if (!on && HasCapture()) ReleaseMouse();
}

void CGridCtrl::SetGridCursor(GridCursor cursor) {
  SetCursor(wxCursor(cursor == GridCursor::SizeNS   ? wxCURSOR_SIZENS
                     : cursor == GridCursor::SizeWE ? wxCURSOR_SIZEWE
                                                    : wxCURSOR_ARROW));
}

// ---------------------------------------------------------------- owner and editors

int CGridCtrl::Notify(int code, int row, int col) {
  return owner_.notify ? owner_.notify(code, row, col) : 0;
}

void CGridCtrl::PostClickCommand() {
  // The callback is tested when posting and again when running, because the owner may have emptied
  // it in between.
  if (owner_.clickCommand) CallAfter([this] {
    if (owner_.clickCommand) owner_.clickCommand();
  });
}

void CGridCtrl::PostOwnerMessage(int wParam, int lParam) {
  if (owner_.userMessage2) CallAfter([this, wParam, lParam] {
    if (owner_.userMessage2) owner_.userMessage2(wParam, lParam);
  });
}

void CGridCtrl::HideEditors() {
  AfterPaint([this] {
    for (auto* editor : {sourceEditor_, targetEditor_}) {
      if (editor) editor->Hide();
    }
    // Row -1 with empty text and rectangle, and false for showing, puts the viewer away.
    if (sourceViewer_) sourceViewer_->ShowInCell(-1, 1, {}, {}, false);
  });
}

int CGridCtrl::ShownEditorRow() {
  // Only the target editor is asked; the result is -1 when it is hidden or was never made.
  return targetEditor_ && targetEditor_->IsShown() ? targetEditor_->Row() : -1;
}

bool CGridCtrl::EditedTarget(int row, std::wstring& rtf) {
  // Something to undo is taken as the sign of an edit. Without it, or when the editor belongs to
  // another row, rtf stays untouched.
  if (!targetEditor_ || targetEditor_->Row() != row || !targetEditor_->Editor().CanUndo())
    return false;
  targetEditor_->Editor().GetRtf(rtf, true);
  return true;
}

void CGridCtrl::HideMeaningPopups() {
  editor::HidePopupWindows(editor::kMeaningPopups);
}

void CGridCtrl::RowMadeCurrent() {
  // The translation is asked for before WriteStoredResult, which puts the document's result into
  // the row. Without a document the other two steps still run.
  if (doc::IDocServices* document = table::Document()) document->OnTranslateCurrentSentence();
  WriteStoredResult();
  editor::HidePopupWindows(editor::kMeaningPopups);
}

// The table view puts its button bar over the cell, once the paint is over.
void CGridCtrl::PlaceButtonBar(int row, int column) {
  // The column goes out as the second argument, which the table view reads as a code below 5 and
  // so as a request to place a bar. The callback is tested only when the action runs.
  AfterPaint([this, row, column] {
    if (owner_.userMessage2) owner_.userMessage2(row, column);
  });
}

void CGridCtrl::PlaceRichEditors(int row, int column, const std::wstring& text, CellRect rect,
                                 Colour background) {
  (void)background;
  const editor::CellRect at{rect.left, rect.top, rect.Width() + 1, rect.Height() + 1};
  // Column 1 goes to the read-only viewer and column 3 to the target editor. The editable source
  // editor is not placed from here.
  if (column == 1 && sourceViewer_) {
    auto* viewer = sourceViewer_;
    auto* source = sourceEditor_;
    AfterPaint([viewer, source, row, column, text, at] {
      // While the source cell is edited the viewer keeps out of the editor's way.
      const bool editing = source && source->IsShown() && source->Row() == row;
      viewer->ShowInCell(row, column, text, at, !editing);
    });
    return;
  }
  editor::ui::InPlaceRichEditWindow* editor = column == 3 ? targetEditor_ : nullptr;
  if (!editor) return;
  AfterPaint([this, editor, row, column, text, at] {
    // SaveEdit is given the row, text and place here. The waiting click comes after it, because it
    // needs the editor shown on the clicked row.
    editor->SaveEdit(row, column, text, at, true);
    HandClickToTargetEditor();
  });
}

void CGridCtrl::HandClickToTargetEditor() {
  if (!targetClick_ || !targetEditor_) return;
  // The click is kept when the editor is not ready, so a later placement can still deliver it.
  if (!targetEditor_->IsShown() || targetEditor_->Row() != targetClick_->row) return;
  const wxPoint at = targetEditor_->ScreenToClient(targetClick_->screen);
  // Cleared before the focus moves, so that events caused by SetFocus cannot deliver the same
  // click twice.
  targetClick_.reset();
  targetEditor_->SetFocus();
  // A point outside the editor still gives it the focus but does not move the caret.
  if (wxRect(targetEditor_->GetClientSize()).Contains(at)) {
    targetEditor_->GetView().ClickAt(at.x, at.y, false);
    targetEditor_->Sync();
  }
}

// Without this wake-up the rows would wait for the next event before OnIdle could fit them.
void CGridCtrl::RowsPendingFit() { wxWakeUpIdle(); }

// ---------------------------------------------------------------- the source viewer's grid

rt::ColorRef CGridCtrl::CellBackground(int row, int column) {
  // The cell's own colour comes first, then that of the default cell, then white, so the caller
  // never receives the CLR_DEFAULT marker.
  Colour colour = CLR_DEFAULT;
  if (CGridCellBase* cell = model_.GetCell(row, column)) colour = cell->GetBackClr();
  if (colour == CLR_DEFAULT) {
    if (CGridDefaultCell* def = model_.GetDefaultCell(false, false)) colour = def->GetBackClr();
  }
  return colour == CLR_DEFAULT ? RGB(255, 255, 255) : colour;
}

// Measures the text passed in, not the one stored in the cell, and gives 0 where there is no cell.
int CGridCtrl::CellTextHeight(int row, int column, const std::wstring& rtf) {
  CGridCellBase* cell = model_.GetCell(row, column);
  return cell ? cell->GetTextExtent(&rtf).cy : 0;
}

editor::CInPlaceRichEdit* CGridCtrl::GridTargetEditor() { return targetEditor_; }


// ---------------------------------------------------------------- the document's reads

std::wstring CGridCtrl::GetCurrentRowText(int column) {
  return model_.GetItemText(model_.currentRow, column);
}

void CGridCtrl::GetCurrentRowText(std::wstring& text, int column) {
  text = GetCurrentRowText(column);
}

void CGridCtrl::SetItemText(int row, int column, const std::wstring& text) {
  model_.SetItemText(row, column, text);
}

// Measures the cell's own content; -1 tells a missing cell from one of height 0.
int CGridCtrl::CellNeededHeight(int row, int column) {
  CGridCellBase* cell = model_.GetCell(row, column);
  return cell ? cell->GetCellExtent().cy : -1;
}

std::optional<SegmentTexts> CGridCtrl::GetCurrentSegment() {
  const int row = model_.currentRow;
  // With 5 rows, 0 to 4 pass, while -1 and 5 give no segment.
  if (row < 0 || row >= model_.GetRowCount()) return std::nullopt;
  // Source and target are stripped of their RTF, while the value is passed on as the cell holds
  // it.
  return SegmentTexts{rt::RtfToPlainText(model_.GetItemText(row, 1)), model_.GetItemText(row, 2),
                      rt::RtfToPlainText(model_.GetItemText(row, 3))};
}

}  // namespace table::ui
