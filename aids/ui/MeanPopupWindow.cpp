/*
 * Shows one analysed word's meanings and forms in a pop-up and turns clicks and keys there into
 * insertions, promotions, paging and commands on the word's entry. The show calls meet in Fill,
 * which copies the word's rows into lists_, lays out the window, records the word index and puts
 * the pop-up in its slot. Handlers then turn a selected row back into text through lists_ and look
 * the entry up again by m_wordIndex, so index, rows and top row have to stay in step. Chosen text
 * passes through Insert to the grid's editor in table mode, or to the current sentence otherwise,
 * and focus goes back to the target editor. Keys pressed in the editors come in through PopupKeys,
 * which finds the open pop-up by slot.
 */
#include "aids/ui/MeanPopupWindow.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "aids/CompoundWord.h"
#include "aids/DocumentLink.h"
#include "aids/MeanPopupCommands.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "dict/CDict.h"
#include "dict/InflectionSource.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/OriginalRichEdit.h"
#include "editor/VisiblePopups.h"
#include "memory/TransLocal.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/IAidsClient.h"
#include "services/aids/IInterPart.h"
#include "services/document/IDocServices.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IMeaningKeys.h"
#include "services/editor/IPopupWindow.h"

namespace aids::ui {

namespace {

constexpr int kNumbersList = 1112;
constexpr int kMeaningList = 1100;
constexpr int kFormList = 1106;
// These two are compared with the last view key and the target editor's key; wxGetKeyState takes
// the WXK_ codes instead, so the two sets are not interchangeable.
constexpr int kShift = 16;
constexpr int kCtrl = 17;
const wxColour kListGrey(214, 214, 214);

// Any missing link, from the document to its dictionary, gives null, which goes on to
// InflectionSource as it is.
dict::IDict* Member() {
  doc::IDocServices* document = Document();
  dict::CDict* holder = document ? document->Knowledge().Dictionary.get() : nullptr;
  return holder ? holder->member.get() : nullptr;
}

// Null stands for no document as well as for an index out of range, including the initial -1, so
// callers use it as their validity test. The pointer leads into the document's own vector and
// lasts only until that vector changes; fetch it again rather than keep it.
const common::CDictEntry* EntryAt(int n) {
  doc::IDocServices* document = Document();
  if (!document) return nullptr;
  const std::vector<common::CDictEntry>& entries = document->Knowledge().Entries;
  if (n < 0 || n >= static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(n)];
}

// The pictures of the buttons, drawn on a light face.
wxBitmap Picture(int id) {
  const int w = 16, h = 14;
  wxBitmap bitmap(w, h);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  // Centres the text on the 16 by 14 picture: a text 10 wide starts at x = (16 - 10) / 2 = 3.
  const auto text = [&](const wxString& s, const wxColour& colour) {
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 12)).Bold()));
    dc.SetTextForeground(colour);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(s, &tw, &th);
    dc.DrawText(s, (w - tw) / 2, (h - th) / 2);
  };
  const wxColour blue(0, 0, 200), darkRed(140, 0, 0), purple(128, 0, 160);
  switch (id) {
    case 360: text(L"{*", blue); break;
    case 361: text(L"*}", blue); break;
    case 367: text(L"+", purple); break;
    case 366: text(L"V", darkRed); break;
    case 365:
      dc.SetBrush(wxBrush(wxColour(220, 0, 0)));
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawCircle(w / 2, h / 2, 6);
      text(L"X", *wxWHITE);
      break;
    case 362:
    case 363: {
      dc.SetBrush(wxBrush(darkRed));
      dc.SetPen(*wxTRANSPARENT_PEN);
      const wxPoint down[] = {{3, 4}, {13, 4}, {8, 10}};
      // y grows downwards, so the triangle with its tip at y = 10 points down and the one with its
      // tip at y = 4 points up. Picture 362 goes with paging down and 363 with paging up in the
      // mode button handlers.
      const wxPoint up[] = {{3, 10}, {13, 10}, {8, 4}};
      dc.DrawPolygon(3, id == 362 ? down : up);
      break;
    }
    case 357: text(L"=", wxColour(0, 170, 190)); break;
    case 364: text(L"x", wxColour(220, 0, 0)); break;
    case 370: text(L"?", blue); break;
    case 371: text(L"{}", blue); break;
    case 390: text(L"W", blue); break;
    case 388: text(L"T", wxColour(200, 170, 0)); break;
    default: break;
  }
  // The bitmap must leave the memory DC before it is returned, since a bitmap still selected into
  // a DC can't be relied on elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// Only x varies from button to button; the constructor gives them all the same y and size.
