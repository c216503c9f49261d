// The Italian member: Italian to English is its own direction.
#pragma once
#include "dict/members/SpacedMember.h"

namespace dict {

class DictI : public SpacedMember {
 public:
  DictI() : SpacedMember({L"itakx", {common::Lang::Italian, common::Lang::English}}) {}
};

}  // namespace dict
