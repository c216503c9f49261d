// The English member: the reference of the spaced members, reading "engkx.bnd".
#pragma once
#include "dict/SpacedEngine.h"

namespace dict {

class DictE : public SpacedEngine {
 public:
  // Forward (values as the list gives them) only for English to Chinese.
  bool LoadBaseList(common::Direction direction) override;
};

}  // namespace dict
