// The in-place target editor of the current-sentence view and of the grid cells, without its
// window: the keyboard routing between the editor, its input aids and the meaning pop-ups,
// proofreading edits, the VU++ smart delete that keeps translation units whole, saving a grid
// cell back to its row and the document, and the context menu's commands. The wx window
// (editor/ui) derives from it and supplies focus, showing, moving, menus and the clipboard.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/VisiblePopups.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/CommandItem.h"
#include "services/ICommandTarget.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IPopupWindow.h"
#include "services/table/IEditGrid.h"
#include "services/table/IEditGridView.h"
#include "services/table/GridTypes.h"
#include "services/table/IInPlaceEdit.h"

namespace editor {

class CInPlaceRichEdit;

// One typing aid of an editor: the input method with its candidate pop-up (slot Candidates) for
// a Chinese target, or the word completion (slot Completion) for a target written with spaces.
// The key routing drives its pop-up list through these.
class IInputAid {
 public:
  virtual ~IInputAid() = default;
  virtual bool PopupVisible() const = 0;
  // Moves the list's selection (Down wraps to the first item after the last).
  virtual void MoveSelection(int delta) = 0;
  // Pages the candidates; false when there is nothing to page.
  virtual bool Page(bool down) { (void)down; return false; }
  // Commits the index-th item of the visible page; false when there is none.
  virtual bool Pick(int index) { (void)index; return false; }
  // Commits the selected item.
  virtual void CommitSelection() = 0;
  // A character went in: code tracking or completion.
  virtual void AfterChar(wchar_t c) = 0;
  // The input method's preferred vocabulary; nonzero when it did nothing.
  virtual int SetPreferredWords(std::wstring_view words) { (void)words; return 1; }
  // Replaces the typed code by the candidate.
  virtual void CommitCandidate(std::wstring_view text) { (void)text; }
};

// Makes the aids of an editor; each may be empty (then that aid is not there).
struct InputAidFactory {
  std::function<std::unique_ptr<IInputAid>(CInPlaceRichEdit&)> inputMethod;
  std::function<std::unique_ptr<IInputAid>(CInPlaceRichEdit&)> completion;
};
// The factory the target editors make their aids with; empty until the aids are installed.
const InputAidFactory& InputAids();
void UseInputAids(InputAidFactory factory);

// On after every key-down and character in a target editor; the pop-up keys act only then.
bool KeyboardActive();
void SetKeyboardActive(bool active);
// Runs a cloud request for an editor's text as a command asks for it (the engine choice is
// offered when no engine is on).
void CloudTranslateFromEditor(const std::wstring& text, int row, int purpose);

// Ids of the editor's own commands.
namespace ipe {
inline constexpr int UndoOnce = 101, Cut = 102, Copy = 103, Paste = 104, Clear = 105;
inline constexpr int SelectAll = 106, FontDialog = 107, UndoAll = 108, Split = 109;
inline constexpr int RevokeDrop = 272;
inline constexpr int SaveChanges = 209, SaveAndTranslate = 210, Confirm = 1205;
// The column-1 selection submenu's French item: its own id, 1205 as purpose code.
inline constexpr int SourceSelectionToFrench = 1262;
inline constexpr int SourceSelectionBase = 1200, SourceBase = 1300, TargetBase = 1400;
inline constexpr int TargetSelectionBase = 1500;
inline constexpr int TranslateSource = 9, BackTranslateTarget = 11;
}  // namespace ipe

// The question asked before a changed cell is written back when auto-save is off.
inline constexpr std::wstring_view kAutoSaveQuestion = L"自动保存修改内容？";

// A cell's place, pixels in the grid's client coordinates.
struct CellRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const CellRect&) const = default;
};

// Key modifiers of a key-down.
struct KeyMods {
  bool ctrl = false, alt = false, shift = false;
};

// The font dialog's answer (the dialog itself is the window's).
struct FontChoice {
  rt::CharFormat format;
  rt::ColorRef background = rt::Rgb(255, 255, 255);
  bool autoBackground = true;
  int script = 0;  // 0 none, 1 superscript, 2 subscript
};

// RTF of a cell: the content's final "\par\r\n}" becomes "}" (every one of them for the commit,
// only a final one that is the first for focus loss).
std::wstring CellRtfForCommit(std::wstring rtf);
std::wstring CellRtfForFocusLoss(std::wstring rtf);

// The first key of an editor that the grid makes before any edit: nothing is replayed.
inline constexpr int kNoFirstKey = 41;

