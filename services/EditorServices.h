// What the other subsystems need of the bilingual editor: the services of its views, the record
// of the pop-ups shown at the moment, and the input-method engine its target editors ask.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class COleRichEditCtrl;
}

// What the document and the frame need of the bilingual editor: the bilingual view's sentence
// finder, pair writer and whole-text transforms, the current-sentence view and its target
// editor, the result panes and the pop-ups. RTF is held as wide text, as the rich-edit control
// family streams it; the placeholder and segment-part functions are richtext's. The editor's views implement these; the document finds them through the main
// frame's panes and casts (dynamic_cast) to the interface it needs.
namespace editor {

// The two uses of an editor whose input aids are kept apart, each remembering the direction
// they were made for: as the current-sentence editor and as the table's in-place editor.
enum class InputMethodSlot { CurrentSentence, TableCell };

// Markup colour of the bilingual views, RGB.
inline constexpr unsigned kMarkupRed = 188, kMarkupGreen = 60, kMarkupBlue = 188;

// The own bilingual rich-text view. Its control shows the document's bilingual text; selection
// and content are the document's editor, so only what the view adds is here.
class IVelumirView {
 public:
  virtual ~IVelumirView() = default;
  // 2 with the pair when a segment begins at the caret, 1 with the sentence cut by the sentence
  // rules, 0 at the end of the text; selects what it found and stores its range in
  // doc::lastSelStart / doc::lastSelEnd.
  virtual int GetNextSentence(std::wstring& source, std::wstring& pair, bool withRtf) = 0;
  // Removes the protected-word marks around the caret; the caret stays on the same text.
  virtual void RemoveProtectMarks() = 0;
  // Writes "{0>" source "<}" matchField "{>" target "<0}" around the current sentence, or
  // replaces the target of the existing pair.
  virtual bool ConfirmSegment(const std::wstring& targetRtf, std::wstring_view matchField,
                              bool caretOnPair, bool protect) = 0;
  // Joins the current sentence or pair with the next one, asking before a paragraph mark.
  virtual void MergeWithNextSentence() = 0;
  // The four layouts; false (after "双语格式有问题，请回到双语状态检查并纠正错误后再试。") on
  // broken markup.
  virtual bool ConvertToLinePairs() = 0;
  virtual bool ConvertToStackedLines() = 0;
  virtual bool ConvertToParagraphSegments() = 0;
  virtual bool ConvertToStackedParagraphs() = 0;
  // Copies the "_Bil." file to its "_Tar." name and strips sources and markup there.
  virtual bool UpdateTargetFile(const std::wstring& bilingualPath) = 0;
  virtual bool ShowSourceOnly() = 0;
  virtual bool ShowTargetOnly(bool adjustBlanks) = 0;
  virtual void InsertGuideSentence() = 0;
  // 1 when text before the current sentence was edited since the sentence was found.
  virtual bool EditedBeforeSentence() const = 0;
  virtual void SetEditedBeforeSentence(bool edited) = 0;
  // 0 while the document empties the view, 1 otherwise.
  virtual void SetChangeFlag(int flag) = 0;
  // Gives the view the keyboard focus and makes it the frame's active view.
  virtual void Activate() = 0;
  // Scrolls the current sentence (the selection's end) into sight, also once the panes around
  // the view have changed its size.
  virtual void ShowCurrentSentence() = 0;
};

// The in-place target editor of the current-sentence view and of the grid cells.
class IInPlaceRichEdit {
 public:
  virtual ~IInPlaceRichEdit() = default;
  // Takes the keyboard focus.
  virtual void Focus() = 0;
  // The rich-edit control the editor edits in; null for an editor without one.
  virtual rt::COleRichEditCtrl* Control() { return nullptr; }
  // Hands the meanings to the input method as preferred words; nonzero when it did nothing.
  virtual int SetPreferredWords(std::wstring_view words) = 0;
  // Replaces the typed input-method code by the text.
  virtual void CommitCandidate(std::wstring_view text) = 0;
  // Replaces the selection by the text (not undoable); "" does nothing.
  virtual void ReplaceSelection(std::wstring_view text) = 0;
  // Drops the input aids; with create set makes new ones for the direction in that slot.
  virtual void InitInputMethod(std::wstring_view direction, InputMethodSlot slot, bool create) = 0;
  // A meaning chosen in a meaning pop-up, at the caret (only the meaning is used).
  virtual void InsertMeaning(int wordIndex, const std::wstring& sourceWord,
                             const std::wstring& meaning, const std::wstring& posCode) = 0;
};

// Kinds of CCurSent::SetTranslation.
inline constexpr int kReplaceContent = 0;
inline constexpr int kTranslationResult = 1;
inline constexpr int kInsertAtCaret = 2;
inline constexpr int kRtfContent = 3;

// The current-sentence view with its target editor.
class ICurSent {
 public:
  virtual ~ICurSent() = default;
  virtual void StripUnitMarkup() = 0;
  // kind: kReplaceContent, kTranslationResult, kInsertAtCaret or kRtfContent.
  virtual void SetTranslation(const std::wstring& text, int kind) = 0;
  // The whole content as plain text (rtf false) or RTF; the selection is kept.
  virtual void GetTranslation(std::wstring& text, bool rtf) = 0;
  // Empties the editor, resets its default format and streams the RTF in ("" leaves it empty).
  virtual void LoadTranslationRtf(const std::wstring& rtf) = 0;
  // The editor holds no text.
  virtual bool IsEditorEmpty() const = 0;
  // Font size of the editor in points.
  virtual int FontSize() const = 0;
  virtual void SetFontSize(int points) = 0;
  virtual IInPlaceRichEdit* TargetEditor() = 0;
  // A word or meaning chosen in the interactive area, at the caret with case and spacing fixed
  // for the target language (as a unit while VU++ is on).
  virtual void InsertMeaning(int wordIndex, const std::wstring& sourceWord,
                             const std::wstring& meaning, const std::wstring& posCode) = 0;
  // The last key pressed in the view (16 Shift, 17 Ctrl), 0 after a meaning went in.
  virtual int CurrentKey() const = 0;
};

// The tabbed result panes: memory matches, cloud answers, QA messages.
class ITargets {
 public:
  virtual ~ITargets() = default;
  // Bring the tab forward and show the text (the QA text red for a problem, green otherwise).
  virtual void ShowTmMatch(std::wstring_view text) = 0;
  virtual void ShowQaError(std::wstring_view text) = 0;
  virtual void ShowQaInfo(std::wstring_view text) = 0;
  // Brings the cloud tab forward and shows the engines' answers (main thread only).
  virtual void ShowCloudResult(std::wstring_view text) { SetCloudText(text); }
  // The texts the panes hold, and their setters (TargetCloud::SetText on the pane).
  virtual std::wstring MemoryText() const = 0;
  virtual std::wstring CloudText() const = 0;
  virtual std::wstring QaText() const = 0;
  virtual void SetMemoryText(std::wstring_view text) = 0;
  virtual void SetCloudText(std::wstring_view text) = 0;
  virtual void SetQaText(std::wstring_view text) = 0;
};

}  // namespace editor

