/*
 * Paints the analysed words above their meanings and turns pointer and key input into pop-ups,
 * insertions and compound words. BindInputs points the model at the document's current entries and
 * has to succeed before the model is used; Draw then measures, lays out and paints, and the
 * rectangles it leaves in the model serve hit testing and partial repaints. Those rectangles are
 * in unscrolled coordinates, so positions are converted on the way in and out. The measured,
 * laidOut and resized flags decide how much work the next paint does, and the shared pop-up slot
 * tells whether a meaning pop-up is open.
 */
#include "aids/ui/InterPartWindow.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "aids/CompoundWord.h"
#include "aids/DocumentLink.h"
#include "aids/ui/MeanPopupWindow.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "editor/VisiblePopups.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "services/IMainFrame.h"
#include "services/document/IDocServices.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IPopupWindow.h"

namespace aids::ui {

namespace {
// Kept outside the window, so it outlives any one area. The dwell timer and MoveSelection set it,
// and MoveSelection hands it to the model when it picks the next word.
int lastHoveredWord = 0;

// The interactive area's meaning pop-up while it is open: its slot of the visible pop-up record.
editor::IPopupWindow*& AreaPopup() { return editor::PopupIn(editor::PopupSlot::InterPartMeaning); }
}  // namespace

int LastHoveredWord() { return lastHoveredWord; }
void SetLastHoveredWord(int word) { lastHoveredWord = word; }

namespace {

namespace settings = common::settings;
namespace keys = common::settings::keys;

constexpr int kAreaRow = 1;  // row 1 of the work column
constexpr int kDwellMs = 80;
// The number OnKeyDown records for Shift; OnLeftDown compares the current sentence's key with it.
constexpr int kShiftKey = 16;

wxColour Colour(Rgb c) { return wxColour(c.r, c.g, c.b); }

Rgb FromColour(const wxColour& c) {
  return {static_cast<std::uint8_t>(c.Red()), static_cast<std::uint8_t>(c.Green()),
          static_cast<std::uint8_t>(c.Blue())};
}

// Right and bottom lie just outside the rectangle: left 10 and right 30 give a width of 20.
wxRect ToRect(const Rect& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Measures through a device context of the window in the area's two fonts.
class DcMeasurer : public ITextMeasurer {
 public:
  // Keeps references only, so the context and both fonts must outlive the measurer.
  DcMeasurer(wxDC& dc, const wxFont& source, const wxFont& meaning)
      : dc_(dc), source_(source), meaning_(meaning) {}
  Extent SourceExtent(const std::wstring& text) override { return Measure(text, source_); }
  Extent MeaningExtent(const std::wstring& text) override { return Measure(text, meaning_); }

 private:
  Extent Measure(const std::wstring& text, const wxFont& font) {
    // The font stays selected in the context afterwards, which is why Draw selects its own font
    // after measuring.
    dc_.SetFont(font);
    wxCoord w = 0, h = 0;
    // An empty text is measured as a space to get a line height, but its width is reported as 0.
    dc_.GetTextExtent(text.empty() ? wxString(L" ") : wxString(text), &w, &h);
    return {text.empty() ? 0 : w, h};
  }
  wxDC& dc_;
  const wxFont& source_;
  const wxFont& meaning_;
};

// A height of zero or less becomes 1 pixel; the width of 0 leaves the glyph width to the toolkit.
wxFont AreaFont(int height, bool cjk) {
  // The font size is a cell height in pixels.
  return wxFont(wxFontInfo(wxSize(0, std::max(height, 1))).FaceName(cjk ? L"宋体" : L"Arial"));
}

}  // namespace

CInterPartWindow::CInterPartWindow(wxWindow* parent, FrameSource frame)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      frame_(std::move(frame)) {
  // wxAutoBufferedPaintDC needs this style: the system erases nothing, and OnPaint fills the whole
  // background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScrollRate(0, 10);
  SetVirtualSize(20, 20);
  // The slot is shared and could still name the pop-up of an earlier area.
  AreaPopup() = nullptr;
  // The meaning pop-up lives as long as the area.
  popup_ = CreateInterPartPopup(this);
  Bind(wxEVT_PAINT, &CInterPartWindow::OnPaint, this);
  Bind(wxEVT_SIZE, &CInterPartWindow::OnSize, this);
  Bind(wxEVT_MOTION, &CInterPartWindow::OnMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &CInterPartWindow::OnLeave, this);
  Bind(wxEVT_LEFT_DOWN, &CInterPartWindow::OnLeftDown, this);
  Bind(wxEVT_RIGHT_DOWN, &CInterPartWindow::OnRightDown, this);
  Bind(wxEVT_LEFT_UP, &CInterPartWindow::OnButtonUp, this);
  Bind(wxEVT_RIGHT_UP, &CInterPartWindow::OnButtonUp, this);
  Bind(wxEVT_KEY_DOWN, &CInterPartWindow::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &CInterPartWindow::OnKeyUp, this);
  // The timer is its own owner: its event comes to the handler bound on it.
  dwell_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    // The pointer rested: open the pop-up only when it is still on the same word.
    const int word = dwellWord_;
    // Cleared before the checks, so no wait is left pending whichever way the handler ends.
    dwellWord_ = -1;
    if (word < 0 || !BindInputs()) return;
    // The pointer is asked for now, because the timer event carries no position and the area may
    // have scrolled since the move.
    const wxPoint at = Logical(ScreenToClient(wxGetMousePosition()));
    if (model_.HitTest(at.x, at.y) != word) return;
    model_.currentWord = word;
    SetLastHoveredWord(word);
    if (popup_) {
      const wxRect meaning = MeaningRect(word);
      const wxPoint corner = ClientToScreen(meaning.GetBottomLeft());
      // The slot names the pop-up only if it really opened.
      AreaPopup() = popup_->ShowForWord(word, corner.x, corner.y) ? popup_ : nullptr;
    }
    RepaintWord(model_.previousWord);
    RepaintWord(word);
  });
  OnInitialUpdate();
}

