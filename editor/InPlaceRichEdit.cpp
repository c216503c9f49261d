/*
 * Carries out the editing of a table cell or of the current sentence in a rich-text control. A key
 * goes through PreTranslateKeyDown, where open pop-ups may take it, then OnKeyDown for cell exits,
 * proofreading and smart deletion, then OnChar for the character; RunAfterKey repairs the caret
 * after the control has acted. The methods share protection_: while it is set the control's hook
 * refuses protected changes, so the editor's own edits lift it for their scope. Content returns to
 * the grid through SaveEdit on a row change, through OnKillFocus, or through the save commands.
 */
#include "editor/InPlaceRichEdit.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <optional>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "services/ICloudServices.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "services/CommandItem.h"
#include "services/ICommandTarget.h"
#include "services/IEditorClient.h"
#include "services/document/IDocServices.h"
#include "services/document/MatchFieldCode.h"
#include "services/editor/IMeaningKeys.h"
#include "editor/DocumentLink.h"
#include "editor/FormatCommands.h"
#include "editor/Proofreading.h"
#include "editor/TypingAids.h"
#include "editor/UnitGuards.h"
#include "editor/VelumirView.h"
#include "platform/Clipboard.h"
#include "platform/ui.h"
#include "richtext/RtfTextFunctions.h"

namespace cmd = common::cmd;

namespace editor {

using rt::Pos;
using rt::Range;
namespace cf = rt::cf;

namespace {

InputAidFactory& Factory() {
  // A local static is built on first use, so a factory can be installed even from another file's
  // start-up code.
  static InputAidFactory factory;
  return factory;
}

// Set by a key or character in any in-place editor; until it is on, PreTranslateKeyDown leaves out
// the pop-ups' handling of Escape, paging and the arrows.
bool keyboardActive = false;

// The keys of the meaning pop-ups and the interactive area, as the editor's client gives them.
IMeaningKeys* MeaningKeys() { return EditorClient().MeaningKeys(); }

}  // namespace

namespace {

constexpr std::wstring_view kFinalPar = L"\\par\r\n}";

// The offset is added to a menu's base id, so Turkish stands at base + 30; the gap after 9 means a
// position in the array cannot serve as the offset.
struct Language {
  const wchar_t* name;
  int offset;
};
constexpr std::array<Language, 12> kLanguages = {{
    {L"英语", 0}, {L"汉语", 1}, {L"日语", 2}, {L"韩语", 3}, {L"德语", 4}, {L"法语", 5},
    {L"西班牙语", 6}, {L"意大利语", 7}, {L"俄语", 8}, {L"葡萄牙语", 9}, {L"土耳其语", 30},
    {L"阿拉伯语", 34},
}};

// Relies on the virtual-key codes from Page Up to the Down arrow lying together: Page Up, Page
// Down, End, Home and the four arrows.
bool IsNavigationKey(int key) { return key >= vk::Prior && key <= vk::Down; }
bool IsForwardMotion(int key) {
  return key == vk::Right || key == vk::Down || key == vk::End || key == vk::Next;
}

bool ImeOn() { return common::TheSettings().inputMethod.enabled.On(); }
bool ChineseTarget() { return common::TheDirection().Target() == common::Lang::Chinese; }

// Where Backspace at the start of a unit's target (or Delete at its end) puts the caret: past the
// hidden head (end) and the mark beyond it. The control's own deletion would skip the hidden
// text and take the mark.
std::optional<Pos> PastHiddenUnitEdge(bool backward, Pos caret, std::wstring_view t) {
  const std::optional<EnclosingUnit> unit = FindEnclosingUnit(caret, caret, t);
  if (!unit) return std::nullopt;
  // With a unit from 10 to 20 and its second bar at 15, Backspace at 16 goes to 9 when a mark
  // stands there and to 10 otherwise. Delete at 18, before the closing "/}", goes to 21 past a
  // mark at 20, or else to 20.
  const Pos s = unit->start, e = unit->end;
  const Pos n = static_cast<Pos>(t.size());
  const auto markAt = [&](Pos p) { return p >= 0 && p < n && t[static_cast<std::size_t>(p)] == kBoundaryMark; };
  if (backward) {
    const std::size_t first = t.find(L'|', static_cast<std::size_t>(s));
    const std::size_t second = first == std::wstring_view::npos ? first : t.find(L'|', first + 1);
    if (second == std::wstring_view::npos || static_cast<Pos>(second) + 1 != caret) return std::nullopt;
    return markAt(s - 1) ? s - 1 : s;
  }
  if (caret != e - 2) return std::nullopt;
  return markAt(e) ? e + 1 : e;
}

bool PopupOpen(PopupSlot slot) {
  const IPopupWindow* popup = PopupIn(slot);
  return popup && popup->IsVisible();
}

std::wstring Trimmed(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
  std::size_t a = 0, b = text.size();
  while (a < b && blank(text[a])) ++a;
  while (b > a && blank(text[b - 1])) --b;
  return std::wstring(text.substr(a, b - a));
}

// Returns false so that a guard can warn and refuse in one statement.
bool WarnBrokenUnit() {
  platform::ShowMessage(kBrokenUnitMessage, {}, platform::Buttons::Ok, platform::Icon::Warning);
  return false;
}

// Lifts an editor's protection flag for its own edits and sets it again.
class ProtectionLifted {
 public:
  // The earlier value is put back rather than 1, so nested scopes work: the inner one saves and
  // restores 0 and the outer one restores the flag. Whatever is assigned to the flag inside a
  // scope is lost at its end.
  explicit ProtectionLifted(int& flag) : flag_(flag), saved_(flag) { flag_ = 0; }
  ~ProtectionLifted() { flag_ = saved_; }
  ProtectionLifted(const ProtectionLifted&) = delete;
  ProtectionLifted& operator=(const ProtectionLifted&) = delete;

