// What the key routing uses of the meaning pop-ups and of the interactive area.
#pragma once
#include <string>
#include "services/editor/IPopupWindow.h"

namespace editor {

// What the key routing uses of the meaning pop-ups (of the interactive area and of the source
// editor) and of the interactive area. The editor asks its client for them
// (IEditorClient::MeaningKeys); the application's client gives the aids' own.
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

}  // namespace editor
