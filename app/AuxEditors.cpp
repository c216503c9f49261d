#include "app/AuxEditors.h"

namespace app {

AuxEditors::AuxEditors() {
  measure_.SetEventMask(rt::ev::RequestResize);
  convert_.SetLimitText(rt::kNoTextLimit);
  // The limit holds back only typing; programs' conversions are never cut.
  hiddenConvert_.SetLimitText(kHiddenConvertLimit);
}

rt::CRichEditWnd& AuxEditors::Get(AuxEditorId id) {
  switch (id) {
    case AuxEditorId::Measure: return measure_;
    case AuxEditorId::Convert: return convert_;
    case AuxEditorId::HiddenConvert: return hiddenConvert_;
  }
  return hiddenConvert_;
}

}  // namespace app
