// The English member: the reference of the spaced members, reading "engkx.bnd".
#pragma once
#include "dict/SpacedDict.h"

namespace dict {

class DictE : public SpacedDict {
 public:
  // Forward (values as the list gives them) only for English to Chinese.
  bool LoadBaseList(const std::wstring& directionCode) override;
};

}  // namespace dict
