#include "dict/DictA.h"

#include "dict/DictFiles.h"

namespace dict {

bool DictA::LoadBaseList(const std::wstring& directionCode) {
  MakeBaseTable();
  if (directionCode == L"1Y")
    ReadScrambledList(ProgramFile(L"engkx.bnd"), true);
  else if (directionCode == L"2Y")
    ReadScrambledList(ProgramFile(L"chnkx.bnd"), false);
  return true;
}

}  // namespace dict
