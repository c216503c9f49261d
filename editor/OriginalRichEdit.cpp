/*
 * Shows a row's source text read-only over its grid cell and turns the pointer's place into a word
 * with a meaning pop-up. Loading a row searches the document's units in the text and fills one
 * shared table of ranges, whose index is the unit's index. A mouse move asks DecideHover what to
 * do with that table and the cached layout geometry, and the viewer then recolours words and shows
 * or hides the pop-up. The hover and the marked word each save the colour they cover, so the order
 * of saving, painting and restoring matters. Clicks copy the selected word to the target editor,
 * and keys hand the focus back to the grid.
 */
#include "editor/OriginalRichEdit.h"

#include <algorithm>

#include "common/Direction.h"
#include "common/StringUtil.h"
#include "editor/DocumentLink.h"
#include "editor/VelumirView.h"
#include "memory/TransLocal.h"
#include "richtext/Fragment.h"
#include "richtext/layout/Layout.h"
#include "services/document/IDocServices.h"

namespace editor {

namespace {

// One table for the whole process, not one per viewer: a refresh by one viewer replaces the ranges
// that all of them read.
std::vector<rt::Range>& UnitRangeTable() {
  static std::vector<rt::Range> ranges;
  return ranges;
}

using rt::Pos;
using rt::Range;

// Guards EndEdit against the grid ending the edit again from inside it.
bool EndingEdit = false;

// The viewer created last; its destructor clears the pointer only if no newer viewer has taken the
// place.
COriginalRichEdit* LastViewer = nullptr;

// 0x3000 is the ideographic space of Chinese and Japanese text.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000; }

std::wstring WithoutBlanks(std::wstring text) {
  text.erase(std::remove_if(text.begin(), text.end(), IsBlank), text.end());
  return text;
}

// Word indexes use both -1 and the table's size for "no word"; this check rejects the two alike.
bool ValidIndex(int n, std::size_t size) { return n >= 0 && static_cast<std::size_t>(n) < size; }

// Points at the document's own entries, not a copy, and is null without a document.
const std::vector<common::CDictEntry>* Units() {
  doc::IDocServices* document = Document();
  return document ? &document->Knowledge().Entries : nullptr;
}

}  // namespace

const std::vector<Range>& WordRanges() { return UnitRangeTable(); }
void SetWordRanges(std::vector<Range> ranges) { UnitRangeTable() = std::move(ranges); }

// ---------------------------------------------------------------- finding the units

std::vector<Range> FindUnitRanges(const rt::Editor& editor,
                                  const std::vector<common::CDictEntry>& units, bool cjkSource,
                                  const std::function<void(Range)>& underline) {
  // Each unit gets exactly one range, {-1, -1} when blank or not found, so an index means the same
  // in both lists. Searching goes on from the last hit, which gives repeated words their own
  // places: "the", "cat", "the" in "the cat the" become 0 to 3, 4 to 7 and 8 to 11.
  std::vector<Range> ranges;
  ranges.reserve(units.size());
  Pos start = 0;
  for (const common::CDictEntry& unit : units) {
    const std::wstring& w = unit.unit;
    const Pos length = static_cast<Pos>(w.size());
    if (common::TrimmedWhiteSpace(w).empty()) {
      ranges.push_back({-1, -1});
      // A blank or unfound unit still moves the start on by its length, so later units are
      // searched behind the room it would take.
      start += length;
      continue;
    }
    std::wstring searched = w;
    Pos at = editor.FindText(start, -1, searched, rt::find::Down);
    if (at < 0 && cjkSource) {
      // A unit stored with blanks may stand in the text without them. The range then takes the
      // length of the string that was found, not of the unit.
      searched = WithoutBlanks(w);
      if (!searched.empty()) at = editor.FindText(start, -1, searched, rt::find::Down);
    }
    if (at < 0) {
      ranges.push_back({-1, -1});
      start += length;
      continue;
    }
    const Range found{at, at + static_cast<Pos>(searched.size())};
    ranges.push_back(found);
    start = found.end;
    // The callback may format the text but must not change its length, since the search goes on
    // from found.end.
    if (underline && unit.partOfSpeech.find(L'S') != std::wstring::npos) underline(found);
  }
  return ranges;
}

// ---------------------------------------------------------------- hover geometry

void LayoutHoverGeometry::Forget() {
  // Only the caches are emptied here; they fill again on demand. Clearing exact_ makes the next
  // check lay out every paragraph again.
  lineStarts_.clear();
  carets_.clear();
  width_ = layout_.Options().width;
  length_ = layout_.Doc().Length();
  exact_ = false;
}

void LayoutHoverGeometry::Check() {
  // A new width or text length drops the caches; the hover's colour changes move no box and keep
  // them.
  if (width_ != layout_.Options().width || length_ != layout_.Doc().Length()) Forget();
  // Boxes kept must not move when an estimated paragraph above is laid out later.
  if (!exact_) {
    layout_.MakeExact();
    exact_ = true;
  }
}

const LayoutHoverGeometry::Box& LayoutHoverGeometry::Caret(Pos p) {
  Check();
  auto it = carets_.find(p);
  if (it == carets_.end()) {
    const rt::Rect r = layout_.CaretRect(p);
    // Boxes are kept in layout coordinates. The scroll offset is subtracted by the callers, so
    // scrolling does not make the cache stale.
    it = carets_.emplace(p, Box{r.x, r.y, r.height}).first;
  }
  return it->second;
}

const std::vector<Pos>& LayoutHoverGeometry::LineStarts() {
  Check();
  if (lineStarts_.empty()) {
    // The number of starts found so far is the next line's number; a negative answer means there
    // is no such line and ends the loop.
    for (Pos start = layout_.LineIndex(0); start >= 0;
         start = layout_.LineIndex(static_cast<int>(lineStarts_.size())))
      lineStarts_.push_back(start);
  }
  return lineStarts_;
}

Pos LayoutHoverGeometry::CharFromPos(ViewPoint at) { return layout_.HitTest(at.x + left_, at.y + top_); }

ViewPoint LayoutHoverGeometry::PosFromChar(Pos p) {
  const Box& r = Caret(p);
  return {r.x - left_, r.y - top_};
}

int LayoutHoverGeometry::LineBottom(Pos p) {
  const Box& r = Caret(p);
  return r.y + r.height - top_;
}

Pos LayoutHoverGeometry::LineIndex(int line) {
  const std::vector<Pos>& starts = LineStarts();
  return line >= 0 && static_cast<std::size_t>(line) < starts.size() ? starts[static_cast<std::size_t>(line)] : -1;
}

int LayoutHoverGeometry::LineFromPos(Pos p) {
  const std::vector<Pos>& starts = LineStarts();
  const auto after = std::upper_bound(starts.begin(), starts.end(), p);
  return after == starts.begin() ? 0 : static_cast<int>(after - starts.begin()) - 1;
}

// Only decides; the viewer carries the step out. The ranges must ascend, as FindUnitRanges makes
// them, because the first range not yet passed settles the answer.
HoverStep DecideHover(const std::vector<Range>& ranges, int hovered, bool popupExists,
                      bool popupVisible, ViewPoint mouse, IHoverGeometry& g) {
  using Kind = HoverStep::Kind;
  HoverStep step;
  const bool isHovered = ValidIndex(hovered, ranges.size());
  const auto end = [&] {
    // Only a word that is really hovered can end; otherwise nothing is to be done.
    step.kind = isHovered ? Kind::End : Kind::Nothing;
    return step;
  };
  const Pos c = g.CharFromPos(mouse);
  Pos lastEnd = -1;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const Range r = ranges[i];
    if (r.start < 0) continue;
    // Before this word and after the previous one, so the pointer is between words.
    if (c < r.start) return end();
    // The end position still belongs to the word: with words at 4 to 7 and 7 to 9, position 7
    // picks the first.
    if (c > r.end) {
      lastEnd = r.end;
      continue;
    }
    const ViewPoint s = g.PosFromChar(r.start);
    const ViewPoint e = g.PosFromChar(r.end);
    const int n = static_cast<int>(i);
    // On the same word, or with no pop-up object, no new word is shown; what remains is to see
    // whether the pointer has left.
    if (!popupExists || n == hovered) {
      if (mouse.x > e.x && s.y == e.y) return end();
      // Below the hovered word's last line (the last line of the text: the layout still
      // finds the word there) the pointer has left the words.
      if (n == hovered && mouse.y >= g.LineBottom(std::max(r.start, r.end - 1))) return end();
      return step;
    }
    // Set before the tests below, so the old word loses its colour even when the new one is not
    // shown.
    step.unhighlight = isHovered;
    // A word on one line needs the pointer strictly between its left and right edges; a word
    // broken over lines passes without that test.
    if (!((s.x < mouse.x && mouse.x < e.x) || s.y < e.y)) return end();
    // The word's bottom: the top of the line after it, or the cell's height for the word.
    ViewPoint anchor{s.x, 0};
    // The first line that begins after the word's start: the one after the start's line.
    int line = g.LineFromPos(r.start) + 1;
    Pos lineStart = g.LineIndex(line);
    while (lineStart >= 0 && lineStart <= r.start) lineStart = g.LineIndex(++line);
    int bottom = 0;
    if (lineStart < 0) {
      // No line follows to measure against, so the bottom comes from the height of the word's
      // range.
      bottom = e.y + g.RangeHeight(r) - 5;
    } else if (s.y >= e.y) {
      bottom = g.PosFromChar(lineStart).y;
    } else if (mouse.y > e.y) {
      // The word is broken and the pointer is below the top of its end's line, so the bottom is
      // one line further down.
      const Pos next = g.LineIndex(line + 1);
      if (next < 0) {
        bottom = e.y + g.RangeHeight(r) - 5;
        anchor.x = 0;
      } else {
        bottom = g.PosFromChar(next).y;
      }
    } else {
      // The pointer is still on the upper part of a broken word. With the start at y 0, the end at
      // y 20 and the pointer at y 8, the bottom is 20 and the pop-up is anchored at 19.
      bottom = e.y;
    }
    anchor.y = bottom - 1;
    // The word counts as hit down to less than four pixels below its bottom: with a bottom of 40,
    // y 43 shows it and y 44 does not.
    if (mouse.y < bottom + 4) {
      step.kind = Kind::Show;
      step.word = n;
      step.anchor = anchor;
      return step;
    }
    step.kind = popupVisible && isHovered ? Kind::End : Kind::Nothing;
    return step;
  }
  if (!isHovered) return step;
  // Past every word: below the last word's line, or right of its end on that line.
  bool beyond = false;
  if (lastEnd >= 0) {
    const ViewPoint e = g.PosFromChar(lastEnd);
    beyond = mouse.y >= g.LineBottom(lastEnd) || (mouse.y >= e.y && mouse.x > e.x);
  }
  if (beyond || c > ranges[static_cast<std::size_t>(hovered)].end) return end();
  return step;
}