void CInterPartWindow::OnInitialUpdate() {
  // Anything but "NO" (compared as written) switches term-only on.
  model_.termOnly = settings::ReadText(keys::TermOnly) != L"NO";
  LoadFontSettings();
}

void CInterPartWindow::LoadFontSettings() {
  // Replaces the size and fonts but leaves the old measurements; ResetLayout or
  // RefreshAfterAnalysis has to discard those before the new fonts show correctly.
  model_.fontSize = settings::ReadNumber(keys::InterPartFontSize);
  const common::Direction direction = common::TheDirection();
  sourceFont_ = AreaFont(model_.fontSize, direction.SourceCjk());
  meaningFont_ = AreaFont(model_.fontSize, direction.TargetCjk());
}

void CInterPartWindow::ResetLayout() {
  // The work itself waits for the next paint, which has the device context that measuring needs.
  model_.measured = model_.laidOut = false;
  Refresh();
}

void CInterPartWindow::RefreshAfterAnalysis(bool newSentence) {
  model_.Invalidate(newSentence);
  // The words are new: the pointer's next move over one opens its pop-up again.
  model_.currentWord = model_.previousWord = -1;
  // The fonts follow the direction of the knowledge base the sentence was analysed with.
  if (newSentence) {
    // The pop-up's word was one of the sentence before.
    if (popup_) popup_->m_wordIndex = -1;
    // The fonts must be in place before the repaint requested below measures the new words with
    // them.
    LoadFontSettings();
    Scroll(0, 0);
  }
  Refresh();
}

// Called at the start of each handler that uses the model, since the document and its entries may
// have changed in between. Without a document the words are null and the result is still true; in
// table mode the inputs stay as they were.
bool CInterPartWindow::BindInputs() {
  if (common::TableMode()) return false;
  doc::IDocServices* document = Document();
  model_.words = document ? &document->Knowledge().Entries : nullptr;
  model_.differences = &memory::LastRepairState().repairedUnits;
  model_.direction = common::TheDirection();
  return true;
}

// With the area scrolled down by 40 pixels, client y 5 becomes 45.
wxPoint CInterPartWindow::Logical(wxPoint client) const { return CalcUnscrolledPosition(client); }

wxRect CInterPartWindow::SourceRect(int i) const {
  // An index without a rectangle gives an empty one, which happens before the first layout or for
  // word -1.
  if (i < 0 || i >= static_cast<int>(model_.sourceRects.size())) return {};
  wxRect r = ToRect(model_.sourceRects[static_cast<std::size_t>(i)]);
  r.SetPosition(CalcScrolledPosition(r.GetPosition()));
  return r;
}