struct ButtonPlace {
  int id;
  int picture;
  int x;
};
// Left to right as the dialog units place them.
constexpr ButtonPlace kButtons[] = {
    {kHeadUnitButton, 360, 2},  {kTailUnitButton, 361, 18},   {kEditEntryButton, 367, 38},
    {kTempDeleteButton, 366, 54}, {kDeleteEntryButton, 365, 70}, {kModeButton1, 362, 88},
    {kModeButton2, 363, 103},   {kCloudButton, 357, 118},     {kCloseButton, 364, 133},
};

// Measures in the lists' font.
class ListMeasurer : public IListMeasurer {
 public:
  // The font is read once, here, so the window must have its list font before a measurer is made
  // for it.
  explicit ListMeasurer(wxWindow* window) : dc_(window) { dc_.SetFont(window->GetFont()); }
  Extent ListTextExtent(const std::wstring& text) override {
    wxCoord w = 0, h = 0;
    // An empty row is measured as a space to get a real line height, while its width is reported
    // as 0.
    dc_.GetTextExtent(text.empty() ? wxString(L" ") : wxString(text), &w, &h);
    return {text.empty() ? 0 : w, h};
  }

 private:
  wxClientDC dc_;
};

wxSize ScreenSize() {
  int w = 0, h = 0;
  wxDisplaySize(&w, &h);
  return {w, h};
}

}  // namespace

PopList::PopList(wxWindow* parent, int id)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE) {
  SetBackgroundColour(kListGrey);
}

// Drops the selection and goes back to row 0, so a caller that wants to keep its page or selection
// has to set it again afterwards. The rows are stored before the count changes because drawing
// reads them by index.
void PopList::SetRows(const std::vector<std::wstring>& rows) {
  rows_ = rows;
  SetSelection(-1);
  SetItemCount(rows_.size());
  ScrollToRow(0);
  Refresh();
}

// Paints the highlight itself, in the system colour that pairs with the text colour OnDrawItem
// picks for a selected row.
void PopList::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : kListGrey));
  dc.DrawRectangle(rect);
}

void PopList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  if (n >= rows_.size()) return;
  dc.SetFont(GetFont());
  dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                     : *wxBLACK);
  dc.DrawText(rows_[n], rect.x + 1, rect.y);
}

// Builds the lists and buttons without content for a word; m_wordIndex stays -1 until Fill
// succeeds. The parent is also kept as area_, which Area later tests for the interactive area's
// interface.
CPopMeanDialog::CPopMeanDialog(wxWindow* parent, editor::PopupSlot slot)
    : wxPopupWindow(parent, wxBORDER_SIMPLE), area_(parent), slot_(slot) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // The font is 1.6 percent of the screen height, with a floor of 8: a height of 1080 gives 17.28,
  // rounded to 17.
  const int fontHeight = static_cast<int>(std::lround(ScreenSize().GetHeight() * 16.0 / 1000.0));
  const wxFont listFont(wxFontInfo(wxSize(0, std::max(fontHeight, 8))).FaceName(L"宋体"));
  numbers_ = new PopList(this, kNumbersList);
  meanings_ = new PopList(this, kMeaningList);
  forms_ = new PopList(this, kFormList);
  for (PopList* list : {numbers_, meanings_, forms_}) list->SetFont(listFont);
  for (const ButtonPlace& place : kButtons) {
    auto* button = new wxBitmapButton(this, place.id, Picture(place.picture), wxPoint(place.x, 2),
                                      wxSize(16, 14), wxBORDER_NONE);
    // The id is captured by value because the handler runs long after the loop variable is gone.
    // The mode buttons get their own handlers since their action depends on the current mode.
    button->Bind(wxEVT_BUTTON, [this, id = place.id](wxCommandEvent& event) {
      if (id == kModeButton1) OnModeButton1(event);
      else if (id == kModeButton2) OnModeButton2(event);
      else if (id == kCloseButton) Hide();
      else OnEntryButton(event);
    });
  }
  meanings_->Bind(wxEVT_LISTBOX, &CPopMeanDialog::OnSelchangeMeaningList, this);
  // The first click of a double click inserted the meaning and cleared the selection: the
  // second promotes it rather than inserting it again.
  meanings_->Bind(wxEVT_LEFT_DCLICK, &CPopMeanDialog::OnMeaningDoubleClick, this);
  forms_->Bind(wxEVT_LISTBOX, &CPopMeanDialog::OnSelchangeFormList, this);
  // The numbers are only read.
  numbers_->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
  // Filled once and not scrolled with the meanings, so the numbers count rows of the visible page,
  // not of the whole list.
  numbers_->SetRows(RowNumbers());
}