// ---------------------------------------------------------------- the click's copy

std::wstring ColourlessSelectionRtf(const rt::Editor& editor) {
  const Range sel = editor.GetSel();
  if (sel.Empty()) return {};
  // The colours are removed in a scratch editor, so the viewer's own text keeps its highlight and
  // its selection.
  rt::Editor scratch;
  scratch.SetContent(editor.CopyFragment());
  scratch.SelectAll();
  rt::CharFormat automatic;
  // The mask names only the two colours, so bold, fonts and other formatting come through to the
  // copy.
  automatic.mask = rt::cf::Color | rt::cf::BackColor;
  automatic.effects = rt::cf::AutoColor | rt::cf::AutoBackColor;
  scratch.SetCharFormat(automatic, rt::FormatScope::All, false);
  return rt::RangeToString(scratch.Doc(), 0, scratch.TextLength(), true);
}

// ---------------------------------------------------------------- the viewer

COriginalRichEdit* TableSourceViewer() { return LastViewer; }

COriginalRichEdit::COriginalRichEdit(ISourceViewerGrid& grid, int firstKey) : grid_(grid) {
  LastViewer = this;
  // The viewer's control sends no notifications, so the recolouring done for a hover raises none.
  editor_.SetEventMask(0);
  editor_.SetReadOnly(true);
  // Any first key but kNoFirstKey counts, a mouse click (1) too. It lets the arrow and page keys
  // leave the viewer without Ctrl.
  openedByKey_ = firstKey != kNoFirstKey;
  // A read-only viewer takes no typed key; the keys that select everything still do.
  if (firstKey != 1 && firstKey != 13 && firstKey != kNoFirstKey && firstKey != 8)
    editor_.SelectAll();
}

