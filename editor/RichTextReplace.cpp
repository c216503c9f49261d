#include "editor/RichTextReplace.h"

#include <algorithm>

#include "editor/Proofreading.h"
#include "editor/VelumirView.h"
#include "platform/ui.h"
#include "richtext/CharClass.h"
#include "richtext/Editor.h"

namespace editor {

using rt::Pos;
using rt::Range;
namespace cf = rt::cf;

void RememberInHistory(std::vector<std::wstring>& history, std::wstring_view text) {
  if (text.empty()) return;
  std::erase(history, text);
  history.insert(history.begin(), std::wstring(text));
}

std::wstring NewestInHistory(const std::vector<std::wstring>& history) {
  return history.empty() ? std::wstring() : history.front();
}

namespace {

// What the find commands remember during the run.
struct FindMemory {
  std::vector<std::wstring> finds;
  std::vector<std::wstring> replacements;
  FindOptions options;
};

FindMemory& Remembered() {
  static FindMemory memory;
  return memory;
}

}  // namespace

const std::vector<std::wstring>& FindHistory() { return Remembered().finds; }
const std::vector<std::wstring>& ReplaceHistory() { return Remembered().replacements; }
void RememberFind(std::wstring_view text) { RememberInHistory(Remembered().finds, text); }
void RememberReplacement(std::wstring_view text) {
  RememberInHistory(Remembered().replacements, text);
}
void ForgetFindHistory() {
  Remembered().finds.clear();
  Remembered().replacements.clear();
}
FindOptions LastFindOptions() { return Remembered().options; }
void SetLastFindOptions(FindOptions options) { Remembered().options = options; }

namespace {

// The first match in the window that holds no text a revision removed: struck-through
// deleted text only stands to be seen, so a match in it (or reaching into it) is passed over.
bool FindLiveText(const rt::Editor& editor, Pos from, Pos to, std::wstring_view what,
                  std::uint32_t flags, Range* hit) {
  const bool down = (flags & rt::find::Down) != 0;
  while (editor.FindText(from, to, what, flags, hit) >= 0) {
    if (!HoldsDeletedRevision(editor.Doc(), *hit)) return true;
    // On behind (or before) the match's first character: an overlapping match may be live.
    from = down ? hit->start + 1 : hit->end - 1;
  }
  return false;
}

}  // namespace

RichTextReplace::RichTextReplace(CVelumirView& view) : view_(view) {}

void RichTextReplace::Open() {
  findText = NewestInHistory(FindHistory());
  replaceText = NewestInHistory(ReplaceHistory());
  statusText.clear();
  direction = FindDirection::All;
  const rt::Editor& editor = view_.Editor();
  position_ = editor.GetSel().start;
  wrapped_ = false;
  lastHit_ = {-1, -1};
  if (!editor.GetSel().Empty()) findText = editor.GetSelText().substr(0, kFindFieldLimit);
}

void RichTextReplace::OnAllDirection() {
  direction = FindDirection::All;
  position_ = view_.Editor().GetSel().start;
  wrapped_ = false;
}

bool RichTextReplace::EmptyFindText(std::wstring_view message) const {
  if (!findText.empty()) return false;
  platform::ShowMessage(message);
  return true;
}

std::uint32_t RichTextReplace::SearchFlags() const {
  std::uint32_t flags = 0;
  if (matchCase) flags |= rt::find::MatchCase;
  if (wholeWord) flags |= rt::find::WholeWord;
  if (direction != FindDirection::Up) flags |= rt::find::Down;
  return flags;
}

// A hit inside hidden text cannot be selected (the selection collapses to its start); while
// the caret stays there, the next search goes on from the hit, not from the collapsed caret,
// or it would find the same hit for ever.
Range RichTextReplace::SearchSelection() const {
  const Range sel = view_.Editor().GetSel();
  if (sel.Empty() && lastHit_.start >= 0 && sel == leftSel_) return lastHit_;
  return sel;
}

void RichTextReplace::SelectHit(Range hit) {
  view_.Editor().SetSel(hit.start, hit.end);
  lastHit_ = hit;
  leftSel_ = view_.Editor().GetSel();
  found_ = true;
  view_.ShowFindResult();
}

bool RichTextReplace::PastTheEnd(Range sel) const {
  return sel.start < position_ || (wrapped_ && sel == leftSel_);
}

Pos RichTextReplace::RoundEnd() const {
  return position_ + static_cast<Pos>(findText.size()) - 1;
}

// "全部" goes from the selection to the end of the text, then from the start of the text round to
// the remembered start. Behind the end, the search takes every match that begins before the
// remembered start, a match the start lies inside included, and nothing after it, so each match
// is found once in a round.
bool RichTextReplace::FindFromSelection() {
  const rt::Editor& editor = view_.Editor();
  const Range sel = SearchSelection();
  const std::uint32_t flags = SearchFlags();
  const bool pastTheEnd = direction == FindDirection::All && PastTheEnd(editor.GetSel());
  Range hit;
  Pos from = sel.end;
  Pos to = -1;
  if (direction == FindDirection::Up) {
    from = sel.start;
    to = 0;
  } else if (pastTheEnd) {
    to = RoundEnd();
  }
  if (FindLiveText(editor, from, to, findText, flags, &hit)) {
    SelectHit(hit);
    return true;
  }
  found_ = false;
  if (direction != FindDirection::All) {
    platform::ShowMessage(findmsg::kNotFound);
    return false;
  }
  if (position_ >= 1) {
    // Round the end of the text to where the search began.
    from = pastTheEnd ? sel.end : 0;
    if (FindLiveText(editor, from, RoundEnd(), findText, flags, &hit)) {
      wrapped_ = true;
      SelectHit(hit);
      return true;
    }
  }
  wrapped_ = false;
  platform::ShowMessage(findmsg::kDocumentSearched);
  return false;
}

bool RichTextReplace::OnFindNext() {
  if (findText.empty()) {
    found_ = false;
    platform::ShowMessage(findmsg::kEnterFindOrReplace);
    return false;
  }
  RememberFind(findText);
  statusText.clear();
  return FindFromSelection();
}

bool RichTextReplace::ReplaceCurrentMatch() {
  const rt::Editor& editor = view_.Editor();
  const Range sel = editor.GetSel();
  if (sel.Empty() || editor.GetSelText() != findText) return false;
  // Removed text is never replaced again, even when selected by hand.
  if (HoldsDeletedRevision(editor.Doc(), sel)) return false;
  const Pos lengthBefore = editor.TextLength();
  if (!view_.ReplaceWithRevision(replaceText)) return false;
  // The remembered start stays on the same text: a replacement before it moves it, and the
  // match it lay inside is gone, so the round ends where that match began.
  if (sel.end <= position_) {
    position_ += editor.TextLength() - lengthBefore;
  } else if (sel.start < position_) {
    position_ = sel.start;
    wrapped_ = true;
  }
  // Searching up goes on before the replaced text, never into what was put in.
  if (direction == FindDirection::Up) view_.Editor().SetSel(sel.start, sel.start);
  lastHit_ = {-1, -1};
  leftSel_ = editor.GetSel();
  return true;
}

bool RichTextReplace::OnReplace() {
  statusText.clear();
  if (EmptyFindText(findmsg::kEnterFind)) {
    found_ = false;
    return false;
  }
  RememberReplacement(replaceText);
  const bool replaced = ReplaceCurrentMatch();
  OnFindNext();
  return replaced;
}

// Counts what was replaced: a match of another case (found while match case is off) and one
// the markup guard kept are found and passed over, not counted.
int RichTextReplace::OnReplaceAll() {
  statusText.clear();
  if (EmptyFindText(findmsg::kEnterFind)) return 0;
  const Range saved = view_.Editor().GetSel();
  int count = 0;
  do {
    if (OnReplace()) ++count;
  } while (found_);
  view_.Editor().SetSel(saved.start, saved.end);
  view_.ShowFindResult();
  statusText = WithCount(findmsg::kReplacedCount, count);
  ShowCount(statusText);
  return count;
}

bool RichTextReplace::SelectionMatches() const {
  const std::wstring selected = view_.Editor().GetSelText();
  if (HoldsDeletedRevision(view_.Editor().Doc(), view_.Editor().GetSel())) return false;
  return !selected.empty() &&
         (selected == findText || (!matchCase && rt::chars::Folded(selected) == rt::chars::Folded(findText)));
}

void RichTextReplace::MarkCurrentMatch() {
  rt::Editor& editor = view_.Editor();
  const rt::CharFormat f = editor.GetCharFormat();
  rt::CharFormat change;
  const bool automatic = f.Has(cf::BackColor) && f.Is(cf::AutoBackColor);
  if (markFlag_ && automatic) {
    change.mask = cf::BackColor;
    change.backColor = kMarkColor;
  } else if (!markFlag_ && f.Has(cf::BackColor) && !f.Is(cf::AutoBackColor) &&
             f.backColor == kMarkColor) {
    change = FormatChange(cf::BackColor, cf::AutoBackColor);
  }
  if (SelectionMatches() && change.mask != 0) {
    UserFormat(editor, change);
    view_.ShowFindResult();
  }
  OnFindNext();
}

void RichTextReplace::OnMark() {
  statusText.clear();
  if (EmptyFindText(findmsg::kEnterFind)) return;
  markFlag_ = true;
  MarkCurrentMatch();
}

int RichTextReplace::OnMarkAll() {
  statusText.clear();
  if (EmptyFindText(findmsg::kEnterFind)) return 0;
  const Range saved = view_.Editor().GetSel();
  markFlag_ = true;
  int count = 0;
  // A match already selected (the last find's) is marked too, as replace all replaces it.
  if (SelectionMatches()) {
    RememberFind(findText);
    found_ = true;
  } else {
    OnFindNext();
  }
  if (found_) {
    while (found_) {
      MarkCurrentMatch();
      ++count;
    }
    view_.Editor().SetSel(saved.start, saved.end);
    view_.ShowFindResult();
  }
  statusText = WithCount(findmsg::kMarkedCount, count);
  ShowCount(statusText);
  return count;
}

void RichTextReplace::ShowCount(std::wstring_view text) {
  platform::ShowMessage(text, findmsg::kCountCaption, platform::Buttons::Ok,
                        platform::Icon::Information);
}

}  // namespace editor
