// The Spanish member: Spanish to English is its own direction.
#pragma once
#include "dict/members/SpacedMember.h"

namespace dict {

class DictS : public SpacedMember {
 public:
  DictS() : SpacedMember({L"spakx", {common::Lang::Spanish, common::Lang::English}}) {}
};

}  // namespace dict
