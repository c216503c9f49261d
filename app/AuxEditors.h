// The three auxiliary rich-text editors the main frame owns for conversions and measuring,
// set up as the subsystems that borrow them expect. They have no window.
#pragma once
#include "app/MainFrameServices.h"
#include "richtext/Editor.h"

namespace app {

class AuxEditors {
 public:
  // Width in pixels at which the measuring editor wraps its lines.
  static constexpr int kMeasureWidth = 100;
  static constexpr rt::Pos kHiddenConvertLimit = 1024000;

  AuxEditors();
  rt::Editor& Get(AuxEditorId id);

 private:
  rt::Editor measure_;
  rt::Editor convert_;
  rt::Editor hiddenConvert_;
};

}  // namespace app
