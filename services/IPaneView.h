// The views that live in the panes of the main frame, as the frame and the document see them.
// Each subsystem's view implements this; callers that need more cast to that subsystem's view
// interface (dynamic_cast), as they would cast the window of a pane.
#pragma once
#include <string_view>

#include "common/Direction.h"

namespace editor {  // services/editor/IInPlaceRichEdit.h
enum class InputMethodSlot;
}

namespace app {

enum class PaneKind {
  CurrentSentence,  // row 0 of the work column
  InteractiveArea,  // row 1 of the work column
  ResultPanes,      // row 0 of the result column
  TermTables,       // row 1 of the result column
  RichTextView,     // the work pane in the own rich-text mode
  WordView,         // the work pane hosting Word
  TableView,        // the work pane as a table of sentence pairs
};

// The views SwitchWorkView can put into the work pane.
enum class WorkViewKind { Word, Table, RichText };

class IPaneView {
 public:
  virtual ~IPaneView() = default;
  virtual PaneKind Kind() const = 0;
  // Runs once the view is in its pane and the document knows it.
  virtual void OnInitialUpdate() {}
  // The view's target editor drops its input aids and forgets the direction in that slot;
  // views without one ignore it.
  virtual void ResetInputMethod(common::Direction direction, editor::InputMethodSlot slot) {
    (void)direction;
    (void)slot;
  }
};

}  // namespace app