// Fill hands out this as a plain pointer to the slot and to the client, so both are told before
// the object goes.
CPopMeanDialog::~CPopMeanDialog() {
  editor::ForgetPopup(this);
  if (IAidsClient* client = AidsClient()) client->WithdrawDefineTerm(this);
}

// Keeps m_wordIndex and m_phraseUnits on purpose of use: HasWord can still hold for a hidden
// pop-up, and the first unit of a phrase has to survive until the pop-up opens on the second word.
// The remembered row is dropped, so a later double click can't promote it.
void CPopMeanDialog::Hide() {
  wxPopupWindow::Show(false);
  m_lastMeaningSel = -1;
  editor::ForgetPopup(this);
}

bool CPopMeanDialog::HasWord() const {
  // In table mode the word is the source viewer's, of the row it still shows; else the area's.
  if (slot_ == editor::PopupSlot::SourceMeaning) {
    // The index alone can't show that the viewer has moved on, so its row is compared with the one
    // Fill recorded.
    const editor::COriginalRichEdit* viewer = editor::TableSourceViewer();
    if (!common::TableMode() || !viewer || viewer->Row() != wordRow_) return false;
  } else if (common::TableMode()) {
    return false;
  }
  return EntryAt(m_wordIndex) != nullptr;
}

void CPopMeanDialog::OnDefineTerm() {
  if (doc::IDocServices* document = Document(); document && HasWord())
    DefineTerm(*document, m_wordIndex, TargetSelection());
}

// The three show calls differ in the owner and the chosen row they pass to Fill. The owner affects
// the lists, the layout and whether a held Ctrl starts a search.
bool CPopMeanDialog::ShowForWord(int n, int screenX, int screenY) {
  return Fill(n, PopOwner::Hover, 0, screenX, screenY);
}

bool CPopMeanDialog::ShowForSourceWord(int n, int screenX, int screenY) {
  return Fill(n, PopOwner::SourceEditor, 0, screenX, screenY);
}

bool CPopMeanDialog::ShowForRow(int n, int s, int screenX, int screenY) {
  return Fill(n, PopOwner::Selection, s, screenX, screenY);
}

// Everything that can refuse comes first and works on a local list, so a false result leaves the
// previous word, its rows and the window untouched. After that the order matters: rows before
// measuring, and lists_, topRow_ and wordHead_ before UpdateButtons.
bool CPopMeanDialog::Fill(int n, PopOwner owner, int row, int screenX, int screenY) {
  const common::CDictEntry* entry = EntryAt(n);
  if (!entry) return false;
  dict::InflectionSource source(Member());
  MeaningLists lists;
  if (!FillMeaningLists(*entry, common::TheDirection(), owner, row, &source, lists)) return false;
  lists_ = std::move(lists);
  wordHead_ = entry->head;
  topRow_ = 0;
  meanings_->SetRows(lists_.meanings);
  forms_->SetRows(lists_.forms);
  if (lists_.selected >= 0) {
    meanings_->SetSelection(lists_.selected);
    if (lists_.selected >= 10) {
      // Pages start at multiples of ten: selected row 23 gives 23 / 10 * 10 = 20, so the page
      // shows it as its fourth row.
      topRow_ = lists_.selected / 10 * 10;
      meanings_->ScrollToRow(topRow_);
    }
  }
  ListMeasurer measurer(meanings_);
  const wxSize screen = ScreenSize();
  const PopGeometry g = LayoutPopup(lists_, owner, measurer, screen.GetWidth(), screen.GetHeight(),
                                    screenX, screenY);
  ApplyGeometry(g);
  m_wordIndex = n;
  if (const editor::COriginalRichEdit* viewer = editor::TableSourceViewer()) wordRow_ = viewer->Row();
  UpdateButtons();
  // A row remembered from the previous word must not be promoted for this one.
  m_lastMeaningSel = -1;
  wxPopupWindow::Show(true);
  editor::PopupIn(slot_) = this;
  // Command 1045 takes the word of the pop-up shown last.
  if (IAidsClient* client = AidsClient()) client->OfferDefineTerm(this);
  // A source viewer searches the grid's target editor for Ctrl itself.
  if (owner == PopOwner::Hover) CtrlSearch();
  FocusTarget();
  return true;
}

