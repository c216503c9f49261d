// Line breaks for a message box: long paths, sentences and Chinese runs broken where they may
// break, each line no wider than asked.
#include "common/TextWrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Columns as a terminal counts them: a Chinese character takes two.
int Columns(std::wstring_view text) {
  // Full-width punctuation lies above U+2E80 too and takes two columns: 保存文档失败。 is 7 characters
  // and 14 columns, so it fits a width of 20.
  int columns = 0;
  for (wchar_t c : text) columns += c >= 0x2E80 ? 2 : 1;
  return columns;
}

TEST(TextWrapTest, LongLinesBreakWhereTheyMay) {
  struct Case {
    const char* what;
    std::wstring text;
    std::wstring wrapped;
  };
  // At width 20 the break falls at the last place that fits: "Cannot replace /tmp/x" has 21
  // columns and is cut after "/tmp/", its twentieth, not at an earlier blank.
  const Case cases[] = {
      {"a line that fits stays", L"保存文档失败。", L"保存文档失败。"},
      {"the text's own breaks stay", L"保存文档失败。\nCannot replace /tmp/x",
       L"保存文档失败。\nCannot replace /tmp/\nx"},
      {"a path breaks after its separators, a name without one where it must",
       L"/tmp/velumir/projects/aaaaaaaaaaaaaaaaaaaaaaaa.txt",
       L"/tmp/velumir/\nprojects/\naaaaaaaaaaaaaaaaaaaa\naaaa.txt"},
      {"a sentence breaks at a blank, which the break takes", L"The sensor layer is mounted",
       L"The sensor layer is\nmounted"},
      {"Chinese breaks between characters, never before closing punctuation",
       L"一二三四五六七八九，十", L"一二三四五六七八\n九，十"},
      {"a run without any place to break is cut", std::wstring(45, L'a'),
       std::wstring(20, L'a') + L"\n" + std::wstring(20, L'a') + L"\n" + std::wstring(5, L'a')},
      {"a Windows path breaks after its backslashes", L"C:\\Users\\translator\\projects\\a.rtf",
       L"C:\\Users\\translator\\\nprojects\\a.rtf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At 18 columns nine characters fill a line and the comma would open the next one, so 九 has to
    // move down with it. At 20 the comma would still fit and the rule would not be tested.
    const int width = std::string_view(c.what).starts_with("Chinese") ? 18 : 20;
    const std::wstring wrapped = common::WrapLongLines(c.text, width, Columns);
    EXPECT_EQ(wrapped, c.wrapped);
    std::size_t start = 0;
    // Checks the lines closed by a line feed; the last line has none and is checked after the
    // loop.
    for (std::size_t end; (end = wrapped.find(L'\n', start)) != std::wstring::npos; start = end + 1)
      EXPECT_LE(Columns(std::wstring_view(wrapped).substr(start, end - start)), width);
    EXPECT_LE(Columns(std::wstring_view(wrapped).substr(start)), width);
  }
}

}  // namespace
