#include "dict/DictA.h"

#include "dict/DictFiles.h"

namespace dict {

bool DictA::LoadBaseList(const std::wstring& directionCode) {
  MakeBaseTable();
  if (directionCode == std::wstring{L'1', language_})
    ReadScrambledList(ProgramFile(L"engkx.bnd"), true);
  else if (directionCode == std::wstring{L'2', language_})
    ReadScrambledList(ProgramFile(L"chnkx.bnd"), false);
  return true;
}

}  // namespace dict
