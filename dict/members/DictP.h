// The Portuguese member: Portuguese to English is its own direction.
#pragma once
#include "dict/members/SpacedMember.h"

namespace dict {

class DictP : public SpacedMember {
 public:
  DictP() : SpacedMember({L"porkx", {common::Lang::Portuguese, common::Lang::English}}) {}
};

}  // namespace dict