wxRect CInterPartWindow::MeaningRect(int i) const {
  if (i < 0 || i >= static_cast<int>(model_.meaningRects.size())) return {};
  wxRect r = ToRect(model_.meaningRects[static_cast<std::size_t>(i)]);
  r.SetPosition(CalcScrolledPosition(r.GetPosition()));
  return r;
}

void CInterPartWindow::RepaintWord(int i) {
  // An index outside the list, such as a previousWord of -1, falls back to word 0. With no words
  // at all the rectangle is empty and nothing is repainted.
  if (i < 0 || i >= static_cast<int>(model_.sourceRects.size())) i = 0;
  const wxRect r = SourceRect(i).Union(MeaningRect(i));
  if (!r.IsEmpty()) RefreshRect(r);
}

// Put off until the current event is done, because it is called during painting and a new row
// layout would resize the window being painted.
void CInterPartWindow::FitRow(int height) {
  // Fitting the row sizes the area; that size change must not fit the row again. A switch of
  // the area in between makes the fitting stale: a late collapse would close a reopened area.
  CallAfter([this, height, shown = common::TheSettings().interactiveAreaShown] {
    if (common::TheSettings().interactiveAreaShown != shown) return;
    app::IMainFrame& frame = frame_();
    frame.SetWorkRowInfo(kAreaRow, height, 0);
    frame.RecalcWorkLayout();
  });
}

void CInterPartWindow::OnPaint(wxPaintEvent&) {
  // Made before the early returns, so a paint in table mode or of a closed area still leaves a
  // cleared background.
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.Clear();
  if (!BindInputs()) return;
  if (!common::TheSettings().interactiveAreaShown) {
    // Dropping both flags makes the area lay out its words afresh when it is opened again;
    // meanwhile the row shrinks to one pixel.
    model_.measured = model_.laidOut = false;
    FitRow(1);
    return;
  }
  // Moves the origin by the scroll offset, so that Draw can use the model's rectangles unchanged.
  DoPrepareDC(dc);
  Draw(dc);
}

void CInterPartWindow::Draw(wxDC& dc) {
  if (model_.NeedsMeasuring()) {
    DcMeasurer measurer(dc, sourceFont_, meaningFont_);
    model_.MeasureWords(measurer);
  }
  if (!model_.laidOut) {
    const int rowHeight = model_.LayoutWords(GetClientSize().GetWidth());
    // OnSize sets resized, so the layout that follows a fitted row ends here instead of fitting it
    // once more.
    if (!model_.resized) FitRow(rowHeight);
  }
  if (model_.WordTotal() == 0) return;
  const int lineStep = model_.LineStep();
  const wxRect clip = [&] {
    wxCoord x, y, w, h;
    dc.GetClippingBox(&x, &y, &w, &h);
    // No clipping box means everything is to be painted: the client area, starting at the scrolled
    // origin.
    if (w == 0 || h == 0) {
      const wxPoint origin = Logical(wxPoint(0, 0));
      return wxRect(origin, GetClientSize());
    }
    return wxRect(x, y, w, h);
  }();
  // wxRect's right and bottom are inclusive, Rect's are not: x 10 and width 20 give GetRight 29,
  // and 29 + 1 = 30.
  const Rect clipBox{clip.GetLeft(), clip.GetTop(), clip.GetRight() + 1, clip.GetBottom() + 1};
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  // The smaller count keeps the index valid in both lists.
  const int n = static_cast<int>(std::min(model_.sourceRects.size(), model_.meaningRects.size()));
  dc.SetFont(sourceFont_);
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  for (int i = 0; i < n; ++i) {
    const Rect& r = model_.sourceRects[static_cast<std::size_t>(i)];
    if (!r.Meets(clipBox)) continue;
    const wxColour background = Colour(model_.SourceBackground(i, FromColour(window)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(ToRect(r));
    dc.SetTextForeground(Colour(kSourceColour));
    dc.SetTextBackground(background);
    dc.DrawText(model_.SourceText(i), r.left, r.top);
    if (model_.HasBottomEdge(i)) {
      // A raised edge along the bottom marks terms and units.
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)));
      // With bottom at 30 the two lines fall on rows 28 and 29, the last ones inside the
      // rectangle.
      dc.DrawLine(r.left, r.bottom - 2, r.right, r.bottom - 2);
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
      dc.DrawLine(r.left, r.bottom - 1, r.right, r.bottom - 1);
    }
  }
  // Remembers the word painted as current. When another word takes over, the dwell timer and
  // MoveSelection repaint this one to remove its highlight.
  model_.previousWord = model_.currentWord;
  dc.SetFont(meaningFont_);
  for (int i = 0; i < n; ++i) {
    const Rect& r = model_.meaningRects[static_cast<std::size_t>(i)];
    if (!r.Meets(clipBox)) continue;
    const wxColour background = Colour(model_.MeaningBackground(i, FromColour(window)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(ToRect(r));
    dc.SetTextForeground(Colour(model_.MeaningTextColour(i)));
    dc.SetTextBackground(background);
    // Keeps a long meaning from running into its neighbour; the clipping ends with each pass of
    // the loop.
    wxDCClipper clipper(dc, ToRect(r));
    dc.DrawText(FirstMeaning(model_.Word(i)), r.left, r.top);
  }
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int bottom = model_.ContentBottom();
  // Set only on a change, since a new virtual size can alter the scroll bar and bring another size
  // event and paint.
  if (GetVirtualSize().GetHeight() != bottom) SetVirtualSize(GetClientSize().GetWidth(), bottom);
  // One scroll step is one line. The minimum of 1 matters because a rate of 0 would switch
  // vertical scrolling off.
  SetScrollRate(0, std::max(lineStep, 1));
  // A line step of 24 makes the interactive row 72 pixels high.
  frame_().SetInteractiveRowHeight(3 * lineStep);
}

void CInterPartWindow::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  // The base class goes first, because FitScrollBar reads the new height through GetSize.
  wxScrolledWindow::DoSetSize(x, y, width, height, sizeFlags);
  FitScrollBar();
}

