// The Italian member: Italian to English is its own direction.
#pragma once
#include "dict/members/SpacedMember.h"

namespace dict {

class DictI : public SpacedMember {
 public:
  DictI() : SpacedMember({L"itakx", L"81"}) {}
};

}  // namespace dict
