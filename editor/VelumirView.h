// The main bilingual view without its window: the segment operations of the document run on
// the view's editor (the document's bilingual text), and the view adds what the translator does
// there by hand: the markup guard and the edited-before test, proofreading edits that keep
// removed text struck through and mark inserted text, revisions, marks, the guide hint, the
// format state the frame's controls follow, the clipboard commands and the context menus. The
// wx window (editor/ui) derives from it and supplies focus, redraw, menus and the clipboard.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"
#include "editor/Proofreading.h"
#include "richtext/Editor.h"
#include "richtext/segments/SegmentView.h"
#include "services/CommandItem.h"
#include "services/ICommandTarget.h"
#include "services/editor/IVelumirView.h"

namespace editor {

// Which editor was active last: 1 the in-place target editor, 3 the main view. The term panes
// read it to know where a term goes.
inline constexpr int kInPlaceEditorActive = 1;
inline constexpr int kMainViewActive = 3;
int LastActiveEditor();  // 0 before either was active
void SetLastActiveEditor(int which);

inline constexpr rt::ColorRef kMarkupColor = rt::Rgb(kMarkupRed, kMarkupGreen, kMarkupBlue);
inline constexpr rt::ColorRef kMarkColor = rt::Rgb(246, 185, 77);
// Page margins of the view, twips.
inline constexpr int kViewMarginTwips = 720;

// Key codes as the views report them to the rest of the program (LastViewKey()).
namespace vk {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Prior = 33;
inline constexpr int Next = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Oem1 = 0xBA;  // ;:
inline constexpr int OemPlus = 0xBB;
inline constexpr int OemComma = 0xBC;
inline constexpr int OemMinus = 0xBD;
inline constexpr int OemPeriod = 0xBE;
inline constexpr int Oem2 = 0xBF;  // /?
inline constexpr int Oem3 = 0xC0;  // `~
inline constexpr int Oem4 = 0xDB;  // [{
inline constexpr int Oem5 = 0xDC;  // \|
inline constexpr int Oem6 = 0xDD;  // ]}
inline constexpr int Oem7 = 0xDE;  // '"
}  // namespace vk

// Kinds of a revision run.
enum class RevisionKind { None, Inserted, Deleted };

// The eleven format flags of the view: what the format commands' buttons show.
struct FormatState {
  bool bold = false, italic = false, underline = false, strikeout = false;
  bool superscript = false, subscript = false, highlighted = false, red = false;
  bool left = false, center = false, right = false;
  bool operator==(const FormatState&) const = default;
};

// The caret's format as the flags show it; red keeps its old value for a colour that is
// neither automatic nor pure red.
FormatState FormatStateFor(const rt::CharFormat& format, const rt::ParaFormat& paragraph,
                           bool previousRed);

// The guide hint for a direction: the source language's slot with the target's name or code
// put in, or the English slot with the direction's pair of short names.
std::wstring GuideHintText(common::Direction direction);

class CVelumirView;
class RichTextReplace;

// A count message: its "%d" replaced by the number.
std::wstring WithCount(std::wstring_view text, int count);

// Messages of the view.
namespace msg {
inline constexpr std::wstring_view kCaption = L"VELUMIR";
inline constexpr std::wstring_view kNoRevisionFound = L"已完成向下搜索，未找到修订标记内容。";
inline constexpr std::wstring_view kNoMarkBelow = L"已完成向下搜索，未找到标记内容。";
inline constexpr std::wstring_view kNoMarkAbove = L"已完成向上搜索，未找到标记内容。";
inline constexpr std::wstring_view kSelectToMark =
    L"请先选择要标记的内容! \n或打开“查找/替换/标记”对话框？";
// Counts: "%d" is the number.
inline constexpr std::wstring_view kAcceptedCount = L"接受修订标记项共 %d 个";
inline constexpr std::wstring_view kRejectedCount = L"拒绝修订标记项共 %d 个";
inline constexpr std::wstring_view kUnmarkedCount = L"取消标记项共 %d 个";
}  // namespace msg

class CVelumirView : public IVelumirView, public app::ICommandTarget {
 public:
  CVelumirView(rt::Editor& editor, const rt::seg::SentenceSettings& settings);
  ~CVelumirView() override;
  CVelumirView(const CVelumirView&) = delete;
  CVelumirView& operator=(const CVelumirView&) = delete;

  rt::Editor& Editor() { return editor_; }
  rt::seg::SegmentView& Segments() { return segments_; }

  // The view is shown: the guide hint when one is pending, the caret at 0.
  void InitialUpdate();