 private:
  int& flag_;
  int saved_;
};

}  // namespace

const InputAidFactory& InputAids() { return Factory(); }
// Read by InitInputMethod when it next runs; aids already made stay as they are.
void UseInputAids(InputAidFactory factory) { Factory() = std::move(factory); }

bool KeyboardActive() { return keyboardActive; }
void SetKeyboardActive(bool active) { keyboardActive = active; }

std::wstring CellRtfForCommit(std::wstring rtf) {
  // Every occurrence goes, also one inside the text: an ending of paragraph mark, line break and
  // brace becomes the brace alone. The search can go on one character later because the brace put
  // in cannot begin another match.
  for (std::size_t at = rtf.find(kFinalPar); at != std::wstring::npos; at = rtf.find(kFinalPar, at + 1)) {
    rtf.replace(at, kFinalPar.size(), L"}");
  }
  return rtf;
}

std::wstring CellRtfForFocusLoss(std::wstring rtf) {
  // Stricter than the commit: the ending is cut when the first occurrence is also the very end,
  // and otherwise the text stays whole.
  const std::size_t at = rtf.find(kFinalPar);
  if (at != std::wstring::npos && at + kFinalPar.size() == rtf.size()) {
    rtf.replace(at, kFinalPar.size(), L"}");
  }
  return rtf;
}

// ---------------------------------------------------------------- construction

CInPlaceRichEdit::CInPlaceRichEdit() {
  InitFields();
  // The aids are made when the direction differs from the one recorded for them.
  if (common::TheDirection() != aidsDirectionView_)
    InitInputMethod(common::TheDirection(), InputMethodSlot::CurrentSentence, true);
}

CInPlaceRichEdit::CInPlaceRichEdit(table::IEditGrid& grid, table::IEditGridView* view,
                                   CellRect cell, int firstKey, bool makeAids)
    : grid_(&grid), gridView_(view), firstKey_(firstKey), makeAids_(makeAids) {
  InitFields();
  // An editor opened with key 1 keeps Page Up and Page Down for itself unless Ctrl is held; with
  // another first key they leave the cell.
  exitOnArrows_ = firstKey != 1;
  rect_ = cell;
}

CInPlaceRichEdit::~CInPlaceRichEdit() {
  // Both aids were given this editor, so they go while its other members still exist.
  inputMethod_.reset();
  completion_.reset();
}

void CInPlaceRichEdit::InitFields() {
  protection_ = common::TheSettings().proofMark.On() ? 1 : 0;
  editor_.SetEventMask(editor_.GetEventMask() | rt::ev::Protected | rt::ev::RequestResize);
  // The hook reads the flag at the moment of each request, so lifting protection_ takes effect at
  // once without changing the hook.
  editor_.SetProtectionHook([this](const rt::ProtectionRequest&) { return protection_ == 0; });
  AddCommands();
}

void CInPlaceRichEdit::BeginGridEdit() {
  TakeFocus();
  // The key that opened the cell decides what happens to its content: Tab, Space and the
  // navigation keys select everything, Backspace deletes as if pressed here, and a character
  // selects everything and is then typed over it.
  const int key = firstKey_;
  bool replayed = false;
  // 41: the grid made the editor ahead of any edit; no key to replay.
  if (key == 1 || key == vk::Return || key == kNoFirstKey) {
    // content and caret stay
  } else if (key == vk::Tab || (key >= vk::Space && key <= vk::Down)) {
    editor_.SelectAll();
  } else if (key == vk::Back) {
    ReplayKey(static_cast<wchar_t>(key), false);
    replayed = true;
  } else {
    editor_.SelectAll();
    ReplayKey(static_cast<wchar_t>(key), key >= 128);
    replayed = true;
  }
  // Typing has begun, so the aids are needed now; an edit opened without a replayed key makes none
  // here.
  if (replayed && makeAids_ && common::TheDirection() != aidsDirectionGrid_) {
    InitInputMethod(common::TheDirection(), InputMethodSlot::TableCell, true);
  }
  Redraw();
}

void CInPlaceRichEdit::ReplayKey(wchar_t c, bool ime) {
  (void)ime;
  // Backspace has to go in as a key-down, because OnChar leaves the deletion to that step and just
  // follows with the typing aids.
  if (c == L'\b') {
    OnKeyDown(vk::Back, {});
    return;
  }
  OnChar(c, true);
}

void CInPlaceRichEdit::InitInputMethod(common::Direction direction, InputMethodSlot slot,
                                       bool create) {
  // The old aids go first, so that at most one of the two exists afterwards: an input method for a
  // Chinese target, completion for another target written with spaces, nothing for the rest.
  inputMethod_.reset();
  completion_.reset();
  common::Direction& aidsDirection =
      slot == InputMethodSlot::CurrentSentence ? aidsDirectionView_ : aidsDirectionGrid_;
  if (!create) {
    // The direction is forgotten too, which lets a later comparison with the current one see a
    // difference and ask for new aids.
    aidsDirection = common::Direction();
    return;
  }
  if (direction.Target() == common::Lang::Chinese) {
    if (InputAids().inputMethod) inputMethod_ = InputAids().inputMethod(*this);
    pagingToggle = 0;
    candidateStart = -1;
  } else if (direction.TargetSpaced()) {
    if (InputAids().completion) completion_ = InputAids().completion(*this);
  }
  completionPrefix.clear();
  completionStart = completionEnd = 0;
  aidsDirection = direction;
}

int CInPlaceRichEdit::SetPreferredWords(std::wstring_view words) {
  return inputMethod_ ? inputMethod_->SetPreferredWords(words) : 1;
}

void CInPlaceRichEdit::ReplaceSelection(std::wstring_view text) {
  if (text.empty()) return;
  editor_.ReplaceSel(text, false, rt::Origin::User);
  candidateStart = -1;
  Redraw();
}

bool CInPlaceRichEdit::IsTrackedInsertion() const { return editor::IsTrackedInsertion(editor_); }

std::wstring CInPlaceRichEdit::ContentRtf() const {
  std::wstring rtf;
  editor_.GetRtf(rtf, true);
  return rtf;
}

// ---------------------------------------------------------------- moving over cells

void CInPlaceRichEdit::SaveEdit(int row, int column, const std::wstring& text, CellRect rect,
                                bool show) {
  // Hiding stores nothing: content, row and modified flag stay as they were.
  if (!show) {
    ShowEditor(false);
    MoveEditor(rect);
    return;
  }
  {
    ProtectionLifted lifted(protection_);
    // Another row means storing the present one first, if it was changed, and loading the new text
    // after. For the same row the text given is ignored and just the column and the place change,
    // so unsaved typing survives.
    if (row != row_) {
      // The modified flag, not the undo history: candidate picks and smart deletes leave no
      // undo step and still change the cell.
      if (row_ >= 0 && grid_ && editor_.IsModified()) {
        const std::wstring rtf = ContentRtf();
        // The cell in the grid gets the text before the question is asked, so the typing stays
        // there even when the answer is no.
        grid_->SetItemText(row_, column_, rtf);
        const std::wstring target = CellRtfForCommit(rtf);
        const bool save = autoSave == 1 ||
                          platform::ShowMessage(kAutoSaveQuestion, {}, platform::Buttons::YesNo,
                                                platform::Icon::Question) == platform::Answer::Yes;
        const auto result =
            save && gridView_
                ? gridView_->UpdateSegment(grid_->GetItemText(row_, 1), grid_->GetItemText(row_, 2),
                                           target, row_, L"23", 1)
                : table::SegmentUpdate::Unchanged;
        // A row the document did not take stays changed, as an unsaved one does.
        if (result == table::SegmentUpdate::Failed) {
          platform::ShowMessage(table::RowNotWrittenMessage(row_), {}, platform::Buttons::Ok,
                                platform::Icon::Warning);
        }
        const bool unsaved = !save || result == table::SegmentUpdate::Failed;
        if (unsaved && column == 1) grid_->AddUnsavedFlags(table::kSourceUnsaved);
        if (unsaved && column == 3) grid_->AddUnsavedFlags(table::kTargetUnsaved);
      }
      row_ = row;
      // Loaded while protection is lifted, after the old row's content has been taken out above.
      editor_.SetRtf(text);
    }
    column_ = column;
    ShowEditor(true);
  }
  MoveEditor(rect);
  Redraw();
}

void CInPlaceRichEdit::InsertAtCaret(std::wstring_view text) {
  // The setting may have changed since the editor was made, so the flag is read again before an
  // edit; OnKeyDown and OnChar do the same.
  protection_ = common::TheSettings().proofMark.On() ? 1 : 0;
  const Range sel = editor_.GetSel();
  insertionStart_ = sel.start;
  insertionEnd_ = sel.end;
  Pos at = sel.start;
  if (InProofreading()) {
    ProtectionLifted lifted(protection_);
    // In proofreading mode the new text follows the selection, which stays and is marked deleted;
    // a tracked insertion is really removed, and the new text takes its place.
    at = sel.end;
    if (!sel.Empty()) {
      if (editor::IsTrackedInsertion(editor_)) {
        editor_.Clear(rt::Origin::User);
        at = sel.start;
      } else {
        MarkDeleted(editor_);
      }
    }
    editor_.SetSel(at, at);
    UserFormat(editor_, InsertedFormat());
    editor_.InsertRtfKeepEvents(text);
  } else {
    // Inserting behind the selection first keeps the selection's positions valid for its removal.
    // With 3 to 5 selected and 4 characters inserted, they land at 5 to 9, move to 3 to 7 when the
    // old text goes, and the caret is set to 7.
    editor_.SetSel(sel.end, sel.end);
    editor_.InsertRtfKeepEvents(text);
    if (!sel.Empty()) editor_.ReplaceRangeAt(sel.start, sel.end, std::wstring_view(), true, rt::Origin::User);
  }
  const Pos caret = at + static_cast<Pos>(rt::RtfToPlainText(text).size());
  editor_.SetSel(caret, caret);
  Redraw();
}

// ---------------------------------------------------------------- keys

void CInPlaceRichEdit::ExitToGrid(int key) {
  // Set before the focus moves, so that code run by the focus change can read which key ended the
  // edit.
  exitKey = key;
  if (grid_) grid_->TakeFocus();
}

void CInPlaceRichEdit::CollapseToEnd() {
  const Pos end = editor_.GetSel().end;
  editor_.SetSel(end, end);
}

bool CInPlaceRichEdit::PreTranslateKeyDown(int key, KeyMods mods) {
  // True means the key is used up here and goes no further. The order matters: Alt and Ctrl chords
  // are settled first, so the pop-up handling below sees keys without those modifiers.
  if (mods.alt) {
    // Alt chords never reach the editor; Alt+Up and Alt+Down move the open meaning list.
    if ((key == vk::Up || key == vk::Down) && KeyboardActive() &&
        PopupOpen(PopupSlot::InterPartMeaning) && MeaningKeys()) {
      MeaningKeys()->MoveSelection(PopupSlot::InterPartMeaning, key == vk::Up ? -1 : 1);
    }
    return true;
  }
  if (mods.ctrl && InProofreading() && ProofreadingClipboardKey(key)) return true;
  if (mods.ctrl) return false;
  if (key == vk::Escape && KeyboardActive()) return EscapeKey();
  if (key == vk::Space || key == vk::Return) return SpaceOrEnterKey(key);
  if (key >= '0' && key <= '9') return DigitKey(key, mods.shift);
  if ((key == vk::Prior || key == vk::Next) && KeyboardActive() && inputMethod_ &&
      inputMethod_->PopupVisible()) {
    inputMethod_->Page(key == vk::Next);
    return true;
  }
  if ((key == vk::Up || key == vk::Down) && KeyboardActive()) return UpDownKey(key);
  return false;
}

bool CInPlaceRichEdit::ProofreadingClipboardKey(int key) {
  switch (key) {
    case 'V': ProofPaste(); return true;
    case 'X': ProofCut(); return true;
    case 'C': OnEditCopy(); return true;
    default: return false;
  }
}

// Hides the first visible of the meaning pop-ups, the completion and the candidates; a key
// that hid nothing goes on (a grid editor ends its edit with it).
bool CInPlaceRichEdit::EscapeKey() {
  // One press closes one pop-up, the first open one in this order, so several open pop-ups need
  // several presses.
  for (PopupSlot slot : {PopupSlot::InterPartMeaning, PopupSlot::SourceMeaning,
                         PopupSlot::Completion, PopupSlot::Candidates}) {
    if (!PopupOpen(slot)) continue;
    if (slot == PopupSlot::Candidates) candidateStart = -1;
    HidePopupWindows(slot);
    return true;
  }
  return false;
}

bool CInPlaceRichEdit::SpaceOrEnterKey(int key) {
  if (PopupOpen(PopupSlot::InterPartMeaning)) {
    if (MeaningKeys() && MeaningKeys()->ItemCount(PopupSlot::InterPartMeaning) > 0) {
      MeaningKeys()->OnMeaningSelected(PopupSlot::InterPartMeaning);
      HidePopupWindows(kMeaningPopups);
    } else {
      const std::wstring meaning = MeaningKeys() ? MeaningKeys()->CurrentWordMeaning() : L"";
      if (insertPlainMeaning) insertPlainMeaning(meaning);
      HidePopupWindows(PopupSlot::InterPartMeaning);
    }
    return true;
  }
  if (PopupOpen(PopupSlot::SourceMeaning)) {
    // Without a keys object the count is 0 and the pop-up just closes, which is why the pointer
    // needs no check further down.
    const int count = MeaningKeys() ? MeaningKeys()->ItemCount(PopupSlot::SourceMeaning) : 0;
    if (count <= 0) {
      HidePopupWindows(PopupSlot::SourceMeaning);
      return true;
    }
    // With nothing selected in the list the key is not used up here and may still go to the
    // completion or the candidates.
    if (MeaningKeys()->HasSelection(PopupSlot::SourceMeaning)) {
      MeaningKeys()->OnMeaningSelected(PopupSlot::SourceMeaning);
      HidePopupWindows(kMeaningPopups);
      return true;
    }
  }
  // Space does not accept a completion, so a space can still be typed while the list is open.
  if (key == vk::Return && completion_ && completion_->PopupVisible()) {
    completion_->CommitSelection();
    HidePopupWindows(PopupSlot::Completion);
    return true;
  }
  if (inputMethod_ && inputMethod_->PopupVisible()) {
    inputMethod_->CommitSelection();
    // A candidate for the code's leading syllables leaves the rest of the code to choose for.
    if (candidateStart >= 0) return true;
    HidePopupWindows(PopupSlot::Candidates);
    candidateStart = -1;
    CollapseToEnd();
    return true;
  }
  if (key == vk::Return && candidateStart >= 0) {
    candidateStart = -1;
    CollapseToEnd();
    return true;
  }
  return false;
}

bool CInPlaceRichEdit::DigitKey(int key, bool shifted) {
  // Keys 1 to 9 give the indexes 0 to 8, and 0 gives 9, the tenth entry.
  const int index = key == '0' ? 9 : key - '1';
  if (inputMethod_ && inputMethod_->PopupVisible()) {
    // A shifted digit key types a mark ("(" and ")" on most layouts), never a digit: it picks
    // no candidate.
    if (shifted) return false;
    // After a digit code the next digit is part of the code.
    if (digitCodeMark) {
      // The mark holds for one digit: it is cleared as this one is let through to be typed.
      digitCodeMark = false;
      return false;
    }
    // A digit picks only among the candidates of a letter code; after a mark it goes in as
    // typed, the mark staying as it was typed.
    const Pos caret = editor_.GetSel().end;
    if (candidateStart < 0 || candidateStart > caret ||
        !HoldsLetter(editor_.TextRange(candidateStart, caret))) {
      CollapseToEnd();
      HidePopupWindows(PopupSlot::Candidates);
      candidateStart = -1;
      return false;
    }
    return inputMethod_->Pick(index);
  }
  for (PopupSlot slot : {PopupSlot::InterPartMeaning, PopupSlot::SourceMeaning}) {
    if (!PopupOpen(slot)) continue;
    // A digit beyond the list, such as 7 with four meanings, inserts nothing, leaves the pop-up
    // open and is still used up.
    if (MeaningKeys() && index < MeaningKeys()->ItemCount(slot)) {
      MeaningKeys()->SelectItem(slot, index);
      if (slot == PopupSlot::InterPartMeaning) MeaningKeys()->MoveInterPartSelection(index);
      MeaningKeys()->InsertSelectedMeaning(slot);
      HidePopupWindows(kMeaningPopups);
    }
    return true;
  }
  return false;
}

bool CInPlaceRichEdit::UpDownKey(int key) {
  const int delta = key == vk::Up ? -1 : 1;
  if (inputMethod_ && inputMethod_->PopupVisible()) {
    pagingToggle = 0;
    inputMethod_->MoveSelection(delta);
    return true;
  }
  for (PopupSlot slot : {PopupSlot::InterPartMeaning, PopupSlot::SourceMeaning}) {
    if (!PopupOpen(slot)) continue;
    // The selection moves, but the key is not used up and goes on to OnKeyDown, which spares the
    // meaning pop-ups for navigation keys.
    if (MeaningKeys()) MeaningKeys()->MoveSelection(slot, delta);
    return false;
  }
  if (completion_ && completion_->PopupVisible()) {
    completion_->MoveSelection(delta);
    return true;
  }
  return false;
}

bool CInPlaceRichEdit::OnKeyDown(int key, KeyMods mods) {
  common::SetLastViewKey(key);
  SetKeyboardActive(true);
  // Work left over from an earlier key must not run after this one.
  afterKey_ = 0;
  if (IsGridEditor() && (key == vk::Prior || key == vk::Next) && (exitOnArrows_ || mods.ctrl)) {
    ExitToGrid(key);
    return true;
  }
  protection_ = common::TheSettings().proofMark.On() ? 1 : 0;
  // Comes before the smart deletion below, so in proofreading mode Delete and Backspace get the
  // chance to mark text first.
  if (InProofreading() && ProofreadingKey(key)) return true;
  if (ImeOn() && ChineseTarget() && InputMethodKey(key)) return true;
  if (!IsNavigationKey(key) && key != vk::Delete && !mods.ctrl && !mods.alt && !mods.shift) {
    HidePopupWindows(kMeaningPopups);
  }
  if (!VuPlusPlusOn()) return false;
  const bool done = SmartDelete(key);
  // A Ctrl chord other than a move types nothing: the selection Ctrl+A made over everything
  // stays as it is for the Delete or BackSpace that follows.
  if (mods.ctrl && !IsNavigationKey(key)) afterKey_ = 0;
  return done;
}

bool CInPlaceRichEdit::ProofreadingKey(int key) {
  if (key != vk::Delete && key != vk::Back) return false;
  ProtectionLifted lifted(protection_);
  const bool done = key == vk::Delete ? ProofDelete(editor_) : ProofBackspace(editor_);
  if (done) Redraw();
  return done;
}

// The candidate pop-up owns its paging and moving keys; any other key ends the code's selection.
bool CInPlaceRichEdit::InputMethodKey(int key) {
  if (inputMethod_ && inputMethod_->PopupVisible()) {
    if (key == vk::Prior || key == vk::Next || key == vk::Up || key == vk::Down) return true;
    CollapseToEnd();
    HidePopupWindows(PopupSlot::Candidates);
  }
  if (candidateStart >= 0 && missMark == 1) {
    CollapseToEnd();
    HidePopupWindows(PopupSlot::Candidates);
  }
  return false;
}

// The VU++ smart delete. Delete and Backspace are carried out here; other keys are left to the
// control and the unit clean-up follows its handling (RunAfterKey).
bool CInPlaceRichEdit::SmartDelete(int key) {
  const std::wstring t = editor_.Text();
  const Pos len = static_cast<Pos>(t.size());
  const Range sel = editor_.GetSel();
  const bool deleting = key == vk::Delete || key == vk::Back;
  const auto noteSelection = [this] {
    rememberedSelStart = editor_.GetSel().start;
    rememberedSelEnd = editor_.GetSel().end;
  };
  // Everything is selected, or the text is empty: no unit can be cut in half, so the text is
  // replaced without the checks below. Other keys leave the selection as it is and return before
  // afterKey_ is set, so no caret repair follows.
  if (sel.start == 0 && sel.end >= len) {
    if (deleting) {
      editor_.ReplaceSel(L"", false, rt::Origin::User);
      if (unitRangeDeleted) unitRangeDeleted(0, len);
      Redraw();
    }
    noteSelection();
    return deleting;
  }
  if (!deleting) {
    afterKey_ = key;
    return false;
  }
  // The view's mirror judges a selection as the translator made it, before it is trimmed or
  // made whole here: a refusal is its one message.
  if (!sel.Empty() && unitRangeCheck && !unitRangeCheck(sel.start, sel.end, true)) return true;
  const auto markAt = [&](Pos p) { return p >= 0 && p < len && t[static_cast<std::size_t>(p)] == kBoundaryMark; };
  if (sel.Empty()) {
    // The character the key would take. If it is a boundary mark with a unit's end before it or a
    // unit's start after it, the caret steps over it: with a mark at 20 behind a unit, Backspace
    // at 21 goes to 20 and deletes nothing.
    const Pos neighbour = key == vk::Back ? sel.start - 1 : sel.start;
    const bool ofUnit = markAt(neighbour) &&
                        ((neighbour >= 2 && t.compare(static_cast<std::size_t>(neighbour - 2), 2, L"/}") == 0) ||
                         t.compare(static_cast<std::size_t>(neighbour + 1), 2, L"{\\") == 0);
    if (ofUnit) {
      const Pos to = key == vk::Back ? sel.start - 1 : sel.start + 1;
      editor_.SetSel(to, to);
      Redraw();
      return true;
    }
    if (const std::optional<Pos> past = PastHiddenUnitEdge(key == vk::Back, sel.start, t)) {
      editor_.SetSel(*past, *past);
      Redraw();
      return true;
    }
    // The character the control would take, past hidden text.
    const Pos one = editor_.VisibleNeighbour(key == vk::Back);
    if (one >= 0 && unitRangeCheck && !unitRangeCheck(one, one + 1, false)) return true;
  } else if (sel.end - sel.start == 1 && markAt(sel.start)) {
    // A selected mark next to a unit is kept as well; the key collapses the selection to the side
    // it moves towards.
    const bool touchesUnit = (sel.start > 0 && t[static_cast<std::size_t>(sel.start - 1)] == L'}') ||
                             (sel.end < len && t[static_cast<std::size_t>(sel.end)] == L'{');
    if (touchesUnit) {
      const Pos to = key == vk::Back ? sel.start : sel.end;
      editor_.SetSel(to, to);
      Redraw();
      return true;
    }
  } else {
    Pos start = sel.start, end = sel.end;
    TrimBoundaryMarks(start, end, t);
    if (end > start) {
      // A selection that cannot be made whole is not deleted: half a unit would leave a hidden
      // head without its end in the text.
      const std::optional<UnitSelection> whole =
          AdjustSelectionToUnits(start, end, editor_.TextRange(start, end), t);
      if (!whole) {
        WarnBrokenUnit();
        return true;
      }
      editor_.SetSel(whole->start, whole->end);
    }
  }
  // Noted before the deletion, because unitRangeDeleted is told the range in positions of the old
  // text. Without a visible neighbour the range starts below 0, and the test after the deletion
  // keeps it from being reported.
  Range gone = editor_.GetSel();
  if (gone.Empty()) {
    const Pos one = editor_.VisibleNeighbour(key == vk::Back);
    gone = {one, one + 1};
  }
  if (key == vk::Back) {
    editor_.DeleteBackward();
  } else {
    editor_.DeleteForward();
  }
  // Must follow the deletion: a target emptied by it takes its whole unit along.
  CleanUpUnitAt(true);
  if (unitRangeDeleted && gone.start >= 0 && gone.end <= len && editor_.TextLength() < len)
    unitRangeDeleted(gone.start, gone.end);
  Redraw();
  return true;
}

void CInPlaceRichEdit::RunAfterKey() {
  const int key = afterKey_;
  if (key == 0) return;
  afterKey_ = 0;
  if (IsNavigationKey(key)) {
    KeepCaretOutOfUnit(key);
  } else {
    CleanUpUnitAt();
  }
  Redraw();
}

// After a key the caret is taken out of the unit it stands in, to the unit's start; a unit whose
// target was emptied goes with its two marks. A deletion inside a target leaves the caret where
// it deleted, so that the next Backspace or Delete takes the next character of that target.
void CInPlaceRichEdit::CleanUpUnitAt(bool afterDeletion) {
  const std::wstring t = editor_.Text();
  const std::optional<EnclosingUnit> unit =
      FindEnclosingUnit(editor_.GetSel().start, editor_.GetSel().end, t);
  if (!unit) return;
  const Pos s = unit->start, e = unit->end;
  const bool targetEmpty = unit->targetEmpty;
  if (afterDeletion && !targetEmpty) {
    rememberedSelStart = editor_.GetSel().start;
    rememberedSelEnd = editor_.GetSel().end;
    return;
  }
  ProtectionLifted lifted(protection_);
  // With marks at 9 and 20 around a unit from 10 to 20, removing it brings the marks to 9 and 10.
  // Both then go, and the caret lands at 9. A unit that stays still has its brace at s, so its
  // marks are not touched.
  if (targetEmpty) editor_.ReplaceRangeAt(s, e, std::wstring_view(), false, rt::Origin::User);
  const std::wstring now = editor_.Text();
  const Pos n = static_cast<Pos>(now.size());
  if (s > 0 && s < n && now[static_cast<std::size_t>(s - 1)] == kBoundaryMark &&
      now[static_cast<std::size_t>(s)] == kBoundaryMark) {
    editor_.ReplaceRangeAt(s - 1, s + 1, std::wstring_view(), false, rt::Origin::User);
    editor_.SetSel(s - 1, s - 1);
  } else {
    editor_.SetSel(s, s);
  }
  rememberedSelStart = rememberedSelEnd = editor_.GetSel().start;
}

// A caret moved into a unit leaves it in the direction it moved, so the keys can pass a unit;
// a selection made with the keys is checked by the command that uses it.
void CInPlaceRichEdit::KeepCaretOutOfUnit(int key) {
  const Range sel = editor_.GetSel();
  if (!sel.Empty()) return;
  const std::optional<EnclosingUnit> unit = FindEnclosingUnit(sel.start, sel.end, editor_.Text());
  if (!unit) return;
  // For a unit from 10 to 20, moving right into it ends at 20 and moving left into it ends at 10.
  const Pos to = IsForwardMotion(key) ? unit->end : unit->start;
  if (to != sel.start) editor_.SetSel(to, to);
}

bool CInPlaceRichEdit::OnChar(wchar_t c, bool replayed) {
  SetKeyboardActive(true);
  // The follow-up of the last key comes first, so the character goes in at the repaired caret
  // position.
  RunAfterKey();
  // These end the edit in a grid cell; in the current-sentence view Tab and Enter pass the
  // control-character test below and are typed as text.
  if (IsGridEditor() && (c == L'\t' || c == L'\r' || c == 27)) {
    ExitToGrid(c == 27 ? vk::Escape : c);
    return true;
  }
  if (c == L'\b') {
    // The key-down has deleted; the aids follow the shorter code or word.
    RunTypingAids(c, replayed);
    return true;
  }
  if (c < 32 && c != L'\t' && c != L'\r') return false;
  // A character typed over a selection replaces it, so the selection must keep units whole.
  if (!editor_.GetSel().Empty() && !GuardSelection(true)) return true;
  protection_ = common::TheSettings().proofMark.On() ? 1 : 0;
  {
    ProtectionLifted lifted(protection_);
    // What the character replaces and how it looks must be settled before it is typed.
    PrepareTyping();
    editor_.TypeText(std::wstring(1, c));
  }
  if (inputMethod_ && inputMethod_->PopupVisible() && ImeOn()) {
    CollapseToEnd();
    HidePopupWindows(PopupSlot::Candidates);
  }
  HidePopupWindows(kMeaningPopups);
  // Runs after the old candidates are closed and the character is in the text, so the aids see the
  // word as it now stands.
  RunTypingAids(c, replayed);
  Redraw();
  return true;
}

void CInPlaceRichEdit::OnKillFocus() {
  // The font dialog the editor opened takes the focus for a while: the edit goes on under it.
  if (fontDialogOpen_) return;
  // Just the source and target cells are stored; an editor without a grid ends here too.
  if (!grid_ || (column_ != 1 && column_ != 3)) return;
  const std::wstring cell = CellRtfForFocusLoss(ContentRtf());
  // Read early, since the save commands below clear the flag.
  const bool changed = editor_.IsModified();
  grid_->SetItemText(row_, column_, cell);
  ShowEditor(false);
  grid_->SetTimer(table::kRefreshTimer, table::kRefreshDelayMs);
  if (column_ == 3) {
    // A target is stored on each loss of focus that gets this far, changed or not.
    OnCommand(ipe::SaveChanges);
    return;
  }
  // A click elsewhere is no reason to translate again: only a changed source is.
  if (changed) OnCommand(ipe::SaveAndTranslate);
  // The row is the present one, so SaveEdit neither stores nor loads: it sets the column to 1 and
  // shows the editor again at its old place.
  SaveEdit(row_, 1, cell, rect_, true);
}

void CInPlaceRichEdit::OnRequestResize() {
  if (!grid_ || column_ <= 0 || !EditorHasFocus()) return;
  if (column_ == 1 && !EditorShown()) return;
  // The grid measures its own cells, so it needs the current text before the heights are asked
  // for.
  grid_->SetItemText(row_, column_, ContentRtf());
  const int needed = std::max(grid_->CellNeededHeight(row_, 3), grid_->CellNeededHeight(row_, 1));
  // Differences up to 5 are let pass: an editor 40 high with 44 needed keeps its row, with 46
  // needed the row is set to 46.
  if (std::abs(needed - EditorHeight()) > 5) {
    grid_->SetRowHeight(row_, needed);
    grid_->SetTimer(table::kRefreshTimer, table::kRefreshDelayMs);
  }
  grid_->AddUnsavedFlags((column_ + 1) / 2);
}

bool CInPlaceRichEdit::OnMouseWheel() {
  if (!IsGridEditor() || !grid_) return false;
  grid_->TakeFocus();
  return true;
}

// Composed text is typed text: in proofreading mode it replaces nothing and comes marked.
void CInPlaceRichEdit::OnComposition(bool starting) {
  if (!starting) {
    protection_ = protectionBeforeComposition_;
    return;
  }
  // The composed text replaces the selection as typing does; one that would cut a unit stays.
  if (!editor_.GetSel().Empty() && !GuardSelection(true)) CollapseToEnd();
  rememberedSelStart = editor_.GetSel().start;
  rememberedSelEnd = editor_.GetSel().end;
  // Noted before the lift below, so the end of the composition puts back the flag's real value and
  // not the lifted 0.
  protectionBeforeComposition_ = protection_;
  ProtectionLifted lifted(protection_);
  PrepareTyping();
}

// What a typed character replaces and the format it takes: in proofreading mode the selection
// stays marked deleted (a marked insertion goes) and the text comes red and underlined.
void CInPlaceRichEdit::PrepareTyping() {
  if (InProofreading()) {
    if (!editor_.GetSel().Empty()) RemoveOrMarkSelection(editor_);
    UserFormat(editor_, InsertedFormat());
  } else {
    UserFormat(editor_, PlainTypingFormat(true));
  }
}

// ---------------------------------------------------------------- clipboard

bool CInPlaceRichEdit::CopySelection() { return CopySelectedText(editor_); }

bool CInPlaceRichEdit::PasteClipboard() { return PasteClipboardText(editor_); }

bool CInPlaceRichEdit::CanPaste() const {
  platform::Clipboard& clipboard = platform::GetClipboard();
  if (!clipboard.Open()) return false;
  const bool has = clipboard.GetText().has_value();
  clipboard.Close();
  return has;
}

// Steps of the guard: marks trimmed off the ends (when asked), then the selection snapped to
// whole units and selected. False (after the message) when it cannot be made whole.
bool CInPlaceRichEdit::GuardSelection(bool trimMarks, int* units) {
  const std::wstring t = editor_.Text();
  Pos start = editor_.GetSel().start, end = editor_.GetSel().end;
  if (units) *units = 0;
  // Nothing to guard without VU++ or without a selection; the count then stays 0.
  if (!VuPlusPlusOn() || end <= start || GuardPassesUnchanged(start, end, t)) return true;
  if (trimMarks) TrimBoundaryMarks(start, end, t);
  const std::optional<UnitSelection> whole =
      AdjustSelectionToUnits(start, end, editor_.TextRange(start, end), t);
  if (!whole) return WarnBrokenUnit();
  if (units) *units = whole->unitCount.value_or(0);
  editor_.SetSel(whole->start, whole->end);
  return true;
}

bool CInPlaceRichEdit::MayDragSelection() {
  // A drag would move text away without marking it deleted, so proofreading mode allows none.
  if (InProofreading()) return false;
  return GuardSelection(true);
}

bool CInPlaceRichEdit::MayDropAt(Pos at) const {
  if (!VuPlusPlusOn()) return true;
  const std::optional<EnclosingUnit> unit = FindEnclosingUnit(at, at, editor_.Text());
  // A drop at either edge is outside the unit: for one from 10 to 20, 10 and 20 are allowed and 15
  // is refused.
  return !unit || at <= unit->start || at >= unit->end;
}

// ---------------------------------------------------------------- character formatting

void CInPlaceRichEdit::ToggleBold() {
  ToggleFormat(editor_, cmd::ID_CHAR_BOLD, SharedFormatToggles());
}
void CInPlaceRichEdit::ToggleItalic() {
  ToggleFormat(editor_, cmd::ID_CHAR_ITALIC, SharedFormatToggles());
}
void CInPlaceRichEdit::ToggleUnderline() {
  ToggleFormat(editor_, cmd::ID_CHAR_UNDERLINE, SharedFormatToggles());
}
void CInPlaceRichEdit::ToggleHighlight() {
  ToggleFormat(editor_, cmd::ID_CHAR_HIGHLIGHT, SharedFormatToggles());
}
void CInPlaceRichEdit::ToggleRed() {
  ToggleFormat(editor_, cmd::ID_CHAR_COLOR, SharedFormatToggles());
}
void CInPlaceRichEdit::ToggleStrikeout() {
  ToggleFormat(editor_, cmd::ID_CHAR_STRIKEOUT, SharedFormatToggles());
}
void CInPlaceRichEdit::ToggleSuperscript() {
  ToggleFormat(editor_, cmd::ID_CHAR_SUPERSCRIPT, SharedFormatToggles());
}
void CInPlaceRichEdit::ToggleSubscript() {
  ToggleFormat(editor_, cmd::ID_CHAR_SUBSCRIPT, SharedFormatToggles());
}

void CInPlaceRichEdit::ApplyRibbonFontName() {
  editor::ApplyFontName(editor_, EditorClient().FormatBoxText(cmd::ID_COMBO_FONTNAME_CLASSIC));
}
void CInPlaceRichEdit::ApplyRibbonFontSize() {
  ApplyFontSizeTwips(editor_, FontSizeTwipsOfBox(cmd::ID_COMBO_FONTSIZE_CLASSIC));
}
void CInPlaceRichEdit::ApplyFontName() {
  editor::ApplyFontName(editor_, EditorClient().FormatBoxText(cmd::ID_COMBO_FONTNAME));
}
void CInPlaceRichEdit::ApplyFontSize() {
  ApplyFontSizeTwips(editor_, FontSizeTwipsOfBox(cmd::ID_COMBO_FONTSIZE));
}

void CInPlaceRichEdit::OnEditCut() {
  if (!GuardSelection(true)) return;
  if (protection_ == 0) {
    // The text is cleared once the copy has succeeded, so a failed copy loses nothing.
    if (CopySelection()) editor_.Clear(rt::Origin::User);
  } else if (!editor_.GetSel().Empty()) {
    ProtectionLifted lifted(protection_);
    CopySelection();
    RemoveOrMarkSelection(editor_);
  }
  Redraw();
}

void CInPlaceRichEdit::OnEditCopy() {
  ProtectionLifted lifted(protection_);
  CopySelection();
}

void CInPlaceRichEdit::ProofPaste() {
  ProtectionLifted lifted(protection_);
  if (!editor_.GetSel().Empty()) RemoveOrMarkSelection(editor_);
  // Read after the old selection is dealt with, because that can move the caret. A paste of 3
  // characters at 5 is then marked from 5 to 8.
  const Pos at = editor_.GetSel().start;
  if (PasteClipboard()) {
    const Pos end = editor_.GetSel().end;
    if (end > at) MarkInserted(editor_, {at, end});
    editor_.SetSel(end, end);
  }
  Redraw();
}

void CInPlaceRichEdit::ProofCut() {
  if (editor_.GetSel().Empty()) return;
  // Text that was itself a tracked insertion really goes; other text is copied, marked deleted and
  // left standing, with the caret behind it.
  if (editor::IsTrackedInsertion(editor_)) {
    OnEditCut();
    return;
  }
  ProtectionLifted lifted(protection_);
  CopySelection();
  MarkDeleted(editor_);
  CollapseToEnd();
  Redraw();
}

void CInPlaceRichEdit::OnEditPaste() {
  if (protection_ == 0) {
    PasteClipboard();
    Redraw();
    return;
  }
  ProofPaste();
}

void CInPlaceRichEdit::OnEditClear() {
  if (protection_ == 0) {
    editor_.Clear(rt::Origin::User);
  } else if (!editor_.GetSel().Empty()) {
    ProtectionLifted lifted(protection_);
    if (editor::IsTrackedInsertion(editor_)) {
      editor_.Clear(rt::Origin::User);
    } else {
      MarkDeleted(editor_);
      CollapseToEnd();
    }
  }
  Redraw();
}

// ---------------------------------------------------------------- commands

void CInPlaceRichEdit::SaveChanges() {
  if (!grid_) return;
  const std::wstring rtf = CellRtfForCommit(ContentRtf());
  if (column_ == 3) {
    grid_->CommitRowToDocument(L"", L"", rtf);
  } else {
    grid_->CommitRowToDocument(rtf, L"", L"");
  }
  // Keeps a later row change from storing the same text again, as SaveEdit acts on this flag.
  editor_.SetModified(false);
}

void CInPlaceRichEdit::SaveAndTranslate() {
  if (!grid_) return;
  grid_->CommitRowAndTranslate(CellRtfForCommit(ContentRtf()), L"", L"");
  editor_.SetModified(false);
}

void CInPlaceRichEdit::ConfirmSentence() {
  if (!grid_ || !gridView_) return;
  const std::wstring matchValue = doc::MatchFieldCode(grid_->GetCurrentRowText(2), 10);
  // A confirm the quality check stopped stores nothing.
  const std::optional<table::SegmentTexts> confirmed =
      gridView_->ConfirmCurrentSentence(matchValue, row_);
  if (!confirmed) return;
  // Without a document nothing is saved here; the texts go over as plain text, stripped of their
  // RTF.
  if (doc::IDocServices* document = Document()) {
    document->SavePairToTM(rt::RtfToPlainText(confirmed->source),
                           rt::RtfToPlainText(confirmed->target));
  }
}

void CloudTranslateFromEditor(const std::wstring& text, int row, int purpose) {
  doc::IDocServices* document = Document();
  cloud::ICloudServices* cloud = document ? document->Links().cloud : nullptr;
  if (!cloud) return;
  cloud->CloudTranslateForCommand(text, row, purpose);
}

void CInPlaceRichEdit::CloudCommand(int id, int purpose, bool selectionOnly) {
  (void)id;
  std::wstring text;
  if (selectionOnly) {
    text = editor_.GetSelText();
  } else {
    // Reading the whole content uses the selection, so the earlier one is lost and the caret ends
    // at the start.
    editor_.SelectAll();
    text = editor_.GetSelText();
    editor_.SetSel(0, 0);
  }
  text = Trimmed(text);
  if (text.empty()) return;
  CloudTranslateFromEditor(text, row_, purpose);
}

void CInPlaceRichEdit::SplitAtCaret() {
  if (!grid_) return;
  const Pos caret = editor_.GetSel().end;
  const Pos len = editor_.TextLength();
  // Both halves must hold something: with 10 characters a caret at 4 gives 0 to 4 and 4 to 10,
  // while a caret at 0 or 10 does nothing.
  if (caret < 1 || caret >= len) return;
  // Both halves are read before the tail is cut off below.
  const std::wstring before = editor_.GetRangeRtf(0, caret, true);
  const std::wstring after = editor_.GetRangeRtf(caret, len, true);
  editor_.SetSel(caret, len);
  // The tail also lands on the clipboard, and it stays in the cell when that copy fails.
  if (CopySelection()) editor_.Clear(rt::Origin::User);
  grid_->SplitSentenceAtCaret(before, after);
}

void CInPlaceRichEdit::RunFontDialog() {
  FontChoice choice;
  choice.format = editor_.GetCharFormat();
  choice.autoBackground = !choice.format.Has(cf::BackColor) || choice.format.Is(cf::AutoBackColor);
  choice.background = choice.format.backColor;
  choice.script = choice.format.Is(cf::Superscript) ? 1 : choice.format.Is(cf::Subscript) ? 2 : 0;
  // The dialog takes the focus, and without this flag OnKillFocus would store the cell and hide
  // the editor meanwhile. It has to be cleared on both answers, hence before the test.
  fontDialogOpen_ = true;
  const bool ok = ChooseFont(choice);
  fontDialogOpen_ = false;
  if (!ok) return;
  rt::CharFormat format = choice.format;
  // Protection stays as it is in the text, and raised or lowered script is applied as an offset:
  // choice 1 gives 60, choice 2 gives -60 and none gives 0.
  format.mask &= ~(cf::Protected | cf::Superscript | cf::Subscript);
  format.mask |= cf::Offset;
  format.offset = choice.script == 1 ? 60 : choice.script == 2 ? -60 : 0;
  ProtectionLifted lifted(protection_);
  if (!editor_.GetSel().Empty()) {
    editor_.SetBackColor(choice.background, choice.autoBackground);
    editor_.SetCharFormat(format, rt::FormatScope::Selection, true, rt::Origin::User);
  } else {
    editor_.SetCharFormat(format, rt::FormatScope::Word, true, rt::Origin::User);
  }
  Redraw();
}

void CInPlaceRichEdit::AddCommands() {
  const auto always = [](app::CommandState&) {};
  const auto withSelection = [this](app::CommandState& s) { s.enabled = !editor_.GetSelText().empty(); };
  const auto canUndo = [this](app::CommandState& s) { s.enabled = editor_.CanUndo(); };
  commands_.Add(ipe::UndoOnce, [this] { editor_.Undo(); Redraw(); }, canUndo);
  commands_.Add(ipe::UndoAll, [this] { while (editor_.Undo()) {} Redraw(); }, canUndo);
  // The editor's own cut and copy and the program's serve alike.
  for (int id : std::initializer_list<int>{ipe::Cut, cmd::ID_EDIT_CUT})
    commands_.Add(id, [this] { OnEditCut(); }, withSelection);
  for (int id : std::initializer_list<int>{ipe::Copy, cmd::ID_EDIT_COPY})
    commands_.Add(id, [this] { OnEditCopy(); }, withSelection);
  commands_.Add(ipe::Paste, [this] { OnEditPaste(); },
                [this](app::CommandState& s) { s.enabled = CanPaste(); });
  commands_.Add(ipe::Clear, [this] { OnEditClear(); }, withSelection);
  commands_.Add(ipe::SelectAll, [this] { editor_.SelectAll(); Redraw(); }, always);
  commands_.Add(ipe::FontDialog, [this] { RunFontDialog(); }, always);
  commands_.Add(ipe::Split, [this] { SplitAtCaret(); }, always);
  commands_.Add(ipe::RevokeDrop, [this] { OnRevokeDrop(); }, always);
  commands_.Add(ipe::SaveChanges, [this] { SaveChanges(); }, always);
  commands_.Add(ipe::SaveAndTranslate, [this] { SaveAndTranslate(); }, always);
  commands_.Add(ipe::Confirm, [this] { ConfirmSentence(); }, always);
  commands_.Add(ipe::SourceSelectionToFrench,
                [this] { CloudCommand(ipe::SourceSelectionToFrench, ipe::Confirm, true); }, always);
  for (int id : {1001, 1003}) commands_.Add(id, [] {}, always);
  const auto checked = [](int id) {
    return [id](app::CommandState& s) { UpdateFormatToggle(SharedFormatToggles(), id, s); };
  };
  for (int id : {cmd::ID_CHAR_BOLD, cmd::ID_CHAR_ITALIC, cmd::ID_CHAR_UNDERLINE,
                 cmd::ID_CHAR_HIGHLIGHT, cmd::ID_CHAR_COLOR, cmd::ID_CHAR_STRIKEOUT,
                 cmd::ID_CHAR_SUPERSCRIPT, cmd::ID_CHAR_SUBSCRIPT}) {
    commands_.Add(id, [this, id] { ToggleFormat(editor_, id, SharedFormatToggles()); Redraw(); },
                  checked(id));
  }
  commands_.Add(cmd::ID_COMBO_FONTNAME, [this] { ApplyFontName(); Redraw(); }, always);
  commands_.Add(cmd::ID_COMBO_FONTSIZE, [this] { ApplyFontSize(); Redraw(); }, always);
}

bool CInPlaceRichEdit::OnCommand(int id) {
  // Confirm is kept out of the range so that it reaches its own command in the table. Of the other
  // ids, 1512 sends the selection, 1305 and 10 the whole content; the id also serves as the
  // purpose.
  const bool selectionCloud = (id >= 1200 && id <= 1261 && id != ipe::Confirm) ||
                              (id >= 1500 && id <= 1561);
  const bool contentCloud = (id >= 1300 && id <= 1361) || (id >= 1400 && id <= 1461) ||
                            (id >= 9 && id <= 11);
  if (selectionCloud || contentCloud) {
    CloudCommand(id, id, selectionCloud);
    return true;
  }
  return commands_.OnCommand(id);
}

bool CInPlaceRichEdit::OnUpdateCommand(int id, app::CommandState& state) {
  // The lock is tested first and covers the editor's own edit ids; the program's cut and copy ids
  // are still judged by their handlers in the table.
  if (editMenuLocked != 0) {
    for (int edit : {ipe::UndoOnce, ipe::UndoAll, ipe::Cut, ipe::Copy, ipe::Paste, ipe::Clear,
                     ipe::SelectAll}) {
      if (id == edit) {
        state.enabled = false;
        return true;
      }
    }
  }
  if ((id >= 1200 && id <= 1262) || (id >= 1300 && id <= 1561) || (id >= 9 && id <= 11)) {
    state.enabled = true;
    return true;
  }
  return commands_.OnUpdateCommand(id, state);
}

std::vector<app::CommandItem> CInPlaceRichEdit::BuildContextMenu() const {
  using app::Cmd;
  using app::Sep;
  using app::Sub;
  const bool hasSelection = editor_.GetSelectionType() != rt::sel::Empty;
  const auto languages = [](int base, bool frenchOwnId) {
    std::vector<app::CommandItem> items;
    for (const Language& l : kLanguages) {
      // French has an id of its own in the source selection menu; its entry in the command table
      // passes Confirm as the purpose.
      const int id = frenchOwnId && l.offset == 5 ? ipe::SourceSelectionToFrench : base + l.offset;
      items.push_back(Cmd(id, l.name));
    }
    return items;
  };
  std::vector<app::CommandItem> menu;
  menu.push_back(Sub(L"编辑:", {Cmd(ipe::UndoOnce, L"撤销上次 (&Z)"), Cmd(ipe::UndoAll, L"撤销全部 (&U)"),
                               Sep(), Cmd(ipe::Cut, L"剪切     (&X)"), Cmd(ipe::Copy, L"复制     (&C)"),
                               Cmd(ipe::Paste, L"粘贴     (&V)"), Cmd(ipe::Clear, L"清空     (&T)"),
                               Sep(), Cmd(ipe::SelectAll, L"全选     (&A)")}));
  menu.push_back(
      Sub(L"字体:",
          {Cmd(cmd::ID_CHAR_BOLD, L"粗体 (&B)"), Cmd(cmd::ID_CHAR_ITALIC, L"斜体 (&I)"),
           Cmd(cmd::ID_CHAR_UNDERLINE, L"下划线     (&U)"),
           Cmd(cmd::ID_CHAR_HIGHLIGHT, L"高亮     (&H)"), Cmd(cmd::ID_CHAR_COLOR, L"红色     (&R)"),
           Cmd(cmd::ID_CHAR_SUPERSCRIPT, L"上标     (&S)"),
           Cmd(cmd::ID_CHAR_SUBSCRIPT, L"下标     (&T)"),
           Cmd(cmd::ID_CHAR_STRIKEOUT, L"删除线     (&O)")}));
  menu.push_back(Cmd(ipe::FontDialog, L"字体对话框...(&F)"));
  // Column 1 offers the source's commands and column 3 the target's; the last submenu is the
  // target's for any other column too.
  if (column_ == 1) {
    menu.push_back(Cmd(ipe::SaveAndTranslate, L"保存修改并重新翻译(&T)"));
    menu.push_back(Sep());
    if (hasSelection) {
      menu.push_back(Sub(L"所选内容参考云翻译成:", languages(ipe::SourceSelectionBase, true)));
      menu.push_back(Sep());
    }
    menu.push_back(Cmd(ipe::TranslateSource, L"原文云翻译(&C)"));
  }
  if (column_ == 3) {
    for (app::CommandItem item : {Sep(), Cmd(ipe::SaveChanges, L"保存修改(&S)"),
                                  Cmd(ipe::Confirm, L"确认(记忆)本句(&O)"), Sep()}) {
      menu.push_back(std::move(item));
    }
    if (hasSelection) {
      menu.push_back(Sub(L"所选内容参考云翻译成:", languages(ipe::TargetSelectionBase, false)));
      menu.push_back(Sep());
    }
    menu.push_back(Cmd(ipe::BackTranslateTarget, L"译文反向云翻译(&R)"));
  }
  if (column_ == 1) {
    menu.push_back(Sub(L"原文参考云翻译成:", languages(ipe::SourceBase, false)));
    menu.push_back(Sep());
    menu.push_back(Cmd(ipe::Split, L"拆分(当前光标之后另分成一句）    (&D)"));
  } else {
    menu.push_back(Sub(L"译文参考云翻译成:", languages(ipe::TargetBase, false)));
  }
  return menu;
}

}  // namespace editor
