// The Russian member: Russian to English is its own direction.
#pragma once
#include "dict/members/SpacedMember.h"

namespace dict {

class DictR : public SpacedMember {
 public:
  DictR() : SpacedMember({L"ruskx", {common::Lang::Russian, common::Lang::English}}) {}
};

}  // namespace dict