  // ---- IVelumirView: the segment operations, the flags, activation
  rt::seg::FoundSentence GetNextSentence(bool withRtf) override;
  void RemoveProtectMarks() override { segments_.RemoveProtectMarks(); }
  bool ConfirmSegment(const std::wstring& targetRtf, std::wstring_view matchField,
                      bool caretOnPair, bool protect) override;
  void MergeWithNextSentence() override { segments_.AppendNextSentence(); }
  bool ConvertToLinePairs() override { return segments_.ConvertToLinePairs(); }
  bool ConvertToStackedLines() override { return segments_.ConvertToStackedLines(); }
  bool ConvertToParagraphSegments() override { return segments_.ConvertToParagraphSegments(); }
  bool ConvertToStackedParagraphs() override { return segments_.ConvertToStackedParagraphs(); }
  bool UpdateTargetFile(const std::wstring& bilingualPath) override {
    return segments_.UpdateTargetFile(bilingualPath) == 1;
  }
  bool ShowSourceOnly() override { return segments_.ShowSourceOnly(); }
  bool ShowTargetOnly(bool adjustBlanks) override { return segments_.ShowTargetOnly(adjustBlanks); }
  void InsertGuideSentence() override;
  bool EditedBeforeSentence() const override { return editedBefore_; }
  void SetEditedBeforeSentence(bool edited) override { editedBefore_ = edited; }
  void SetChangeFlag(int flag) override { changeFlag_ = flag; }
  int ChangeFlag() const { return changeFlag_; }
  void Activate() override;
  void ShowCurrentSentence() override { ScrollToSelection(); }

  // ---- window events the wx view passes on; true: consumed, the control does nothing more
  bool OnKeyDown(int key);
  bool OnChar(wchar_t c);
  // A system input method starts composing.
  void OnCompositionStart();
  // Format synchronisation after a click (alignment flags cleared first) or a navigation key.
  void OnLeftButtonUp();
  void OnKeyUp(int key);
  void OnMouseMove();
  // The view gained the focus or was clicked.
  void OnActivated() { SetLastActiveEditor(kMainViewActive); }

  // ---- proofreading primitives
  // The selection is empty, or underlined and pure red.
  bool IsTrackedInsertion() const { return editor::IsTrackedInsertion(editor_); }
  // nullopt: automatic colour.
  void SetSelectionColor(std::optional<rt::ColorRef> color) {
    editor::SetSelectionColor(editor_, color);
  }
  void SetSelectionStrikeout(bool on) { editor::SetSelectionStrikeout(editor_, on); }
  void SetSelectionUnderline(bool on) { editor::SetSelectionUnderline(editor_, on); }
  // Replaces the selection; in proofreading mode the old text stays, struck through. False,
  // with the text unchanged, when the markup guard refuses the change.
  bool ReplaceWithRevision(std::wstring_view text);

  // ---- revisions
  // Selects the next revision run from the position and answers its kind, or reports the end
  // of the text (None).
  RevisionKind FindNextRevision(rt::Pos from);
  bool IsRevisionAtCaret() const;
  bool ResolveRevision(bool accept);
  // Every run from the start, each one undo step; the count of runs.
  int AcceptAllRevisions() { return ResolveAll(true); }
  int RejectAllRevisions() { return ResolveAll(false); }

  // ---- marks
  void Mark();
  void Unmark();
  bool PreviousMark();
  bool NextMark();
  int RemoveAllMarks();
  bool SearchFound() const { return searchFound_; }

  // ---- the clipboard commands
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  // The clipboard's rich text or its plain text, as the user picks.
  void OnEditPasteSpecial();

  // ---- the rest of the view's commands
  void OnGuideHintCommand();
  void OpenFindDialog();
  // F3: the find dialog's last search once more, downwards from the selection.
  void RepeatFind();
  // The find dialog moved the selection or marked it: show it.
  void ShowFindResult() { Redraw(); }
  FormatState& Format() { return format_; }
  const FormatState& Format() const { return format_; }
  // The menu of a right click; the menu key shows the edit menu "编辑" (119).
  std::vector<app::CommandItem> BuildContextMenu() const;
  static std::vector<app::CommandItem> KeyboardContextMenu();

  // ---- commands
  bool OnCommand(int id) override { return commands_.OnCommand(id); }
  bool OnUpdateCommand(int id, app::CommandState& state) override {
    return commands_.OnUpdateCommand(id, state);
  }

 protected:
  // What the window adds; the defaults serve a view without one.
  virtual void TakeFocus() {}
  virtual void ScrollToSelection() {}
  virtual void Redraw() {}
  // The selection to and from the user's clipboard; the defaults move plain text.
  virtual bool CopySelection();
  virtual bool PasteClipboard();
  virtual bool CanPaste() const { return true; }
  // Which of the clipboard's texts to paste: true its rich text, false its plain text, nullopt
  // when the user cancelled. A view without a window takes the plain text.
  virtual std::optional<bool> AskPasteRichText() { return false; }
  // A paste that takes the clipboard's plain text only is running.
  bool PastingPlainText() const { return pastePlain_; }

 private:
  void AddCommands();
  void AddFormatCommands();
  void SyncFormat();
  bool ProofChar(wchar_t c);
  bool UserFormat(const rt::CharFormat& change) { return editor::UserFormat(editor_, change); }
  int ResolveAll(bool accept);
  bool ResolveSelected(RevisionKind kind, bool accept);
  void OnEditChange(const rt::ChangeEvent& change);
  void ShowCount(std::wstring_view text, int count);

  rt::Editor& editor_;
  rt::seg::SegmentView segments_;
  app::CommandTable commands_;
  rt::Editor::ListenerId changeListener_ = 0;
  FormatState format_;
  bool editedBefore_ = false;
  int changeFlag_ = 1;
  bool searchFound_ = false;
  bool pastePlain_ = false;
  std::unique_ptr<RichTextReplace> repeatFind_;
};

}  // namespace editor
