// The French member: French to Chinese is its own direction.
#pragma once
#include "dict/members/SpacedMember.h"

namespace dict {

class DictF : public SpacedMember {
 public:
  DictF() : SpacedMember({L"frkx", {common::Lang::French, common::Lang::Chinese}}) {}
};

}  // namespace dict
