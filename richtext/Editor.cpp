/*
 * Edits one Document on behalf of a user or program, adding the selection, protection, a length
 * limit, undo and notification. Text edits meet in ReplaceRange, which checks first, then changes
 * the text, moves the selection, records a Step and calls the listeners; SetContent goes its own
 * way and empties the history. Format changes follow the same order in their own methods. With
 * revision tracking on, a user's edit is rebuilt as one fragment of struck and new text and sent
 * through ReplaceRange again under inTrackedEdit_. Undo and Redo exchange a step's saved state
 * with the document's, so one Step serves both directions.
 */
#include "richtext/Editor.h"

#include <algorithm>
#include <atomic>

#include "richtext/CharClass.h"

namespace rt {

namespace {

// A caret between two marks where a text of the segment or raw text goes: an empty target or
// source, or the place between two segments. Typing there changes no mark.
bool BetweenMarks(const Document& doc, Pos p) {
  const Pos length = doc.Length();
  if (p < 0 || p > length) return false;
  // The test p >= m keeps the compared position from going negative near the start of the text.
  const auto before = [&](std::wstring_view mark) {
    const auto m = static_cast<Pos>(mark.size());
    return p >= m && doc.Matches(p - m, mark);
  };
  // A mark must end within the text, so the final paragraph mark is not part of the comparison.
  const auto after = [&](std::wstring_view mark) {
    return p + static_cast<Pos>(mark.size()) <= length && doc.Matches(p, mark);
  };
  // In "{><0}" only position 2 passes: "{>" ends there and "<0}" begins there. One character
  // between the two marks is enough to make this test fail.
  if (before(L"{>") && after(L"<0}")) return true;
  if (before(L"{0>") && after(L"<}")) return true;
  return (before(L"<0}") || before(L"<*}")) && (after(L"{0>") || after(L"{*>"));
}

// Typed text does not inherit these from the character before it: nor a revision mark, which
// only revision tracking sets.
constexpr std::uint32_t kNotInherited =
    cf::Hidden | cf::Protected | cf::Link | cf::Revised | cf::Deleted;

// One flag for the whole program: it is shared by every editor that uses the guard hook, not kept
// per document.
bool& MarkupProtected() {
  static bool on = true;
  return on;
}

}  // namespace

bool ProtectMarkup() { return MarkupProtected(); }
void SetProtectMarkup(bool on) { MarkupProtected() = on; }

// The hook reads the flag when it is asked, so SetProtectMarkup works on hooks already installed.
// While the flag is on, it allows only a pure insertion between two marks; deletions, replacements
// and format changes that reach it are refused.
ProtectionHook MarkupGuardHook() {
  return [](const ProtectionRequest& r) {
    if (!ProtectMarkup()) return true;
    return r.kind == ChangeKind::Text && r.start == r.end && r.document &&
           BetweenMarks(*r.document, r.start);
  };
}

Pos Editor::Insertion::Length() const {
  return fragment ? fragment->Length() : static_cast<Pos>(text.size());
}

Editor::Editor() = default;

Editor::Editor(const CharFormat& defaultFormat) : doc_(defaultFormat) {}

// ---------------------------------------------------------------- content

bool Editor::SetText(std::wstring_view plain, Origin origin) {
  // The plain text goes through a Document so that SetContent does the checks and the reset for
  // both.
  Document content(doc_.DefaultFormat());
  content.AppendText(ToParagraphMarks(plain), doc_.DefaultFormat());
  return SetContent(content, origin);
}

bool Editor::SetContent(const Document& content, Origin origin) {
  if (origin == Origin::User && readOnly_) return false;
  const Pos old = doc_.Length();
  // An editor without text has nothing that could be protected, so the hook is not asked then.
  if (old > 0 && !TextChangeAllowed(0, old, origin)) return false;
  doc_.Replace(0, old, content);
  doc_.SetKeptHead(content.KeptHead());
  const Pos last = content.Length();
  // Replace leaves out the fragment's final mark, so that mark's character and paragraph formats
  // are carried over separately. Without this the last paragraph would keep the old content's
  // format.
  doc_.SetFinalMark(content.FormatAt(last), content.ParaFormatAt(last));
  // The recorded steps hold positions in the text just replaced and could not be applied to the
  // new one.
  EmptyUndoBuffer();
  typing_.reset();
  Changed(origin, ChangeKind::Text, 0, old, doc_.Length());
  // This has to follow Changed, which sets modified_; fresh content counts as unmodified.
  modified_ = false;
  SetSelInternal(Range{0, 0}, true);
  return true;
}

// ---------------------------------------------------------------- selection

void Editor::SetSel(Pos start, Pos end) {
  const Pos len = doc_.Length();
  Range r;
  // A start of -1 gives a caret: with end -1 at the end of the text, otherwise at the end of the
  // present selection, whatever value end has.
  if (start == -1) {
    r.start = r.end = (end == -1) ? len : sel_.end;
  } else {
    // An end of -1 takes in the final mark. With a text of 5 characters, (0, -1) selects [0, 6).
    if (end == -1) end = len + 1;
    if (end < start) std::swap(start, end);
    r.start = std::clamp<Pos>(start, 0, len + 1);
    r.end = std::clamp<Pos>(end, 0, len + 1);
  }
  // A selection may include the final mark but not begin behind it: a start of len + 1 becomes a
  // caret at len.
  if (r.start > len) r.start = r.end = len;
  // A selection of hidden text alone would show nothing, so it shrinks to a caret at its start.
  if (!r.Empty() && doc_.AllHaveEffect(r.start, r.end, cf::Hidden)) r.end = r.start;
  SetSelInternal(r, true);
}

// A real move drops the explicit typing format and ends the run of keystrokes that share an undo
// step; setting the same range again does neither. View listeners hear of each move, the others
// only with notify and ev::SelChange both set.
void Editor::SetSelInternal(Range r, bool notify) {
  if (r == sel_) return;
  sel_ = r;
  typing_.reset();
  typingOpen_ = false;
  const bool owner = notify && (eventMask_ & ev::SelChange);
  // The copy lets a listener add or remove listeners while the loop runs.
  const auto listeners = listeners_;
  for (const Listener& l : listeners)
    if (l.selection && (l.view || owner)) l.selection(sel_);
}

std::uint32_t Editor::GetSelectionType() const {
  if (sel_.Empty()) return sel::Empty;
  const auto objects = static_cast<Pos>(doc_.ObjectsIn(sel_.start, sel_.end).size());
  // An object takes one position, so the rest of the selection is text. Two objects and one letter
  // give Object, MultiObject and Text, but not MultiChar.
  const Pos chars = sel_.Length() - objects;
  std::uint32_t type = sel::Empty;
  if (objects > 0) type |= sel::Object;
  if (objects > 1) type |= sel::MultiObject;
  if (chars > 0) type |= sel::Text;
  if (chars > 1) type |= sel::MultiChar;
  return type;
}

Pos Editor::SnapOutOfHidden(Pos p, bool forward) const {
  const Pos len = doc_.Length();
  p = std::clamp<Pos>(p, 0, len);
  const auto hidden = [&](Pos q) { return q >= 0 && q < len && doc_.FormatAt(q).Is(cf::Hidden); };
  // A position at the edge of hidden text may stay; only one with hidden characters on both sides
  // is moved.
  if (!hidden(p - 1) || !hidden(p)) return p;
  // Hidden text can consist of several runs that differ in other attributes, so the walk goes on
  // until a run that is not hidden.
  std::size_t i = doc_.RunIndexAt(p);
  if (forward) {
    while (i < doc_.RunCount() && doc_.Run(i).format->Is(cf::Hidden)) ++i;
    return i < doc_.RunCount() ? std::min(doc_.Run(i).start, len) : len;
  }
  while (i > 0 && doc_.Run(i - 1).format->Is(cf::Hidden)) --i;
  return doc_.Run(i).start;
}

// ---------------------------------------------------------------- protection

bool Editor::Ask(ChangeKind kind, Pos a, Pos b, Origin origin) const {
  // The hook is called without a test that there is one; callers check protectionHook_ first.
  return protectionHook_(ProtectionRequest{origin, kind, a, b, &doc_});
}

// A caret between two protected characters.
bool Editor::InsideProtected(Pos a) const {
  return a > 0 && doc_.FormatAt(a - 1).Is(cf::Protected) && doc_.FormatAt(a).Is(cf::Protected);
}

bool Editor::TextChangeAllowed(Pos a, Pos b, Origin origin) const {
  if (!protectionHook_ || !(eventMask_ & ev::Protected)) return true;
  // A range counts as touching when any of its characters is protected, a caret only when both
  // neighbours are. Text can therefore be typed at the edge of protected text without a question.
  const bool touches = a < b ? doc_.AnyHasEffect(a, b, cf::Protected) : InsideProtected(a);
  return !touches || Ask(ChangeKind::Text, a, b, origin);
}

// The default format is the format of the whole content: a document holding protected text
// asks first.
bool Editor::DefaultChangeAllowed(Origin origin) const {
  if (!protectionHook_ || !(eventMask_ & ev::Protected)) return true;
  return !doc_.AnyHasEffect(0, doc_.StoryLength(), cf::Protected) ||
         Ask(ChangeKind::CharFormat, 0, doc_.Length(), origin);
}

bool Editor::FormatChangeAllowed(Pos a, Pos b, const CharFormat& change, Origin origin) const {
  if (!protectionHook_ || !(eventMask_ & ev::Protected)) return true;
  // A change of nothing but the protection itself is always allowed.
  bool touches = false;
  // The change is tried on a copy of each protected run's format. Making protected text bold that
  // is bold already alters nothing and asks nothing. The test a < b keeps an empty range from
  // looking at any run.
  for (std::size_t i = doc_.RunIndexAt(a); !touches && a < b && i < doc_.RunCount(); ++i) {
    const RunInfo run = doc_.Run(i);
    if (run.start >= b) break;
    if (!run.format->Is(cf::Protected)) continue;
    CharFormat after = *run.format;
    ApplyCharFormat(after, change);
    // The protection bit is taken out of the difference, so a change that sets or clears only that
    // bit does not count.
    touches = (DifferingAttributes(*run.format, after) & ~cf::Protected) != 0;
  }
  return !touches || Ask(ChangeKind::CharFormat, a, b, origin);
}

// ---------------------------------------------------------------- editing

CharFormat Editor::TypingFormat() const {
  // A format chosen explicitly at the caret wins over the surrounding text and is used as it is,
  // without the filter of kNotInherited.
  if (typing_) {
    CharFormat f = *typing_;
    f.mask = cf::All;
    return f;
  }
  if (!sel_.Empty()) {
    CharFormat f = doc_.FormatAt(sel_.start);
    f.effects &= ~kNotInherited;
    f.mask = cf::All;
    return f;
  }
  return TypingFormatAt(sel_.start);
}

CharFormat Editor::TypingFormatAt(Pos p) const {
  p = std::clamp<Pos>(p, 0, doc_.Length());
  // At the start of a paragraph the character that follows decides, not the mark before it. In
  // "ab\rcd" position 3 takes the format of "c", position 2 that of "b".
  const bool useBefore = p > 0 && doc_.CharAt(p - 1) != kParagraphMark;
  Pos from = useBefore ? p - 1 : p;
  // Between two protected characters (a text emptied between two marks) typing takes the look
  // of the paragraph's last unprotected text before it, not the marks'.
  if (useBefore && InsideProtected(p)) {
    const Pos paraStart = doc_.Paragraph(doc_.ParagraphIndexAt(p)).start;
    for (std::size_t i = doc_.RunIndexAt(p - 1);; --i) {
      const RunInfo run = doc_.Run(i);
      // A run that ends at or before paraStart belongs wholly to earlier paragraphs. If the search
      // stops here, from is still p - 1 and the protected character's look is used after all.
      if (run.end <= paraStart) break;
      if (!run.format->Is(cf::Protected)) {
        // The run ends behind paraStart, so its last character lies in this paragraph even when
        // the run began in an earlier one.
        from = std::min(run.end, p) - 1;
        break;
      }
      // The index is unsigned: going below 0 would wrap round to a huge value.
      if (i == 0) break;
    }
  }
  CharFormat f = doc_.FormatAt(from);
  f.effects &= ~kNotInherited;
  f.mask = cf::All;
  return f;
}

bool Editor::ReplaceSel(std::wstring_view text, bool canUndo, Origin origin) {
  // Converted before the length is taken, so the limit counts what is really inserted: "a\r\nb" is
  // 3 characters, not 4.
  const std::wstring marks = ToParagraphMarks(text);
  return ReplaceRange(sel_.start, sel_.end, Insertion{nullptr, marks, TypingFormat()}, canUndo,
                      origin, StepKind::Other);
}

bool Editor::CanReplaceSel(Origin origin) const {
  if (origin == Origin::User && readOnly_) return false;
  return TextChangeAllowed(sel_.start, sel_.end, origin);
}

bool Editor::Paste(Document content, Origin origin) {
  if (origin == Origin::User && readOnly_) return false;
  // The hook comes before the limit and the protection are looked at; when it returns false, the
  // paste ends with no change made here.
  if (pasteHook_ && !pasteHook_(doc_, sel_, content)) return false;
  return InsertFragment(content, true, origin);
}

bool Editor::PasteText(std::wstring_view text, Origin origin) {
  // Without a hook the short way through ReplaceSel will do; with one the text is wrapped in a
  // Document, so that the hook is given the same kind of content as for a rich paste.
  if (!pasteHook_) return ReplaceSel(text, true, origin);
  const CharFormat format = TypingFormat();
  Document content(doc_.DefaultFormat());
  // This comes before AppendText because appended paragraph marks copy the final mark's paragraph
  // format. In the other order they would get the default one.
  content.SetFinalMark(format, doc_.ParaFormatAt(sel_.start));
  content.AppendText(ToParagraphMarks(text), format);
  return Paste(std::move(content), origin);
}

bool Editor::InsertFragment(const Document& fragment, bool canUndo, Origin origin) {
  // The document would be read while it is being changed, so a copy is inserted instead. The copy
  // has another address, which ends the recursion after one step.
  if (&fragment == &doc_) return InsertFragment(Document(fragment), canUndo, origin);
  return ReplaceRange(sel_.start, sel_.end, Insertion{&fragment, {}, {}}, canUndo, origin,
                      StepKind::Other);
}

std::optional<Range> Editor::ReplaceRangeAt(Pos start, Pos end, const Document& fragment,
                                            bool canUndo, Origin origin) {
  if (&fragment == &doc_) return ReplaceRangeAt(start, end, Document(fragment), canUndo, origin);
  Range inserted;
  if (!ReplaceRange(start, end, Insertion{&fragment, {}, {}}, canUndo, origin, StepKind::Other,
                    false, &inserted))
    return std::nullopt;
  return inserted;
}

std::optional<Range> Editor::ReplaceRangeAt(Pos start, Pos end, std::wstring_view text,
                                            bool canUndo, Origin origin) {
  const std::wstring marks = ToParagraphMarks(text);
  Range inserted;
  // The format comes from the text at start, not from the selection or the explicit typing format,
  // since this edit need not be where the caret is.
  if (!ReplaceRange(start, end, Insertion{nullptr, marks, TypingFormatAt(start)}, canUndo, origin,
                    StepKind::Other, false, &inserted))
    return std::nullopt;
  return inserted;
}

// Where the selection goes when [a, b) became `inserted` characters: in front of the edit it
// stays, behind it it moves by the difference, inside the replaced range it goes to a.
Range Editor::SelectionAfterEdit(Pos a, Pos b, Pos inserted) const {
  // With [2, 5) replaced by 1 character, 2 stays, 4 goes to 2, 5 to 3 and 9 to 7. A caret exactly
  // where text is inserted stays in front of it.
  const auto moved = [&](Pos p) {
    if (p <= a) return p;
    if (p >= b) return p + inserted - (b - a);
    return a;
  };
  return Range{moved(sel_.start), moved(sel_.end)};
}

bool Editor::ReplaceRange(Pos a, Pos b, const Insertion& ins, bool canUndo, Origin origin,
                          StepKind kind, bool moveCaret, Range* insertedOut) {
  const Pos len = doc_.Length();
  // The clamp to len keeps the final mark out of text edits. An end before the start becomes an
  // empty range at a.
  a = std::clamp<Pos>(a, 0, len);
  b = std::clamp<Pos>(b, a, len);
  // A tracked edit comes back here with inTrackedEdit_ set, which is what keeps the two methods
  // from calling each other without end.
  if (origin == Origin::User && trackChanges_ && !inTrackedEdit_)
    return TrackedUserEdit(a, b, ins, canUndo, kind, moveCaret, insertedOut);
  Pos n = ins.Length();
  if (origin == Origin::User) {
    if (readOnly_) return false;
    // What is replaced frees its room: with a limit of 10, a text of 9 and 3 characters selected,
    // 10 - (9 - 3) = 4 may be inserted.
    const Pos room = std::max<Pos>(0, limit_ - (len - (b - a)));
    if (n > room) {
      // Nothing fits at a caret, so the edit fails. Over a selection the insertion is cut to the
      // room instead, and even when that is 0 the selected text is still removed.
      if (room == 0 && a == b) return false;
      n = room;
    }
  }
  // An edit that changes nothing succeeds without asking the hook, recording a step or notifying
  // anyone.
  if (a == b && n == 0) {
    if (insertedOut) *insertedOut = Range{a, a};
    return true;
  }
  if (!TextChangeAllowed(a, b, origin)) return false;

  const Range before = sel_;
  Document removed;
  // Undo needs the text with its formats, objects and fields, so it is copied before Replace takes
  // it away.
  if (canUndo) removed = doc_.Copy(a, b);
  Range inserted;
  if (ins.fragment) {
    inserted = n == ins.fragment->Length() ? doc_.Replace(a, b, *ins.fragment)
                                           : doc_.Replace(a, b, ins.fragment->Copy(0, n));
  } else {
    inserted = doc_.ReplaceText(a, b, ins.text.substr(0, static_cast<std::size_t>(n)), ins.format);
  }
  if (insertedOut) *insertedOut = inserted;
  const auto typing = typing_;
  // Both values are saved here because SetSelInternal below clears them when the caret moves. An
  // edit that leaves the caret alone never joins an earlier step.
  const bool merge = typingOpen_ && moveCaret;
  if (moveCaret) {
    SetSelInternal(Range{inserted.end, inserted.end}, false);
    typing_ = typing;  // an explicit typing format lasts while the caret follows the insertion
  } else {
    SetSelInternal(SelectionAfterEdit(a, b, inserted.Length()), false);
  }

  if (canUndo) {
    Step* last = undo_.empty() ? nullptr : &undo_.back();
    auto* edit = last ? std::get_if<TextEdit>(&last->edit) : nullptr;
    if (merge && edit && kind == last->kind && kind != StepKind::Other) {
      // Typing joins when it goes on where the last insertion ended: a step at 4 with 1 character
      // takes the next one at 5 and then holds 2. Typing over a selection starts a step that later
      // keystrokes can extend.
      if (kind == StepKind::Typing && a == b && edit->pos + edit->inserted == a) {
        edit->inserted += inserted.Length();
      } else if (kind == StepKind::BackDelete && n == 0 && b == edit->pos) {
        // Backspacing runs towards the front, so the newly removed text goes before the older.
        // Taking "e" and then "d" from "abcde" leaves a step at 3 that holds "de".
        removed.Replace(removed.Length(), removed.Length(), edit->removed);
        edit->removed = std::move(removed);
        edit->pos = a;
      } else if (kind == StepKind::ForwardDelete && n == 0 && a == edit->pos) {
        // Forward deletion stays at one position while the text moves up, so here the newly
        // removed text goes behind the older.
        edit->removed.Replace(edit->removed.Length(), edit->removed.Length(), removed);
      } else {
        edit = nullptr;
      }
      // A joined step keeps its selBefore, so one Undo leads back to the selection before the
      // first keystroke. Redo is cleared here because Record is not called.
      if (edit) {
        last->selAfter = sel_;
        redo_.clear();
      }
    } else {
      edit = nullptr;
    }
    if (!edit)
      Record(Step{kind, origin, TextEdit{a, inserted.Length(), std::move(removed)}, before, sel_},
             true);
  } else {
    // The step's contents do not matter: told that the edit cannot be undone, Record drops the
    // step and the whole history.
    Record(Step{StepKind::Other, origin, FormatEdit{}, before, sel_}, false);
  }
  // Set only now, since both SetSelInternal and Record may have cleared it.
  typingOpen_ = kind != StepKind::Other;
  // The listeners come after the text, the selection and the history are all up to date, so they
  // can query the editor.
  Changed(origin, ChangeKind::Text, a, b - a, inserted.Length());
  if (moveCaret && (eventMask_ & ev::SelChange) && !(before == sel_)) {
    const auto listeners = listeners_;
    for (const Listener& l : listeners)
      if (l.selection) l.selection(sel_);
  }
  return true;
}

// ---------------------------------------------------------------- revision tracking

namespace {

constexpr std::uint32_t kRevisionMarks = cf::Revised | cf::Deleted;

bool IsTrackedInsertion(const CharFormat& f) { return f.Is(cf::Revised) && !f.Is(cf::Deleted); }

CharFormat RevisionMark(std::uint32_t effect) {
  CharFormat mark;
  // The mask names both marks, so setting one clears the other: text that becomes deleted is no
  // longer marked as inserted.
  mark.mask = kRevisionMarks;
  mark.effects = effect;
  return mark;
}

}  // namespace

// Text that was itself a tracked insertion disappears for good; the rest is kept and marked
// deleted. If "b" in "abc" was inserted under tracking, removing all three leaves "ac" struck out.
Document Editor::TrackedRemoval(Pos a, Pos b) const {
  Document kept(doc_.DefaultFormat());
  for (std::size_t i = doc_.RunIndexAt(a); i < doc_.RunCount(); ++i) {
    const RunInfo run = doc_.Run(i);
    if (run.start >= b) break;
    if (run.end <= a || IsTrackedInsertion(*run.format)) continue;
    // The first and last run may reach beyond the range, so each piece is cut to [a, b) before it
    // is added at the end.
    kept.Replace(kept.Length(), kept.Length(), doc_.Copy(std::max(run.start, a), std::min(run.end, b)));
  }
  kept.FormatRange(0, kept.Length(), RevisionMark(cf::Deleted));
  return kept;
}

std::optional<Range> Editor::ReplaceRangeTracked(Pos start, Pos end, const Document& fragment,
                                                 bool canUndo, Origin origin) {
  const Pos len = doc_.Length();
  const Pos a = std::clamp<Pos>(start, 0, len);
  const Pos b = std::clamp<Pos>(end, a, len);
  Document edit = a < b ? TrackedRemoval(a, b) : Document(doc_.DefaultFormat());
  const Pos kept = edit.Length();
  // The new text stands behind the struck old text in one fragment, so a single replacement, and a
  // single undo step, covers both.
  edit.Replace(kept, kept, fragment);
  edit.FormatRange(kept, edit.Length(), RevisionMark(cf::Revised));
  Range range;
  // The earlier value is put back afterwards, not simply false, so that a call made within another
  // tracked edit does not switch the outer one's flag off.
  const bool nested = inTrackedEdit_;
  inTrackedEdit_ = true;
  const bool done = ReplaceRange(a, b, Insertion{&edit, {}, {}}, canUndo, origin,
                                 StepKind::Other, false, &range);
  inTrackedEdit_ = nested;
  if (!done) return std::nullopt;
  // Only the new text is reported. Replacing "old" by "new" at a inserts "oldnew" with kept = 3,
  // and the result is [a + 3, a + 6).
  return Range{range.start + kept, range.end};
}

bool Editor::TrackedUserEdit(Pos a, Pos b, const Insertion& ins, bool canUndo, StepKind kind,
                             bool moveCaret, Range* insertedOut) {
  if (readOnly_) return false;
  const Range before = sel_;
  // What stays takes no room of the limit: only the new text does.
  const Pos n = std::min<Pos>(ins.Length(), std::max<Pos>(0, limit_ - doc_.Length()));
  // The range is empty and nothing is left to insert: a failure if the limit cut the text to
  // nothing, a success if there was none to begin with.
  if (n == 0 && a == b) {
    if (ins.Length() > 0) return false;
    if (insertedOut) *insertedOut = Range{a, a};
    return true;
  }
  Range in{b, b};
  // Taking away what is already marked deleted only moves the caret over it.
  const bool edits = n > 0 || !doc_.AllHaveEffect(a, b, cf::Deleted);
  if (edits) {
    Document content(doc_.DefaultFormat());
    if (ins.fragment) {
      content = ins.fragment->Copy(0, n);
    } else {
      // As in PasteText, the final mark is set first because appended marks take their paragraph
      // format from it.
      content.SetFinalMark(ins.format, doc_.ParaFormatAt(a));
      content.AppendText(ins.text.substr(0, static_cast<std::size_t>(n)), ins.format);
    }
    // This call records its step as StepKind::Other and leaves the caret to the code below, so
    // under tracking each keystroke is an undo step of its own.
    const std::optional<Range> done = ReplaceRangeTracked(a, b, content, canUndo, Origin::User);
    if (!done) return false;
    in = *done;
  }
  if (insertedOut) *insertedOut = in;
  if (!moveCaret) return true;
  // Backspace goes on before the text it marked; anything else leaves the caret behind.
  const Pos caret = n == 0 && kind == StepKind::BackDelete ? a : in.end;
  SetSelInternal(Range{caret, caret}, false);
  // The step was recorded before the caret got its final place; without this Redo would put the
  // selection elsewhere.
  if (edits && canUndo && !undo_.empty()) undo_.back().selAfter = sel_;
  if ((eventMask_ & ev::SelChange) && !(before == sel_)) {
    const auto listeners = listeners_;
    for (const Listener& l : listeners)
      if (l.selection) l.selection(sel_);
  }
  return true;
}

bool Editor::TypeText(std::wstring_view text) {
  const std::wstring marks = ToParagraphMarks(text);
  // Typing nothing leaves a selection as it is; passed on, the empty text would delete it.
  if (marks.empty()) return true;
  return ReplaceRange(sel_.start, sel_.end, Insertion{nullptr, marks, TypingFormat()}, true,
                      Origin::User, StepKind::Typing);
}

bool Editor::DeleteBackward() { return DeleteOne(true); }
bool Editor::DeleteForward() { return DeleteOne(false); }

bool Editor::DeleteOne(bool backward) {
  if (readOnly_) return false;
  // Deleting a selection uses StepKind::Other, so it does not merge with single deletions before
  // or after it.
  if (!sel_.Empty())
    return ReplaceRange(sel_.start, sel_.end, Insertion{}, true, Origin::User, StepKind::Other);
  const Pos x = VisibleNeighbour(backward);
  if (x < 0) return false;
  return ReplaceRange(x, x + 1, Insertion{}, true, Origin::User,
                      backward ? StepKind::BackDelete : StepKind::ForwardDelete);
}

Pos Editor::VisibleNeighbour(bool backward) const {
  const Pos len = doc_.Length();
  const auto hidden = [&](Pos q) { return doc_.FormatAt(q).Is(cf::Hidden); };
  // Hidden characters are stepped over and left in the text. With "b" hidden in "abc" and the
  // caret at 2, backspace finds 0 and removes "a".
  Pos x = backward ? sel_.start - 1 : sel_.start;
  while (x >= 0 && x < len && hidden(x)) x += backward ? -1 : 1;
  // The final mark is out of reach, so deleting forward at the end of the text does nothing.
  return x < 0 || x >= len ? -1 : x;
}

// ---------------------------------------------------------------- find

bool Editor::FindMatches(Pos start, std::wstring_view what, std::uint32_t flags) const {
  const auto m = static_cast<Pos>(what.size());
  const auto at = [&](Pos p) { return doc_.CharAt(p); };
  // Without MatchCase only the story's characters are folded here; the pattern must arrive folded,
  // as FindText passes it.
  if (flags & find::MatchCase) {
    if (!doc_.Matches(start, what)) return false;
  } else {
    for (Pos i = 0; i < m; ++i)
      if (chars::Fold(at(start + i)) != what[static_cast<std::size_t>(i)]) return false;
  }
  if (!(flags & find::WholeWord)) return true;
  // No letter or digit may touch the match, except that every ideograph is a word of its own.
  using chars::WordClass;
  const auto joined = [](wchar_t outside, wchar_t inside) {
    const WordClass o = chars::ClassOf(outside);
    // Searching "cat" in "cats" fails because the letter "s" touches the match. Only a Letter
    // outside can block, and not when the match has an ideograph at that edge.
    return o == WordClass::Letter && chars::ClassOf(inside) != WordClass::Ideograph;
  };
  if (start > 0 && joined(at(start - 1), at(start))) return false;
  const Pos end = start + m;
  return !(end < doc_.Length() && joined(at(end), at(end - 1)));
}

Pos Editor::FindText(Pos from, Pos to, std::wstring_view what, std::uint32_t flags,
                     Range* found) const {
  // Set first, so that every way out without a hit leaves -1 in both ends.
  if (found) *found = Range{-1, -1};
  const Pos len = doc_.Length();
  const auto m = static_cast<Pos>(what.size());
  if (m == 0) return -1;
  std::wstring pattern(what);
  if (!(flags & find::MatchCase))
    for (wchar_t& c : pattern) c = chars::Fold(c);
  const bool matchCase = flags & find::MatchCase;
  const bool down = flags & find::Down;
  // Forward the window is [from, to); backward [to, from]; either way [lo, hi).
  const Pos lo = std::clamp<Pos>(down ? from : to, 0, len);
  // A negative or too large bound stands for the end of the text, so a backward search from -1
  // begins there.
  const Pos hiArg = down ? to : from;
  const Pos hi = (hiArg < 0 || hiArg > len) ? len : hiArg;
  const auto inside = [&](Pos p) { return p >= lo && p + m <= hi; };
  // A forward search reads the story where it lies and only up to the window's end; a backward
  // one reads it whole.
  const std::wstring_view story =
      matchCase && !down ? std::wstring_view(doc_.Story()).substr(0, static_cast<std::size_t>(len))
                         : std::wstring_view();
  Pos hit = -1;
  // With MatchCase the loop jumps from one occurrence to the next, otherwise it goes character by
  // character. Looking for the whole word "cat" in "cats cat", 0 is found and rejected, the search
  // resumes at 1 and finds 5. A pattern longer than the window never enters the loop.
  for (Pos p = down ? lo : hi - m; inside(p); p += down ? 1 : -1) {
    if (matchCase) {
      const Pos q = down ? doc_.FindForward(pattern, p, hi)
                         : [&] {
                             const std::size_t r = story.rfind(pattern, static_cast<std::size_t>(p));
                             return r == std::wstring_view::npos ? Pos{-1} : static_cast<Pos>(r);
                           }();
      // The backward search looks through the story down to its start, so a result before lo has
      // to be rejected here.
      if (q < 0 || !inside(q)) break;
      p = q;
    } else if (chars::Fold(doc_.CharAt(p)) != pattern[0]) {
      continue;
    }
    if (FindMatches(p, pattern, flags)) {
      hit = p;
      break;
    }
  }
  if (hit >= 0 && found) *found = Range{hit, hit + m};
  return hit;
}

// ---------------------------------------------------------------- formats

CharFormat Editor::GetCharFormat() const {
  if (sel_.Empty()) return TypingFormat();
  // The final mark counts only when it is all that is selected.
  const Pos end = std::min(sel_.end, std::max(doc_.Length(), sel_.start + 1));
  return doc_.UniformFormat(sel_.start, end);
}

CharFormat Editor::GetDefaultCharFormat() const {
  CharFormat f = doc_.DefaultFormat();
  f.mask = cf::All;
  return f;
}

Range Editor::WordAt(Pos p) const {
  const auto cls = [&](Pos q) {
    return (q < 0 || q >= doc_.Length()) ? chars::WordClass::None : chars::ClassOf(doc_.CharAt(q));
  };
  const chars::WordClass c = cls(p);
  // The caret must have the same class on both sides. In "one two", 1 gives [0, 3), but 0 and 3
  // give empty ranges, and the caller then sets the typing format.
  if (c == chars::WordClass::None || cls(p - 1) != c) return Range{p, p};
  Pos a = p;
  Pos b = p;
  while (cls(a - 1) == c) --a;
  while (cls(b) == c) ++b;
  return Range{a, b};
}

Range Editor::WidenToWords(Range r) const {
  const auto cls = [&](Pos q) {
    return (q < 0 || q >= doc_.Length()) ? chars::WordClass::None : chars::ClassOf(doc_.CharAt(q));
  };
  // Each end grows only through characters of the class it already touches: in "one two", [1, 5)
  // becomes [0, 7). The range must not be empty, since its last character is read.
  const chars::WordClass first = cls(r.start);
  while (first != chars::WordClass::None && cls(r.start - 1) == first) --r.start;
  const chars::WordClass last = cls(r.end - 1);
  while (last != chars::WordClass::None && cls(r.end) == last) ++r.end;
  return r;
}

bool Editor::SetCharFormat(const CharFormat& change, FormatScope scope, bool canUndo,
                           Origin origin) {
  if (origin == Origin::User && readOnly_) return false;
  switch (scope) {
    case FormatScope::Default:
      return SetDefaultFormat(change, canUndo, origin);
    case FormatScope::All:
      // StoryLength takes in the final mark, so text typed into an empty document can pick up the
      // format too.
      return ApplyCharFormatRange(0, doc_.StoryLength(), change, canUndo, origin);
    case FormatScope::Word: {
      const Range r = sel_.Empty() ? WordAt(sel_.start) : WidenToWords(sel_);
      if (!r.Empty()) return ApplyCharFormatRange(r.start, r.end, change, canUndo, origin);
      break;
    }
    case FormatScope::Selection:
      if (!sel_.Empty()) return ApplyCharFormatRange(sel_.start, sel_.end, change, canUndo, origin);
      break;
  }
  // With no characters to format, the change goes into the typing format. It is not an undo step,
  // notifies nobody and lasts until the selection moves.
  CharFormat typing = TypingFormat();
  ApplyCharFormat(typing, change);
  typing_ = typing;
  return true;
}

bool Editor::SetDefaultFormat(const CharFormat& change, bool canUndo, Origin origin) {
  if ((change.mask & cf::All) == 0) return true;
  if (!DefaultChangeAllowed(origin)) return false;
  DefaultEdit edit{doc_.DefaultFormat()};
  doc_.SetDefaultFormat(change);
  Record(Step{StepKind::Other, origin, std::move(edit), sel_, sel_}, canUndo);
  Changed(origin, ChangeKind::CharFormat, 0, 0, 0);
  return true;
}

bool Editor::ApplyCharFormatRange(Pos a, Pos b, const CharFormat& change, bool canUndo,
                                  Origin origin) {
  a = std::clamp<Pos>(a, 0, doc_.StoryLength());
  b = std::clamp<Pos>(b, a, doc_.StoryLength());
  if (a == b || (change.mask & cf::All) == 0) return true;
  if (!FormatChangeAllowed(a, b, change, origin)) return false;
  // The runs are saved before FormatRange changes them. An edit that cannot be undone saves none,
  // because Record throws its step away.
  FormatEdit edit{a, b, canUndo ? doc_.RunsIn(a, b) : std::vector<Document::RunSpan>{}};
  doc_.FormatRange(a, b, change);
  Record(Step{StepKind::Other, origin, std::move(edit), sel_, sel_}, canUndo);
  Changed(origin, ChangeKind::CharFormat, a, b - a, b - a);
  return true;
}

ParaFormat Editor::GetParaFormat() const {
  const auto [first, last] = doc_.ParagraphSpan(sel_.start, sel_.end);
  return doc_.UniformParaFormat(first, last);
}

bool Editor::SetParaFormat(const ParaFormat& change, bool canUndo, Origin origin) {
  if (origin == Origin::User && readOnly_) return false;
  if ((change.mask & pf::All) == 0) return true;
  if (!ParaChangeAllowed(sel_, origin)) return false;
  const auto [first, last] = doc_.ParagraphSpan(sel_.start, sel_.end);
  // Formatting does not change the number of paragraphs, so the first index and the list of ids
  // are enough to restore them.
  ParaEdit edit{sel_, first, canUndo ? doc_.ParaIds(first, last) : std::vector<std::uint32_t>{}};
  doc_.FormatParagraphs(sel_.start, sel_.end, change);
  Record(Step{StepKind::Other, origin, std::move(edit), sel_, sel_}, canUndo);
  ParagraphsChanged(first, last, origin);
  return true;
}

// The selection's protected characters decide, as for character formats; a caret inside
// protected text, as for typing.
bool Editor::ParaChangeAllowed(Range r, Origin origin) const {
  if (!protectionHook_ || !(eventMask_ & ev::Protected)) return true;
  const bool touches = r.Empty() ? InsideProtected(r.start)
                                 : doc_.AnyHasEffect(r.start, r.end, cf::Protected);
  return !touches || Ask(ChangeKind::ParaFormat, r.start, r.end, origin);
}

void Editor::ParagraphsChanged(std::size_t first, std::size_t last, Origin origin) {
  const Pos start = doc_.Paragraph(first).start;
  const Pos end = doc_.Paragraph(last).mark + 1;
  Changed(origin, ChangeKind::ParaFormat, start, end - start, end - start);
}

// ---------------------------------------------------------------- notifications

Editor::ListenerId Editor::AddChangeListener(std::function<void(const ChangeEvent&)> listener) {
  listeners_.push_back(Listener{nextListener_, std::move(listener), {}, {}});
  return nextListener_++;
}

Editor::ListenerId Editor::AddResizeListener(std::function<void(Origin)> listener) {
  listeners_.push_back(Listener{nextListener_, {}, std::move(listener), {}});
  return nextListener_++;
}

Editor::ListenerId Editor::AddSelectionListener(std::function<void(Range)> listener) {
  listeners_.push_back(Listener{nextListener_, {}, {}, std::move(listener)});
  return nextListener_++;
}

Editor::ListenerId Editor::AddViewListener(std::function<void(const ChangeEvent&)> change,
                                           std::function<void(Range)> selection) {
  // The last value makes this a view listener: it hears of changes and selection moves whatever
  // the event mask says.
  listeners_.push_back(Listener{nextListener_, std::move(change), {}, std::move(selection), true});
  return nextListener_++;
}

void Editor::RemoveListener(ListenerId id) {
  // A notification under way walks its own copy of the list, so a listener removed during it can
  // still be called by that round.
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Editor::Changed(Origin origin, ChangeKind kind, Pos start, Pos removed, Pos inserted) {
  modified_ = true;
  // The counter is shared by all editors, so two of them never get the same number from it, and an
  // equal revision means the same state of the same editor.
  static std::atomic<std::uint64_t> revisions{0};
  revision_ = ++revisions;
  const auto listeners = listeners_;  // a listener may add or remove listeners
  for (const Listener& l : listeners)
    if (l.change && (l.view || (eventMask_ & ev::Change)))
      l.change(ChangeEvent{origin, kind, start, removed, inserted});
  if (eventMask_ & ev::RequestResize)
    for (const Listener& l : listeners)
      if (l.resize) l.resize(origin);
}

// ---------------------------------------------------------------- undo

void Editor::Record(Step step, bool canUndo) {
  // A new edit makes the undone steps invalid, as their positions belong to a text that no longer
  // comes about.
  redo_.clear();
  if (!canUndo) {
    // Positions in older steps no longer hold after an edit that was not recorded.
    undo_.clear();
    typingOpen_ = false;
    return;
  }
  undo_.push_back(std::move(step));
  while (undo_.size() > undoLimit_) undo_.pop_front();
}

void Editor::EmptyUndoBuffer() {
  undo_.clear();
  redo_.clear();
  typingOpen_ = false;
}

void Editor::SetUndoLimit(std::size_t steps) {
  // The limit is at least 1, so the newest step always survives the trimming.
  undoLimit_ = std::max<std::size_t>(steps, 1);
  while (undo_.size() > undoLimit_) undo_.pop_front();
}

bool Editor::ApplyStep(Step& step, Origin origin) {
  // The user's own steps are reverted without asking; those of another origin are put to the hook
  // again, with the origin of whoever calls Undo or Redo.
  const bool ask = step.origin != Origin::User;
  if (auto* t = std::get_if<TextEdit>(&step.edit)) {
    // Each branch turns the step into its own inverse. If "abc" at 4 became "x", the step holds 4,
    // 1 and "abc"; applying it replaces [4, 5) and leaves 4, 3 and "x", ready for the other
    // direction.
    const Pos a = t->pos;
    const Pos b = t->pos + t->inserted;
    if (ask && !TextChangeAllowed(a, b, origin)) return false;
    Document removed = doc_.Copy(a, b);
    const Range r = doc_.Replace(a, b, t->removed);
    Changed(origin, ChangeKind::Text, a, b - a, r.Length());
    *t = TextEdit{a, r.Length(), std::move(removed)};
    return true;
  }
  if (auto* f = std::get_if<FormatEdit>(&step.edit)) {
    if (ask && protectionHook_ && (eventMask_ & ev::Protected)) {
      // Both sides count: the formats there now and the saved ones about to return, since either
      // may be protected.
      bool touches = doc_.AnyHasEffect(f->start, f->end, cf::Protected);
      for (const auto& span : f->runs)
        touches = touches || doc_.styles_[span.style].format.Is(cf::Protected);
      if (touches && !Ask(ChangeKind::CharFormat, f->start, f->end, origin)) return false;
    }
    auto current = doc_.RunsIn(f->start, f->end);
    doc_.RestoreRuns(f->start, f->end, f->runs);
    f->runs = std::move(current);
    Changed(origin, ChangeKind::CharFormat, f->start, f->end - f->start, f->end - f->start);
    return true;
  }
  if (auto* d = std::get_if<DefaultEdit>(&step.edit)) {
    if (ask && !DefaultChangeAllowed(origin)) return false;
    CharFormat current = doc_.DefaultFormat();
    // SetDefaultFormat applies only masked attributes, so both formats get the full mask;
    // otherwise part of the default would stay as it was.
    current.mask = cf::All;
    d->format.mask = cf::All;
    doc_.SetDefaultFormat(d->format);
    d->format = std::move(current);
    Changed(origin, ChangeKind::CharFormat, 0, 0, 0);
    return true;
  }
  auto& p = std::get<ParaEdit>(step.edit);
  if (ask && !ParaChangeAllowed(p.range, origin)) return false;
  // The list holds at least one id, so the subtraction cannot wrap: steps saved without ids are
  // dropped by Record and never get here.
  const std::size_t last = p.first + p.ids.size() - 1;
  auto current = doc_.ParaIds(p.first, last);
  doc_.RestoreParaIds(p.first, p.ids);
  p.ids = std::move(current);
  ParagraphsChanged(p.first, last, origin);
  return true;
}

// A refused step cannot be passed, and the older steps lie behind it: they go with it, so that
// the history offers nothing it would refuse for good.
bool Editor::Revert(std::deque<Step>& from, std::deque<Step>& to, bool undo, Origin origin) {
  if (from.empty() || (origin == Origin::User && readOnly_)) return false;
  Step step = std::move(from.back());
  from.pop_back();
  // Otherwise the next keystroke could join an older step that now lies on top of the undo stack.
  typingOpen_ = false;
  if (!ApplyStep(step, origin)) {
    from.clear();
    return false;
  }
  // The saved selection fits the text only after the step has been applied, so it is set last.
  SetSelInternal(undo ? step.selBefore : step.selAfter, true);
  to.push_back(std::move(step));
  return true;
}

// Undo and Redo are the same move with the stacks exchanged; the flag only picks which saved
// selection comes back.
bool Editor::Undo(Origin origin) { return Revert(undo_, redo_, true, origin); }
bool Editor::Redo(Origin origin) { return Revert(redo_, undo_, false, origin); }

}  // namespace rt
