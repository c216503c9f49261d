// Scoped helpers of the segment operations: the selection display hidden while they scan and
// edit, shown again on every exit.
#pragma once
#include "richtext/Editor.h"

namespace rt::seg {

class SelectionDisplay {
 public:
  explicit SelectionDisplay(rt::Editor& editor) : editor_(editor), wasHidden_(editor.IsSelectionHidden()) {
    editor_.HideSelection(true);
  }
  ~SelectionDisplay() { editor_.HideSelection(wasHidden_); }
  SelectionDisplay(const SelectionDisplay&) = delete;
  SelectionDisplay& operator=(const SelectionDisplay&) = delete;

 private:
  rt::Editor& editor_;
  bool wasHidden_;
};

}  // namespace rt::seg
