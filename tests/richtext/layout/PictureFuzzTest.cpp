// Mutated picture data of every kind: decoding never crashes and never gives a surface other
// than the display size.
#include <cairo.h>

#include <random>

#include "PictureSamples.h"
#include "richtext/layout/Pictures.h"

namespace {

// Takes a valid sample of each of five picture kinds, damages copies of it for 150 rounds and
// decodes them at 20 x 10. A null result is accepted, while a returned surface must have that size
// and is destroyed here.
TEST(PictureFuzzTest, MutatedDataNeverCrashes) {
  using T = rt::Object::PictureType;
  // The fixed seed repeats the same random sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(5);
  const std::pair<T, std::string> seeds[] = {{T::Png, layouttest::Encoded("png", 16, 8)},
                                             {T::Jpeg, layouttest::Encoded("jpeg", 16, 8)},
                                             {T::Dib, layouttest::Encoded("bmp", 16, 8).substr(14)},
                                             {T::Wmf, layouttest::MinimalWmf()},
                                             {T::Emf, layouttest::MinimalEmf()}};
  for (const auto& [type, seed] : seeds) {
    for (int round = 0; round < 150; ++round) {
      std::string data = seed;
      const int edits = 1 + static_cast<int>(rng() % 8);
      for (int k = 0; k < edits; ++k) data[rng() % data.size()] = static_cast<char>(rng());
      // About one round in four also shortens the data, possibly to nothing.
      if (rng() % 4 == 0) data.resize(rng() % data.size());
      if (cairo_surface_t* s = rt::DecodePicture(type, data, 20, 10)) {
        EXPECT_EQ(cairo_image_surface_get_width(s), 20);
        EXPECT_EQ(cairo_image_surface_get_height(s), 10);
        cairo_surface_destroy(s);
      }
    }
  }
}

}  // namespace