// The process-wide record of the pop-ups shown at the moment: one slot each for the candidate
// pop-up of a target editor, its word-completion pop-up, the meaning pop-up of the interactive
// area and that of the source editor. Whoever shows a pop-up puts it into its slot;
// HidePopupWindows hides the ones of a set of slots and empties those slots.
namespace editor {

// A pop-up window as the record sees it.
class IPopupWindow {
 public:
  virtual ~IPopupWindow() = default;
  virtual bool IsVisible() const = 0;
  virtual void Hide() = 0;
};

enum class PopupSlot { Candidates, Completion, InterPartMeaning, SourceMeaning };

// A set of slots: one slot, or several joined with |.
class PopupSlots {
 public:
  // A slot stands for the set of that slot alone.
  constexpr PopupSlots(PopupSlot slot) : bits_(Bit(slot)) {}
  constexpr bool Has(PopupSlot slot) const { return (bits_ & Bit(slot)) != 0; }
  constexpr PopupSlots operator|(PopupSlots other) const { return PopupSlots(bits_ | other.bits_); }
  constexpr PopupSlots operator&(PopupSlots other) const { return PopupSlots(bits_ & other.bits_); }

 private:
  constexpr explicit PopupSlots(unsigned bits) : bits_(bits) {}
  static constexpr unsigned Bit(PopupSlot slot) { return 1u << static_cast<unsigned>(slot); }
  unsigned bits_;
};

constexpr PopupSlots operator|(PopupSlot a, PopupSlot b) { return PopupSlots(a) | b; }

// The meaning pop-ups of the interactive area and of the source editor.
inline constexpr PopupSlots kMeaningPopups =
    PopupSlot::InterPartMeaning | PopupSlot::SourceMeaning;

// The slots, in the order of PopupSlot.
inline std::array<IPopupWindow*, 4> VisiblePopups = {};

inline IPopupWindow*& PopupIn(PopupSlot slot) {
  return VisiblePopups[static_cast<std::size_t>(slot)];
}

// A pop-up that is destroyed leaves every slot that holds it.
inline void ForgetPopup(const IPopupWindow* popup) {
  for (IPopupWindow*& held : VisiblePopups) {
    if (held == popup) held = nullptr;
  }
}

// For each slot of the set, the pop-up in it is hidden when it is visible and the slot emptied.
inline void HidePopupWindows(PopupSlots slots) {
  for (std::size_t i = 0; i < VisiblePopups.size(); ++i) {
    if (!slots.Has(static_cast<PopupSlot>(i))) continue;
    IPopupWindow*& popup = VisiblePopups[i];
    if (!popup || !popup->IsVisible()) continue;
    popup->Hide();
    popup = nullptr;
  }
}

// The same for the two meaning pop-ups only; the other slots of the set are left alone.
inline void HidePopups(PopupSlots slots) { HidePopupWindows(slots & kMeaningPopups); }

// What the key routing uses of the meaning pop-ups (of the interactive area and of the source
// editor) and of the interactive area. Null: no pop-up and no current word.
class IMeaningKeys {
 public:
  virtual ~IMeaningKeys() = default;
  virtual int ItemCount(PopupSlot slot) const = 0;
  virtual bool HasSelection(PopupSlot slot) const = 0;
  // The list's selection handling for a selection made from the editor's keyboard.
  virtual void OnMeaningSelected(PopupSlot slot) = 0;
  virtual void SelectItem(PopupSlot slot, int index) = 0;
  // Inserts the selected meaning into the active target editor.
  virtual void InsertSelectedMeaning(PopupSlot slot) = 0;
  // Down wraps to the first item after the last.
  virtual void MoveSelection(PopupSlot slot, int delta) = 0;
  // Moves the interactive area's selected word.
  virtual void MoveInterPartSelection(int delta) = 0;
  // The default meaning (first field of its dictionary entry) of the interactive area's word.
  virtual std::wstring CurrentWordMeaning() const = 0;
};
inline IMeaningKeys* MeaningKeys = nullptr;

}  // namespace editor