COriginalRichEdit::~COriginalRichEdit() {
  if (LastViewer == this) LastViewer = nullptr;
  // The slot is emptied only when it holds this viewer's pop-up; another viewer's stays in place.
  if (PopupIn(PopupSlot::SourceMeaning) && PopupIn(PopupSlot::SourceMeaning) == Popup())
    PopupIn(PopupSlot::SourceMeaning) = nullptr;
}

void COriginalRichEdit::HidePopup() {
  IPopupWindow* popup = Popup();
  if (popup && popup->IsVisible()) popup->Hide();
  // Forgotten even when it was already hidden.
  if (popup) ForgetPopup(popup);
}

void COriginalRichEdit::ShowInCell(int row, int column, const std::wstring& rtf, CellRect rect,
                                   bool show) {
  if (show && row == row_ && rtf == loaded_ && rect == rect_ && ViewerShown() &&
      !UnitsChanged()) {
    // The grid puts its editors over the row after every paint, a paint that the pop-up
    // itself may have caused: nothing changed, so the hovered word and its pop-up stay.
    return;
  }
  if (show) {
    // The same row with another text (its source was edited) loads again too.
    if (row >= 0 && (row != row_ || rtf != loaded_)) {
      editor_.SetRtf(rtf);
      loaded_ = rtf;
      row_ = row;
      column_ = column;
      // Must come before RefreshWordRanges, which would otherwise paint the old word's range on
      // the new text.
      hover_ = -1;
      highlight_ = -1;  // the new text wears no highlight
      highlightRange_ = {-1, -1};
      savedBackground_ = GetWordBackground();
    }
    rect_ = rect;
    MoveViewer(rect);
    const std::size_t before = WordRanges().size();
    RefreshWordRanges();
    if (WordRanges().size() != before && highlight_ > 0) ClearHighlight();
    if (!ViewerShown()) ShowViewer(true);
  } else {
    ShowViewer(false);
  }
  HidePopup();
  PopupIn(PopupSlot::SourceMeaning) = nullptr;
}

