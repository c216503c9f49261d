// Packing text base lists into the block form: no line may cross a block, and what the
// members read back is what was packed.
#include "DictTestSupport.h"
#include "common/Cipher.h"
#include "common/Convert.h"
#include "dict/DictE.h"

namespace dict_test {
namespace {

TEST_F(DictTest, PackedListReadsBackWholeAcrossManyBlocks) {
  WriteSideLists();
  std::vector<std::wstring> lines;
  for (int i = 0; i < 6000; ++i) lines.push_back(L"word" + std::to_wstring(i) + L"^词" + std::to_wstring(i) + L"^|^n^|");
  std::string bytes;
  ASSERT_TRUE(dict::PackBaseList(lines, bytes, nullptr));
  ASSERT_GT(bytes.size(), 2 * dict::kBlockSize);
  // Every full block descrambles to whole lines followed only by zero padding.
  for (std::size_t at = 0; at + dict::kBlockSize <= bytes.size(); at += dict::kBlockSize) {
    std::string block = bytes.substr(at, dict::kBlockSize);
    common::ScrambleBuffer(block.data(), block.size());
    std::size_t lastLf = block.rfind('\n');
    ASSERT_NE(lastLf, std::string::npos);
    EXPECT_EQ(block.find_first_not_of('\0', lastLf + 1), std::string::npos);
  }
  Write(Prog(L"engkx.bnd"), bytes);
  dict::DictE dict;
  ASSERT_TRUE(dict.Open(IndexPath(), common::Direction::FromCode(L"12")));
  EXPECT_EQ(dict.baseTable->Count(), lines.size());
  EXPECT_EQ(ValueOf(dict.baseTable, L"word5999"), L"词5999^|^n^|");
}

TEST(PackBaseList, RefusesLinesNoBlockCanHold) {
  struct Case {
    std::vector<std::wstring> lines;
    const wchar_t* error;
  } cases[] = {
      {{L"ok^1", std::wstring(dict::kBlockSize, L'x')}, L"line 2 is longer than one block of 40000 bytes"},
      {{std::wstring(L"a\0b", 3)}, L"line 1 holds a zero character or a line feed"},
      {{L"a^1\nb^2"}, L"line 1 holds a zero character or a line feed"},
  };
  for (const auto& c : cases) {
    std::string out = "stale";
    std::wstring error;
    EXPECT_FALSE(dict::PackBaseList(c.lines, out, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(out.empty());
  }
  // A line that fills a block to its last byte still fits.
  std::string out;
  EXPECT_TRUE(dict::PackBaseList({std::wstring(dict::kBlockSize - 1, L'x')}, out, nullptr));
  EXPECT_EQ(out.size(), dict::kBlockSize);
}

TEST(DecodeTextList, EncodingsAndLineEnds) {
  const std::vector<std::wstring> expected = {L"中文^Chinese", L"", L"b^2"};
  const std::pair<const char*, std::string> inputs[] = {
      {"UTF-16LE", Utf16LeFile(expected, "\r\n")},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + platform::WideToUtf8(L"中文^Chinese\r\n\r\nb^2\r\n")},
      {"UTF-8", platform::WideToUtf8(L"中文^Chinese\n\nb^2")},
      {"ANSI code page", common::CStringToAnsi(L"中文^Chinese\r\n\r\nb^2\r\n")},
  };
  for (const auto& [name, bytes] : inputs) EXPECT_EQ(dict::DecodeTextList(bytes), expected) << name;
  EXPECT_TRUE(dict::DecodeTextList("").empty());
}

}  // namespace
}  // namespace dict_test
