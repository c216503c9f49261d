/*
 * Loads the list whose direction ends in this member's language; for other directions the base
 * table is still made and success reported.
 */
#include "dict/DictA.h"

#include "dict/DictFiles.h"

namespace dict {

bool DictA::LoadBaseList(common::Direction direction) {
  using common::Lang;
  const auto language = static_cast<Lang>(language_);
  MakeBaseTable();
  if (direction == common::Direction(Lang::English, language))
    ReadScrambledList(ProgramFile(L"engkx.bnd"), true);
  else if (direction == common::Direction(Lang::Chinese, language))
    ReadScrambledList(ProgramFile(L"chnkx.bnd"), false);
  return true;
}

}  // namespace dict
