// The font configuration of the headless tests and benchmarks: only Noto CJK, Liberation and
// DejaVu, with the program's alias file. Needs VELUMIR_SOURCE_DIR and VELUMIR_BUILD_DIR.
#pragma once
#include "richtext/layout/FontSetup.h"

namespace layouttest {

inline rt::FontSetupOptions TestFontOptions() {
  rt::FontSetupOptions o;
  o.aliasFile = VELUMIR_SOURCE_DIR "/resources/fonts/velumir-fonts.conf";
  o.fontDirs = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/liberation2",
                "/usr/share/fonts/truetype/dejavu"};
  o.cacheDir = VELUMIR_BUILD_DIR "/fontconfig-cache";
  return o;
}

}  // namespace layouttest
