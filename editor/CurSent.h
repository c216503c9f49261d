// The current-sentence view without its window: the target of the current sentence in an
// in-place editor, the four ways the document puts a translation in (units kept, hidden and
// marked while VU++ is on), reading it back, protected loading, meanings inserted with case and
// spacing fixed, the guarded clipboard commands, the view's own keys and the format commands.
// The wx panel (editor/ui) holds the editor's window and passes the view's events on.
#pragma once
#include <string>
#include <string_view>

#include "common/Direction.h"
#include "editor/FormatCommands.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/VisiblePopups.h"
#include "services/ICommandTarget.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IPopupWindow.h"

namespace editor {

// The grey of the boundary marks and their height.
inline constexpr rt::ColorRef kBoundaryMarkColor = rt::Rgb(238, 238, 238);
inline constexpr int kBoundaryMarkTwips = 160;

// The two capitalisation questions (caption "温馨提示").
inline constexpr std::wstring_view kTipCaption = L"温馨提示";
inline constexpr std::wstring_view kCapitalizeQuestion =
    L"在按下Shift键的同时，点击交互区中的单词，即可使首字母大写。\n\n如果您想在翻译每句时，句首字母自动大写，请点击“是”";
inline constexpr std::wstring_view kCapitalizeSwitchQuestion =
    L"开启句首字母自动大写功能，请点击“是”；\n\n（注：快捷键(Ctrl+Z)可撤回首字母大写）";

// The colour of the k-th repaired unit (k below 16).
rt::ColorRef RepairedUnitColor(std::size_t k);

class CCurSent : public ICurSent, public app::ICommandTarget {
 public:
  explicit CCurSent(CInPlaceRichEdit& editor);
  ~CCurSent() override;
  CCurSent(const CCurSent&) = delete;
  CCurSent& operator=(const CCurSent&) = delete;

  CInPlaceRichEdit& Target() { return *editor_; }

  // The font size from [CURSNET] FontSize (written back), face by target language, aids.
  void InitialUpdate();
  // The editor's defaults, and the look an empty editor types in, become the current
  // direction's target face at the stored size (another knowledge base gave another target
  // language); text already in the editor keeps its look.
  void FollowTargetLanguage();

  // ---- ICurSent
  void StripUnitMarkup() override;
  void SetTranslation(const std::wstring& text, int kind) override;
  void GetTranslation(std::wstring& text, bool rtf) override;
  void LoadTranslationRtf(const std::wstring& rtf) override;
  bool IsEditorEmpty() const override { return editor_->Editor().TextLength() == 0; }
  int FontSize() const override { return fontSize_; }
  void SetFontSize(int points) override;
  IInPlaceRichEdit* TargetEditor() override { return editor_; }

  // ---- unit appearance (VU++ on)
  void HideUnitMarks();
  void InsertBoundaryMarks();
  void GreyBoundaryMarks();
  // The targets of the repaired units of the inserted text (which starts at from) take colours.
  void ColourRepairedUnits(const std::wstring& text, rt::Pos from = 0);

  // ---- meanings
  void InsertMeaning(int wordIndex, const std::wstring& sourceWord, const std::wstring& meaning,
                     const std::wstring& posCode) override;
  int CurrentKey() const override { return lastKey_; }
  void InsertPlainMeaning(int wordIndex, const std::wstring& sourceWord,
                          const std::wstring& meaning, const std::wstring& posCode);
  // Replaces [start, end) with the text, its first letter and blanks fixed; the code of the fixes
  // (1 capital, 2 blank before, 3 blank after, combined as 12, 13, 23, 123).
  int ReplaceWithCaseAndSpacing(rt::Pos start, rt::Pos end, common::Direction direction,
                                std::wstring text);
  std::wstring CapitalizeAtSentenceStart(rt::Pos start, common::Direction direction,
                                         std::wstring text);
  std::wstring PadForInsertion(rt::Pos start, rt::Pos end, common::Direction direction,
                               const std::wstring& text, std::wstring_view editorText) const;
  std::wstring PadForUnitInsertion(rt::Pos start, rt::Pos end, common::Direction direction,
                                   const std::wstring& text, std::wstring_view editorText) const;
  bool autoCapitalise = false;

