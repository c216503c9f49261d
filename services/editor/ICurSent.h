// What the document and the frame need of the current-sentence view with its target editor.
#pragma once
#include <string>
#include "services/editor/IInPlaceRichEdit.h"

namespace editor {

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

}  // namespace editor
