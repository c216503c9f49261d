// Layout tests run headless under a font configuration of their own: only Noto CJK,
// Liberation and DejaVu, with the program's alias file.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "richtext/Document.h"
#include "richtext/layout/FontSetup.h"
#include "richtext/layout/Layout.h"
#include "richtext/layout/TestFontOptions.h"

namespace layouttest {

inline void UseTestFonts() {
  static const bool ready = [] {
    std::string error;
    const bool ok = rt::UseFonts(TestFontOptions(), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }();
  ASSERT_TRUE(ready);
}

inline rt::CharFormat Format(const wchar_t* face = L"Times New Roman", int height = 240,
                             std::uint32_t effects = 0) {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.face = face;
  f.height = height;
  f.effects |= effects;
  return f;
}

// A table row: each cell's text ends in a cell end; the row keeps its definition.
inline void AppendTableRow(rt::Document& doc, std::initializer_list<const wchar_t*> cells,
                           const std::string& rowDefinition) {
  const rt::CharFormat f = Format();
  for (const wchar_t* cell : cells) {
    doc.AppendText(cell, f);
    doc.AppendCellEnd(f);
  }
  rt::ParaFormat row;
  row.inTable = true;
  row.tableRow = rowDefinition;
  doc.AppendParagraphMark(f, row);
}

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTestFonts(); }
};

inline std::string ScreenshotPath(const std::string& name) {
  const std::string dir = VELUMIR_BUILD_DIR "/screenshots";
  std::filesystem::create_directories(dir);
  return dir + "/" + name + ".png";
}

}  // namespace layouttest