void CPopMeanDialog::ApplyGeometry(const PopGeometry& g) {
  // The three lists share one line height, so that each number stays level with its meaning. The
  // floor of 1 keeps rows from having no height.
  const int line = std::max(ListMeasurer(meanings_).ListTextExtent(L"中文").height, 1);
  for (PopList* list : {numbers_, meanings_, forms_}) list->lineHeight = line;
  const auto place = [](wxWindow* w, const Rect& r) {
    w->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
  };
  place(numbers_, g.numbers);
  place(meanings_, g.meanings);
  place(forms_, g.forms);
  for (PopList* list : {numbers_, meanings_, forms_}) list->RefreshAll();
  SetSize(g.x, g.y, g.width, g.height);
}

// Works from lists_, topRow_ and wordHead_, so it has to follow a change to them, as in Fill and
// ScrollTo. The mode is stored outside the pop-up, and the mode button handlers read it back when
// clicked.
void CPopMeanDialog::UpdateButtons() {
  const PopButtons b = ButtonsFor(static_cast<int>(lists_.meanings.size()), topRow_, wordHead_);
  SetPopButtonMode(b.mode);
  auto* one = dynamic_cast<wxBitmapButton*>(FindWindow(kModeButton1));
  auto* two = dynamic_cast<wxBitmapButton*>(FindWindow(kModeButton2));
  // The row is picked by the numeric value of the mode, so rows must follow the order of
  // PopButtonModeKind, and a new mode needs a row here.
  const int pictures[3][2] = {{362, 363}, {370, 371}, {390, 388}};
  const int mode = static_cast<int>(b.mode);
  if (one) one->SetBitmapLabel(Picture(pictures[mode][0]));
  if (two) two->SetBitmapLabel(Picture(pictures[mode][1]));
  if (one) one->Enable(b.modeButton1Enabled);
  if (two) two->Enable(b.modeButton2Enabled);
  for (int id : {kDeleteEntryButton, kTempDeleteButton})
    if (wxWindow* w = FindWindow(id)) w->Enable(b.deleteEnabled);
  for (const auto& [id, tip] : b.tooltips)
    if (wxWindow* w = FindWindow(id)) w->SetToolTip(tip);
}

editor::IInPlaceRichEdit* CPopMeanDialog::TargetEditor() const {
  doc::IDocServices* document = Document();
  return document ? ModeTargetEditor(*document) : nullptr;
}

int CPopMeanDialog::TargetKey() const {
  // The grid's editor leaves its last key where every view does.
  if (common::TableMode()) return common::LastViewKey();
  editor::ICurSent* curSent = CurrentSentence();
  return curSent ? curSent->CurrentKey() : 0;
}

// With no target editor for the mode, the current sentence's own editor gets the focus; with
// neither, focus stays where it is. The pop-up is raised later, from the event loop, once the
// focus change has been made.
void CPopMeanDialog::FocusTarget() {
  if (editor::IInPlaceRichEdit* target = TargetEditor()) {
    target->Focus();
  } else if (editor::ICurSent* curSent = CurrentSentence()) {
    if (editor::IInPlaceRichEdit* own = curSent->TargetEditor()) own->Focus();
  }
  // Focusing the editor raises its frame, which would cover the pop-up.
  CallAfter([this] {
    // The pop-up may have been hidden between the request and this call, and must not come back
    // then.
    if (!IsShown()) return;
    // Without a window manager a raise does not reach an override-redirect window: map again.
    wxPopupWindow::Show(false);
    // These are the base class's Show calls because Hide would also clear m_lastMeaningSel, which
    // the second click of a double click needs, and call ForgetPopup.
    wxPopupWindow::Show(true);
  });
}

std::wstring CPopMeanDialog::TargetSelection() {
  editor::IInPlaceRichEdit* own = TargetEditor();
  return own ? own->Control()->GetSelText() : std::wstring();
}