// The closed area is one pixel high, lower than a vertical scroll bar can be: the toolkit would
// squeeze one in on every layout and complain of a negative size. While the area is that low
// its bar is off, and only the bar: the scrolling, the sizes and the horizontal policy stay, so
// nothing else moves. Set before the toolkit lays the new size out, and only when it changes.
void CInterPartWindow::FitScrollBar() {
  if (!m_widget || !GTK_IS_SCROLLED_WINDOW(m_widget)) return;
  auto* scrolled = GTK_SCROLLED_WINDOW(m_widget);
  GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(scrolled);
  if (!bar) return;
  int least = 0;
  // The bar's own minimum decides: if it needs 40 pixels, an area 1 pixel high turns it off and
  // one of 72 turns it on.
  gtk_widget_get_preferred_height(bar, &least, nullptr);
  const bool off = GetSize().GetHeight() < least;
  // Leaving here when nothing changed also protects verticalPolicy_: saving it twice while the bar
  // is off would store the switched-off policy as the one to restore.
  if (off == scrollBarOff_) return;
  scrollBarOff_ = off;
  GtkPolicyType horizontal = GTK_POLICY_AUTOMATIC, vertical = GTK_POLICY_AUTOMATIC;
  gtk_scrolled_window_get_policy(scrolled, &horizontal, &vertical);
  if (off) verticalPolicy_ = vertical;
  gtk_scrolled_window_set_policy(scrolled, horizontal,
                                 off ? GTK_POLICY_EXTERNAL : static_cast<GtkPolicyType>(verticalPolicy_));
}

void CInterPartWindow::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (common::TableMode()) return;
  // The width decides how the words are placed, not how large they are, so the measurements are
  // kept.
  model_.laidOut = false;
  model_.resized = true;
  Refresh();
}

void CInterPartWindow::HidePopup() {
  editor::HidePopupWindows(editor::PopupSlot::InterPartMeaning);
  AreaPopup() = nullptr;
}

void CInterPartWindow::EndDwell() {
  dwell_.Stop();
  dwellWord_ = -1;
}

void CInterPartWindow::MoveSelection(int delta, int meaning) {
  if (!BindInputs()) return;
  // Read before HidePopup, which empties the slot and would make the answer false.
  const bool shown = AreaPopup() && AreaPopup()->IsVisible();
  const int word = model_.MovedWord(delta, shown, LastHoveredWord());
  HidePopup();
  // With no word to move to, the pop-up stays closed and the current word is unchanged.
  if (word < 0) return;
  model_.currentWord = word;
  SetLastHoveredWord(word);
  // The result is ignored: the selection moves even if no pop-up can be shown for that meaning.
  OpenMeaningPopupAt(word, meaning);
  RepaintWord(word);
  RepaintWord(model_.previousWord);
}

