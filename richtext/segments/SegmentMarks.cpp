#include "richtext/segments/SegmentMarks.h"

namespace rt::seg {

rt::CharFormat MarkupFormat() {
  rt::CharFormat f;
  f.mask = rt::cf::Face | rt::cf::Size | rt::cf::Color | rt::cf::Bold | rt::cf::Protected;
  f.face = L"Courier New";
  f.height = 130;
  f.color = rt::Rgb(188, 60, 188);
  f.effects = rt::cf::Protected;  // bold and the automatic colour off
  return f;
}

}  // namespace rt::seg