// Selects the first listed match in the target text when Ctrl is down, whether the last view key
// or the keyboard state says so.
void CPopMeanDialog::CtrlSearch() {
  if (common::LastViewKey() != kCtrl && !wxGetKeyState(WXK_CONTROL)) return;
  // The remembered Ctrl is used up here; left in place, it would start a search again at the next
  // hover.
  common::SetLastViewKey(0);
  editor::IInPlaceRichEdit* own = TargetEditor();
  if (!own) return;
  rt::COleRichEditCtrl& ed = *own->Control();
  if (lists_.meanings.empty()) {
    const auto sel = ed.GetSel();
    // With no meanings to look for, a selection shrinks to a caret at its end: 3 to 7 becomes 7 to
    // 7.
    if (sel.end > sel.start) ed.SetSel(sel.end, sel.end);
    return;
  }
  const auto [at, length] = FindMeaningInText(ed.Text(), lists_.meanings);
  // A match at 12 with length 3 selects 12 to 15; npos means no match and leaves the selection
  // alone.
  if (at != std::wstring::npos)
    ed.SetSel(static_cast<rt::Pos>(at), static_cast<rt::Pos>(at + length));
}

// Without an editor or a current sentence nothing is inserted, but the focus still goes back. The
// word index goes along with the text, so m_wordIndex must still be the word the text was taken
// from.
void CPopMeanDialog::Insert(const std::wstring& unit, const std::wstring& text,
                            const std::wstring& kind) {
  if (common::TableMode()) {
    // The grid's target editor over the current row, focused before and after.
    if (editor::IInPlaceRichEdit* target = TargetEditor()) {
      target->Focus();
      target->InsertMeaning(m_wordIndex, unit, text, kind);
    }
  } else if (editor::ICurSent* curSent = CurrentSentence()) {
    curSent->InsertMeaning(m_wordIndex, unit, text, kind);
  }
  FocusTarget();
}

// Rebuilds the forms for one meaning and sets both lists again from lists_. SetRows jumps to row
// 0, so the page is restored afterwards; the selection is not, and both callers clear it anyway.
void CPopMeanDialog::RefillFormsFor(const std::wstring& meaning) {
  const common::CDictEntry* entry = EntryAt(m_wordIndex);
  if (!entry) return;
  dict::InflectionSource source(Member());
  RefillForms(*entry, common::TheDirection(), meaning, &source, lists_);
  forms_->SetRows(lists_.forms);
  const std::size_t top = static_cast<std::size_t>(topRow_);
  meanings_->SetRows(lists_.meanings);
  if (top) meanings_->ScrollToRow(top);
}

// The unit list is read with the same index as the entries but has its own length, hence its own
// range check and an empty result outside it.
std::wstring CPopMeanDialog::UnitText() const {
  const std::vector<std::wstring>& units = memory::SentenceUnitList();
  return m_wordIndex >= 0 && m_wordIndex < static_cast<int>(units.size())
             ? units[static_cast<std::size_t>(m_wordIndex)]
             : std::wstring();
}

// The buttons depend on the top row, so they are updated with each scroll.
void CPopMeanDialog::ScrollTo(int top) {
  topRow_ = top;
  meanings_->ScrollToRow(static_cast<std::size_t>(topRow_));
  UpdateButtons();
  FocusTarget();
}

// Setting the selection from code sends no list event, so this doesn't re-enter the handlers. It
// also lets the same row be clicked again, as wxVListBox doesn't report a click on the row that is
// already current.
void CPopMeanDialog::ClearSelections() {
  meanings_->SetSelection(-1);
  forms_->SetSelection(-1);
}

// One selection leads to one of three actions: Shift promotes the row, Alt has the area show the
// pop-up for it, and otherwise the meaning is inserted. OnMeaningSelected calls this too, so it
// reads the selection from the list and ignores the event.
void CPopMeanDialog::OnSelchangeMeaningList(wxCommandEvent&) {
  FocusTarget();
  if (common::LastViewKey() == kShift || wxGetKeyState(WXK_SHIFT)) {
    PromoteSelectedMeaning();
    // The Shift is used up, so that the next plain click inserts instead of promoting again.
    common::SetLastViewKey(0);
    return;
  }
  if (common::LastViewKey() != 0 && wxGetKeyState(WXK_ALT)) {
    // The form list follows the meaning: the area shows the pop-up again at that row.
    if (IInterPart* area = Area(); area && !common::TableMode())
      area->MoveSelection(0, meanings_->GetSelection());
    return;
  }
  const int r = meanings_->GetSelection();
  // Stored before ClearSelections below, because the second click of a double click finds no
  // selection and falls back on this row.
  m_lastMeaningSel = r;
  if (r < 0 || r >= static_cast<int>(lists_.meanings.size())) return;
  // A copy, because lists_ is handed to RefillForms for rewriting before this function ends.
  const std::wstring text = lists_.meanings[static_cast<std::size_t>(r)];
  if (text.empty()) return;
  doc::IDocServices* document = Document();
  if (!document || !EntryAt(m_wordIndex)) return;
  common::CDictEntry& entry = document->Knowledge().Entries[static_cast<std::size_t>(m_wordIndex)];
  // Inserting a meaning sets this mark by mouse and by keyboard alike; inserting a form leaves it
  // alone.
  entry.extra = L"2";
  const std::wstring unit = UnitText();
  const std::wstring kind = entry.partOfSpeech;
  Insert(unit, text, kind);
  std::wstring trimmed = text;
  RefillFormsFor(trimmed);
  ClearSelections();
}

