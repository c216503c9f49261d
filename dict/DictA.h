// The Arabic member: DictE's behaviour in every operation but its base list; the Turkish
// member is the same with its own language code.
#pragma once
#include "dict/SpacedEngine.h"

namespace dict {

class DictA : public SpacedEngine {
 public:
  // language is the source character of the direction codes that read a list ("Y").
  explicit DictA(wchar_t language = L'Y') : language_(language) {}

  // "1" and the language ("1Y") read "engkx.bnd" forward, "2Y" "chnkx.bnd" for another target;
  // other codes read nothing. The factory hands this member codes beginning with its
  // language, so it opens with an empty base list.
  bool LoadBaseList(common::Direction direction) override;

 private:
  wchar_t language_;
};

}  // namespace dict
