// The in-place editor's side of its typing aids and its upkeep after key releases and clicks.
#include <algorithm>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "editor/CurSent.h"
#include "editor/FormatCommands.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/TypingAids.h"
#include "editor/UnitGuards.h"
#include "editor/VelumirView.h"
#include "services/IEditorClient.h"

namespace editor {

using rt::Pos;

namespace {

// The setting and the target language are read at each call, so an input method object can exist
// and still be left out while the target is not Chinese.
bool ImeActive() {
  return common::TheSettings().inputMethod.enabled.On() && common::TheDirection().Target() == common::Lang::Chinese;
}
bool CompletionActive() {
  return common::TheSettings().englishPrompt.On() && common::TheDirection().TargetSpaced();
}
// Leans on the virtual key codes running without a gap from Page Up through End, Home and the
// arrows to Down.
bool IsNavigation(int key) { return key >= vk::Prior && key <= vk::Down; }
// The keys after whose release the format controls follow the caret (not End and Home).
bool SyncsFormat(int key) {
  return key == vk::Prior || key == vk::Next || (key >= vk::Left && key <= vk::Down);
}

}  // namespace

void CInPlaceRichEdit::RunTypingAids(wchar_t c, bool replayed) {
  // The grid's replayed first key ")" stays out of the aids.
  if (replayed && c == L')') return;
  // Having the aid is not enough: it sees a character only while its setting and the target
  // language allow it, so a change of either takes effect at the next character.
  if (inputMethod_ && ImeActive()) inputMethod_->AfterChar(c);
  if (completion_ && CompletionActive()) completion_->AfterChar(c);
}

void CInPlaceRichEdit::ComposeCandidates(std::wstring_view code) {
  // The cast gives null when there is no input method or it is of another class, and the call then
  // does nothing. The list and page calls below work the same way.
  if (auto* ime = dynamic_cast<CChineseInput*>(inputMethod_.get())) ime->ComposeCandidates(code);
}

void CInPlaceRichEdit::SelectPreviousCandidate() {
  if (auto* ime = dynamic_cast<CChineseInput*>(inputMethod_.get())) ime->SelectPreviousCandidate();
}

void CInPlaceRichEdit::SelectNextCandidate() {
  if (auto* ime = dynamic_cast<CChineseInput*>(inputMethod_.get())) ime->SelectNextCandidate();
}

void CInPlaceRichEdit::PageCandidatesUp() {
  if (auto* ime = dynamic_cast<CChineseInput*>(inputMethod_.get())) ime->PageCandidatesUp();
}

void CInPlaceRichEdit::PageCandidatesDown() {
  if (auto* ime = dynamic_cast<CChineseInput*>(inputMethod_.get())) ime->PageCandidatesDown();
}

void CInPlaceRichEdit::ShowCompletions(std::wstring_view word) {
  if (auto* completion = dynamic_cast<CWordCompletion*>(completion_.get())) {
    completion->ShowCompletions(word);
  }
}

void CInPlaceRichEdit::CommitCandidate(std::wstring_view text) {
  if (text.empty()) return;
  // The typed part of the word is replaced, not the current selection. With "hel" at 4 to 7 and
  // the candidate "hello", the caret ends at 9, and the remembered selection and the completion
  // range all collapse to 9, so the next word starts from there.
  editor_.SetSel(completionStart, completionEnd);
  editor_.ReplaceSel(text, false, rt::Origin::User);
  const Pos caret = editor_.GetSel().end;
  editor_.SetSel(caret, caret);
  rememberedSelStart = rememberedSelEnd = caret;
  notedTextLength = editor_.TextLength();
  common::SetLastViewKey(0);
  completionPrefix.clear();
  completionStart = completionEnd = caret;
  Redraw();
}

void CInPlaceRichEdit::ResetTypingState() {
  const rt::Range sel = editor_.GetSel();
  // Only a bare caret forgets the word; with a range selected the completion fields stay. The
  // candidate start is dropped in both cases.
  if (CompletionActive() && sel.Empty()) {
    rememberedSelStart = rememberedSelEnd = sel.start;
    completionStart = completionEnd = sel.start;
    completionPrefix.clear();
  }
  if (ImeActive()) candidateStart = -1;
}

void CInPlaceRichEdit::InsertMeaning(int wordIndex, const std::wstring& sourceWord,
                                     const std::wstring& meaning, const std::wstring& posCode) {
  (void)wordIndex;
  (void)sourceWord;
  (void)posCode;
  if (meaning.empty()) return;
  const rt::Range sel = editor_.GetSel();
  // Noted before the view adapts the text, so that the insertion below replaces what was selected
  // when the meaning was picked.
  rememberedSelStart = sel.start;
  rememberedSelEnd = sel.end;
  notedTextLength = editor_.TextLength();
  std::wstring text = editor_.Text();
  // The comparison and the padding work on a copy without the boundary marks; the editor's own
  // text keeps them.
  std::erase(text, kBoundaryMark);
  const common::Direction direction = common::TheDirection();
  // In a spaced language a text that already is this meaning does not get it a second time, unless
  // the caret stands at the very start.
  if (direction.TargetSpaced() && sel.start != 0 && text == meaning) return;
  std::wstring insert = meaning;
  auto* view = dynamic_cast<CCurSent*>(EditorClient().CurrentSentenceView());
  // Without a current-sentence view the meaning goes in as it is, neither capitalized nor padded.
  if (view) {
    insert = view->CapitalizeAtSentenceStart(sel.start, direction, insert);
    insert = view->PadForInsertion(sel.start, sel.end, direction, insert, text);
  }
  editor_.SetSel(rememberedSelStart, rememberedSelEnd);
  InsertAtCaret(insert);
  common::SetLastViewKey(0);
  rememberedSelStart = editor_.GetSel().start;
  rememberedSelEnd = editor_.GetSel().end;
  notedTextLength = editor_.TextLength();
}

void CInPlaceRichEdit::OnClose() {
  inputMethod_.reset();
  completion_.reset();
}

// ---------------------------------------------------------------- upkeep

// The classic interface's frame does its own sync; with the ribbon the editor takes the focus
// first. An empty paragraph format leaves the alignment flags as they are.
void CInPlaceRichEdit::SyncFormat() {
  if (common::TheSettings().Ribbon()) TakeFocus();
  SyncEditorFormatState(editor_.GetCharFormat(), rt::ParaFormat(), SharedFormatToggles());
}

// A unit is read as mark, "{\", two fields each closed by "|", the target, "/}", mark. With the
// mark at 4 and "{\a|b|c/}" from 5 to 13, a caret at 5 goes to 11, before the "c", and a caret at
// 14 goes to 12, after it.
void CInPlaceRichEdit::PlaceCaretInUnit() {
  const std::wstring t = editor_.Text();
  const Pos n = static_cast<Pos>(t.size());
  Pos s = editor_.GetSel().start, e = editor_.GetSel().end;
  // Positions outside the text read as a null character, so neighbours can be tested at both ends
  // of the text.
  const auto at = [&](Pos p) { return p >= 0 && p < n ? t[static_cast<std::size_t>(p)] : L'\0'; };
  if (s != e) {
    const std::optional<WidenedRange> widened = WidenToUnit(s, e, t);
    // The selection is set only when widening changed it.
    if (widened && (widened->start != s || widened->end != e))
      editor_.SetSel(widened->start, widened->end);
    return;
  }
  // A caret already inside a unit stays where the user put it.
  if (FindEnclosingUnit(s, e, t)) return;
  if (s >= 2 && at(s - 1) == kBoundaryMark && at(s) == L'{' && at(s + 1) == L'\\') {
    const std::size_t first = t.find(L'|', static_cast<std::size_t>(s));
    // If the first bar is missing the second counts as missing too, and the caret does not move.
    const std::size_t second = first == std::wstring::npos ? first : t.find(L'|', first + 1);
    if (second != std::wstring::npos) {
      const Pos to = static_cast<Pos>(second) + 1;
      editor_.SetSel(to, to);
    }
    return;
  }
  if (e >= 2 && at(e - 2) == L'/' && at(e - 1) == L'}' && at(e) == kBoundaryMark) {
    editor_.SetSel(e - 2, e - 2);
  }
}

void CInPlaceRichEdit::OnLButtonUp() {
  if (EditorShown()) {
    TakeFocus();
    SyncFormat();
  }
  if (grid_) grid_->ClearMouseFlag();
  if (common::TheSettings().tmPlusPlus.On()) {
    const rt::Range sel = editor_.GetSel();
    // A selection of the whole text is left as it is; any other caret or range is fitted to the
    // units.
    if (!(sel.start == 0 && sel.end >= editor_.TextLength())) PlaceCaretInUnit();
  }
  // The click forgets the word and ends a composition, as after a meaning insertion.
  ResetTypingState();
  Redraw();
}

void CInPlaceRichEdit::OnKeyUp(int key, KeyMods mods) {
  if (!EditorShown()) {
    common::SetLastViewKey(0);
    return;
  }
  SetKeyboardActive(true);
  Pos s = editor_.GetSel().start, e = editor_.GetSel().end;
  // A reference, so each assignment to r writes the member. It holds the start noted at an earlier
  // event, and comparing it with s tells whether the caret went forward or back.
  Pos& r = rememberedSelStart;
  const bool navigation = IsNavigation(key);
  bool upkeep = false;  // step to the completion upkeep (else the plain end)
  if (common::TheSettings().tmPlusPlus.On()) {
    if (s > r && r >= 0) {
      if (navigation) {
        upkeep = true;
      } else {
        r = s;
        rememberedSelEnd = e;
      }
    } else if (s < r && r >= 0 && !mods.shift) {
      r = s;
      upkeep = navigation;
    } else {
      const Pos length = editor_.TextLength();
      // A selection end two past the text length is pulled back to the length: with length 10, an
      // end of 12 becomes 10.
      if (e == length + 2) {
        editor_.SetSel(s, length);
        e = length;
      }
      r = s;
      rememberedSelEnd = e;
      if (SyncsFormat(key)) {
        SyncFormat();
        PlaceCaretInUnit();
      }
      upkeep = true;
    }
  } else {
    upkeep = true;
  }
  if (upkeep && navigation && CompletionActive()) {
    const rt::Range after = editor_.GetSel();
    // Leaving the word closes its list: with a word at 4 to 7, Left to 3 hides the pop-up and
    // starts an empty word at the caret. Moves within 4 to 7 keep the list and the prefix.
    if (s < completionStart || e > completionEnd) {
      HidePopupWindows(PopupSlot::Completion);
      completionPrefix.clear();
      completionStart = after.start;
      completionEnd = after.end;
    }
    r = s;
    common::SetLastViewKey(0);
    Redraw();
    return;
  }
  // Select-all is the Ctrl+A chord; a released "a" of typing is only a letter.
  if (key == 'A' && mods.ctrl && !mods.shift) editor_.SelectAll();
  if (SyncsFormat(key)) SyncFormat();
  // Read afresh, because select-all or the caret placement may have changed the selection since s
  // and e were taken.
  rememberedSelStart = editor_.GetSel().start;
  rememberedSelEnd = editor_.GetSel().end;
  common::SetLastViewKey(0);
  Redraw();
}

void CInPlaceRichEdit::OnNcActivate() { SetLastActiveEditor(kInPlaceEditorActive); }

void CInPlaceRichEdit::OnSetFocus() { SetLastActiveEditor(kInPlaceEditorActive); }

void CInPlaceRichEdit::OnRevokeDrop() {
  RevokeDrop();
  dropTarget_ = false;
  // The link bit is added to the mask, so the notifications already asked for stay on.
  editor_.SetEventMask(editor_.GetEventMask() | rt::ev::Link);
}

}  // namespace editor