// What the in-place editor's input method asks of the Chinese input engine. Codes and answers
// are wide text; the engine converts to and from its tables' code page itself. Every answer
// holds candidates each between two bars; phrase answers may hold several lines, each led by
// its key and a TAB.
namespace editor {

class IImeEngine {
 public:
  virtual ~IImeEngine() = default;
  // The key rows of a one-character code.
  virtual std::wstring GetPinyinKeyCandidates(std::wstring_view code) = 0;
  virtual std::wstring GetWubiKeyCandidates(std::wstring_view code) = 0;
  // The current sentence's preferred words under a code of each scheme.
  virtual std::wstring GetPreferredQuanpinCandidates(std::wstring_view code) = 0;
  virtual std::wstring GetPreferredJianpinCandidates(std::wstring_view code) = 0;
  virtual std::wstring GetPreferredWubiCandidates(std::wstring_view code) = 0;
  // At most maxPhrases phrases of the phrase tables.
  virtual std::wstring LookupPinyinPhrases(std::wstring_view code, int maxPhrases) = 0;
  virtual std::wstring LookupWubiPhrases(std::wstring_view code, int maxPhrases) = 0;
  // Words separated by blanks become the preferred vocabulary of the three schemes.
  virtual void SetPreferredWords(std::wstring_view words) = 0;
  // How many leading letters of the last looked-up code a candidate stands for; npos (the
  // default) for the whole code. The rest of the code stays to be typed on.
  virtual std::size_t CodeLettersOf(std::wstring_view candidate) const {
    (void)candidate;
    return std::wstring_view::npos;
  }
};

}  // namespace editor
