// The German member: German to Chinese is its own direction.
#pragma once
#include "dict/members/SpacedMember.h"

namespace dict {

class DictG : public SpacedMember {
 public:
  DictG() : SpacedMember({L"gekx", L"52"}) {}
};

}  // namespace dict