  // ---- events on the view itself; true: consumed
  bool OnKeyDown(int key, KeyMods mods);
  void OnKeyUp(int key, KeyMods mods);
  void OnChar() { HidePopupWindows(kMeaningPopups); }
  void OnMouseMove() { HidePopupWindows(PopupSlot::InterPartMeaning); }
  void OnLeftButtonDown() { HidePopupWindows(kMeaningPopups); }
  void OnLeftButtonUp() { SyncFormatState(); }
  // After the editor's own pre-translation: Ctrl+C, V, Z and X go to the editor; other keys
  // are noted as the last key.
  bool PreTranslateKeyDown(int key, KeyMods mods);
  void SyncFormatState();
  int LastKey() const { return lastKey_; }

  // ---- the unit-text mirror of the smart delete
  // Whether [start, end) may go as a whole-unit range of the mirror; a refusal is reported.
  bool CheckUnitRange(rt::Pos start, rt::Pos end, bool selection);
  void CutUnitMirror(rt::Pos start, rt::Pos end);
  // The editor's smart delete took [start, end) and perhaps the unit it emptied.
  void UnitRangeDeleted(rt::Pos start, rt::Pos end);
  // After a deletion whose caret ended at `at`: a unit it emptied goes with its marks.
  void RemoveEmptiedUnit(rt::Pos at);

  // ---- the guarded clipboard commands
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, app::CommandState& state) override;

 protected:
  void Redraw() { editor_->Editor().StopGroupTyping(); }

 private:
  void NoteSelection();
  void FollowEditor();
  std::wstring TextWithoutMarks() const;
  bool SameAsMeaning(const std::wstring& meaning) const;
  // True when the unit went in (a caret inside a unit takes the meaning as plain text).
  bool InsertUnit(int wordIndex, const std::wstring& sourceWord, const std::wstring& meaning);
  // Notes the choice the word's entry holds for the unit just put in.
  void NoteChoice(int wordIndex, const std::wstring& sourceWord);
  void InsertMarkAt(rt::Editor& ed, rt::Pos p);
  // Writes the unit of the word with its marks and blanks into ed at start, none of it
  // undoable; the caret's place after it. targetLook is the meaning's look where no text of the
  // target stands before the marks.
  rt::Pos WriteUnit(rt::Editor& ed, rt::Pos start, int wordIndex, const std::wstring& sourceWord,
                    const std::wstring& text, const rt::CharFormat& targetLook);
  void ClassicFontSize();
  // The look of the target's own text nearest p: never a unit boundary mark's or a hidden
  // unit head's.
  rt::CharFormat TargetLookAt(rt::Pos p) const;
  // The face of the target language: 宋体 for Chinese, Japanese and Korean, else Times New Roman.
  static std::wstring TargetFace();
  // A caret beside a boundary mark or a unit head types in the target's look.
  void KeepTargetLook(rt::Range sel);
  // The look of what the program puts into the editor: the target face at the stored size.
  rt::CharFormat ProgramLook() const;
  // The editor's default format takes that look, so an emptied editor and text without a
  // format of its own have it.
  void TakeTargetDefaults();
  // An empty editor's next text takes that look, whatever was typed and deleted before.
  void TypeInProgramLookWhenEmpty();

  CInPlaceRichEdit* editor_;
  rt::Editor::ListenerId lookListener_ = 0;
  rt::Pos rememberedSelEnd_ = 0;
  rt::Pos rememberedSelStart_ = 0;
  rt::Pos textLength_ = 0;
  int lastKey_ = 0;
  int fontSize_ = 12;
};

}  // namespace editor
