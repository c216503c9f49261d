// The headless rich-text editor: a document with a selection, and the operations that the
// views, the target editors and the conversion helpers perform on it, each change checked
// against protection, recorded for undo and announced to listeners. No window: the wx control
// draws and feeds an Editor, and the hidden helper editors are plain Editor objects.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "richtext/Document.h"
#include "richtext/Protection.h"

namespace rt {

// Selection type flags.
namespace sel {
inline constexpr std::uint32_t Empty = 0;
inline constexpr std::uint32_t Text = 1;
inline constexpr std::uint32_t Object = 2;
inline constexpr std::uint32_t MultiChar = 4;
inline constexpr std::uint32_t MultiObject = 8;
}  // namespace sel

// Find flags.
namespace find {
inline constexpr std::uint32_t Down = 1;  // forward; without it the search goes backward
inline constexpr std::uint32_t WholeWord = 2;
inline constexpr std::uint32_t MatchCase = 4;
}  // namespace find

// Which notifications are sent (and whether the protection hook is asked).
namespace ev {
inline constexpr std::uint32_t Change = 1;
inline constexpr std::uint32_t Protected = 2;
inline constexpr std::uint32_t RequestResize = 4;
inline constexpr std::uint32_t SelChange = 8;
inline constexpr std::uint32_t Link = 16;
inline constexpr std::uint32_t All = 31;
}  // namespace ev

enum class FormatScope {
  Selection,  // the selection; an empty one sets the typing format
  Word,       // the selection widened to whole words; the word at the caret when empty
  All,        // everything, the final mark included
  Default,    // the default format
};

inline constexpr Pos kNoTextLimit = 0x7FFFFFFF;

class Editor {
 public:
  Editor();
  explicit Editor(const CharFormat& defaultFormat);

  const Document& Doc() const { return doc_; }

  // ---- content
  Pos TextLength() const { return doc_.Length(); }
  std::wstring Text() const { return std::wstring(doc_.Text()); }
  std::wstring TextRange(Pos start, Pos end) const { return doc_.TextRange(start, end); }
  // Replace everything (plain text in the default format, or a document). The history is
  // emptied, the modified flag cleared and the caret put at 0. False when refused.
  bool SetText(std::wstring_view plain, Origin origin = Origin::Program);
  bool SetContent(const Document& content, Origin origin = Origin::Program);

  // ---- selection
  // (0, -1) selects all, the final mark included; (-1, -1) puts the caret at the end; start -1
  // otherwise removes the selection (caret at its end); end -1 selects to the end. Positions
  // are clamped; a selection of hidden characters only collapses to its start.
  void SetSel(Pos start, Pos end);
  void SelectAll() { SetSel(0, -1); }
  Range GetSel() const { return sel_; }
  std::wstring GetSelText() const { return doc_.TextRange(sel_.start, sel_.end); }
  std::uint32_t GetSelectionType() const;
  void HideSelection(bool hide) { selectionHidden_ = hide; }
  bool IsSelectionHidden() const { return selectionHidden_; }
  // p moved out of the hidden stretch around it, to its end when forward, else to its start.
  Pos SnapOutOfHidden(Pos p, bool forward) const;

  // ---- editing at the selection; the caret ends after the inserted text
  // Plain text: CR LF, LF and CR become paragraph marks. The text takes the typing format.
  bool ReplaceSel(std::wstring_view text, bool canUndo = false, Origin origin = Origin::Program);
  bool InsertFragment(const Document& fragment, bool canUndo = false,
                      Origin origin = Origin::Program);
  Document CopyFragment() const { return doc_.Copy(sel_.start, sel_.end); }
  Document CopyFragment(Pos start, Pos end) const { return doc_.Copy(start, end); }
  // Deletes the selection (undoable).
  bool Clear(Origin origin = Origin::Program) { return ReplaceSel(L"", true, origin); }
  // Whether replacing the selection would pass read-only and protection (asks the hook): a cut
  // asks before it puts anything on the clipboard.
  bool CanReplaceSel(Origin origin = Origin::User) const;
  // The user's paste or drop at the selection (undoable): the paste hook may take out of the
  // content what must not go there, or refuse it. Plain text takes the typing format.
  bool Paste(Document content, Origin origin = Origin::User);
  bool PasteText(std::wstring_view text, Origin origin = Origin::User);