class CInPlaceRichEdit : public IInPlaceRichEdit,
                         public table::IInPlaceEdit,
                         public app::ICommandTarget {
 public:
  // The current-sentence view's editor (row and column -1).
  CInPlaceRichEdit();
  // A grid editor over the cell; the window's owner then calls BeginGridEdit.
  CInPlaceRichEdit(table::IEditGrid& grid, table::IEditGridView* view, CellRect cell, int firstKey,
                   bool makeAids);
  ~CInPlaceRichEdit() override;
  CInPlaceRichEdit(const CInPlaceRichEdit&) = delete;
  CInPlaceRichEdit& operator=(const CInPlaceRichEdit&) = delete;

  rt::COleRichEditCtrl& Editor() { return editor_; }
  const rt::COleRichEditCtrl& Editor() const { return editor_; }

  // Focus and the first key of a grid edit: a mouse click (1) or Enter keeps content and caret,
  // Tab and the navigation keys select everything, Backspace is replayed, any other key
  // selects everything and is replayed.
  void BeginGridEdit();

  // ---- IInPlaceRichEdit
  void Focus() override { TakeFocus(); }
  rt::COleRichEditCtrl* Control() override { return &editor_; }
  int SetPreferredWords(std::wstring_view words) override;
  void CommitCandidate(std::wstring_view text) override;
  void ReplaceSelection(std::wstring_view text) override;
  void InitInputMethod(common::Direction direction, InputMethodSlot slot, bool create) override;
  // ---- IInPlaceEdit: nothing to do; the grid ends an edit by moving or destroying the editor.
  void EndEdit() override {}

  // The grid puts the editor on a cell (a new row's text is loaded).
  void SaveEdit(int row, int column, const std::wstring& text, CellRect rect, bool show);
  // Inserts RTF or plain text at the caret, replacing the selection; proofreading-aware.
  void InsertAtCaret(std::wstring_view text);
  bool IsTrackedInsertion() const;

  // ---- events; true: consumed, the control does nothing more with it
  // Before the control and the frame's accelerators.
  bool PreTranslateKeyDown(int key, KeyMods mods);
  bool OnKeyDown(int key, KeyMods mods);
  // What must follow the control's own handling of the last key-down (the unit clean-up);
  // the window runs it once the control is done, before the key's character goes in.
  void RunAfterKey();
  bool AfterKeyPending() const { return afterKey_ != 0; }
  // A typed (or replayed) character; the editor inserts it itself.
  // replayed: the grid's first key, posted again without repeat count and flags.
  bool OnChar(wchar_t c, bool replayed = false);
  void OnKillFocus();
  // The content's height changed.
  void OnRequestResize();
  // True when the wheel went to the grid.
  bool OnMouseWheel();
  // A system input method starts (true) or ends (false) a composition.
  void OnComposition(bool starting);
  // Key release and the mouse.
  void OnKeyUp(int key, KeyMods mods);
  void OnLButtonDown() { HidePopupWindows(PopupSlot::Completion); }
  void OnLButtonUp();
  void OnMouseMove() { HidePopupWindows(kMeaningPopups); }
  // Activation and focus make this the last active editor.
  void OnNcActivate();
  void OnSetFocus();
  // Command 272: no more drops; link notifications on.
  void OnRevokeDrop();
  bool DropTarget() const { return dropTarget_; }
  // The window closes: the input aids and their pop-ups go.
  void OnClose();

  // ---- typing aids
  // The input method: the code typed since the candidate start becomes candidates.
  void ComposeCandidates(std::wstring_view code);
  void SelectPreviousCandidate();
  void SelectNextCandidate();
  void PageCandidatesUp();
  void PageCandidatesDown();
  // The word completion's list for a word.
  void ShowCompletions(std::wstring_view word);
  // Forgets the word being completed and ends a composition.
  void ResetTypingState();
  // A meaning of the meaning pop-up at the caret (only the meaning is used).
  void InsertMeaning(int wordIndex, const std::wstring& sourceWord, const std::wstring& meaning,
                     const std::wstring& posCode) override;
  // The format at the caret to the frame's format controls and the toggle flags.
  void SyncFormat();
  // VU++: a caret or range at a unit's edge goes into the unit's target.
  void PlaceCaretInUnit();
  // Where the pop-ups stand: the caret in screen coordinates.
  struct ScreenPoint {
    int x = 0, y = 0;
  };
  virtual ScreenPoint CaretOnScreen() const { return {rect_.x, rect_.y}; }

  // ---- the guarded clipboard commands and the smart delete's pieces
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  void OnEditClear();
  // The guard of the clipboard commands with VU++ on: marks trimmed off the ends when asked,
  // the selection snapped to whole units (their count in units) and selected. False after the
  // message when it cannot be made whole.
  bool GuardSelection(bool trimMarks, int* units = nullptr);
  // A drag moves text: only a selection of whole units, outside proofreading mode (which keeps
  // removed text struck through); a drop never lands inside a unit.
  bool MayDragSelection();
  bool MayDropAt(rt::Pos at) const;

  // ---- character formatting; the flags are the process-wide SharedFormatToggles
  void ToggleBold();
  void ToggleItalic();
  void ToggleUnderline();
  void ToggleHighlight();
  void ToggleRed();
  void ToggleStrikeout();
  void ToggleSuperscript();
  void ToggleSubscript();
  // The font boxes: classic toolbar (ID_COMBO_FONTNAME_CLASSIC, ID_COMBO_FONTSIZE_CLASSIC) and
  // ribbon (ID_COMBO_FONTNAME, ID_COMBO_FONTSIZE).
  void ApplyRibbonFontName();
  void ApplyRibbonFontSize();
  void ApplyFontName();
  void ApplyFontSize();

  // ---- the context menu
  std::vector<app::CommandItem> BuildContextMenu() const;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, app::CommandState& state) override;

  // ---- state the grid and the aids read and write
  int autoSave = 1;
  int editMenuLocked = 0;
  int exitKey = 0;
  // Typing-aid state (the aids keep it up to date).
  int candidateStart = -1;
  int missMark = 0;
  bool digitCodeMark = false;
  int pagingToggle = 0;
  std::wstring completionPrefix;
  int completionStart = 0;
  int completionEnd = 0;
  // The noted selection of the smart delete and the typing aids.
  rt::Pos rememberedSelStart = 0;
  rt::Pos rememberedSelEnd = 0;
  // The text length after the last insertion of a typing aid.
  rt::Pos notedTextLength = 0;

  int Row() const { return row_; }
  int Column() const { return column_; }
  int Protection() const { return protection_; }
  void SetProtection(int flag) { protection_ = flag; }
  bool ExitOnArrows() const { return exitOnArrows_; }
  bool FontDialogOpen() const { return fontDialogOpen_; }
  // The direction the slot's aids were made for; empty when it has none.
  common::Direction AidsDirection(InputMethodSlot slot) const {
    return slot == InputMethodSlot::CurrentSentence ? aidsDirectionView_ : aidsDirectionGrid_;
  }
  IInputAid* InputMethodAid() { return inputMethod_.get(); }
  IInputAid* CompletionAid() { return completion_.get(); }
  // The current-sentence view's plain meaning insertion (Space or Enter on an empty meaning
  // list) and its focus.
  std::function<void(const std::wstring&)> insertPlainMeaning;
  // The current-sentence view's unit-text mirror, asked by the smart delete before a key
  // deletes [start, end) (false: refused and reported, nothing goes) and told what went.
  std::function<bool(rt::Pos start, rt::Pos end, bool selection)> unitRangeCheck;
  std::function<void(rt::Pos start, rt::Pos end)> unitRangeDeleted;

 protected:
  // What the window adds; the defaults serve an editor without one.
  virtual void TakeFocus() {}
  virtual bool EditorHasFocus() const { return true; }
  virtual void ShowEditor(bool show) { shown_ = show; }
  virtual bool EditorShown() const { return shown_; }
  virtual void MoveEditor(CellRect rect) { rect_ = rect; }
  virtual int EditorHeight() const { return rect_.height; }
  virtual void Redraw() {}
  // Posts the grid's first key as a typed character (ime: as an input-method character).
  virtual void ReplayKey(wchar_t c, bool ime);
  // The user's clipboard; the defaults move plain text.
  virtual bool CopySelection();
  virtual bool PasteClipboard();
  virtual bool CanPaste() const;
  // The window stops accepting drops.
  virtual void RevokeDrop() {}
  // Runs the font dialog over the choice; true on OK.
  virtual bool ChooseFont(FontChoice& choice) { (void)choice; return false; }

  CellRect rect_;

 private:
  void InitFields();
  // The input method's code tracking and the word completion after a character.
  void RunTypingAids(wchar_t c, bool replayed);
  void AddCommands();
  bool IsGridEditor() const { return row_ >= 0; }
  void ExitToGrid(int key);
  // Steps of the key routing.
  bool ProofreadingKey(int key);
  bool InputMethodKey(int key);
  bool ProofreadingClipboardKey(int key);
  bool EscapeKey();
  bool SpaceOrEnterKey(int key);
  bool DigitKey(int key, bool shifted);
  bool UpDownKey(int key);
  bool SmartDelete(int key);
  void CleanUpUnitAt(bool afterDeletion = false);
  void KeepCaretOutOfUnit(int key);
  void CollapseToEnd();
  void PrepareTyping();
  // Commands.
  void SaveChanges();
  void SaveAndTranslate();
  void ConfirmSentence();
  void CloudCommand(int id, int purpose, bool selectionOnly);
  void SplitAtCaret();
  void RunFontDialog();
  void ProofPaste();
  void ProofCut();
  std::wstring ContentRtf() const;

  rt::COleRichEditCtrl editor_;
  table::IEditGrid* grid_ = nullptr;
  table::IEditGridView* gridView_ = nullptr;
  app::CommandTable commands_;
  int protection_ = 0;
  int row_ = -1;
  int column_ = -1;
  int firstKey_ = 0;
  bool makeAids_ = false;
  bool exitOnArrows_ = true;
  bool fontDialogOpen_ = false;
  bool shown_ = true;
  bool dropTarget_ = true;
  int afterKey_ = 0;
  int protectionBeforeComposition_ = 0;
  rt::Pos insertionStart_ = 0;
  rt::Pos insertionEnd_ = 0;
  common::Direction aidsDirectionView_;
  common::Direction aidsDirectionGrid_;
  std::unique_ptr<IInputAid> inputMethod_;
  std::unique_ptr<IInputAid> completion_;
};

}  // namespace editor