void CPopMeanDialog::OnMeaningDoubleClick(wxMouseEvent&) { PromoteSelectedMeaning(); }

// Takes the selected row, or else the one remembered from the first click of a double click, which
// is spent by that use. An empty result from PromoteRow ends the call with nothing stored.
// Otherwise the forms are rebuilt for the meaning now at row 0, and the document is updated last.
void CPopMeanDialog::PromoteSelectedMeaning() {
  int r = meanings_->GetSelection();
  if (r < 0) {
    r = m_lastMeaningSel;
    m_lastMeaningSel = -1;
  }
  const common::CDictEntry* entry = EntryAt(m_wordIndex);
  if (!entry) return;
  const std::wstring stored = PromoteRow(lists_.meanings, r, entry->translations);
  if (stored.empty()) return;
  const int n = m_wordIndex;
  RefillFormsFor(lists_.meanings[0]);
  ClearSelections();
  if (doc::IDocServices* document = Document()) StorePromotedMeanings(*document, n, stored);
}

void CPopMeanDialog::InsertSelectedMeaning() {
  FocusTarget();
  const int r = meanings_->GetSelection();
  // The text is copied before a possible promotion, which clears the selection and rebuilds the
  // lists. A row out of range gives an empty text, and then nothing is inserted.
  const std::wstring text = r >= 0 && r < static_cast<int>(lists_.meanings.size())
                                ? lists_.meanings[static_cast<std::size_t>(r)]
                                : std::wstring();
  // Shift promotes the row; the promoted meaning goes in all the same.
  if (TargetKey() == kShift) PromoteSelectedMeaning();
  doc::IDocServices* document = Document();
  if (text.empty() || !document || !EntryAt(m_wordIndex)) return;
  common::CDictEntry& entry = document->Knowledge().Entries[static_cast<std::size_t>(m_wordIndex)];
  entry.extra = L"2";
  const std::wstring unit = UnitText();
  Insert(unit, text, entry.partOfSpeech);
}

void CPopMeanDialog::OnMeaningSelected() {
  wxCommandEvent event(wxEVT_LISTBOX, kMeaningList);
  OnSelchangeMeaningList(event);
}

// With Ctrl the form goes in like a meaning, with the word's unit text and part of speech; without
// it, the unit is empty and the kind is "special". The selections are cleared either way.
void CPopMeanDialog::OnSelchangeFormList(wxCommandEvent&) {
  FocusTarget();
  const int r = forms_->GetSelection();
  const common::CDictEntry* entry = EntryAt(m_wordIndex);
  if (r >= 0 && r < static_cast<int>(lists_.forms.size()) && entry) {
    const std::wstring text = lists_.forms[static_cast<std::size_t>(r)];
    if (TargetKey() == kCtrl) {
      Insert(UnitText(), text, entry->partOfSpeech);
    } else {
      Insert(L"", text, L"special");
    }
  }
  ClearSelections();
}

// What the button does follows the mode set by the last UpdateButtons. For a word the index is
// copied and the pop-up hidden before the example sentences open.
void CPopMeanDialog::OnModeButton1(wxCommandEvent&) {
  switch (PopButtonMode()) {
    case PopButtonModeKind::Word: {
      const int n = m_wordIndex;
      Hide();
      if (doc::IDocServices* document = Document()) ShowExampleSentences(*document, n);
      break;
    }
    case PopButtonModeKind::Paging:
      ScrollTo(aids::PageDown(topRow_, static_cast<int>(lists_.meanings.size())));
      break;
    case PopButtonModeKind::Help:
      if (IAidsClient* client = AidsClient())
        client->ShowHelpNote(UsageTips(), ShortcutList());
      break;
  }
}