  // ---- the program's own edits away from the selection: [start, end) is replaced, the
  // selection keeps its place in the text (it moves with the edit, and collapses to start when
  // the replaced range swallowed it) and no selection listener hears of it. A caret at start
  // stays in front of the inserted text. Returns the inserted range; nullopt when refused.
  std::optional<Range> ReplaceRangeAt(Pos start, Pos end, const Document& fragment,
                                      bool canUndo = false, Origin origin = Origin::Program);
  // Plain text (CR LF, LF and CR become paragraph marks) in the format typed text would get
  // at start.
  std::optional<Range> ReplaceRangeAt(Pos start, Pos end, std::wstring_view text,
                                      bool canUndo = false, Origin origin = Origin::Program);
  // The format typed text would get at p.
  CharFormat TypingFormatAt(Pos p) const;

  // ---- the user's typing (read-only and the text limit apply; consecutive typing is one
  // undo step)
  bool TypeText(std::wstring_view text);
  bool DeleteBackward();  // Backspace: the selection, else the visible character before
  bool DeleteForward();   // Delete: the selection, else the visible character after
  // The visible character beside the caret those two take without a selection; -1 when none.
  Pos VisibleNeighbour(bool backward) const;

  // ---- revision tracking. While it is on, the user's edits (typing, deleting, cutting,
  // pasting, dropping) keep the text they take away, marked deleted, and mark what they put
  // in as inserted; taking away a tracked insertion removes it for good. Undo and redo, and
  // the program's own edits, are not tracked.
  void SetTrackChanges(bool on) { trackChanges_ = on; }
  bool TracksChanges() const { return trackChanges_; }
  // One edit as tracking makes it: [start, end) stays, marked deleted (tracked insertions in
  // it go), and the fragment follows it, marked inserted. Returns the inserted range (empty,
  // behind what stays, when the fragment is empty); nullopt when refused.
  std::optional<Range> ReplaceRangeTracked(Pos start, Pos end, const Document& fragment,
                                           bool canUndo = true, Origin origin = Origin::Program);

  // ---- find: forward, the first match lying wholly in [from, to); backward, the last match
  // lying wholly in [to, from]. to = -1 means the end (forward) or the start (backward).
  // Returns the match start or -1.
  Pos FindText(Pos from, Pos to, std::wstring_view what, std::uint32_t flags,
               Range* found = nullptr) const;

  // ---- formats
  // The selection's format: mask = the attributes uniform over it; for an empty selection the
  // typing format with every attribute.
  CharFormat GetCharFormat() const;
  // Changes only the attributes that change.mask declares.
  bool SetCharFormat(const CharFormat& change, FormatScope scope = FormatScope::Selection,
                     bool canUndo = true, Origin origin = Origin::Program);
  CharFormat GetDefaultCharFormat() const;
  // The format typed text would get at the caret.
  CharFormat TypingFormat() const;
  ParaFormat GetParaFormat() const;
  bool SetParaFormat(const ParaFormat& change, bool canUndo = true, Origin origin = Origin::Program);

  // ---- protection
  // Without a hook (or without ev::Protected in the event mask) every change is allowed.
  void SetProtectionHook(ProtectionHook hook) { protectionHook_ = std::move(hook); }
  void SetPasteHook(PasteHook hook) { pasteHook_ = std::move(hook); }

  // ---- notifications, sent after the change
  using ListenerId = int;
  ListenerId AddChangeListener(std::function<void(const ChangeEvent&)> listener);
  ListenerId AddResizeListener(std::function<void(Origin)> listener);
  ListenerId AddSelectionListener(std::function<void(Range)> listener);
  // A view that draws the editor hears of every change and every selection move, whatever the
  // event mask says (the mask governs what the owner is told, not what is shown).
  ListenerId AddViewListener(std::function<void(const ChangeEvent&)> change,
                             std::function<void(Range)> selection);
  void RemoveListener(ListenerId id);
  void SetEventMask(std::uint32_t mask) { eventMask_ = mask; }
  std::uint32_t GetEventMask() const { return eventMask_; }

  // ---- undo
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo(Origin origin = Origin::User);
  bool Redo(Origin origin = Origin::User);
  void EmptyUndoBuffer();
  void StopGroupTyping() { typingOpen_ = false; }
  void SetUndoLimit(std::size_t steps);

