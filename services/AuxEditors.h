// The three auxiliary rich-text editors a main frame owns for conversions and measuring, set up
// as the subsystems that borrow them expect. They have no window.
#pragma once
#include "richtext/RichEditWnd.h"
#include "services/IMainFrame.h"

namespace app {

class AuxEditors {
 public:
  // Width in pixels at which the measuring editor wraps its lines.
  static constexpr int kMeasureWidth = 100;
  static constexpr rt::Pos kHiddenConvertLimit = 1024000;

  AuxEditors() {
    measure_.SetEventMask(rt::ev::RequestResize);
    convert_.SetLimitText(rt::kNoTextLimit);
    // The limit holds back only typing; programs' conversions are never cut.
    hiddenConvert_.SetLimitText(kHiddenConvertLimit);
  }
  rt::CRichEditWnd& Get(AuxEditorId id) {
    switch (id) {
      case AuxEditorId::Measure: return measure_;
      case AuxEditorId::Convert: return convert_;
      case AuxEditorId::HiddenConvert: return hiddenConvert_;
    }
    return hiddenConvert_;
  }

 private:
  rt::CRichEditWnd measure_;
  rt::CRichEditWnd convert_;
  rt::CRichEditWnd hiddenConvert_;
};

}  // namespace app
