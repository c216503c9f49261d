/*
 * Sorts languages by how they are written, turns a direction into its code and back, and keeps the
 * program's current direction. That one value lives inside Current(): SetDirection writes it
 * through the reference, TheDirection returns a copy.
 */
#include "common/Direction.h"

namespace common {

bool IsSpaced(Lang language) {
  switch (language) {
    case Lang::English: case Lang::German: case Lang::French: case Lang::Spanish:
    case Lang::Italian: case Lang::Russian: case Lang::Portuguese: case Lang::Turkish:
    case Lang::Arabic:
      return true;
    default:
      return false;
  }
}

bool IsCjk(Lang language) {
  return language == Lang::Chinese || language == Lang::Japanese || language == Lang::Korean;
}

Direction Direction::FromCode(std::wstring_view code) {
  auto at = [&](std::size_t i) { return i < code.size() ? static_cast<Lang>(code[i]) : Lang::None; };
  return Direction(at(0), at(1));
}

std::wstring Direction::Code() const {
  std::wstring code;
  if (source_ != Lang::None) code += CodeChar(source_);
  if (target_ != Lang::None) code += CodeChar(target_);
  return code;
}

namespace {
// Built on the first call, so code running during static initialisation can use it too.
Direction& Current() {
  static Direction direction;
  return direction;
}
}  // namespace

Direction TheDirection() { return Current(); }
void SetDirection(Direction direction) { Current() = direction; }

}  // namespace common