// Leaves r selected; callers that need the former selection must put it back themselves.
void COriginalRichEdit::SetRangeBackground(Range r, rt::ColorRef colour) {
  editor_.SetSel(r.start, r.end);
  editor_.SetBackColor(colour, false);
}

void COriginalRichEdit::RefreshWordRanges() {
  // The hovered word gets its own colour back first, because its index means nothing once the
  // table is replaced.
  if (ValidIndex(hover_, WordRanges().size())) {
    const Range r = WordRanges()[static_cast<std::size_t>(hover_)];
    if (r.start >= 0) SetRangeBackground(r, HoveredOwnBackground());
    editor_.SetSel(-1, 0);
    HidePopup();
  }
  static const std::vector<common::CDictEntry> none;
  const std::vector<common::CDictEntry>* units = Units();
  // A copy of what the ranges were built from; UnitsChanged compares the document with it to tell
  // whether a repaint needs a reload.
  unitsSeen_.clear();
  for (const common::CDictEntry& unit : units ? *units : none)
    unitsSeen_.emplace_back(unit.unit, unit.partOfSpeech);
  SetWordRanges(FindUnitRanges(editor_, units ? *units : none,
                              common::TheDirection().SourceCjk(), [this](Range r) {
                                editor_.SetSel(r.start, r.end);
                                editor_.SetUnderline(true);
                                editor_.SetSel(-1, 0);
                              }));
  // An index equal to the table's size means no word is hovered.
  hover_ = static_cast<int>(WordRanges().size());
}

