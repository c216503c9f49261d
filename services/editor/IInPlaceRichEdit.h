// The in-place target editor of the current-sentence view and of the grid cells, and the two
// uses of an editor whose input aids are kept apart.
#pragma once
#include <string>
#include <string_view>

#include "common/Direction.h"

namespace rt {
class COleRichEditCtrl;
}

namespace editor {

// The two uses of an editor whose input aids are kept apart, each remembering the direction
// they were made for: as the current-sentence editor and as the table's in-place editor.
enum class InputMethodSlot { CurrentSentence, TableCell };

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
  virtual void InitInputMethod(common::Direction direction, InputMethodSlot slot, bool create) = 0;
  // A meaning chosen in a meaning pop-up, at the caret (only the meaning is used).
  virtual void InsertMeaning(int wordIndex, const std::wstring& sourceWord,
                             const std::wstring& meaning, const std::wstring& posCode) = 0;
};

}  // namespace editor
