#include "dict/members/SpacedMember.h"

namespace dict {

bool SpacedMember::LoadBaseList(const std::wstring& directionCode) {
  LoadStemBaseList(list_.stem, list_.forwardCode, directionCode);
  return true;
}

}  // namespace dict