bool COriginalRichEdit::UnitsChanged() const {
  static const std::vector<common::CDictEntry> none;
  const std::vector<common::CDictEntry>* units = Units();
  const std::vector<common::CDictEntry>& now = units ? *units : none;
  // Comparing the sizes first keeps the index below valid for both lists.
  if (now.size() != unitsSeen_.size()) return true;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i].unit != unitsSeen_[i].first || now[i].partOfSpeech != unitsSeen_[i].second) return true;
  }
  return false;
}

void COriginalRichEdit::Unhighlight(int n, rt::ColorRef background) {
  if (!ValidIndex(n, WordRanges().size())) return;
  const Range r = WordRanges()[static_cast<std::size_t>(n)];
  if (r.start >= 0) SetRangeBackground(r, background);
}

rt::ColorRef COriginalRichEdit::HoveredOwnBackground() const {
  // A hovered word that is also the marked one keeps the mark's colour.
  return hover_ >= 0 && hover_ == highlight_ ? kWordHighlight : savedBackground_;
}

void COriginalRichEdit::ClearHighlight() {
  if (highlight_ < 0) return;
  const Range before = editor_.GetSel();
  // The pointer's highlight stays on a word that is still hovered.
  const bool hovered = ValidIndex(hover_, WordRanges().size()) && hover_ == highlight_;
  // Uses the range stored with the mark, not the table, which may have been rebuilt since the word
  // was marked.
  if (highlightRange_.start >= 0)
    SetRangeBackground(highlightRange_, hovered ? kWordHighlight : highlightBackground_);
  // The word stays coloured for the pointer, so its own colour passes to the hover, which restores
  // it when the pointer leaves.
  if (hovered) savedBackground_ = highlightBackground_;
  highlight_ = -1;
  highlightRange_ = {-1, -1};
  editor_.SetSel(before.start, before.end);
}

void COriginalRichEdit::HighlightWord(int n) {
  // Marking the marked word again changes nothing. An index without a found word only takes the
  // old mark away.
  if (highlight_ == n && n >= 0) return;
  ClearHighlight();
  if (!ValidIndex(n, WordRanges().size()) || WordRanges()[static_cast<std::size_t>(n)].start < 0) return;
  const Range before = editor_.GetSel();
  const Range r = WordRanges()[static_cast<std::size_t>(n)];
  editor_.SetSel(r.start, r.end);
  // A hovered word already wears the highlight: its own colour is the one the hover saved.
  highlightBackground_ = n == hover_ ? savedBackground_ : GetWordBackground();
  editor_.SetBackColor(kWordHighlight, false);
  highlight_ = n;
  highlightRange_ = r;
  editor_.SetSel(before.start, before.end);
}

rt::ColorRef COriginalRichEdit::GetWordBackground() {
  const rt::CharFormat format = editor_.GetCharFormat();
  // An automatic colour or a zero value counts as no background, and the tinted cell colour is
  // used instead.
  if (format.Has(rt::cf::BackColor) && !format.Is(rt::cf::AutoBackColor) && format.backColor != 0)
    return format.backColor;
  return TintedCellBackground();
}

