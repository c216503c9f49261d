// The Turkish member: the Arabic member's behaviour with the Turkish codes. The holder hands
// it codes beginning with "U" only, so it opens without a base list.
#pragma once
#include "dict/DictA.h"

namespace dict {

class DictT : public DictA {
 public:
  DictT() : DictA(L'U') {}

  common::CaseMapping LetterCase() const override { return common::CaseMapping::Turkish; }
};

}  // namespace dict
