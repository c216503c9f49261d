// The three auxiliary rich-text editors the main frame owns for conversions and measuring,
// set up as the subsystems that borrow them expect. They have no window.
#pragma once
#include "richtext/RichEditWnd.h"
#include "services/MainFrame.h"

namespace app {

class AuxEditors {
 public:
  // Width in pixels at which the measuring editor wraps its lines.
  static constexpr int kMeasureWidth = 100;
  static constexpr rt::Pos kHiddenConvertLimit = 1024000;

  AuxEditors();
  rt::CRichEditWnd& Get(AuxEditorId id);

 private:
  rt::CRichEditWnd measure_;
  rt::CRichEditWnd convert_;
  rt::CRichEditWnd hiddenConvert_;
};

}  // namespace app