  // ---- state
  bool IsModified() const { return modified_; }
  // Changes with every change of text or formats, whatever the event mask, to a value no other
  // change of any editor of the process had (0: nothing changed yet). Readers that keep results
  // about a text compare it.
  std::uint64_t Revision() const { return revision_; }
  void SetModified(bool modified) { modified_ = modified; }
  // A user edit that would pass the limit is cut to fit; the program's edits are never cut.
  void SetLimitText(Pos limit) { limit_ = limit > 0 ? limit : kNoTextLimit; }
  Pos GetLimitText() const { return limit_; }
  // Read-only refuses the user's edits only.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool IsReadOnly() const { return readOnly_; }

 private:
  struct TextEdit {
    Pos pos = 0;
    Pos inserted = 0;
    Document removed;
  };
  struct FormatEdit {
    Pos start = 0;
    Pos end = 0;
    std::vector<Document::RunSpan> runs;
  };
  struct ParaEdit {
    Range range;
    std::size_t first = 0;
    std::vector<std::uint32_t> ids;
  };
  struct DefaultEdit {
    CharFormat format;  // the default format to restore
  };
  enum class StepKind { Other, Typing, BackDelete, ForwardDelete };
  struct Step {
    StepKind kind = StepKind::Other;
    // Undoing and redoing the user's own steps goes back to states that passed the protection
    // hook once, so they are not asked again.
    Origin origin = Origin::Program;
    std::variant<TextEdit, FormatEdit, ParaEdit, DefaultEdit> edit;
    Range selBefore;
    Range selAfter;
  };
  // A text replacement: a fragment or plain text in one format.
  struct Insertion {
    const Document* fragment = nullptr;
    std::wstring_view text;
    CharFormat format;
    Pos Length() const;
  };

  // moveCaret false: the selection moves with the edit, silently, and *inserted gets the range.
  bool ReplaceRange(Pos a, Pos b, const Insertion& ins, bool canUndo, Origin origin, StepKind kind,
                    bool moveCaret = true, Range* insertedOut = nullptr);
  Range SelectionAfterEdit(Pos a, Pos b, Pos inserted) const;
  bool InsideProtected(Pos a) const;
  bool TextChangeAllowed(Pos a, Pos b, Origin origin) const;
  bool DefaultChangeAllowed(Origin origin) const;
  bool SetDefaultFormat(const CharFormat& change, bool canUndo, Origin origin);
  bool FormatChangeAllowed(Pos a, Pos b, const CharFormat& change, Origin origin) const;
  bool Ask(ChangeKind kind, Pos a, Pos b, Origin origin) const;
  bool ParaChangeAllowed(Range r, Origin origin) const;
  void ParagraphsChanged(std::size_t first, std::size_t last, Origin origin);
  bool ApplyCharFormatRange(Pos a, Pos b, const CharFormat& change, bool canUndo, Origin origin);
  Range WordAt(Pos p) const;
  Range WidenToWords(Range r) const;
  bool DeleteOne(bool backward);
  // The user's edit of ReplaceRange while tracking is on.
  bool TrackedUserEdit(Pos a, Pos b, const Insertion& ins, bool canUndo, StepKind kind,
                       bool moveCaret, Range* insertedOut);
  // [a, b) as tracking leaves it: tracked insertions gone, everything else marked deleted.
  Document TrackedRemoval(Pos a, Pos b) const;
  void Record(Step step, bool canUndo);
  bool ApplyStep(Step& step, Origin origin);  // reverts step in place into its inverse
  bool Revert(std::deque<Step>& from, std::deque<Step>& to, bool undo, Origin origin);
  void SetSelInternal(Range r, bool notify);
  void Changed(Origin origin, ChangeKind kind, Pos start, Pos removed, Pos inserted);
  bool FindMatches(Pos start, std::wstring_view what, std::uint32_t flags) const;

  Document doc_;
  Range sel_;
  std::optional<CharFormat> typing_;
  bool selectionHidden_ = false;
  ProtectionHook protectionHook_;
  PasteHook pasteHook_;
  std::uint32_t eventMask_ = ev::All;
  struct Listener {
    ListenerId id;
    std::function<void(const ChangeEvent&)> change;
    std::function<void(Origin)> resize;
    std::function<void(Range)> selection;
    bool view = false;
  };
  std::vector<Listener> listeners_;
  ListenerId nextListener_ = 1;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  std::size_t undoLimit_ = 100;
  bool typingOpen_ = false;
  bool modified_ = false;
  std::uint64_t revision_ = 0;
  Pos limit_ = kNoTextLimit;
  bool readOnly_ = false;
  bool trackChanges_ = false;
  bool inTrackedEdit_ = false;  // the tracked edit's own replacement is not tracked again
};

}  // namespace rt
