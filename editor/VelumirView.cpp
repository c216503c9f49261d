/*
 * Carries out what the translator does by hand in the bilingual text: typing, deleting, cutting
 * and pasting, revisions, marks, and the state of the format buttons. Commands arrive through the
 * table that AddCommands fills, keys and mouse events through the On... methods, and both act on
 * the one shared editor. In proofreading mode an edit first strikes out or removes the selection,
 * then puts in the new text and marks it as inserted. Revisions and marks are not stored apart:
 * they are read back from the character formats, so searches walk the document's runs. Searches
 * pass their result on as the editor's selection, which the resolving and unmarking methods then
 * act on.
 */
#include "editor/VelumirView.h"

#include <algorithm>

#include "common/CommandId.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "editor/FormatCommands.h"
#include "editor/RichTextReplace.h"
#include "editor/VisiblePopups.h"
#include "platform/Clipboard.h"
#include "platform/ui.h"
#include "richtext/segments/MarkupPaste.h"
#include "richtext/segments/SelectionDisplay.h"
#include "services/CommandItem.h"
#include "services/ICommandTarget.h"
#include "services/IEditorClient.h"
#include "services/TargetInsertModes.h"
#include "services/editor/IPopupWindow.h"

namespace cmd = common::cmd;

namespace editor {

using rt::CharFormat;
using rt::Pos;
using rt::Range;
namespace cf = rt::cf;

namespace {

// One value for the whole program, not one per view: activating another view overwrites it.
int lastActiveEditor = 0;

// A revision exists only as formatting: the proof red together with underline or strikeout. Red
// alone is no revision, and a run with both effects counts as an insertion because underline is
// tested first.
RevisionKind RevisionKindOf(const CharFormat& f) {
  if (!IsProofRed(f)) return RevisionKind::None;
  if (f.Is(cf::Underline)) return RevisionKind::Inserted;
  if (f.Is(cf::Strikeout)) return RevisionKind::Deleted;
  return RevisionKind::None;
}

// The back colour counts only while the automatic flag is off, so both are tested.
bool IsMarked(const CharFormat& f) {
  return !f.Is(cf::AutoBackColor) && f.backColor == kMarkColor;
}

// A run of characters of one kind and its kind; Kind{}: there is none.
template <typename Kind>
struct KindRun {
  Kind kind{};
  Range run;
};

// The first run of characters of one kind (kindOf other than Kind{}) at or after from, within
// the text.
template <typename Kind>
KindRun<Kind> FirstRunFrom(const rt::Editor& editor, Pos from, Kind (*kindOf)(const CharFormat&)) {
  // Neighbouring runs of one kind are joined, since a revision may be split by other formats such
  // as bold. With from 5 and inserted runs [3,8) and [8,12), the answer is [5,12): the start is
  // clipped to from, the end to the text length.
  const rt::Document& d = editor.Doc();
  const Pos n = editor.TextLength();
  if (from < 0) from = 0;
  if (from >= n) return {};
  for (std::size_t i = d.RunIndexAt(from); i < d.RunCount(); ++i) {
    const rt::RunInfo r = d.Run(i);
    if (r.start >= n) return {};
    const Kind k = kindOf(*r.format);
    // Kind{} stands for "nothing of interest" (RevisionKind::None, or false for marks), so a
    // kindOf function must answer it for ordinary text.
    if (k == Kind{}) continue;
    Pos end = std::min(r.end, n);
    for (std::size_t j = i + 1; j < d.RunCount(); ++j) {
      const rt::RunInfo next = d.Run(j);
      if (next.start >= n || kindOf(*next.format) != k) break;
      end = std::min(next.end, n);
    }
    return {k, {std::max(r.start, from), end}};
  }
  return {};
}

// The format of a selection as one attribute's probe reads it: known only when uniform.
bool UniformlyOn(const CharFormat& f, std::uint32_t effect) { return f.Has(effect) && f.Is(effect); }

void Inform(std::wstring_view text) {
  platform::ShowMessage(text, msg::kCaption, platform::Buttons::Ok, platform::Icon::Information);
}

}  // namespace

int LastActiveEditor() { return lastActiveEditor; }
void SetLastActiveEditor(int which) { lastActiveEditor = which; }

// Only the first "%d" is replaced, and a text without one comes back unchanged. With 12, "共 %d 个"
// becomes "共 12 个".
std::wstring WithCount(std::wstring_view text, int count) {
  std::wstring out(text);
  const std::size_t at = out.find(L"%d");
  if (at != std::wstring::npos) out.replace(at, 2, std::to_wstring(count));
  return out;
}

FormatState FormatStateFor(const CharFormat& format, const rt::ParaFormat& paragraph,
                           bool previousRed) {
  FormatState s;
  s.bold = format.Is(cf::Bold);
  s.italic = format.Is(cf::Italic);
  s.underline = format.Is(cf::Underline);
  s.strikeout = format.Is(cf::Strikeout);
  s.superscript = format.Is(cf::Superscript);
  s.subscript = format.Is(cf::Subscript);
  // Any back colour that is not automatic counts here, not just kMarkColor.
  s.highlighted = !format.Is(cf::AutoBackColor);
  if (format.Is(cf::AutoColor)) {
    s.red = false;
  } else if (format.color == kProofRed) {
    s.red = true;
  } else {
    s.red = previousRed;
  }
  // At most one of the three flags is set; an alignment other than these leaves all three off.
  s.left = paragraph.alignment == rt::Align::Left;
  s.center = paragraph.alignment == rt::Align::Center;
  s.right = paragraph.alignment == rt::Align::Right;
  return s;
}

CVelumirView::CVelumirView(rt::Editor& editor, const rt::seg::SentenceSettings& settings)
    : editor_(editor), segments_(editor, settings) {
  // The hooks go in before any edit can come from this view, so the markup guard covers its first
  // change. The event bits are added to the mask by OR, which keeps those already asked for.
  editor_.SetProtectionHook(rt::MarkupGuardHook());
  editor_.SetPasteHook(rt::seg::MarkupPasteHook());
  editor_.SetEventMask(editor_.GetEventMask() | rt::ev::Change | rt::ev::Protected);
  changeListener_ =
      editor_.AddChangeListener([this](const rt::ChangeEvent& change) { OnEditChange(change); });
  AddCommands();
}

// The listener captured this, so it must be removed before the view goes away while the editor
// lives on. The destructor is also defined here because the unique_ptr member needs the complete
// RichTextReplace, which the header only declares.
CVelumirView::~CVelumirView() { editor_.RemoveListener(changeListener_); }

void CVelumirView::InitialUpdate() {
  InsertGuideSentence();
  // The inserted hint moves the caret, so it is set back to the start afterwards.
  editor_.SetSel(0, 0);
}

// ---------------------------------------------------------------- the document's operations

// The document reads the RTF of what was found from the selection itself.
rt::seg::FoundSentence CVelumirView::GetNextSentence(bool withRtf) {
  (void)withRtf;
  return segments_.GetNextSentence(nullptr);
}

bool CVelumirView::ConfirmSegment(const std::wstring& targetRtf, std::wstring_view matchField,
                                  bool caretOnPair, bool protect) {
  (void)protect;  // the marks are always written protected
  // A copy is handed on, so the caller's string stays as it was whatever the segment operation
  // does with it.
  std::wstring target = targetRtf;
  segments_.ConfirmSegment(target, matchField, caretOnPair);
  return true;
}

void CVelumirView::Activate() {
  TakeFocus();
  OnActivated();
}

// The program's own writes (the segment operations, loading a file) are no edits of the
// translator's: only a user's change before the current sentence blocks the next confirm.
void CVelumirView::OnEditChange(const rt::ChangeEvent& change) {
  if (change.origin != rt::Origin::User) return;
  // The selection's end tells where the edit took place. With the current sentence starting at 40,
  // an edit that leaves the end at 11 sets the flag, and one that leaves it at 50 does not. A
  // start of 0 has nothing before it. The flag is only set here; SetEditedBeforeSentence clears
  // it.
  const Pos s = rt::seg::LastSelStart();
  if (s > 0 && editor_.GetSel().end <= s) editedBefore_ = true;
}

// ---------------------------------------------------------------- guide hint

void CVelumirView::InsertGuideSentence() {
  // The pending flag makes the hint go in once per request: it is cleared after the insertion, and
  // OnGuideHintCommand sets it again to get another. The write has Program origin, so OnEditChange
  // does not take it for the translator's edit.
  if (!common::TheSettings().guideSentencePending) return;
  editor_.SetSel(0, 0);
  editor_.ReplaceSel(GuideHintText(common::TheDirection()) + L"\r\n", true, rt::Origin::Program);
  common::TheSettings().guideSentencePending = false;
  Redraw();
}

void CVelumirView::OnGuideHintCommand() {
  common::TheSettings().guideSentencePending = true;
  InsertGuideSentence();
}

// ---------------------------------------------------------------- keys and mouse

bool CVelumirView::OnKeyDown(int key) {
  // The key is noted before the mode test, so the rest of the program learns of it outside
  // proofreading too.
  common::SetLastViewKey(key);
  if (!InProofreading()) return false;
  if (key == vk::Delete) return ProofDelete(editor_);
  if (key == vk::Back) return ProofBackspace(editor_);
  return false;
}

bool CVelumirView::OnChar(wchar_t c) {
  if (!InProofreading()) return false;
  // Backspace is character 8 and would fall under the control-character test below, which hands
  // characters back to the control; it must be caught first or the control would delete once more.
  if (c == L'\b') return true;  // the key-down dealt with it
  if (c < 32 && c != L'\r' && c != L'\t') return false;
  return ProofChar(c);
}

// Composed text takes the format set at the caret, so the selection has to be dealt with and the
// inserted format set before composing starts. Setting the format first would apply it to the
// selected text instead.
void CVelumirView::OnCompositionStart() {
  if (InProofreading()) {
    if (!editor_.GetSel().Empty()) RemoveOrMarkSelection(editor_);
    UserFormat(InsertedFormat());
    return;
  }
  UserFormat(PlainTypingFormat(false));
}

void CVelumirView::OnLeftButtonUp() {
  // SyncFormat keeps the old alignment flags when the selection's alignment is mixed. Clearing
  // them first makes a click on such a selection show no alignment, whereas a navigation key keeps
  // the earlier one.
  format_.left = format_.center = format_.right = false;
  SyncFormat();
}

void CVelumirView::OnKeyUp(int key) {
  switch (key) {
    case vk::Prior: case vk::Next: case vk::Left: case vk::Up: case vk::Right: case vk::Down:
      SyncFormat();
      break;
    default:
      break;
  }
}

void CVelumirView::OnMouseMove() { HidePopups(PopupSlot::InterPartMeaning); }

void CVelumirView::SyncFormat() {
  const CharFormat format = editor_.GetCharFormat();
  const rt::ParaFormat paragraph = editor_.GetParaFormat();
  // Without the ribbon the frame's controls get the formats directly and format_ is not
  // recomputed.
  if (!common::TheSettings().Ribbon()) {
    EditorClient().SyncFormatControls(format, paragraph);
    return;
  }
  ShowFormatInRibbonBoxes(format);
  // An attribute missing from the mask is not uniform over the selection, so the paragraph's
  // alignment value says nothing here and the old flags are put back below.
  const bool keepAlignment = !paragraph.Has(rt::pf::Alignment);
  const FormatState old = format_;
  format_ = FormatStateFor(format, paragraph, old.red);
  if (keepAlignment) {
    format_.left = old.left;
    format_.center = old.center;
    format_.right = old.right;
  }
}

// ---------------------------------------------------------------- proofreading

bool CVelumirView::ProofChar(wchar_t c) {
  // The order matters: the old text is struck out or removed while it is still selected, then the
  // inserted format is set at the caret, and only then is the character typed, so that it takes
  // that format.
  if (!editor_.GetSel().Empty()) RemoveOrMarkSelection(editor_);
  UserFormat(InsertedFormat());
  editor_.TypeText(std::wstring(1, c));
  return true;
}

bool CVelumirView::ReplaceWithRevision(std::wstring_view text) {
  // Asked first: striking the old text through must not go ahead of a refused insertion.
  if (!editor_.CanReplaceSel(rt::Origin::User)) return false;
  // With an empty selection there is no old text to keep, so the text goes in by a plain
  // replacement.
  if (!InProofreading() || editor_.GetSel().Empty()) {
    const bool replaced = editor_.ReplaceSel(text, true, rt::Origin::User);
    Redraw();
    return replaced;
  }
  RemoveOrMarkSelection(editor_);
  // Read after the old text was dealt with, because that step decides where the caret stands. If
  // it is 20 and five characters go in, the selection ends at 25 and [20,25) is marked as
  // inserted.
  const Pos at = editor_.GetSel().start;
  if (!editor_.ReplaceSel(text, true, rt::Origin::User)) return false;
  const Pos end = editor_.GetSel().end;
  MarkInserted(editor_, {at, end});
  editor_.SetSel(end, end);
  Redraw();
  return true;
}

// ---------------------------------------------------------------- revisions and marks

RevisionKind CVelumirView::FindNextRevision(Pos from) {
  // A position inside a revision finds the rest of that run, so a caller that wants the next one
  // must pass the end of the current one.
  const auto [kind, run] = FirstRunFrom(editor_, from, RevisionKindOf);
  if (kind == RevisionKind::None) {
    Inform(msg::kNoRevisionFound);
    editor_.SetSel(from, from);
    searchFound_ = false;
    return RevisionKind::None;
  }
  editor_.SetSel(run.start, run.end);
  searchFound_ = true;
  return kind;
}

bool CVelumirView::IsRevisionAtCaret() const {
  const Range sel = editor_.GetSel();
  CharFormat f;
  if (sel.Empty()) {
    if (sel.start >= editor_.TextLength()) return false;
    f = editor_.Doc().FormatAt(sel.start);
    // GetCharFormat marks in its mask which attributes are uniform. A single character is uniform
    // in all of them, so the mask is filled to let both cases pass the same tests below.
    f.mask = cf::All;
  } else {
    f = editor_.GetCharFormat();
  }
  // For a selection the colour and one effect must each be uniform. An inserted run selected
  // together with a deleted one is red throughout, but neither effect holds for all of it, so the
  // answer is false.
  if (!f.Has(cf::Color) || !IsProofRed(f)) return false;
  return UniformlyOn(f, cf::Underline) || UniformlyOn(f, cf::Strikeout);
}

bool CVelumirView::ResolveSelected(RevisionKind kind, bool accept) {
  const CharFormat f = editor_.GetCharFormat();
  if (!f.Has(cf::Color) || !IsProofRed(f)) return false;
  const Range sel = editor_.GetSel();
  // Rejecting an insertion (true != false) and accepting a deletion (false != true) take the text
  // out; accepting an insertion and rejecting a deletion keep it and take off only the revision's
  // look.
  const bool remove = (kind == RevisionKind::Inserted) != accept;
  if (remove) {
    editor_.Clear(rt::Origin::User);
    editor_.SetSel(sel.start, sel.start);
  } else {
    const std::uint32_t effect = kind == RevisionKind::Inserted ? cf::Underline : cf::Strikeout;
    // The mask names just the revision's own effect and the colour, so bold, italic or a mark on
    // the text survive.
    UserFormat(FormatChange(effect | cf::Color, cf::AutoColor));
    editor_.SetSel(sel.end, sel.end);
  }
  Redraw();
  return true;
}

bool CVelumirView::ResolveRevision(bool accept) {
  Range sel = editor_.GetSel();
  if (!IsRevisionAtCaret()) {
    if (sel.Empty()) return false;
    const CharFormat f = editor_.GetCharFormat();
    const RevisionKind kind = UniformlyOn(f, cf::Underline)   ? RevisionKind::Inserted
                              : UniformlyOn(f, cf::Strikeout) ? RevisionKind::Deleted
                                                              : RevisionKind::None;
    return kind != RevisionKind::None && ResolveSelected(kind, accept);
  }
  Pos p = sel.start;
  while (p > 0 && RevisionKindOf(editor_.Doc().FormatAt(p - 1)) != RevisionKind::None) --p;
  const RevisionKind kind = FindNextRevision(p);
  return kind != RevisionKind::None && ResolveSelected(kind, accept);
}

// Each run is its own undo step; a run the guard refuses is passed over, so the walk always
// moves on.
int CVelumirView::ResolveAll(bool accept) {
  // The walk sets the selection for each run; this object covers the display for as long as the
  // function runs.
  rt::seg::SelectionDisplay hidden(editor_);
  editor_.SetSel(0, 0);
  int count = 0;
  Pos from = 0;
  while (true) {
    const RevisionKind kind = FindNextRevision(from);
    if (kind == RevisionKind::None) break;
    const Range run = editor_.GetSel();
    // ResolveSelected answers true even when the guard refused its change, so the document's
    // revision number is compared to see whether anything happened.
    const std::uint64_t before = editor_.Revision();
    editor_.StopGroupTyping();
    ResolveSelected(kind, accept);
    // A run the guard refused is still there: go on after it.
    if (editor_.Revision() == before) {
      from = run.end;
      continue;
    }
    ++count;
    // ResolveSelected leaves the caret where the search must go on. For a run [10,15) that is 10
    // when the text was removed, since the following text has moved there, and 15 when it was
    // kept.
    from = editor_.GetSel().start;
  }
  ShowCount(accept ? msg::kAcceptedCount : msg::kRejectedCount, count);
  return count;
}

void CVelumirView::ShowCount(std::wstring_view text, int count) { Inform(WithCount(text, count)); }

void CVelumirView::Mark() {
  if (editor_.GetSelText().empty()) {
    if (platform::ShowMessage(msg::kSelectToMark, msg::kCaption, platform::Buttons::YesNo,
                              platform::Icon::Question) == platform::Answer::Yes)
      OpenFindDialog();
    return;
  }
  const CharFormat f = editor_.GetCharFormat();
  // Only a selection whose back colour is automatic throughout is marked; one that is partly
  // marked or has another highlight is left as it is.
  if (!f.Has(cf::BackColor) || !f.Is(cf::AutoBackColor)) return;
  CharFormat mark;
  mark.mask = cf::BackColor;
  mark.backColor = kMarkColor;
  UserFormat(mark);
  Redraw();
}

void CVelumirView::Unmark() {
  const CharFormat f = editor_.GetCharFormat();
  if (!f.Has(cf::BackColor) || !IsMarked(f)) return;
  UserFormat(FormatChange(cf::BackColor, cf::AutoBackColor));
  Redraw();
  // Leaving the caret behind the run lets NextMark, which searches from the selection's end, move
  // on. RemoveAllMarks relies on this.
  const Pos end = editor_.GetSel().end;
  editor_.SetSel(end, end);
}

bool CVelumirView::NextMark() {
  rt::seg::SelectionDisplay hidden(editor_);
  const Range sel = editor_.GetSel();
  // Starting at the selection's end means that repeated calls step from mark to mark instead of
  // finding the selected one again.
  const auto [marked, run] = FirstRunFrom(editor_, sel.end, IsMarked);
  if (!marked) {
    Inform(msg::kNoMarkBelow);
    editor_.SetSel(sel.start, sel.start);
    searchFound_ = false;
    return false;
  }
  editor_.SetSel(run.start, run.end);
  searchFound_ = true;
  return true;
}

bool CVelumirView::PreviousMark() {
  rt::seg::SelectionDisplay hidden(editor_);
  const Range sel = editor_.GetSel();
  const rt::Document& d = editor_.Doc();
  const Pos p = std::min(sel.start, editor_.TextLength());
  if (p > 0) {
    // The index is unsigned, so the loop starts one too high and lowers it within the test: from
    // run 4 it starts at 5, visits 4 down to 0 and stops without wrapping round.
    for (std::size_t i = d.RunIndexAt(p - 1) + 1; i-- > 0;) {
      const rt::RunInfo r = d.Run(i);
      if (!IsMarked(*r.format)) continue;
      // The found stretch ends no later than the old selection's start. With that start at 30 and
      // marked runs [20,25) and [25,35), the selection becomes [20,30).
      const Pos end = std::min(r.end, p);
      Pos start = r.start;
      while (i > 0 && IsMarked(*d.Run(i - 1).format)) start = d.Run(--i).start;
      editor_.SetSel(start, end);
      searchFound_ = true;
      return true;
    }
  }
  Inform(msg::kNoMarkAbove);
  editor_.SetSel(sel.end, sel.end);
  searchFound_ = false;
  return false;
}

int CVelumirView::RemoveAllMarks() {
  // NextMark starts from the selection, so the caret goes to the top first or marks above it would
  // be missed. Its last call, which finds nothing, shows its own message before the count appears.
  editor_.SetSel(0, 0);
  int count = 0;
  while (NextMark()) {
    editor_.StopGroupTyping();
    Unmark();
    const Range after = editor_.GetSel();
    if (!after.Empty()) editor_.SetSel(after.end, after.end);  // refused: step over the run
    ++count;
  }
  ShowCount(msg::kUnmarkedCount, count);
  return count;
}

// ---------------------------------------------------------------- clipboard

bool CVelumirView::CopySelection() { return CopySelectedText(editor_); }

bool CVelumirView::PasteClipboard() { return PasteClipboardText(editor_); }

void CVelumirView::OnEditCopy() { CopySelection(); }

// A cut the guard refuses leaves the clipboard alone.
void CVelumirView::OnEditCut() {
  if (!editor_.GetSel().Empty() && !editor_.CanReplaceSel(rt::Origin::User)) {
    platform::GetUi().Beep();
    return;
  }
  if (!InProofreading()) {
    // The text is deleted only after a successful copy, so a failed one does not lose it.
    if (CopySelection()) editor_.Clear(rt::Origin::User);
    Redraw();
    return;
  }
  if (editor_.GetSel().Empty()) return;
  CopySelection();
  // Takes the place of Clear, so that cut text can stay in the document as a struck-through
  // deletion.
  RemoveOrMarkSelection(editor_);
  Redraw();
}

void CVelumirView::OnEditPaste() {
  if (!InProofreading()) {
    PasteClipboard();
    Redraw();
    return;
  }
  if (!editor_.GetSel().Empty()) RemoveOrMarkSelection(editor_);
  const Pos at = editor_.GetSel().start;
  if (!PasteClipboard()) return;
  const Pos end = editor_.GetSel().end;
  // The pasted length is known only from the caret before and after. If nothing went in, both are
  // equal and there is nothing to mark.
  if (end > at) MarkInserted(editor_, {at, end});
  editor_.SetSel(end, end);
  Redraw();
}

void CVelumirView::OnEditPasteSpecial() {
  const std::optional<bool> rich = AskPasteRichText();
  if (!rich) return;
  // The choice is passed through this member because PasteClipboard takes no argument; an override
  // reads it with PastingPlainText(). It is reset after the paste so that an ordinary paste is not
  // limited to plain text. A cancelled question returns before it is touched.
  pastePlain_ = !*rich;
  OnEditPaste();
  pastePlain_ = false;
}

// ---------------------------------------------------------------- dialogs and menus

void CVelumirView::OpenFindDialog() {
  IEditorClient& client = EditorClient();
  if (client.HasFindReplaceDialog()) client.ShowFindReplaceDialog(*this);
}

void CVelumirView::RepeatFind() {
  // Created on first use and kept. The text and options are copied from the dialog's history at
  // each call, so a later search in the dialog is picked up.
  if (!repeatFind_) repeatFind_ = std::make_unique<RichTextReplace>(*this);
  RichTextReplace& find = *repeatFind_;
  find.findText = NewestInHistory(FindHistory());
  find.wholeWord = LastFindOptions().wholeWord;
  find.matchCase = LastFindOptions().matchCase;
  find.direction = FindDirection::Down;
  find.OnFindNext();
}

std::vector<app::CommandItem> CVelumirView::BuildContextMenu() const {
  using app::Cmd;
  using app::Sep;
  std::vector<app::CommandItem> menu;
  // The same test enables the two commands in AddCommands, so the menu offers them just when they
  // can be used.
  if (IsRevisionAtCaret()) {
    menu.push_back(Cmd(cmd::ID_EDIT_MARK_MODIFIED_YES, L"接受修订"));
    menu.push_back(Cmd(cmd::ID_EDIT_MARK_MODIFIED_NO, L"拒绝修订"));
    menu.push_back(Sep());
  }
  menu.push_back(app::Sub(
      L"编辑",
      {Cmd(cmd::ID_EDIT_UNDO, L"撤销上次 (&U)"), Sep(), Cmd(cmd::ID_EDIT_CUT, L"剪切     (&X)"),
       Cmd(cmd::ID_EDIT_COPY, L"复制     (&C)"), Cmd(cmd::ID_EDIT_PASTE, L"粘贴     (&P)"),
       Cmd(cmd::ID_EDIT_CLEAR, L"清空     (&T)"), Cmd(cmd::ID_EDIT_PASTE_GUIDE, L"粘贴引导语")}));
  for (app::CommandItem item :
       {Sep(), Cmd(cmd::ID_CURSENT_COPY_SOURCE, L"复制原文"),
        Cmd(cmd::ID_CURSENT_COPY_TARGET, L"复制译文"), Sep(), Cmd(cmd::ID_EDIT_MARK, L"标记"),
        Cmd(cmd::ID_EDIT_DEMARK, L"撤销标记"), Cmd(cmd::ID_EDIT_DEMARK_ALL, L"撤销所有标记"), Sep(),
        Cmd(cmd::ID_TRANS_ASENT, L"翻译当前句"), Cmd(cmd::ID_TMPP_MATCH, L"匹配当前句"), Sep(),
        Cmd(cmd::IDC_TRANSCLOUD, L"云翻译当前句"),
        Cmd(cmd::ID_TRANSCLOUD_CURRENT_REVERSE, L"云翻译当前句（反向回译）"), Sep()}) {
    // The list's elements are constant, so the loop variable is a copy of its own and may be moved
    // from.
    menu.push_back(std::move(item));
  }
  return menu;
}

std::vector<app::CommandItem> CVelumirView::KeyboardContextMenu() {
  return EditorClient().ContextMenuItems(L"编辑");
}

// ---------------------------------------------------------------- format commands

namespace {

// The toggles are numbers, 1 for on and 0 for off. StateOf is the way back and takes every value
// other than 1 as off.
FormatToggles TogglesOf(const FormatState& s) {
  const auto on = [](bool b) { return b ? 1 : 0; };
  FormatToggles t;
  t.bold = on(s.bold), t.italic = on(s.italic), t.underline = on(s.underline);
  t.strikeout = on(s.strikeout), t.superscript = on(s.superscript), t.subscript = on(s.subscript);
  t.highlight = on(s.highlighted), t.red = on(s.red);
  t.left = on(s.left), t.centred = on(s.center), t.right = on(s.right);
  return t;
}

FormatState StateOf(const FormatToggles& t) {
  FormatState s;
  s.bold = t.bold == 1, s.italic = t.italic == 1, s.underline = t.underline == 1;
  s.strikeout = t.strikeout == 1, s.superscript = t.superscript == 1, s.subscript = t.subscript == 1;
  s.highlighted = t.highlight == 1, s.red = t.red == 1;
  s.left = t.left == 1, s.center = t.centred == 1, s.right = t.right == 1;
  return s;
}

}  // namespace

// The view's own check flags follow its toggles; the fonts come from the box that sent the
// command.
void CVelumirView::AddFormatCommands() {
  for (int id :
       {cmd::ID_CHAR_BOLD, cmd::ID_CHAR_ITALIC, cmd::ID_CHAR_UNDERLINE, cmd::ID_CHAR_HIGHLIGHT,
        cmd::ID_CHAR_COLOR, cmd::ID_CHAR_STRIKEOUT, cmd::ID_CHAR_SUPERSCRIPT,
        cmd::ID_CHAR_SUBSCRIPT, cmd::ID_PARA_LEFT, cmd::ID_PARA_CENTER, cmd::ID_PARA_RIGHT}) {
    commands_.Add(
        id,
        [this, id] {
          // The flags make a round trip: format_ is turned into toggles, the command changes them
          // along with the editor's text, and the result becomes format_ again, which the update
          // handler reads. The id is captured by value because the handler runs long after the
          // loop has ended.
          FormatToggles flags = TogglesOf(format_);
          ToggleMainViewFormat(editor_, id, flags);
          format_ = StateOf(flags);
          Redraw();
        },
        [this, id](app::CommandState& s) { UpdateFormatToggle(TogglesOf(format_), id, s); });
  }
  const auto enabled = [](app::CommandState&) {};
  // Both boxes share one handler; the captured id tells whose text to read.
  for (int id : {cmd::ID_COMBO_FONTNAME_CLASSIC, cmd::ID_COMBO_FONTNAME}) {
    commands_.Add(id, [this, id] {
      ApplyFontName(editor_, EditorClient().FormatBoxText(id));
      Redraw();
    }, enabled);
  }
  for (int id : {cmd::ID_COMBO_FONTSIZE_CLASSIC, cmd::ID_COMBO_FONTSIZE}) {
    commands_.Add(id, [this, id] {
      ApplyFontSizeTwips(editor_, FontSizeTwipsOfBox(id));
      Redraw();
    }, enabled);
  }
}

// ---------------------------------------------------------------- commands

void CVelumirView::AddCommands() {
  // An empty update handler leaves the command's state as it was handed in.
  const auto enabled = [](app::CommandState&) {};
  commands_.Add(cmd::ID_EDIT_MARK_MODIFIED, [] {}, enabled);
  AddFormatCommands();
  commands_.Add(cmd::ID_EDIT_COPY, [this] { OnEditCopy(); }, enabled);
  commands_.Add(cmd::ID_EDIT_CUT, [this] { OnEditCut(); }, enabled);
  commands_.Add(cmd::ID_EDIT_PASTE, [this] { OnEditPaste(); }, enabled);
  commands_.Add(cmd::ID_EDIT_CLEAR, [this] { editor_.Clear(rt::Origin::User); Redraw(); },
                [this](app::CommandState& s) { s.enabled = !editor_.GetSel().Empty(); });
  commands_.Add(cmd::ID_EDIT_UNDO, [this] { editor_.Undo(); Redraw(); },
                [this](app::CommandState& s) { s.enabled = editor_.CanUndo(); });
  commands_.Add(cmd::ID_EDIT_SELECT_ALL, [this] { editor_.SelectAll(); Redraw(); }, enabled);
  // Matches the test in OpenFindDialog, which does nothing when there is no dialog to show.
  const auto findEnabled = [](app::CommandState& s) {
    s.enabled = EditorClient().HasFindReplaceDialog();
  };
  commands_.Add(cmd::ID_EDIT_FIND, [this] { OpenFindDialog(); }, findEnabled);
  commands_.Add(cmd::ID_EDIT_REPLACE, [this] { OpenFindDialog(); }, findEnabled);
  // RepeatFind takes the newest entry of the history, so the command needs at least one entry, and
  // some text to search.
  commands_.Add(cmd::ID_EDIT_REPEAT, [this] { RepeatFind(); }, [this](app::CommandState& s) {
    s.enabled = !FindHistory().empty() && editor_.TextLength() > 0;
  });
  commands_.Add(cmd::ID_EDIT_PASTE_SPECIAL, [this] { OnEditPasteSpecial(); },
                [this](app::CommandState& s) { s.enabled = CanPaste(); });
  commands_.Add(cmd::ID_EDIT_MARK, [this] { Mark(); }, enabled);
  commands_.Add(cmd::ID_EDIT_DEMARK, [this] { Unmark(); }, enabled);
  commands_.Add(cmd::ID_EDIT_MARK_FINDUP, [this] { PreviousMark(); Redraw(); }, enabled);
  commands_.Add(cmd::ID_EDIT_MARK_FINDDOWN, [this] { NextMark(); Redraw(); }, enabled);
  commands_.Add(cmd::ID_EDIT_DEMARK_ALL, [this] { RemoveAllMarks(); Redraw(); }, enabled);
  const auto atRevision = [this](app::CommandState& s) { s.enabled = IsRevisionAtCaret(); };
  // Starts at the selection's end, so a revision already selected is passed over.
  const auto nextRevision = [this] { FindNextRevision(editor_.GetSel().end); Redraw(); };
  commands_.Add(
      cmd::ID_EDIT_MARK_MODIFIED_YES,
      [this, nextRevision] {
        // When there was nothing to resolve at the selection, the command moves to the next
        // revision instead, and a second use can then settle it.
        if (!ResolveRevision(true)) nextRevision();
      },
      atRevision);
  commands_.Add(
      cmd::ID_EDIT_MARK_MODIFIED_NO,
      [this, nextRevision] {
        if (!ResolveRevision(false)) nextRevision();
      },
      atRevision);
  commands_.Add(cmd::ID_EDIT_MARK_MODIFIED_NEXT, nextRevision, enabled);
  commands_.Add(
      cmd::ID_EDIT_MARK_MODIFIED_YESALL,
      [this] {
        AcceptAllRevisions();
        Redraw();
      },
      enabled);
  commands_.Add(
      cmd::ID_EDIT_MARK_MODIFIED_NOALL,
      [this] {
        RejectAllRevisions();
        Redraw();
      },
      enabled);
  commands_.Add(cmd::ID_EDIT_PASTE_GUIDE, [this] { OnGuideHintCommand(); }, enabled);
}

}  // namespace editor