// Each colour part is scaled and cut to a whole number: a white cell (255, 255, 255) gives (249,
// 252, 178).
rt::ColorRef COriginalRichEdit::TintedCellBackground() {
  const rt::ColorRef cell = grid_.CellBackground(row_, column_);
  const auto part = [cell](int shift, double factor) {
    return static_cast<int>(static_cast<double>((cell >> shift) & 0xFF) * factor);
  };
  return rt::Rgb(part(0, 0.98), part(8, 0.99), part(16, 0.7));
}

// ---------------------------------------------------------------- the pointer

void COriginalRichEdit::OnMouseMove(ViewPoint at) {
  IHoverGeometry* geometry = Geometry();
  if (!geometry) return;
  IPopupWindow* popup = Popup();
  const HoverStep step = DecideHover(WordRanges(), hover_, popup != nullptr,
                                     popup && popup->IsVisible(), at, *geometry);
  // Runs before hover_ changes, since both the range and the colour to restore belong to the old
  // word.
  if (step.unhighlight) Unhighlight(hover_, HoveredOwnBackground());
  switch (step.kind) {
    case HoverStep::Kind::Nothing:
      break;
    case HoverStep::Kind::End:
      EndHover();
      break;
    case HoverStep::Kind::Show: {
      const Range r = WordRanges()[static_cast<std::size_t>(step.word)];
      editor_.SetSel(r.start, r.end);
      // Read while the word is selected and before it is painted; later it would give the
      // highlight itself. For the marked word the colour saved with the mark is taken, as that
      // word is already painted.
      savedBackground_ = step.word == highlight_ ? highlightBackground_ : GetWordBackground();
      editor_.SetBackColor(kWordHighlight, false);
      showingPopup_ = true;
      ShowMeaningPopup(step.word, step.anchor);
      showingPopup_ = false;
      // Set after the pop-up call, so anything that runs during it still sees the previous word.
      hover_ = step.word;
      break;
    }
  }
}

void COriginalRichEdit::EndHover() {
  if (!ValidIndex(hover_, WordRanges().size())) return;
  // The colour is restored while hover_ still names the word; after the reset the index would be
  // rejected.
  Unhighlight(hover_, HoveredOwnBackground());
  editor_.SetSel(-1, 0);
  hover_ = static_cast<int>(WordRanges().size());
  HidePopup();
  // A selection in the grid's target editor shrinks to a caret at its end when the hover is over.
  if (CInPlaceRichEdit* target = grid_.GridTargetEditor()) {
    const Range sel = target->Editor().GetSel();
    if (!sel.Empty()) target->Editor().SetSel(sel.end, sel.end);
  }
}

void COriginalRichEdit::OnLButtonDown() {
  // Showing a word's pop-up leaves that word selected, so a click on it copies the hovered word.
  // With nothing selected the click does nothing.
  if (editor_.GetSel().Empty()) return;
  CInPlaceRichEdit* target = grid_.GridTargetEditor();
  if (!target) return;
  target->InsertAtCaret(ColourlessSelectionRtf(editor_));
  target->Focus();
}

// ---------------------------------------------------------------- keys

bool COriginalRichEdit::OnKeyDown(int key, bool ctrl) {
  // End and Home are left out and stay with the viewer, as do the other keys when neither Ctrl nor
  // an opening key lets them leave.
  const bool leaves = key == vk::Prior || key == vk::Next || (key >= vk::Left && key <= vk::Down);
  if (!leaves || !(openedByKey_ || ctrl)) return false;
  // Stored before the focus moves, because EndEdit passes it to the grid and the focus change may
  // already end the edit.
  endingKey_ = key;
  grid_.EditGrid().TakeFocus();
  return true;
}

bool COriginalRichEdit::OnChar(wchar_t c) {
  // These three characters leave the viewer however it was opened, with the same order of key
  // first and focus second.
  if (c != vk::Tab && c != vk::Return && c != vk::Escape) return false;
  endingKey_ = static_cast<int>(c);
  grid_.EditGrid().TakeFocus();
  return true;
}

bool COriginalRichEdit::OnMouseWheel() {
  grid_.EditGrid().TakeFocus();
  return true;
}

