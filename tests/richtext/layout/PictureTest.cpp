// Pictures from untrusted data: decoded once at display size, bad or oversized data shown as a
// framed box without a crash or a large allocation; painting into bands and boxes.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "LayoutTestSupport.h"
#include "PictureSamples.h"

namespace {

using layouttest::Encoded;
using layouttest::Format;
using layouttest::MinimalEmf;
using layouttest::MinimalWmf;
using layouttest::PutLe32;
using layouttest::LayoutTest;

// Checks pictures at three levels: decoding alone, the cache that holds decoded pixels, and
// painting a whole document onto a cairo surface. The decoding tests go through Decode, which
// destroys the surface it gets and hands back only its size, so -1 x -1 stands for a null result.
// The painting and cache tests use the PaintTest fixture, which sets up the test fonts first and
// appends pictures to a document by twip size. They then read back pixels, byte counts or caret
// positions, and the last one also leaves a PNG behind.
struct SurfaceSize {
  int w = -1, h = -1;
};

SurfaceSize Decode(rt::Object::PictureType type, const std::string& data, int w, int h) {
  cairo_surface_t* s = rt::DecodePicture(type, data, w, h);
  if (!s) return {};
  SurfaceSize size{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
  cairo_surface_destroy(s);
  return size;
}

TEST(PictureTest, DecodesEachKindAtItsDisplaySize) {
  using T = rt::Object::PictureType;
  const std::string png = Encoded("png", 40, 20), jpeg = Encoded("jpeg", 40, 20);
  const std::string dib = Encoded("bmp", 40, 20).substr(14);  // without the file header
  struct Case {
    T type;
    std::string data;
  };
  for (const Case& c : {Case{T::Png, png}, Case{T::Jpeg, jpeg}, Case{T::Dib, dib}}) {
    const SurfaceSize natural = Decode(c.type, c.data, 40, 20);
    EXPECT_EQ(natural.w, 40) << static_cast<int>(c.type);
    EXPECT_EQ(natural.h, 20);
    // 100 x 30 changes the proportions of the 40 x 20 source, so the surface must take the
    // requested size exactly and not keep the aspect ratio.
    const SurfaceSize scaled = Decode(c.type, c.data, 100, 30);
    EXPECT_EQ(scaled.w, 100) << static_cast<int>(c.type);
    EXPECT_EQ(scaled.h, 30);
  }
  EXPECT_EQ(Decode(T::Emf, MinimalEmf(), 64, 32).w, 64);
  EXPECT_EQ(Decode(T::Wmf, MinimalWmf(), 100, 50).w, 100);
}

TEST(PictureTest, BadDataGivesNoPicture) {
  using T = rt::Object::PictureType;
  const std::string png = Encoded("png", 40, 20);
  std::string bigPalette = Encoded("bmp", 4, 4).substr(14);
  // At 4 bytes an entry, 2^30 palette entries would need 4 GiB, far beyond the data of a 4 x 4
  // picture.
  PutLe32(bigPalette, 32, 1u << 30);  // biClrUsed
  std::string emfNoEof = MinimalEmf();
  // The EMF header record is 108 bytes long, so offset 108 holds the type of the second record.
  // Changing it from 14 leaves the file without an end record.
  PutLe32(emfNoEof, 108, 70);
  std::string emfSizeZero = MinimalEmf();
  // Offset 112 is that record's size. A walk that advances by the size would stay on a record of
  // size 0 for ever.
  PutLe32(emfSizeZero, 112, 0);
  std::string emfPastEnd = MinimalEmf();
  // Only 20 of the 128 bytes remain from offset 108, so a size of 400 reaches past the data.
  PutLe32(emfPastEnd, 112, 400);
  struct Case {
    const char* name;
    T type;
    std::string data;
    // The display size is valid by default, so a row fails for its data or kind unless it gives a
    // size of its own, as the last two do.
    int w = 40, h = 20;
  };
  const Case cases[] = {
      {"empty", T::Png, ""},
      {"garbage png", T::Png, std::string(500, '\x5a')},
      {"png as jpeg", T::Jpeg, png},
      {"garbage dib", T::Dib, std::string(60, '\x01')},
      {"short dib", T::Dib, "\x28\0\0\0"},
      {"dib palette too big", T::Dib, bigPalette},
      {"emf without end", T::Emf, emfNoEof},
      {"emf record of size 0", T::Emf, emfSizeZero},
      {"emf record past the end", T::Emf, emfPastEnd},
      {"garbage wmf", T::Wmf, std::string(300, '\x07')},
      {"device bitmap", T::Bitmap, png},
      {"unknown kind", T::Unknown, png},
      {"no display size", T::Png, png, 0, 0},
      {"display size too big", T::Png, png, 5000, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.type, c.data, c.w, c.h).w, -1) << c.name;
  // Cut short, a picture shows what arrived, or nothing.
  for (std::size_t n = 0; n < png.size(); n += 7) Decode(T::Png, png.substr(0, n), 40, 20);
  EXPECT_FALSE(rt::IsSoundEmf(emfNoEof));
  EXPECT_TRUE(rt::IsSoundEmf(MinimalEmf()));
}

TEST(PictureTest, DataLargerThanTheBudgetIsNotDecoded) {
  const std::string png = Encoded("png", 600, 400);
  // 60 x 40 is 2,400 display pixels, and 60,000 is 25 times that.
  EXPECT_EQ(rt::DecodeBudget(60, 40), 60000);
  EXPECT_EQ(Decode(rt::Object::PictureType::Png, png, 60, 40).w, -1);  // 240,000 pixels
  // The same factor on 120 x 80 gives 9,600 * 25 = 240,000, just the pixel count of this picture,
  // so the limit itself still decodes.
  EXPECT_EQ(Decode(rt::Object::PictureType::Png, png, 120, 80).w, 120);
  // 25 times 4096 x 4096 would be about 419 million, so a fixed ceiling applies here instead.
  EXPECT_EQ(rt::DecodeBudget(4096, 4096), 36'000'000);
}

class PaintTest : public LayoutTest {
 protected:
  // Sizes are in twips, 15 to a pixel, so 450 gives 30 px. The returned id is what the cache is
  // asked about later.
  rt::ObjectId AddPicture(rt::Document& doc, rt::Object::PictureType type, std::string data,
                          int wTwips, int hTwips) {
    rt::Object o;
    o.pictureType = type;
    o.data = std::move(data);
    o.widthTwips = wTwips;
    o.heightTwips = hTwips;
    return doc.AppendObject(o, Format());
  }
};

TEST_F(PaintTest, PicturesAreDecodedOnceAndBoxesDrawnForTheRest) {
  rt::Document doc;
  doc.AppendText(L"Figure ", Format());
  const rt::ObjectId good = AddPicture(doc, rt::Object::PictureType::Png, Encoded("png", 30, 30), 450, 450);
  const rt::ObjectId bad = AddPicture(doc, rt::Object::PictureType::Png, "not a png", 600, 300);
  rt::Layout layout(doc, rt::LayoutOptions{300});
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 100);
  cairo_t* cr = cairo_create(s);
  layout.Paint(cr, 0, 100, rt::PaintStyle{});
  // The count is 4 bytes a pixel, 3,600 for the 30 x 30 picture, so the failed one must add
  // nothing.
  EXPECT_EQ(layout.Pictures().Bytes(), 30u * 30 * 4);  // only the good one holds pixels
  EXPECT_TRUE(layout.Pictures().ShowsPicture(good, 30, 30));
  EXPECT_FALSE(layout.Pictures().ShowsPicture(bad, 40, 20));
  // The picture is where its shape is: its middle is red.
  const rt::Rect caret = layout.CaretRect(7);
  // Cairo requires a flush before the surface's memory is read directly.
  cairo_surface_flush(s);
  // Half of the picture's 30 px is 15, so going 15 up from the caret's bottom and 15 right of it
  // lands inside the picture.
  const auto* row = cairo_image_surface_get_data(s) + (caret.y + caret.height - 15) * cairo_image_surface_get_stride(s);
  const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[caret.x + 15];
  // The top byte of an RGB24 pixel is unused and is masked off before comparing.
  EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST_F(PaintTest, NewContentUnderAnOldObjectIdIsDecodedAgain) {
  rt::Document doc;
  const rt::ObjectId id = AddPicture(doc, rt::Object::PictureType::Png, Encoded("png", 20, 20), 300, 300);
  rt::PictureCache cache(doc);
  EXPECT_TRUE(cache.ShowsPicture(id, 20, 20));
  rt::Document other;
  // The test means something only if both documents give their picture the same id, hence the
  // assertion.
  ASSERT_EQ(AddPicture(other, rt::Object::PictureType::Png, "broken", 300, 300), id);
  // The cache was built on doc and is not told of this assignment; it has to notice the new
  // content at the next query.
  doc = other;  // as a new content replaces the old
  EXPECT_FALSE(cache.ShowsPicture(id, 20, 20));
  // The pixels of the replaced picture must be released too, not just hidden.
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(PaintTest, CacheStaysWithinItsBudget) {
  rt::Document doc;
  std::vector<rt::ObjectId> ids;
  for (int k = 0; k < 10; ++k)
    ids.push_back(AddPicture(doc, rt::Object::PictureType::Png, Encoded("png", 50, 50), 750, 750));
  // Each picture takes 50 * 50 * 4 = 10,000 bytes, so the budget of 30,000 holds three of the ten.
  rt::PictureCache cache(doc, 50 * 50 * 4 * 3);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 60, 60);
  cairo_t* cr = cairo_create(s);
  for (rt::ObjectId id : ids) {
    cache.Draw(cr, id, 0, 0, 50, 50);
    // Checked after each draw, so going over the budget even briefly, as at the fourth picture,
    // would be seen.
    EXPECT_LE(cache.Bytes(), 50u * 50 * 4 * 3);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST_F(PaintTest, PaintDocumentStaysInsideItsBox) {
  rt::Document doc;
  doc.AppendText(L"A cell of a grid holding text that wraps over several lines 中文也在这里", Format(L"宋体", 240));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 200);
  cairo_t* cr = cairo_create(s);
  // The blue ground marks untouched pixels: whatever is painted outside the box shows as another
  // colour.
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_paint(cr);
  const rt::Rect box{20, 30, 100, 40};
  rt::Layout::PaintDocument(cr, doc, box, rt::PaintStyle{});
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
      // The far edges are exclusive: the box covers x 20 to 119 and y 30 to 69.
      const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      if (!inside) {
        ASSERT_EQ(px, 0x0000FFu) << x << "," << y;
      }
    }
  }
  // Shows that the text really needs more than the box's 40 px at its width of 100, so the check
  // above covers overflowing text.
  EXPECT_GT(rt::Layout::HeightForWidth(doc, rt::LayoutOptions{100}), 40);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

// A page of every kind of run, written to build/screenshots/ for a look.
TEST_F(PaintTest, SampleScreenshot) {
  rt::Document doc;
  doc.AppendText(L"Claim 1. ", Format(L"Times New Roman", 280, rt::cf::Bold));
  doc.AppendText(L"{1>", Format(L"Times New Roman", 240, rt::cf::Hidden | rt::cf::Protected));
  doc.AppendText(L"A device", Format(L"Times New Roman", 240, rt::cf::Protected));
  doc.AppendText(L" comprising a ", Format());
  doc.AppendText(L"link", Format(L"Arial", 240, rt::cf::Link));
  doc.AppendText(L", inserted", Format(L"Arial", 240, rt::cf::Revised));
  doc.AppendText(L" deleted", Format(L"Arial", 240, rt::cf::Deleted));
  doc.AppendText(L" x", Format());
  doc.AppendText(L"2", Format(L"Times New Roman", 240, rt::cf::Superscript));
  rt::CharFormat marked = Format(L"宋体", 240);
  // Format can only add effects to the defaults, so this flag is cleared by hand before an
  // explicit back colour is set.
  marked.effects &= ~rt::cf::AutoBackColor;
  marked.backColor = rt::Rgb(246, 185, 77);
  doc.AppendText(L"\r一种装置，包括第一部分和第二部分。", Format(L"宋体", 240));
  doc.AppendText(L"标记", marked);
  doc.AppendText(L"\rFigure: ", Format());
  // 720 x 480 twips is 48 x 32 px, the picture's own size.
  AddPicture(doc, rt::Object::PictureType::Png, Encoded("png", 48, 32, 0x2080c0ff), 720, 480);
  doc.AppendText(L" and a broken one: ", Format());
  AddPicture(doc, rt::Object::PictureType::Emf, "broken", 720, 480);
  doc.AppendText(L"\r", Format());
  layouttest::AppendTableRow(doc, {L"cell one", L"cell two"}, "\\trowd\\cellx2880\\cellx5760");
  rt::LayoutOptions options{480, 360, 360, 360, 360};
  rt::Layout layout(doc, options);
  layout.MakeExact();
  // Read after MakeExact, because this height sizes the surface; the check after painting makes
  // sure that it has not moved.
  const int height = layout.TotalHeight();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 480, height);
  cairo_t* cr = cairo_create(s);
  rt::PaintStyle style;
  // Position 12 follows "Claim 1. " (9) and the hidden "{1>" (3); 30 falls inside " comprising a
  // ".
  style.selection = {12, 30};
  layout.Paint(cr, 0, height, style);
  EXPECT_EQ(cairo_surface_write_to_png(s, layouttest::ScreenshotPath("layout_sample").c_str()),
            CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  EXPECT_EQ(layout.TotalHeight(), height);
  // Counting back from the end, the paragraph mark, the cell end and the 8 letters of "cell two"
  // make 10. The x is the 360-twip margin, 24 px, plus the boundary at 2880 twips, 192 px.
  EXPECT_EQ(layout.CaretRect(doc.Length() - 10).x, 24 + 192);  // "cell two" at the first boundary
}

}  // namespace