void CPopMeanDialog::OnModeButton2(wxCommandEvent&) {
  switch (PopButtonMode()) {
    case PopButtonModeKind::Word:
      // The editor's current selection goes along with the index, and the pop-up stays open.
      if (doc::IDocServices* document = Document()) MarkAsTerm(*document, m_wordIndex, TargetSelection());
      break;
    case PopButtonModeKind::Paging:
      ScrollTo(aids::PageUp(topRow_));
      break;
    case PopButtonModeKind::Help:
      if (IAidsClient* client = AidsClient())
        client->ShowHelpNote(PhraseMethod1(), PhraseMethod2());
      break;
  }
}

// Collects two units over two presses, usually with the pop-up reopened in between. A press on
// word 4 gives {4, -1}; one on word 7 then gives {4, 7} and makes the compound. Either button can
// supply either unit; head only decides what the area is told to mark.
void CPopMeanDialog::MarkPhraseUnit(bool head) {
  doc::IDocServices* document = Document();
  if (!document) return;
  const int i = m_wordIndex;
  // In table mode the marked words show in the source viewer over the grid.
  editor::COriginalRichEdit* viewer = common::TableMode() ? editor::TableSourceViewer() : nullptr;
  // An index without an entry is only highlighted in the viewer and must not enter the pair.
  if (!EntryAt(i)) {
    if (viewer) viewer->HighlightWord(i);
    return;
  }
  if (m_phraseUnits[0] < 0) {
    m_phraseUnits[0] = i;
  } else {
    m_phraseUnits[1] = i;
    // A second press on the same word doesn't complete a pair: {4, 4} goes back to {4, -1}, still
    // waiting for another word.
    if (m_phraseUnits[1] == m_phraseUnits[0]) m_phraseUnits[1] = -1;
  }
  IInterPart* area = common::TableMode() ? nullptr : document->Links().interPart;
  if (m_phraseUnits[0] >= 0 && m_phraseUnits[1] >= 0) {
    const int first = m_phraseUnits[0], second = m_phraseUnits[1];
    Hide();
    // A saved phrase has the viewer find its words again.
    MakeCompoundWord(*document, first, second, CompoundMaker::Popup);
    // Both units and the marks on screen are cleared together, so that the next press starts a new
    // pair.
    m_phraseUnits[0] = m_phraseUnits[1] = -1;
    if (area) area->MarkCompoundHead(-1);
    if (viewer) viewer->HighlightWord(-1);
    return;
  }
  if (area) area->MarkCompoundHead(head ? m_phraseUnits[0] : -1);
  if (viewer) viewer->HighlightWord(m_phraseUnits[0]);
}

void CPopMeanDialog::OnEntryButton(wxCommandEvent& event) {
  doc::IDocServices* document = Document();
  if (!document) return;
  // Copied so that the commands below act on the word the button was pressed for, even if
  // m_wordIndex changes meanwhile.
  const int n = m_wordIndex;
  switch (event.GetId()) {
    case kHeadUnitButton: MarkPhraseUnit(true); break;
    case kTailUnitButton: MarkPhraseUnit(false); break;
    case kEditEntryButton: {
      const std::wstring selection = TargetSelection();
      Hide();
      EditEntry(*document, n, selection);
      break;
    }
    case kDeleteEntryButton:
      Hide();
      DeleteEntry(*document, n);
      break;
    case kTempDeleteButton:
      Hide();
      TempDeleteEntry(*document, n);
      break;
    case kCloudButton: {
      const CloudRows rows = CloudLookup(*document, n);
      // Cloud rows go into lists_ and not just into the visible lists, because the handlers look
      // up a clicked row's text there. An empty result adds no row.
      if (!rows.meaning.empty()) lists_.meanings.push_back(rows.meaning);
      if (!rows.form.empty()) lists_.forms.push_back(rows.form);
      meanings_->SetRows(lists_.meanings);
      forms_->SetRows(lists_.forms);
      break;
    }
    default: break;
  }
}

// Null for the other slot and for a parent that isn't an interactive area, so callers test it.
IInterPart* CPopMeanDialog::Area() const {
  return slot_ == editor::PopupSlot::InterPartMeaning ? dynamic_cast<IInterPart*>(area_)
                                                      : nullptr;
}