// ---------------------------------------------------------------- menu and commands

std::vector<app::CommandItem> COriginalRichEdit::BuildContextMenu() const {
  using app::Cmd;
  return {
      Cmd(ore::EditSource, L"编辑原文(&E)"),
      app::Sep(),
      Cmd(ore::CloudFirst, L"原文云翻译(&C)"),
      app::Sub(L"原文参考云翻译成：",
               {Cmd(1300, L"英语"), Cmd(1301, L"汉语"), Cmd(1302, L"日语"), Cmd(1303, L"韩语"),
                Cmd(1304, L"德语"), Cmd(1305, L"法语"), Cmd(1306, L"西班牙语"),
                Cmd(1307, L"意大利语"), Cmd(1308, L"俄语"), Cmd(1309, L"葡萄牙语"),
                Cmd(1330, L"土耳其语"), Cmd(1334, L"阿拉伯语")}),
  };
}

bool COriginalRichEdit::HandlesCommand(int id) {
  return id == ore::EditSource || id == ore::CommitRow || id == ore::CommitRowAndTranslate ||
         (id >= ore::CloudFirst && id <= ore::CloudLast) ||
         (id >= ore::ReferenceFirst && id <= ore::ReferenceLast);
}

bool COriginalRichEdit::IsCommandEnabled(int id) {
  // ReferencePortuguese is a known command that is reported as disabled.
  return HandlesCommand(id) && id != ore::ReferencePortuguese;
}

bool COriginalRichEdit::OnCommand(int id) {
  if (id == ore::EditSource) {
    grid_.OnEditSourceCell();
    return true;
  }
  if (id == ore::CommitRow || id == ore::CommitRowAndTranslate) {
    CommitRow(id == ore::CommitRowAndTranslate);
    return true;
  }
  if ((id >= ore::CloudFirst && id <= ore::CloudLast) ||
      (id >= ore::ReferenceFirst && id <= ore::ReferenceLast)) {
    CloudTranslateSource(id);
    return true;
  }
  return false;
}

void COriginalRichEdit::CommitRow(bool translate) {
  std::wstring rtf;
  editor_.GetRtf(rtf, true);
  // The closing paragraph of the control's RTF is cut, so that a commit does not add an empty line
  // to the cell.
  rtf = CellRtfForCommit(std::move(rtf));
  table::IEditGrid& grid = grid_.EditGrid();
  if (translate) {
    grid.CommitRowAndTranslate(rtf, L"", L"");
  } else {
    grid.CommitRowToDocument(rtf, L"", L"");
  }
}

void COriginalRichEdit::CloudTranslateSource(int purpose) {
  // The text is read through a selection of everything, which replaces the one before; afterwards
  // the caret stands at the start.
  editor_.SelectAll();
  const std::wstring text = editor_.GetSelText();
  editor_.SetSel(0, 0);
  const std::wstring trimmed = common::TrimmedWhiteSpace(text);
  if (trimmed.empty()) return;
  // The command's id itself serves as the purpose code, and a blank source sends no request.
  CloudTranslateFromEditor(trimmed, row_, purpose);
}

void COriginalRichEdit::EndEdit() {
  if (EndingEdit) return;
  EndingEdit = true;
  HidePopup();
  table::GridDispInfo info;
  info.hdr.window = this;
  info.hdr.id = kSourceViewerId;
  info.hdr.code = table::GVN_ENDLABELEDIT;
  info.item.row = row_;
  info.item.col = column_;
  info.item.mask = table::GVIF_TEXT | table::GVIF_PARAM;
  // The grid is told that the source is unchanged instead of being given the text, so the
  // highlight and underlines do not reach the row.
  info.item.text = std::wstring(kSourceUnchanged);
  info.item.lParam = endingKey_;
  // Only rows above 0 are reported; for the others the pop-up is hidden and nothing else happens.
  if (row_ > 0) grid_.EndViewerEdit(info);
  EndingEdit = false;
}

}  // namespace editor
