/*
 * Makes the base table, then fills it from the list in the program folder.
 */
#include "dict/DictE.h"

#include "dict/DictFiles.h"

namespace dict {

bool DictE::LoadBaseList(common::Direction direction) {
  MakeBaseTable();
  ReadScrambledList(ProgramFile(L"engkx.bnd"), direction.IsEnglishToChinese());
  return true;
}

}  // namespace dict