bool CInterPartWindow::OpenMeaningPopupAt(int word, int meaning) {
  if (meaning < 0 || !popup_) return false;
  const wxPoint corner = ClientToScreen(MeaningRect(word).GetBottomLeft());
  if (!popup_->ShowForRow(word, meaning, corner.x, corner.y)) return false;
  AreaPopup() = popup_;
  return true;
}

void CInterPartWindow::OnMotion(wxMouseEvent& event) {
  if (!BindInputs()) return;
  const wxPoint at = Logical(event.GetPosition());
  int old = model_.currentWord;
  // The number may come from an earlier, longer list of words.
  if (old > model_.wordCount) old = -1;
  const int word = model_.HitTest(at.x, at.y);
  model_.currentWord = word;
  if (model_.hitPart == HitPart::Nothing) {
    EndDwell();
    HidePopup();
    if (old >= 0 && model_.WordTotal() > 0) RepaintWord(old);
    return;
  }
  // A new word: the pop-up opens when the pointer is still on it 80 ms later.
  if (word != old && word >= 0) {
    dwellWord_ = word;
    dwell_.StartOnce(kDwellMs);
  }
}

void CInterPartWindow::OnLeave(wxMouseEvent& event) {
  event.Skip();
  // Only the wait ends; a pop-up already open stays, so the pointer can leave the area for it.
  EndDwell();
}

void CInterPartWindow::OnLeftDown(wxMouseEvent& event) {
  // Done before the checks, so a click closes the pop-up and ends the wait even if nothing can be
  // inserted.
  HidePopup();
  EndDwell();
  if (!BindInputs()) return;
  event.Skip();
  doc::IDocServices* document = Document();
  editor::ICurSent* curSent = CurrentSentence();
  if (!document || !curSent) return;
  std::vector<common::CDictEntry>& words = document->Knowledge().Entries;
  const int word = model_.currentWord;
  const std::wstring text = model_.ClickText(words, curSent->CurrentKey() == kShiftKey);
  // An empty text inserts nothing. The indexing of words below relies on a non-empty text meaning
  // that the current word is valid.
  if (text.empty()) return;
  const std::vector<std::wstring>& units = memory::SentenceUnitList();
  // The unit list can be shorter than the word list; a word beyond its end gets an empty unit.
  const std::wstring unit =
      word < static_cast<int>(units.size()) ? units[static_cast<std::size_t>(word)] : std::wstring();
  curSent->InsertMeaning(word, unit, text, words[static_cast<std::size_t>(word)].partOfSpeech);
}

void CInterPartWindow::OnButtonUp(wxMouseEvent& event) {
  event.Skip();
  // The translator goes on writing in the current sentence.
  if (editor::ICurSent* curSent = CurrentSentence()) {
    // The press may have taken the focus into the area, so the release of either button gives it
    // back to the target editor.
    if (editor::IInPlaceRichEdit* target = curSent->TargetEditor()) target->Focus();
  }
}

void CInterPartWindow::OnRightDown(wxMouseEvent&) {
  if (!BindInputs()) return;
  EndDwell();
  // True once both marks are set. The first right click only shows its mark; after clicks on words
  // 2 and 5 the compound is made from 2 and 5.
  const bool both = model_.MarkCurrentWord();
  Refresh();
  if (!both) return;
  const int first = model_.firstMark, second = model_.secondMark;
  // The same word marked twice makes no compound, and its marks are cleared below.
  if (first != second) {
    HidePopup();
    if (doc::IDocServices* document = Document()) MakeCompoundWord(*document, first, second);
  }
  model_.ClearMarks();
  Refresh();
}

void CInterPartWindow::OnKeyDown(wxKeyEvent& event) {
  // Shift and Control are stored as 16 and 17, other keys by their wx code; OnKeyUp puts back 0.
  if (!common::TableMode()) common::SetLastViewKey(event.GetKeyCode() == WXK_SHIFT     ? 16
                                        : event.GetKeyCode() == WXK_CONTROL ? 17
                                                                            : event.GetKeyCode());
  event.Skip();
}

void CInterPartWindow::OnKeyUp(wxKeyEvent& event) {
  if (!common::TableMode()) common::SetLastViewKey(0);
  event.Skip();
}

wxWindow* NewInteractiveArea(wxWindow* parent, FrameSource frame) {
  // The parent owns the window and destroys it with its other children, so the caller must not
  // delete it separately.
  return new CInterPartWindow(parent, std::move(frame));
}

}  // namespace aids::ui