// Moves the page only when the row is off it: row 23 with top row 10 scrolls to 20, while row 13
// stays. This selects without inserting.
void CPopMeanDialog::SelectRow(int r) {
  if (r < 0 || r >= static_cast<int>(lists_.meanings.size())) return;
  meanings_->SetSelection(r);
  if (r < topRow_ || r >= topRow_ + 10) ScrollTo(r / 10 * 10);
}

void CPopMeanDialog::MoveRow(int delta) {
  const int rows = static_cast<int>(lists_.meanings.size());
  if (rows == 0) return;
  const int r = meanings_->GetSelection();
  // With no selection the first step lands on row 0 in either direction. Of 12 rows, 11 plus 1
  // wraps to 0, while 0 minus 1 stays at 0.
  int next = r == wxNOT_FOUND ? 0 : r + delta;
  if (next >= rows) next = 0;
  if (next < 0) next = 0;
  SelectRow(next);
  // With Alt the list's own selection handling shows the pop-up again for the meaning.
  if (IInterPart* area = Area(); area && wxGetKeyState(WXK_ALT) && !common::TableMode())
    area->MoveSelection(0, next);
}

namespace {

// The editors' keys reach the open meaning pop-ups through their slots. A digit counts from
// the page on screen, as the row numbers beside it do.
class PopupKeys : public editor::IMeaningKeys {
 public:
  int ItemCount(editor::PopupSlot slot) const override {
    CPopMeanDialog* popup = Open(slot);
    // Counts from the top row to the end of the list, not just the visible page: 25 meanings with
    // top row 20 give 5, with top row 0 they give 25.
    return popup ? static_cast<int>(popup->Meanings().Rows().size()) - popup->TopRow() : 0;
  }
  bool HasSelection(editor::PopupSlot slot) const override {
    CPopMeanDialog* popup = Open(slot);
    return popup && popup->Meanings().GetSelection() != wxNOT_FOUND;
  }
  void OnMeaningSelected(editor::PopupSlot slot) override {
    if (CPopMeanDialog* popup = Open(slot)) popup->OnMeaningSelected();
  }
  void SelectItem(editor::PopupSlot slot, int index) override {
    // Index 3 on the page that starts at row 10 is row 13; SelectRow ignores a row past the end.
    if (CPopMeanDialog* popup = Open(slot)) popup->SelectRow(popup->TopRow() + index);
  }
  void InsertSelectedMeaning(editor::PopupSlot slot) override {
    if (CPopMeanDialog* popup = Open(slot)) popup->InsertSelectedMeaning();
  }
  void MoveSelection(editor::PopupSlot slot, int delta) override {
    if (CPopMeanDialog* popup = Open(slot)) popup->MoveRow(delta);
  }
  void MoveInterPartSelection(int index) override {
    CPopMeanDialog* popup = Open(editor::PopupSlot::InterPartMeaning);
    if (IInterPart* area = popup ? popup->Area() : nullptr)
      area->MoveSelection(0, popup->TopRow() + index);
  }
  std::wstring CurrentWordMeaning() const override {
    CPopMeanDialog* popup = Open(editor::PopupSlot::InterPartMeaning);
    const common::CDictEntry* entry = popup ? EntryAt(popup->m_wordIndex) : nullptr;
    return entry ? FirstMeaning(*entry) : std::wstring();
  }

 private:
  // An empty slot, or one holding another kind of pop-up, gives null, and each key call then does
  // nothing or returns an empty answer.
  static CPopMeanDialog* Open(editor::PopupSlot slot) {
    return dynamic_cast<CPopMeanDialog*>(editor::PopupIn(slot));
  }
};

}  // namespace

// One shared object made on first use. It keeps no state of its own, so it needs no notice when
// pop-ups open or close.
editor::IMeaningKeys& MeaningPopupKeys() {
  static PopupKeys keys;
  return keys;
}

// The pop-up is offered for the define-term command before it is first shown; HasWord is false
// until then because the index is still -1.
CPopMeanDialog* CreateInterPartPopup(wxWindow* area) {
  auto* popup = new CPopMeanDialog(area);
  if (IAidsClient* client = AidsClient()) client->OfferDefineTerm(popup);
  return popup;
}

// Not offered to the client here; that happens in Fill, when it is first shown.
CPopMeanDialog* CreateSourceEditorPopup(wxWindow* grid) {
  return new CPopMeanDialog(grid, editor::PopupSlot::SourceMeaning);
}

}  // namespace aids::ui
