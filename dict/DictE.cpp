#include "dict/DictE.h"

#include "dict/DictFiles.h"

namespace dict {

bool DictE::LoadBaseList(const std::wstring& directionCode) {
  MakeBaseTable();
  ReadScrambledList(ProgramFile(L"engkx.bnd"), directionCode == L"12");
  return true;
}

}  // namespace dict
