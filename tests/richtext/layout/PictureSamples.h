// Small pictures of each kind made in the tests: saved by gdk-pixbuf, or metafiles by hand.
#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace layouttest {

// A w x h picture of one colour, saved by gdk-pixbuf in the given format.
inline std::string Encoded(const char* type, int w, int h, guint32 rgba = 0xff0000ff) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
  gdk_pixbuf_fill(p, rgba);
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(p, &buffer, &size, type, nullptr, nullptr));
  std::string out(buffer, size);
  g_free(buffer);
  g_object_unref(p);
  return out;
}

inline void PutLe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

inline void PutLe16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

// A WMF as RTF holds it (no placeable header): window 100 x 50 and one rectangle.
inline std::string MinimalWmf() {
  std::string wmf(18 + 10 + 10 + 14 + 6, '\0');
  PutLe16(wmf, 0, 1);  // in memory
  PutLe16(wmf, 2, 9);  // header words
  PutLe16(wmf, 4, 0x300);
  PutLe32(wmf, 6, static_cast<std::uint32_t>(wmf.size() / 2));
  PutLe32(wmf, 12, 7);  // the largest record, in words
  const std::uint16_t records[][6] = {{5, 0x020B, 0, 0},            // window origin
                                      {5, 0x020C, 50, 100},         // window extent
                                      {7, 0x041B, 40, 90, 10, 10},  // rectangle
                                      {3, 0}};                      // end
  std::size_t at = 18;
  for (const auto& r : records) {
    PutLe32(wmf, at, r[0]);
    for (int k = 1; k + 1 < r[0]; ++k) PutLe16(wmf, at + 2 + 2 * k, r[k]);
    at += 2u * r[0];
  }
  return wmf;
}

// An EMF of a header record and an end-of-file record.
inline std::string MinimalEmf() {
  std::string emf(108 + 20, '\0');
  PutLe32(emf, 0, 1);      // EMR_HEADER
  PutLe32(emf, 4, 108);    // its size
  PutLe32(emf, 16, 100);   // bounds right, bottom
  PutLe32(emf, 20, 100);
  PutLe32(emf, 32, 2540);  // frame in 0.01 mm
  PutLe32(emf, 36, 2540);
  PutLe32(emf, 40, 0x464D4520);  // " EMF"
  PutLe32(emf, 44, 0x10000);
  PutLe32(emf, 48, static_cast<std::uint32_t>(emf.size()));
  PutLe32(emf, 52, 2);           // records
  PutLe32(emf, 72, 1024);        // device pixels
  PutLe32(emf, 76, 768);
  PutLe32(emf, 80, 320);         // device millimetres
  PutLe32(emf, 84, 240);
  PutLe32(emf, 108, 14);         // EMR_EOF
  PutLe32(emf, 112, 20);
  PutLe32(emf, 124, 20);
  return emf;
}

}  // namespace layouttest
