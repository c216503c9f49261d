// The icons of the ribbon and the tool bars, and the program's own, at the sizes of 1x and 2x.
#include <cstdlib>
#include <functional>

#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "app/gui/GuiTestSupport.h"
#include "app/ui/CommandIcons.h"

namespace {

// How far two pictures of one size lie apart: the mean difference of their channels (0..255).
double MeanDifference(const wxImage& a, const wxImage& b) {
  const int pixels = a.GetWidth() * a.GetHeight();
  double sum = 0;
  for (int i = 0; i < pixels * 3; ++i) sum += std::abs(a.GetData()[i] - b.GetData()[i]);
  if (a.HasAlpha() && b.HasAlpha()) {
    for (int i = 0; i < pixels; ++i) sum += std::abs(a.GetAlpha()[i] - b.GetAlpha()[i]);
  }
  return sum / (pixels * 4.0);
}

wxImage Opaque(wxImage image) {
  if (!image.HasAlpha()) image.InitAlpha();
  return image;
}

struct IconCase {
  const char* name;
  std::function<wxBitmapBundle()> make;
};

// A picture asked for at twice the size is drawn at that size: it is neither the small one
// enlarged pixel by pixel (blocky) nor smoothed (blurred).
TEST(CommandIcons, TwiceTheSizeIsDrawnAtThatSizeNotEnlarged) {
  VELUMIR_REQUIRE_DISPLAY();
  const IconCase cases[] = {
      {"a drawn tile (企业版F2)", [] { return app::ui::CommandIcon(33162, 16); }},
      {"a theme picture (打开)", [] { return app::ui::CommandIcon(57601, 16); }},
      {"a language", [] { return app::ui::LanguageIcon(L'2', 16); }},
      {"a direction",
       [] {
         return app::ui::DirectionIcon(
             common::Direction(common::Lang::English, common::Lang::Chinese), 16);
       }},
  };
  for (const IconCase& c : cases) {
    SCOPED_TRACE(c.name);
    const wxBitmapBundle icon = c.make();
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetDefaultSize(), wxSize(16, 16));
    EXPECT_EQ(icon.GetPreferredBitmapSizeAtScale(2.0), wxSize(32, 32));
    const wxBitmap small = icon.GetBitmap(wxSize(16, 16));
    const wxBitmap large = icon.GetBitmap(wxSize(32, 32));
    ASSERT_EQ(small.GetSize(), wxSize(16, 16));
    ASSERT_EQ(large.GetSize(), wxSize(32, 32));
    const wxImage drawn = Opaque(large.ConvertToImage());
    for (wxImageResizeQuality quality : {wxIMAGE_QUALITY_NEAREST, wxIMAGE_QUALITY_BILINEAR}) {
      const wxImage enlarged = Opaque(small.ConvertToImage().Scale(32, 32, quality));
      EXPECT_GT(MeanDifference(drawn, enlarged), 2.0) << "quality " << quality;
    }
  }
}

// The window's icon set holds each size a window manager picks from, each drawn at its size.
TEST(CommandIcons, TheProgramsIconSetHoldsEverySizeDrawnAtItsSize) {
  VELUMIR_REQUIRE_DISPLAY();
  const wxIconBundle icons = app::ui::ProgramIcons();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetSize(), wxSize(size, size));
  }
  wxBitmap large;
  large.CopyFromIcon(icons.GetIcon(wxSize(256, 256), wxIconBundle::FALLBACK_NONE));
  wxBitmap small;
  small.CopyFromIcon(icons.GetIcon(wxSize(128, 128), wxIconBundle::FALLBACK_NONE));
  const wxImage enlarged = Opaque(small.ConvertToImage().Scale(256, 256, wxIMAGE_QUALITY_NEAREST));
  EXPECT_GT(MeanDifference(Opaque(large.ConvertToImage()), enlarged), 0.5);
  // Its corners are clear and its middle is not: a picture, not a filled square.
  const wxImage picture = Opaque(large.ConvertToImage());
  EXPECT_EQ(picture.GetAlpha(0, 0), 0);
  EXPECT_EQ(picture.GetAlpha(128, 128), 255);
}

// The ribbon's single bitmaps stand at the size asked for in the window's pixels.
TEST(CommandIcons, TheRibbonsBitmapsCarryTheWindowsScale) {
  VELUMIR_REQUIRE_DISPLAY();
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "icons");
  const double scale = frame->GetContentScaleFactor();
  const wxBitmapBundle icon = app::ui::CommandIcon(33162, 32);
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled ? "disabled" : "enabled");
    const wxBitmap bitmap = app::ui::BitmapFor(icon, 32, *frame, disabled);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetScaleFactor(), scale);
    EXPECT_EQ(bitmap.GetLogicalSize(), wxSize(32, 32));
    const wxImage image = bitmap.ConvertToImage();
    const int x = image.GetWidth() / 2;
    const int y = image.GetHeight() / 8;  // the tile's colour, above its glyph
    const bool grey = image.GetRed(x, y) == image.GetGreen(x, y) &&
                      image.GetGreen(x, y) == image.GetBlue(x, y);
    EXPECT_EQ(grey, disabled);
  }
  frame->Destroy();
}

}  // namespace
