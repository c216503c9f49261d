// The Arabic member: DictE's behaviour in every operation but its base list.
#pragma once
#include "dict/SpacedEngine.h"

namespace dict {

class DictA : public SpacedEngine {
 public:
  // "1Y" reads "engkx.bnd" forward, "2Y" "chnkx.bnd" for another target; other codes read
  // nothing. The factory hands this member codes beginning with "Y", so it opens with an
  // empty base list.
  bool LoadBaseList(const std::wstring& directionCode) override;
};

}  // namespace dict
